/*
 * Simulates playback with a clock: Play() checks the file and notes the start time, and Update()
 * compares the time elapsed with the configured length and raises the end event.
 */
#include "platform/sdk/VideoPlayer.h"

#include <filesystem>

#include <fmt/format.h>

#include "platform/engine/Time.h"
#include "platform/sdk/SandboxAds.h"

namespace engine::sdk {

void VideoPlayer::Play() {
    std::error_code ec;
    if (source != VideoSource::Url || !std::filesystem::is_regular_file(url, ec)) {
        playing_ = false;
        errorReceived.Raise(fmt::format("Cannot play {0}", url));
        return;
    }
    playing_ = true;
    startedAt_ = engine::Time::unscaledTime();
}

void VideoPlayer::Stop() {
    playing_ = false;
}

double VideoPlayer::PlayedSeconds() const {
    return playing_ ? engine::Time::unscaledTime() - startedAt_ : 0;
}

void VideoPlayer::Update() {
    if (!playing_ || PlayedSeconds() < AdsConfig().video.length) {
        return;
    }
    if (isLooping) {
        startedAt_ = engine::Time::unscaledTime();
    } else {
        playing_ = false;
    }
    // Raised after the state is settled, so a handler already sees the player stopped or on its
    // next pass and can call Play() or Stop() itself.
    loopPointReached.Raise();
}

// A player that is switched off stops, as a phone's does.
void VideoPlayer::OnDisable() {
    Stop();
}

}  // namespace engine::sdk
