#include "app/backend/Backend.h"

#include <gmock/gmock.h>
#include <httplib.h>

#include <nlohmann/json.hpp>
#include <thread>

#include "app/backend/BackendTestData.h"
#include "support/TestProcess.h"

namespace {

using namespace lasso::backend;
using backend_test::kSignature;
using backend_test::kUserId;

// The back end in this test process, on a free port, over a copy of the sample data.
class BackendTest : public testing::Test {
protected:
    void SetUp() override {
        data_ = backend_test::CopySampleData(folder_.Path());
        std::filesystem::create_directory_symlink(data_, data_ / "files" / "loop");
        std::filesystem::create_symlink(data_ / "signatures.json", data_ / "files" / "escape.mp4");
        Options options;
        options.port = 0;
        options.data = data_;
        options.quiet = true;
        std::string error;
        backend_ = Backend::Create(options, &error);
        ASSERT_TRUE(backend_) << error;
        port_ = backend_->Bind();
        ASSERT_GT(port_, 0);
        serving_ = std::thread([this] { backend_->Serve(); });
        client_ = std::make_unique<httplib::Client>("127.0.0.1", port_);
        client_->set_url_encode(false);  // send each path exactly as written
    }
    void TearDown() override {
        if (backend_) {
            backend_->Stop();
        }
        if (serving_.joinable()) {
            serving_.join();
        }
    }

    httplib::Headers Signed(const char* signature = kSignature) {
        return {{"signature", signature}, {"userid", kUserId}};
    }
    // Status of a GET (0 when there was no answer).
    int GetStatus(const std::string& path, const httplib::Headers& headers) {
        const auto result = client_->Get(path.c_str(), headers);
        return result ? result->status : 0;
    }
    httplib::Result PostReview(const std::string& body, httplib::Headers headers,
                               const std::string& query = "?pid=4127&platform=Google&version=0.1.0",
                               const char* type = "application/x-www-form-urlencoded") {
        return client_->Post(("/review/add" + query).c_str(), headers, body, type);
    }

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
    EXPECT_EQ(GetStatus("/lum/project?pid=004127&platform=Google&version=0.1.0", Signed()), 200);
}

TEST_F(BackendTest, AnswersProjectRequestsByTheirFaults) {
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
            const auto body = nlohmann::json::parse(result->body, nullptr, false);
            EXPECT_TRUE(body.contains("detail")) << path << " " << result->body;
        }
    }
}

TEST_F(BackendTest, StoresAReviewAndListsIt) {
    const auto added = PostReview("rating=2&review=Too+hard+on+level+3%21", Signed());
    ASSERT_TRUE(added);
    EXPECT_EQ(added->status, 200);
    EXPECT_EQ(nlohmann::json::parse(added->body),
              nlohmann::json({{"message", "Review added"}, {"detail", "1"}}));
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
    EXPECT_THAT(reviews[0]["CreatedAt"].get<std::string>(),
                testing::MatchesRegex("[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}Z"));
    EXPECT_EQ(reviews[1]["Platform"], "Apple");
    EXPECT_EQ(reviews[1]["Review"], "");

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
    const std::string tooLong = "rating=1&review=" + std::string(4097, 'a');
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
        ASSERT_TRUE(result) << body.substr(0, 40);
        EXPECT_EQ(result->status, status) << body.substr(0, 40) << " " << query;
    }
    const auto listed = client_->Get("/review/list?pid=4127", Signed());
    ASSERT_TRUE(listed);
    EXPECT_EQ(nlohmann::json::parse(listed->body).at("Reviews").size(), 0u);
}

TEST_F(BackendTest, ServesCampaignFilesAndRefusesPathTricks) {
    const auto video = client_->Get("/files/stampede-valley-15s.mp4");
    ASSERT_TRUE(video);
    EXPECT_EQ(video->status, 200);
    EXPECT_EQ(video->body, engine::ReadWholeFile(data_ / "files" / "stampede-valley-15s.mp4"));
    EXPECT_EQ(video->get_header_value("Content-Type"), "video/mp4");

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
        EXPECT_THAT(result->body, testing::Not(testing::HasSubstr(kSignature))) << path;
    }
}

TEST(BackendCreate, NamesWhatIsMissing) {
    testing_support::TempFolder folder;
    Options options;
    options.data = folder.Path();
    std::string error;
    EXPECT_FALSE(Backend::Create(options, &error));
    EXPECT_THAT(error, testing::HasSubstr("signatures.json: cannot be read"));
}

}  // namespace
