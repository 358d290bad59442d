/*
 * Runs HTTP requests with libcurl on a small pool of threads and hands the results back through a
 * shared Job. Send() copies the configuration into the Job and submits it to WebWorkers; a worker
 * passes it through Execute() and Run(), which calls Perform() once per redirect hop while Body
 * collects the answer. Complete() publishes the results by setting `done`, and the getters answer
 * with empty values until then. Both sides hold the Job by shared_ptr, so a WebRequest may be
 * destroyed while its transfer runs. Abort() only raises a flag and wakes the transfer, which then
 * ends on its own worker.
 */
#include "platform/io/WebRequest.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

#include <curl/curl.h>
#include <fmt/format.h>

#include "platform/engine/Process.h"
#include "platform/io/Text.h"

namespace engine {

namespace fs = std::filesystem;

// The part of a request that the worker shares with the main thread. The configuration is fixed
// before the job is queued; the results are written by the worker before `done` is set (release)
// and read by others only after they saw it set (acquire).
struct WebRequest::Job {
    Method method = Method::Get;
    std::string url;
    fs::path file;
    std::string body;
    WebFields headers;
    double connectTimeout = 10;
    double timeout = 30;
    fs::path caBundle;
    int redirectLimit = 5;
    // Run() tests this before any network use and reports it as a DataProcessingError.
    std::string invalid;  // a configuration problem found at Send()

    // Not cleared again, so a job aborted while it is still queued ends as aborted once a worker
    // takes it.
    std::atomic<bool> aborted{false};
    std::atomic<bool> done{false};

    WebRequestResult result = WebRequestResult::InProgress;
    long responseCode = 0;
    std::string text;
    std::string error;
    std::string finalUrl;
    WebFields responseHeaders;

    std::mutex mutex;  // guards wakeTarget; pairs with `finished` for Wait()
    std::condition_variable finished;
    // Set by Execute() and cleared by Complete() under the mutex, so Abort() cannot wake a handle
    // that has moved on to another job.
    CURLM* wakeTarget = nullptr;  // the multi handle driving the transfer, while it runs
};

namespace {

using Job = WebRequest::Job;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kMaxWorkers = 4;
// Socket activity or a wakeup normally ends the wait sooner.
constexpr int kPollMilliseconds = 250;              // upper bound of one wait inside a transfer
constexpr std::size_t kErrorBodyLimit = 64 * 1024;  // error answers of file downloads
constexpr const char* kAborted = "Request aborted";

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

// RFC 9110 token characters.
bool IsHeaderName(std::string_view name) {
    if (name.empty()) {
        return false;
    }
    return std::all_of(name.begin(), name.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            return true;
        }
        return std::string_view("!#$%&'*+-.^_`|~").find(ch) != std::string_view::npos;
    });
}

