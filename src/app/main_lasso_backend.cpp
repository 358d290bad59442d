// lasso-backend: the local back end of Lasso Ranch (project documents, reviews, campaign files).
// Exit codes: 0 after a clean stop (SIGINT, SIGTERM), 1 when it cannot start or serve, 2 on bad
// flags.

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <cstdio>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "app/backend/Backend.h"
#include "app/backend/BackendOptions.h"

namespace {

int Fail(int code, const std::string& message) {
    std::fprintf(stderr, "lasso-backend: %s\n", message.c_str());
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace lasso::backend;
    const ParsedArguments parsed = ParseArguments(std::vector<std::string>(argv + 1, argv + argc));
    if (parsed.help) {
        std::fputs(Usage().c_str(), stdout);
        return 0;
    }
    if (!parsed.options) {
        return Fail(2, parsed.error + " (see --help)");
    }
    const Options& options = *parsed.options;
    if (const std::string problem = CheckPaths(options); !problem.empty()) {
        return Fail(2, problem);
    }

    // SIGINT and SIGTERM are taken by one thread with sigwait; every other thread blocks them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    std::string error;
    const std::unique_ptr<Backend> backend = Backend::Create(options, &error);
    if (!backend) {
        return Fail(1, error);
    }
    if (backend->Bind() < 0) {
        return Fail(1,
                    "cannot listen on " + options.bind + " port " + std::to_string(options.port));
    }
    std::fprintf(stdout, "lasso-backend listening on %s\n", backend->Address().c_str());
    std::fflush(stdout);

    std::atomic<bool> finished{false};
    std::thread waiter([&] {
        const timespec pause{0, 100'000'000};
        while (!finished) {
            const int signal = sigtimedwait(&stopSignals, nullptr, &pause);
            if (signal == SIGINT || signal == SIGTERM) {
                std::fprintf(stderr, "lasso-backend: stopping on %s\n",
                             signal == SIGINT ? "SIGINT" : "SIGTERM");
                backend->Stop();
                return;
            }
        }
    });
    const bool served = backend->Serve();
    finished = true;
    waiter.join();
    if (!served) {
        return Fail(1, "serving failed");
    }
    return 0;
}
