// lasso-backend as a program under hostile clients: slow, idle and silent connections, header
// floods, a stop while a client trickles, kept-alive latency, review floods. Attackers connect
// from other loopback addresses (127.0.x.y) than the probing client (127.0.0.1), as they would
// from other machines.

#include <gmock/gmock.h>
#include <httplib.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <iostream>
#include <memory>
#include <numeric>
#include <stop_token>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "app/backend/BackendTestData.h"
#include "platform/web/WebRequest.h"
#include "support/RawConnection.h"
#include "support/RunningBackend.h"
#include "support/TestCertificates.h"
#include "support/TestProcess.h"

namespace {

using backend_test::kSignature;
using backend_test::kUserId;
using engine::WebRequest;
using engine::WebRequestResult;
using testing_support::GetRequest;
using testing_support::RawConnection;
using Clock = std::chrono::steady_clock;

// Requested in these tests without a signature header, unlike the project and review paths.
constexpr const char* kFile = "/files/stampede-valley-15s.mp4";
// What "answered at once" means on a loaded two-core CI machine with sanitizers; the figures
// measured are printed (the aim is well under 100 ms).
constexpr double kPromptSeconds = 1.0;

// Measured with the steady clock, so setting the system time during a test cannot distort a
// result.
double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Address(1, 3) gives 127.0.1.3. The tests use different values of a, so a client's address tells
// which test and group it belongs to.
std::string Address(int a, int b) {
    return fmt::format("127.0.{0}.{1}", a, b);
}

// A test calls Start first, with the options it needs, and then opens its connections to port_.
// The back end runs as a separate process on a private copy of the sample data.
class BackendHostileTest : public testing_support::TestProcess {
protected:
    void SetUp() override {
        TestProcess::SetUp();
        data_ = backend_test::CopySampleData(work_.Path());
        fileBody_ = engine::ReadWholeFile(data_ / "files" / "stampede-valley-15s.mp4").value_or("");
    }
    // The slow clients end before the back end is destroyed, so no thread is still sending to it
    // by then.
    void TearDown() override {
        tricklers_.clear();  // stops and joins them
        TestProcess::TearDown();
        backend_.reset();
    }

    // Sets port_, which Probe and Trickle depend on, so it has to run before either of them. The
    // result tells whether the back end is ready, and tests assert on it.
    bool Start(std::vector<std::string> extra = {}) {
        extra.push_back("--quiet");
        backend_ = std::make_unique<testing_support::RunningBackend>(
            data_, work_.Path() / "stderr.txt", extra);
        port_ = backend_->Port();
        return backend_->Ready();
    }

    // Seconds for one request of the campaign file on a new connection from 127.0.0.1.
    double Probe() {
        // The clock starts before the connection is made, so the result covers connecting, sending
        // and reading the full answer.
        const auto start = Clock::now();
        RawConnection connection(port_);
        EXPECT_TRUE(connection.Connected());
        EXPECT_TRUE(connection.Send(GetRequest(kFile, {"Connection: close"})));
        const auto answer = connection.ReadResponse(30);
        const double seconds = SecondsSince(start);
        // A missing answer is reported here, and the time is still returned because the method
        // must give a value.
        EXPECT_TRUE(answer);
        if (answer) {
            EXPECT_EQ(answer->status, 200);
            EXPECT_EQ(answer->body, fileBody_);
        }
        return seconds;
    }

    // `count` probes `gap` seconds apart; the slowest, printed with the mean under `what`.
    double SlowestProbe(int count, double gap, const std::string& what) {
        // Needs a count of at least 1, since the maximum of an empty list cannot be read. The
        // slowest probe is returned because a mean hides a single stall: nine probes of 10 ms and
        // one of 1500 ms average only 159 ms.
        std::vector<double> seconds;
        for (int i = 0; i < count; ++i) {
            seconds.push_back(Probe());
            std::this_thread::sleep_for(std::chrono::duration<double>(gap));
        }
        const double slowest = *std::max_element(seconds.begin(), seconds.end());
        const double mean = std::accumulate(seconds.begin(), seconds.end(), 0.0) / count;
        std::cout << what << ": " << count << " requests, slowest " << slowest * 1000
                  << " ms, mean " << mean * 1000 << " ms\n";
        return slowest;
    }

