#include "platform/web/CurlTransfer.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "platform/io/Text.h"
#include "platform/web/CurlHandles.h"
#include "platform/web/DownloadBody.h"
#include "platform/web/UrlParts.h"

namespace engine {
namespace {

using Job = WebRequest::Job;
using Clock = std::chrono::steady_clock;

constexpr int kPollMilliseconds = 250;              // upper bound of one wait inside a transfer
constexpr std::size_t kErrorBodyLimit = 64 * 1024;  // error answers of file downloads
constexpr std::size_t kHeaderLimit = 64 * 1024;     // the headers of one answer

using StatusPhrase = std::pair<long, std::string_view>;

constexpr StatusPhrase kReasonPhrases[] = {
    {300, "Multiple Choices"},
    {301, "Moved Permanently"},
    {302, "Found"},
    {303, "See Other"},
    {304, "Not Modified"},
    {307, "Temporary Redirect"},
    {308, "Permanent Redirect"},
    {400, "Bad Request"},
    {401, "Unauthorized"},
    {403, "Forbidden"},
    {404, "Not Found"},
    {405, "Method Not Allowed"},
    {408, "Request Timeout"},
    {409, "Conflict"},
    {410, "Gone"},
    {413, "Content Too Large"},
    {415, "Unsupported Media Type"},
    {422, "Unprocessable Content"},
    {429, "Too Many Requests"},
    {500, "Internal Server Error"},
    {501, "Not Implemented"},
    {502, "Bad Gateway"},
    {503, "Service Unavailable"},
    {504, "Gateway Timeout"},
};

// The standard reason phrase of an HTTP status; empty for one not listed.
std::string_view ReasonPhrase(long code) {
    const auto* found = std::ranges::find(kReasonPhrases, code, &StatusPhrase::first);
    return found != std::ranges::end(kReasonPhrases) ? found->second : std::string_view();
}

// "HTTP/1.1 404 Not Found": the status line as received, with the standard reason phrase added
// when the server sent none (HTTP/2 has none).
std::string ProtocolErrorText(std::string_view statusLine, long code) {
    std::string line(Trim(statusLine));
    if (line.empty()) {
        line = fmt::format("HTTP {0}", code);
    }
    const std::size_t first = line.find(' ');
    const bool hasReason =
        first != std::string::npos && line.find(' ', first + 1) != std::string::npos;
    if (!hasReason && !ReasonPhrase(code).empty()) {
        line += ' ';
        line += ReasonPhrase(code);
    }
    return line;
}

// Hosts that never go through a proxy: the environment's list plus the loopback names.
const std::string& NoProxyList() {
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
    return std::max(1L, static_cast<long>(seconds * 1000.0 + 0.5));
}

// Where an answer's body goes: memory (Get, PostForm, and the error answers of GetFile, up to
// kErrorBodyLimit) or the download file of GetFile. The body of a successful answer may have
// `limit` bytes: past them Write() fails, and Failed() and Error() say so.
class ResponseBody {
public:
    explicit ResponseBody(const Job& job) : limit_(job.bodyLimit) {
        if (job.method == WebRequest::Method::GetFile) {
            download_.emplace(job.file);
        }
    }

    bool Write(std::string_view bytes, long status) {
        if (download_ && status < 400) {
            if (!Admit(fileBytes_, bytes.size())) {
                return false;
            }
            fileBytes_ += bytes.size();
            return download_->Write(bytes);
        }
        if (download_) {  // an error answer of a download: its start is enough
            text_.append(
                bytes.substr(0, kErrorBodyLimit - std::min(kErrorBodyLimit, text_.size())));
            return true;
        }
        if (!Admit(text_.size(), bytes.size())) {
            return false;
        }
        text_.append(bytes);
        return true;
    }

    // Forgets what was received so far (before a redirect is followed).
    void Reset() {
        text_.clear();
        fileBytes_ = 0;
        if (download_) {
            download_->Reset();
        }
    }

    // Makes the received bytes the target file of a download.
    bool Commit() { return !download_ || download_->Commit(); }

    std::string& Text() { return text_; }
    std::uint64_t Limit() const { return limit_; }
    bool Failed() const { return overLimit_ || (download_ && download_->Failed()); }
    // What failed in storing the body; empty while nothing did.
    const std::string& Error() const {
        if (overLimit_) {
            return limitError_;
        }
        return download_ ? download_->Error() : kNoError;
    }

private:
    static inline const std::string kNoError;

