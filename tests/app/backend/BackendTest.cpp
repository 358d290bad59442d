/*
 * Runs the back end inside the test process and checks its answers over real sockets. The fixture
 * creates a Backend over a copy of the sample data, binds it to a free port and serves it on a
 * second thread while the test sends requests from the first. Most checks go through an HTTP
 * client; raw connections take over where framing, pipelining or refused heads matter. Stopping
 * has a fixed order: stop the server, join its thread, then destroy it. Tests that need other
 * limits restart the server with changed options over the same folder.
 */
#include "app/backend/Backend.h"

#include <gmock/gmock.h>
#include <httplib.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <thread>

#include "app/backend/BackendTestData.h"
#include "support/RawConnection.h"
#include "support/TestProcess.h"

namespace {

using namespace lasso::backend;
using backend_test::kSignature;
using backend_test::kUserId;
using testing_support::GetRequest;
using testing_support::RawConnection;
using testing_support::RawResponse;

// Deterministic bytes for files.
std::string Payload(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        // The second term breaks the 256-byte period that i * 131 alone would have: byte 0 is 0
        // but byte 256 is 1. A slice taken from the wrong offset therefore does not match by
        // accident.
        bytes[i] = static_cast<char>((i * 131 + i / 251) & 0xFF);
    }
    return bytes;
}

// The back end in this test process, on a free port, over a copy of the sample data.
class BackendTest : public testing::Test {
protected:
    void SetUp() override {
        data_ = backend_test::CopySampleData(folder_.Path());
        // Two ways out of the files folder: "loop" leads back to the data folder, and "escape.mp4"
        // points straight at the signatures. ServesCampaignFilesAndRefusesPathTricks requests
        // both.
        std::filesystem::create_directory_symlink(data_, data_ / "files" / "loop");
        std::filesystem::create_symlink(data_ / "signatures.json", data_ / "files" / "escape.mp4");
        Start(DefaultOptions());
    }
    void TearDown() override { Shutdown(); }

    // Tests with special limits start from these options and change only what they need. Port 0
    // lets the system choose a free port, so runs side by side do not collide.
    Options DefaultOptions() const {
        Options options;
        options.port = 0;
        options.data = data_;
        options.quiet = true;
        return options;
    }
    // A failed ASSERT leaves only this function, possibly with no backend or thread, which is why
    // Shutdown() checks for both.
    void Start(const Options& options) {
        std::string error;
        backend_ = Backend::Create(options, &error);
        ASSERT_TRUE(backend_) << error;
        // Binding comes before the thread starts, so the port is known here and the client can be
        // built without waiting for Serve().
        port_ = backend_->Bind();
        ASSERT_GT(port_, 0);
        // The thread uses backend_ through this, so the pointer must not be reset or replaced
        // until the thread has been joined.
        serving_ = std::thread([this] { backend_->Serve(); });
        client_ = std::make_unique<httplib::Client>("127.0.0.1", port_);
        client_->set_url_encode(false);  // send each path exactly as written
    }
    // Stop() makes Serve() return, the join waits for that, and only then is the object destroyed.
    // Destroying or reassigning a thread that is still joinable would end the whole program. The
    // checks also make a second call harmless.
    void Shutdown() {
        if (backend_) {
            backend_->Stop();
        }
        if (serving_.joinable()) {
            serving_.join();
        }
        client_.reset();
        backend_.reset();
    }
    // The folder is kept, so reviews stored before a restart remain; only the options, the port
    // and the client are new.
    void Restart(const Options& options) {
        Shutdown();
        Start(options);
    }

