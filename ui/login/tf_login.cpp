#include "ui/login/tf_login.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <exception>

#include "platform/ini/ini_error.h"
#include "platform/text/trim.h"
#include "platform/win/message_box.h"
#include "ui/dialogs/application_error.h"
#include "ui/dialogs/artwork.h"
#include "ui/dialogs/form_layout.h"
#include "ui/dialogs/password_echo.h"
#include "ui/login/login_requests.h"

namespace zudu::ui {

namespace {

constexpr int kClientWidth = 300;
constexpr int kEditWidth = 198;
constexpr std::uint32_t kHintFlags = 0x40000 /* topmost */ | win::MB_ICONINFORMATION;

std::u16string Trimmed(const QLineEdit* edit) {
    return text::TrimWhiteAndControl(edit->text().toStdU16String());
}

QFrame* Panel(QWidget* parent, const char* name, QRect geometry, bool white = false) {
    auto* panel = Place(new QFrame(parent), name, geometry);
    if (white) {
        panel->setAutoFillBackground(true);
        QPalette palette = panel->palette();
        palette.setColor(QPalette::Window, Qt::white);
        panel->setPalette(palette);
    }
    return panel;
}

}  // namespace

TfLogin::TfLogin(QWidget* parent, LoginRequestLimits limits) : QDialog(parent), limits_(limits) {
    setObjectName(QStringLiteral("fLogin"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    BuildControls();
    SetClientHeight(kExpandedHeight);
    TntFormCreate();
}

TfLogin::~TfLogin() = default;

void TfLogin::BuildControls() {
    auto* banner = Panel(this, "TntPanel1", QRect(0, 0, kClientWidth, 37), true);
    auto* image = Place(new QLabel(banner), "Image1", banner->rect());
    image->setPixmap(LoginBanner(banner->size()));

    auto* pLogin = Panel(this, "pLogin", QRect(0, 37, kClientWidth, kExpandedHeight - 37));
    auto* fields = Panel(pLogin, "TntPanel2", QRect(0, 0, kClientWidth, 82));
    const int left = (kClientWidth - kEditWidth) / 2;
    auto* lblUser =
        Place(new QLabel(Q(u"用户名(&U):"), fields), "lblUser", QRect(left, 3, 150, 17));
    edtUser_ = Place(new QLineEdit(fields), "edtUser", QRect(left, 20, kEditWidth, 22));
    lblUser->setBuddy(edtUser_);
    auto* lblPasswd =
        Place(new QLabel(Q(u"口令(&P):"), fields), "lblPasswd", QRect(left, 42, 150, 17));
    edtPassword_ = Place(new QLineEdit(fields), "edtPassword", QRect(left, 59, kEditWidth, 22));
    EchoPasswordAsStars(*edtPassword_);
    lblPasswd->setBuddy(edtPassword_);

    // Covers the edits while a login runs.
    pLoginHint_ = Panel(fields, "pLoginHint", QRect(0, 0, kClientWidth, 86), true);
    Place(new QLabel(Q(u"正在登录,请稍候..."), pLoginHint_), "lbHint",
          QRect(left, 22, kEditWidth, 18));
    gifAnimator_ =
        Place(new QProgressBar(pLoginHint_), "GifAnimator1", QRect(left, 46, kEditWidth, 12));
    gifAnimator_->setTextVisible(false);
    gifAnimator_->setRange(0, 1);
    gifAnimator_->hide();
    pLoginHint_->hide();

    auto* msgPanel = Panel(pLogin, "MsgPanel", QRect(0, 82, kClientWidth, 49));
    btnCnfg_ = Place(new QPushButton(Q(u"设置(↓)"), msgPanel), "btnCnfg", QRect(12, 12, 75, 25));
    btnCnfg_->setProperty("Tag", 1);
    btnLogin_ = Place(new QPushButton(Q(u"登录"), msgPanel), "btnLogin", QRect(132, 12, 75, 25));
    btnLogin_->setDefault(true);
    auto* btnCancel =
        Place(new QPushButton(Q(u"取消"), msgPanel), "btnCancel", QRect(213, 12, 75, 25));
    btnCnfg_->setAutoDefault(false);
    btnCancel->setAutoDefault(false);

    auto* pCnfg = Panel(pLogin, "pCnfg", QRect(0, 131, kClientWidth, 63));
    auto* gbOption = Place(new QGroupBox(Q(u"选项"), pCnfg), "gbOption", QRect(12, 2, 276, 56));
    chbMemPwd_ =
        Place(new QCheckBox(Q(u"记住密码"), gbOption), "chbMemPwd", QRect(16, 24, 110, 20));
    chbUseInNet_ =
        Place(new QCheckBox(Q(u"使用内网"), gbOption), "chbUseInNet", QRect(150, 24, 110, 20));
    chbUseInNet_->hide();

    setTabOrder(edtUser_, edtPassword_);
    setTabOrder(edtPassword_, btnCnfg_);
    setTabOrder(btnCnfg_, btnLogin_);
    setTabOrder(btnLogin_, btnCancel);
    setTabOrder(btnCancel, chbMemPwd_);

    connect(btnLogin_, &QPushButton::clicked, this, [this] { btnLoginClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(btnCnfg_, &QPushButton::clicked, this, [this] { btnCnfgClick(); });
}

void TfLogin::SetClientHeight(int height) {
    setFixedSize(kClientWidth, height);
}

void TfLogin::TntFormCreate() {
    FCfgFile = LoginCfgPath();
    try {
        LoadSettings();
    } catch (const std::exception& error) {
        // A remembered password that cannot be read back: the dialog opens all the same.
        ShowApplicationError(error);
    }
}

void TfLogin::LoadSettings() {
    LoadLoginCfg(FCfgFile, FCfg);
}

void TfLogin::SaveSettings() {
    SaveLoginCfg(FCfgFile, FCfg);
}

void TfLogin::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        TntFormShow();
}

void TfLogin::TntFormShow() {
    FLoginOk = false;
    Collapse();
    if (!text::TrimWhiteAndControl(FCfg.LastUser).empty())
        edtUser_->setText(QString::fromStdU16String(FCfg.LastUser));
    chbMemPwd_->setChecked(FCfg.MemPwd);
    chbUseInNet_->setChecked(FCfg.UseInNet && chbUseInNet_->isVisibleTo(this));
    if (FCfg.MemPwd && !FCfg.SavedPwd.empty())
        edtPassword_->setText(QString::fromStdU16String(FCfg.SavedPwd));
    if (!Trimmed(edtUser_).empty())
        edtPassword_->setFocus();
    else
        edtUser_->setFocus();
}

void TfLogin::Collapse() {
    btnCnfg_->setText(Q(u"设置(↓)"));
    btnCnfg_->setProperty("Tag", 1);
    SetClientHeight(kCollapsedHeight);
}

void TfLogin::btnCnfgClick() {
    if (btnCnfg_->property("Tag").toInt() == 1) {
        btnCnfg_->setText(Q(u"设置(↑)"));
        btnCnfg_->setProperty("Tag", 2);
        SetClientHeight(kExpandedHeight);
    } else {
        Collapse();
    }
}

void TfLogin::Hint(const char16_t* text) {
    win::ShowMessageBox(text, u"提示", kHintFlags);
}

void TfLogin::btnLoginClick() {
    const std::u16string user = Trimmed(edtUser_);
    if (user.empty()) {
        Hint(u"用户名不能为空，请输入用户名！");
        edtUser_->setFocus();
        return;
    }
    const std::u16string password = edtPassword_->text().toStdU16String();
    if (password.empty()) {
        Hint(u"用户密码不能为空，请输入用户密码！");
        edtPassword_->setFocus();
        return;
    }
    cancelRequested_ = false;
    const bool accepted = CheckLogin(user, password);
    if (cancelRequested_) {
        QDialog::reject();
        return;
    }
    if (!accepted) {
        Hint(u"登录失败，请输入正确的用户名和密码！");
        edtUser_->selectAll();
        edtUser_->setFocus();
        return;
    }
    FCfg.LastUser = user;
    FCfg.MemPwd = chbMemPwd_->isChecked();
    FCfg.SavedPwd = FCfg.MemPwd ? password : std::u16string();
    FCfg.UseInNet = chbUseInNet_->isChecked();
    try {
        SaveSettings();
    } catch (const ini::IniWriteError& error) {
        ShowApplicationError(error);
        return;
    }
    FLoginOk = true;
    accept();
}

// Cancel, Escape and the close box end a running login at once: its request is abandoned and
// the dialog closes as cancelled without a message.
void TfLogin::reject() {
    if (!busy_) {
        QDialog::reject();
        return;
    }
    cancelRequested_ = true;
    if (runningRequest_ != nullptr)
        runningRequest_->Abandon();
    if (runningWait_ != nullptr)
        runningWait_->quit();
}

bool TfLogin::CheckLogin(const std::u16string& user, const std::u16string& password) {
    BeginWait();
    struct EndWaitAlways {
        TfLogin* dialog;
        ~EndWaitAlways() { dialog->EndWait(); }
    } endWait{this};

    const std::u16string firstReply =
        FetchUrl(FirstLoginUrl(LoginHost(FCfg.LogUrl, FCfg.UseInNet), user, password));
    if (cancelRequested_ || RefusesLogin(firstReply))
        return false;
    const std::u16string secondReply =
        FetchUrl(SecondLoginUrl(LoginHost(firstReply, FCfg.UseInNet), user, password));
    if (cancelRequested_ || text::TrimWhiteAndControl(secondReply).empty())
        return false;
    return HasSessionId(secondReply);
}

std::u16string TfLogin::FetchUrl(const std::u16string& url) {
    // The loop outlives the request, whose thread may still tell it of the end.
    QEventLoop wait;
    TWebServiceEx request(url, limits_);
    request.SetOnTerminated(
        [&wait] { QMetaObject::invokeMethod(&wait, &QEventLoop::quit, Qt::QueuedConnection); });
    request.Start();
    runningRequest_ = &request;
    runningWait_ = &wait;
    if (!request.Terminated())
        wait.exec();
    runningWait_ = nullptr;
    runningRequest_ = nullptr;
    if (cancelRequested_)
        return {};
    return request.Reply();
}

void TfLogin::BeginWait() {
    busy_ = true;
    Collapse();
    btnCnfg_->setEnabled(false);
    btnLogin_->setEnabled(false);
    gifAnimator_->setRange(0, 0);  // the busy animation
    gifAnimator_->show();
    pLoginHint_->show();
    pLoginHint_->raise();
    QCoreApplication::processEvents();
}

void TfLogin::EndWait() {
    btnCnfg_->setEnabled(true);
    btnLogin_->setEnabled(true);
    gifAnimator_->setRange(0, 1);
    gifAnimator_->hide();
    pLoginHint_->hide();
    busy_ = false;
    QCoreApplication::processEvents();
}

}  // namespace zudu::ui
