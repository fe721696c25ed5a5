// The core's message boxes shown by Qt: Windows flags become buttons and an icon, the button the
// user presses comes back as the Windows answer, and a worker thread waits for the answer.

#include "ui/widgets/qt_message_box.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QMessageBox>
#include <QTimer>
#include <QtTest/QTest>
#include <thread>

#include "platform/win/message_box.h"

namespace zudu::ui {
namespace {

struct Seen {
    QString text;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QStringList buttonTexts;
    int width = 0;
    int titleWidth = 0;
    QImage picture;
};

// Answers the next box with `button`, as soon as it is up, and records what it showed.
void AnswerNextBox(QMessageBox::StandardButton button, Seen& seen) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, button, &seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        timer->deleteLater();
        QFont titleFont = box->font();
        titleFont.setBold(true);
        QStringList buttonTexts;
        for (QAbstractButton* shown : box->buttons())
            buttonTexts << shown->text().remove(QLatin1Char('&'));
        buttonTexts.sort();
        seen = {box->text(),
                box->windowTitle(),
                box->icon(),
                box->standardButtons(),
                buttonTexts,
                box->width(),
                QFontMetrics(titleFont).horizontalAdvance(box->windowTitle()),
                box->grab().toImage()};
        box->button(button)->click();
    });
    timer->start(20);
}

TEST(QtMessageBoxTest, FlagsBecomeButtonsAndTheAnswerComesBackAsTheWindowsCode) {
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs an X server (run under xvfb-run)";
    InstallQtPlatform();
    Seen seen;

    AnswerNextBox(QMessageBox::No, seen);
    EXPECT_EQ(
        win::ShowMessageBox(u"第一行\n\r第二行", u"zudu", win::MB_YESNO | win::MB_ICONQUESTION),
        win::IDNO);
    EXPECT_EQ(seen.text, QStringLiteral("第一行\n第二行"));
    EXPECT_EQ(seen.title, QStringLiteral("zudu"));
    EXPECT_EQ(seen.icon, QMessageBox::Question);
    EXPECT_EQ(seen.buttons, QMessageBox::Yes | QMessageBox::No);
    // The buttons read as a Chinese desktop's do, with their access keys.
    EXPECT_EQ(seen.buttonTexts, (QStringList{QStringLiteral("否(N)"), QStringLiteral("是(Y)")}))
        << seen.buttonTexts.join(u' ').toStdString();

    // A question from a worker: the box comes up on the window's thread and the worker waits for
    // the answer.
    AnswerNextBox(QMessageBox::Yes, seen);
    int answer = 0;
    std::thread worker([&] {
        answer = win::ShowMessageBox(u"继续？", u"提示", win::MB_YESNO | win::MB_ICONWARNING);
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return answer != 0; }, 5000));
    worker.join();
    EXPECT_EQ(answer, win::IDYES);
    EXPECT_EQ(seen.icon, QMessageBox::Warning);
    EXPECT_EQ(seen.title, QStringLiteral("提示"));

    win::SetMessageBoxSink(nullptr);
}

TEST(QtMessageBoxTest, AShortMessageUnderALongCaptionIsAsWideAsItsCaption) {
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs an X server (run under xvfb-run)";
    InstallQtPlatform();
    Seen seen;

    AnswerNextBox(QMessageBox::Ok, seen);
    win::ShowMessageBox(u"出错", u"请确认已经安装了Office的WORD程序！请确认已经安装了Office",
                        win::MB_OK | win::MB_ICONERROR);
    seen.picture.save(QStringLiteral("message_box_caption.png"));
    ASSERT_GT(seen.titleWidth, 0);
    // The caption and the title bar's icon and buttons.
    EXPECT_GE(seen.width, seen.titleWidth + 100) << seen.width << " " << seen.titleWidth;
    EXPECT_EQ(seen.buttonTexts, QStringList{QStringLiteral("确定")});

    win::SetMessageBoxSink(nullptr);
}

}  // namespace
}  // namespace zudu::ui
