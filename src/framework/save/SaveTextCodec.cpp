/*
 * Converts between UTF-16 code units and the UTF-8 text of the save file, keeping lone surrogates
 * intact. Encoding joins surrogate pairs and hands each code point to AppendUtf8. Decoding peels
 * one sequence at a time off the front with DecodeSequence and splits large code points back into
 * pairs. One malformed sequence fails the whole input, so callers get no partial text.
 */
#include "framework/save/SaveTextCodec.h"

#include <array>
#include <cstddef>

namespace quillon::lumen {

namespace {

constexpr char32_t kLargestCodePoint = 0x10FFFF;

bool IsHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The lead byte carries the length mark and the top bits, and each later byte carries six bits.
// For example, 20AC becomes E2 82 AC. Surrogates are not rejected here and take the three-byte
// branch.
void AppendUtf8(std::string& out, char32_t codePoint) {
    const auto byte = [](char32_t bits) { return static_cast<char>(bits); };
    if (codePoint < 0x80) {
        out += byte(codePoint);
    } else if (codePoint < 0x800) {
        out += byte(0xC0 | (codePoint >> 6));
        out += byte(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += byte(0xE0 | (codePoint >> 12));
        out += byte(0x80 | ((codePoint >> 6) & 0x3F));
        out += byte(0x80 | (codePoint & 0x3F));
    } else {
        out += byte(0xF0 | (codePoint >> 18));
        out += byte(0x80 | ((codePoint >> 12) & 0x3F));
        out += byte(0x80 | ((codePoint >> 6) & 0x3F));
        out += byte(0x80 | (codePoint & 0x3F));
    }
}

struct Sequence {
    char32_t codePoint;
    std::size_t length;
};

// Length of the sequence a lead byte starts; 0 for a byte that cannot start one.
std::size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    // C0 and C1 pass here although they can only start overlong forms; DecodeSequence rejects
    // those by value: C0 80 yields 0, below the minimum of 80.
    if (lead >= 0xC0 && lead < 0xE0) {
        return 2;
    }
    if (lead >= 0xE0 && lead < 0xF0) {
        return 3;
    }
    return lead >= 0xF0 && lead < 0xF8 ? 4 : 0;
}

// The code point at the start of `bytes`, surrogates included; nullopt when malformed.
std::optional<Sequence> DecodeSequence(std::string_view bytes) {
    // The smallest code point each length may carry; below it the form is overlong.
    constexpr std::array<char32_t, 5> kSmallest{0, 0, 0x80, 0x800, 0x10000};
    // `bytes` must not be empty; the loop in DecodeSaveText guarantees that.
    const auto lead = static_cast<unsigned char>(bytes[0]);
    const std::size_t length = SequenceLength(lead);
    if (length == 0 || length > bytes.size()) {
        return std::nullopt;
    }
    // The shift strips the length mark from the lead byte: for length 3 the mask is 0F, so E2
    // leaves 2.
    char32_t codePoint = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(bytes[i]);
        if ((next & 0xC0) != 0x80) {
            return std::nullopt;
        }
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    if (codePoint < kSmallest[length] || codePoint > kLargestCodePoint) {
        return std::nullopt;
    }
    return Sequence{codePoint, length};
}

}  // namespace

std::string EncodeSaveText(std::u16string_view units) {
    std::string out;
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char32_t unit = units[i];
        if (IsHighSurrogate(unit) && i + 1 < units.size() && IsLowSurrogate(units[i + 1])) {
            // The pair D83D DE00 gives 10000 + (3D << 10) + 200 = 1F600. The low unit is consumed
            // too, hence the extra step of `i`.
            AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else {
            AppendUtf8(out, unit);
        }
    }
    return out;
}

std::optional<std::u16string> DecodeSaveText(std::string_view bytes) {
    std::u16string units;
    // Enough for any input, since no sequence yields more units than it has bytes.
    units.reserve(bytes.size());
    while (!bytes.empty()) {
        const std::optional<Sequence> next = DecodeSequence(bytes);
        if (!next) {
            return std::nullopt;
        }
        const char32_t codePoint = next->codePoint;
        if (codePoint < 0x10000) {
            // A high surrogate followed by a low one is a pair; it has its own four-byte form.
            if (IsLowSurrogate(codePoint) && !units.empty() && IsHighSurrogate(units.back())) {
                return std::nullopt;
            }
            units += static_cast<char16_t>(codePoint);
        } else {
            // The reverse of the joining in EncodeSaveText: 1F600 - 10000 = F600, whose top bits
            // 3D give D83D and low ten bits 200 give DE00.
            units += static_cast<char16_t>(0xD800 + ((codePoint - 0x10000) >> 10));
            units += static_cast<char16_t>(0xDC00 + ((codePoint - 0x10000) & 0x3FF));
        }
        bytes.remove_prefix(next->length);
    }
    return units;
}

}  // namespace quillon::lumen