bool IsHeaderValue(std::string_view value) {
    // The length 3 keeps the NUL in the set, as a view made from the bare literal would stop
    // before it. A line break in a value would begin another header line.
    return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

std::string_view ReasonPhrase(long code) {
    switch (code) {
        case 300:
            return "Multiple Choices";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 303:
            return "See Other";
        case 304:
            return "Not Modified";
        case 307:
            return "Temporary Redirect";
        case 308:
            return "Permanent Redirect";
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 408:
            return "Request Timeout";
        case 409:
            return "Conflict";
        case 410:
            return "Gone";
        case 413:
            return "Content Too Large";
        case 415:
            return "Unsupported Media Type";
        case 422:
            return "Unprocessable Content";
        case 429:
            return "Too Many Requests";
        case 500:
            return "Internal Server Error";
        case 501:
            return "Not Implemented";
        case 502:
            return "Bad Gateway";
        case 503:
            return "Service Unavailable";
        case 504:
            return "Gateway Timeout";
        default:
            return "";
    }
}

// "HTTP/1.1 404 Not Found": the status line as received, with the standard reason phrase added
// when the server sent none (HTTP/2 has none).
std::string ProtocolErrorText(std::string_view statusLine, long code) {
    std::string line(Trim(statusLine));
    if (line.empty()) {
        line = fmt::format("HTTP {0}", code);
    }
    // A second space means a reason is present, as in "HTTP/1.1 404 Not Found". "HTTP/2 404" has
    // one space and gains " Not Found", while "HTTP/2 418" stays as it is because the table has no
    // phrase for it.
    const std::size_t first = line.find(' ');
    const bool hasReason =
        first != std::string::npos && line.find(' ', first + 1) != std::string::npos;
    if (!hasReason && !ReasonPhrase(code).empty()) {
        line += ' ';
        line += ReasonPhrase(code);
    }
    return line;
}

std::string SystemError(std::string_view what, const fs::path& path, int code) {
    return fmt::format("Cannot {0} {1}: {2}", what, path.string(),
                       std::generic_category().message(code));
}

// Scheme, host and port of a URL, lower-cased; empty when it does not parse.
std::string Origin(const std::string& url) {
    CURLU* parsed = curl_url();
    std::string origin;
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char* scheme = nullptr;
        char* host = nullptr;
        char* port = nullptr;
        // Asking for the default port makes an https URL without a port and one with :443 give the
        // same origin. The three strings are allocated by curl and start as null, so they can all
        // be freed below even when an early step fails.
        if (curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
            curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
            curl_url_get(parsed, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK) {
            origin = ToLowerAscii(fmt::format("{0}://{1}:{2}", scheme, host, port));
        }
        curl_free(scheme);
        curl_free(host);
        curl_free(port);
    }
    curl_url_cleanup(parsed);
    return origin;
}

std::string SchemeOf(const std::string& origin) {
    // An empty origin has no colon, so substr() returns it whole and the scheme is empty too;
    // Run() refuses such a redirect.
    return origin.substr(0, origin.find(':'));
}

// Hosts that never go through a proxy: the environment's list plus the loopback names.
const std::string& NoProxyList() {
    // Built once on first use, so later changes to the environment have no effect. The first
    // variable that is set and not empty wins. Setting curl's option replaces its own reading of
    // the environment, which is why the two lists are merged here.
    static const std::string list = [] {
        std::string hosts = "localhost,127.0.0.1,::1";
        for (const char* name : {"no_proxy", "NO_PROXY"}) {
            if (const char* value = std::getenv(name); value != nullptr && *value != '\0') {
                return std::string(value) + "," + hosts;
            }
        }
        return hosts;
    }();
    return list;
}

long Milliseconds(double seconds) {
    // Rounds to the nearest millisecond but gives at least 1, since curl takes a total timeout of
    // 0 as no limit: 0.0004 seconds would otherwise round to 0.
    return std::max(1L, static_cast<long>(seconds * 1000.0 + 0.5));
}

// Where the answer's body goes: memory (Get, PostForm, and error answers of GetFile) or a
// temporary file beside the target that becomes the target on Commit().
class Body {
public:
    explicit Body(const Job& job)
        : toFile_(job.method == WebRequest::Method::GetFile), target_(job.file) {}
    // Covers the early returns of Run(): a temporary file that was not committed is closed and
    // deleted.
    ~Body() { Discard(); }
    Body(const Body&) = delete;
    Body& operator=(const Body&) = delete;

    bool Write(const char* data, std::size_t size, long status) {
        // An error answer goes to memory even for a file download, so an error page does not
        // become the target file.
        if (!toFile_ || status >= 400) {
            if (toFile_ && text_.size() + size > kErrorBodyLimit) {
                // With 60 KiB held, a chunk of 10 KiB is cut to 4 KiB. The result is still true,
                // so OnBody() reports the whole chunk as taken and the transfer goes on.
                size = kErrorBodyLimit - std::min(kErrorBodyLimit, text_.size());
            }
            text_.append(data, size);
            return true;
        }
        if (fd_ < 0 && !Open()) {
            return false;
        }
        std::string_view bytes(data, size);
        while (!bytes.empty()) {
            const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
            if (written < 0 && errno != EINTR) {
                return Fail(SystemError("write", temp_, errno));
            }
            // write() may take only part of the bytes, so the loop offers the rest again. An
            // interrupted call counts as zero bytes and is repeated.
            bytes.remove_prefix(written < 0 ? 0 : static_cast<std::size_t>(written));
        }
        return true;
    }

    // Forgets what was received so far (before a redirect is followed).
    void Reset() {
        text_.clear();
        // Both calls are needed: truncating does not move the offset, and the next write would
        // leave a gap of zeros before it. A failure here is picked up by Failed() after the next
        // exchange.
        if (fd_ >= 0 && (::ftruncate(fd_, 0) != 0 || ::lseek(fd_, 0, SEEK_SET) != 0)) {
            Fail(SystemError("truncate", temp_, errno));
        }
    }

    // Makes the received bytes the target file; false with Error() set when that fails.
    bool Commit() {
        if (!toFile_) {
            return true;
        }
        // An answer without a body causes no Write(), so the file is created here and an empty
        // download still yields a target.
        if (fd_ < 0 && !Open()) {
            return false;
        }
        // The content must reach the disk before the rename, or a power loss could leave the
        // target's name on incomplete data.
        while (::fsync(fd_) != 0) {
            if (errno != EINTR) {
                return Fail(SystemError("sync", temp_, errno));
            }
        }
        // The member is cleared before close() so that Discard() cannot close the same number
        // again after another thread has been given it.
        const int fd = std::exchange(fd_, -1);
        if (::close(fd) != 0) {
            return Fail(SystemError("close", temp_, errno));
        }
        // The rename replaces an existing target in one step, so readers see the old file or the
        // new one. It works only within one file system, which is why Open() puts the temporary
        // file in the target's folder.
        if (::rename(temp_.c_str(), target_.c_str()) != 0) {
            return Fail(SystemError("write", target_, errno));
        }
        temp_.clear();
        const fs::path folder = target_.has_parent_path() ? target_.parent_path() : fs::path(".");
        // Syncing the folder makes the rename itself durable. The target is already in place, so a
        // failure here is not reported.
        if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
        return true;
    }

    std::string& Text() { return text_; }
    bool Failed() const { return failed_; }
    const std::string& Error() const { return error_; }

private:
    bool Open() {
        // After one failure no second temporary file is attempted.
        if (failed_) {
            return false;
        }
        const fs::path folder = target_.has_parent_path() ? target_.parent_path() : fs::path(".");
        std::error_code ec;
        fs::create_directories(folder, ec);
        if (ec) {
            return Fail(SystemError("create the folder", folder, ec.value()));
        }
        std::string name = ".";  // appended in steps: GCC 12 misreads "." + string at -O3
        name += target_.filename().string();
        // For the target "data.bin" the pattern is ".data.bin.part-XXXXXX", where mkostemp fills
        // in the X characters.
        name += ".part-XXXXXX";
        std::string pattern = (folder / name).string();
        const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd < 0) {
            return Fail(SystemError("write", target_, errno));
        }
        fd_ = fd;
        temp_ = pattern;
        return true;
    }

    bool Fail(std::string error) {
        // The first error is kept, because later ones tend to be its consequences.
        if (!failed_) {
            failed_ = true;
            error_ = std::move(error);
        }
        return false;
    }

    void Discard() {
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
        if (!temp_.empty()) {
            ::unlink(temp_.c_str());
            temp_.clear();
        }
    }

    bool toFile_;
    fs::path target_;
    fs::path temp_;
    int fd_ = -1;
    std::string text_;
    bool failed_ = false;
    std::string error_;
};

