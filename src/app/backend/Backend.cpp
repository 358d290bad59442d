/*
 * Serves project documents, reviews and files from one data folder over HTTP or HTTPS. Create
 * loads what the handlers need, then builds the HttpCore and the gate around it; Bind has to
 * succeed before Serve. The gate owns the connections and passes each request's stream to
 * HttpCore::ServeOne, which routes it to a handler of Backend. Handlers check their input step by
 * step, and the first check that fails fills in the error response and ends the handler.
 * Signatures, the review store and the rate limit are shared by all requests.
 */
#include "app/backend/Backend.h"

#include <httplib.h>

#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>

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

// Given to both httplib and the gate, so the two agree on the largest body. It leaves room for the
// longest review: 4096 bytes, each percent-encoded as three, make 12288.
constexpr std::size_t kMaxPayload = 64 * 1024;
constexpr std::size_t kMaxReviewBytes = 4096;
constexpr std::size_t kFileChunk = 64 * 1024;
// Also set in both places: the gate counts the requests, and httplib announces the limit in its
// answers.
constexpr int kMaxRequestsPerConnection = 100;
// What the gate puts before the names of Range and Expect headers: httplib's own range handling
// (malformed multi-range answers, a regular expression over the value) never runs, nor does its
// 100 Continue (the gate sends that).
constexpr const char* kHandledHeaderPrefix = "Lasso-";
// Must stay kHandledHeaderPrefix followed by "Range". GetFile looks for the header under this name
// only, so changing one without the other would turn range requests into whole-file answers.
constexpr const char* kRangeHeader = "Lasso-Range";
constexpr int kSpareDescriptors = 64;  // for the store, the files served, the log
constexpr const char* kProjects = "projects";
constexpr const char* kFiles = "files";
constexpr const char* kReviewsFile = "reviews.sqlite3";
constexpr const char* kSignaturesFile = "signatures.json";
constexpr const char* kBadPid = "pid must be one project id in decimal digits";
constexpr const char* kBadPlatform = "platform must be one of Google, Apple, Amazon, UDP";

void ReplyJson(Response& response, const nlohmann::ordered_json& json) {
    // The dump is compact, and invalid UTF-8 becomes the replacement character. With the default
    // handler, dump would throw on such text.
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
        case 416:
            return "Range Not Satisfiable";
        case 429:
            return "Too Many Requests";
        case 500:
            return "Internal Server Error";
        default:
            return "Error";
    }
}

// Request paths are decoded: keep a log line on one line and printable.
std::string Printable(std::string_view text) {
    std::string out;
    // The cut at 200 counts bytes, and each byte outside printable ASCII becomes its own question
    // mark: a line feed gives one, a two-byte UTF-8 letter gives two.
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
    // httplib calls this for error statuses set by handlers too, so a body that is already there
    // must be kept: it holds the more exact detail.
    if (response.body.empty()) {
        Reply(response, response.status, std::string(StatusText(response.status)));
    }
}

// Lets callers tell an absent key from a repeated one, since SingleValue gives no value for
// either.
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
    // Parsed from the raw target, so that malformed encoding and repeated keys are still visible
    // and can be refused.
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
    // Compares only the start, in lower case, so a parameter may follow:
    // "Application/X-WWW-Form-Urlencoded; charset=UTF-8" is accepted.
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
    // A missing review becomes an empty text, so a rating alone is accepted. A repeated one would
    // look the same at this point, which is why the next check counts the key. The size is that of
    // the decoded text in bytes, so 2048 two-byte characters just fit. The zero byte needs its own
    // test because it is valid UTF-8.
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
    // get_header_value returns just one of several headers of the same name, so the count is
    // checked to refuse a request that carries two user ids.
    if (request.get_header_value_count("userid") != 1 || !IsUserId(userId)) {
        return Reject(response, 400, "userid must be 32 letters and digits");
    }
    std::optional<ReviewForm> form = ReadReviewForm(request, response);
    if (!form) {
        return std::nullopt;
    }
    // The id and creation time are not set here; the id becomes known when ReviewStore::Add
    // returns it.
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

