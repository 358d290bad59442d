#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace lasso {

// Walks the player through instruction cards: before each card a wait of `InstructionDelay`
// seconds, then the overlay panel comes up at `TimeScale` with the card and the control it
// explains lifted above the overlay; the card's button closes it. After the last card the
// tutorial reports one completed objective. It begins once play is under way (not behind the
// level's brief).
class GameTutorial : public engine::Component {
public:
    struct Tutorial {
        int32_t QueueID = 0;                          // place in the sequence, from 1
        engine::Ref<engine::GameObject> Instruction;  // holds one button
        engine::Ref<engine::GameObject> TargetObject;
        engine::Ref<engine::GameObject> ParentCache;  // the target's own parent
        size_t SiblingCache = 0;                      // and its place there
    };

    float InstructionDelay = 1;
    float TimeScale;  // the kit's default time scale unless set
    std::vector<Tutorial> Instructions;
    engine::Ref<engine::GameObject> TutorialPanel;
    int32_t count = 0;

    GameTutorial();

    // Closes the card that is up and shows the next one after the delay, or reports the
    // objective after the last; a click while the next card is pending does nothing.
    void QueueInstruction();
    // Numbers the cards 1..n in list order.
    void SpecifyIndex();
    bool Finished() const { return finished_; }

protected:
    void Start() override;

private:
    engine::Routine Begin();
    void Initialise();
    void PutTargetsBack();
    engine::Routine ShowNext(int32_t card);
    void ShowCard(int32_t card);

    bool pending_ = false;
    bool finished_ = false;
};

}  // namespace lasso