struct Outcome {
    WebRequestResult result = WebRequestResult::Success;
    std::string error;
};

Outcome Failure(WebRequestResult result, std::string error) {
    return {result, std::move(error)};
}

// One HTTP exchange (no redirect following) on the worker's multi handle.
struct Exchange {
    Exchange(Job& j, const std::atomic<bool>& s, Body& b) : job(j), stopping(s), body(b) {}
    Job& job;
    const std::atomic<bool>& stopping;
    Body& body;
    // Set only while Perform() runs; OnBody() uses it to ask for the status.
    CURL* easy = nullptr;
    std::string statusLine;
    WebFields headers;
    // True when this request was aborted or when the whole pool is stopping.
    bool Aborting() const { return job.aborted.load() || stopping.load(); }
};

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& exchange = *static_cast<Exchange*>(user);
    long status = 0;
    // The status line comes before the body, so the code is known here and lets Body choose
    // between memory and file.
    curl_easy_getinfo(exchange.easy, CURLINFO_RESPONSE_CODE, &status);
    // Reporting fewer bytes than offered makes curl stop with a write error. Run() looks at
    // body.Failed() first and so returns the more exact message kept by Body.
    return exchange.body.Write(data, size * count, status) ? size * count : 0;
}

std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto& exchange = *static_cast<Exchange*>(user);
    const std::string_view line = Trim(std::string_view(data, size * count));
    if (line.starts_with("HTTP/")) {  // a new answer (after 100 Continue, say)
        exchange.statusLine = std::string(line);
        exchange.headers.clear();
    } else if (const std::size_t colon = line.find(':'); colon != std::string_view::npos) {
        // Only the first colon splits, so a value such as 10:20:30 stays whole. The blank line
        // that ends the headers has no colon and is skipped.
        exchange.headers.emplace_back(std::string(Trim(line.substr(0, colon))),
                                      std::string(Trim(line.substr(colon + 1))));
    }
    return size * count;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // A nonzero answer ends the transfer with CURLE_ABORTED_BY_CALLBACK, the code Perform() also
    // sets when it notices the abort itself.
    return static_cast<Exchange*>(user)->Aborting() ? 1 : 0;
}

