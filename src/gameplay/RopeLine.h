#pragma once

#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace lasso {

// The thrown rope as the points of a line: from the hand, sagging a little, out to the loop's
// knot, then once round the loop back to the knot. `loopToWorld` places the loop: a circle of
// `loopRadius` in its own xy plane, the knot at its -y.
std::vector<glm::vec3> RopePoints(const glm::vec3& hand, const glm::mat4& loopToWorld,
                                  float loopRadius, float sag);

// Each frame after animation, writes the rope's points from `hand` to `loop` into the line
// renderer on its own object.
class RopeLine : public engine::Component {
public:
    engine::Ref<engine::GameObject> hand;
    engine::Ref<engine::GameObject> loop;
    float loopRadius = 1.4f;
    float sag = 0.08f;  // how far the middle hangs, as a share of the hand-to-knot distance

protected:
    void LateUpdate() override;
};

}  // namespace lasso