// Serves the stream in chunks from the offset httplib asks for, counted from `start`.
httplib::ContentProvider ChunksOf(std::shared_ptr<std::ifstream> stream, std::uint64_t start) {
    // The lambda shares ownership of the stream, which keeps the file open after GetFile has
    // returned and until httplib drops the provider.
    return [stream, start](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
        std::array<char, kFileChunk> buffer;
        // A read that reached the end of the file leaves the fail bit set, and seekg does nothing
        // on a failed stream, so the state is cleared first.
        stream->clear();
        stream->seekg(static_cast<std::streamoff>(start + offset));
        // httplib passes the bytes still to send and calls again with a higher offset after each
        // chunk. A file of 150000 bytes goes out as 65536, 65536 and 18928.
        stream->read(buffer.data(), static_cast<std::streamsize>(std::min(length, buffer.size())));
        const std::streamsize got = stream->gcount();
        // Nothing could be read although bytes are still due, for example because the file was
        // shortened meanwhile. False makes httplib give up the answer, whose announced length can
        // no longer be met.
        if (got <= 0) {
            return false;
        }
        return sink.write(buffer.data(), static_cast<std::size_t>(got));
    };
}

// A count in the query, at least `least`; `fallback` when absent; nullopt when malformed,
// repeated or smaller.
std::optional<std::int64_t> CountValue(const Fields& fields, std::string_view key,
                                       std::int64_t fallback, std::int64_t least) {
    // Only a key that is absent gets the fallback. With a least value of 1, "limit=0" gives
    // nullopt and not the page size, and so does a repeated limit.
    if (CountOf(fields, key) == 0) {
        return fallback;
    }
    const std::optional<std::string> text = SingleValue(fields, key);
    const std::optional<std::int64_t> value = text ? ParseCount(*text) : std::nullopt;
    if (!value || *value < least) {
        return std::nullopt;
    }
    return value;
}

// The connections the descriptor limit leaves room for, at most `wanted`.
int AffordableConnections(int wanted) {
    rlimit limit{};
    // Without a known, finite limit there is nothing to compute from, so the wanted number stands.
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
        return wanted;
    }
    // With a limit of 256 descriptors and 512 connections wanted, 256 - 64 leaves 192. A limit of
    // 50 would give -14, which is raised to 1 so that the server can still answer.
    const auto room = static_cast<long long>(limit.rlim_cur) - kSpareDescriptors;
    return static_cast<int>(std::clamp<long long>(room, 1, wanted));
}

}  // namespace

// httplib's request processing (parsing, routing, answers) on a stream the gate gives it.
class HttpCore final : public httplib::Server {
public:
    // process_request is a protected member of httplib::Server, which is why the gate reaches it
    // through this derived class. It handles one request on the stream.
    bool ServeOne(httplib::Stream& stream, bool closeConnection, bool& connectionClosed) {
        return process_request(stream, closeConnection, connectionClosed, nullptr);
    }
    // httplib's content providers stop once its listening socket reads as closed: the gate owns
    // the socket, so httplib's copy stays set while the back end runs.
    void MarkListening(socket_t socket) { svr_sock_ = socket; }
};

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
    // Links in the folder's path are resolved once here, so that GetFile can compare resolved
    // paths. The folder need not exist yet. On an error the path stays empty, and GetFile then
    // answers 404 to every name.
    backend->filesFolder_ = fs::weakly_canonical(options.data / kFiles, ec);
    backend->reviewLimit_ = std::make_unique<ReviewRateLimit>(
        options.reviewsPerUser, options.reviewsPerAddress, options.reviewWindow);
    if (!options.tlsCert.empty()) {
        backend->tls_ = TlsContext::Load(options.tlsCert, options.tlsKey, error);
        if (!backend->tls_) {
            return nullptr;
        }
    }
    backend->server_ = std::make_unique<HttpCore>();
    // Needs server_ and, when TLS is on, tls_ to be set already: it configures the one and hands
    // the other's context to the gate.
    backend->ConfigureServer();
    backend->AddRoutes();
    return backend;
}