    // A client from `from` that sends a request line, then one header line every `gap` seconds
    // and never the blank line, until the test ends or the connection is closed.
    void Trickle(const std::string& from, double gap) {
        // The thread's lambda shares ownership of the connection, which keeps it open after this
        // method has returned.
        auto connection = std::make_shared<RawConnection>(port_, from);
        // A failed ASSERT leaves only this method; the calling test goes on, though it is marked
        // as failed.
        ASSERT_TRUE(connection->Connected());
        tricklers_.emplace_back([connection, gap](std::stop_token stop) {
            if (!connection->Send("GET /lum/project HTTP/1.1\r\n")) {
                return;
            }
            // Header names count up from X-Slow-0, so each line is a new header. A failed Send
            // means the connection is gone, and the thread ends.
            for (int line = 0; !stop.stop_requested(); ++line) {
                if (!connection->Send(fmt::format("X-Slow-{0}: 1\r\n", line))) {
                    return;
                }
                const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                      std::chrono::duration<double>(gap));
                // The gap is waited out in steps of 10 ms, so a stop request is noticed soon and
                // joining stays quick even with a long gap.
                while (Clock::now() < until && !stop.stop_requested()) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
            }
        });
    }

    testing_support::TempFolder work_;
    std::filesystem::path data_;
    std::string fileBody_;
    std::unique_ptr<testing_support::RunningBackend> backend_;
    int port_ = 0;
    // Declared last and therefore destroyed first. Destroying a jthread asks it to stop and joins
    // it.
    std::vector<std::jthread> tricklers_;
};

TEST_F(BackendHostileTest, SlowAndIdleClientsDoNotDelayOthers) {
    ASSERT_TRUE(Start());  // the defaults
    std::vector<std::unique_ptr<RawConnection>> idle;
    for (int i = 0; i < 100; ++i) {  // ten addresses, ten idle connections each
        idle.push_back(std::make_unique<RawConnection>(port_, Address(1, 1 + i / 10)));
        ASSERT_TRUE(idle.back()->Connected());
    }
    for (int i = 0; i < 14; ++i) {
        Trickle(Address(2, 1), 0.3);
    }
    // Lets the slow clients get their first lines out, so the probes meet requests that are
    // already under way.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_LT(SlowestProbe(10, 0.1, "with 14 slow and 100 idle clients"), kPromptSeconds);
    for (const auto& connection : idle) {  // still held, not refused
        EXPECT_FALSE(connection->ClosedWithin(0));
    }
}

TEST_F(BackendHostileTest, SilentTlsConnectionsDoNotDelayOthersAndEndAtTheDeadline) {
    const testing_support::TestCertificates certificates(work_.Path() / "pki");
    // The short deadline lets the test see the silent connections end without a long wait.
    ASSERT_TRUE(Start({"--tls-cert", certificates.certFile.string(), "--tls-key",
                       certificates.keyFile.string(), "--request-deadline", "2"}));
    std::vector<std::unique_ptr<RawConnection>> silent;  // TCP only: never a ClientHello
    for (int i = 0; i < 20; ++i) {
        silent.push_back(std::make_unique<RawConnection>(port_, Address(3, 1 + i / 10)));
        ASSERT_TRUE(silent.back()->Connected());
    }
    const auto start = Clock::now();
    std::vector<double> seconds;
    for (int i = 0; i < 5; ++i) {
        auto request = WebRequest::Get(backend_->BaseURL() + kFile);
        // The certificate is made for this test, so the client must be given the authority that
        // signed it.
        request->SetCaBundle(certificates.caFile);
        const auto sent = Clock::now();
        request->Send();
        ASSERT_TRUE(request->Wait(30));
        seconds.push_back(SecondsSince(sent));
        EXPECT_EQ(request->Result(), WebRequestResult::Success) << request->Error();
        EXPECT_EQ(request->Text(), fileBody_);
    }
    const double slowest = *std::max_element(seconds.begin(), seconds.end());
    std::cout << "with 20 silent TLS connections: slowest HTTPS request " << slowest * 1000
              << " ms\n";
    EXPECT_LT(slowest, kPromptSeconds);
    // The handshakes never came: each connection ends at its deadline.
    for (const auto& connection : silent) {
        // All connections share one budget of 6 s from the start: after 2.5 s the next one may
        // take 3.5 s more. The floor of 0.1 s still gives the last ones a short look when the
        // budget is used up.
        EXPECT_TRUE(connection->ClosedWithin(std::max(0.1, 6 - SecondsSince(start))));
    }
    // Guards against connections ended too early. The deadline is 2 s, and the margin allows for
    // the time spent connecting before the clock started.
    EXPECT_GE(SecondsSince(start), 1.5);
}

