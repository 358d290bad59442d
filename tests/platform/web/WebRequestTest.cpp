/*
 * Drives engine::WebRequest end to end against a loopback HTTP or HTTPS server and checks what a
 * caller can observe: result kind, status code, text, error string, files on disk, elapsed time
 * and memory growth. AddRoutes installs one set of well-behaved and misbehaving routes, which the
 * plain and the TLS fixture both register before their server starts. A typical test builds a
 * request, sets headers or limits, calls Send, blocks in Done and then reads the outcome, while
 * the server's recorded requests show what really went over the wire. The helper tests at the top
 * need neither a server nor an engine process.
 */
#include "platform/web/WebRequest.h"

#include <gmock/gmock.h>

#include <iostream>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "platform/engine/GameObject.h"
#include "platform/io/AtomicFile.h"
#include "support/LoopbackServer.h"
#include "support/RawConnection.h"
#include "support/TestCertificates.h"
#include "support/TestProcess.h"

namespace {

namespace fs = std::filesystem;
using engine::WebRequest;
using engine::WebRequestResult;
using testing::HasSubstr;
using testing::Not;
using testing_support::LoopbackServer;

// Sent as the signature header. LogMentionsSecret looks for exactly this text in the captured log,
// so it has to be long and distinctive enough not to turn up there by chance.
constexpr const char* kSecret = "lr-test-signature-never-logged-0123456789";
// 4 * 1024 * 1024 = 4194304, the number that the endless-body test also expects, spelled out, in
// the error text. The two have to change together.
constexpr std::uint64_t kDefaultBodyLimit = 4 * 1024 * 1024;
// An endless body stalls (still without an end) once this much was sent, so that a client that
// keeps everything cannot take all the machine's memory.
constexpr std::size_t kEndlessSafetyBytes = 128 * 1024 * 1024;

// Deterministic bytes for downloads.
std::string Payload(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        // The product alone would repeat every 256 bytes; adding i / 251 breaks that. Byte 0 is 0,
        // while byte 256 is (33536 + 1) & 0xFF = 1. The whole pattern recurs after 251 * 256 =
        // 64256 bytes, which is no power of two, so blocks of a usual buffer size that were lost,
        // doubled or swapped show up in a comparison.
        bytes[i] = static_cast<char>((i * 131 + i / 251) & 0xFF);
    }
    return bytes;
}

// Blocks for at most 30 seconds and returns false if the request is still running then. Tests wrap
// it in ASSERT_TRUE, so that a transfer that hangs ends the test before it reads a result that is
// not there yet.
bool Done(const std::shared_ptr<WebRequest>& request) {
    return request->Wait(30);
}

// Names of the files in `folder`, to see that no temporary file is left behind.
std::vector<std::string> FilesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // The order of directory_iterator is unspecified; sorting lets callers compare against a fixed
    // list.
    std::sort(names.begin(), names.end());
    return names;
}

// A loopback port on which nothing listens.
int ClosedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 asks the kernel to pick a free port. getsockname then writes the chosen one back into
    // address, and closing the socket leaves that port without a listener, so a connection attempt
    // is refused at once.
    address.sin_port = 0;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    // The port is stored in network byte order, while callers put the number into a URL as decimal
    // text.
    return ntohs(address.sin_port);
}

// The most resident memory seen, sampled every few milliseconds, until `request` is done.
std::size_t PeakResidentUntilDone(const std::shared_ptr<WebRequest>& request) {
    // Takes one sample before the loop, one after each short wait and one at the end, so even a
    // request that finishes at once yields a figure. A spike between two samples can be missed.
    std::size_t peak = testing_support::ResidentBytesOf();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Wait serves both as the completion check and as the pause of 5 ms between samples. After 60
    // seconds the loop gives up with the request still running, so a caller has to check IsDone
    // itself.
    while (!request->Wait(0.005) && std::chrono::steady_clock::now() < deadline) {
        peak = std::max(peak, testing_support::ResidentBytesOf());
    }
    return std::max(peak, testing_support::ResidentBytesOf());
}

// Uses the steady clock, so that a change of the system time during a test cannot distort the
// measured duration.
double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A chunked body without an end: 64 KiB chunks as fast as the client takes them.
void SendEndlessBody(httplib::Response& response) {
    // The provider runs after this function has returned, so the counter has to live on the heap,
    // owned by the lambda. Each response gets a counter of its own.
    auto sent = std::make_shared<std::size_t>(0);
    response.set_chunked_content_provider(
        "application/octet-stream", [sent](std::size_t, httplib::DataSink& sink) {
            // Reached after 128 MiB / 64 KiB = 2048 chunks. Returning true without writing keeps
            // the response open, so the client still sees no end; the short sleep keeps the server
            // from spinning in this branch.
            if (*sent >= kEndlessSafetyBytes) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                return true;
            }
            static const std::string chunk(64 * 1024, 'x');
            *sent += chunk.size();
            // A failed write is passed on as false, which ends the response once the client has
            // hung up.
            return sink.write(chunk.data(), chunk.size());
        });
}

