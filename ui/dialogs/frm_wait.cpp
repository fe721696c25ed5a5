#include "ui/dialogs/frm_wait.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include "platform/win/message_pump.h"

namespace zudu::ui {

TFrmWait::TFrmWait(Mirror mainWindow)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      main_(std::move(mainWindow)) {
    setObjectName(QStringLiteral("FrmWait"));
    setFixedSize(583, 284);
    GroupBox1 = new QGroupBox(QStringLiteral("正在处理请等待........."), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(0, 0, 583, 284);
    Image1 = new QLabel(GroupBox1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(6, 18, 570, 203);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setPixmap(QPixmap(QStringLiteral(":/pictures/zudu.png")));
    ProgressBar1 = new QProgressBar(GroupBox1);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(6, 222, 570, 12);
    ProgressBar1->setTextVisible(false);
    Label1 = new QLabel(QStringLiteral("速率"), GroupBox1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(6, 234, 280, 15);
    Label2 = new QLabel(QStringLiteral("稿件进度"), GroupBox1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(296, 234, 280, 15);
    Label2->setAlignment(Qt::AlignRight);
    btnCancel = new QPushButton(QStringLiteral("取消"), GroupBox1);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(496, 252, 80, 26);
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        btnCancel->setEnabled(false);
        emit CancelRequested();
    });
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(10);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    connect(Timer2, &QTimer::timeout, this, [this] { Timer2Timer(); });
    FormCreate();
}

void TFrmWait::FormCreate() {
    ProgressBar1->setValue(0);
}

void TFrmWait::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    FormShow();
}

void TFrmWait::hideEvent(QHideEvent* event) {
    FormClose();
    QWidget::hideEvent(event);
}

void TFrmWait::FormShow() {
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    Timer1->start();
    Timer2->start();
}

void TFrmWait::FormClose() {
    Timer1->stop();
    Timer2->stop();
    if (main_.window != nullptr)
        main_.window->repaint();
}

void TFrmWait::Timer1Timer() {
    try {
        win::ProcessMessages();
        if (main_.progress != nullptr) {
            ProgressBar1->setMaximum(main_.progress->maximum());
            ProgressBar1->setValue(main_.progress->value());
        }
        if (main_.statusPanel) {
            Label1->setText(main_.statusPanel(0));
            Label2->setText(main_.statusPanel(2));
        }
        win::ProcessMessages();
    } catch (...) {
    }
}

void TFrmWait::Timer2Timer() {
    Timer2->stop();
    // Only the program's own error windows: one of another program that happens to carry the same
    // caption is none of this transfer's business.
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->isVisible() && window->title() == QLatin1String("Error occurred"))
            window->close();
    Timer2->start();
}

}  // namespace zudu::ui
