/*
 * Constructors of the project meta records; they take strings and lists by value and move them
 * into place.
 */
#include "shared/ProjectMeta.h"

#include <utility>

namespace quillon::shared {

ProjectComplete::ProjectComplete(std::string platform, std::string syncType, bool isSynced)
    : Platform(std::move(platform)), SyncType(std::move(syncType)), IsSynced(isSynced) {}

// SyncCounter stays 0 and FileName empty until set.
AdComplete::AdComplete(std::string platform, std::string syncType, bool isSynced)
    : Platform(std::move(platform)), SyncType(std::move(syncType)), IsSynced(isSynced) {}

ProjectMeta::ProjectMeta(int32_t projectId, std::string projectVersion,
                         std::vector<ProjectComplete> checkList,
                         std::vector<AdComplete> adCompleted)
    : ProjectId(projectId),
      ProjectVersion(std::move(projectVersion)),
      CheckList(std::move(checkList)),
      AdCompleted(std::move(adCompleted)) {}

// AdCompleted stays nullopt here, whereas the longer constructor sets it even for an empty list,
// so the two results compare unequal.
ProjectMeta::ProjectMeta(int32_t projectId, std::string projectVersion)
    : ProjectId(projectId), ProjectVersion(std::move(projectVersion)) {}

}  // namespace quillon::shared