    // The signature can be replaced to test refusals, while the user id stays valid, so that the
    // signature is the only fault.
    httplib::Headers Signed(const char* signature = kSignature) {
        return {{"signature", signature}, {"userid", kUserId}};
    }
    // Status of a GET (0 when there was no answer).
    int GetStatus(const std::string& path, const httplib::Headers& headers) {
        const auto result = client_->Get(path.c_str(), headers);
        return result ? result->status : 0;
    }
    // The body goes out as given, already form-encoded. That lets a test send broken escapes and
    // repeated fields, which a form helper would not produce.
    httplib::Result PostReview(const std::string& body, httplib::Headers headers,
                               const std::string& query = "?pid=4127&platform=Google&version=0.1.0",
                               const char* type = "application/x-www-form-urlencoded") {
        return client_->Post(("/review/add" + query).c_str(), headers, body, type);
    }

    // Declared first and so destroyed last, after everything that works on files inside it.
    testing_support::TempFolder folder_;
    std::filesystem::path data_;
    std::unique_ptr<Backend> backend_;
    int port_ = 0;
    std::thread serving_;
    std::unique_ptr<httplib::Client> client_;
};

TEST_F(BackendTest, ServesTheProjectDocumentOfEachPlatform) {
    for (const std::string platform : {"Google", "Apple", "Amazon"}) {
        const auto result = client_->Get(
            ("/lum/project?pid=4127&platform=" + platform + "&version=0.1.0").c_str(), Signed());
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 200);
        EXPECT_EQ(result->body, backend_test::SampleDocument(platform));
        EXPECT_EQ(result->get_header_value("Content-Type"), "application/json");
    }
    // Leading zeros name the same project, so the pid is taken as a number and not as a piece of
    // text.
    EXPECT_EQ(GetStatus("/lum/project?pid=004127&platform=Google&version=0.1.0", Signed()), 200);
}

TEST_F(BackendTest, AnswersProjectRequestsByTheirFaults) {
    // A missing, wrong or repeated signature is 401, even when one of two copies is right.
    // Missing, malformed or repeated parameters are 400, and a well-formed request without a
    // document is 404. That is why "google" gives 400 but "UDP" gives 404: the first is no
    // accepted platform name, the second is one without a sample document. An unknown extra
    // parameter does no harm.
    const std::vector<std::tuple<std::string, httplib::Headers, int>> cases = {
        {"/lum/project?pid=4127&platform=Google&version=0.1.0", {}, 401},
        {"/lum/project?pid=4127&platform=Google&version=0.1.0", Signed("wrong"), 401},
        {"/lum/project?pid=4127&platform=Google&version=0.1.0",
         {{"signature", "wrong"}, {"signature", kSignature}},
         401},
        {"/lum/project?pid=4127&platform=Google&version=0.1.0",
         Signed("LR-SAMPLE-SIGNATURE-0123456789ABCDEFGHIJ"), 401},
        {"/lum/project?platform=Google&version=0.1.0", Signed(), 400},
        {"/lum/project?pid=abc&platform=Google&version=0.1.0", Signed(), 400},
        {"/lum/project?pid=..%2F..%2Fsignatures&platform=Google&version=0.1.0", Signed(), 400},
        {"/lum/project?pid=4127&pid=4128&platform=Google&version=0.1.0", Signed(), 400},
        {"/lum/project?pid=4127&platform=google&version=0.1.0", Signed(), 400},
        {"/lum/project?pid=4127&platform=Google%2F..%2F..&version=0.1.0", Signed(), 400},
        {"/lum/project?pid=4127&platform=Google", Signed(), 400},
        {"/lum/project?pid=4127&platform=Google&version=", Signed(), 400},
        {"/lum/project?pid=4127&platform=Google&version=%zz", Signed(), 400},
        {"/lum/project?pid=4127&platform=UDP&version=0.1.0", Signed(), 404},
        {"/lum/project?pid=9999&platform=Google&version=0.1.0", Signed(), 404},
        {"/lum/project?pid=4127&platform=Google&version=0.1.0&extra=1", Signed(), 200},
    };
    for (const auto& [path, headers, status] : cases) {
        const auto result = client_->Get(path.c_str(), headers);
        ASSERT_TRUE(result) << path;
        EXPECT_EQ(result->status, status) << path;
        if (status != 200) {
            // Parsing without exceptions turns a body that is not JSON into a discarded value.
            // contains() is false for it, so the test reports the path instead of ending with a
            // throw.
            const auto body = nlohmann::json::parse(result->body, nullptr, false);
            EXPECT_TRUE(body.contains("detail")) << path << " " << result->body;
        }
    }
}

