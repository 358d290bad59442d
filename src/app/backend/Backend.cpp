#include "app/backend/Backend.h"

#include <httplib.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/backend/RequestRules.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/Text.h"

namespace lasso::backend {

namespace fs = std::filesystem;
using httplib::Request;
using httplib::Response;

namespace {

constexpr std::size_t kMaxPayload = 64 * 1024;
constexpr std::size_t kMaxReviewBytes = 4096;
constexpr std::size_t kFileChunk = 64 * 1024;
constexpr const char* kProjects = "projects";
constexpr const char* kFiles = "files";
constexpr const char* kReviewsFile = "reviews.sqlite3";
constexpr const char* kSignaturesFile = "signatures.json";
constexpr const char* kBadPid = "pid must be one project id in decimal digits";
constexpr const char* kBadPlatform = "platform must be one of Google, Apple, Amazon, UDP";

void ReplyJson(Response& response, const nlohmann::ordered_json& json) {
    response.set_content(
        json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace),
        "application/json");
}

void Reply(Response& response, int status, const std::string& detail) {
    response.status = status;
    ReplyJson(response, {{"detail", detail}});
}

// Reply() for readers that answer nullopt when they reject a request.
std::nullopt_t Reject(Response& response, int status, const std::string& detail) {
    Reply(response, status, detail);
    return std::nullopt;
}

// A 500 whose cause goes to the console only.
void ReplyInternalError(Response& response, const std::string& cause, const std::string& detail) {
    std::fprintf(stderr, "lasso-backend: %s\n", cause.c_str());
    Reply(response, 500, detail);
}

std::string_view StatusText(int status) {
    switch (status) {
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 413:
            return "Payload Too Large";
        case 414:
            return "URI Too Long";
        case 415:
            return "Unsupported Media Type";
        case 500:
            return "Internal Server Error";
        default:
            return "Error";
    }
}

// Request paths are decoded: keep a log line on one line and printable.
std::string Printable(std::string_view text) {
    std::string out;
    for (const char c : text.substr(0, 200)) {
        out += (c >= 0x20 && c < 0x7F) ? c : '?';
    }
    return out;
}

// Method, path and status only: never a header value, never the query.
void LogRequest(const Request& request, const Response& response) {
    std::fprintf(stderr, "lasso-backend: %s %s %d\n", Printable(request.method).c_str(),
                 Printable(request.path).c_str(), response.status);
}

// Errors that no route answered (unknown path, payload too large, ...) get a detail body.
void FillErrorBody(const Request&, Response& response) {
    if (response.body.empty()) {
        Reply(response, response.status, std::string(StatusText(response.status)));
    }
}

// httplib's default adds SO_REUSEPORT, which would let a second back end share the port.
void ReuseAddressOnly(socket_t socket) {
    int yes = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
}

std::size_t CountOf(const Fields& fields, std::string_view key) {
    return static_cast<std::size_t>(std::count_if(
        fields.begin(), fields.end(), [key](const auto& field) { return field.first == key; }));
}

std::optional<std::int64_t> ProjectIdOf(const Fields& fields) {
    const std::optional<std::string> pid = SingleValue(fields, "pid");
    return pid ? ParseProjectId(*pid) : std::nullopt;
}

struct ProjectQuery {
    std::int64_t pid = 0;
    std::string platform;
    std::string version;
};

// The pid, platform and version of the query; answers 400 and nullopt when one is missing,
// repeated or invalid.
std::optional<ProjectQuery> ReadProjectQuery(const Request& request, Response& response) {
    const std::optional<Fields> fields = ParseUrlEncoded(QueryOf(request.target));
    if (!fields) {
        return Reject(response, 400, "Malformed query");
    }
    const std::optional<std::int64_t> pid = ProjectIdOf(*fields);
    if (!pid) {
        return Reject(response, 400, kBadPid);
    }
    const std::optional<std::string> platform = SingleValue(*fields, "platform");
    if (!platform || !IsPlatform(*platform)) {
        return Reject(response, 400, kBadPlatform);
    }
    const std::optional<std::string> version = SingleValue(*fields, "version");
    if (!version || !IsVersion(*version)) {
        return Reject(response, 400, "version must be one text of 1 to 64 printable characters");
    }
    return ProjectQuery{*pid, *platform, *version};
}

bool IsForm(const Request& request) {
    const std::string type = engine::ToLowerAscii(request.get_header_value("Content-Type"));
    return type.starts_with("application/x-www-form-urlencoded");
}

struct ReviewForm {
    int rating = 0;
    std::string text;
};

// The rating and review of a form body; answers 415 or 400 and nullopt when it is not acceptable.
std::optional<ReviewForm> ReadReviewForm(const Request& request, Response& response) {
    if (!IsForm(request)) {
        return Reject(response, 415, "The body must be application/x-www-form-urlencoded");
    }
    const std::optional<Fields> form = ParseUrlEncoded(request.body);
    if (!form) {
        return Reject(response, 400, "Malformed form");
    }
    const std::optional<std::string> ratingText = SingleValue(*form, "rating");
    const std::optional<int> rating = ratingText ? ParseRating(*ratingText) : std::nullopt;
    if (!rating) {
        return Reject(response, 400, "rating must be a whole number from 1 to 5");
    }
    std::string text = SingleValue(*form, "review").value_or("");
    if (CountOf(*form, "review") > 1 || text.size() > kMaxReviewBytes || !IsUtf8(text) ||
        text.find('\0') != std::string::npos) {
        return Reject(
            response, 400,
            fmt::format("review must be one UTF-8 text of at most {0} bytes", kMaxReviewBytes));
    }
    return ReviewForm{*rating, std::move(text)};
}

// The review a request asks to store, checked in the order the errors are answered.
std::optional<Review> ReadReview(const Request& request, Response& response) {
    const std::optional<ProjectQuery> query = ReadProjectQuery(request, response);
    if (!query) {
        return std::nullopt;
    }
    const std::string userId = request.get_header_value("userid");
    if (request.get_header_value_count("userid") != 1 || !IsUserId(userId)) {
        return Reject(response, 400, "userid must be 32 letters and digits");
    }
    std::optional<ReviewForm> form = ReadReviewForm(request, response);
    if (!form) {
        return std::nullopt;
    }
    Review review;
    review.projectId = query->pid;
    review.platform = query->platform;
    review.version = query->version;
    review.userId = userId;
    review.rating = form->rating;
    review.text = std::move(form->text);
    return review;
}

nlohmann::ordered_json ToJson(const Review& review) {
    return {
        {"Id", review.id},           {"ProjectId", review.projectId}, {"Platform", review.platform},
        {"Version", review.version}, {"UserId", review.userId},       {"Rating", review.rating},
        {"Review", review.text},     {"CreatedAt", review.createdAt}};
}

// Serves the stream in chunks from the offset httplib asks for.
httplib::ContentProvider ChunksOf(std::shared_ptr<std::ifstream> stream) {
    return [stream](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
        std::array<char, kFileChunk> buffer;
        stream->clear();
        stream->seekg(static_cast<std::streamoff>(offset));
        stream->read(buffer.data(), static_cast<std::streamsize>(std::min(length, buffer.size())));
        const std::streamsize got = stream->gcount();
        if (got <= 0) {
            return false;
        }
        return sink.write(buffer.data(), static_cast<std::size_t>(got));
    };
}

}  // namespace