    // Whether `more` bytes fit after the `kept` ones; marks the body as too large if not.
    bool Admit(std::uint64_t kept, std::uint64_t more) {
        if (more > limit_ || kept > limit_ - more) {
            overLimit_ = true;
            limitError_ = BodyLimitError(limit_);
            return false;
        }
        return true;
    }

    std::uint64_t limit_;
    std::uint64_t fileBytes_ = 0;
    bool overLimit_ = false;
    std::string limitError_;
    std::optional<DownloadBody> download_;
    std::string text_;
};

struct Outcome {
    WebRequestResult result = WebRequestResult::Success;
    std::string error;
};

Outcome Failure(WebRequestResult result, std::string error) {
    return {result, std::move(error)};
}

// What the callbacks of one HTTP exchange work on; kept across the exchanges of a request.
struct Exchange {
    Exchange(Job& j, const std::atomic<bool>& s, ResponseBody& b, Clock::time_point d)
        : job(j), stopping(s), body(b), deadline(d) {}
    Job& job;
    const std::atomic<bool>& stopping;
    ResponseBody& body;
    const Clock::time_point deadline;  // of the whole request, redirects included
    CURL* easy = nullptr;              // while an exchange runs
    std::string statusLine;
    WebFields headers;
    std::size_t headerBytes = 0;  // of the current exchange, interim answers included
    bool headersTooLarge = false;
    bool timedOut = false;

    bool Aborting() const { return job.aborted.load() || stopping.load(); }
    // True, and remembered, once the request's deadline has passed.
    bool PastDeadline() {
        timedOut = timedOut || Clock::now() >= deadline;
        return timedOut;
    }
};

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& exchange = *static_cast<Exchange*>(user);
    if (exchange.PastDeadline()) {
        return 0;
    }
    long status = 0;
    curl_easy_getinfo(exchange.easy, CURLINFO_RESPONSE_CODE, &status);
    return exchange.body.Write(std::string_view(data, size * count), status) ? size * count : 0;
}

std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto& exchange = *static_cast<Exchange*>(user);
    exchange.headerBytes += size * count;
    if (exchange.headerBytes > kHeaderLimit) {
        exchange.headersTooLarge = true;
        return 0;
    }
    if (exchange.PastDeadline()) {
        return 0;
    }
    const std::string_view line = Trim(std::string_view(data, size * count));
    if (line.starts_with("HTTP/")) {  // a new answer (after 100 Continue, say)
        exchange.statusLine = std::string(line);
        exchange.headers.clear();
    } else if (const std::size_t colon = line.find(':'); colon != std::string_view::npos) {
        exchange.headers.emplace_back(std::string(Trim(line.substr(0, colon))),
                                      std::string(Trim(line.substr(colon + 1))));
    }
    return size * count;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto& exchange = *static_cast<Exchange*>(user);
    return exchange.Aborting() || exchange.PastDeadline() ? 1 : 0;
}

// Where one exchange goes: the URL, and whether the request headers go with it.
struct Hop {
    std::string url;
    bool sendHeaders = true;
};

struct ExchangeResult {
    CURLcode code = CURLE_OK;
    std::string curlError;
    long status = 0;
    std::string redirect;
    std::string effectiveUrl;
};

// An exchange that could not be run.
ExchangeResult SetupFailure(std::string error) {
    ExchangeResult out;
    out.code = CURLE_FAILED_INIT;
    out.curlError = std::move(error);
    return out;
}

ExchangeResult MultiFailure(CURLMcode code) {
    return SetupFailure(curl_multi_strerror(code));
}

HeaderList RequestHeaders(const Job& job, bool sendHeaders) {
    curl_slist* list = nullptr;
    if (sendHeaders) {
        for (const auto& [name, value] : job.headers) {
            // "Name;" is curl's way of sending a header with an empty value.
            const std::string line = value.empty() ? name + ";" : name + ": " + value;
            list = curl_slist_append(list, line.c_str());
        }
    }
    if (job.method == WebRequest::Method::PostForm) {
        list = curl_slist_append(list, "Expect:");  // no 100-continue round trip
    }
    return HeaderList(list);
}

void SetConnectionOptions(CURL* easy, const Job& job, const std::string& url,
                          double remainingSeconds) {
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_NOPROXY, NoProxyList().c_str());
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "LassoRanch/" LASSO_VERSION);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                     std::min(Milliseconds(job.connectTimeout), Milliseconds(remainingSeconds)));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, Milliseconds(remainingSeconds));
    // An announced length past the body limit fails before the body comes.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(std::min<std::uint64_t>(
                         job.bodyLimit, std::numeric_limits<curl_off_t>::max())));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!job.caBundle.empty()) {
        curl_easy_setopt(easy, CURLOPT_CAINFO, job.caBundle.c_str());
    }
}

