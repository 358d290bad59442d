/*
 * Fills a caller's pattern with a campaign's id and name and raises the text as a Spotlight ad
 * event.
 */
#include "networks/SpotlightEvents.h"

#include <fmt/format.h>

#include "mediation/AdWeaveEvents.h"

namespace quillon::adweave {

void RaiseSpotlightEvent(AdEventType eventType, std::string_view format,
                         const shared::CampaignData& campaign) {
    // The pattern is checked only at run time, so a malformed one throws here. An absent name
    // becomes empty text.
    AdWeaveEvents::RaiseAdEvent(
        AdType::Spotlight, eventType,
        fmt::format(fmt::runtime(format), campaign.ProjectId, campaign.ProjectName.value_or("")));
}

}  // namespace quillon::adweave
