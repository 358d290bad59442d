#pragma once

#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/Ref.h"
#include "platform/io/GlmValues.h"
#include "platform/io/Record.h"

namespace engine {
class GameObject;
}

namespace lasso {

class CharacterChange;

// The six looks, as colours, of the rider and of the mount ("Looks/Looks").
struct LooksRecord {
    std::vector<engine::Color> Rider;
    std::vector<engine::Color> Horse;

    static constexpr auto Fields() {
        return std::make_tuple(engine::Field("Rider", &LooksRecord::Rider),
                               engine::Field("Horse", &LooksRecord::Horse));
    }
};
inline constexpr std::string_view kLooksPath = "Looks/Looks";

// A box character of one part wearing look 0 of `colours` (missing looks are black).
engine::Ref<CharacterChange> BuildLookCharacter(engine::GameObject& parent, const std::string& name,
                                                const std::vector<engine::Color>& colours,
                                                const glm::vec3& position, bool inGameplay);

}  // namespace lasso