void Backend::ConfigureServer() {
    httplib::Server& server = *server_;
    server.set_payload_max_length(kMaxPayload);
    // What the Keep-Alive header of an answer says; the gate keeps to it.
    server.set_keep_alive_timeout(
        static_cast<time_t>(std::max(1.0, std::floor(options_.keepAliveTimeout))));
    server.set_keep_alive_max_count(kMaxRequestsPerConnection);
    if (!options_.quiet) {
        server.set_logger(LogRequest);
    }
    server.set_error_handler(FillErrorBody);

    GateSettings gate;
    gate.requestDeadline = options_.requestDeadline;
    gate.keepAliveTimeout = options_.keepAliveTimeout;
    gate.connectionsPerAddress = options_.connectionsPerAddress;
    gate.maxConnections = AffordableConnections(options_.maxConnections);
    gate.workers = options_.workers;
    gate.maxRequestsPerConnection = kMaxRequestsPerConnection;
    gate.head.maxHeaderCount = static_cast<std::size_t>(options_.maxHeaderCount);
    gate.head.maxHeadBytes = options_.maxHeaderBytes;
    gate.maxBodyBytes = kMaxPayload;
    gate.handledHeaderPrefix = kHandledHeaderPrefix;
    gate.quiet = options_.quiet;
    // The callback keeps a plain pointer to this Backend, which therefore must not move; Create
    // holds it by unique_ptr and copying is deleted. A null TLS context stands for plain HTTP.
    gate_ = std::make_unique<RequestGate>(
        gate,
        [this](httplib::Stream& stream, bool closeConnection, bool& connectionClosed) {
            return server_->ServeOne(stream, closeConnection, connectionClosed);
        },
        tls_ ? tls_->Get() : nullptr);
}

void Backend::AddRoutes() {
    server_->Get("/lum/project", Signed(&Backend::GetProject));
    server_->Post("/review/add", Signed(&Backend::AddReview));
    server_->Get("/review/list", Signed(&Backend::ListReviews));
    // The pattern also matches slashes and an empty name, so the route itself restricts nothing;
    // GetFile has to check the name.
    server_->Get(R"(/files/(.*))", [this](const Request& request, Response& response) {
        GetFile(request, response);
    });
}

