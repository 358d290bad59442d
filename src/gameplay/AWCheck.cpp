/*
 * Each enabling asks the ad layer about a rewarded video and hides the object when none is ready
 * or no ad instance exists.
 */
#include "gameplay/AWCheck.h"

#include "mediation/AdWeave.h"
#include "platform/engine/GameObject.h"

namespace lasso {

void AWCheck::OnEnable() {
    CheckAW();
}

void AWCheck::CheckAW() {
    const quillon::adweave::AdWeave* ads = quillon::adweave::AdWeave::Instance();
    GetGameObject().SetActive(ads != nullptr &&
                              ads->IsAdAvailable(quillon::adweave::AdType::RewardedVideo));
}

}  // namespace lasso
