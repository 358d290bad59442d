/*
 * Checks that a character puts the look chosen by an index on its renderer, either through a
 * direct call or, in gameplay, from the saved player number on the first frame. Looks are told
 * apart by their red value, so comparing the renderer's whole material list shows both which look
 * was put on and that no slot was missed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/save/SaveData.h"
#include "gameplay/CharacterChange.h"
#include "platform/engine/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "support/TestProcess.h"

namespace {

using lasso::CharacterChange;

class CharacterChangeTest : public testing_support::TestProcess {
protected:
    // A character of one part whose renderer has `slots` material slots; look i is colour i/10.
    CharacterChange& Character(size_t slots, bool inGameplay) {
        engine::GameObject& object = engine::GameObject::Create("Rider");
        auto& renderer = object.AddComponent<engine::MeshRenderer>();
        renderer.SetMaterials(std::vector<engine::Material>(slots));
        auto& change = object.AddComponent<CharacterChange>();
        change.InGameplay = inGameplay;
        CharacterChange::CharacterPart part{renderer, Look(0), Look(1), Look(2),
                                            Look(3),  Look(4), Look(5)};
        // The second part has no renderer, so each test also checks that such a part is passed
        // over without disturbing the first.
        change.characterParts = {part, CharacterChange::CharacterPart{}};  // one without renderer
        renderer_ = renderer;
        return change;
    }
    static engine::Material Look(int index) { return {{index / 10.0f, 0, 0, 1}}; }

    engine::Ref<engine::MeshRenderer> renderer_;
};

TEST_F(CharacterChangeTest, EveryIndexPutsItsLookInEverySlotAndOthersTheDefault) {
    CharacterChange& character = Character(3, false);
    // Indices 1 to 5 pick their own look, and 0, 6, -1 and 42 give the default. One character goes
    // through all of them in turn, so 6 right after 5 proves that the default replaces the earlier
    // look.
    for (const auto& [index, look] :
         {std::pair{0, 0}, {1, 1}, {3, 3}, {5, 5}, {6, 0}, {-1, 0}, {42, 0}}) {
        character.ChangeMaterials(index);
        EXPECT_EQ(renderer_->Materials(), std::vector<engine::Material>(3, Look(look))) << index;
    }
}

TEST_F(CharacterChangeTest, InGameplayTheSavedLookIsPutOnAtTheFirstFrame) {
    // The save must be in place before the first frame, when the character reads it.
    // ChangeMaterials is not called here, so look 4 can come only from the saved number.
    quillon::lumen::SaveData::SetInstance(std::make_unique<quillon::lumen::SaveData>());
    quillon::lumen::SaveData::Instance()->Player = 4;
    Character(2, true);
    RunFrames(1);
    EXPECT_EQ(renderer_->Materials(), std::vector<engine::Material>(2, Look(4)));
    EXPECT_TRUE(Captured().Contains("materialVariantIndex4"));
}

}  // namespace
