// Checks what a window run left behind:
//   window-check pictures A.png B.png   both pictures show something, and not the same thing
//   window-check sound FILE SECONDS     the recording (mono 32-bit floats at 44.1 kHz) holds a
//                                       stretch of at least SECONDS without a silent moment
// Exit 0 when the check holds, 1 (with the reason) when it does not.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/window/PngFile.h"

namespace {

// A picture with fewer distinct colours than this counts as blank.
constexpr size_t kMinimumColours = 16;
// At least one pixel in twenty must differ for two pictures to count as different.
constexpr double kMinimumChangedShare = 0.05;
constexpr int kSampleRate = 44100;
// A moment is 44100 / 20 = 2205 samples, or 50 ms, the finest step in which sound is measured.
constexpr size_t kMomentSamples = kSampleRate / 20;
// On a scale where full amplitude is 1. A steady sine has an RMS of its amplitude divided by the
// square root of 2, so it must peak above about 0.014 to be heard.
constexpr double kSilentRms = 0.01;

int Fail(const std::string& reason) {
    std::fprintf(stderr, "window-check: %s\n", reason.c_str());
    return 1;
}

// Packs red, green and blue into one number, so #ff8000 becomes 0xff8000. Alpha is left out:
// pixels that differ only in opacity count as one colour.
size_t DistinctColours(const engine::RgbaImage& image) {
    std::set<uint32_t> colours;
    for (size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
        colours.insert(static_cast<uint32_t>(image.rgba[i]) << 16 |
                       static_cast<uint32_t>(image.rgba[i + 1]) << 8 | image.rgba[i + 2]);
    }
    return colours.size();
}

// Compares three of every four bytes, so a change in alpha alone does not count. Both images must
// have the same dimensions, because b is indexed by the pixel count of a; CheckPictures makes sure
// of that.
double ChangedShare(const engine::RgbaImage& a, const engine::RgbaImage& b) {
    size_t changed = 0;
    const size_t pixels = a.rgba.size() / 4;
    for (size_t i = 0; i < pixels; ++i) {
        if (!std::equal(a.rgba.begin() + static_cast<long>(4 * i),
                        a.rgba.begin() + static_cast<long>(4 * i + 3),
                        b.rgba.begin() + static_cast<long>(4 * i))) {
            ++changed;
        }
    }
    return pixels == 0 ? 0 : static_cast<double>(changed) / static_cast<double>(pixels);
}

int CheckPictures(const std::string& first, const std::string& second) {
    std::vector<engine::RgbaImage> images;
    for (const std::string& file : {first, second}) {
        std::string error;
        auto image = engine::ReadPng(file, error);
        if (!image) {
            return Fail(fmt::format("{0} cannot be read: {1}", file, error));
        }
        if (const size_t colours = DistinctColours(*image); colours < kMinimumColours) {
            return Fail(fmt::format("{0} is blank: {1} colours", file, colours));
        }
        images.push_back(std::move(*image));
    }
    // Pictures of different sizes already count as different, and they could not be compared pixel
    // by pixel.
    if (images[0].width != images[1].width || images[0].height != images[1].height) {
        return 0;
    }
    if (const double share = ChangedShare(images[0], images[1]); share < kMinimumChangedShare) {
        return Fail(fmt::format("{0} and {1} show the same: {2:.3f} of the pixels differ", first,
                                second, share));
    }
    return 0;
}

// The longest run of moments whose loudness is above silence, in seconds.
double LongestSound(const std::vector<float>& samples) {
    size_t run = 0;
    size_t longest = 0;
    // Moments do not overlap, and a remainder shorter than one moment is ignored.
    for (size_t start = 0; start + kMomentSamples <= samples.size(); start += kMomentSamples) {
        double sum = 0;
        for (size_t i = start; i < start + kMomentSamples; ++i) {
            sum += static_cast<double>(samples[i]) * samples[i];
        }
        // One quiet moment resets the run. With three loud moments, a quiet one and five loud
        // ones, longest ends at 5, which is 5 * 2205 / 44100 = 0.25 s.
        run = std::sqrt(sum / kMomentSamples) > kSilentRms ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return static_cast<double>(longest * kMomentSamples) / kSampleRate;
}

int CheckSound(const std::string& file, double seconds) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return Fail(fmt::format("{0} cannot be read", file));
    }
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The division drops trailing bytes that do not fill a float: 10 bytes give 2 samples.
    std::vector<float> samples(bytes.size() / sizeof(float));
    // Copying bytes into real floats avoids reading the string's storage through a float pointer,
    // which its alignment may not allow.
    std::copy_n(bytes.data(), samples.size() * sizeof(float),
                reinterpret_cast<char*>(samples.data()));
    if (const double longest = LongestSound(samples); longest < seconds) {
        return Fail(fmt::format("{0}: the longest sound lasts {1:.2f} s, less than {2} s", file,
                                longest, seconds));
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 3 && args[0] == "pictures") {
        return CheckPictures(args[1], args[2]);
    }
    if (args.size() == 3 && args[0] == "sound") {
        return CheckSound(args[1], std::stod(args[2]));
    }
    // Wrong arguments also exit with 1, so a mistyped call does not pass as a successful check.
    return Fail("usage: window-check pictures A.png B.png | sound FILE SECONDS");
}
