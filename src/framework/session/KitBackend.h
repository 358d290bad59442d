#pragma once

#include "shared/BackendRequests.h"

namespace quillon::lumen {

// The identity of this game at the back end, from the kit settings and the application version.
shared::BackendIdentity KitBackendIdentity();

}  // namespace quillon::lumen
