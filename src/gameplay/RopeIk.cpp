/*
 * Moves the left hand to the rope object's position while that object is active.
 */
#include "gameplay/RopeIk.h"

#include "platform/engine/GameObject.h"

namespace lasso {

void RopeIk::LateUpdate() {
    if (ropeObj && leftHand && ropeObj->ActiveInHierarchy()) {
        leftHand->GetTransform().SetPosition(ropeObj->GetTransform().Position());
    }
}

}  // namespace lasso
