#pragma once

#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/Ref.h"
#include "platform/io/Record.h"
#include "platform/ui/GlmValues.h"

namespace engine {
class GameObject;
}

namespace lasso {

class CharacterChange;

// One character's looks: its model, the model's parts that wear the look, and one colour per
// look (look 0 the default).
struct CharacterLooks {
    std::string Model;
    std::vector<std::string> Parts;
    std::vector<engine::Color> Colours;

    static constexpr auto Fields() {
        return std::make_tuple(engine::Field("Model", &CharacterLooks::Model),
                               engine::Field("Parts", &CharacterLooks::Parts),
                               engine::Field("Colours", &CharacterLooks::Colours));
    }
};

// The six looks of the rider and of the mount ("Looks/Looks").
struct LooksRecord {
    CharacterLooks Rider;
    CharacterLooks Horse;

    static constexpr auto Fields() {
        return std::make_tuple(engine::Field("Rider", &LooksRecord::Rider),
                               engine::Field("Horse", &LooksRecord::Horse));
    }
};
inline constexpr std::string_view kLooksPath = "Looks/Looks";

// The packaged looks; empty ones (with an error line) when they cannot be read.
LooksRecord LoadLooks();

// The character `name` under `parent` at `position`: its model as "<name>/Model" and a
// CharacterChange over the look parts (missing looks are black), wearing look 0. In gameplay
// (`inGameplay`) it puts on the saved look at its first frame.
engine::Ref<CharacterChange> BuildLookCharacter(engine::GameObject& parent, const std::string& name,
                                                const CharacterLooks& looks,
                                                const glm::vec3& position, bool inGameplay);

}  // namespace lasso