Backend::Backend(Options options) : options_(std::move(options)) {}

Backend::~Backend() = default;

std::unique_ptr<Backend> Backend::Create(const Options& options, std::string* error) {
    std::unique_ptr<Backend> backend(new Backend(options));
    const fs::path signaturesFile =
        options.signatures.empty() ? options.data / kSignaturesFile : options.signatures;
    backend->signatures_ = Signatures::Load(signaturesFile, error);
    if (!backend->signatures_) {
        return nullptr;
    }
    backend->reviews_ = ReviewStore::Open(options.data / kReviewsFile, error);
    if (!backend->reviews_) {
        return nullptr;
    }
    std::error_code ec;
    backend->filesFolder_ = fs::weakly_canonical(options.data / kFiles, ec);
    if (!options.tlsCert.empty()) {
        backend->server_ =
            std::make_unique<httplib::SSLServer>(options.tlsCert.c_str(), options.tlsKey.c_str());
    } else {
        backend->server_ = std::make_unique<httplib::Server>();
    }
    if (!backend->server_->is_valid()) {
        if (error != nullptr) {
            *error = "the TLS certificate or key cannot be used";
        }
        return nullptr;
    }
    backend->ConfigureServer();
    backend->AddRoutes();
    return backend;
}

void Backend::ConfigureServer() {
    httplib::Server& server = *server_;
    server.set_payload_max_length(kMaxPayload);
    server.set_read_timeout(10, 0);
    server.set_write_timeout(30, 0);
    // An idle kept-alive connection holds up a stop until this runs out.
    server.set_keep_alive_timeout(1);
    server.set_socket_options(ReuseAddressOnly);
    if (!options_.quiet) {
        server.set_logger(LogRequest);
    }
    server.set_error_handler(FillErrorBody);
}

