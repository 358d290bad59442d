/*
 * Drives NotificationSystem::ShowToast in scenes built in code, then reads the result from the
 * banner component, its animator and the captured log. A toast needs two things in place before it
 * is shown: the registered framework templates and a loaded scene with a canvas, and the last test
 * leaves out the first of these. The banner belongs to the canvas it was put on, so the helpers
 * look it up again at each use instead of keeping a reference across scene loads.
 */
#include "framework/notifications/LUM_NotificationToast.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "framework/FrameworkTemplates.h"
#include "framework/notifications/NotificationSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/Canvas.h"
#include "support/TestProcess.h"

namespace {

using quillon::lumen::LUM_NotificationToast;
using quillon::lumen::NotificationPosition;
using quillon::lumen::NotificationSystem;
using quillon::lumen::NotificationType;
using testing::ElementsAre;

class NotificationToastTest : public testing_support::TestProcess {
protected:
    // Scenes "First" and "Second", each with one canvas named after its scene.
    void SetUpScenes() {
        // Registered before any toast is shown, because ShowToast without its template logs an
        // error and makes no banner.
        quillon::lumen::RegisterFrameworkTemplates();
        for (const std::string scene : {"First", "Second"}) {
            // The name is captured by value, since the callback can run long after the loop
            // variable is gone.
            Process().Scenes().Register(scene, [scene] {
                engine::GameObject::Create(scene + "Canvas").AddComponent<engine::Canvas>();
            });
        }
        Load("First");
    }
    void Load(const std::string& scene) {
        // A failed ASSERT returns from this helper only, so the calling test goes on without the
        // frame.
        ASSERT_TRUE(Process().Scenes().LoadScene(scene));
        RunFrames(1);
    }
    // Dereferences without a check: a toast must have been shown in the current scene before this
    // or the two helpers below are used.
    static LUM_NotificationToast& Banner() { return *LUM_NotificationToast::Instance(); }
    static const std::string& ShownText() { return Banner().notificationText->text; }
    static const std::string& State() { return Banner().animator->CurrentState(); }
};

TEST_F(NotificationToastTest, ASecondToastReplacesTheFirstAndHidesDisplayTimeOfRealTimeLater) {
    // At scale 0 scaled time stands still, so the same timings holding in both passes shows that
    // the banner counts real time. Relaunch gives the second pass its own banner and log.
    for (double timeScale : {1.0, 0.0}) {
        SCOPED_TRACE(timeScale);
        Relaunch();
        SetUpScenes();
        engine::Time::SetTimeScale(timeScale);

        NotificationSystem::ShowToast("first", NotificationType::Info, NotificationPosition::Top);
        // The first toast appears at 0 s and the second at 1 s. At 2.9 s the second has been up
        // for 1.9 s and must still show; at 3.05 s it has been up for 2.05 s and must be hiding.
        Advance(1.0);
        NotificationSystem::ShowToast("second", NotificationType::Info, NotificationPosition::Top);
        EXPECT_EQ(ShownText(), "second");
        Advance(1.9);  // past the first toast's hide time
        EXPECT_EQ(State(), "Show");
        Advance(0.15);
        EXPECT_EQ(State(), "Hide");
        // Two shows but a single hide: the hide that was due for the first toast was dropped when
        // the second replaced it.
        EXPECT_THAT(Banner().animator->FiredTriggers(), ElementsAre("Show", "Show", "Hide"));
        EXPECT_TRUE(Banner().GetGameObject().ActiveSelf());
        EXPECT_EQ(Captured().Count("[LUMEN] Notification Toast Loaded"), 1u);
    }
}

TEST_F(NotificationToastTest, PlacementFollowsThePositionAndColourTheType) {
    SetUpScenes();
    struct Case {
        NotificationType type;
        NotificationPosition position;
        // A pointer to member, so the expected colour is read from the live banner and not
        // repeated here.
        engine::Color LUM_NotificationToast::*color;
        glm::vec2 anchor;
        glm::vec2 placed;
    };
    const std::vector<Case> cases{
        {NotificationType::Info,
         NotificationPosition::Bottom,
         &LUM_NotificationToast::infoColor,
         {0.5f, 0.0f},
         {0.0f, 100.0f}},
        {NotificationType::Warning,
         NotificationPosition::Top,
         &LUM_NotificationToast::warningColor,
         {0.5f, 1.0f},
         {0.0f, -150.0f}},
        {NotificationType::Error,
         NotificationPosition::Bottom,
         &LUM_NotificationToast::errorColor,
         {0.5f, 0.0f},
         {0.0f, 100.0f}},
    };
    // No frame runs between a toast and its checks, so placement and colour must be set within
    // ShowToast. Bottom, top and bottom alternate, so a position left over from the case before
    // would fail.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        NotificationSystem::ShowToast("message", c.type, c.position);
        const engine::RectTransform& rect = *Banner().rectTransform;
        EXPECT_EQ(rect.anchorMin, c.anchor);
        EXPECT_EQ(rect.anchorMax, c.anchor);
        EXPECT_EQ(rect.pivot, c.anchor);
        EXPECT_EQ(rect.anchoredPosition, c.placed);
        EXPECT_EQ(Banner().notificationPanel->color, Banner().*c.color);
    }
    // The loop would also pass with three equal colours, so their difference is checked apart.
    EXPECT_NE(Banner().infoColor, Banner().warningColor);
    EXPECT_NE(Banner().warningColor, Banner().errorColor);
    EXPECT_NE(Banner().infoColor, Banner().errorColor);
}

TEST_F(NotificationToastTest, TheBannerSitsOnTheSceneCanvasAndIsMadeAgainInTheNextScene) {
    SetUpScenes();
    NotificationSystem::ShowToast("one", NotificationType::Info, NotificationPosition::Top);
    EXPECT_EQ(Banner().GetGameObject().Path(), "FirstCanvas/NotificationToast");

    Load("Second");
    EXPECT_EQ(LUM_NotificationToast::Instance(), nullptr);  // went with the first canvas
    NotificationSystem::ShowToast("two", NotificationType::Info, NotificationPosition::Top);
    EXPECT_EQ(Banner().GetGameObject().Path(), "SecondCanvas/NotificationToast");
    EXPECT_EQ(ShownText(), "two");
    EXPECT_EQ(Captured().Count("[LUMEN] Notification Toast Loaded"), 2u);
}

TEST_F(NotificationToastTest, AMissingTemplateWritesOneErrorLineAndShowsNothing) {
    // A canvas is present but the templates are not registered, which leaves the template as the
    // one thing missing.
    engine::GameObject::Create("Canvas").AddComponent<engine::Canvas>();
    NotificationSystem::ShowToast("lost", NotificationType::Error, NotificationPosition::Top);
    RunFrames(1);

    EXPECT_EQ(LUM_NotificationToast::Instance(), nullptr);
    // An ASSERT, because the lines below index the first entry.
    ASSERT_EQ(Captured().Lines().size(), 1u);
    EXPECT_EQ(Captured().Lines()[0].level, engine::LogLevel::Error);
    EXPECT_EQ(Captured().Lines()[0].text,
              "[LUMEN] Notification Toast prefab not found at path: Prefabs/NotificationToast");
}

}  // namespace