TEST_F(BackendHostileTest, ADeadlineEndsSlowRequestsAndIdleConnections) {
    ASSERT_TRUE(Start({"--request-deadline", "1", "--keep-alive-timeout", "0.5"}));
    const auto start = Clock::now();
    RawConnection slow(port_, Address(4, 1));
    RawConnection idle(port_, Address(4, 2));
    RawConnection kept(port_, Address(4, 3));
    ASSERT_TRUE(kept.Send(GetRequest(kFile)));
    const auto first = kept.ReadResponse();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->status, 200);
    // The header gives whole seconds, so the 0.5 s set above appears as 1. Nine characters cover
    // "timeout=1" and leave out whatever follows.
    EXPECT_EQ(first->Header("Keep-Alive").substr(0, 9), "timeout=1");
    ASSERT_TRUE(slow.Send("GET /lum/project HTTP/1.1\r\n"));
    std::optional<testing_support::RawResponse> answer;
    // Waiting up to 0.1 s for an answer also sets the pace of the lines. The loop gives up after
    // 40 rounds, about 4 s.
    for (int line = 0; line < 40 && !answer; ++line) {  // a header line every 100 ms
        // The result of Send is not checked, because the back end may answer and close between two
        // lines; the read that follows decides.
        slow.Send(fmt::format("X-Slow-{0}: 1\r\n", line));
        answer = slow.ReadResponse(0.1);
    }
    const double slowEnded = SecondsSince(start);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 408);
    // The lower bound shows that the request was given its time, the upper one that further header
    // lines did not extend it.
    EXPECT_GE(slowEnded, 0.9);
    EXPECT_LT(slowEnded, 3.0);
    EXPECT_TRUE(kept.ClosedWithin(3));  // idle for 0.5 s after its answer
    EXPECT_TRUE(idle.ClosedWithin(3));  // never sent a byte
    std::cout << "a request trickling past its deadline of 1 s was answered 408 after " << slowEnded
              << " s\n";
}

TEST_F(BackendHostileTest, ConnectionsPerAddressAreLimited) {
    ASSERT_TRUE(Start({"--connections-per-address", "4"}));
    std::vector<std::unique_ptr<RawConnection>> many;
    // Connected is not asserted here, because six of these ten are expected to be turned away.
    for (int i = 0; i < 10; ++i) {
        many.push_back(std::make_unique<RawConnection>(port_, Address(5, 1)));
    }
    int closed = 0;
    for (const auto& connection : many) {
        // A connection that stays open costs the full 0.3 s, so the count takes a little over a
        // second with four kept.
        closed += connection->ClosedWithin(0.3) ? 1 : 0;
    }
    EXPECT_EQ(closed, 6);
    for (const auto& connection : many) {  // the four kept are served
        // Which four were kept is not assumed; the closed ones are skipped.
        if (connection->ClosedWithin(0)) {
            continue;
        }
        ASSERT_TRUE(connection->Send(GetRequest(kFile)));
        const auto answer = connection->ReadResponse();
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 200);
    }
    RawConnection elsewhere(port_, Address(5, 2));  // another address has its own four
    ASSERT_TRUE(elsewhere.Send(GetRequest(kFile)));
    const auto answer = elsewhere.ReadResponse();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
}