TEST_F(BackendTest, StoresAReviewAndListsIt) {
    // The plus signs and %21 must be decoded before storing: the list below has to show "Too hard
    // on level 3!".
    const auto added = PostReview("rating=2&review=Too+hard+on+level+3%21", Signed());
    ASSERT_TRUE(added);
    EXPECT_EQ(added->status, 200);
    EXPECT_EQ(nlohmann::json::parse(added->body),
              nlohmann::json({{"message", "Review added"}, {"detail", "1"}}));
    // An empty text is a valid review as long as the field is present. This line checks only that
    // an answer came; the count of two below proves that it was stored.
    ASSERT_TRUE(PostReview("rating=5&review=", Signed(), "?pid=4127&platform=Apple&version=0.2.0"));

    const auto listed = client_->Get("/review/list?pid=4127", Signed());
    ASSERT_TRUE(listed);
    ASSERT_EQ(listed->status, 200);
    const auto reviews = nlohmann::json::parse(listed->body).at("Reviews");
    ASSERT_EQ(reviews.size(), 2u);
    EXPECT_EQ(reviews[0]["Id"], 1);
    EXPECT_EQ(reviews[0]["ProjectId"], 4127);
    EXPECT_EQ(reviews[0]["Platform"], "Google");
    EXPECT_EQ(reviews[0]["Version"], "0.1.0");
    EXPECT_EQ(reviews[0]["UserId"], kUserId);
    EXPECT_EQ(reviews[0]["Rating"], 2);
    EXPECT_EQ(reviews[0]["Review"], "Too hard on level 3!");
    // Checks the form only, a UTC time in whole seconds, since the value depends on when the test
    // runs.
    EXPECT_THAT(reviews[0]["CreatedAt"].get<std::string>(),
                testing::MatchesRegex("[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}Z"));
    EXPECT_EQ(reviews[1]["Platform"], "Apple");
    EXPECT_EQ(reviews[1]["Review"], "");

    // The platform is an optional filter here, whereas the pid is required. A project without
    // reviews gives an empty list and not an error.
    const auto apple = client_->Get("/review/list?pid=4127&platform=Apple", Signed());
    ASSERT_TRUE(apple);
    EXPECT_EQ(nlohmann::json::parse(apple->body).at("Reviews").size(), 1u);
    const auto other = client_->Get("/review/list?pid=4128", Signed());
    ASSERT_TRUE(other);
    EXPECT_EQ(nlohmann::json::parse(other->body).at("Reviews").size(), 0u);
    EXPECT_EQ(GetStatus("/review/list?pid=4127", {}), 401);
    EXPECT_EQ(GetStatus("/review/list", Signed()), 400);
    EXPECT_EQ(GetStatus("/review/list?pid=4127&platform=Windows", Signed()), 400);
}

