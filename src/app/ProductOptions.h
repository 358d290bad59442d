#pragma once

#include "platform/engine/Process.h"

namespace lasso {

// The options of a process of this game: its name and the folder its data lives in.
engine::ProcessOptions ProductOptions();

}  // namespace lasso
