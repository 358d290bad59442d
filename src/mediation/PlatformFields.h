#pragma once

#include "shared/SharedTypes.h"

namespace quillon::adweave {

// Google, Apple and Amazon have identifier fields of their own; UDP has none.
constexpr bool HasPlatformFields(shared::Platforms platform) {
    return platform == shared::Platforms::Google || platform == shared::Platforms::Apple ||
           platform == shared::Platforms::Amazon;
}

// The field of `platform` among a record's three per-platform fields; nullptr for any other.
template <class Field>
Field* PlatformField(shared::Platforms platform, Field& google, Field& apple, Field& amazon) {
    switch (platform) {
        case shared::Platforms::Google:
            return &google;
        case shared::Platforms::Apple:
            return &apple;
        case shared::Platforms::Amazon:
            return &amazon;
        case shared::Platforms::UDP:
            break;
    }
    return nullptr;
}

}  // namespace quillon::adweave