TEST_F(BackendTest, RefusesBadReviews) {
    // One field is too long while the body as a whole is not: 16 + 4097 = 4113 bytes give 400, and
    // the 70000-letter review in the table gives 413.
    const std::string tooLong = "rating=1&review=" + std::string(4097, 'a');
    // An empty query or a null type stands for the valid default, so each row shows just its
    // fault. Ratings 0 and 6 lie on either side of the allowed 1 to 5. %FF is not valid UTF-8, and
    // %00 would put a NUL into the text. The user id ending in "!" has 32 characters, like the
    // valid one in ReviewsPastTheLimitAre429, so only that character is wrong.
    const std::vector<std::tuple<std::string, httplib::Headers, std::string, const char*, int>>
        cases = {
            {"rating=5&review=x", {{"userid", kUserId}}, "", nullptr, 401},
            {"rating=5&review=x", Signed("nope"), "", nullptr, 401},
            {"rating=0&review=x", Signed(), "", nullptr, 400},
            {"rating=6&review=x", Signed(), "", nullptr, 400},
            {"rating=five&review=x", Signed(), "", nullptr, 400},
            {"rating=4&rating=5&review=x", Signed(), "", nullptr, 400},
            {"review=x", Signed(), "", nullptr, 400},
            {"rating=4&review=a&review=b", Signed(), "", nullptr, 400},
            {"rating=4&review=%FF", Signed(), "", nullptr, 400},
            {"rating=4&review=a%00b", Signed(), "", nullptr, 400},
            {"rating=4&review=%zz", Signed(), "", nullptr, 400},
            {tooLong, Signed(), "", nullptr, 400},
            {"rating=5&review=x", {{"signature", kSignature}}, "", nullptr, 400},
            {"rating=5&review=x",
             {{"signature", kSignature}, {"userid", "short"}},
             "",
             nullptr,
             400},
            {"rating=5&review=x",
             {{"signature", kSignature}, {"userid", "AbCdEfGhIjKlMnOpQrStUvWxYz01234!"}},
             "",
             nullptr,
             400},
            {"rating=5&review=x", Signed(), "?pid=4127&platform=Google", nullptr, 400},
            {"rating=5&review=x", Signed(), "?pid=x&platform=Google&version=1", nullptr, 400},
            {"rating=5&review=x", Signed(), "", "text/plain", 415},
            {"rating=5&review=" + std::string(70000, 'a'), Signed(), "", nullptr, 413},
        };
    for (const auto& [body, headers, query, type, status] : cases) {
        const auto result = PostReview(
            body, headers, query.empty() ? "?pid=4127&platform=Google&version=0.1.0" : query,
            type != nullptr ? type : "application/x-www-form-urlencoded");
        // The cut keeps the very long bodies out of the failure message.
        ASSERT_TRUE(result) << body.substr(0, 40);
        EXPECT_EQ(result->status, status) << body.substr(0, 40) << " " << query;
    }
    // No refused request may leave a row behind. This catches a fault that is answered with an
    // error only after the review was stored.
    const auto listed = client_->Get("/review/list?pid=4127", Signed());
    ASSERT_TRUE(listed);
    EXPECT_EQ(nlohmann::json::parse(listed->body).at("Reviews").size(), 0u);
}

TEST_F(BackendTest, ServesCampaignFilesAndRefusesPathTricks) {
    // No signature is sent: campaign files are served without one, unlike the project and review
    // routes.
    const auto video = client_->Get("/files/stampede-valley-15s.mp4");
    ASSERT_TRUE(video);
    EXPECT_EQ(video->status, 200);
    EXPECT_EQ(video->body, engine::ReadWholeFile(data_ / "files" / "stampede-valley-15s.mp4"));
    EXPECT_EQ(video->get_header_value("Content-Type"), "video/mp4");

    // A name that is unacceptable in itself, such as one with a slash, a backslash, a NUL or a
    // leading dot, is 400. An acceptable name with no servable file behind it is 404. So
    // "loop/signatures.json" fails for its slash, while "loop" passes the name check and fails as
    // a folder.
    const std::vector<std::pair<std::string, int>> cases = {
        {"/files/../signatures.json", 400},
        {"/files/..%2Fsignatures.json", 400},
        {"/files/%2e%2e%2fsignatures.json", 400},
        {"/files/%2E%2E/signatures.json", 400},
        {"/files/..%5Csignatures.json", 400},
        {"/files/loop/signatures.json", 400},
        {"/files/%2Fetc%2Fpasswd", 400},
        {"/files/a%00b", 400},
        {"/files/.hidden", 400},
        {"/files/", 400},
        {"/files/escape.mp4", 404},  // a link that points outside the folder
        {"/files/loop", 404},        // a folder, not a file
        {"/files/missing.mp4", 404},
        {"/signatures.json", 404},
        {"/reviews.sqlite3", 404},
    };
    for (const auto& [path, status] : cases) {
        const auto result = client_->Get(path.c_str());
        ASSERT_TRUE(result) << path;
        EXPECT_EQ(result->status, status) << path;
        // The right status is not enough, as the body must not carry the signatures file either.
        EXPECT_THAT(result->body, testing::Not(testing::HasSubstr(kSignature))) << path;
    }
}