TEST_F(BackendHostileTest, AHeaderFloodIsRefusedWith431AndHoldsNoMemory) {
    ASSERT_TRUE(Start());
    const int pid = backend_->Child().Pid();
    // The level before the flood, against which growth is measured.
    const std::size_t before = testing_support::ResidentBytesOf(pid);
    // Both vectors get their full size before the threads start, and each thread writes only at
    // its own index, so they need no lock. The counter is shared by all threads and is therefore
    // atomic.
    std::vector<int> statuses(8, 0);
    std::vector<std::size_t> linesSent(8, 0);
    std::atomic<int> finished{0};
    {
        std::vector<std::jthread> floods;
        for (int i = 0; i < 8; ++i) {
            floods.emplace_back([&, i] {
                RawConnection connection(port_, Address(6, 1 + i));
                std::string batch;
                // The number is padded to seven digits, so each line has 20 bytes and a batch
                // 200,000. A full flood would be 20 MB per connection and 160 MB for all eight,
                // well above the 64 MiB allowed below if the back end kept it.
                for (int line = 0; line < 10'000; ++line) {
                    batch += fmt::format("X-Flood-{0:07}: 1\r\n", line);
                }
                if (connection.Send("GET /lum/project HTTP/1.1\r\n")) {
                    // Up to 1,000,000 header lines, until the back end stops taking them.
                    while (linesSent[i] < 1'000'000 && connection.Send(batch)) {
                        linesSent[i] += 10'000;
                    }
                }
                // Read after sending has failed or ended, because the refusal may already be
                // waiting by then. A connection without an answer counts as -1.
                const auto answer = connection.ReadResponse(10);
                statuses[i] = answer ? answer->status : -1;
                ++finished;
            });
        }
        std::size_t peak = before;
        const auto start = Clock::now();
        // Memory is sampled every 5 ms while the floods run, since a rise that is released again
        // would not show in one reading at the end. The loop gives up after 120 s.
        while (finished < 8 && SecondsSince(start) < 120) {
            peak = std::max(peak, testing_support::ResidentBytesOf(pid));
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // The threads must be joined before linesSent and statuses are read, as they write to them
        // without a lock.
        floods.clear();  // joins
        // The sizes are unsigned; subtracting the smaller of the two values keeps the result from
        // wrapping below zero.
        const std::size_t grown = peak - std::min(peak, before);
        std::cout << "8 header floods: the back end's memory grew by " << grown / 1024
                  << " KiB; header lines sent before it closed: " << linesSent[0] << "\n";
        EXPECT_LT(grown, std::size_t{64} * 1024 * 1024);
    }
    EXPECT_EQ(statuses, std::vector<int>(8, 431));
    for (const std::size_t lines : linesSent) {
        EXPECT_LT(lines, 1'000'000u);  // refused long before the flood was over
    }
    // After the floods an ordinary client must still be served promptly.
    EXPECT_LT(Probe(), kPromptSeconds);
}

TEST_F(BackendHostileTest, SigtermWithATricklingClientStopsWithinTheDeadline) {
    ASSERT_TRUE(Start({"--request-deadline", "2"}));
    // This client never completes its request, so the back end cannot stop by waiting for it to
    // finish.
    Trickle(Address(7, 1), 0.1);
    RawConnection finishing(port_, Address(7, 2));  // completes its request after the signal
    RawConnection kept(port_, Address(7, 3));       // idle between requests
    ASSERT_TRUE(kept.Send(GetRequest(kFile)));
    ASSERT_TRUE(kept.ReadResponse());
    // Sends the request line and one header but not the closing blank line, so the request is
    // still open when the signal arrives.
    ASSERT_TRUE(finishing.Send(std::string(kFile).insert(0, "GET ") + " HTTP/1.1\r\nHost: x\r\n"));
    // Gives the back end time to read the partial request before the signal; otherwise it could
    // look like a connection with nothing in flight.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    const auto signalled = Clock::now();
    backend_->Child().Signal(SIGTERM);
    EXPECT_TRUE(kept.ClosedWithin(1));  // nothing in flight: closed at once
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // The blank line completes the request after the signal but well before the deadline of 2 s.
    ASSERT_TRUE(finishing.Send("\r\n"));
    const auto answer = finishing.ReadResponse(5);  // in flight: answered
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(answer->body, fileBody_);
    // The answer must also tell the client that no further request will be taken on this
    // connection.
    EXPECT_EQ(answer->Header("Connection"), "close");
    // The program has to end with status 0, although the trickling client never finished its
    // request.
    EXPECT_EQ(backend_->Child().Wait(10), 0);
    const double seconds = SecondsSince(signalled);
    std::cout << "stopped " << seconds << " s after SIGTERM with a trickling client\n";
    EXPECT_LT(seconds, 2 + 2.0);  // the deadline, and a margin for a loaded machine
}

TEST_F(BackendHostileTest, KeptAliveRequestsAreNoSlowerThanNewConnections) {
    ASSERT_TRUE(Start());
    const std::string request = GetRequest("/lum/project?pid=4127&platform=Google&version=0.1.0",
                                           {std::string("signature: ") + kSignature});
    constexpr int kCount = 100;
    // Held by pointer so that the loop can replace the connection once the back end announces that
    // it will close it.
    auto kept = std::make_unique<RawConnection>(port_);
    const auto keptStart = Clock::now();
    for (int i = 0; i < kCount; ++i) {
        ASSERT_TRUE(kept->Send(request));
        const auto answer = kept->ReadResponse();
        ASSERT_TRUE(answer);
        ASSERT_EQ(answer->status, 200);
        if (answer->Header("Connection") == "close") {  // a limit of requests per connection
            kept = std::make_unique<RawConnection>(port_);
        }
    }
    const double keptMean = SecondsSince(keptStart) / kCount;
    const auto closedStart = Clock::now();
    for (int i = 0; i < kCount; ++i) {
        RawConnection connection(port_);
        // The request ends with a blank line. Dropping its last two characters removes that line,
        // so one more header can be added before a new blank line.
        ASSERT_TRUE(
            connection.Send(request.substr(0, request.size() - 2) + "Connection: close\r\n\r\n"));
        const auto answer = connection.ReadResponse();
        ASSERT_TRUE(answer);
        ASSERT_EQ(answer->status, 200);
    }
    const double closedMean = SecondsSince(closedStart) / kCount;
    std::cout << "per request: kept alive " << keptMean * 1000 << " ms, new connections "
              << closedMean * 1000 << " ms\n";
    // A 40 ms delayed-ACK stall per request fails this on any machine.
    EXPECT_LT(keptMean, 0.02);
    // The fixed 5 ms keeps the comparison steady when both means are tiny: with 1 ms per new
    // connection, a kept one may take up to 7 ms.
    EXPECT_LT(keptMean, closedMean * 2 + 0.005);
}

TEST_F(BackendHostileTest, ReviewsFromTheGameAreRateLimited) {
    ASSERT_TRUE(Start());  // the defaults: 5 per user id a minute
    // Returns the finished request, so callers can look at its code, its error or its headers.
    const auto review = [&](const char* userId) {
        auto request = WebRequest::PostForm(
            engine::BuildURL(backend_->BaseURL(), "/review/add",
                             {{"pid", "4127"}, {"platform", "Google"}, {"version", "0.1.0"}}),
            {{"rating", "5"}, {"review", "again and again"}});
        request->SetRequestHeader("signature", kSignature);
        request->SetRequestHeader("userid", userId);
        request->Send();
        EXPECT_TRUE(request->Wait(30));
        return request;
    };
    std::vector<long> codes;
    for (int i = 0; i < 6; ++i) {
        codes.push_back(review(kUserId)->ResponseCode());
    }
    // The first five use up the user's allowance, and the sixth is refused.
    EXPECT_EQ(codes, (std::vector<long>{200, 200, 200, 200, 200, 429}));
    const auto refused = review(kUserId);
    // The client treats an error status as ProtocolError, with the status line as its text,
    // although the exchange itself was completed.
    EXPECT_EQ(refused->Result(), WebRequestResult::ProtocolError);
    EXPECT_EQ(refused->Error(), "HTTP/1.1 429 Too Many Requests");
    EXPECT_TRUE(refused->ResponseHeader("Retry-After"));
    // Another user id from the same address is still accepted, so the refusal concerned the user
    // and not the address.
    EXPECT_EQ(review("ZyXwVuTsRqPoNmLkJiHgFeDcBa987654")->ResponseCode(), 200);
}

TEST_F(BackendHostileTest, ReviewLimitsAreSettable) {
    ASSERT_TRUE(
        Start({"--reviews-per-user", "1", "--reviews-per-address", "2", "--review-window", "600"}));
    httplib::Client client("127.0.0.1", port_);
    const auto post = [&](const char* userId) {
        const auto result = client.Post("/review/add?pid=4127&platform=Google&version=0.1.0",
                                        {{"signature", kSignature}, {"userid", userId}},
                                        "rating=4&review=x", "application/x-www-form-urlencoded");
        // 0 stands for no answer at all, which matches neither expected status.
        return result ? result->status : 0;
    };
    EXPECT_EQ(post(kUserId), 200);
    EXPECT_EQ(post(kUserId), 429);                             // the user's one
    // This passes only if the refused review before it was not counted against the address, whose
    // allowance is two.
    EXPECT_EQ(post("ZyXwVuTsRqPoNmLkJiHgFeDcBa987654"), 200);  // the address's second
    // A user id not seen before, so only the limit per address can refuse it.
    EXPECT_EQ(post("QwErTyUiOpAsDfGhJkLzXcVbNm123456"), 429);  // the address's are used
}

}  // namespace
