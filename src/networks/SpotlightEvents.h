#pragma once

#include <string_view>

#include "mediation/AdEventType.h"
#include "shared/ProjectRecords.h"

namespace quillon::adweave {

// Raises a spotlight event on the hub; `format` takes the campaign's ProjectId as {0} and its
// ProjectName as {1}.
void RaiseSpotlightEvent(AdEventType eventType, std::string_view format,
                         const shared::CampaignData& campaign);

}  // namespace quillon::adweave