void SetCallbacks(CURL* easy, Exchange& exchange, char* errorBuffer) {
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &exchange);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &exchange);
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &exchange);
}

void SetRequest(CURL* easy, const Job& job, curl_slist* headers) {
    if (headers != nullptr) {
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    }
    if (job.method == WebRequest::Method::PostForm) {
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(job.body.size()));
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, job.body.c_str());
    } else {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
}

// The result of `easy` once the multi handle reports it done.
std::optional<CURLcode> DoneCode(CURLM* multi, CURL* easy) {
    std::optional<CURLcode> code;
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == easy) {
            code = message->data.result;
        }
    }
    return code;
}

// Drives `easy` on `multi` until it is done, the exchange is aborted or its deadline passes.
ExchangeResult Drive(CURLM* multi, CURL* easy, Exchange& exchange) {
    if (const CURLMcode added = curl_multi_add_handle(multi, easy); added != CURLM_OK) {
        return MultiFailure(added);
    }
    ExchangeResult out;
    for (;;) {
        int running = 0;
        if (const CURLMcode step = curl_multi_perform(multi, &running); step != CURLM_OK) {
            out = MultiFailure(step);
            break;
        }
        if (const std::optional<CURLcode> code = DoneCode(multi, easy)) {
            out.code = *code;
            break;
        }
        if (exchange.Aborting() || exchange.PastDeadline()) {
            out.code = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        curl_multi_poll(multi, nullptr, 0, kPollMilliseconds, nullptr);
    }
    curl_multi_remove_handle(multi, easy);
    return out;
}

std::string InfoText(CURL* easy, CURLINFO info) {
    char* text = nullptr;
    if (curl_easy_getinfo(easy, info, &text) != CURLE_OK || text == nullptr) {
        return {};
    }
    return text;
}

// Fills in what the finished exchange answered and, on failure, curl's error text.
void ReadAnswer(CURL* easy, const char* errorBuffer, ExchangeResult& out) {
    if (out.code != CURLE_OK && out.curlError.empty()) {
        out.curlError = errorBuffer[0] != '\0' ? std::string(Trim(errorBuffer))
                                               : std::string(curl_easy_strerror(out.code));
    }
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &out.status);
    out.redirect = InfoText(easy, CURLINFO_REDIRECT_URL);
    out.effectiveUrl = InfoText(easy, CURLINFO_EFFECTIVE_URL);
}

// One HTTP exchange, without following a redirect, on the worker's multi handle.
ExchangeResult Perform(Exchange& exchange, CURLM* multi, const Hop& hop, double remainingSeconds) {
    char errorBuffer[CURL_ERROR_SIZE] = {};
    const HeaderList headers = RequestHeaders(exchange.job, hop.sendHeaders);
    const EasyHandle easy(curl_easy_init());
    if (easy == nullptr) {
        return SetupFailure("curl_easy_init failed");
    }
    exchange.easy = easy.get();
    exchange.headerBytes = 0;
    SetConnectionOptions(easy.get(), exchange.job, hop.url, remainingSeconds);
    SetCallbacks(easy.get(), exchange, errorBuffer);
    SetRequest(easy.get(), exchange.job, headers.get());
    ExchangeResult out = Drive(multi, easy.get(), exchange);
    ReadAnswer(easy.get(), errorBuffer, out);
    exchange.easy = nullptr;
    return out;
}

// Stores what the exchange answered in the job's response fields.
void RecordAnswer(Job& job, const Exchange& exchange, const ExchangeResult& result,
                  const Hop& hop) {
    job.responseCode = result.status;
    job.finalUrl = result.effectiveUrl.empty() ? hop.url : result.effectiveUrl;
    job.responseHeaders = exchange.headers;
    job.text = exchange.body.Text();
}

std::string TimeoutText(const Job& job) {
    return fmt::format("Operation timed out after {0} milliseconds", Milliseconds(job.timeout));
}

