#pragma once

// The FTP account window: edits the "FTP" account in "config.ini" and tests the connection.

#include <QDialog>
#include <memory>

#include "platform/net/ftp_client.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace zudu::ui {

class TFrmFtp : public QDialog {
    Q_OBJECT
  public:
    explicit TFrmFtp(QWidget* parent = nullptr);

    QLineEdit* edt_FTPHost = nullptr;
    QLineEdit* edt_FtpPort = nullptr;
    QLineEdit* edt_FtpUser = nullptr;
    QLineEdit* edt_FtpPasWord = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    net::FtpClient IdFTP1;

    void FormCreate();
    void Button1Click();
    void Button2Click();

  private:
    QLineEdit* AddEdit(const char* name, const char* caption, int top);
};

}  // namespace zudu::ui
