#include "ui/dialogs/frm_ftp.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/win/message_box.h"
#include "server/ftp_settings.h"
#include "ui/dialogs/application_error.h"
#include "ui/dialogs/password_echo.h"

namespace zudu::ui {

TFrmFtp::TFrmFtp(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("FrmFtp"));
    setWindowTitle(QStringLiteral("FTP帐号配置"));
    setFixedSize(324, 178);
    edt_FTPHost = AddEdit("edt_FTPHost", "FTP地址", 12);
    edt_FtpPort = AddEdit("edt_FtpPort", "端口", 40);
    edt_FtpUser = AddEdit("edt_FtpUser", "用户名", 68);
    edt_FtpPasWord = AddEdit("edt_FtpPasWord", "密码", 96);
    // A password on the screen is readable by anyone behind the user.
    EchoPasswordAsStars(*edt_FtpPasWord);
    Button1 = new QPushButton(QStringLiteral("提交"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(80, 136, 75, 25);
    Button2 = new QPushButton(QStringLiteral("退出"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(176, 136, 75, 25);
    connect(Button1, &QPushButton::clicked, this, [this] {
        try {
            Button1Click();
        } catch (const std::exception& error) {
            ShowApplicationError(error);
        }
    });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    FormCreate();
}

QLineEdit* TFrmFtp::AddEdit(const char* name, const char* caption, int top) {
    auto* label = new QLabel(QString::fromUtf8(caption), this);
    label->setGeometry(24, top + 3, 64, 18);
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromUtf8(name));
    edit->setGeometry(96, top, 200, 22);
    label->setBuddy(edit);
    return edit;
}

void TFrmFtp::FormCreate() {
    const auto show = [](QLineEdit* edit, const char16_t* key) {
        try {
            edit->setText(QString::fromStdU16String(ReadFtpSetting(key)));
        } catch (const std::exception&) {
            edit->clear();  // a password sealed with a key this user lacks is typed anew
        }
    };
    show(edt_FTPHost, u"Host");
    show(edt_FtpUser, u"UserName");
    show(edt_FtpPasWord, u"PasWord");
    show(edt_FtpPort, u"port");
}

void TFrmFtp::Button1Click() {
    WriteFtpSetting(u"Host", edt_FTPHost->text().toStdU16String());
    WriteFtpSetting(u"Port", edt_FtpPort->text().toStdU16String());
    WriteFtpSetting(u"UserName", edt_FtpUser->text().toStdU16String());
    WriteFtpSetting(u"PasWord", edt_FtpPasWord->text().toStdU16String());
    win::ShowMessageBox(u"正在测试服务器是否畅通，请稍等...", u"DaroDezore", win::MB_ICONWARNING);
    if (ConnectFtp(IdFTP1))
        win::ShowMessageBox(u"恭喜您，服务器畅通！", u"zudu");
}

void TFrmFtp::Button2Click() {
    close();
}

}  // namespace zudu::ui
