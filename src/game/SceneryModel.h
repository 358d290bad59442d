#pragma once

#include <string_view>

namespace engine {
class GameObject;
}

namespace lasso {

// Builds the packaged model at `path` under `holder` as "Model"; an error line when it cannot be
// read.
void AddModel(engine::GameObject& holder, std::string_view path);

}  // namespace lasso
