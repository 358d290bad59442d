/*
 * Loads a model record by path and builds it under a new child; a failed load adds no child.
 */
#include "game/SceneryModel.h"

#include "game/ContentRecords.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Model.h"

namespace lasso {

void AddModel(engine::GameObject& holder, std::string_view path) {
    if (const auto model = LoadContent<engine::ModelRecord>(path)) {
        engine::Model::Build(*model, holder.CreateChild("Model"));
    }
}

}  // namespace lasso
