#pragma once

#include <functional>
#include <optional>
#include <string>

#include "mediation/AdEventType.h"

namespace quillon::adweave {

// A message for people; it may be empty or absent.
using AdMessage = std::optional<std::string>;

// The answer to one load request.
using AdLoadCallback = std::function<void(bool success, const AdMessage& message)>;
// One lifecycle event of a show, hide or destroy; may be called any number of times.
using AdInteractionCallback = std::function<void(AdEventType eventType, const AdMessage& message)>;
// The answer of a network's start-up.
using InitializeCallback = std::function<void(bool success, const AdMessage& message)>;

}  // namespace quillon::adweave