TEST_F(BackendTest, ServesSingleRangesAndAnswersSeveralWithTheWholeFile) {
    const std::string file = Payload(100000);
    ASSERT_TRUE(engine::WriteFileAtomically(data_ / "files" / "big.bin", file));
    // first and length select the part of the file that the body must equal. For 416 they stay 0
    // and are not used.
    struct Case {
        std::string range;
        int status;
        std::size_t first = 0;
        std::size_t length = 0;
        std::string contentRange;
    };
    // The last byte is number 99999, so "-10" means 99990 to 99999, the same as "99990-", and a
    // start at 100000 lies just past the end and gives 416. Several ranges, an unreadable range or
    // another unit give the whole file with 200.
    const std::vector<Case> cases = {
        {"bytes=0-99", 206, 0, 100, "bytes 0-99/100000"},
        {"bytes=99990-", 206, 99990, 10, "bytes 99990-99999/100000"},
        {"bytes=-10", 206, 99990, 10, "bytes 99990-99999/100000"},
        {"bytes=50000-50000", 206, 50000, 1, "bytes 50000-50000/100000"},
        {"bytes=0-99999", 206, 0, 100000, "bytes 0-99999/100000"},
        {"bytes=0-99, 200-299", 200, 0, 100000, ""},
        {"bytes=0-99,0-99,0-99", 200, 0, 100000, ""},
        {"bytes=0-5,9-3", 200, 0, 100000, ""},
        {"bytes=0-, 5-", 200, 0, 100000, ""},
        {"bytes=99999-, 0-9", 200, 0, 100000, ""},
        {"bytes=-100, 0-0", 200, 0, 100000, ""},
        {"bytes=abc", 200, 0, 100000, ""},
        {"items=0-5", 200, 0, 100000, ""},
        {"bytes=100000-", 416, 0, 0, "bytes */100000"},
    };
    // All on one kept-alive connection: an answer with more or fewer bytes than it announces
    // would garble the ones after it.
    RawConnection connection(port_);
    ASSERT_TRUE(connection.Connected());
    for (const Case& c : cases) {
        ASSERT_TRUE(connection.Send(GetRequest("/files/big.bin", {"Range: " + c.range})));
        const std::optional<RawResponse> answer = connection.ReadResponse();
        ASSERT_TRUE(answer) << c.range;
        EXPECT_EQ(answer->status, c.status) << c.range;
        // The announced length is compared with the bytes received for the 416 answers too.
        EXPECT_EQ(answer->Header("Content-Length"), std::to_string(answer->body.size()));
        EXPECT_EQ(answer->Header("Content-Range"), c.contentRange) << c.range;
        if (c.status == 416) {
            EXPECT_TRUE(nlohmann::json::parse(answer->body).contains("detail"));
        } else {
            EXPECT_EQ(answer->body, file.substr(c.first, c.length)) << c.range;
            EXPECT_EQ(answer->Header("Accept-Ranges"), "bytes");
            EXPECT_EQ(answer->Header("Content-Type"), "application/octet-stream");
        }
    }
    // The connection must still be usable after the 416 that ends the table, and a request without
    // Range gets the whole file.
    ASSERT_TRUE(connection.Send(GetRequest("/files/big.bin")));
    const auto whole = connection.ReadResponse();
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->status, 200);
    EXPECT_EQ(whole->body, file);

    // A long list of ranges is not parsed at all.
    std::string many = "bytes=0-0";
    // Builds "bytes=0-0,1-1" and so on up to "99-99", a hundred ranges in all.
    for (int i = 1; i < 100; ++i) {
        many += fmt::format(",{0}-{0}", i);  // not "," + string: GCC 12 misreads it at -O3
    }
    RawConnection other(port_);
    ASSERT_TRUE(other.Send(GetRequest("/files/big.bin", {"Range: " + many})));
    const auto refused = other.ReadResponse();
    ASSERT_TRUE(refused);
    // The short lists above get the whole file, but this one is refused and the connection closed.
    // A single range past the end also gives 416, yet leaves the connection open.
    EXPECT_EQ(refused->status, 416);
    EXPECT_TRUE(other.ClosedWithin(5));

    // Other routes ignore Range.
    const auto project = client_->Get("/lum/project?pid=4127&platform=Google&version=0.1.0",
                                      {{"signature", kSignature}, {"Range", "bytes=0-1,5-9"}});
    ASSERT_TRUE(project);
    EXPECT_EQ(project->status, 200);
    EXPECT_EQ(project->body, backend_test::SampleDocument("Google"));
}

