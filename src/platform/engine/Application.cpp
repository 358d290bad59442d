/*
 * Static access to the ApplicationState of the current process, so what a call reads or changes
 * depends on which process is current. Two setters do more than store: a new frame rate is passed
 * on to the process, and a change of pause is announced to the world and then to the event's
 * handlers. The memory size stands apart, as it is read from the system once and then kept for the
 * whole program.
 */
#include "platform/engine/Application.h"

#include <fstream>

#include "platform/engine/Process.h"

namespace engine {

namespace {

ApplicationState& State() {
    return Process::Current().App();
}

int ReadSystemMemoryMB() {
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    long long kilobytes = 0;
    // Takes a key and its number, then ignore drops the rest of the line, such as the unit. A file
    // that is absent, or a line of another shape before the key, ends the loop and gives 0.
    while (meminfo >> key >> kilobytes) {
        if (key == "MemTotal:") {
            return static_cast<int>(kilobytes / 1024);
        }
        meminfo.ignore(256, '\n');
    }
    return 0;
}

}  // namespace

const std::string& Application::version() {
    return State().version;
}
const std::string& Application::productName() {
    return State().productName;
}
int Application::targetFrameRate() {
    return State().targetFrameRate;
}

void Application::SetTargetFrameRate(int rate) {
    State().targetFrameRate = rate;
    Process::Current().OnTargetFrameRateChanged();
}

int Application::systemMemorySize() {
    static const int megabytes = ReadSystemMemoryMB();
    return megabytes;
}

const std::string& Application::persistentDataPath() {
    return State().dataPath;
}

void Application::OpenURL(const std::string& url) {
    ApplicationState& state = State();
    state.openedUrls.push_back(url);
    if (state.urlOpener) {
        state.urlOpener(url);
    }
}

const std::vector<std::string>& Application::OpenedURLs() {
    return State().openedUrls;
}
void Application::SetUrlOpener(UrlOpener opener) {
    State().urlOpener = std::move(opener);
}

void Application::Quit() {
    State().quitting = true;
}
bool Application::IsQuitting() {
    return State().quitting;
}

void Application::SetPaused(bool paused) {
    ApplicationState& state = State();
    if (state.paused == paused) {
        return;
    }
    // Stored before the announcements, so a handler that asks IsPaused sees the new value.
    state.paused = paused;
    Process::Current().GetWorld().BroadcastApplicationPause(paused);
    state.pauseChanged.Raise(paused);
}

Event<bool>& Application::PauseChanged() {
    return State().pauseChanged;
}

bool Application::IsPaused() {
    return State().paused;
}

}  // namespace engine
