/*
 * Runs the screen on which a level is picked. Awake hooks InitializeController to the session's
 * initialization event, and that handler gathers, numbers and wires the buttons. Each click leads
 * to SelectLevel, which stores the level in the session and then refreshes the description, the
 * markers and the locks. Locks follow from the saved level and the number of playable levels.
 * Levels count from 1 while the lists are indexed from 0, so the code shifts by one wherever the
 * two meet.
 */
#include "framework/menus/LUM_LevelSelection.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "framework/save/SaveData.h"
#include "framework/scenes/SceneChange.h"
#include "framework/session/GameManager.h"
#include "framework/settings/LUMSettings.h"
#include "framework/sound/LUM_SFXController.h"
#include "mediation/AdWeave.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "shared/SharedUtils.h"

namespace quillon::lumen {

namespace {

// Reads the number at the start of the object's name. When there is none, from_chars leaves value
// at 0, so such buttons sort ahead of those numbered from 1; "12a" counts as 12.
int NameValue(const engine::Button& button) {
    const std::string& name = button.GetGameObject().Name();
    int value = 0;
    std::from_chars(name.data(), name.data() + name.size(), value);
    return value;
}

engine::Text* Label(const engine::Button& button) {
    return button.GetGameObject().GetComponentInChildren<engine::Text>(true);
}

// The element for `level` (from 1), or nullptr when the list has none.
template <class T>
T* AtLevel(const std::vector<engine::Ref<T>>& list, int level) {
    return level >= 1 && static_cast<size_t>(level) <= list.size() ? list[level - 1].Get()
                                                                   : nullptr;
}

}  // namespace

void LUM_LevelSelection::Awake() {
    GameManager& session = GameManager::Instance();
    // Subscribed before InitializeGame, so the handler is not missed if the event is raised during
    // that call.
    session.OnGameInitialized.Subscribe(this, &LUM_LevelSelection::InitializeController);
    session.InitializeGame();
    InitializeAds();
}

void LUM_LevelSelection::Start() {
    if (GameManager::Instance().IsSFXControllerAvailable()) {
        LUM_SFXController::Instance()->PlayMusicLoop(SoundType::MenusMusic);
    }
}

void LUM_LevelSelection::InitializeAds() {
    adweave::AdWeave::Instance()->ShowAd(adweave::AdType::Interstitial,
                                         shared::PlacementNames::LevelSelection);
}

void LUM_LevelSelection::InitializeController() {
    // Makes the set-up run once; a second run would append the panel's buttons to LevelButtons
    // again and give them further click handlers.
    GameManager::Instance().OnGameInitialized.Unsubscribe(
        this, &LUM_LevelSelection::InitializeController);
    if (HighlightState) {
        HighlightState->SetActive(false);
    }
    if (InfoPanel) {
        InfoPanel->SetActive(EnableLevelInfo);
    }
    InitializeLevels();
}

int LUM_LevelSelection::StartingLevel() {
    if (!LUMSettings::GetLockLevels()) {
        return 1;
    }
    // The inner max keeps the upper bound at 1 or more, since std::clamp is undefined when it lies
    // below the lower one. With 5 playable levels a saved level of 7 gives 5 and a saved 0 gives
    // 1.
    return std::clamp(SaveData::Instance()->Level, 1,
                      std::max(1, LUMSettings::GetPlayableLevels()));
}

void LUM_LevelSelection::InitializeLevels() {
    if (LevelsPanel) {
        int index = 0;
        for (engine::Button* button : LevelsPanel->GetComponentsInChildren<engine::Button>(true)) {
            // The new name is also the sort key used below, so the panel's buttons keep the order
            // in which they were found, starting at "1".
            button->GetGameObject().SetName(std::to_string(++index));
            LevelButtons.emplace_back(button);
        }
    }
    // Buttons already in the list keep their own names and are merged by number; a stable sort
    // leaves equal numbers in their present order.
    std::stable_sort(LevelButtons.begin(), LevelButtons.end(),
                     [](const auto& a, const auto& b) { return NameValue(*a) < NameValue(*b); });
    const bool sound = GameManager::Instance().IsSFXControllerAvailable();
    for (size_t i = 0; i < LevelButtons.size(); ++i) {
        engine::Button& button = *LevelButtons[i];
        const int level = static_cast<int>(i) + 1;
        if (engine::Text* label = Label(button); label != nullptr) {
            if (EnableDynamicLabels) {
                label->text = std::to_string(level);
            }
            label->SetEnabled(EnableDynamicLabels);
        }
        // The lambda copies level, because the loop variable no longer exists when the click
        // comes.
        button.onClick.Subscribe(this, [this, level] { SelectLevel(level); });
        // Settled once during set-up: a sound controller that becomes available later adds no
        // click sound to these buttons.
        if (sound) {
            button.onClick.Subscribe(this, [this] { ButtonPressed(); });
        }
        SelectLevel(level);
    }
    // Has to follow the loop, where every SelectLevel call overwrote CurrentLevel; this one leaves
    // the starting level selected.
    SelectLevel(StartingLevel());
}

void LUM_LevelSelection::SelectLevel(int Level) {
    GameManager::Instance().CurrentLevel = Level;
    if (EnableLevelInfo) {
        // With fewer texts than playable levels the description is not updated for any level, even
        // one that has a text; surplus texts do no harm.
        if (static_cast<int>(LevelInfo.size()) < LUMSettings::GetPlayableLevels()) {
            shared::SharedUtils::ShowWarning_LUM(
                "LevelInfo text string must be equal to the number of levels defined.");
        } else if (InfoText && Level >= 1 && static_cast<size_t>(Level) <= LevelInfo.size()) {
            InfoText->text = LevelInfo[Level - 1];
        }
    }
    // Clearing all markers first leaves at most the selected level's marker lit, without having to
    // remember the previous one.
    OffallSelectors();
    if (engine::GameObject* marker = AtLevel(Levelhighlights, Level); marker != nullptr) {
        marker->SetActive(true);
    }
    SwitchLevelState(Level);
}

void LUM_LevelSelection::OffallSelectors() {
    for (const auto& marker : Levelhighlights) {
        if (marker) {
            marker->SetActive(false);
        }
    }
}

void LUM_LevelSelection::SwitchLevelState(int Level) {
    const int reached = SaveData::Instance()->Level;
    const int playable = LUMSettings::GetPlayableLevels();
    const bool locked = LUMSettings::GetLockLevels();
    for (size_t index = 0; index < LevelButtons.size(); ++index) {
        engine::Button& button = *LevelButtons[index];
        const int i = static_cast<int>(index);
        // Here i counts from 0, so i < reached opens levels 1 up to the saved one: with 3 reached
        // and 5 playable, indexes 0 to 2 are open and level 4 (index 3) is locked. With locking
        // off only the playable count limits the list.
        const bool open = i < playable && (!locked || i < reached);
        if (!open) {
            button.interactable = false;
            if (engine::Text* label = Label(button); label != nullptr) {
                label->SetEnabled(false);
            }
        } else if (i + 1 == Level) {
            PlaceHighlight(button);
        } else {
            button.interactable = true;
        }
    }
}

// One highlight object serves all buttons: it is moved under the selected one, so it leaves the
// previous button by itself.
void LUM_LevelSelection::PlaceHighlight(engine::Button& button) {
    if (!HighlightState) {
        return;
    }
    HighlightState->SetActive(true);
    HighlightState->SetParent(&button.GetGameObject(), false);
    if (auto* rect = HighlightState->GetComponent<engine::RectTransform>(); rect != nullptr) {
        rect->SetOffsets({-HighlightOffset, -HighlightOffset}, {HighlightOffset, HighlightOffset});
    }
    if (auto* image = HighlightState->GetComponent<engine::Image>(); image != nullptr) {
        image->SetNativeSize();
    }
    HighlightState->SetActive(true);
}

void LUM_LevelSelection::NextButton() {
    // The flag is not reset in this class, so once either navigation button has started a scene
    // change, further presses of both do nothing.
    if (StartLoadNextScene) {
        return;
    }
    StartLoadNextScene = true;
    // Recorded only when moving forward; BackButton leaves the session's value as it was.
    GameManager::Instance().SessionStartScene = CurrentScene;
    ButtonPressed();
    FadeToScene(NextScene, EnableLoadingScreen);
}

void LUM_LevelSelection::BackButton() {
    if (StartLoadNextScene) {
        return;
    }
    ButtonPressed();
    StartLoadNextScene = true;
    FadeToScene(PreviousScene, false);
}

void LUM_LevelSelection::ButtonPressed() {
    PlayButtonSound();
}

}  // namespace quillon::lumen
