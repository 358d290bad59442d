/*
 * Holds the service sandbox's settings for the process, filled from kSandboxServicesFile in the
 * data folder when the state is created. Sandbox() returns the live settings by reference, so a
 * change made through it is seen by later calls.
 */
#include "platform/services/Sandbox.h"

#include <fmt/format.h>

#include "platform/engine/Log.h"
#include "platform/engine/Process.h"
#include "platform/services/RecordFile.h"

namespace engine::services {

namespace {

struct SandboxSlot {
    ServicesSandbox config;

    SandboxSlot() {
        std::string error;
        if (!ReadRecordFile(Process::Current().DataFolder() / kSandboxServicesFile, config,
                            error)) {
            LogError(fmt::format("{0} unreadable, the sandbox keeps its defaults: {1}",
                                 kSandboxServicesFile, error));
        }
    }
};

}  // namespace

ServicesSandbox& Sandbox() {
    return Process::Current().State<SandboxSlot>().config;
}

}  // namespace engine::services
