#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/backend/BackendOptions.h"
#include "app/backend/ReviewStore.h"
#include "app/backend/Signatures.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace lasso::backend {

// The local back end: the peer of the game's two requests plus a review read-back and
// campaign files, over HTTP or HTTPS.
//
//   GET  /lum/project?pid=N&platform=P&version=V   header signature
//        -> DATA/projects/<pid>_<platform>.json, 401 bad signature, 400 bad query, 404 none
//   POST /review/add?pid=N&platform=P&version=V    headers signature, userid; form rating, review
//        -> stored in DATA/reviews.sqlite3; 401, 400 (rating, user id, query), 415 not a form
//   GET  /review/list?pid=N[&platform=P]           header signature
//        -> {"Reviews": [...]} in the order stored
//   GET  /files/<name>                             -> DATA/files/<name>, 404 otherwise
//
// Errors answer {"detail": "..."} (the ErrorResponse shape); a stored review answers
// {"message": "Review added", "detail": "<id>"} (MessageResponse). Header values are never
// logged.
class Backend {
public:
    // Loads the signatures, opens the review store and sets up the routes; nullptr with *error
    // set when one of them fails.
    static std::unique_ptr<Backend> Create(const Options& options, std::string* error);
    ~Backend();
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;

    // Binds the address and port of the options; the port (the one chosen for port 0), or -1.
    int Bind();
    // "http://127.0.0.1:8470" (https with TLS), after Bind().
    std::string Address() const;
    // Serves until Stop(); false when serving failed.
    bool Serve();
    // From any thread, also before Serve() has begun: Serve() returns soon after.
    void Stop();

private:
    using Handler = void (Backend::*)(const httplib::Request&, httplib::Response&);

    explicit Backend(Options options);
    // Limits, timeouts, socket options, request log and error bodies.
    void ConfigureServer();
    void AddRoutes();
    // `handler` for requests with one accepted signature header; others answer 401.
    std::function<void(const httplib::Request&, httplib::Response&)> Signed(Handler handler);

    void GetProject(const httplib::Request& request, httplib::Response& response);
    void AddReview(const httplib::Request& request, httplib::Response& response);
    void ListReviews(const httplib::Request& request, httplib::Response& response);
    void GetFile(const httplib::Request& request, httplib::Response& response);

    Options options_;
    std::filesystem::path filesFolder_;
    std::optional<Signatures> signatures_;
    std::unique_ptr<ReviewStore> reviews_;
    std::unique_ptr<httplib::Server> server_;
    int port_ = -1;
    std::atomic<bool> stopRequested_{false};
    std::atomic<bool> serving_{false};
};

}  // namespace lasso::backend