void Backend::AddRoutes() {
    server_->Get("/lum/project", Signed(&Backend::GetProject));
    server_->Post("/review/add", Signed(&Backend::AddReview));
    server_->Get("/review/list", Signed(&Backend::ListReviews));
    server_->Get(R"(/files/(.*))", [this](const Request& request, Response& response) {
        GetFile(request, response);
    });
}

std::function<void(const Request&, Response&)> Backend::Signed(Handler handler) {
    return [this, handler](const Request& request, Response& response) {
        if (request.get_header_value_count("signature") != 1 ||
            !signatures_->Accepts(request.get_header_value("signature"))) {
            return Reply(response, 401, "Invalid signature");
        }
        (this->*handler)(request, response);
    };
}

void Backend::GetProject(const Request& request, Response& response) {
    const std::optional<ProjectQuery> query = ReadProjectQuery(request, response);
    if (!query) {
        return;
    }
    // pid is digits and platform one of four names: the path cannot leave the folder.
    const fs::path document =
        options_.data / kProjects / fmt::format("{0}_{1}.json", query->pid, query->platform);
    std::error_code ec;
    const std::optional<std::string> content =
        fs::is_regular_file(document, ec) ? engine::ReadWholeFile(document) : std::nullopt;
    if (!content) {
        return Reply(response, 404,
                     fmt::format("No project document for pid {0} and platform {1}", query->pid,
                                 query->platform));
    }
    response.set_content(*content, "application/json");
}

void Backend::AddReview(const Request& request, Response& response) {
    const std::optional<Review> review = ReadReview(request, response);
    if (!review) {
        return;
    }
    std::string error;
    const std::optional<std::int64_t> id = reviews_->Add(*review, &error);
    if (!id) {
        return ReplyInternalError(response, error, "The review could not be stored");
    }
    ReplyJson(response, {{"message", "Review added"}, {"detail", std::to_string(*id)}});
}

void Backend::ListReviews(const Request& request, Response& response) {
    const std::optional<Fields> fields = ParseUrlEncoded(QueryOf(request.target));
    const std::optional<std::int64_t> pid = fields ? ProjectIdOf(*fields) : std::nullopt;
    if (!pid) {
        return Reply(response, 400, kBadPid);
    }
    // The platform is optional, but once given it must be one valid name.
    const std::optional<std::string> platform = SingleValue(*fields, "platform");
    if (CountOf(*fields, "platform") > 0 && (!platform || !IsPlatform(*platform))) {
        return Reply(response, 400, kBadPlatform);
    }
    std::string error;
    const auto reviews = reviews_->List(*pid, platform, &error);
    if (!reviews) {
        return ReplyInternalError(response, error, "The reviews could not be read");
    }
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const Review& review : *reviews) {
        list.push_back(ToJson(review));
    }
    ReplyJson(response, {{"Reviews", list}});
}

void Backend::GetFile(const Request& request, Response& response) {
    const std::string name = request.matches[1];
    if (!IsSafeFileName(name)) {
        return Reply(response, 400, "Invalid file name");
    }
    // Resolves links too: whatever the name points at must be a file directly in the folder.
    std::error_code ec;
    const fs::path file = fs::canonical(options_.data / kFiles / name, ec);
    if (ec || filesFolder_.empty() || file.parent_path() != filesFolder_ ||
        !fs::is_regular_file(file, ec)) {
        return Reply(response, 404, "No such file");
    }
    const std::uintmax_t size = fs::file_size(file, ec);
    auto stream = std::make_shared<std::ifstream>(file, std::ios::binary);
    if (ec || !*stream) {
        return Reply(response, 404, "No such file");
    }
    response.set_content_provider(static_cast<std::size_t>(size), ContentTypeOf(file),
                                  ChunksOf(std::move(stream)));
}

int Backend::Bind() {
    if (options_.port == 0) {
        port_ = server_->bind_to_any_port(options_.bind);
    } else {
        port_ = server_->bind_to_port(options_.bind, options_.port) ? options_.port : -1;
    }
    if (port_ <= 0) {
        port_ = -1;
    }
    return port_;
}

std::string Backend::Address() const {
    const std::string host =
        options_.bind.find(':') != std::string::npos ? "[" + options_.bind + "]" : options_.bind;
    return fmt::format("{0}://{1}:{2}", options_.tlsCert.empty() ? "http" : "https", host, port_);
}

bool Backend::Serve() {
    serving_ = true;
    bool ok = true;
    if (!stopRequested_) {
        ok = server_->listen_after_bind();
    }
    serving_ = false;
    return ok || stopRequested_;
}

void Backend::Stop() {
    stopRequested_ = true;
    // httplib's stop() does nothing until the server runs: wait for Serve() to get there.
    while (serving_ && !server_->is_running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    server_->stop();
}

}  // namespace lasso::backend
