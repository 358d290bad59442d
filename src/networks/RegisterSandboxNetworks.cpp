/*
 * Gives the mediation core a creation function for each ad network and service: networks are keyed
 * by enum value, services by interface type. The spotlight templates are registered in the same
 * call.
 */
#include "networks/RegisterSandboxNetworks.h"

#include <memory>

#include "mediation/AdWeave.h"
#include "mediation/AdWeaveFactories.h"
#include "networks/AW_AdMob.h"
#include "networks/AW_AppTracking.h"
#include "networks/AW_GameAnalytics.h"
#include "networks/AW_LevelPlay.h"
#include "networks/AW_PrivacyConsent.h"
#include "networks/AW_QuillonAds.h"
#include "networks/SpotlightAdTemplate.h"

namespace quillon::adweave {

void RegisterSandboxNetworks() {
    using shared::Networks;
    AdWeaveFactories::RegisterNetwork(Networks::ADMOB, [] { return std::make_unique<AW_AdMob>(); });
    // Both LevelPlay ids use one adapter class, and each factory call makes a separate object.
    for (const Networks levelPlay : {Networks::LEVELPLAY_PRIMARY, Networks::LEVELPLAY_SECONDARY}) {
        AdWeaveFactories::RegisterNetwork(levelPlay,
                                          [] { return std::make_unique<AW_LevelPlay>(); });
    }
    AdWeaveFactories::Register<IPrivacyConsent>(
        [] { return std::make_unique<AW_PrivacyConsent>(); });
    AdWeaveFactories::Register<IAppTracking>([] { return std::make_unique<AW_AppTracking>(); });
    AdWeaveFactories::Register<IGameAnalytics>([] { return std::make_unique<AW_GameAnalytics>(); });
    // The AdWeave instance is looked up when the factory runs, not during registration, so it must
    // exist by then.
    AdWeaveFactories::Register<ICrossPromotion>(
        [] { return std::make_unique<AW_QuillonAds>(*AdWeave::Instance()); });
    RegisterSpotlightAdTemplates();
}

}  // namespace quillon::adweave
