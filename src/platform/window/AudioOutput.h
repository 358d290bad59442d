#pragma once

#include <SDL.h>

#include <map>
#include <string>
#include <vector>

namespace engine {

// Mixes the sounds the audio model says are playing (AudibleSounds: clip, position, volume) to
// an SDL audio device, one frame's worth of samples each frame. Clips are decoded with
// libsndfile from the packaged resources (<assets>/resources/<clip name>.ogg) on first use.
class AudioOutput {
public:
    // No device (no sound) when SDL's audio cannot open; the reason is logged.
    AudioOutput();
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // Queues `seconds` of the mix, keeping at most a short backlog on the device.
    void Mix(double seconds);

private:
    struct Samples {
        std::vector<float> mono;  // at the device's rate; empty when the clip cannot be read
    };
    const Samples& Decode(const std::string& clip);

    SDL_AudioDeviceID device_ = 0;
    int rate_ = 44100;
    std::map<std::string, Samples, std::less<>> clips_;
    std::vector<float> mix_;
};

}  // namespace engine
