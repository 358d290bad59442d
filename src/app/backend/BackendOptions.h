#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lasso::backend {

// The port the game's packaged settings point at on loopback.
inline constexpr int kDefaultPort = 8470;

struct Options {
    std::string bind = "127.0.0.1";
    int port = kDefaultPort;           // 0 picks a free port
    std::filesystem::path data;        // the data folder
    std::filesystem::path signatures;  // empty: data / "signatures.json"
    std::filesystem::path tlsCert;     // both set: HTTPS
    std::filesystem::path tlsKey;
    bool quiet = false;  // no request log lines on stderr

    // Against hostile clients.
    double requestDeadline = 10;  // seconds for a request to arrive whole and be answered
    double keepAliveTimeout = 5;  // seconds a kept-alive connection waits for its next request
    int connectionsPerAddress = 16;
    int maxConnections = 512;
    int workers = 16;                        // threads that answer complete requests
    int maxHeaderCount = 100;                // header lines of a request
    std::size_t maxHeaderBytes = 32 * 1024;  // request line and header lines together
    int reviewsPerUser = 5;                  // reviews per user id and review window; 0: no limit
    int reviewsPerAddress = 60;              // reviews per client address and review window
    double reviewWindow = 60;                // seconds
    int pageSize = 100;                      // reviews per /review/list answer, at most
};

struct ParsedArguments {
    std::optional<Options> options;  // absent on a bad flag or --help
    bool help = false;
    std::string error;  // one line, when a flag is bad
};

// The sample data folder of this source tree (backend-data beside assets/).
std::filesystem::path DefaultDataFolder();

// Parses the flags (without the program name) with CLI11. Accepts "--flag VALUE" and
// "--flag=VALUE".
ParsedArguments ParseArguments(const std::vector<std::string>& arguments);

// Checks what the flags name on disk: the data folder exists, the TLS files exist. Empty when
// fine, else one line naming the flag.
std::string CheckPaths(const Options& options);

// The --help text: every option with its default.
std::string Usage();

}  // namespace lasso::backend
