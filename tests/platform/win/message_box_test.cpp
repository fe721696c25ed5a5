/*
 * Checks that ShowMessageBox passes each box to an installed sink and returns the sink's answer,
 * and falls back to the default button when there is no sink. Also checks that ProcessMessages
 * runs a pump only while it is installed.
 */
#include "platform/win/message_box.h"

#include <gtest/gtest.h>

#include "platform/win/message_pump.h"
#include "tests/support/recording_message_box.h"

namespace zudu::win {
namespace {

TEST(MessageBoxTest, SinkRecordsTheBoxAndItsAnswerIsReturned) {
    // The sink answers IDNO to each box it records.
    testing::RecordingMessageBoxes boxes(IDNO);
    EXPECT_EQ(ShowMessageBox(u"确定退出吗？", u"提示", MB_YESNO | MB_ICONQUESTION), IDNO);
    const auto shown = boxes.Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, u"提示");
    EXPECT_EQ(shown[0].text, u"确定退出吗？");
    // Masking keeps only the button bits, so the icon flag does not affect the comparison.
    EXPECT_EQ(shown[0].flags & kMessageBoxButtonMask, static_cast<std::uint32_t>(MB_YESNO));
}

TEST(MessageBoxTest, WithoutSinkTheDefaultButtonAnswers) {
    // The null return shows that no sink is left over from an earlier test.
    ASSERT_EQ(SetMessageBoxSink(nullptr), nullptr);
    EXPECT_EQ(ShowMessageBox(u"text", u"zudu", MB_OK), IDOK);
    EXPECT_EQ(ShowMessageBox(u"text", u"zudu", MB_YESNO), IDYES);
}

TEST(MessagePumpTest, RunsTheInstalledPumpOnlyWhileInstalled) {
    int runs = 0;
    ProcessMessages();
    SetMessagePump([&runs] { ++runs; });
    ProcessMessages();
    ProcessMessages();
    SetMessagePump(nullptr);
    ProcessMessages();
    EXPECT_EQ(runs, 2);
}

}  // namespace
}  // namespace zudu::win