TEST_F(BackendTest, RefusesOversizedHeadsBeforeAnyWork) {
    // Low limits let short requests reach both sides of each boundary.
    Options options = DefaultOptions();
    options.maxHeaderCount = 20;
    options.maxHeaderBytes = 4096;
    Restart(options);
    const auto header = [](int i) { return "X-Extra-" + std::to_string(i) + ": 1"; };
    std::vector<std::string> twenty;  // Host and 19 more
    for (int i = 0; i < 19; ++i) {
        twenty.push_back(header(i));
    }
    // One header more than the allowed twenty, with nothing else changed, so the count alone
    // decides between 200 and 431.
    std::vector<std::string> twentyOne = twenty;
    twentyOne.push_back(header(19));
    struct Case {
        std::string request;
        int status;
    };
    const std::string path = "/files/stampede-valley-15s.mp4";
    // The byte limit applies to the headers together: 2000 and 2100 letters each fit into 4096,
    // but their sum of 4100 does not. An overlong path has its own status, 414. The last three
    // rows are refused by their headers: a chunked body without a length, a length that is too
    // large although no body follows, and two lengths that disagree.
    const std::vector<Case> cases = {
        {GetRequest(path, twenty), 200},
        {GetRequest(path, twentyOne), 431},
        {GetRequest(path, {"X-Big: " + std::string(3000, 'b')}), 200},
        {GetRequest(path, {"X-Big: " + std::string(5000, 'b')}), 431},
        {GetRequest(path, {"X-A: " + std::string(2000, 'a'), "X-B: " + std::string(2100, 'b')}),
         431},
        {GetRequest("/files/" + std::string(9000, 'a')), 414},
        {"POST /review/add HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n"
         "5\r\nhello\r\n0\r\n\r\n",
         411},
        {"POST /review/add HTTP/1.1\r\nHost: x\r\nContent-Length: 99999999\r\n\r\n", 413},
        {"POST /review/add HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\nContent-Length: 6\r\n\r\n",
         400},
    };
    for (const Case& c : cases) {
        // Each case needs its own connection, because a refusal closes it.
        RawConnection connection(port_);
        ASSERT_TRUE(connection.Send(c.request));
        const std::optional<RawResponse> answer = connection.ReadResponse();
        ASSERT_TRUE(answer) << c.request.substr(0, 60);
        EXPECT_EQ(answer->status, c.status) << c.request.substr(0, 60);
        if (c.status != 200) {
            // Closing matters because the rest of a refused request may still be on its way and
            // could otherwise be read as the start of the next one.
            EXPECT_EQ(answer->Header("Connection"), "close");
            EXPECT_TRUE(nlohmann::json::parse(answer->body).contains("detail")) << answer->body;
            EXPECT_TRUE(connection.ClosedWithin(5));
        }
    }

    // The refusal comes while the client is still sending: nothing waits for the head's end.
    RawConnection flood(port_);
    ASSERT_TRUE(flood.Send("GET / HTTP/1.1\r\n"));
    // Sends 25 headers where 20 are allowed and never the blank line that ends a head. A server
    // that waited for the end would not answer within the time given to ReadResponse below.
    for (int i = 0; i < 25; ++i) {
        ASSERT_TRUE(flood.Send(header(i) + "\r\n"));
    }
    const auto answer = flood.ReadResponse(5);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 431);
    EXPECT_EQ(nlohmann::json::parse(answer->body),
              nlohmann::json({{"detail", "Request Header Fields Too Large"}}));
}

