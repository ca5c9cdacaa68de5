/*
 * Checks the answers MsgBox gives and what it records or prints, first with a scripted service
 * installed through setMessageService, then with none, when the message goes to stderr. The
 * installed service is shared state, so both tests set it before calling MsgBox.
 */
#include "platform/runtime/MessageService.h"

#include <gtest/gtest.h>

using namespace rt;

TEST(MessageService, ScriptedRecordsAndAnswersInOrder)
{
    ScriptedMessageService scripted;
    setMessageService(&scripted);
    scripted.queue(MsgAnswer::No);
    EXPECT_EQ(MsgBox("Delete?", MsgButtons::YesNo, MsgIcon::Question, "Title"), MsgAnswer::No);
    // Queue empty: the default button answers.
    EXPECT_EQ(MsgBox("Again?", MsgButtons::YesNoCancel, MsgIcon::Question, "T", 2), MsgAnswer::Cancel);
    // Index 7 is past the two buttons of RetryCancel, so the first one answers.
    EXPECT_EQ(MsgBox("Out of range default", MsgButtons::RetryCancel, MsgIcon::None, "", 7), MsgAnswer::Retry);
    // Uninstall before the assertion below: a failed ASSERT returns at once, and the service is a
    // local.
    setMessageService(nullptr);
    ASSERT_EQ(scripted.shown.size(), 3);
    EXPECT_EQ(scripted.shown[0].text, "Delete?");
    EXPECT_EQ(scripted.shown[0].title, "Title");
    EXPECT_EQ(scripted.shown[0].icon, MsgIcon::Question);
    EXPECT_EQ(scripted.shown[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(scripted.shown[1].defaultButton, 2);
}

TEST(MessageService, StderrWritesOneLineAndAnswersDefault)
{
    setMessageService(nullptr);
    testing::internal::CaptureStderr();
    // Default buttons count from 0, so 1 picks Cancel; "\r\n" counts as one break.
    const MsgAnswer a = MsgBox("First line\r\nsecond\nthird", MsgButtons::OkCancel, MsgIcon::Critical, "Error", 1);
    const std::string out = testing::internal::GetCapturedStderr();
    EXPECT_EQ(a, MsgAnswer::Cancel);
    EXPECT_EQ(out, "Error: First line / second / third\n");
}
