/*
 * Holds the parts of Event that need no template: one handler count shared by all events, and the
 * logging of a handler's exception.
 */
#include "platform/engine/Event.h"

#include <atomic>
#include <exception>
#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/Process.h"

namespace engine {

namespace {
std::atomic<size_t> liveHandlers{0};
}  // namespace

size_t LiveHandlerCount() noexcept {
    return liveHandlers.load(std::memory_order_relaxed);
}

void detail::CountHandlers(std::ptrdiff_t change) noexcept {
    // A negative change works through unsigned wraparound: 5 plus the converted -2 gives 3.
    liveHandlers.fetch_add(static_cast<size_t>(change), std::memory_order_relaxed);
}

void ReportHandlerFailure() noexcept {
    try {
        std::string what = "unknown exception";
        try {
            std::rethrow_exception(std::current_exception());
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        // Without a process the failure is dropped unlogged.
        if (Process::Exists()) {
            LogError("Event handler failed: " + what);
        }
    } catch (...) {
        // Nothing more can be said.
    }
}

}  // namespace engine
