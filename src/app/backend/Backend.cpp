#include "app/backend/Backend.h"

#include <httplib.h>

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
constexpr const char* kProjects = "projects";
constexpr const char* kFiles = "files";
constexpr const char* kReviewsFile = "reviews.sqlite3";
constexpr const char* kSignaturesFile = "signatures.json";

std::string Dump(const nlohmann::ordered_json& json) {
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void Reply(Response& response, int status, const std::string& detail) {
    response.status = status;
    response.set_content(Dump({{"detail", detail}}), "application/json");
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
        Reply(response, 400, "Malformed query");
        return std::nullopt;
    }
    ProjectQuery query;
    const std::optional<std::string> pid = SingleValue(*fields, "pid");
    const std::optional<std::int64_t> id = pid ? ParseProjectId(*pid) : std::nullopt;
    if (!id) {
        Reply(response, 400, "pid must be one project id in decimal digits");
        return std::nullopt;
    }
    query.pid = *id;
    const std::optional<std::string> platform = SingleValue(*fields, "platform");
    if (!platform || !IsPlatform(*platform)) {
        Reply(response, 400, "platform must be one of Google, Apple, Amazon, UDP");
        return std::nullopt;
    }
    query.platform = *platform;
    const std::optional<std::string> version = SingleValue(*fields, "version");
    if (!version || !IsVersion(*version)) {
        Reply(response, 400, "version must be one text of 1 to 64 printable characters");
        return std::nullopt;
    }
    query.version = *version;
    return query;
}

bool IsForm(const Request& request) {
    const std::string type = engine::ToLowerAscii(request.get_header_value("Content-Type"));
    return type.starts_with("application/x-www-form-urlencoded");
}

nlohmann::ordered_json ToJson(const Review& review) {
    return {
        {"Id", review.id},           {"ProjectId", review.projectId}, {"Platform", review.platform},
        {"Version", review.version}, {"UserId", review.userId},       {"Rating", review.rating},
        {"Review", review.text},     {"CreatedAt", review.createdAt}};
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
    backend->AddRoutes();
    return backend;
}

void Backend::AddRoutes() {
    httplib::Server& server = *server_;
    server.set_payload_max_length(kMaxPayload);
    server.set_read_timeout(10, 0);
    server.set_write_timeout(30, 0);
    // An idle kept-alive connection holds up a stop until this runs out.
    server.set_keep_alive_timeout(1);
    // httplib's default adds SO_REUSEPORT, which would let a second back end share the port.
    server.set_socket_options([](socket_t socket) {
        int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    if (!options_.quiet) {
        server.set_logger([](const Request& request, const Response& response) {
            // Method, path and status only: never a header value, never the query.
            std::fprintf(stderr, "lasso-backend: %s %s %d\n", Printable(request.method).c_str(),
                         Printable(request.path).c_str(), response.status);
        });
    }
    server.set_error_handler([](const Request&, Response& response) {
        if (response.body.empty()) {
            Reply(response, response.status, std::string(StatusText(response.status)));
        }
    });
    const auto authorized = [this](const Request& request) {
        return request.get_header_value_count("signature") == 1 &&
               signatures_->Accepts(request.get_header_value("signature"));
    };

    server.Get("/lum/project", [this, authorized](const Request& request, Response& response) {
        if (!authorized(request)) {
            return Reply(response, 401, "Invalid signature");
        }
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
    });

    server.Post("/review/add", [this, authorized](const Request& request, Response& response) {
        if (!authorized(request)) {
            return Reply(response, 401, "Invalid signature");
        }
        const std::optional<ProjectQuery> query = ReadProjectQuery(request, response);
        if (!query) {
            return;
        }
        const std::string userId = request.get_header_value("userid");
        if (request.get_header_value_count("userid") != 1 || !IsUserId(userId)) {
            return Reply(response, 400, "userid must be 32 letters and digits");
        }
        if (!IsForm(request)) {
            return Reply(response, 415, "The body must be application/x-www-form-urlencoded");
        }
        const std::optional<Fields> form = ParseUrlEncoded(request.body);
        if (!form) {
            return Reply(response, 400, "Malformed form");
        }
        const std::optional<std::string> ratingText = SingleValue(*form, "rating");
        const std::optional<int> rating = ratingText ? ParseRating(*ratingText) : std::nullopt;
        if (!rating) {
            return Reply(response, 400, "rating must be a whole number from 1 to 5");
        }
        const auto reviews = std::count_if(
            form->begin(), form->end(), [](const auto& field) { return field.first == "review"; });
        const std::string text = SingleValue(*form, "review").value_or("");
        if (reviews > 1 || text.size() > kMaxReviewBytes || !IsUtf8(text) ||
            text.find('\0') != std::string::npos) {
            return Reply(
                response, 400,
                fmt::format("review must be one UTF-8 text of at most {0} bytes", kMaxReviewBytes));
        }
        Review review;
        review.projectId = query->pid;
        review.platform = query->platform;
        review.version = query->version;
        review.userId = userId;
        review.rating = *rating;
        review.text = text;
        std::string error;
        const std::optional<std::int64_t> id = reviews_->Add(review, &error);
        if (!id) {
            std::fprintf(stderr, "lasso-backend: %s\n", error.c_str());
            return Reply(response, 500, "The review could not be stored");
        }
        response.set_content(Dump({{"message", "Review added"}, {"detail", std::to_string(*id)}}),
                             "application/json");
    });

    server.Get("/review/list", [this, authorized](const Request& request, Response& response) {
        if (!authorized(request)) {
            return Reply(response, 401, "Invalid signature");
        }
        const std::optional<Fields> fields = ParseUrlEncoded(QueryOf(request.target));
        const std::optional<std::string> pid = fields ? SingleValue(*fields, "pid") : std::nullopt;
        const std::optional<std::int64_t> id = pid ? ParseProjectId(*pid) : std::nullopt;
        if (!id) {
            return Reply(response, 400, "pid must be one project id in decimal digits");
        }
        const bool hasPlatform = std::any_of(fields->begin(), fields->end(), [](const auto& field) {
            return field.first == "platform";
        });
        const std::optional<std::string> platform = SingleValue(*fields, "platform");
        if (hasPlatform && (!platform || !IsPlatform(*platform))) {
            return Reply(response, 400, "platform must be one of Google, Apple, Amazon, UDP");
        }
        std::string error;
        const auto reviews = reviews_->List(*id, platform, &error);
        if (!reviews) {
            std::fprintf(stderr, "lasso-backend: %s\n", error.c_str());
            return Reply(response, 500, "The reviews could not be read");
        }
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const Review& review : *reviews) {
            list.push_back(ToJson(review));
        }
        response.set_content(Dump({{"Reviews", list}}), "application/json");
    });

    server.Get(R"(/files/(.*))", [this](const Request& request, Response& response) {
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
        response.set_content_provider(
            static_cast<std::size_t>(size), ContentTypeOf(file),
            [stream](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                std::array<char, 64 * 1024> buffer;
                stream->clear();
                stream->seekg(static_cast<std::streamoff>(offset));
                stream->read(buffer.data(),
                             static_cast<std::streamsize>(std::min(length, buffer.size())));
                const std::streamsize got = stream->gcount();
                if (got <= 0) {
                    return false;
                }
                return sink.write(buffer.data(), static_cast<std::size_t>(got));
            });
    });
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
