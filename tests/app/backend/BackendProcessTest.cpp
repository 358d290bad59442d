// lasso-backend as a program: started on port 0, driven with the game's own web requests.

#include <gmock/gmock.h>
#include <httplib.h>
#include <signal.h>

#include <nlohmann/json.hpp>

#include "app/backend/BackendTestData.h"
#include "platform/web/WebRequest.h"
#include "support/ChildProcess.h"
#include "support/RunningBackend.h"
#include "support/TestCertificates.h"
#include "support/TestProcess.h"

namespace {

using backend_test::kSignature;
using backend_test::kUserId;
using engine::WebRequest;
using engine::WebRequestResult;
using testing::HasSubstr;
using testing_support::ChildProcess;

// Gives each test its own copy of the sample data in a temporary folder. Tests call Start()
// themselves because the flags differ, and base_ and port_ mean something only after it has
// returned true.
class BackendProcessTest : public testing_support::TestProcess {
protected:
    void SetUp() override {
        TestProcess::SetUp();
        data_ = backend_test::CopySampleData(work_.Path());
    }
    void TearDown() override {
        // The child object goes here, before work_ is destroyed, because the folder holds the data
        // and stderr file that the child uses.
        TestProcess::TearDown();
        backend_.reset();
    }

    // Starts lasso-backend with `extra` flags and reads its listening line; false on failure.
    bool Start(std::vector<std::string> extra = {}) {
        // The new process is started before the assignment drops the old object, so a test that
        // restarts on the same data must first stop the old process and wait for it.
        backend_ = std::make_unique<testing_support::RunningBackend>(
            data_, work_.Path() / "stderr.txt", extra);
        base_ = backend_->BaseURL();
        port_ = backend_->Port();
        return backend_->Ready();
    }

    // Returns the same request, so that a caller can chain Result() onto it. A timeout is a
    // non-fatal failure here, and the caller's own check of the result decides whether the test
    // goes on.
    std::shared_ptr<WebRequest> Finish(std::shared_ptr<WebRequest> request) {
        request->Send();
        EXPECT_TRUE(request->Wait(60));
        return request;
    }

    // Only builds the request; nothing is sent until Finish(), which leaves room to set a CA
    // bundle first.
    std::shared_ptr<WebRequest> ProjectRequest(const std::string& signature) {
        auto request = WebRequest::Get(
            engine::BuildURL(base_, "/lum/project",
                             {{"pid", "4127"}, {"platform", "Google"}, {"version", "0.1.0"}}));
        request->SetRequestHeader("signature", signature);
        return request;
    }

