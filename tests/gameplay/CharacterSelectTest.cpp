/*
 * Checks the choice between the default look and one offered for watching a rewarded video.
 * Choosing the default saves it at once and starts level mode; the offer does so once the ad
 * network reports the reward. The tests play the network through a fake, reporting and closing the
 * video by hand, and then read the save file, the menu's load flag and the game mode. They also
 * count the listeners on the completion event, because one left behind would act on a later video.
 */
#include <gtest/gtest.h>

#include <memory>

#include "framework/menus/LUM_MainMenu.h"
#include "framework/save/LUM_SaveSystem.h"
#include "framework/save/SaveData.h"
#include "framework/session/GameManager.h"
#include "gameplay/CharacterChange.h"
#include "gameplay/CharacterSelect.h"
#include "mediation/AdWeaveEvents.h"
#include "mediation/MediationFixture.h"
#include "platform/engine/GameObject.h"
#include "platform/render/MeshRenderer.h"

namespace {

using namespace mediation_test;
using lasso::CharacterChange;
using lasso::CharacterSelect;
using quillon::adweave::AdWeaveEvents;
using quillon::lumen::GameManager;
using quillon::lumen::GameMode;
using quillon::lumen::LUM_MainMenu;
using quillon::lumen::SaveData;

// A started mediation layer, a main menu and a chooser whose riders and mounts are one-part
// characters; look i is colour i/10.
class CharacterSelectTest : public MediationFixture {
protected:
    void SetUp() override {
        MediationFixture::SetUp();
        SaveData::SetInstance(std::make_unique<SaveData>());
        // Look 3 is written to the save file first, so a test in which nothing may change can read
        // 3 back.
        SaveData::Instance()->Player = 3;
        quillon::lumen::LUM_SaveSystem::SaveProgress();
        StartLayer("[0]");
        // An app open ad that came up during the start is closed, so that it doesn't stand in the
        // way of the video a test asks for.
        if (Fake(Networks::ADMOB).shows[AdType::AppOpen] > 0) {
            Fake(Networks::ADMOB).Close(AdType::AppOpen);
        }
        Advance(4);
        menu_ = engine::GameObject::Create("MainMenu").AddComponent<LUM_MainMenu>();
        // Starting from survival mode makes a later level mode proof that the chooser switched it.
        GameManager::Instance().CurrentGameMode = GameMode::SurvivalMode;
        engine::GameObject& object = engine::GameObject::Create("Characterselect");
        chooser_ = object.AddComponent<CharacterSelect>();
        chooser_->mainmenu = menu_;
        chooser_->defaultPlayer = {Character("DefaultRider"), Character("DefaultHorse")};
        chooser_->optionalPlayer = {Character("OptionalRider"), Character("OptionalHorse")};
        // The chooser's fields are filled in before this frame, in which it dresses the four
        // characters.
        RunFrames(1);
    }

    engine::Ref<CharacterChange> Character(const std::string& name) {
        engine::GameObject& object = engine::GameObject::Create(name);
        auto& renderer = object.AddComponent<engine::MeshRenderer>();
        renderer.SetMaterials(std::vector<engine::Material>(1));
        auto& change = object.AddComponent<CharacterChange>();
        // With this off the characters don't put on the saved look 3 by themselves, so what they
        // wear comes from the chooser.
        change.InGameplay = false;
        change.characterParts = {{renderer, Look(0), Look(1), Look(2), Look(3), Look(4), Look(5)}};
        return change;
    }
    static engine::Material Look(int index) { return {{index / 10.0f, 0, 0, 1}}; }
    static engine::Material Worn(const engine::Ref<CharacterChange>& character) {
        // One part with one slot makes the first material the character's whole look.
        return character->characterParts.front().meshRenderer->Materials().front();
    }

