#pragma once

#include <cstddef>
#include <string>

namespace engine {
class Process;
}

namespace lasso::play {

// What a long run holds at one moment: engine objects, components, routines, event handlers, the
// log's and services' open files, and resident memory.
struct ResourceSample {
    size_t objects = 0;
    size_t components = 0;
    size_t routines = 0;
    size_t subscriptions = 0;
    size_t openFiles = 0;
    size_t residentKiB = 0;
};

ResourceSample SampleResources(engine::Process& process);
std::string ToString(const ResourceSample& sample);

}  // namespace lasso::play