std::function<void(const Request&, Response&)> Backend::Signed(Handler handler) {
    return [this, handler](const Request& request, Response& response) {
        // Runs before the handler looks at the query or body, so a request without an accepted
        // signature gets 401 whatever else is wrong with it. Two signature headers are refused
        // even if one of them would be accepted.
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
    // A missing file, a folder of that name and a failed read all end as nullopt, and so as the
    // same 404.
    const std::optional<std::string> content =
        fs::is_regular_file(document, ec) ? engine::ReadWholeFile(document) : std::nullopt;
    if (!content) {
        return Reply(response, 404,
                     fmt::format("No project document for pid {0} and platform {1}", query->pid,
                                 query->platform));
    }
    // The document is sent as it was read, without being parsed, so a mistake in its JSON reaches
    // the client unchanged.
    response.set_content(*content, "application/json");
}

void Backend::AddReview(const Request& request, Response& response) {
    const std::optional<Review> review = ReadReview(request, response);
    if (!review) {
        return;
    }
    double retryAfter = 0;
    // Asked only once the review has passed every check, so requests answered 400 or 415 never
    // reach the limiter, and before the store is touched, so refused reviews are not written.
    if (!reviewLimit_->Admit(review->userId, request.remote_addr, ReviewRateLimit::Clock::now(),
                             &retryAfter)) {
        // Rounded up to whole seconds and at least 1, so that a client waiting that long does not
        // return too early: 12.1 gives 13 and 0.2 gives 1.
        const auto seconds = static_cast<long long>(std::max(1.0, std::ceil(retryAfter)));
        response.set_header("Retry-After", std::to_string(seconds));
        return Reply(response, 429,
                     fmt::format("Too many reviews: try again in {0} seconds", seconds));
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
    // A malformed query leaves pid empty as well, so the check below covers both cases and fields
    // can be dereferenced after it.
    const std::optional<std::int64_t> pid = fields ? ProjectIdOf(*fields) : std::nullopt;
    if (!pid) {
        return Reply(response, 400, kBadPid);
    }
    // The platform is optional, but once given it must be one valid name.
    const std::optional<std::string> platform = SingleValue(*fields, "platform");
    if (CountOf(*fields, "platform") > 0 && (!platform || !IsPlatform(*platform))) {
        return Reply(response, 400, kBadPlatform);
    }
    const std::optional<std::int64_t> after = CountValue(*fields, "after", 0, 0);
    if (!after) {
        return Reply(response, 400, "after must be one review id in decimal digits");
    }
    const std::optional<std::int64_t> limit = CountValue(*fields, "limit", options_.pageSize, 1);
    if (!limit) {
        return Reply(response, 400, "limit must be one whole number of at least 1");
    }
    // A client can ask for a shorter page but not a longer one: with a page size of 100, a limit
    // of 10 gives 10 and a limit of 500 gives 100.
    const std::int64_t pageSize = std::min<std::int64_t>(*limit, options_.pageSize);
    std::string error;
    // One more than the page: whether another page follows.
    auto reviews = reviews_->List(*pid, platform, *after, pageSize + 1, &error);
    if (!reviews) {
        return ReplyInternalError(response, error, "The reviews could not be read");
    }
    // For a page of 100, 101 rows are requested. If all 101 come, the last is dropped and
    // NextAfter is the id of the 100th, so the next page starts with the dropped one. Exactly 100
    // rows mean the end, and NextAfter is null.
    const bool more = static_cast<std::int64_t>(reviews->size()) > pageSize;
    if (more) {
        reviews->pop_back();
    }
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const Review& review : *reviews) {
        list.push_back(ToJson(review));
    }
    ReplyJson(response, {{"Reviews", list},
                         {"NextAfter", more ? nlohmann::ordered_json(reviews->back().id)
                                            : nlohmann::ordered_json(nullptr)}});
}

void Backend::GetFile(const Request& request, Response& response) {
    const std::string name = request.matches[1];
    // The name is checked as text before it becomes part of a path; the resolved path is checked
    // again below.
    if (!IsSafeFileName(name)) {
        return Reply(response, 400, "Invalid file name");
    }
    // Resolves links too: whatever the name points at must be a file directly in the folder.
    std::error_code ec;
    // canonical fails for a path that does not exist, so a missing file is reported through ec.
    const fs::path file = fs::canonical(options_.data / kFiles / name, ec);
    if (ec || filesFolder_.empty() || file.parent_path() != filesFolder_ ||
        !fs::is_regular_file(file, ec)) {
        return Reply(response, 404, "No such file");
    }
    const std::uintmax_t size = fs::file_size(file, ec);
    // Opened before any header is set, so a file that cannot be read still gets a plain 404
    // instead of a broken download.
    auto stream = std::make_shared<std::ifstream>(file, std::ios::binary);
    if (ec || !*stream) {
        return Reply(response, 404, "No such file");
    }
    response.set_header("Accept-Ranges", "bytes");
    const ByteRange range = request.get_header_value_count(kRangeHeader) == 1
                                ? ResolveRange(request.get_header_value(kRangeHeader), size)
                                : ByteRange{};
    const std::string type = ContentTypeOf(file);
    switch (range.kind) {
        case ByteRange::Kind::Unsatisfiable:
            // Tells the client the real size, so it can ask again with a range that fits.
            response.set_header("Content-Range", fmt::format("bytes */{0}", size));
            return Reply(response, 416, "Range Not Satisfiable");
        case ByteRange::Kind::Part:
            response.status = 206;
            // The last position is inclusive, hence the minus one: 50 bytes from offset 100 of a
            // 1000-byte file read "bytes 100-149/1000".
            response.set_header("Content-Range", fmt::format("bytes {0}-{1}/{2}", range.first,
                                                             range.first + range.length - 1, size));
            return response.set_content_provider(static_cast<std::size_t>(range.length), type,
                                                 ChunksOf(std::move(stream), range.first));
        case ByteRange::Kind::Whole:
            break;
    }
    if (size == 0) {  // a provider of no bytes would be sent without a length
        return response.set_content(std::string(), type);
    }
    response.set_content_provider(static_cast<std::size_t>(size), type,
                                  ChunksOf(std::move(stream), 0));
}

int Backend::Bind() {
    std::string error;
    port_ = gate_->Listen(options_.bind, options_.port, &error);
    // Any port that is not positive counts as failure and is stored as -1, the value port_ has
    // before binding.
    if (port_ <= 0) {
        port_ = -1;
        return port_;
    }
    // Possible only now that the gate has opened the socket, and needed before Serve: until then
    // httplib takes the server for closed and would cut off file answers.
    server_->MarkListening(gate_->ListeningSocket());
    return port_;
}

std::string Backend::Address() const {
    const std::string host =
        options_.bind.find(':') != std::string::npos ? "[" + options_.bind + "]" : options_.bind;
    return fmt::format("{0}://{1}:{2}", options_.tlsCert.empty() ? "http" : "https", host, port_);
}

bool Backend::Serve() {
    return gate_->Run();
}

void Backend::Stop() {
    gate_->Stop();
}

}  // namespace lasso::backend
