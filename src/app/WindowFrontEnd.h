#pragma once

#include "app/play/PlayWindow.h"

namespace lasso {

// The window front end as `play` opens it (only in builds that have it).
play::OpenPlayWindow WindowFrontEnd();

}  // namespace lasso