struct ExchangeResult {
    CURLcode code = CURLE_OK;
    std::string curlError;
    long status = 0;
    std::string redirect;
    std::string effectiveUrl;
};

ExchangeResult Perform(Exchange& exchange, CURLM* multi, const std::string& url, bool sendHeaders,
                       double connectSeconds, double remainingSeconds) {
    // Drives one easy handle until it finishes, fails or is aborted. Once the handle exists, each
    // path reaches the shared cleanup at the end. Connections belong to the multi handle, so later
    // exchanges on the same worker can reuse them.
    Job& job = exchange.job;
    ExchangeResult out;
    CURL* easy = curl_easy_init();
    if (easy == nullptr) {
        out.code = CURLE_FAILED_INIT;
        out.curlError = "curl_easy_init failed";
        return out;
    }
    exchange.easy = easy;
    // curl writes into this buffer during the transfer, so it has to live until the easy handle is
    // cleaned up.
    char errorBuffer[CURL_ERROR_SIZE] = {};
    curl_slist* headerList = nullptr;
    if (sendHeaders) {
        for (const auto& [name, value] : job.headers) {
            // "Name;" is curl's way of sending a header with an empty value.
            const std::string line = value.empty() ? name + ";" : name + ": " + value;
            headerList = curl_slist_append(headerList, line.c_str());
        }
    }
    if (job.method == WebRequest::Method::PostForm) {
        headerList = curl_slist_append(headerList, "Expect:");  // no 100-continue round trip
    }

    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    // Needed with several threads, as curl may otherwise use signals for name lookup timeouts.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Run() follows redirects itself, so that it can check each new address and decide whether the
    // request headers go along.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_NOPROXY, NoProxyList().c_str());
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "LassoRanch/" LASSO_VERSION);
    // Connecting may not outlast the whole request: a 10 second connect limit with 3 seconds left
    // becomes 3000 ms.
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                     std::min(Milliseconds(connectSeconds), Milliseconds(remainingSeconds)));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, Milliseconds(remainingSeconds));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!job.caBundle.empty()) {
        curl_easy_setopt(easy, CURLOPT_CAINFO, job.caBundle.c_str());
    }
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &exchange);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &exchange);
    // curl calls the progress function only when progress is switched on.
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &exchange);
    if (headerList != nullptr) {
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headerList);
    }
    if (job.method == WebRequest::Method::PostForm) {
        // The size must come before COPYPOSTFIELDS, which copies that many bytes at once; without
        // it curl would measure the text up to the first NUL.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(job.body.size()));
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, job.body.c_str());
    } else {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }

    bool finished = false;
    if (const CURLMcode added = curl_multi_add_handle(multi, easy); added != CURLM_OK) {
        out.code = CURLE_FAILED_INIT;
        out.curlError = curl_multi_strerror(added);
        finished = true;
    }
    while (!finished) {
        int running = 0;
        if (const CURLMcode step = curl_multi_perform(multi, &running); step != CURLM_OK) {
            out.code = CURLE_FAILED_INIT;
            out.curlError = curl_multi_strerror(step);
            break;
        }
        int queued = 0;
        // A transfer's final code arrives only through this message queue, so it is drained after
        // each step.
        while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
            if (message->msg == CURLMSG_DONE && message->easy_handle == easy) {
                out.code = message->data.result;
                finished = true;
            }
        }
        if (finished) {
            break;
        }
        if (exchange.Aborting()) {
            out.code = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        // Sleeps until there is socket activity, a curl timer, a wakeup or the time bound. A
        // wakeup sent just before this call is not lost; it makes the poll return at once.
        curl_multi_poll(multi, nullptr, 0, kPollMilliseconds, nullptr);
    }
    // The easy handle has to leave the multi handle before it is cleaned up. For an unfinished
    // transfer this also stops it.
    curl_multi_remove_handle(multi, easy);

    if (out.code != CURLE_OK && out.curlError.empty()) {
        // curl does not fill the buffer for every error, so the general text of the code stands in
        // when it is empty.
        out.curlError = errorBuffer[0] != '\0' ? std::string(Trim(errorBuffer))
                                               : std::string(curl_easy_strerror(out.code));
    }
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &out.status);
    char* redirect = nullptr;
    // This string and the next belong to the easy handle and are copied before its cleanup. curl
    // gives the redirect as an absolute URL, even when the server sent a relative one.
    if (curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &redirect) == CURLE_OK &&
        redirect != nullptr) {
        out.redirect = redirect;
    }
    char* effective = nullptr;
    if (curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK &&
        effective != nullptr) {
        out.effectiveUrl = effective;
    }
    curl_easy_cleanup(easy);
    curl_slist_free_all(headerList);
    exchange.easy = nullptr;
    return out;
}

