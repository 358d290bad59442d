/*
 * Dresses the default pair in look 0 and the optional pair in a random look, whose index is kept.
 * Choosing a look saves it and opens the levels. The optional look goes through a rewarded video
 * first: RewardedPlayer subscribes to the completion event, whose handler selects the kept index,
 * so the player gets the look that was on display.
 */
#include "gameplay/CharacterSelect.h"

#include "framework/menus/LUM_MainMenu.h"
#include "framework/save/LUM_SaveSystem.h"
#include "framework/save/SaveData.h"
#include "gameplay/CharacterChange.h"
#include "mediation/AdWeave.h"
#include "mediation/AdWeaveEvents.h"

namespace lasso {

namespace {

using quillon::adweave::AdWeaveEvents;

}  // namespace

// Rider and horse wear the same look, and an unset one is skipped.
void CharacterSelect::PutLook(const CharacterSetup& setup, int look) {
    for (const engine::Ref<CharacterChange>& character : {setup.player, setup.horse}) {
        if (character) {
            character->ChangeMaterials(look);
        }
    }
}

void CharacterSelect::Start() {
    PutLook(defaultPlayer, 0);
    sharedRandomIndex = CharacterChange::RandomLook();
    PutLook(optionalPlayer, sharedRandomIndex);
}

void CharacterSelect::SelectCharacter(int character) {
    // Without save data the choice is not stored, but the levels still open.
    if (auto* save = quillon::lumen::SaveData::Instance(); save != nullptr) {
        save->Player = character;
        quillon::lumen::LUM_SaveSystem::SaveProgress();
    }
    if (mainmenu) {
        mainmenu->PlayLevelsMode();
    }
}

void CharacterSelect::RewardedPlayer() {
    auto* ads = quillon::adweave::AdWeave::Instance();
    if (ads == nullptr) {
        return;
    }
    // ShowAd runs ShowAdDelayed with no delay as a routine on the mediation object.
    ads->ShowAd(quillon::adweave::AdType::RewardedVideo,
                quillon::shared::PlacementNames::LevelComplete);
    StopListening();  // one subscription however often the player asks
    AdWeaveEvents::OnRewardedVideoAdCompleted().Subscribe(this,
                                                          &CharacterSelect::OnrewardedadComplete);
}

void CharacterSelect::OnrewardedadComplete(const quillon::adweave::AdMessage& /*msg*/) {
    // Dropped before the selection, so a later video watched for another reward does not select
    // this look again.
    StopListening();
    SelectCharacter(sharedRandomIndex);
}

void CharacterSelect::StopListening() {
    AdWeaveEvents::OnRewardedVideoAdCompleted().Unsubscribe(this,
                                                            &CharacterSelect::OnrewardedadComplete);
}

// A hidden chooser must not react to videos completed elsewhere in the game.
void CharacterSelect::OnDisable() {
    StopListening();
}

void CharacterSelect::OnDestroy() {
    StopListening();
}

}  // namespace lasso