// Both fixtures call this before Start. Some handlers capture the server by reference, which holds
// because they are stored inside that same server's HTTP object.
void AddRoutes(LoopbackServer& server) {
    httplib::Server& http = server.Http();
    http.Get("/echo", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("hello", "text/plain");
        response.set_header("X-Answer", "42");
    });
    http.Post("/form", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("stored", "text/plain");
    });
    http.Get("/missing", [](const httplib::Request&, httplib::Response& response) {
        response.status = 404;
        response.set_content(R"({"detail":"Not Found"})", "application/json");
    });
    // Keeps the client waiting until a test calls Release. Holding tells the test how many
    // handlers are parked here, which proves that a request has arrived and is in flight.
    http.Get("/hold", [&server](const httplib::Request&, httplib::Response& response) {
        server.Hold();
        response.set_content("late", "text/plain");
    });
    http.Get("/file", [](const httplib::Request&, httplib::Response& response) {
        // 300 KiB, chosen to fall between the limits of ProcessDefaultLimitsApplyByMethod: it is
        // too large for 100 and 200 KiB and fits into 400 KiB.
        response.set_content(Payload(300 * 1024), "application/octet-stream");
    });
    http.Get("/partial", [](const httplib::Request&, httplib::Response& response) {
        // Announces 100000 bytes, sends 1000 and drops the connection.
        response.set_content_provider(100000, "application/octet-stream",
                                      [](size_t offset, size_t, httplib::DataSink& sink) {
                                          // The first call has offset 0 and writes 1000 bytes. The
                                          // next comes with offset 1000, and returning false
                                          // cancels the response with 99000 announced bytes
                                          // outstanding, so the client sees a body cut short and
                                          // not a complete answer.
                                          if (offset > 0) {
                                              return false;
                                          }
                                          const std::string chunk = Payload(1000);
                                          sink.write(chunk.data(), chunk.size());
                                          return true;
                                      });
    });
    http.Get("/endless", [](const httplib::Request&, httplib::Response& response) {
        SendEndlessBody(response);
    });
    // Shows that the body limit also covers the answer reached through a redirect, not just the
    // first one.
    http.Get("/redirect-endless", [](const httplib::Request&, httplib::Response& response) {
        response.set_redirect("/endless");
    });
    http.Get("/trickle", [](const httplib::Request&, httplib::Response& response) {
        // 1 KiB every 50 ms, without an end: never stalls long enough for a low-speed cut-off.
        response.set_chunked_content_provider(
            "application/octet-stream", [](std::size_t, httplib::DataSink& sink) {
                // One KiB per 50 ms is about 20 KiB a second. With a timeout of 1 second, the body
                // stays far below the body limits, so the total timeout is what has to end the
                // transfer.
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                static const std::string chunk(1024, 't');
                return sink.write(chunk.data(), chunk.size());
            });
    });
    // The size is shifted as std::size_t because 1 << 40 does not fit an int. In contrast to
    // /endless, this answer carries a Content-Length, so a client can see that it is too large
    // before any body arrives.
    http.Get("/announced-huge", [](const httplib::Request&, httplib::Response& response) {
        // Announces a terabyte.
        response.set_content_provider(std::size_t{1} << 40, "application/octet-stream",
                                      [](std::size_t, std::size_t, httplib::DataSink& sink) {
                                          static const std::string chunk(64 * 1024, 'h');
                                          return sink.write(chunk.data(), chunk.size());
                                      });
    });
    http.Get("/many-headers", [](const httplib::Request&, httplib::Response& response) {
        // Each header line takes 54 to 57 bytes with its separator and line end, so the sum passes
        // 65536 bytes long before the last one. The body is tiny, which leaves the headers as the
        // sole reason for a failure.
        for (int i = 0; i < 2000; ++i) {  // about 120 KiB of headers
            response.set_header("X-Filler-" + std::to_string(i), std::string(40, 'f'));
        }
        response.set_content("small", "text/plain");
    });
    http.Get("/redirect-same", [](const httplib::Request&, httplib::Response& response) {
        // A path without a host keeps scheme, host and port, so the client stays on the same
        // origin.
        response.set_redirect("/echo");
    });
    http.Get("/redirect-other", [&server](const httplib::Request&, httplib::Response& response) {
        // Same server under another host name: another origin.
        response.set_redirect("http://localhost:" + std::to_string(server.Port()) + "/echo");
    });
    http.Get("/redirect-loop", [](const httplib::Request&, httplib::Response& response) {
        // Each hop leads to another redirect, so the client's redirect limit is what ends the
        // chain.
        response.set_redirect("/redirect-loop");
    });
    http.Get("/redirect-ftp", [](const httplib::Request&, httplib::Response& response) {
        response.set_redirect("ftp://localhost/echo");
    });
    http.Post("/post-redirect", [](const httplib::Request&, httplib::Response& response) {
        // 303 asks the client to fetch the new address with GET. The status is passed explicitly
        // because set_redirect answers 302 by default.
        response.set_redirect("/echo", 303);
    });
}