TEST_F(BackendTest, AnswersPipelinedRequestsAndExpectContinue) {
    RawConnection connection(port_);
    const std::string path = "/files/stampede-valley-15s.mp4";
    // All three requests leave in one piece before any answer is read. The answers must come back
    // in the same order, each with its own body.
    ASSERT_TRUE(connection.Send(GetRequest(path) + GetRequest("/files/rodeo-legends-15s.mp4") +
                                GetRequest("/missing")));
    const std::vector<std::pair<int, std::string>> expected = {
        {200, engine::ReadWholeFile(data_ / "files" / "stampede-valley-15s.mp4").value_or("")},
        {200, engine::ReadWholeFile(data_ / "files" / "rodeo-legends-15s.mp4").value_or("")},
        {404, R"({"detail":"Not Found"})"},
    };
    for (const auto& [status, body] : expected) {
        const auto answer = connection.ReadResponse();
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, status);
        EXPECT_EQ(answer->body, body);
    }

    const std::string body = "rating=4&review=Pipelined";
    // Only the head is sent here. The body is held back until the server has answered 100, as a
    // client using Expect does.
    ASSERT_TRUE(connection.Send(fmt::format(
        "POST /review/add?pid=4127&platform=Google&version=0.1.0 HTTP/1.1\r\nHost: x\r\n"
        "signature: {0}\r\nuserid: {1}\r\nContent-Type: application/x-www-form-urlencoded\r\n"
        "Expect: 100-continue\r\nContent-Length: {2}\r\n\r\n",
        kSignature, kUserId, body.size())));
    // With true as the second argument, ReadResponse returns the interim 100 answer itself.
    const auto proceed = connection.ReadResponse(5, true);
    ASSERT_TRUE(proceed);
    EXPECT_EQ(proceed->status, 100);
    ASSERT_TRUE(connection.Send(body));
    const auto stored = connection.ReadResponse(5, true);  // no second 100 Continue
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->status, 200) << stored->body;
    EXPECT_EQ(nlohmann::json::parse(stored->body)["message"], "Review added");
    // One more request on the same connection shows that exactly the announced body was consumed;
    // a leftover byte would spoil this request line.
    ASSERT_TRUE(connection.Send(GetRequest("/missing")));
    const auto next = connection.ReadResponse(5, true);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->status, 404);
}

