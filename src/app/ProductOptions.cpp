/*
 * Builds a fresh set of process options carrying this game's two names.
 */
#include "app/ProductOptions.h"

namespace lasso {

engine::ProcessOptions ProductOptions() {
    engine::ProcessOptions options;
    options.productName = "Lasso Ranch";
    options.appFolderName = "lasso-ranch";
    return options;
}

}  // namespace lasso
