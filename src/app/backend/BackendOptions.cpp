#include "app/backend/BackendOptions.h"

#include <charconv>
#include <string_view>

#include <fmt/format.h>

namespace lasso::backend {

namespace fs = std::filesystem;

fs::path DefaultDataFolder() {
    return fs::path(LASSO_ASSETS_DIR).parent_path() / "backend-data";
}

std::string Usage() {
    return fmt::format(
        "Usage: lasso-backend [--port N] [--bind ADDR] [--data DIR] [--signatures FILE]\n"
        "                     [--tls-cert FILE --tls-key FILE] [--quiet]\n"
        "\n"
        "The local back end of Lasso Ranch: project documents, reviews and campaign files.\n"
        "  --port N            port to listen on (default {0}; 0 picks a free port)\n"
        "  --bind ADDR         address to listen on (default 127.0.0.1)\n"
        "  --data DIR          data folder (default {1})\n"
        "  --signatures FILE   accepted signatures (default DIR/signatures.json)\n"
        "  --tls-cert FILE     PEM certificate chain: serve HTTPS (needs --tls-key)\n"
        "  --tls-key FILE      PEM private key of --tls-cert\n"
        "  --quiet             no request log lines on stderr\n"
        "Prints \"lasso-backend listening on http(s)://ADDR:PORT\" once it listens; stops on\n"
        "SIGINT or SIGTERM.\n",
        kDefaultPort, DefaultDataFolder().string());
}

ParsedArguments ParseArguments(const std::vector<std::string>& arguments) {
    ParsedArguments parsed;
    Options options;
    options.data = DefaultDataFolder();
    const auto fail = [&](std::string error) {
        parsed.error = std::move(error);
        return parsed;
    };
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string flag = arguments[i];
        std::optional<std::string> value;
        if (const std::size_t equals = flag.find('=');
            flag.starts_with("--") && equals != std::string::npos) {
            value = flag.substr(equals + 1);
            flag.resize(equals);
        }
        if (flag == "--help" || flag == "-h") {
            parsed.help = true;
            return parsed;
        }
        if (flag == "--quiet") {
            if (value) {
                return fail("--quiet takes no value");
            }
            options.quiet = true;
            continue;
        }
        const bool known = flag == "--port" || flag == "--bind" || flag == "--data" ||
                           flag == "--signatures" || flag == "--tls-cert" || flag == "--tls-key";
        if (!known) {
            return fail(flag.starts_with("-") ? fmt::format("unknown flag {0}", flag)
                                              : fmt::format("unexpected argument {0}", flag));
        }
        if (!value) {
            if (i + 1 >= arguments.size()) {
                return fail(fmt::format("{0} needs a value", flag));
            }
            value = arguments[++i];
        }
        if (value->empty()) {
            return fail(fmt::format("{0} needs a value", flag));
        }
        if (flag == "--port") {
            int port = -1;
            const auto [end, error] =
                std::from_chars(value->data(), value->data() + value->size(), port);
            if (error != std::errc() || end != value->data() + value->size() || port < 0 ||
                port > 65535) {
                return fail(
                    fmt::format("--port must be a number from 0 to 65535, not \"{0}\"", *value));
            }
            options.port = port;
        } else if (flag == "--bind") {
            options.bind = *value;
        } else if (flag == "--data") {
            options.data = *value;
        } else if (flag == "--signatures") {
            options.signatures = *value;
        } else if (flag == "--tls-cert") {
            options.tlsCert = *value;
        } else {
            options.tlsKey = *value;
        }
    }
    if (options.tlsCert.empty() != options.tlsKey.empty()) {
        return fail("--tls-cert and --tls-key go together");
    }
    parsed.options = std::move(options);
    return parsed;
}

std::string CheckPaths(const Options& options) {
    std::error_code ec;
    if (!fs::is_directory(options.data, ec)) {
        return fmt::format("--data {0} is not a folder", options.data.string());
    }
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
