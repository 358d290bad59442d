#include "platform/engine/Event.h"

#include <exception>
#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/Process.h"

namespace engine {

void ReportHandlerFailure() noexcept {
    try {
        std::string what = "unknown exception";
        try {
            std::rethrow_exception(std::current_exception());
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        if (Process::Exists()) {
            LogError("Event handler failed: " + what);
        }
    } catch (...) {
        // Nothing more can be said.
    }
}

}  // namespace engine
