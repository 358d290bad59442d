/*
 * Cancels the earlier countdown at each enabling, so an old timer cannot hide a freshly shown
 * object too soon.
 */
#include "gameplay/HideAfterTime.h"

#include "platform/engine/GameObject.h"

namespace lasso {

void HideAfterTime::OnEnable() {
    StopRoutine(pending_);
    pending_ = Invoke([this] { Hide(); }, time);
}

void HideAfterTime::Hide() {
    GetGameObject().SetActive(false);
}

}  // namespace lasso
