#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace engine::sdk {

enum class VideoSource { VideoClip, Url };

// The sandbox video player: "plays" the file at `url` for the sandbox's video length (video.length
// in "sandbox-ads.json") of unscaled process time, then reports the end of the video. A file that
// is missing when Play() is called is reported as an error and nothing plays.
class VideoPlayer : public Component {
public:
    VideoSource source = VideoSource::VideoClip;
    std::string url;
    bool isLooping = false;

    Event<> loopPointReached;
    Event<const std::string&> errorReceived;

    void Play();
    void Stop();
    bool IsPlaying() const { return playing_; }
    // Seconds played of the current pass.
    double PlayedSeconds() const;

protected:
    void Update() override;
    void OnDisable() override;

private:
    bool playing_ = false;
    double startedAt_ = 0;
};

}  // namespace engine::sdk