    testing_support::TempFolder work_;
    std::filesystem::path data_;
    std::unique_ptr<testing_support::RunningBackend> backend_;
    std::string base_;
    int port_ = 0;
};

TEST_F(BackendProcessTest, AnswersTheProjectRequestWithTheSampleDocument) {
    ASSERT_TRUE(Start());
    const auto request = Finish(ProjectRequest(kSignature));
    ASSERT_EQ(request->Result(), WebRequestResult::Success) << request->Error();
    // An exact text comparison: a document that was parsed and written out again with other
    // spacing would fail. The counts below then pin the content of the sample itself.
    EXPECT_EQ(request->Text(), backend_test::SampleDocument("Google"));
    const auto document = nlohmann::json::parse(request->Text());
    EXPECT_EQ(document["AdConfigs"].size(), 3u);
    EXPECT_EQ(document["AdPlacements"].size(), 14u);
    EXPECT_EQ(document["CampaignsData"].size(), 2u);
    // The signature is not in the back end's log either.
    EXPECT_THAT(backend_->Child().Stderr(), testing::Not(HasSubstr(kSignature)));
}

TEST_F(BackendProcessTest, RefusesABadSignatureWith401) {
    ASSERT_TRUE(Start());
    const auto request = Finish(ProjectRequest("lr-some-other-signature-0123456789abcdef"));
    // A refusal by status is a ProtocolError and still carries a body, unlike the ConnectionError
    // of a failed TLS handshake.
    EXPECT_EQ(request->Result(), WebRequestResult::ProtocolError);
    EXPECT_EQ(request->ResponseCode(), 401);
    EXPECT_EQ(request->Error(), "HTTP/1.1 401 Unauthorized");
    EXPECT_EQ(nlohmann::json::parse(request->Text()),
              nlohmann::json({{"detail", "Invalid signature"}}));
}

TEST_F(BackendProcessTest, StoresAReviewThatTheListReadsBack) {
    ASSERT_TRUE(Start());
    // The ampersand in the text tests the form encoding: sent unescaped, it would end the field
    // and leave the review as "More lassos ".
    auto review = WebRequest::PostForm(
        engine::BuildURL(base_, "/review/add",
                         {{"pid", "4127"}, {"platform", "Google"}, {"version", "0.1.0"}}),
        {{"rating", "3"}, {"review", "More lassos & fewer bulls, please!"}});
    review->SetRequestHeader("signature", kSignature);
    review->SetRequestHeader("userid", kUserId);
    ASSERT_EQ(Finish(review)->Result(), WebRequestResult::Success) << review->Error();

    auto list = WebRequest::Get(engine::BuildURL(base_, "/review/list", {{"pid", "4127"}}));
    list->SetRequestHeader("signature", kSignature);
    ASSERT_EQ(Finish(list)->Result(), WebRequestResult::Success) << list->Error();
    const auto reviews = nlohmann::json::parse(list->Text()).at("Reviews");
    ASSERT_EQ(reviews.size(), 1u);
    // The rating was sent as the text "3" and has to come back as a JSON number.
    EXPECT_EQ(reviews[0]["Rating"], 3);
    EXPECT_EQ(reviews[0]["Review"], "More lassos & fewer bulls, please!");
    EXPECT_EQ(reviews[0]["UserId"], kUserId);
    EXPECT_EQ(reviews[0]["ProjectId"], 4127);
    EXPECT_EQ(reviews[0]["Platform"], "Google");
    EXPECT_EQ(reviews[0]["Version"], "0.1.0");

    // Stored in SQLite: a new run of the back end on the same folder still has it.
    backend_->Child().Signal(SIGTERM);
    // The old process must be gone before Start() opens the same folder again. Exit code 0 also
    // shows that the signal led to an orderly stop.
    ASSERT_EQ(backend_->Child().Wait(), 0);
    ASSERT_TRUE(Start());
    auto again = WebRequest::Get(engine::BuildURL(base_, "/review/list", {{"pid", "4127"}}));
    again->SetRequestHeader("signature", kSignature);
    ASSERT_EQ(Finish(again)->Result(), WebRequestResult::Success);
    EXPECT_EQ(nlohmann::json::parse(again->Text()).at("Reviews").size(), 1u);
}

TEST_F(BackendProcessTest, ServesCampaignVideosAndRefusesPathTricks) {
    ASSERT_TRUE(Start());
    // Nothing in this test creates the folders of this path.
    const auto target = DataFolder() / "quillonads" / "4133" / "stampede-valley-15s.mp4";
    const auto video =
        Finish(WebRequest::GetFile(base_ + "/files/stampede-valley-15s.mp4", target));
    ASSERT_EQ(video->Result(), WebRequestResult::Success) << video->Error();
    EXPECT_EQ(engine::ReadWholeFile(target),
              engine::ReadWholeFile(data_ / "files" / "stampede-valley-15s.mp4"));

    // A plain client sends these paths, with its own encoding turned off so that the escapes reach
    // the back end as written.
    httplib::Client client("127.0.0.1", port_);
    client.set_url_encode(false);
    for (const char* path : {"/files/../signatures.json", "/files/..%2Fsignatures.json",
                             "/files/%2e%2e%2Fprojects%2F4127_Google.json", "/files/a%00b"}) {
        const auto result = client.Get(path);
        ASSERT_TRUE(result) << path;
        EXPECT_EQ(result->status, 400) << path;
        // The first two paths aim at signatures.json, so the body is checked as well as the
        // status: a 400 that still carried the file would be caught.
        EXPECT_THAT(result->body, testing::Not(HasSubstr(kSignature))) << path;
    }
}

TEST_F(BackendProcessTest, ServesHttpsWithItsCertificate) {
    const testing_support::TestCertificates certificates(work_.Path() / "pki");
    // The certificate and its key are passed together; BadFlagsExitWithCode2AndOneLine shows that
    // a certificate alone is refused.
    ASSERT_TRUE(Start({"--tls-cert", certificates.certFile.string(), "--tls-key",
                       certificates.keyFile.string()}));
    EXPECT_TRUE(base_.starts_with("https://"));
    auto request = ProjectRequest(kSignature);
    request->SetCaBundle(certificates.caFile);
    ASSERT_EQ(Finish(request)->Result(), WebRequestResult::Success) << request->Error();
    EXPECT_EQ(request->Text(), backend_test::SampleDocument("Google"));

    // The same request with a CA that did not sign the certificate has to fail before there is any
    // HTTP status. Without this half, a client that skipped verification would pass.
    auto wrongCa = ProjectRequest(kSignature);
    wrongCa->SetCaBundle(certificates.otherCaFile);
    EXPECT_EQ(Finish(wrongCa)->Result(), WebRequestResult::ConnectionError);
}

TEST_F(BackendProcessTest, StopsCleanlyOnSigintAndSigterm) {
    for (const int signal : {SIGTERM, SIGINT}) {
        // Each signal ends the process, so each round needs a new one.
        ASSERT_TRUE(Start());
        backend_->Child().Signal(signal);
        EXPECT_EQ(backend_->Child().Wait(), 0) << backend_->Child().Stderr();
        EXPECT_THAT(backend_->Child().Stderr(),
                    HasSubstr(signal == SIGINT ? "stopping on SIGINT" : "stopping on SIGTERM"));
    }
}

TEST_F(BackendProcessTest, BadFlagsExitWithCode2AndOneLine) {
    // Covers an unknown flag, a port above 65535, a flag without its value, a certificate without
    // a key and a data folder that does not exist. The last is well-formed but still counts as a
    // bad flag.
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},
        {"--port", "99999"},
        {"--port"},
        {"--tls-cert", "only.pem"},
        {"--data", (work_.Path() / "missing").string()},
    };
    for (const auto& arguments : cases) {
        ChildProcess child(LASSO_BACKEND_EXE, arguments, work_.Path() / "bad.txt");
        ASSERT_TRUE(child.Started());
        EXPECT_EQ(child.Wait(), 2) << arguments[0];
        const std::string error = child.Stderr();
        EXPECT_TRUE(error.starts_with("lasso-backend: ")) << error;
        // Exactly one newline means one line of message, with no usage text after it.
        EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
        EXPECT_EQ(child.ReadLine(5), std::nullopt);
    }
}

TEST_F(BackendProcessTest, APortInUseIsAStartFailure) {
    ASSERT_TRUE(Start());
    ChildProcess second(LASSO_BACKEND_EXE,
                        {"--port", std::to_string(port_), "--data", data_.string()},
                        work_.Path() / "second.txt");
    // Exit code 1 sets a failed start apart from the 2 for bad flags. The flags here are valid;
    // only the port, held by the first process, is at fault.
    EXPECT_EQ(second.Wait(), 1);
    EXPECT_THAT(second.Stderr(), HasSubstr("cannot listen on 127.0.0.1 port"));
}

}  // namespace
