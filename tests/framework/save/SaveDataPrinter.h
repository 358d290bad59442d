#pragma once

#include <ostream>

#include "framework/save/SaveData.h"

namespace quillon::lumen {

// Failing checks show a record as its JSON text.
inline void PrintTo(const SaveData& record, std::ostream* out) {
    *out << engine::WriteRecordText(record);
}

}  // namespace quillon::lumen
