#include "ui/login/login.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QStringList>

#include "lookup/local_session.h"
#include "platform/text/trim.h"
#include "ui/login/login_command_line.h"
#include "ui/login/register_tool_info.h"
#include "ui/login/tf_login.h"

namespace zudu::ui {

bool Login(std::u16string& userName, bool registerTool) {
    std::vector<std::u16string> arguments;
    for (const QString& argument : QCoreApplication::arguments())
        arguments.push_back(argument.toStdU16String());
    return LoginWithArguments(arguments, userName, registerTool);
}

bool LoginWithArguments(const std::vector<std::u16string>& arguments, std::u16string& userName,
                        bool registerTool) {
    if (registerTool)
        RegisterToolInfo();
    if (std::u16string user = CommandLineUser(arguments); !user.empty()) {
        userName = std::move(user);
        LoginLocalServer(u"", u"");
        return true;
    }
    TfLogin dialog;
    dialog.setWindowTitle(QGuiApplication::applicationDisplayName());
    dialog.exec();
    if (!dialog.LoginOk())
        return false;
    userName = dialog.Cfg().LastUser;
    LoginLocalServer(u"", u"");
    return true;
}

}  // namespace zudu::ui
