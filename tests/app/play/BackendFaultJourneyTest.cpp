// The whole game against a back end that fails in one way per case: it still reaches the main
// menu and plays a level, fetches the project document again every 20 seconds, one transfer at
// a time, and shows no secret anywhere.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/backend/BackendTestData.h"
#include "app/play/Autopilot.h"
#include "framework/settings/LUMSettings.h"
#include "game/JourneyFixture.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/io/AtomicFile.h"
#include "platform/web/WebRequest.h"
#include "support/FaultServer.h"
#include "support/LoopbackServer.h"
#include "support/TestCertificates.h"

namespace {

namespace fs = std::filesystem;
using testing_support::FaultServer;
using Peer = FaultServer::Peer;

constexpr std::string_view kFetchFailed = "[LUMEN] Failed to fetch project data from server: ";
constexpr double kRetrySeconds = 20;
// A transfer gives up after this long, so that a case that holds the game's connection costs
// seconds of real time per attempt, not the default 30.
constexpr double kTimeoutSeconds = 1.5;

// What the faulty answers are made of.
struct Served {
    std::string document;    // the sample project document, secrets and all
    std::string httpTarget;  // where the https redirect points
};

using Answer = void (*)(Peer&, const Served&);

std::string OkHead(std::size_t length) {
    return fmt::format(
        "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: {0}\r\n"
        "Connection: close\r\n\r\n",
        length);
}

void NeverAnswers(Peer& peer, const Served&) {
    peer.ReadHead();
    peer.AwaitClose();
}

void AnswersOneByteASecond(Peer& peer, const Served& served) {
    peer.ReadHead();
    const std::string answer = OkHead(served.document.size()) + served.document;
    for (const char& byte : answer) {
        if (!peer.Send({&byte, 1}) || !peer.Pause(1)) {
            return;
        }
    }
}

void Answers500(Peer& peer, const Served&) {
    peer.ReadHead();
    peer.Send(
        "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 21\r\nConnection: close\r\n\r\n"
        "Internal Server Error");
}

void AnswersGarbage(Peer& peer, const Served&) {
    peer.ReadHead();
    using namespace std::string_view_literals;
    peer.Send("\x16\x03\x01\x00\xff\xfe garbage \0\x7f\r\n\r\n{\"ProjectConfig\""sv);
}

void AnswersANonDocument(Peer& peer, const Served&) {
    peer.ReadHead();
    const std::string page = "<html><body>Service Unavailable</body></html>";
    peer.Send(OkHead(page.size()) + page);
}

// Announces the whole document and closes before its last bytes, its secrets sent.
void TruncatesTheBody(Peer& peer, const Served& served) {
    peer.ReadHead();
    peer.Send(OkHead(served.document.size()) +
              served.document.substr(0, served.document.size() - 40));
}

void SendsAnEndlessBody(Peer& peer, const Served&) {
    peer.ReadHead();
    const std::string spaces(64 * 1024, ' ');
    const std::string chunk = fmt::format("{0:x}\r\n{1}\r\n", spaces.size(), spaces);
    if (!peer.Send("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                   "Transfer-Encoding: chunked\r\n\r\n1\r\n{\r\n")) {
        return;
    }
    while (peer.Send(chunk)) {
    }
}

// Sends the request on to the same path on a plain http address.
void RedirectsToHttp(Peer& peer, const Served& served) {
    const std::string head = peer.ReadHead();
    const std::size_t start = head.find(' ') + 1;
    const std::string target = head.substr(start, head.find(' ', start) - start);
    peer.Send(fmt::format(
        "HTTP/1.1 302 Found\r\nLocation: {0}{1}\r\nContent-Length: 0\r\nConnection: close\r\n\r\n",
        served.httpTarget, target));
}

void ServesTheDocument(Peer& peer, const Served& served) {
    peer.ReadHead();
    peer.Send(OkHead(served.document.size()) + served.document);
}

struct FaultCase {
    const char* name;
    Answer answer;        // null: nothing listens
    bool tls;             // the back end's address is https
    const char* failure;  // what every failed fetch's error text holds
};

const FaultCase kFaultCases[] = {
    {"Refused", nullptr, false, "Failed to connect"},
    {"NeverAnswers", NeverAnswers, false, "timed out after 1500 milliseconds"},
    {"OneByteASecond", AnswersOneByteASecond, false, "timed out after 1500 milliseconds"},
    {"Status500", Answers500, false, "HTTP/1.1 500 Internal Server Error"},
    {"Garbage", AnswersGarbage, false, "HTTP/0.9"},
    {"NotADocument", AnswersANonDocument, false, "not valid JSON"},
    {"TruncatedBody", TruncatesTheBody, false, "bytes remaining"},
    {"EndlessBody", SendsAnEndlessBody, false, "The answer is larger than the limit of"},
    {"HttpsRedirectToHttp", RedirectsToHttp, true, "Redirect from https to http refused"},
};

void PrintTo(const FaultCase& fault, std::ostream* out) {
    *out << fault.name;
}

// The game time of each failed fetch the log reports, and its error text.
class FailedFetches : public engine::LogSink {
public:
    void Write(const engine::LogLine& line) override {
        if (line.text.starts_with(kFetchFailed)) {
            times.push_back(engine::Time::realtimeSinceStartup());
            errors.push_back(line.text.substr(kFetchFailed.size()));
        }
    }

    std::vector<double> times;
    std::vector<std::string> errors;
};

// The values of the document's keys that name a secret, at any depth.
void CollectSecrets(const nlohmann::json& json, std::vector<std::string>& secrets) {
    if (json.is_object()) {
        for (const auto& [key, value] : json.items()) {
            if (key.find("Secret") != std::string::npos && value.is_string()) {
                secrets.push_back(value.get<std::string>());
            }
            CollectSecrets(value, secrets);
        }
    } else if (json.is_array()) {
        for (const auto& element : json) {
            CollectSecrets(element, secrets);
        }
    }
}

std::string FilesUnder(const fs::path& folder) {
    std::string all;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            all += engine::ReadWholeFile(entry.path()).value_or("") + "\n";
        }
    }
    return all;
}

class BackendFaultJourneyTest : public journey_test::JourneyFixture,
                                public testing::WithParamInterface<FaultCase> {
protected:
    // The console and the file log, as the game writes them.
    engine::ProcessOptions Options() const override {
        engine::ProcessOptions options = JourneyFixture::Options();
        options.consoleLog = true;
        options.fileLog = true;
        return options;
    }

    void SetUp() override {
        served_.document = backend_test::SampleDocument("Google");
        ASSERT_FALSE(served_.document.empty());
        httpTarget_ =
            std::make_unique<FaultServer>([this](Peer& peer) { ServesTheDocument(peer, served_); });
        served_.httpTarget = httpTarget_->BaseURL();
        const FaultCase& fault = GetParam();
        const auto answer = [this, fault](Peer& peer) { fault.answer(peer, served_); };
        if (fault.answer == nullptr) {
            server_ = FaultServer::Refusing();
        } else if (fault.tls) {
            server_ = std::make_unique<FaultServer>(answer, certificates_);
        } else {
            server_ = std::make_unique<FaultServer>(answer);
        }
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        capturing_ = true;
        JourneyFixture::SetUp();
        engine::WebRequest::SetDefaultTimeouts(1, kTimeoutSeconds);
        engine::WebRequest::SetDefaultCaBundle(certificates_.caFile);
        failed_ = &Process().GetLog().AddSink<FailedFetches>();
    }

    void TearDown() override {
        JourneyFixture::TearDown();
        EndCapture();
        server_.reset();  // its connections end before the game's workers are gone
    }

    std::string BackendURL() const override { return server_->BaseURL(); }

    // What the game wrote to stdout and stderr since the start; ends the capture. The test's own
    // output (its failures) was captured with it: it is shown again, with the end of the log.
    void EndCapture() {
        if (!capturing_) {
            return;
        }
        capturing_ = false;
        stdout_ = testing::internal::GetCapturedStdout();
        stderr_ = testing::internal::GetCapturedStderr();
        std::fputs(stdout_.c_str(), stdout);
        if (HasFailure()) {
            const std::size_t tail = stderr_.size() > 4000 ? stderr_.size() - 4000 : 0;
            std::fputs(stderr_.substr(tail).c_str(), stderr);
        }
    }

    // A fetch is under way: its delay is over and its failure has not been logged yet.
    bool FetchInFlight() const {
        const double next = failed_->times.empty() ? 0 : failed_->times.back() + kRetrySeconds;
        return engine::Time::realtimeSinceStartup() >= next;
    }

    // One frame of `frame`. Game time stands still while a transfer is under way, as if it took
    // no time: no frame runs while the server holds a connection, and until the game has seen
    // the end of the transfer frames run one every 2 milliseconds.
    bool Step(const std::function<void()>& frame) {
        if (server_->Open() > 0 &&
            !testing_support::WaitFor([this] { return server_->Open() == 0; },
                                      kTimeoutSeconds + 10)) {
            ADD_FAILURE() << "a transfer outlived its timeout";
            return false;
        }
        if (FetchInFlight()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        frame();
        return true;
    }

    // Steps until `done` holds; false after `seconds` of game time.
    bool RunUntil(const std::function<bool()>& done, double seconds,
                  const std::function<void()>& frame = {}) {
        const double end = engine::Time::realtimeSinceStartup() + seconds;
        const std::function<void()> oneFrame = frame ? frame : [this] { RunFrames(1); };
        while (!done()) {
            if (engine::Time::realtimeSinceStartup() > end || !Step(oneFrame)) {
                return false;
            }
        }
        return true;
    }

    // Clicks `button`, then steps until `scene` is up and faded in.
    bool Through(const std::string& button, const std::string& scene) {
        Click(button);
        const double faded = 1;
        double shown = -1;
        return RunUntil(
            [&] {
                if (shown < 0 && SceneName() == scene) {
                    shown = engine::Time::realtimeSinceStartup();
                }
                return shown >= 0 && engine::Time::realtimeSinceStartup() >= shown + faded;
            },
            30);
    }

    // The first level through the menus, played by the autopilot; what it printed.
    std::string PlayLevelOne() {
        if (!Through("MainMenu/Canvas/PlayButton", "LevelSelection") ||
            !Through("LevelSelection/Canvas/NextButton", "PlayerSelection") ||
            !Through("PlayerSelection/Canvas/PlayLevel", "GamePlay")) {
            return "the menus did not lead to the level";
        }
        std::ostringstream out;
        lasso::play::Autopilot autopilot(Process(), 1, lasso::play::AutopilotRoute::InPlay, out);
        RunUntil([&] { return out.str().find("Autopilot: level 1 ") != std::string::npos; }, 600,
                 [&] { autopilot.Run(engine::Time::unscaledTime() + engine::kTimeTolerance); });
        return out.str();
    }

    std::vector<std::string> Secrets() const {
        std::vector<std::string> secrets{backend_test::kSignature};
        if (const auto& signature = quillon::lumen::LUMSettings::GetSignature()) {
            secrets.push_back(*signature);
        }
        CollectSecrets(nlohmann::json::parse(served_.document), secrets);
        return secrets;
    }

    testing_support::TempFolder certificateFolder_;
    testing_support::TestCertificates certificates_{certificateFolder_.Path()};
    Served served_;
    std::unique_ptr<FaultServer> httpTarget_;
    std::unique_ptr<FaultServer> server_;
    FailedFetches* failed_ = nullptr;
    bool capturing_ = false;
    std::string stdout_;
    std::string stderr_;
};

TEST_P(BackendFaultJourneyTest, TheGamePlaysAndFetchesAgainEvery20SecondsOneAtATime) {
    const FaultCase& fault = GetParam();
    StartGame();
    ASSERT_TRUE(
        RunUntil([&] { return SceneName() == "MainMenu" && failed_->times.size() >= 2; }, 60))
        << failed_->times.size() << " failed fetches in the scene " << SceneName();
    const std::string played = PlayLevelOne();
    EXPECT_NE(played.find("Autopilot: level 1 won"), std::string::npos) << played;
    // The attempts go on after the level as before it.
    const std::size_t afterLevel = failed_->times.size() + 2;
    EXPECT_TRUE(RunUntil([&] { return failed_->times.size() >= afterLevel; }, 60));

    const std::vector<double>& times = failed_->times;
    ASSERT_GE(times.size(), 4u);
    EXPECT_LT(times.front(), 3.0);  // the first attempt starts at once and ends during the splash
    for (std::size_t i = 1; i < times.size(); ++i) {
        EXPECT_GE(times[i] - times[i - 1], kRetrySeconds) << "attempt " << i + 1;
        EXPECT_LE(times[i] - times[i - 1], kRetrySeconds + 2) << "attempt " << i + 1;
    }
    for (const std::string& error : failed_->errors) {
        EXPECT_NE(error.find(fault.failure), std::string::npos) << error;
    }
    if (fault.answer != nullptr) {
        EXPECT_GE(server_->Accepted(), static_cast<int>(times.size()));
        EXPECT_LE(server_->Accepted(), static_cast<int>(times.size()) + 1);
        EXPECT_EQ(server_->MostOpenAtOnce(), 1);
    }
    EXPECT_EQ(httpTarget_->Accepted(), 0);  // no redirect is followed from https to http

    const std::string files = FilesUnder(DataFolder());
    EXPECT_NE(files.find(kFetchFailed), std::string::npos);  // the file log is among them
    std::string logged;
    for (const auto& line : Captured().Lines()) {
        logged += line.text + "\n";
    }
    EndCapture();
    const std::pair<const char*, const std::string*> outputs[] = {
        {"stdout", &stdout_},
        {"stderr", &stderr_},
        {"the autopilot's output", &played},
        {"the log", &logged},
        {"the data folder", &files}};
    for (const std::string& secret : Secrets()) {
        for (const auto& [where, output] : outputs) {
            EXPECT_EQ(output->find(secret), std::string::npos) << "a secret in " << where;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, BackendFaultJourneyTest, testing::ValuesIn(kFaultCases),
                         [](const testing::TestParamInfo<FaultCase>& row) {
                             return std::string(row.param.name);
                         });

}  // namespace