// Runs the whole request, redirects included, and answers its outcome; the job's response fields
// are filled on the way.
Outcome Run(Job& job, CURLM* multi, const std::atomic<bool>& stopping) {
    if (!job.invalid.empty()) {
        return Failure(WebRequestResult::DataProcessingError, job.invalid);
    }
    Body body(job);
    Exchange exchange(job, stopping, body);
    // One deadline covers all hops: with a 30 second timeout and 12 seconds used, the next
    // exchange gets 18.
    const auto deadline = Clock::now() + std::chrono::duration<double>(job.timeout);
    const std::string origin = Origin(job.url);
    std::string url = job.url;
    bool sendHeaders = true;
    // When redirects are not followed, a 3xx answer ends the request as a success with its own
    // status code.
    const bool follows = job.method != WebRequest::Method::PostForm && job.redirectLimit > 0;

    for (int redirects = 0;; ++redirects) {
        const double remaining = std::chrono::duration<double>(deadline - Clock::now()).count();
        if (remaining <= 0) {
            return Failure(WebRequestResult::ConnectionError,
                           fmt::format("Operation timed out after {0} milliseconds",
                                       Milliseconds(job.timeout)));
        }
        body.Reset();
        const ExchangeResult result =
            Perform(exchange, multi, url, sendHeaders, job.connectTimeout, remaining);
        // Filled before the checks below, so a failed request also keeps the status, address,
        // headers and text received so far.
        job.responseCode = result.status;
        job.finalUrl = result.effectiveUrl.empty() ? url : result.effectiveUrl;
        job.responseHeaders = exchange.headers;
        job.text = body.Text();

        // The order of these checks decides the message: a Body failure also shows up as a curl
        // error, and it would be reported as a connection problem if the curl code were tested
        // first.
        if (body.Failed()) {
            return Failure(WebRequestResult::DataProcessingError, body.Error());
        }
        if (result.code == CURLE_ABORTED_BY_CALLBACK || exchange.Aborting()) {
            return Failure(WebRequestResult::ConnectionError, kAborted);
        }
        if (result.code == CURLE_BAD_CONTENT_ENCODING) {
            return Failure(WebRequestResult::DataProcessingError, result.curlError);
        }
        if (result.code != CURLE_OK) {
            return Failure(WebRequestResult::ConnectionError, result.curlError);
        }
        // A 304 normally has no redirect address, so it counts as a final answer.
        const bool redirected =
            result.status >= 300 && result.status < 400 && !result.redirect.empty();
        if (redirected && follows) {
            // `redirects` counts the hops already followed. With a limit of 5 the fifth redirect
            // is followed at count 4, and a sixth fails at count 5.
            if (redirects >= job.redirectLimit) {
                return Failure(WebRequestResult::ConnectionError,
                               fmt::format("Maximum ({0}) redirects followed", job.redirectLimit));
            }
            const std::string next = Origin(result.redirect);
            const std::string scheme = SchemeOf(next);
            // An address that does not parse has an empty scheme and is refused here as well.
            if (scheme != "http" && scheme != "https") {
                return Failure(WebRequestResult::ConnectionError,
                               "Redirect to an unsupported address refused");
            }
            // Compares with the scheme of the first URL, so a chain that began on https cannot
            // drop to http at a later hop.
            if (SchemeOf(origin) == "https" && scheme == "http") {
                return Failure(WebRequestResult::ConnectionError,
                               "Redirect from https to http refused");
            }
            // Request headers may carry credentials, so they go only to the origin first asked
            // for. Once dropped they stay dropped, even when the chain returns to that origin.
            sendHeaders = sendHeaders && next == origin;
            url = result.redirect;
            continue;
        }
        // Returning before Commit() leaves an existing target file untouched.
        if (result.status >= 400) {
            return Failure(WebRequestResult::ProtocolError,
                           ProtocolErrorText(exchange.statusLine, result.status));
        }
        if (!body.Commit()) {
            return Failure(WebRequestResult::DataProcessingError, body.Error());
        }
        job.text = std::move(body.Text());
        return {};
    }
}

