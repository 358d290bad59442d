/*
 * Builds escaped URLs and form bodies, and turns a configured request into a job that a worker
 * runs. Setters change the request's own fields until Send() sets sent_; Send() then copies those
 * fields, with process defaults filling the gaps, into a shared Job and queues it. From there the
 * request only forwards to the job: Abort() and Wait() act on it, and the accessors read its
 * results once IsDone() is true.
 */
#include "platform/web/WebRequest.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/engine/Process.h"
#include "platform/io/Text.h"
#include "platform/web/WebJob.h"
#include "platform/web/WebWorkers.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Returned by reference from the accessors before the job is done, so it has to outlive each
// request.
const std::string kEmpty;

constexpr bool IsAsciiAlphanumeric(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

constexpr bool IsUnreserved(unsigned char c) {
    return IsAsciiAlphanumeric(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

// RFC 9110 token characters.
bool IsHeaderName(std::string_view name) {
    return !name.empty() && std::ranges::all_of(name, [](char c) {
        return IsAsciiAlphanumeric(static_cast<unsigned char>(c)) ||
               std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
    });
}

bool IsHeaderValue(std::string_view value) {
    // The explicit length 3 keeps the NUL in the searched set; without it the view would stop
    // after CR and LF. A line break in a value could otherwise start a further header.
    return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

// What keeps a request from being sent; empty when nothing does. Names a bad header, never its
// value.
std::string ConfigurationProblem(WebRequest::Method method, const fs::path& file,
                                 const WebFields& headers) {
    if (method == WebRequest::Method::GetFile && file.empty()) {
        return "No file to download into";
    }
    for (const auto& [name, value] : headers) {
        if (!IsHeaderName(name) || !IsHeaderValue(value)) {
            // The name is escaped because it may hold the very control characters that made it
            // invalid: a name "a" followed by LF is shown as "a%0A".
            return fmt::format("Invalid request header \"{0}\"", EscapeURL(name));
        }
    }
    return {};
}

}  // namespace

std::string BodyLimitError(std::uint64_t limitBytes) {
    return fmt::format("The answer is larger than the limit of {0} bytes", limitBytes);
}

std::string EscapeURL(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // Through a signed char, bytes of 0x80 and above would be negative and index outside kHex.
        // As unsigned, 0xE9 gives 14 and 9, hence "%E9".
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
        // The separator depends on the output so far, which is non-empty after the first pair even
        // for an empty key, since "=" is written regardless.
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
    // Only a doubled slash is reduced: "base/" and "/x" give "base/x", while "base" and "x" give
    // "basex", as no slash is inserted.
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
    // The worker shares ownership of the job, so the job outlives this request; aborting just
    // stops work whose result nobody can read through the request any more.
    if (job_ && !IsDone()) {
        Abort();
    }
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    // The constructor is private, which std::make_shared could not call, hence the plain new here
    // and in the other factories.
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
    if (sent_) {
        return;
    }
    // A replaced header keeps its place and its first spelling: "Accept" set again as "accept"
    // stays "Accept" with the new value.
    const auto existing = std::ranges::find_if(
        headers_, [&](const auto& header) { return EqualsIgnoringAsciiCase(header.first, name); });
    if (existing != headers_.end()) {
        existing->second = std::move(value);
    } else {
        headers_.emplace_back(std::move(name), std::move(value));
    }
}

void WebRequest::SetConnectTimeout(double seconds) {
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
        redirectLimit_ = std::max(0, limit);
    }
}

void WebRequest::SetBodyLimit(std::uint64_t bytes) {
    if (!sent_ && bytes > 0) {
        bodyLimit_ = bytes;
    }
}

void WebRequest::Send() {
    if (sent_) {
        return;
    }
    // Set before anything can fail, so a request completed early below is not sent a second time
    // either.
    sent_ = true;
    job_ = std::make_shared<Job>();
    Job& job = *job_;
    job.method = method_;
    job.url = url_;
    job.file = file_;
    // Only PostForm() fills form_, so the body is empty for the other methods.
    job.body = EncodeFields(form_);
    job.headers = headers_;
    job.redirectLimit = redirectLimit_;
    // A problem is only recorded here; the job is still queued and carries it to the worker.
    job.invalid = ConfigurationProblem(method_, file_, headers_);
    // This check comes before Defaults(), which needs a current process. The job exists already,
    // so the accessors can report the failure.
    if (!Process::Exists()) {
        job.Complete(WebRequestResult::ConnectionError, "No engine process is running");
        return;
    }
    const WebRequestDefaults& defaults = Defaults();
    // Defaults are copied into the job now, so changing them later affects only requests not yet
    // sent. An explicit setter value wins over them.
    job.connectTimeout = connectTimeout_.value_or(defaults.connectTimeoutSeconds);
    job.timeout = timeout_.value_or(defaults.timeoutSeconds);
    job.caBundle = caBundle_.value_or(defaults.caBundle);
    job.bodyLimit = bodyLimit_.value_or(method_ == Method::GetFile ? defaults.fileLimitBytes
                                                                   : defaults.bodyLimitBytes);
    // From here the worker may read and write the job concurrently, so all configuration has to be
    // in place by this line.
    SubmitToWebWorkers(job_);
}

void WebRequest::Abort() {
    if (job_) {
        job_->Abort();
    }
}

bool WebRequest::IsDone() const {
    return job_ && job_->IsDone();
}

WebRequestResult WebRequest::Result() const {
    // IsDone() has to come first: its acquire load makes the worker's earlier writes to the job
    // visible. The other accessors follow the same order.
    return IsDone() ? job_->result : WebRequestResult::InProgress;
}

long WebRequest::ResponseCode() const {
    return IsDone() ? job_->responseCode : 0;
}

const std::string& WebRequest::Text() const {
    // Once done, the reference points into the job, so callers should not keep it longer than the
    // request.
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
    for (const auto& [key, value] : job_->responseHeaders) {
        // When a header occurs more than once, the first stored one is returned.
        if (EqualsIgnoringAsciiCase(key, name)) {
            return value;
        }
    }
    return std::nullopt;
}

bool WebRequest::Wait(double seconds) const {
    // Before Send() there is no job, so this returns false at once instead of blocking for the
    // given time.
    return job_ && job_->Wait(seconds);
}

WebRequestDefaults& WebRequest::Defaults() {
    return Process::Current().State<WebRequestDefaults>();
}

void WebRequest::SetDefaultCaBundle(std::filesystem::path file) {
    Defaults().caBundle = std::move(file);
}

void WebRequest::SetDefaultTimeouts(double connectSeconds, double totalSeconds) {
    WebRequestDefaults& defaults = Defaults();
    // Each value is checked on its own, so passing 0 for one changes just the other.
    if (connectSeconds > 0) {
        defaults.connectTimeoutSeconds = connectSeconds;
    }
    if (totalSeconds > 0) {
        defaults.timeoutSeconds = totalSeconds;
    }
}

void WebRequest::SetDefaultBodyLimits(std::uint64_t memoryBytes, std::uint64_t fileBytes) {
    WebRequestDefaults& defaults = Defaults();
    if (memoryBytes > 0) {
        defaults.bodyLimitBytes = memoryBytes;
    }
    if (fileBytes > 0) {
        defaults.fileLimitBytes = fileBytes;
    }
}

}  // namespace engine