TEST_F(BackendTest, ListsReviewsInPages) {
    Options options = DefaultOptions();
    // With two to a page, the five reviews fall into 1 and 2, 3 and 4, and 5 alone, which gives
    // full pages and a partly filled last one.
    options.pageSize = 2;
    options.reviewsPerUser = 0;  // no limit: this test stores several in a row
    Restart(options);
    // The counter is also the rating, so it cannot go past 5 without being refused.
    for (int i = 1; i <= 5; ++i) {
        const auto added =
            PostReview("rating=" + std::to_string(i) + "&review=r" + std::to_string(i), Signed());
        ASSERT_TRUE(added);
        ASSERT_EQ(added->status, 200) << added->body;
    }
    // Uses EXPECT because ASSERT needs a function that returns nothing, and this one returns the
    // parsed page.
    const auto page = [&](const std::string& query) {
        const auto result = client_->Get(("/review/list?pid=4127" + query).c_str(), Signed());
        EXPECT_TRUE(result);
        EXPECT_EQ(result->status, 200) << query << " " << result->body;
        return nlohmann::json::parse(result->body);
    };
    const auto ids = [](const nlohmann::json& json) {
        std::vector<int> out;
        for (const auto& review : json.at("Reviews")) {
            out.push_back(review.at("Id").get<int>());
        }
        return out;
    };
    const auto first = page("");
    EXPECT_EQ(ids(first), (std::vector<int>{1, 2}));
    // NextAfter is the last Id of the page, and "after" excludes that Id: passing 2 starts the
    // next page at 3. On the last page it is null, which tells the client to stop.
    EXPECT_EQ(first.at("NextAfter"), 2);
    const auto second = page("&after=2");
    EXPECT_EQ(ids(second), (std::vector<int>{3, 4}));
    EXPECT_EQ(second.at("NextAfter"), 4);
    const auto last = page("&after=4");
    EXPECT_EQ(ids(last), (std::vector<int>{5}));
    EXPECT_TRUE(last.at("NextAfter").is_null());
    EXPECT_EQ(ids(page("&limit=1")), (std::vector<int>{1}));
    EXPECT_EQ(ids(page("&limit=1000")), (std::vector<int>{1, 2}));  // at most the page size
    // Asking past the last review is not an error; it gives an empty page with status 200.
    EXPECT_EQ(ids(page("&after=5")), (std::vector<int>{}));
    EXPECT_EQ(ids(page("&platform=Google&after=3")), (std::vector<int>{4, 5}));
    // A limit above the page size is lowered, but zero, text, an empty value, a negative start or
    // a repeated parameter is refused.
    for (const char* bad : {"&limit=0", "&limit=x", "&after=-1", "&after=1&after=2", "&limit="}) {
        EXPECT_EQ(GetStatus(std::string("/review/list?pid=4127") + bad, Signed()), 400) << bad;
    }
}

TEST_F(BackendTest, ReviewsPastTheLimitAre429) {
    Options options = DefaultOptions();
    options.reviewsPerUser = 2;
    options.reviewsPerAddress = 3;
    Restart(options);
    // Another user with the same signature and the same address, so that the two limits can be
    // told apart.
    const httplib::Headers other = {{"signature", kSignature},
                                    {"userid", "ZyXwVuTsRqPoNmLkJiHgFeDcBa987654"}};
    std::vector<int> statuses;
    // The third request hits the user limit of 2 and is not counted for the address, which stays
    // at 2. The fourth, by the other user, brings the address to 3. The fifth fails on the address
    // limit although that user has stored just one review.
    for (const auto& headers : {Signed(), Signed(), Signed(), other, other}) {
        const auto result = PostReview("rating=5&review=again", headers);
        ASSERT_TRUE(result);
        statuses.push_back(result->status);
        if (result->status == 429) {
            // A wait of 0 would invite the client to try again at once.
            EXPECT_GE(std::stoi(result->get_header_value("Retry-After")), 1);
            EXPECT_THAT(nlohmann::json::parse(result->body).at("detail").get<std::string>(),
                        testing::HasSubstr("Too many reviews"));
        }
    }
    // The user's two, then the address's third by another user, then none.
    EXPECT_EQ(statuses, (std::vector<int>{200, 200, 429, 200, 429}));
    const auto listed = client_->Get("/review/list?pid=4127", Signed());
    ASSERT_TRUE(listed);
    // Three reviews for three answers of 200: the refused ones were not stored.
    EXPECT_EQ(nlohmann::json::parse(listed->body).at("Reviews").size(), 3u);
}

// Needs no fixture, because Create fails before there is anything to bind or serve. The folder
// exists but is empty, so the message must name the absent file and not the folder.
TEST(BackendCreate, NamesWhatIsMissing) {
    testing_support::TempFolder folder;
    Options options;
    options.data = folder.Path();
    std::string error;
    EXPECT_FALSE(Backend::Create(options, &error));
    EXPECT_THAT(error, testing::HasSubstr("signatures.json: cannot be read"));
}

}  // namespace
