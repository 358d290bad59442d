/*
 * Rebuilds the rope's polyline on each late update: a sagging span from hand to knot, then a
 * closed circle, 33 points in all. The span stops one step short of the knot, which the circle's
 * first point supplies.
 */
#include "gameplay/RopeLine.h"

#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/GameObject.h"
#include "platform/render/LineRenderer.h"

namespace lasso {

namespace {

constexpr int kSpanSteps = 8;
constexpr int kLoopSteps = 24;
constexpr glm::vec3 kDown{0, -1, 0};

// The fourth component is 1, so the matrix's translation applies as well as its rotation and
// scale.
glm::vec3 OnLoop(const glm::mat4& loopToWorld, float radius, float angle) {
    return glm::vec3(loopToWorld *
                     glm::vec4(radius * std::cos(angle), radius * std::sin(angle), 0, 1));
}

}  // namespace

std::vector<glm::vec3> RopePoints(const glm::vec3& hand, const glm::mat4& loopToWorld,
                                  float loopRadius, float sag) {
    constexpr float kKnotAngle = -std::numbers::pi_v<float> / 2;
    const glm::vec3 knot = OnLoop(loopToWorld, loopRadius, kKnotAngle);
    const float hang = sag * glm::distance(hand, knot);
    std::vector<glm::vec3> points;
    for (int step = 0; step < kSpanSteps; ++step) {
        const float s = static_cast<float>(step) / kSpanSteps;
        // 4s(1 - s) is 0 at the hand and 1 halfway: with a span of 5 and sag 0.08, hang is 0.4 and
        // step 4 drops by all of it.
        points.push_back(hand + (knot - hand) * s + kDown * (4 * hang * s * (1 - s)));
    }
    // The inclusive bound repeats the knot as the last point, which closes the circle.
    for (int step = 0; step <= kLoopSteps; ++step) {
        const float turned = 2 * std::numbers::pi_v<float> * static_cast<float>(step) / kLoopSteps;
        points.push_back(OnLoop(loopToWorld, loopRadius, kKnotAngle + turned));
    }
    return points;
}

void RopeLine::LateUpdate() {
    auto* line = GetGameObject().GetComponent<engine::LineRenderer>();
    if (line == nullptr || !hand || !loop) {
        return;
    }
    line->points = RopePoints(hand->GetTransform().Position(), loop->GetTransform().LocalToWorld(),
                              loopRadius, sag);
}

}  // namespace lasso
