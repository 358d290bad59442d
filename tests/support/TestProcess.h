#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/engine/Log.h"
#include "platform/engine/Process.h"
#include "platform/io/TemporaryFolder.h"

namespace testing_support {

using TempFolder = engine::TemporaryFolder;

// Fresh process per test: virtual clock, temporary data folder, captured log. A test that failed
// prints the lines its process captured, so that a search of the log shows what it searched.
class TestProcess : public ::testing::Test {
protected:
    void SetUp() override { Launch(); }
    void TearDown() override;

    // Options of every launch; a fixture may override them.
    virtual engine::ProcessOptions Options() const;

    engine::Process& Process() { return *process_; }
    engine::CaptureSink& Captured() { return *capture_; }
    const std::filesystem::path& DataFolder() const { return folder_.Path(); }

    void RunFrames(int count) { process_->RunFrames(count); }
    // Runs frames until at least the given seconds of unscaled time have passed.
    void Advance(double seconds);
    // Ends this process and starts a new one on the same data folder.
    void Relaunch();

private:
    void Launch();

    TempFolder folder_;
    std::unique_ptr<engine::Process> process_;
    engine::CaptureSink* capture_ = nullptr;
};

}  // namespace testing_support
