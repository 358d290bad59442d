/*
 * Gives each test its own engine process and keeps a pointer to the log sink inside it. That
 * pointer is valid only as long as the process lives.
 */
#include "support/TestProcess.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace testing_support {

engine::ProcessOptions TestProcess::Options() const {
    return engine::ProcessOptions::Quiet(folder_.Path());
}

void TestProcess::Launch() {
    process_ = std::make_unique<engine::Process>(Options());
    capture_ = &process_->GetLog().AddSink<engine::CaptureSink>();
}

void TestProcess::TearDown() {
    if (HasFailure() && capture_ != nullptr) {
        const auto& lines = capture_->Lines();
        std::string listing =
            "The captured log of the failed test (" + std::to_string(lines.size()) + " lines):\n";
        for (const engine::LogLine& line : lines) {
            listing += "  " + line.text + "\n";
        }
        std::fputs(listing.c_str(), stdout);
        std::fflush(stdout);
    }
    // The log was printed first because this destroys the sink.
    process_.reset();
    capture_ = nullptr;
}

void TestProcess::Relaunch() {
    // Launch alone would construct the new process while the old one still existed on the same
    // folder.
    process_.reset();
    Launch();
}

void TestProcess::Advance(double seconds) {
    double start = engine::Time::unscaledTime();
    // The tolerance keeps rounding from costing an extra frame.
    while (engine::Time::unscaledTime() - start + engine::kTimeTolerance < seconds) {
        process_->Frame();
    }
}

}  // namespace testing_support
