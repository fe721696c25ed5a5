#include "ui/program/program_entry.h"

#include <QApplication>
#include <memory>

#include "foundation/data_module.h"
#include "platform/win/instance_mutex.h"
#include "platform/win/message_box.h"
#include "ui/login/login.h"
#include "ui/main_window/frm_main.h"

namespace zudu {

int RunProgram(QApplication& app) {
    app.setApplicationName(QString::fromLatin1(kApplicationTitle));
    win::InstanceMutex mutex(kApplicationTitle);
    if (mutex.AlreadyExists()) {
        win::ShowMessageBox(u"注意！程序已在运行！", u"zudu工具", win::MB_ICONWARNING);
        return 0;
    }
    std::u16string userName;
    if (!ui::Login(userName, false))
        return 0;
    auto dataModule = std::make_unique<TDataModule1>();
    DataModule1 = dataModule.get();
    int exitCode = 0;
    {
        TFrmMain window;
        window.showMaximized();
        exitCode = app.exec();
    }
    DataModule1 = nullptr;
    return exitCode;
}

}  // namespace zudu
