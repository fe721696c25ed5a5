#pragma once

// The login dialog: the user's name and password, checked against the platform in two requests
// while the dialog stays responsive. Its own settings live in the ".Cfg" file (login_config.h).

#include <QDialog>
#include <filesystem>
#include <string>

#include "ui/login/login_config.h"
#include "ui/login/web_service_ex.h"

class QCheckBox;
class QEventLoop;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace zudu::ui {

class TfLogin : public QDialog {
  public:
    // The client heights with the options hidden and shown.
    static constexpr int kCollapsedHeight = 168;
    static constexpr int kExpandedHeight = 232;

    explicit TfLogin(QWidget* parent = nullptr, LoginRequestLimits limits = {});
    ~TfLogin() override;

    bool LoginOk() const { return FLoginOk; }
    const TLoginCfg& Cfg() const { return FCfg; }

    bool CheckLogin(const std::u16string& user, const std::u16string& password);
    std::u16string FetchUrl(const std::u16string& url);
    void BeginWait();
    void EndWait();
    void LoadSettings();
    void SaveSettings();

    void reject() override;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void BuildControls();
    void TntFormCreate();
    void TntFormShow();
    void btnLoginClick();
    void btnCnfgClick();
    void Collapse();
    void SetClientHeight(int height);
    void Hint(const char16_t* text);

    std::filesystem::path FCfgFile;
    TLoginCfg FCfg;
    bool FLoginOk = false;
    LoginRequestLimits limits_;
    bool busy_ = false;
    bool cancelRequested_ = false;
    TWebServiceEx* runningRequest_ = nullptr;
    QEventLoop* runningWait_ = nullptr;

    QLineEdit* edtUser_ = nullptr;
    QLineEdit* edtPassword_ = nullptr;
    QFrame* pLoginHint_ = nullptr;
    QProgressBar* gifAnimator_ = nullptr;
    QPushButton* btnCnfg_ = nullptr;
    QPushButton* btnLogin_ = nullptr;
    QCheckBox* chbMemPwd_ = nullptr;
    QCheckBox* chbUseInNet_ = nullptr;
};

}  // namespace zudu::ui
