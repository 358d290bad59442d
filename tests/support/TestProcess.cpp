#include "support/TestProcess.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace testing_support {

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lasso-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

engine::ProcessOptions TestProcess::Options() const {
    engine::ProcessOptions options;
    options.dataDir = folder_.Path();
    options.consoleLog = false;
    options.fileLog = false;
    return options;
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
    while (engine::Time::unscaledTime() - start + 1e-9 < seconds) {
        process_->Frame();
    }
}

}  // namespace testing_support