void Complete(Job& job, Outcome outcome) {
    // The results are written before `done` is stored, because a reader may use them as soon as it
    // sees the flag. The caller must hold a reference to the job until this returns.
    job.result = outcome.result;
    job.error = std::move(outcome.error);
    {
        // `done` is set under the mutex although it is atomic. Otherwise the notification could
        // fall between the test in Wait() and its sleep, and be missed.
        std::lock_guard lock(job.mutex);
        job.wakeTarget = nullptr;
        job.done.store(true, std::memory_order_release);
    }
    job.finished.notify_all();
}

void Execute(Job& job, CURLM* multi, const std::atomic<bool>& stopping) {
    {
        // An Abort() before this point finds no handle to wake, but its flag is seen once the
        // transfer starts.
        std::lock_guard lock(job.mutex);
        job.wakeTarget = multi;
    }
    Outcome outcome = Run(job, multi, stopping);
    Complete(job, std::move(outcome));
}

}  // namespace

// The worker threads of one process: a small pool, each worker with its own curl multi handle so
// that an abort can wake it at once. Stopped and joined when the process ends.
class WebWorkers {
public:
    WebWorkers() {
        static std::once_flag initialised;
        // The global setup has to come before the pool's other curl calls and runs once, however
        // many pools are created.
        std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    }
    ~WebWorkers() { Stop(); }
    WebWorkers(const WebWorkers&) = delete;
    WebWorkers& operator=(const WebWorkers&) = delete;

    void Submit(std::shared_ptr<Job> job) {
        std::unique_lock lock(mutex_);
        // A thread is added only when the waiting jobs, this one included, outnumber the idle
        // workers. With one idle worker and an empty queue 1 > 1 is false; with one job queued 2 >
        // 1 starts another, up to kMaxWorkers.
        if (!stopping_ && queue_.size() + 1 > idle_ && workers_.size() < kMaxWorkers) {
            Spawn();
        }
        if (stopping_ || workers_.empty()) {
            const char* why = stopping_ ? kAborted : "No web worker could be started";
            // The job is completed on the calling thread, after the pool's lock is released, so
            // the two mutexes are not held together.
            lock.unlock();
            Complete(*job, Failure(WebRequestResult::ConnectionError, why));
            return;
        }
        queue_.push_back(std::move(job));
        lock.unlock();
        wake_.notify_one();
    }

    WebRequestDefaults defaults;

private:
    struct Worker {
        CURLM* multi = nullptr;
        std::thread thread;
    };

    void Spawn() {
        // Runs with mutex_ held by Submit(); the new thread waits for that mutex before it can
        // look at the queue.
        auto worker = std::make_unique<Worker>();
        worker->multi = curl_multi_init();
        if (worker->multi == nullptr) {
            return;  // the existing workers, if any, take the job
        }
        worker->thread = std::thread(&WebWorkers::Loop, this, worker->multi);
        workers_.push_back(std::move(worker));
    }

    void Loop(CURLM* multi) {
        for (;;) {
            std::shared_ptr<Job> job;
            {
                std::unique_lock lock(mutex_);
                ++idle_;
                // The condition is tested before sleeping, so a job queued before the worker got
                // here is taken at once.
                wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
                --idle_;
                // Stopping wins over queued jobs, which Stop() takes over and completes itself.
                if (stopping_) {
                    return;
                }
                job = std::move(queue_.front());
                queue_.pop_front();
            }
            // Runs without the pool's lock, so other workers and Submit() can go on. The local
            // shared_ptr keeps the job alive even if its WebRequest is gone.
            Execute(*job, multi, stopping_flag_);
        }
    }

