/*
 * Mixes the currently audible sounds into one mono float stream and queues it on an SDL audio
 * device. Mix() asks for a block of the given length, takes each clip's samples from Decode(),
 * which reads a file on first use and caches it, and adds them from the sound's current position.
 * Without a device, device_ stays 0 and Mix() does nothing.
 */
#include "platform/window/AudioOutput.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/audio/AudibleSounds.h"
#include "platform/engine/Log.h"
#include "platform/engine/Process.h"
#include "platform/io/ResourceFolder.h"

namespace engine {

namespace {

// Above this much queued sound Mix() adds nothing, which bounds the delay between a sound starting
// and being heard.
constexpr double kMaximumBacklogSeconds = 0.15;

// The clip's file, or empty when its name is refused.
std::string ClipFile(const std::string& clip) {
    std::filesystem::path path = Process::Current().Resources().RecordPath(clip);
    return path.empty() ? "" : path.replace_extension(".ogg").string();
}

// The file's samples, down to one channel, resampled (nearest) to `rate`.
std::vector<float> ReadMono(const std::string& file, int rate) {
    SF_INFO info{};
    SNDFILE* sound = sf_open(file.c_str(), SFM_READ, &info);
    if (sound == nullptr) {
        LogWarning(fmt::format("Sound {0} cannot be read: {1}", file, sf_strerror(nullptr)));
        return {};
    }
    std::vector<float> frames(static_cast<size_t>(info.frames * info.channels));
    const sf_count_t read = sf_readf_float(sound, frames.data(), info.frames);
    sf_close(sound);
    // Source frames per output sample. A 44100 Hz file at a rate of 22050 gives 2, so 1000 frames
    // read become 500 samples, and sample 3 comes from frame 6. The count uses the frames actually
    // read, which may be fewer than the header promised.
    const double step = static_cast<double>(info.samplerate) / rate;
    const auto count = static_cast<size_t>(static_cast<double>(read) / step);
    std::vector<float> mono(count);
    for (size_t i = 0; i < count; ++i) {
        const auto frame = static_cast<size_t>(static_cast<double>(i) * step);
        float sum = 0;
        for (int c = 0; c < info.channels; ++c) {
            sum += frames[frame * static_cast<size_t>(info.channels) + static_cast<size_t>(c)];
        }
        // Averaging the channels, not just summing them, keeps the mono signal within the range of
        // the source.
        mono[i] = sum / static_cast<float>(info.channels);
    }
    return mono;
}

}  // namespace

AudioOutput::AudioOutput() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        LogWarning(fmt::format("No sound: {0}", SDL_GetError()));
        return;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = rate_;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    wanted.samples = 1024;
    SDL_AudioSpec got{};
    // With 0 as the last argument SDL allows no format changes and converts itself, so the queue
    // takes mono floats at rate_ whatever the hardware uses.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
    if (device_ == 0) {
        LogWarning(fmt::format("No sound: {0}", SDL_GetError()));
        return;
    }
    // SDL opens devices paused; nothing would be heard without this.
    SDL_PauseAudioDevice(device_, 0);
}

AudioOutput::~AudioOutput() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

const AudioOutput::Samples& AudioOutput::Decode(const std::string& clip) {
    // A refused or unreadable clip keeps its empty entry, so it is silent and is not read or
    // warned about again.
    auto [found, added] = clips_.try_emplace(clip);
    if (added) {
        const std::string file = ClipFile(clip);
        if (!file.empty()) {
            found->second.mono = ReadMono(file, rate_);
        }
    }
    return found->second;
}

void AudioOutput::Mix(double seconds) {
    if (device_ == 0) {
        return;
    }
    // Bytes to samples to seconds: at a rate of 48000, 19200 queued bytes are 4800 samples, or 0.1
    // s.
    const double backlog =
        static_cast<double>(SDL_GetQueuedAudioSize(device_)) / sizeof(float) / rate_;
    if (backlog > kMaximumBacklogSeconds) {
        // A skipped block is not made up for; the next one starts from each sound's position at
        // that time.
        return;
    }
    mix_.assign(static_cast<size_t>(std::lround(seconds * rate_)), 0.0f);
    for (const AudibleSound& sound : AudibleSounds()) {
        const std::vector<float>& samples = Decode(sound.clip.name).mono;
        const auto start = static_cast<size_t>(std::max(sound.time, 0.0) * rate_);
        // A sound that ends within the block, or has no samples, leaves the remainder to the
        // others.
        for (size_t i = 0; i < mix_.size() && start + i < samples.size(); ++i) {
            mix_[i] += samples[start + i] * sound.volume;
        }
    }
    // Clamped only after all sounds are added, since two at 0.7 already sum to 1.4.
    for (float& sample : mix_) {
        sample = std::clamp(sample, -1.0f, 1.0f);
    }
    // SDL copies the data, so mix_ can be reused by the next call.
    SDL_QueueAudio(device_, mix_.data(), static_cast<Uint32>(mix_.size() * sizeof(float)));
}

}  // namespace engine