    // The player's look as the save file holds it.
    static int32_t SavedLook() {
        // A fresh instance replaces the one in memory before loading, so the value returned comes
        // from the file and not from an unsaved change. The call therefore discards the current
        // save data, and the tests make it after their other steps.
        SaveData::SetInstance(std::make_unique<SaveData>());
        quillon::lumen::LUM_SaveSystem::LoadProgress();
        return SaveData::Instance()->Player;
    }
    bool LevelModeStarted() const {
        return menu_->StartLoadNextScene &&
               GameManager::Instance().CurrentGameMode == GameMode::LevelMode;
    }
    int RewardedShows() { return Fake(Networks::ADMOB).shows[AdType::RewardedVideo]; }
    // Asks for the video and lets it come up.
    void RequestVideo() {
        chooser_->RewardedPlayer();
        Advance(1);
    }
    // A completed video reports its reward first and closes afterwards. Passing false leaves the
    // report out, which is how a viewer closing it early looks to the game.
    void FinishVideo(bool rewarded) {
        if (rewarded) {
            Fake(Networks::ADMOB).Report(AdType::RewardedVideo, AdEventType::AdRewarded);
        }
        Fake(Networks::ADMOB).Close(AdType::RewardedVideo);
        RunFrames(1);
    }

    engine::Ref<LUM_MainMenu> menu_;
    engine::Ref<CharacterSelect> chooser_;
};

TEST_F(CharacterSelectTest, TheFirstFrameShowsTheDefaultAndOneAlternativeLook) {
    // The offer is drawn at random from 1 to 5, so tests compare with this field rather than a
    // fixed look. Rider and horse share the one index.
    const int offered = chooser_->sharedRandomIndex;
    EXPECT_GE(offered, 1);
    EXPECT_LE(offered, 5);
    EXPECT_EQ(Worn(chooser_->defaultPlayer.player), Look(0));
    EXPECT_EQ(Worn(chooser_->defaultPlayer.horse), Look(0));
    EXPECT_EQ(Worn(chooser_->optionalPlayer.player), Look(offered));
    EXPECT_EQ(Worn(chooser_->optionalPlayer.horse), Look(offered));
}

TEST_F(CharacterSelectTest, TheDefaultLookIsSavedAndLevelModeStartsWithoutAnAd) {
    chooser_->SelectCharacter(0);
    Advance(1);
    EXPECT_EQ(RewardedShows(), 0);
    EXPECT_TRUE(LevelModeStarted());
    EXPECT_EQ(SavedLook(), 0);
}

TEST_F(CharacterSelectTest, ACompletedVideoSavesTheLookOnOfferAndStartsLevelMode) {
    RequestVideo();
    ASSERT_EQ(RewardedShows(), 1);
    // Showing the video alone must not start anything; the reward report is what counts.
    EXPECT_FALSE(LevelModeStarted());
    FinishVideo(true);
    EXPECT_TRUE(LevelModeStarted());
    EXPECT_EQ(SavedLook(), chooser_->sharedRandomIndex);
    // The chooser has let go of the event after its completion, so the next rewarded video,
    // perhaps asked for elsewhere, doesn't save a look again.
    EXPECT_EQ(AdWeaveEvents::OnRewardedVideoAdCompleted().Count(), 0u);
}

TEST_F(CharacterSelectTest, AVideoClosedBeforeItCompletesChangesNothing) {
    RequestVideo();
    FinishVideo(false);
    EXPECT_FALSE(LevelModeStarted());
    EXPECT_EQ(SavedLook(), 3);
}

TEST_F(CharacterSelectTest, ACompletionAfterTheChooserIsGoneDoesNothing) {
    RequestVideo();
    // The chooser goes away while its video is still on screen. Its listener has to go with it, or
    // the late completion would call into a destroyed object.
    engine::Destroy(chooser_->GetGameObject());
    RunFrames(1);
    EXPECT_EQ(AdWeaveEvents::OnRewardedVideoAdCompleted().Count(), 0u);
    FinishVideo(true);
    EXPECT_FALSE(LevelModeStarted());
    EXPECT_EQ(SavedLook(), 3);
}

TEST_F(CharacterSelectTest, HidingTheChooserStopsListening) {
    RequestVideo();
    chooser_->GetGameObject().SetActive(false);
    // No frame runs between hiding and this check, so the listener must be removed during
    // SetActive itself.
    EXPECT_EQ(AdWeaveEvents::OnRewardedVideoAdCompleted().Count(), 0u);
    FinishVideo(true);
    EXPECT_FALSE(LevelModeStarted());
}

TEST_F(CharacterSelectTest, TwoRequestsListenOnce) {
    chooser_->RewardedPlayer();
    chooser_->RewardedPlayer();
    // With two listeners, one completed video would be handled twice.
    EXPECT_EQ(AdWeaveEvents::OnRewardedVideoAdCompleted().Count(), 1u);
}

}  // namespace
