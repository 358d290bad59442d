#pragma once

#include <cstddef>
#include <vector>

#include "framework/save/SaveData.h"

namespace quillon::lumen {

// Grows the save's player list to `count` records: an empty list gets the first one unlocked,
// every record added otherwise is locked. A longer list is left as it is.
void SeedPlayersData(std::vector<PlayerData>& players, size_t count);

}  // namespace quillon::lumen