    void Stop() {
        std::deque<std::shared_ptr<Job>> pending;
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            // The plain flag belongs to the condition guarded by mutex_; this atomic copy can be
            // read by running transfers without the lock.
            stopping_flag_.store(true);
            pending.swap(queue_);
            for (const auto& worker : workers_) {
                // Reaches workers inside a transfer, while notify_all() below reaches those
                // waiting for a job. Both are needed for a prompt stop.
                curl_multi_wakeup(worker->multi);
            }
        }
        wake_.notify_all();
        for (const auto& job : pending) {
            // No worker will take these jobs any more, so they are completed here; otherwise they
            // would stay in progress and Wait() would use up its whole time.
            Complete(*job, Failure(WebRequestResult::ConnectionError, kAborted));
        }
        for (const auto& worker : workers_) {
            // A multi handle may be freed only after the thread that uses it has ended.
            worker->thread.join();
            curl_multi_cleanup(worker->multi);
        }
        workers_.clear();
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<Job>> queue_;
    std::vector<std::unique_ptr<Worker>> workers_;
    std::size_t idle_ = 0;
    bool stopping_ = false;
    std::atomic<bool> stopping_flag_{false};  // read by the transfers' progress callbacks
};

std::string EscapeURL(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // Unsigned, so that bytes from 0x80 up give a valid table index: a space becomes %20 and
        // the UTF-8 bytes C3 A9 become %C3%A9.
        const auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c)) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

std::string EncodeFields(const WebFields& fields) {
    std::string out;
    for (const auto& [key, value] : fields) {
        // The first pair adds at least '=', so this works for an empty key too. The fields (a, "1
        // 2") and (b, "") give "a=1%202&b=". Order and repeated keys are kept.
        if (!out.empty()) {
            out += '&';
        }
        out += EscapeURL(key);
        out += '=';
        out += EscapeURL(value);
    }
    return out;
}

std::string BuildURL(std::string_view base, std::string_view path, const WebFields& query) {
    std::string url(base);
    // Only a doubled slash is merged: "x/" and "/y" give "x/y", while "x" and "y" give "xy". The
    // path is added unescaped, and only the query is encoded.
    if (!url.empty() && url.back() == '/' && path.starts_with('/')) {
        path.remove_prefix(1);
    }
    url += path;
    if (!query.empty()) {
        url += '?';
        url += EncodeFields(query);
    }
    return url;
}

WebRequest::WebRequest(Method method, std::string url) : method_(method), url_(std::move(url)) {}

WebRequest::~WebRequest() {
    // Asks the transfer to end but does not wait for it; the worker's own reference keeps the Job
    // alive until then.
    if (job_ && !IsDone()) {
        Abort();
    }
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    return std::shared_ptr<WebRequest>(new WebRequest(Method::Get, std::move(url)));
}

std::shared_ptr<WebRequest> WebRequest::PostForm(std::string url, WebFields form) {
    auto request = std::shared_ptr<WebRequest>(new WebRequest(Method::PostForm, std::move(url)));
    request->form_ = std::move(form);
    return request;
}

std::shared_ptr<WebRequest> WebRequest::GetFile(std::string url, std::filesystem::path file) {
    auto request = std::shared_ptr<WebRequest>(new WebRequest(Method::GetFile, std::move(url)));
    request->file_ = std::move(file);
    return request;
}

void WebRequest::SetRequestHeader(std::string name, std::string value) {
    // Send() has copied the configuration by then, so a later change would have no effect on the
    // transfer.
    if (sent_) {
        return;
    }
    for (auto& [existing, existingValue] : headers_) {
        // A repeated name replaces the value but keeps the position and spelling of the first one.
        if (EqualsIgnoringAsciiCase(existing, name)) {
            existingValue = std::move(value);
            return;
        }
    }
    headers_.emplace_back(std::move(name), std::move(value));
}

void WebRequest::SetConnectTimeout(double seconds) {
    // Zero and negative values are ignored, and the earlier setting or the default stays in force.
    if (!sent_ && seconds > 0) {
        connectTimeout_ = seconds;
    }
}

void WebRequest::SetTimeout(double seconds) {
    if (!sent_ && seconds > 0) {
        timeout_ = seconds;
    }
}

void WebRequest::SetCaBundle(std::filesystem::path file) {
    if (!sent_) {
        caBundle_ = std::move(file);
    }
}

void WebRequest::SetRedirectLimit(int limit) {
    if (!sent_) {
        // A negative limit becomes 0, which turns following off.
        redirectLimit_ = std::max(0, limit);
    }
}

