/*
 * Creates the record on first use, so Data() can return a reference and CurrentData() a copy that
 * callers may keep.
 */
#include "mediation/AW_RemoteConfig.h"

namespace quillon::adweave {

shared::RemoteData& AW_RemoteConfig::Data() {
    if (!data_) {
        data_.emplace();
    }
    return *data_;
}

shared::RemoteData AW_RemoteConfig::CurrentData() {
    AW_RemoteConfig* remoteConfig = Instance();
    return remoteConfig != nullptr ? remoteConfig->Data() : shared::RemoteData{};
}

}  // namespace quillon::adweave
