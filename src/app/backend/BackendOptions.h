#pragma once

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
};

struct ParsedArguments {
    std::optional<Options> options;  // absent on a bad flag or --help
    bool help = false;
    std::string error;  // one line, when a flag is bad
};

// The sample data folder of this source tree (backend-data beside assets/).
std::filesystem::path DefaultDataFolder();

// Parses the flags (without the program name). Accepts "--flag VALUE" and "--flag=VALUE".
ParsedArguments ParseArguments(const std::vector<std::string>& arguments);

// Checks what the flags name on disk: the data folder exists, the TLS files exist. Empty when
// fine, else one line naming the flag.
std::string CheckPaths(const Options& options);

std::string Usage();

}  // namespace lasso::backend
