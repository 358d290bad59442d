/*
 * Checks that showing a share sheet records it and hands the sandbox's chosen result to the
 * completion on a later frame. A second test covers a sandbox file that cannot be read: the error
 * is logged and the defaults stay.
 */
#include "platform/services/ShareSheet.h"

#include <gmock/gmock.h>

#include <vector>

#include "platform/io/AtomicFile.h"
#include "platform/services/Sandbox.h"
#include "support/TestProcess.h"

namespace {

using engine::services::Sandbox;
using engine::services::ShareResult;
using engine::services::ShareSheet;
using engine::services::ShareSheets;
using testing::ElementsAre;
using testing::IsEmpty;

class ShareSheetTest : public testing_support::TestProcess {};

TEST_F(ShareSheetTest, CompletionGetsTheSandboxResultOnALaterFrame) {
    const ShareSheet sheet{"Lasso Ranch\n Get this game now , It is awesome !",
                           "https://play.google.com/store/apps/details?id=lasso"};
    for (ShareResult result : {ShareResult::Done, ShareResult::Cancelled}) {
        Sandbox().shareResult = result;
        std::vector<ShareResult> answers;
        // The completion refers to a vector local to this round, so the frame that answers it has
        // to run before the round ends.
        ShareSheets::Show(sheet, [&answers](ShareResult r) { answers.push_back(r); });
        EXPECT_THAT(answers, IsEmpty());
        RunFrames(1);
        EXPECT_THAT(answers, ElementsAre(result));
    }
    EXPECT_THAT(ShareSheets::Shown(), ElementsAre(sheet, sheet));
}

TEST_F(ShareSheetTest, AnUnreadableSandboxFileKeepsTheDefaults) {
    // A number stands where the name of a result is expected. The file is written before the
    // relaunch, so the new process meets it on starting.
    ASSERT_TRUE(engine::WriteFileAtomically(DataFolder() / "sandbox-services.json",
                                            R"({"shareResult": 1})"));
    Relaunch();
    EXPECT_EQ(Sandbox().shareResult, ShareResult::Done);
    EXPECT_TRUE(Captured().Contains(engine::LogLevel::Error,
                                    "sandbox-services.json unreadable, the sandbox keeps its "
                                    "defaults: shareResult: expected one of Unknown, Done, "
                                    "Cancelled"));
}

}  // namespace
