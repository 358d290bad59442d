#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/backend/BackendOptions.h"
#include "app/backend/RateLimit.h"
#include "app/backend/RequestGate.h"
#include "app/backend/ReviewStore.h"
#include "app/backend/Signatures.h"
#include "app/backend/Transport.h"

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace lasso::backend {

class HttpCore;

// The local back end: the peer of the game's two requests plus a review read-back and
// campaign files, over HTTP or HTTPS.
//
//   GET  /lum/project?pid=N&platform=P&version=V   header signature
//        -> DATA/projects/<pid>_<platform>.json, 401 bad signature, 400 bad query, 404 none
//   POST /review/add?pid=N&platform=P&version=V    headers signature, userid; form rating, review
//        -> stored in DATA/reviews.sqlite3; 401, 400 (rating, user id, query), 415 not a form,
//           429 past the reviews per user id or per client address in the review window
//   GET  /review/list?pid=N[&platform=P][&after=ID][&limit=N]   header signature
//        -> {"Reviews": [...], "NextAfter": ID or null}: in the order stored, those after the
//           review id ID, at most N (the page size when absent or larger); NextAfter is the
//           `after` of the next page when there may be more
//   GET  /files/<name>                             -> DATA/files/<name>, 404 otherwise; a single
//        byte range is answered 206 (416 past the end), several ranges with the whole file
//
// Errors answer {"detail": "..."} (the ErrorResponse shape); a stored review answers
// {"message": "Review added", "detail": "<id>"} (MessageResponse). Header values are never
// logged. Connections, request heads and deadlines are the RequestGate's: httplib only parses
// and routes a request once it has arrived whole.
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
    // From any thread, also before Serve() has begun: Serve() returns once the requests in
    // flight are answered, within the request deadline.
    void Stop();

private:
    using Handler = void (Backend::*)(const httplib::Request&, httplib::Response&);

    explicit Backend(Options options);
    // Limits, request log and error bodies.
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
    std::unique_ptr<ReviewRateLimit> reviewLimit_;
    std::unique_ptr<TlsContext> tls_;
    std::unique_ptr<HttpCore> server_;
    std::unique_ptr<RequestGate> gate_;  // after server_ and tls_: goes first
    int port_ = -1;
};

}  // namespace lasso::backend
