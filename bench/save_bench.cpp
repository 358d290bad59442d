// Times SaveProgress against a plain write + fsync + rename of the same bytes, in the same folder,
// and prints the ratio. The folder is made under TMPDIR (or /tmp): point TMPDIR at the disk to
// measure.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/save/LUM_SaveSystem.h"
#include "framework/save/SaveData.h"
#include "platform/engine/Application.h"
#include "platform/engine/Process.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/TemporaryFolder.h"
#include "shared/SharedUtils.h"

namespace {

namespace fs = std::filesystem;
using quillon::lumen::LUM_SaveSystem;
using quillon::lumen::PlayerData;
using quillon::lumen::SaveData;

constexpr int32_t kProjectId = 5150;
constexpr const char* kSaveProgress = "BM_SaveProgress";
constexpr const char* kPlainWrite = "BM_PlainWrite";

// A mid-game record: a dozen players, balances in the thousands.
SaveData TypicalRecord() {
    SaveData record(24, 15230, 310, std::vector<PlayerData>(12, PlayerData(true)), 3, 1);
    record.MusicVolume = 0.6f;
    record.Player = 4;
    return record;
}

// Writes the bytes to a temporary file, syncs it and renames it over `path`.
bool PlainReplace(const fs::path& path, std::string_view bytes) {
    fs::path temp = path;
    temp += ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    const bool written =
        ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    const bool synced = ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    return written && synced && closed && ::rename(temp.c_str(), path.c_str()) == 0;
}

void BM_SaveProgress(benchmark::State& state) {
    for (auto _ : state) {
        LUM_SaveSystem::SaveProgress();
    }
    const std::optional<std::string> bytes =
        engine::ReadWholeFile(fs::path(engine::Application::persistentDataPath()) / "SaveData.sav");
    SaveData written;
    if (!bytes || !LUM_SaveSystem::DecodeSaveFile(*bytes, kProjectId, written) ||
        written != *SaveData::Instance()) {
        state.SkipWithError("SaveProgress did not write the record");
    }
}

void BM_PlainWrite(benchmark::State& state) {
    const std::string bytes =
        LUM_SaveSystem::EncodeSaveFile(*SaveData::Instance(), kProjectId).value();
    const fs::path path = fs::path(engine::Application::persistentDataPath()) / "Plain.sav";
    for (auto _ : state) {
        if (!PlainReplace(path, bytes)) {
            state.SkipWithError("the plain write failed");
            break;
        }
    }
}

// Both wait on the disk, so wall time is what counts.
BENCHMARK(BM_SaveProgress)->UseRealTime();
BENCHMARK(BM_PlainWrite)->UseRealTime();

// The console report, then the ratio of the two mean wall times per save: the "mean" aggregate
// when repetitions give one, else the mean over the runs.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal.
    RatioReporter() : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) {
                continue;
            }
            Timing& timing = timings_[run.run_name.function_name];
            if (run.run_type == Run::RT_Iteration) {
                timing.total += run.GetAdjustedRealTime();
                ++timing.runs;
            } else if (run.aggregate_name == "mean") {
                timing.aggregateMean = run.GetAdjustedRealTime();
            }
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        const std::optional<double> save = MeanOf(kSaveProgress);
        const std::optional<double> plain = MeanOf(kPlainWrite);
        if (!save || !plain) {
            std::printf("SaveProgress / plain write ratio: not measured\n");
            return;
        }
        std::printf("SaveProgress / plain write ratio: %.3f\n", *save / *plain);
    }

private:
    struct Timing {
        double total = 0;
        int runs = 0;
        std::optional<double> aggregateMean;
    };

    std::optional<double> MeanOf(const std::string& name) const {
        const auto found = timings_.find(name);
        if (found == timings_.end()) {
            return std::nullopt;
        }
        const Timing& timing = found->second;
        if (timing.aggregateMean) {
            return timing.aggregateMean;
        }
        return timing.runs > 0 ? std::optional(timing.total / timing.runs) : std::nullopt;
    }

    std::map<std::string, Timing> timings_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    const engine::TemporaryFolder folder("save-bench");  // under TMPDIR
    const engine::Process process(engine::ProcessOptions::Quiet(folder.Path()));
    quillon::shared::SharedUtils::Settings().ProjectID = kProjectId;
    SaveData::SetInstance(std::make_unique<SaveData>(TypicalRecord()));
    std::printf("Data folder: %s\n", folder.Path().c_str());

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
