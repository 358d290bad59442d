/*
 * Grows a player list by appending only, so records already in it keep their position and unlock
 * state.
 */
#include "framework/save/PlayerList.h"

namespace quillon::lumen {

void SeedPlayersData(std::vector<PlayerData>& players, size_t count) {
    if (players.empty() && count > 0) {
        players.emplace_back(true);
    }
    while (players.size() < count) {
        players.emplace_back(false);
    }
}

}  // namespace quillon::lumen