void WebRequest::Send() {
    if (sent_) {
        return;
    }
    // An object runs one request at most; further calls return above.
    sent_ = true;
    job_ = std::make_shared<Job>();
    Job& job = *job_;
    job.method = method_;
    job.url = url_;
    job.file = file_;
    job.body = EncodeFields(form_);
    job.headers = headers_;
    job.redirectLimit = redirectLimit_;
    for (const auto& [name, value] : headers_) {
        if (!IsHeaderName(name) || !IsHeaderValue(value)) {
            // The name is escaped so that a line break in it cannot split the message, and the
            // value is left out.
            job.invalid = fmt::format("Invalid request header \"{0}\"", EscapeURL(name));
            break;
        }
    }
    if (method_ == Method::GetFile && file_.empty()) {
        job.invalid = "No file to download into";
    }
    // Without a process there is no pool, so the job completes at once and a caller that polls
    // IsDone() is not left waiting.
    if (!Process::Exists()) {
        Complete(job, Failure(WebRequestResult::ConnectionError, "No engine process is running"));
        return;
    }
    WebWorkers& workers = Process::Current().State<WebWorkers>();
    const WebRequestDefaults& defaults = workers.defaults;
    // Defaults are read at this moment, so changing them later does not affect a request already
    // sent.
    job.connectTimeout = connectTimeout_.value_or(defaults.connectTimeoutSeconds);
    job.timeout = timeout_.value_or(defaults.timeoutSeconds);
    job.caBundle = caBundle_.value_or(defaults.caBundle);
    workers.Submit(job_);
}

void WebRequest::Abort() {
    if (!job_) {
        return;
    }
    // The flag is raised before the handle is looked up: a transfer that starts in between sees
    // the flag, and one already running is woken. The lock is kept during the wakeup so that
    // Complete() cannot retire the handle meanwhile.
    job_->aborted.store(true);
    std::lock_guard lock(job_->mutex);
    if (job_->wakeTarget != nullptr) {
        curl_multi_wakeup(job_->wakeTarget);
    }
}

bool WebRequest::IsDone() const {
    // The acquire pairs with the release in Complete(), so the plain result fields may be read
    // once this is true.
    return job_ && job_->done.load(std::memory_order_acquire);
}

WebRequestResult WebRequest::Result() const {
    return IsDone() ? job_->result : WebRequestResult::InProgress;
}

long WebRequest::ResponseCode() const {
    return IsDone() ? job_->responseCode : 0;
}

namespace {
// The getters return references, so their empty answer must be an object that outlives the call.
const std::string kEmpty;
}

const std::string& WebRequest::Text() const {
    return IsDone() ? job_->text : kEmpty;
}

const std::string& WebRequest::Error() const {
    return IsDone() ? job_->error : kEmpty;
}

const std::string& WebRequest::FinalUrl() const {
    return IsDone() ? job_->finalUrl : kEmpty;
}

std::optional<std::string> WebRequest::ResponseHeader(std::string_view name) const {
    if (!IsDone()) {
        return std::nullopt;
    }
    // When a header was sent several times, the first one is returned.
    for (const auto& [key, value] : job_->responseHeaders) {
        if (EqualsIgnoringAsciiCase(key, name)) {
            return value;
        }
    }
    return std::nullopt;
}

bool WebRequest::Wait(double seconds) const {
    if (!job_) {
        return false;
    }
    std::unique_lock lock(job_->mutex);
    // Zero or negative seconds only test the state. The result is that of the condition, so false
    // means the time ran out first.
    return job_->finished.wait_for(lock, std::chrono::duration<double>(std::max(0.0, seconds)),
                                   [&] { return job_->done.load(std::memory_order_acquire); });
}

WebRequestDefaults& WebRequest::Defaults() {
    return Process::Current().State<WebWorkers>().defaults;
}

void WebRequest::SetDefaultCaBundle(std::filesystem::path file) {
    Defaults().caBundle = std::move(file);
}

void WebRequest::SetDefaultTimeouts(double connectSeconds, double totalSeconds) {
    WebRequestDefaults& defaults = Defaults();
    // Each value is checked separately, so passing 0 for one changes only the other.
    if (connectSeconds > 0) {
        defaults.connectTimeoutSeconds = connectSeconds;
    }
    if (totalSeconds > 0) {
        defaults.timeoutSeconds = totalSeconds;
    }
}

}  // namespace engine
