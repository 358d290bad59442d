#pragma once

#include <optional>
#include <utility>

#include "shared/ProjectRecords.h"
#include "shared/Singleton.h"

namespace quillon::adweave {

// Holds the live remote-config values; the mediation object carries it while remote config is on.
class AW_RemoteConfig : public shared::Singleton<AW_RemoteConfig> {
public:
    // The stored record; a record with the defaults is stored first when there is none.
    shared::RemoteData& Data();
    void SetData(shared::RemoteData data) { data_ = std::move(data); }

    // The live record, or the defaults while no remote-config component is loaded.
    static shared::RemoteData CurrentData();

private:
    std::optional<shared::RemoteData> data_;
};

}  // namespace quillon::adweave
