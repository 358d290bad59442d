#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Event.h"

namespace engine {

// Facts about the running application and the few requests it makes of the desktop.
class Application {
public:
    using UrlOpener = std::function<void(const std::string& url)>;

    static const std::string& version();
    static const std::string& productName();
    static int targetFrameRate();
    static void SetTargetFrameRate(int rate);
    static int systemMemorySize();  // MB
    static const std::string& persistentDataPath();

    // Recorded always; handed to the desktop's opener only when a front end installed one.
    static void OpenURL(const std::string& url);
    static const std::vector<std::string>& OpenedURLs();
    static void SetUrlOpener(UrlOpener opener);

    static void Quit();
    static bool IsQuitting();
    // Sends OnApplicationPause to every enabled component, then raises PauseChanged.
    static void SetPaused(bool paused);
    static bool IsPaused();
    // The app went to the background (true) or came back (false), for the platform's SDKs.
    static Event<bool>& PauseChanged();
};

// Per-process state behind Application.
struct ApplicationState {
    std::string version;
    std::string productName;
    std::string dataPath;
    int targetFrameRate = 60;
    bool quitting = false;
    bool paused = false;
    std::vector<std::string> openedUrls;
    Application::UrlOpener urlOpener;
    Event<bool> pauseChanged;
};

}  // namespace engine