// The failure that ends the request when the exchange did not complete.
std::optional<Outcome> TransferFailure(const Exchange& exchange, const ExchangeResult& result) {
    if (result.code == CURLE_FILESIZE_EXCEEDED) {  // the announced length is past the limit
        return Failure(WebRequestResult::DataProcessingError,
                       BodyLimitError(exchange.body.Limit()));
    }
    if (exchange.body.Failed()) {
        return Failure(WebRequestResult::DataProcessingError, exchange.body.Error());
    }
    if (exchange.headersTooLarge) {
        return Failure(WebRequestResult::DataProcessingError,
                       fmt::format("The answer's headers are larger than the limit of {0} bytes",
                                   kHeaderLimit));
    }
    if (exchange.timedOut) {
        return Failure(WebRequestResult::ConnectionError, TimeoutText(exchange.job));
    }
    if (result.code == CURLE_ABORTED_BY_CALLBACK || exchange.Aborting()) {
        return Failure(WebRequestResult::ConnectionError, kRequestAborted);
    }
    if (result.code == CURLE_BAD_CONTENT_ENCODING) {
        return Failure(WebRequestResult::DataProcessingError, result.curlError);
    }
    if (result.code != CURLE_OK) {
        return Failure(WebRequestResult::ConnectionError, result.curlError);
    }
    return std::nullopt;
}

bool IsRedirect(const ExchangeResult& result) {
    return result.status >= 300 && result.status < 400 && !result.redirect.empty();
}

// Points `hop` at the redirect target, which keeps the request headers only on the request's own
// origin; the refusal instead when the redirect may not be followed.
std::optional<Outcome> FollowRedirect(Hop& hop, const std::optional<UrlOrigin>& origin,
                                      const std::string& target, int redirects, int limit) {
    if (redirects >= limit) {
        return Failure(WebRequestResult::ConnectionError,
                       fmt::format("Maximum ({0}) redirects followed", limit));
    }
    const std::optional<UrlOrigin> next = OriginOf(target);
    if (!next || (next->scheme != "http" && next->scheme != "https")) {
        return Failure(WebRequestResult::ConnectionError,
                       "Redirect to an unsupported address refused");
    }
    if (origin && origin->scheme == "https" && next->scheme == "http") {
        return Failure(WebRequestResult::ConnectionError, "Redirect from https to http refused");
    }
    hop.sendHeaders = hop.sendHeaders && next == origin;
    hop.url = target;
    return std::nullopt;
}

// The outcome of the final answer: a protocol error, or success once the body is stored.
Outcome FinalOutcome(Job& job, Exchange& exchange, const ExchangeResult& result) {
    if (result.status >= 400) {
        return Failure(WebRequestResult::ProtocolError,
                       ProtocolErrorText(exchange.statusLine, result.status));
    }
    if (!exchange.body.Commit()) {
        return Failure(WebRequestResult::DataProcessingError, exchange.body.Error());
    }
    job.text = std::move(exchange.body.Text());
    return {};
}

// Runs the whole request, redirects included, and answers its outcome; the job's response fields
// are filled on the way.
Outcome Run(Job& job, CURLM* multi, const std::atomic<bool>& stopping) {
    if (!job.invalid.empty()) {
        return Failure(WebRequestResult::DataProcessingError, job.invalid);
    }
    ResponseBody body(job);
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(job.timeout));
    Exchange exchange(job, stopping, body, deadline);
    const std::optional<UrlOrigin> origin = OriginOf(job.url);
    const bool follows = job.method != WebRequest::Method::PostForm && job.redirectLimit > 0;
    Hop hop{job.url};
    for (int redirects = 0;; ++redirects) {
        const double remaining = std::chrono::duration<double>(deadline - Clock::now()).count();
        if (remaining <= 0) {
            return Failure(WebRequestResult::ConnectionError, TimeoutText(job));
        }
        body.Reset();
        const ExchangeResult result = Perform(exchange, multi, hop, remaining);
        RecordAnswer(job, exchange, result, hop);
        if (std::optional<Outcome> failure = TransferFailure(exchange, result)) {
            return *std::move(failure);
        }
        if (!follows || !IsRedirect(result)) {
            return FinalOutcome(job, exchange, result);
        }
        if (std::optional<Outcome> refused =
                FollowRedirect(hop, origin, result.redirect, redirects, job.redirectLimit)) {
            return *std::move(refused);
        }
    }
}

}  // namespace

void RunTransfer(Job& job, CURLM* multi, const std::atomic<bool>& stopping) {
    job.Attach(multi);
    Outcome outcome = Run(job, multi, stopping);
    job.Complete(outcome.result, std::move(outcome.error));
}

}  // namespace engine
