/*
 * Turns the command line into an Options value and checks the paths it names. One function
 * declares the flags against an Options object, and both the help text and the parser build on it,
 * so the defaults and ranges shown are the ones enforced. Parsing fills a local object and hands
 * it out only after the checks for empty values have passed, so a caller gets options, a help
 * request or an error. The disk is not looked at while parsing; CheckPaths() is a separate step
 * for options that parsed.
 */
#include "app/backend/BackendOptions.h"

#include <algorithm>
#include <memory>

#include <fmt/format.h>
#include <CLI/CLI.hpp>

namespace lasso::backend {

namespace fs = std::filesystem;

namespace {

constexpr const char* kDescription =
    "The local back end of Lasso Ranch: project documents, reviews and campaign files.\n"
    "Prints \"lasso-backend listening on http(s)://ADDR:PORT\" once it listens; stops on SIGINT "
    "or SIGTERM.";

// A range check whose text stays out of the option's type name (the help says the range).
template <class T>
CLI::Validator Within(T least, T most) {
    // Both ends are accepted: Within(0, 65535) lets 0 and 65535 through and rejects 65536.
    return CLI::Range(least, most).description("");
}

// The command line, writing into `options`, whose values are the defaults shown.
std::unique_ptr<CLI::App> MakeCommandLine(Options& options) {
    // The app keeps references to the fields of `options`, so the caller must keep that object
    // alive and in place for as long as it parses or prints help.
    auto app = std::make_unique<CLI::App>(kDescription, "lasso-backend");
    // Options copy these defaults at the moment they are added, so this must come before the first
    // add_option() or the help would not show the values.
    app->option_defaults()->always_capture_default();
    app->get_formatter()->column_width(34);

    app->add_option("--port", options.port, "Port to listen on, 0 to 65535; 0 picks a free port")
        ->type_name("N")
        ->check(Within(0, 65535));
    app->add_option("--bind", options.bind, "Address to listen on")->type_name("ADDR");
    app->add_option("--data", options.data, "Data folder")->type_name("DIR");
    app->add_option("--signatures", options.signatures,
                    "Accepted signatures (default DIR/signatures.json)")
        ->type_name("FILE");
    auto* cert = app->add_option("--tls-cert", options.tlsCert,
                                 "PEM certificate chain: serve HTTPS (needs --tls-key)")
                     ->type_name("FILE");
    auto* key = app->add_option("--tls-key", options.tlsKey, "PEM private key of --tls-cert")
                    ->type_name("FILE");
    // needs() works in one direction only. With both calls, a certificate without a key and a key
    // without a certificate each fail in parse().
    cert->needs(key);
    key->needs(cert);
    // The flag can only switch logging off: --quiet=false is a parse error, not a way to turn it
    // back on.
    app->add_flag("--quiet", options.quiet, "No request log lines on stderr")
        ->disable_flag_override();

    const std::string limits = "Limits against hostile clients";
    app->add_option("--request-deadline", options.requestDeadline,
                    "Seconds in which a request must arrive whole and be answered")
        ->type_name("SECONDS")
        ->check(Within(0.01, 3600.0))
        ->group(limits);
    app->add_option("--keep-alive-timeout", options.keepAliveTimeout,
                    "Seconds a kept-alive connection may wait for its next request")
        ->type_name("SECONDS")
        ->check(Within(0.01, 3600.0))
        ->group(limits);
    app->add_option("--connections-per-address", options.connectionsPerAddress,
                    "Open connections per client address")
        ->type_name("N")
        ->check(Within(1, 100000))
        ->group(limits);
    app->add_option("--max-connections", options.maxConnections, "Open connections in all")
        ->type_name("N")
        ->check(Within(1, 100000))
        ->group(limits);
    app->add_option("--workers", options.workers, "Threads that answer complete requests")
        ->type_name("N")
        ->check(Within(1, 1024))
        ->group(limits);
    app->add_option("--max-header-count", options.maxHeaderCount,
                    "Header lines of a request (431 past it)")
        ->type_name("N")
        ->check(Within(1, 100000))
        ->group(limits);
    // Within() deduces a single type from both bounds, so both are written as std::size_t,
    // matching the field.
    app->add_option("--max-header-bytes", options.maxHeaderBytes,
                    "Bytes of a request's line and headers (431 past it)")
        ->type_name("N")
        ->check(Within(std::size_t{256}, std::size_t{16 * 1024 * 1024}))
        ->group(limits);
    app->add_option("--reviews-per-user", options.reviewsPerUser,
                    "Reviews per user id in a review window (429 past it; 0: no limit)")
        ->type_name("N")
        ->check(Within(0, 1000000))
        ->group(limits);
    app->add_option("--reviews-per-address", options.reviewsPerAddress,
                    "Reviews per client address in a review window (429 past it; 0: no limit)")
        ->type_name("N")
        ->check(Within(0, 1000000))
        ->group(limits);
    // The lower bound keeps the window above zero, because the token rate is the limit divided by
    // the window: 5 reviews in 0.001 seconds give 5000 tokens per second.
    app->add_option("--review-window", options.reviewWindow, "Seconds of the review window")
        ->type_name("SECONDS")
        ->check(Within(0.001, 86400.0))
        ->group(limits);
    app->add_option("--page-size", options.pageSize,
                    "Reviews in one /review/list answer, at most (and by default)")
        ->type_name("N")
        ->check(Within(1, 100000))
        ->group(limits);
    return app;
}

// Only the data folder has to be computed; the other defaults are the member initialisers of
// Options.
Options Defaults() {
    Options options;
    options.data = DefaultDataFolder();
    return options;
}

// CLI11's message on one line.
std::string OneLine(std::string text) {
    // Inner line breaks become spaces and trailing ones are then trimmed, so "a\nb\n" ends as "a
    // b".
    std::replace(text.begin(), text.end(), '\n', ' ');
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    return text;
}

}  // namespace

fs::path DefaultDataFolder() {
    // The folder is a sibling of the assets folder: /src/assets gives /src/backend-data. A
    // trailing slash in the macro would put it inside assets instead, as parent_path() then strips
    // only the slash.
    return fs::path(LASSO_ASSETS_DIR).parent_path() / "backend-data";
}

std::string Usage() {
    // A named object, since the app refers to it until help() has returned.
    Options options = Defaults();
    return MakeCommandLine(options)->help();
}

ParsedArguments ParseArguments(const std::vector<std::string>& arguments) {
    ParsedArguments parsed;
    Options options = Defaults();
    const std::unique_ptr<CLI::App> app = MakeCommandLine(options);
    // CLI11 takes the arguments last first.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    // CallForHelp derives from ParseError, so its handler has to come first; otherwise --help
    // would be reported as an error.
    try {
        app->parse(reversed);
    } catch (const CLI::CallForHelp&) {
        parsed.help = true;
        return parsed;
    } catch (const CLI::ParseError& error) {
        parsed.error = OneLine(error.what());
        return parsed;
    }
    // count() tells a flag given with an empty value from one left out. Without this, an empty
    // --tls-cert and --tls-key would read as plain HTTP, and an empty --signatures as the default
    // file.
    for (const auto& [flag, path] : {std::pair{"--data", &options.data},
                                     {"--signatures", &options.signatures},
                                     {"--tls-cert", &options.tlsCert},
                                     {"--tls-key", &options.tlsKey}}) {
        if (app->count(flag) > 0 && path->empty()) {
            parsed.error = fmt::format("{0} needs a value", flag);
            return parsed;
        }
    }
    // RequestGate::Listen() takes an empty host as the wildcard address, so an empty value must
    // not pass as an ordinary one.
    if (app->count("--bind") > 0 && options.bind.empty()) {
        parsed.error = "--bind needs a value";
        return parsed;
    }
    // The app still refers to `options`, so it must not parse or print help after this move.
    parsed.options = std::move(options);
    return parsed;
}

std::string CheckPaths(const Options& options) {
    // The overloads taking an error code do not throw: a path that cannot be examined counts as
    // missing and gets the same message.
    std::error_code ec;
    if (!fs::is_directory(options.data, ec)) {
        return fmt::format("--data {0} is not a folder", options.data.string());
    }
    // An empty path means the flag was not given and passes, so the default signatures file is not
    // checked here. The first problem found ends the check.
    if (!options.signatures.empty() && !fs::is_regular_file(options.signatures, ec)) {
        return fmt::format("--signatures {0} is not a file", options.signatures.string());
    }
    if (!options.tlsCert.empty() && !fs::is_regular_file(options.tlsCert, ec)) {
        return fmt::format("--tls-cert {0} is not a file", options.tlsCert.string());
    }
    if (!options.tlsKey.empty() && !fs::is_regular_file(options.tlsKey, ec)) {
        return fmt::format("--tls-key {0} is not a file", options.tlsKey.string());
    }
    return {};
}

}  // namespace lasso::backend
