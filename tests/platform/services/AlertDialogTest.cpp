/*
 * Checks the life of alert dialogs from Show to the action of the pressed button. A press closes
 * the front dialog at once but defers its action to a later frame, so the tests look at the state
 * both before and after RunFrames. The sandbox's alertChoice stands in for a player by pressing a
 * button on the next frame, and a press made by hand can come before it.
 */
#include "platform/services/AlertDialog.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "platform/services/Sandbox.h"
#include "support/TestProcess.h"

namespace {

using engine::services::AlertDialog;
using engine::services::AlertDialogs;
using engine::services::DialogView;
using testing::ElementsAre;
using testing::IsEmpty;

class AlertDialogTest : public testing_support::TestProcess {
protected:
    std::vector<std::string> pressed;

    // "Confirm" with the action buttons "Purchase" and "Later" and the cancel button "Cancel";
    // each records its label when it runs.
    AlertDialog Confirm() {
        AlertDialog dialog{"Confirm", "Buy it?", {}, {}};
        for (const char* label : {"Purchase", "Later"}) {
            // The label is captured as a pointer, which stays valid after the loop because it
            // points to a string literal.
            dialog.buttons.push_back({label, [this, label] { pressed.push_back(label); }});
        }
        dialog.cancelButton = {"Cancel", [this] { pressed.push_back("Cancel"); }};
        return dialog;
    }
};

// What Open() and Shown() report for Confirm(): the labels without their actions, with the cancel
// button kept apart from the action buttons.
const DialogView kConfirmView{"Confirm", "Buy it?", {"Purchase", "Later"}, "Cancel"};

TEST_F(AlertDialogTest, PressedButtonClosesTheDialogAtOnceAndRunsItsActionOnALaterFrame) {
    for (const char* label : {"Later", "Cancel"}) {
        SCOPED_TRACE(label);
        pressed.clear();
        AlertDialogs::Show(Confirm());
        ASSERT_THAT(AlertDialogs::Open(), ElementsAre(kConfirmView));

        ASSERT_TRUE(AlertDialogs::Press(label));
        EXPECT_THAT(AlertDialogs::Open(), IsEmpty());
        EXPECT_THAT(pressed, IsEmpty());
        RunFrames(1);
        EXPECT_THAT(pressed, ElementsAre(label));
    }
    // Shown() keeps closed dialogs as well, one view for each of the two rounds.
    EXPECT_THAT(AlertDialogs::Shown(), ElementsAre(kConfirmView, kConfirmView));
}

TEST_F(AlertDialogTest, PressActsOnTheFrontDialogOnly) {
    AlertDialogs::Show(Confirm());
    AlertDialogs::Show({"Purchase Failed", "Not enough coins.", {}, {{"Ok", {}}}});

    // "Purchase" does exist, but on the dialog behind; the one shown last is in front and takes
    // the press.
    EXPECT_FALSE(AlertDialogs::Press("Purchase"));
    EXPECT_FALSE(AlertDialogs::Press("Missing"));
    ASSERT_TRUE(AlertDialogs::Press("Ok"));  // a cancel button without an action
    ASSERT_THAT(AlertDialogs::Open(), ElementsAre(kConfirmView));
    ASSERT_TRUE(AlertDialogs::Press("Purchase"));
    RunFrames(2);
    EXPECT_THAT(pressed, ElementsAre("Purchase"));
    EXPECT_FALSE(AlertDialogs::Press("Ok"));
}

TEST_F(AlertDialogTest, SandboxChoicePressesThatButtonOnTheNextFrame) {
    engine::services::Sandbox().alertChoice = "Cancel";
    AlertDialogs::Show(Confirm());
    AlertDialogs::Show({"Info", "No cancel button here.", {{"Ok", {}}}, {}});
    EXPECT_THAT(pressed, IsEmpty());
    EXPECT_EQ(AlertDialogs::Open().size(), 2u);

    RunFrames(1);
    EXPECT_THAT(pressed, ElementsAre("Cancel"));
    // The choice "Cancel" matches no button here, so this dialog stays open, while the one shown
    // before it was answered.
    EXPECT_THAT(AlertDialogs::Open(),
                ElementsAre(DialogView{"Info", "No cancel button here.", {"Ok"}, ""}));
}

TEST_F(AlertDialogTest, SandboxChoiceLosesToAPressBeforeIt) {
    engine::services::Sandbox().alertChoice = "Cancel";
    AlertDialogs::Show(Confirm());
    ASSERT_TRUE(AlertDialogs::Press("Purchase"));
    // The second frame leaves room for a late sandbox press, which would add "Cancel" to the list.
    RunFrames(2);
    EXPECT_THAT(pressed, ElementsAre("Purchase"));
}

}  // namespace
