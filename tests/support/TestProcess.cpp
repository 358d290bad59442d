#include "support/TestProcess.h"

#include <cmath>
#include <string>

namespace testing_support {

engine::ProcessOptions TestProcess::Options() const {
    return engine::ProcessOptions::Quiet(folder_.Path());
}

void TestProcess::Launch() {
    process_ = std::make_unique<engine::Process>(Options());
    capture_ = &process_->GetLog().AddSink<engine::CaptureSink>();
}

void TestProcess::Relaunch() {
    process_.reset();
    Launch();
}

void TestProcess::Advance(double seconds) {
    double start = engine::Time::unscaledTime();
    while (engine::Time::unscaledTime() - start + engine::kTimeTolerance < seconds) {
        process_->Frame();
    }
}

}  // namespace testing_support
