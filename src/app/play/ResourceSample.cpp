/*
 * Takes one snapshot of what the process holds and formats it as a line of text. The engine counts
 * are asked of the process or found by walking its scenes, while open files and memory come from
 * Linux's /proc. A /proc source that cannot be read gives 0 instead of an error.
 */
#include "app/play/ResourceSample.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <fmt/format.h>

#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Process.h"
#include "platform/engine/Scene.h"

namespace lasso::play {

namespace {

// Counts the object itself and, by recursion, everything below it, so a leaf gives 1.
size_t CountObjects(const engine::GameObject& object) {
    size_t count = 1;
    for (const auto& child : object.Children()) {
        count += CountObjects(*child);
    }
    return count;
}

size_t CountObjects(engine::Process& process) {
    size_t count = 0;
    for (engine::Scene* scene :
         {&process.Scenes().ActiveScene(), &process.Scenes().PersistentScene()}) {
        for (const auto& root : scene->Roots()) {
            count += CountObjects(*root);
        }
    }
    return count;
}

size_t CountOpenFiles() {
    std::error_code error;
    size_t count = 0;
    // The iterator holds a descriptor on this directory while it walks, so the count includes that
    // one too.
    for (auto it = std::filesystem::directory_iterator("/proc/self/fd", error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        ++count;
    }
    return count;
}

size_t ResidentKiB() {
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0;
    size_t resident = 0;
    statm >> pages >> resident;
    // The second field of statm is in pages: 2560 resident pages of 4096 bytes give 10240 KiB.
    return resident * static_cast<size_t>(::sysconf(_SC_PAGESIZE)) / 1024;
}

}  // namespace

ResourceSample SampleResources(engine::Process& process) {
    // The values are matched to fields by position and share one type, so their order must follow
    // ResourceSample's declaration; a swap would still compile.
    return {CountObjects(process),      process.GetWorld().LiveCount(),
            process.Routines().Count(), engine::LiveHandlerCount(),
            CountOpenFiles(),           ResidentKiB()};
}

std::string ToString(const ResourceSample& sample) {
    return fmt::format(
        "objects {0}, components {1}, routines {2}, subscriptions {3}, open files {4}, RSS {5} KiB",
        sample.objects, sample.components, sample.routines, sample.subscriptions, sample.openFiles,
        sample.residentKiB);
}

}  // namespace lasso::play