// Fixture with an engine process and a plain HTTP server for each test. GoogleTest builds a new
// fixture object per test, so the recorded requests start out empty and tests can count them.
class WebRequestTest : public testing_support::TestProcess {
protected:
    void SetUp() override {
        // The process comes up first and the routes are in place before Start, so that no request
        // can meet a server that does not know its path yet.
        TestProcess::SetUp();
        AddRoutes(server_);
        server_.Start();
    }
    std::string Url(const std::string& path) const { return server_.BaseURL() + path; }
    // Searches for the secret as a substring, since it could be buried in a longer message such as
    // a dump of headers.
    bool LogMentionsSecret() {
        for (const auto& line : Captured().Lines()) {
            if (line.text.find(kSecret) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    // Destroyed with the fixture object, which GoogleTest does after TearDown, so the server still
    // exists while the base class takes the process down.
    LoopbackServer server_;
};

TEST(WebRequestHelpers, EscapesEverythingButUnreservedCharacters) {
    // Pairs of input and expected output. A space becomes %20 and not a plus sign, and a plus sign
    // itself is escaped. Text beyond ASCII is escaped byte by byte, so the two UTF-8 bytes of one
    // letter give %C3%A9. The last input is built with its length, 3 + 1 + 4 = 8, because a plain
    // literal would end at the NUL.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},
        {"Google", "Google"},
        {"AZaz09-._~", "AZaz09-._~"},
        {"1.0 beta", "1.0%20beta"},
        {"a&b=c?d/e#f+g", "a%26b%3Dc%3Fd%2Fe%23f%2Bg"},
        {"100%", "100%25"},
        {"line\nbreak\r", "line%0Abreak%0D"},
        {"caf\xC3\xA9", "caf%C3%A9"},
        {std::string("nul\0byte", 8), "nul%00byte"},
    };
    for (const auto& [text, escaped] : cases) {
        EXPECT_EQ(engine::EscapeURL(text), escaped) << text;
    }
}

TEST(WebRequestHelpers, BuildsBasePathAndQueryInOrder) {
    EXPECT_EQ(engine::BuildURL("https://b.example", "/lum/project",
                               {{"pid", "4127"}, {"platform", "Google"}, {"version", "1.2 (3)"}}),
              "https://b.example/lum/project?pid=4127&platform=Google&version=1.2%20%283%29");
    // The slash that ends the base and the one that starts the path must merge into one, and
    // without fields no question mark may be added.
    EXPECT_EQ(engine::BuildURL("https://b.example/", "/review/add"),
              "https://b.example/review/add");
    // The keys are deliberately not in alphabetical order: the fields have to stay in the order
    // given, not be sorted.
    EXPECT_EQ(engine::BuildURL("https://b.example/api", "/x", {{"z", "1"}, {"a", "2"}}),
              "https://b.example/api/x?z=1&a=2");
    EXPECT_EQ(engine::EncodeFields({{"rating", "5"}, {"review", "Fun & fast!"}}),
              "rating=5&review=Fun%20%26%20fast%21");
    EXPECT_EQ(engine::EncodeFields({}), "");
}

// Uses TEST without a fixture, so no engine process exists. IsDone is checked straight after Send,
// without a wait, which means that the failure has to be set before Send returns. The address in
// the URL plays no part in the expected error.
TEST(WebRequestHelpers, WithoutAProcessARequestFailsAtOnce) {
    auto request = WebRequest::Get("http://127.0.0.1:1/");
    request->Send();
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(request->Result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(request->Error(), "No engine process is running");
}

TEST_F(WebRequestTest, GetSendsQueryKeysInOrderEscapedAndTheHeaders) {
    // The version holds a space and the characters that separate parts of a URL. Left unescaped,
    // the ampersand and the equals sign would split it into further fields.
    auto request = WebRequest::Get(
        engine::BuildURL(server_.BaseURL(), "/echo",
                         {{"pid", "4127"}, {"platform", "Google"}, {"version", "0.1.0 beta/&=?"}}));
    request->SetRequestHeader("signature", kSecret);
    request->SetRequestHeader("userid", "AbCdEfGhIjKlMnOpQrStUvWxYz012345");
    // A request that has not been sent yet already reports InProgress, so this value alone does
    // not tell whether Send was called; IsDone is what marks the end.
    EXPECT_EQ(request->Result(), WebRequestResult::InProgress);
    request->Send();
    ASSERT_TRUE(Done(request));

    EXPECT_EQ(request->Result(), WebRequestResult::Success);
    EXPECT_EQ(request->ResponseCode(), 200);
    EXPECT_EQ(request->Text(), "hello");
    EXPECT_EQ(request->Error(), "");
    // The server sends X-Answer; asking in lower case checks that the lookup ignores case, as HTTP
    // header names do.
    EXPECT_EQ(request->ResponseHeader("x-answer"), "42");
    const auto recorded = server_.LastRequest();
    EXPECT_EQ(recorded.method, "GET");
    EXPECT_EQ(recorded.target, "/echo?pid=4127&platform=Google&version=0.1.0%20beta%2F%26%3D%3F");
    EXPECT_EQ(recorded.Header("signature"), kSecret);
    EXPECT_EQ(recorded.Header("userid"), "AbCdEfGhIjKlMnOpQrStUvWxYz012345");
    // Checked after the whole exchange, so it covers log lines from building, sending and
    // finishing the request.
    EXPECT_FALSE(LogMentionsSecret());
}

TEST_F(WebRequestTest, PostSendsTheFormFieldsInOrderEscaped) {
    // The URL brings a query of its own. It has to arrive unchanged in the target, while the form
    // fields go into the body alone.
    auto request = WebRequest::PostForm(
        Url("/form?pid=4127"), {{"rating", "4"}, {"review", "Great game! & more=caf\xC3\xA9"}});
    request->SetRequestHeader("signature", kSecret);
    request->Send();
    ASSERT_TRUE(Done(request));

    EXPECT_EQ(request->Result(), WebRequestResult::Success);
    EXPECT_EQ(request->Text(), "stored");
    const auto recorded = server_.LastRequest();
    EXPECT_EQ(recorded.method, "POST");
    EXPECT_EQ(recorded.target, "/form?pid=4127");
    EXPECT_EQ(recorded.body, "rating=4&review=Great%20game%21%20%26%20more%3Dcaf%C3%A9");
    EXPECT_EQ(recorded.Header("Content-Type"), "application/x-www-form-urlencoded");
    // libcurl can add "Expect: 100-continue" to a POST and then hold the body back until the
    // server reacts. The header must be suppressed.
    EXPECT_FALSE(recorded.HasHeader("Expect"));
    EXPECT_EQ(recorded.Header("signature"), kSecret);
}

TEST_F(WebRequestTest, An404IsAProtocolErrorWithItsStatusLine) {
    auto request = WebRequest::Get(Url("/missing"));
    request->Send();
    ASSERT_TRUE(Done(request));
    // An HTTP error is kept apart from a failed connection: Error holds the status line, while the
    // body stays readable through Text, so a caller can still show the server's detail.
    EXPECT_EQ(request->Result(), WebRequestResult::ProtocolError);
    EXPECT_EQ(request->ResponseCode(), 404);
    EXPECT_EQ(request->Error(), "HTTP/1.1 404 Not Found");
    EXPECT_EQ(request->Text(), R"({"detail":"Not Found"})");
}

TEST_F(WebRequestTest, ARefusedConnectionIsAConnectionError) {
    auto request = WebRequest::Get("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/");
    request->Send();
    ASSERT_TRUE(Done(request));
    EXPECT_EQ(request->Result(), WebRequestResult::ConnectionError);
    // No answer arrived, so there is no status and the code stays 0.
    EXPECT_EQ(request->ResponseCode(), 0);
    EXPECT_THAT(request->Error(), HasSubstr("connect"));
}

TEST_F(WebRequestTest, ATimeoutIsAConnectionError) {
    auto request = WebRequest::Get(Url("/hold"));
    // Nothing calls Release in this test, so the timeout of 0.3 seconds is what ends the request,
    // far within the 30 seconds that Done allows.
    request->SetTimeout(0.3);
    request->Send();
    ASSERT_TRUE(Done(request));
    EXPECT_EQ(request->Result(), WebRequestResult::ConnectionError);
    EXPECT_THAT(request->Error(), HasSubstr("timed out"));
}

TEST_F(WebRequestTest, ProcessDefaultTimeoutsApply) {
    // The first value is the connect timeout, the second the one for the whole transfer. The
    // loopback connection succeeds at once, so it is the 0.3 seconds that expire. The request sets
    // no timeout itself and has to pick up the default.
    WebRequest::SetDefaultTimeouts(5, 0.3);
    EXPECT_EQ(WebRequest::Defaults().connectTimeoutSeconds, 5);
    auto request = WebRequest::Get(Url("/hold"));
    request->Send();
    ASSERT_TRUE(Done(request));
    EXPECT_EQ(request->Result(), WebRequestResult::ConnectionError);
    EXPECT_THAT(request->Error(), HasSubstr("timed out"));
}

// On the real clock frames go on while a transfer is in flight.
class WebRequestRealClockTest : public WebRequestTest {
protected:
    engine::ProcessOptions Options() const override {
        // Starts from the base fixture's options and changes just the clock, so that everything
        // else stays the same as in the other tests.
        engine::ProcessOptions options = WebRequestTest::Options();
        options.virtualClock = false;
        return options;
    }
};

TEST_F(WebRequestRealClockTest, SendingNeverBlocksAFrame) {
    auto request = WebRequest::Get(Url("/hold"));
    request->Send();
    // The handler is still parked, so these three frames can only complete if RunFrames does not
    // wait for the transfer.
    RunFrames(3);
    EXPECT_FALSE(request->IsDone());
    EXPECT_EQ(request->Result(), WebRequestResult::InProgress);
    EXPECT_EQ(request->Text(), "");
    // Release must come after the handler has parked. Three frames can pass faster than the
    // request reaches the server, so the test waits for the count first.
    ASSERT_TRUE(testing_support::WaitFor([&] { return server_.Holding() == 1; }));
    server_.Release();
    ASSERT_TRUE(Done(request));
    EXPECT_EQ(request->Text(), "late");
}

// On the virtual clock game time does not advance while a transfer is in flight: the frame in
// which it was sent ends once it is done, however long it takes in real time.
TEST_F(WebRequestTest, OnTheVirtualClockTheFrameWaitsForTheTransfer) {
    auto first = WebRequest::Get(Url("/echo"));
    auto second = WebRequest::Get(Url("/file"));
    first->Send();
    second->Send();
    // There is deliberately no call to Done: the single frame itself has to wait for both
    // transfers, which the frame count of 1 below confirms.
    RunFrames(1);
    EXPECT_TRUE(first->IsDone());
    EXPECT_EQ(first->Text(), "hello");
    EXPECT_TRUE(second->IsDone());
    EXPECT_EQ(second->Result(), WebRequestResult::Success);
    EXPECT_EQ(engine::Time::frameCount(), 1);
}

// ... for no longer than the transfer's own deadline.
TEST_F(WebRequestTest, OnTheVirtualClockTheFrameWaitsNoLongerThanTheTransfersTimeout) {
    auto request = WebRequest::Get(Url("/hold"));
    request->SetTimeout(0.3);
    request->Send();
    const auto start = std::chrono::steady_clock::now();
    RunFrames(1);
    EXPECT_TRUE(request->IsDone());
    EXPECT_THAT(request->Error(), HasSubstr("timed out"));
    // The bound lies between the request's own 0.3 seconds and the default of 30, with room for a
    // slow machine. Passing it shows that the frame waited for the request's timeout and not for
    // the default.
    EXPECT_LT(SecondsSince(start), 10.0);  // the default timeout is 30 s
    EXPECT_EQ(engine::Time::frameCount(), 1);
}

// Component whose routine sends a request, awaits it and copies the outcome into public fields,
// which the test polls between frames.
class Fetcher : public engine::Component {
public:
    bool finished = false;
    WebRequestResult result = WebRequestResult::InProgress;
    std::string text;

    // Takes the shared pointer by value, so the coroutine frame owns a copy across the await. A
    // reference would dangle, since the caller passes a temporary.
    engine::Routine Fetch(std::shared_ptr<WebRequest> request) {
        request->Send();
        co_await request;
        result = request->Result();
        text = request->Text();
        // Set last, so that whoever sees finished also finds result and text filled in.
        finished = true;
    }
};

TEST_F(WebRequestTest, ARoutineAwaitsTheRequest) {
    auto& fetcher = engine::GameObject::Create("Fetcher").AddComponent<Fetcher>();
    fetcher.StartRoutine(fetcher.Fetch(WebRequest::Get(Url("/echo"))));
    EXPECT_FALSE(fetcher.finished);
    // Every poll runs one frame, because the routine needs frames to go on; waiting without
    // running them would not get it past the await.
    ASSERT_TRUE(testing_support::WaitFor([&] {
        RunFrames(1);
        return fetcher.finished;
    }));
    EXPECT_EQ(fetcher.result, WebRequestResult::Success);
    EXPECT_EQ(fetcher.text, "hello");
}

TEST_F(WebRequestTest, AFileDownloadLandsWhole) {
    // The test does not create these nested folders, so the download has to make them before it
    // can store the file.
    const fs::path folder = DataFolder() / "quillonads" / "4133";
    const fs::path target = folder / "trailer.mp4";
    auto request = WebRequest::GetFile(Url("/file"), target);
    request->Send();
    ASSERT_TRUE(Done(request));
    EXPECT_EQ(request->Result(), WebRequestResult::Success);
    EXPECT_EQ(engine::ReadWholeFile(target), Payload(300 * 1024));
    // The body of a successful download goes to the file and is not kept in memory as well.
    EXPECT_EQ(request->Text(), "");
    // Comparing the complete listing also catches a temporary file left beside the target under
    // whatever name.
    EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"trailer.mp4"});
}

TEST_F(WebRequestTest, AFailedDownloadLeavesTheOldFileAndNoTemporaryFile) {
    const fs::path target = DataFolder() / "video.mp4";
    // Three failures follow on this same target: a body cut short, an HTTP error and a refused
    // connection. After each one the old content has to be intact, so a partial body must not be
    // written straight over it.
    ASSERT_TRUE(engine::WriteFileAtomically(target, "old video"));

    auto cut = WebRequest::GetFile(Url("/partial"), target);
    cut->Send();
    ASSERT_TRUE(Done(cut));
    EXPECT_EQ(cut->Result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(engine::ReadWholeFile(target), "old video");

    auto missing = WebRequest::GetFile(Url("/missing"), target);
    missing->Send();
    ASSERT_TRUE(Done(missing));
    EXPECT_EQ(missing->Result(), WebRequestResult::ProtocolError);
    EXPECT_EQ(missing->Error(), "HTTP/1.1 404 Not Found");
    // The body of an error answer goes to Text, not to the target file, even though the request is
    // a download.
    EXPECT_EQ(missing->Text(), R"({"detail":"Not Found"})");
    EXPECT_EQ(engine::ReadWholeFile(target), "old video");

    auto refused =
        WebRequest::GetFile("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/", target);
    refused->Send();
    ASSERT_TRUE(Done(refused));
    EXPECT_EQ(refused->Result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(engine::ReadWholeFile(target), "old video");

    std::vector<std::string> files = FilesIn(DataFolder());
    // Counts just the names that contain ".part" and does not compare the whole listing, since the
    // data folder may hold other files of the process.
    EXPECT_EQ(std::count_if(
                  files.begin(), files.end(),
                  [](const std::string& name) { return name.find(".part") != std::string::npos; }),
              0);
}

TEST_F(WebRequestTest, AFileThatCannotBeWrittenIsADataProcessingError) {
    const fs::path target = DataFolder() / "occupied";
    // The subfolder makes the target a folder with content, which a rename cannot replace with a
    // file. The server answers normally, so the failure has to come from storing the file.
    fs::create_directories(target / "inside");  // a folder stands where the file should go
    auto request = WebRequest::GetFile(Url("/file"), target);
    request->Send();
    ASSERT_TRUE(Done(request));
    EXPECT_EQ(request->Result(), WebRequestResult::DataProcessingError);
    EXPECT_THAT(request->Error(), HasSubstr(target.string()));
    EXPECT_TRUE(fs::is_directory(target / "inside"));

    // Here the obstacle is the parent: a plain file stands where a folder is needed, so the
    // target's folder cannot be created.
    const fs::path blocked = DataFolder() / "plain-file";
    ASSERT_TRUE(engine::WriteFileAtomically(blocked, "x"));
    auto underFile = WebRequest::GetFile(Url("/file"), blocked / "video.mp4");
    underFile->Send();
    ASSERT_TRUE(Done(underFile));
    EXPECT_EQ(underFile->Result(), WebRequestResult::DataProcessingError);
}

TEST_F(WebRequestTest, AnInvalidHeaderFailsWithoutShowingItsValue) {
    auto request = WebRequest::Get(Url("/echo"));
    // The line break would end the signature header early and turn the rest into a header of its
    // own.
    request->SetRequestHeader("signature", std::string(kSecret) + "\r\nX-Injected: 1");
    request->Send();
    ASSERT_TRUE(Done(request));
    EXPECT_EQ(request->Result(), WebRequestResult::DataProcessingError);
    EXPECT_EQ(request->Error(), "Invalid request header \"signature\"");
    // Rejection has to happen before anything is sent. The error text above names the header but
    // leaves out the value, which may be confidential.
    EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(WebRequestTest, RedirectsKeepHeadersOnlyOnTheSameOrigin) {
    auto same = WebRequest::Get(Url("/redirect-same"));
    same->SetRequestHeader("signature", kSecret);
    same->Send();
    ASSERT_TRUE(Done(same));
    EXPECT_EQ(same->Result(), WebRequestResult::Success);
    EXPECT_EQ(same->Text(), "hello");
    EXPECT_EQ(same->FinalUrl(), Url("/echo"));
    // The last recorded request is the second hop, to /echo, so this checks that the header was
    // sent again after the redirect.
    EXPECT_EQ(server_.LastRequest().Header("signature"), kSecret);

    auto other = WebRequest::Get(Url("/redirect-other"));
    other->SetRequestHeader("signature", kSecret);
    other->Send();
    ASSERT_TRUE(Done(other));
    EXPECT_EQ(other->Result(), WebRequestResult::Success);
    EXPECT_EQ(other->Text(), "hello");
    // The target proves that the redirect to the other host name was followed, so the missing
    // header below is not just the result of a request that was never made.
    EXPECT_EQ(server_.LastRequest().target, "/echo");
    EXPECT_FALSE(server_.LastRequest().HasHeader("signature"));
}

// Runs four cases in a row against one server, because the count at the end covers them all. With
// a limit of 5 the loop makes the first request plus five follow-ups, 6 in total.
TEST_F(WebRequestTest, RedirectLimitsAndPostAnswers) {
    auto loop = WebRequest::Get(Url("/redirect-loop"));
    loop->Send();
    ASSERT_TRUE(Done(loop));
    EXPECT_EQ(loop->Result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(loop->Error(), "Maximum (5) redirects followed");

    auto ftp = WebRequest::Get(Url("/redirect-ftp"));
    ftp->Send();
    ASSERT_TRUE(Done(ftp));
    EXPECT_EQ(ftp->Result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(ftp->Error(), "Redirect to an unsupported address refused");

    auto none = WebRequest::Get(Url("/redirect-same"));
    // With a limit of 0 a redirect is not an error: the 302 itself is handed to the caller as a
    // success.
    none->SetRedirectLimit(0);
    none->Send();
    ASSERT_TRUE(Done(none));
    EXPECT_EQ(none->Result(), WebRequestResult::Success);
    EXPECT_EQ(none->ResponseCode(), 302);

    auto post = WebRequest::PostForm(Url("/post-redirect"), {{"rating", "5"}});
    post->Send();
    ASSERT_TRUE(Done(post));
    EXPECT_EQ(post->Result(), WebRequestResult::Success);
    // The 303 comes back as the final answer. A followed redirect would show 200 here and would
    // raise the count below to 10.
    EXPECT_EQ(post->ResponseCode(), 303);
    EXPECT_EQ(server_.Requests().size(), 9u);  // 6 for the loop, 1, 1, 1
}

TEST_F(WebRequestTest, AbortEndsATransferInFlight) {
    auto request = WebRequest::Get(Url("/hold"));
    request->Send();
    // Makes sure that the transfer has reached the server, so that Abort hits one in flight and
    // not one still waiting to start.
    ASSERT_TRUE(testing_support::WaitFor([&] { return server_.Holding() == 1; }));
    request->Abort();
    ASSERT_TRUE(Done(request));
    EXPECT_EQ(request->Result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(request->Error(), "Request aborted");
}

TEST_F(WebRequestTest, ProcessEndWithARequestInFlightCompletesIt) {
    auto held = WebRequest::Get(Url("/hold"));
    // Far longer than the test should take, so that a timeout cannot be mistaken for the end of
    // the process as the cause of completion.
    held->SetTimeout(120);
    held->Send();
    auto queued = std::vector<std::shared_ptr<WebRequest>>{};
    for (int i = 0; i < 6; ++i) {  // more than the workers: some wait in the queue
        queued.push_back(WebRequest::Get(Url("/hold")));
        queued.back()->SetTimeout(120);
        queued.back()->Send();
    }
    // Asks for at least one, since how many handlers are parked at once depends on how many
    // transfers run in parallel.
    ASSERT_TRUE(testing_support::WaitFor([&] { return server_.Holding() >= 1; }));
    Relaunch();  // ends the process
    // No wait comes before this: by the time Relaunch returns, both running and queued requests
    // must be complete. The shared pointers held here let the test read them after their process
    // has ended.
    EXPECT_TRUE(held->IsDone());
    EXPECT_EQ(held->Result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(held->Error(), "Request aborted");
    for (const auto& request : queued) {
        EXPECT_TRUE(request->IsDone());
        EXPECT_EQ(request->Result(), WebRequestResult::ConnectionError);
    }
}

TEST_F(WebRequestTest, AnEndlessBodyStopsAtTheDefaultLimitWithinTheTimeout) {
    auto warmUp = WebRequest::Get(Url("/echo"));  // starts a worker, initialises curl
    warmUp->Send();
    ASSERT_TRUE(Done(warmUp));
    auto request = WebRequest::Get(Url("/endless"));
    request->SetTimeout(5);
    // Measured after the warm-up request, so that one-time costs of the first transfer do not
    // count as growth.
    const std::size_t before = testing_support::ResidentBytesOf();
    const auto start = std::chrono::steady_clock::now();
    request->Send();
    const std::size_t peak = PeakResidentUntilDone(request);
    const double seconds = SecondsSince(start);

    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(request->Result(), WebRequestResult::DataProcessingError) << request->Error();
    EXPECT_EQ(request->Error(), "The answer is larger than the limit of 4194304 bytes");
    EXPECT_LE(request->Text().size(), kDefaultBodyLimit);
    // Must stay under the request's timeout of 5 seconds; together with the result kind this shows
    // that the size limit ended the transfer and not the clock.
    EXPECT_LT(seconds, 5.0);
    // What the transfer kept: the body up to the limit, its copy in the result and curl's buffers.
    constexpr std::size_t kMargin = 64 * 1024 * 1024;
    // The sizes are unsigned, so subtracting min(peak, before) gives 0 and not a huge number if
    // memory shrank. The bound is 4 + 64 = 68 MiB, well below the 128 MiB that /endless sends
    // before it stalls, so a client that kept the whole body would exceed it.
    EXPECT_LT(peak - std::min(peak, before), kDefaultBodyLimit + kMargin)
        << "peak " << peak << " before " << before;
    std::cout << "endless body: stopped after " << seconds << " s, resident memory grew by "
              << (peak - std::min(peak, before)) / 1024 << " KiB\n";
}

TEST_F(WebRequestTest, EachMethodStopsAtItsOwnLimit) {
    const fs::path folder = DataFolder() / "downloads";
    const fs::path target = folder / "video.mp4";
    ASSERT_TRUE(engine::WriteFileAtomically(target, "old video"));
    struct Case {
        std::shared_ptr<WebRequest> request;
        std::uint64_t limit;
    };
    // Covers bodies without an announced length, after a redirect and with an announced length, in
    // memory and as a file. The limits all differ, so the number in the error text shows that each
    // request used its own.
    const std::vector<Case> cases = {
        {WebRequest::Get(Url("/endless")), 256 * 1024},
        {WebRequest::Get(Url("/redirect-endless")), 300 * 1024},
        {WebRequest::Get(Url("/announced-huge")), 1024 * 1024},
        {WebRequest::GetFile(Url("/endless"), target), 512 * 1024},
        {WebRequest::GetFile(Url("/announced-huge"), target), 2 * 1024 * 1024},
    };
    for (const Case& c : cases) {
        c.request->SetBodyLimit(c.limit);
        c.request->SetTimeout(10);
        const auto start = std::chrono::steady_clock::now();
        c.request->Send();
        ASSERT_TRUE(Done(c.request)) << c.request->Url();
        EXPECT_LT(SecondsSince(start), 10.0) << c.request->Url();
        EXPECT_EQ(c.request->Result(), WebRequestResult::DataProcessingError) << c.request->Url();
        EXPECT_EQ(c.request->Error(), engine::BodyLimitError(c.limit)) << c.request->Url();
        EXPECT_THAT(c.request->Error(), HasSubstr(std::to_string(c.limit)));
        EXPECT_LE(c.request->Text().size(), c.limit);
    }
    // A download past its limit leaves the old file and no temporary file.
    EXPECT_EQ(engine::ReadWholeFile(target), "old video");
    EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"video.mp4"});
}

TEST_F(WebRequestTest, ProcessDefaultLimitsApplyByMethod) {
    // Relies on the defaults being untouched when the test starts.
    EXPECT_EQ(WebRequest::Defaults().bodyLimitBytes, kDefaultBodyLimit);
    // The first value limits answers kept in memory, the second limits downloads to a file. The
    // same 300 KiB answer therefore has to fail with a different number in each error.
    WebRequest::SetDefaultBodyLimits(100 * 1024, 200 * 1024);
    auto small = WebRequest::Get(Url("/file"));  // 300 KiB
    auto file = WebRequest::GetFile(Url("/file"), DataFolder() / "f.bin");
    auto endless = WebRequest::GetFile(Url("/endless"), DataFolder() / "g.bin");
    for (const auto& request : {small, file, endless}) {
        request->Send();
        ASSERT_TRUE(Done(request));
    }
    EXPECT_EQ(small->Error(), engine::BodyLimitError(100 * 1024));
    EXPECT_EQ(file->Error(), engine::BodyLimitError(200 * 1024));
    EXPECT_EQ(endless->Error(), engine::BodyLimitError(200 * 1024));

    WebRequest::SetDefaultBodyLimits(0, 400 * 1024);  // 0 keeps the memory limit
    EXPECT_EQ(WebRequest::Defaults().bodyLimitBytes, 100u * 1024);
    // Writes to the path whose first download failed at 200 KiB; with 400 KiB allowed, the same
    // 300 KiB now has to arrive whole.
    auto fits = WebRequest::GetFile(Url("/file"), DataFolder() / "f.bin");
    fits->Send();
    ASSERT_TRUE(Done(fits));
    EXPECT_EQ(fits->Result(), WebRequestResult::Success) << fits->Error();
    EXPECT_EQ(engine::ReadWholeFile(DataFolder() / "f.bin"), Payload(300 * 1024));
}

TEST_F(WebRequestTest, TheTotalTimeoutHoldsAgainstATricklingBody) {
    // Runs once in memory and once as a file download, since the timeout has to hold for both.
    for (const bool download : {false, true}) {
        auto request = download ? WebRequest::GetFile(Url("/trickle"), DataFolder() / "t.bin")
                                : WebRequest::Get(Url("/trickle"));
        request->SetTimeout(1);
        const auto start = std::chrono::steady_clock::now();
        request->Send();
        ASSERT_TRUE(Done(request));
        const double seconds = SecondsSince(start);
        EXPECT_EQ(request->Result(), WebRequestResult::ConnectionError) << download;
        EXPECT_THAT(request->Error(), HasSubstr("timed out"));
        // The lower bound shows that the transfer really ran until its timeout and was not cut off
        // early; 0.9 instead of 1 leaves room for timer inaccuracy.
        EXPECT_GE(seconds, 0.9);
        EXPECT_LT(seconds, 3.0);
    }
    EXPECT_FALSE(fs::exists(DataFolder() / "t.bin"));
}

TEST_F(WebRequestTest, EndlessHeadersAreADataProcessingError) {
    auto request = WebRequest::Get(Url("/many-headers"));
    request->Send();
    ASSERT_TRUE(Done(request));
    EXPECT_EQ(request->Result(), WebRequestResult::DataProcessingError);
    // Headers have a limit of their own, 64 KiB, apart from the body limit, so an answer with a
    // tiny body can still be refused.
    EXPECT_EQ(request->Error(), "The answer's headers are larger than the limit of 65536 bytes");
}

// Counterpart of WebRequestTest for HTTPS. Certificates and server sit behind pointers because
// they need the data folder, which is used only once the base SetUp has run.
class WebRequestTlsTest : public testing_support::TestProcess {
protected:
    void SetUp() override {
        TestProcess::SetUp();
        // The order matters: the process provides the folder, the certificates are written into
        // it, and the server is built from the resulting files.
        certificates_ = std::make_unique<testing_support::TestCertificates>(DataFolder() / "pki");
        server_ = std::make_unique<LoopbackServer>(certificates_->certFile, certificates_->keyFile);
        AddRoutes(*server_);
        server_->Start();
    }
    void TearDown() override {
        // The process goes down first, while the server still exists, and only then is the server
        // destroyed.
        TestProcess::TearDown();
        server_.reset();
    }

    std::unique_ptr<testing_support::TestCertificates> certificates_;
    std::unique_ptr<LoopbackServer> server_;
};

TEST_F(WebRequestTlsTest, HttpsWithTheTestCaWorks) {
    auto request =
        WebRequest::Get(engine::BuildURL(server_->BaseURL(), "/echo", {{"pid", "4127"}}));
    request->SetCaBundle(certificates_->caFile);
    request->SetRequestHeader("signature", kSecret);
    request->Send();
    ASSERT_TRUE(Done(request));
    EXPECT_EQ(request->Result(), WebRequestResult::Success) << request->Error();
    EXPECT_EQ(request->Text(), "hello");
    EXPECT_EQ(server_->LastRequest().target, "/echo?pid=4127");
    EXPECT_EQ(server_->LastRequest().Header("signature"), kSecret);
}

TEST_F(WebRequestTlsTest, TheProcessDefaultCaBundleApplies) {
    // The request below sets no bundle itself, so the handshake can succeed only if the process
    // default is applied.
    WebRequest::SetDefaultCaBundle(certificates_->caFile);
    auto request =
        WebRequest::PostForm(server_->BaseURL() + "/form", {{"rating", "5"}, {"review", ""}});
    request->Send();
    ASSERT_TRUE(Done(request));
    EXPECT_EQ(request->Result(), WebRequestResult::Success) << request->Error();
    // A field with an empty value is still sent, as its name and an equals sign.
    EXPECT_EQ(server_->LastRequest().body, "rating=5&review=");
}

TEST_F(WebRequestTlsTest, AWrongCaIsAConnectionError) {
    for (const fs::path& bundle : {certificates_->otherCaFile, fs::path()}) {
        auto request = WebRequest::Get(server_->BaseURL() + "/echo");
        request->SetCaBundle(bundle);  // an unrelated authority, then the system store
        request->Send();
        ASSERT_TRUE(Done(request));
        EXPECT_EQ(request->Result(), WebRequestResult::ConnectionError) << bundle;
        // A status line would mean that an HTTP answer had been read, although the server's
        // certificate should have been rejected before that.
        EXPECT_THAT(request->Error(), Not(HasSubstr("HTTP/")));
        EXPECT_FALSE(request->Error().empty());
    }
    // The server has recorded nothing, so the requests and their headers were not sent over a
    // connection that failed verification.
    EXPECT_TRUE(server_->Requests().empty());
}

TEST_F(WebRequestTlsTest, AFileDownloadOverHttps) {
    const fs::path target = DataFolder() / "v.bin";
    auto request = WebRequest::GetFile(server_->BaseURL() + "/file", target);
    request->SetCaBundle(certificates_->caFile);
    request->Send();
    ASSERT_TRUE(Done(request));
    EXPECT_EQ(request->Result(), WebRequestResult::Success) << request->Error();
    EXPECT_EQ(engine::ReadWholeFile(target), Payload(300 * 1024));
}

}  // namespace
