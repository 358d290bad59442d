/*
 * A surface's look is one plain colour, compared by value.
 */
#pragma once

#include "platform/ui/Color.h"

namespace engine {

struct Material {
    Color color;
    bool operator==(const Material&) const = default;
};

}  // namespace engine
