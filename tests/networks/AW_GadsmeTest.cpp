/*
 * Checks a repeating audio-ad routine on a component that outlives scene changes: it goes on while
 * continuousAudio is true and ends once the flag is cleared or gameplay is left. The fixture
 * starts the routine itself with a delay of one second and keeps the handle, through which
 * Repeating() asks the scheduler whether it still runs.
 */
#include "networks/AW_Gadsme.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "support/TestProcess.h"

namespace {

using quillon::adweave::AW_Gadsme;

// The component lives on a persistent object while the test moves between scenes.
class AW_GadsmeTest : public testing_support::TestProcess {
protected:
    void SetUp() override {
        TestProcess::SetUp();
        for (const char* scene : {"GamePlay", "MainMenu"}) {
            Process().Scenes().Register(scene, [] {});
        }
        engine::GameObject& object = engine::GameObject::Create("Gadsme");
        gadsme_ = &object.AddComponent<AW_Gadsme>();
        engine::DontDestroyOnLoad(object);
        gadsme_->adDelay = 1.0f;
        audio_ = gadsme_->StartRoutine(gadsme_->AudioAds());
    }

    void Load(const std::string& scene) {
        ASSERT_TRUE(Process().Scenes().LoadScene(scene));
        RunFrames(1);
    }

    bool Repeating() { return Process().Routines().IsRunning(audio_); }

    AW_Gadsme* gadsme_ = nullptr;
    engine::RoutineHandle audio_;
};

TEST_F(AW_GadsmeTest, AudioAdsRepeatUntilSwitchedOff) {
    EXPECT_TRUE(gadsme_->continuousAudio);
    Advance(3.5);
    EXPECT_TRUE(Repeating());
    gadsme_->continuousAudio = false;
    // At 3.5 seconds the routine is in the middle of a wait. 1.1 seconds is longer than one full
    // delay, so it must wake up once and find the flag cleared.
    Advance(1.1);
    EXPECT_FALSE(Repeating());
}

TEST_F(AW_GadsmeTest, LeavingGameplayEndsTheRepetition) {
    Load("GamePlay");
    EXPECT_TRUE(Repeating());
    EXPECT_TRUE(gadsme_->continuousAudio);
    Load("MainMenu");
    EXPECT_FALSE(Repeating());
    EXPECT_FALSE(gadsme_->continuousAudio);
}

}  // namespace
