#pragma once

#include <cstdint>

#include "mediation/AdCallbacks.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace quillon::lumen {
class LUM_MainMenu;
}

namespace lasso {

class CharacterChange;

// The main menu's look chooser: the default look at once, or the look on offer after a
// rewarded video; the choice is saved and level mode starts.
class CharacterSelect : public engine::Component {
public:
    struct CharacterSetup {
        engine::Ref<CharacterChange> player;
        engine::Ref<CharacterChange> horse;
    };

    CharacterSetup defaultPlayer;
    CharacterSetup optionalPlayer;
    int32_t sharedRandomIndex = 0;
    engine::Ref<quillon::lumen::LUM_MainMenu> mainmenu;

    void SelectCharacter(int character);
    void RewardedPlayer();
    void OnrewardedadComplete(const quillon::adweave::AdMessage& msg);

protected:
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static void PutLook(const CharacterSetup& setup, int look);
    void StopListening();
};

}  // namespace lasso
