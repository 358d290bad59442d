#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/io/NamedEnumConverter.h"
#include "platform/io/Record.h"
#include "platform/render/Mesh.h"
#include "platform/ui/Color.h"
#include "platform/ui/GlmValues.h"

namespace engine {

class GameObject;

template <>
struct ValueConverter<MeshShape> : NamedEnumConverter<MeshShape> {};

// One child object of a model: a shape of `size` (see Mesh::OfShape; no shape: an empty node for
// other parts to hang from), placed by position and rotation (euler degrees, z then x then y)
// under the model's root or an earlier part ("Rope", "Rope/Loop"), coloured by `color` and by
// one more colour for each further look.
struct ModelPart {
    std::string name;
    std::string parent;
    std::optional<MeshShape> shape;
    glm::vec3 size{1.0f};
    glm::vec3 position{0.0f};
    glm::vec3 rotation{0.0f};
    Color color;
    std::vector<Color> variants;

    static constexpr auto Fields() {
        return std::make_tuple(
            Field("name", &ModelPart::name), Field("parent", &ModelPart::parent),
            Field("shape", &ModelPart::shape), Field("size", &ModelPart::size),
            Field("position", &ModelPart::position), Field("rotation", &ModelPart::rotation),
            Field("color", &ModelPart::color), Field("variants", &ModelPart::variants));
    }
};

// A model composed of shapes, stored as a resource ("Models/Horse").
struct ModelRecord {
    std::vector<ModelPart> parts;

    static constexpr auto Fields() { return std::make_tuple(Field("parts", &ModelRecord::parts)); }
};

class Model {
public:
    // Builds the model's parts as children of `root`; a part whose parent is unknown goes under
    // the root, with a warning.
    static void Build(const ModelRecord& model, GameObject& root);
    // A new root object named after the resource's last segment, in the active scene; nullptr,
    // with an error line, when the resource cannot be read as a model.
    static GameObject* Instantiate(std::string_view path);
};

}  // namespace engine
