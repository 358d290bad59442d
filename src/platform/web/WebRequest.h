#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/io/EnumNames.h"

// Web requests on libcurl, run on worker threads and observed on the main thread.
//
//   auto request = engine::WebRequest::Get(engine::BuildURL(base, "/lum/project", {{"pid",
//   "4127"}})); request->SetRequestHeader("signature", signature); request->Send(); co_await
//   request;  // in a routine; or poll request->IsDone() once per frame if (request->Result() ==
//   engine::WebRequestResult::Success) { ... request->Text() ... }
//
// Configure a request before Send(); afterwards the setters are ignored. The result accessors
// answer their empty defaults until IsDone() is true, and never change after that. Dropping the
// last reference to a request aborts its transfer. When the process ends every transfer still in
// flight is aborted (it completes as a connection error "Request aborted") and the workers are
// joined. Header values are never logged or put into an error text.

namespace engine {

enum class WebRequestResult {
    InProgress,           // not sent yet, or not done
    Success,              // the transfer completed with an HTTP status below 400
    ConnectionError,      // no answer: refused, unresolved, TLS failure, timeout, aborted
    ProtocolError,        // the server answered with an HTTP status of 400 or more
    DataProcessingError,  // the answer could not be processed (the file cannot be written, the
                          // body or the headers pass their limit)
};

// Ordered key-value pairs: query keys or form fields, sent in this order.
using WebFields = std::vector<std::pair<std::string, std::string>>;

// `text` escaped for a URL query value or a URL-encoded form field: every byte except
// A-Z a-z 0-9 - . _ ~ becomes %XX with upper-case hex digits (what curl_easy_escape does).
std::string EscapeURL(std::string_view text);

// "k=v&k2=v2" with keys and values escaped, in the given order; empty for no fields.
std::string EncodeFields(const WebFields& fields);

// base + path, then "?" + EncodeFields(query) when there is a query. When `base` ends with "/"
// and `path` starts with one, only one of the two is kept.
std::string BuildURL(std::string_view base, std::string_view path, const WebFields& query = {});

// Process-wide defaults, read when a request is sent.
struct WebRequestDefaults {
    double connectTimeoutSeconds = 10;
    double timeoutSeconds = 30;      // whole transfer, redirects included
    std::filesystem::path caBundle;  // empty: the system's certificate store
    // The most body bytes an answer may have: kept in memory (Get, PostForm; the project
    // document is a few kilobytes), or written into the file (GetFile; campaign videos).
    std::uint64_t bodyLimitBytes = 4 * 1024 * 1024;
    std::uint64_t fileLimitBytes = 256 * 1024 * 1024;
};

// The error text of an answer whose body goes past its limit (a data-processing error).
std::string BodyLimitError(std::uint64_t limitBytes);

class WebRequest {
public:
    enum class Method { Get, PostForm, GetFile };

    static std::shared_ptr<WebRequest> Get(std::string url);
    // POST with the body "k=v&k2=v2" (application/x-www-form-urlencoded), fields in order.
    static std::shared_ptr<WebRequest> PostForm(std::string url, WebFields form);
    // GET whose body is streamed into a temporary file beside `file` and renamed over `file` on
    // success; on any failure `file` is left as it was. Missing parent folders are created.
    static std::shared_ptr<WebRequest> GetFile(std::string url, std::filesystem::path file);

    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    // Adds a request header, or replaces the value of one with the same name (ignoring case).
    // A name that is not an HTTP token, or a value with CR, LF or NUL, fails the request when it
    // is sent (DataProcessingError naming the header, never its value).
    void SetRequestHeader(std::string name, std::string value);
    // Seconds; values of 0 or less are ignored. Unset: the process defaults.
    void SetConnectTimeout(double seconds);
    void SetTimeout(double seconds);
    // PEM file of the certificate authorities to trust for HTTPS. Unset: the process default.
    void SetCaBundle(std::filesystem::path file);
    // Redirects followed for Get and GetFile (default 5; 0 follows none). POST never follows one.
    // Request headers are only sent to the origin (scheme, host, port) of the original URL, and a
    // redirect from https to http is refused.
    void SetRedirectLimit(int limit);
    // The most body bytes the answer may have (in memory, or in the file for GetFile); past it
    // the transfer stops as a data-processing error naming the limit (BodyLimitError). Values of
    // 0 are ignored. Unset: the process default for the method.
    void SetBodyLimit(std::uint64_t bytes);

    // Queues the request on the current process's web workers and returns at once. Once only;
    // without a running engine::Process the request completes at once as a connection error.
    // On the virtual clock the frame it was sent in (or the next one, when sent between frames)
    // ends only once the transfer is done, waiting no longer than its timeout: game time does not
    // advance while a transfer is in flight, whatever the machine's load.
    void Send();
    // Aborts the transfer; it completes as a connection error "Request aborted".
    void Abort();

    Method GetMethod() const { return method_; }
    const std::string& Url() const { return url_; }
    const std::filesystem::path& File() const { return file_; }
    bool IsSent() const { return sent_; }

    // True once the result is final; the accessors below are meaningful from then on.
    bool IsDone() const;
    WebRequestResult Result() const;
    // The HTTP status of the last answer; 0 when there was none.
    long ResponseCode() const;
    // The answer's body (Get, PostForm; for GetFile the body of an error answer only).
    const std::string& Text() const;
    // Empty on success; curl's error text for connection errors, the status line
    // ("HTTP/1.1 404 Not Found") for protocol errors, what failed for data-processing errors.
    const std::string& Error() const;
    // A header of the last answer (name compared ignoring case); nullopt when absent.
    std::optional<std::string> ResponseHeader(std::string_view name) const;
    // The URL of the last answer, after redirects.
    const std::string& FinalUrl() const;

    // Blocks the calling thread until the request is done or `seconds` have passed; true when
    // done. For command-line tools and tests outside the frame loop; never call it in a frame.
    bool Wait(double seconds) const;

    // The current process's defaults (created on first use).
    static WebRequestDefaults& Defaults();
    static void SetDefaultCaBundle(std::filesystem::path file);
    static void SetDefaultTimeouts(double connectSeconds, double totalSeconds);
    // Values of 0 leave that default as it is.
    static void SetDefaultBodyLimits(std::uint64_t memoryBytes, std::uint64_t fileBytes);

    struct Job;  // the part shared with the worker (WebJob.h)

private:
    WebRequest(Method method, std::string url);

    Method method_;
    std::string url_;
    std::filesystem::path file_;
    WebFields form_;
    WebFields headers_;
    std::optional<double> connectTimeout_;
    std::optional<double> timeout_;
    std::optional<std::filesystem::path> caBundle_;
    int redirectLimit_ = 5;
    std::optional<std::uint64_t> bodyLimit_;
    bool sent_ = false;
    std::shared_ptr<Job> job_;
};

template <>
struct EnumNames<WebRequestResult> {
    using E = WebRequestResult;
    static constexpr std::array<std::pair<E, std::string_view>, 5> names{{
        {E::InProgress, "InProgress"},
        {E::Success, "Success"},
        {E::ConnectionError, "ConnectionError"},
        {E::ProtocolError, "ProtocolError"},
        {E::DataProcessingError, "DataProcessingError"},
    }};
};

}  // namespace engine
