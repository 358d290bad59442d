#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/io/Record.h"

namespace quillon::shared {

// One sync step of the project that the authoring tools completed for a platform.
struct ProjectComplete {
    std::string Platform;
    std::string SyncType;  // the name of a SharedUtils::SyncTypes member
    bool IsSynced = false;

    ProjectComplete() = default;
    ProjectComplete(std::string platform, std::string syncType, bool isSynced);

    bool operator==(const ProjectComplete&) const = default;
    static constexpr auto Fields() {
        return std::make_tuple(engine::Field("Platform", &ProjectComplete::Platform),
                               engine::Field("SyncType", &ProjectComplete::SyncType),
                               engine::Field("IsSynced", &ProjectComplete::IsSynced));
    }
};

// One ad sync step for a platform, with the files it produced.
struct AdComplete {
    std::string Platform;
    std::string SyncType;
    bool IsSynced = false;
    int32_t SyncCounter = 0;
    std::vector<std::string> FileName;

    AdComplete() = default;
    AdComplete(std::string platform, std::string syncType, bool isSynced);

    bool operator==(const AdComplete&) const = default;
    static constexpr auto Fields() {
        return std::make_tuple(engine::Field("Platform", &AdComplete::Platform),
                               engine::Field("SyncType", &AdComplete::SyncType),
                               engine::Field("IsSynced", &AdComplete::IsSynced),
                               engine::Field("SyncCounter", &AdComplete::SyncCounter),
                               engine::Field("FileName", &AdComplete::FileName));
    }
};

// The project meta record the authoring tools keep beside the project.
struct ProjectMeta {
    int32_t ProjectId = 0;
    std::string ProjectVersion;
    std::vector<ProjectComplete> CheckList;
    std::optional<std::vector<AdComplete>> AdCompleted;

    ProjectMeta() = default;
    ProjectMeta(int32_t projectId, std::string projectVersion,
                std::vector<ProjectComplete> checkList, std::vector<AdComplete> adCompleted);
    // An empty check list; no ad syncs.
    ProjectMeta(int32_t projectId, std::string projectVersion);

    bool operator==(const ProjectMeta&) const = default;
    static constexpr auto Fields() {
        return std::make_tuple(engine::Field("ProjectId", &ProjectMeta::ProjectId),
                               engine::Field("ProjectVersion", &ProjectMeta::ProjectVersion),
                               engine::Field("CheckList", &ProjectMeta::CheckList),
                               engine::Field("AdCompleted", &ProjectMeta::AdCompleted));
    }
};

}  // namespace quillon::shared
