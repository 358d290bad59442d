/*
 * Turns a text into placed glyphs, shrinking the type until the block fits its rectangle. Decode
 * splits the text into characters once, and LayOutText tries sizes on that one list through
 * SetAtSize. For each size, LineSetter breaks the paragraphs and measures x from each line's own
 * start; SetAtSize then shifts the glyphs by the alignment, adds the baselines and records whether
 * the block fits. CachedTextLayout keeps finished blocks under the complete input, so an unchanged
 * text skips all of this.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <functional>
#include <unordered_map>

namespace engine {

namespace {

// Slack for float rounding, used both when breaking lines and when judging the fit, so that a line
// accepted by the first is not refused by the second.
constexpr float kTolerance = 0.01f;  // pixels
constexpr size_t kCachedLayouts = 1024;

struct Character {
    char32_t code = 0;
    size_t byte = 0;  // where it starts in the text
};

// The code points of UTF-8 text, each with its byte offset, and an end marker; a malformed
// sequence reads as U+FFFD.
std::vector<Character> Decode(std::string_view text) {
    std::vector<Character> characters;
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead < 0x80           ? 1
                              : (lead >> 5) == 0x6  ? 2
                              : (lead >> 4) == 0xE  ? 3
                              : (lead >> 3) == 0x1E ? 4
                                                    : 0;
        char32_t code = length == 1 ? lead : lead & (0x3F >> length);
        // The length is checked before the continuation bytes are read, so a sequence cut off by
        // the end of the text is not read past it.
        bool valid = length != 0 && i + length <= text.size();
        for (size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            code = code << 6 | (next & 0x3F);
        }
        characters.push_back({valid ? code : 0xFFFD, i});
        // After a malformed sequence only one byte is skipped, so a valid character right behind
        // it is still found.
        i += valid ? length : 1;
    }
    // The marker lets Line read chars_[end].byte even for the last line. It is no character of the
    // text, so loops over the characters stop before it.
    characters.push_back({0, text.size()});
    return characters;
}

// Sets lines of one size: breaks, measures and places them (x only; rows come later).
class LineSetter {
public:
    LineSetter(std::string_view text, const std::vector<Character>& characters, FontFace& face,
               float pixelSize, float maxWidth, bool wrap)
        : text_(text),
          chars_(characters),
          face_(face),
          size_(pixelSize),
          maxWidth_(maxWidth),
          wrap_(wrap) {}

    // The lines of the characters [begin, end), a paragraph without newlines.
    void SetParagraph(size_t begin, size_t end, std::vector<TextLine>& lines) {
        size_t start = begin;
        // Runs at least once, so an empty paragraph still gives an empty line: "a\n\nb" takes
        // three rows.
        do {
            const size_t cut = FittingEnd(start, end);
            size_t lineEnd = cut;
            size_t next = cut;
            if (cut < end) {
                // With advances of 10, no kerning and a width of 45, "ab cd" is cut at index 4,
                // before the "d". The last space is at 2, so the line is "ab" and the next one
                // starts at 3 with "cd". Without a space after the start, the word itself is split
                // at the cut.
                const size_t space = LastSpace(start, cut);
                if (space > start) {
                    lineEnd = space;
                    next = space;
                }
                while (next < end && chars_[next].code == U' ') {
                    ++next;
                }
            }
            lines.push_back(Line(start, lineEnd));
            start = next;
        } while (start < end);
    }

private:
    float Step(size_t i, size_t start) const {
        // The first character of a line has no neighbour to kern with, which is also how Line
        // places it.
        const float kerning =
            i > start ? face_.Kerning(chars_[i - 1].code, chars_[i].code, size_) : 0.0f;
        return kerning + face_.Advance(chars_[i].code, size_);
    }

    // Where the longest run from `start` that fits the width ends (a space may hang over; at
    // least one character is taken).
    size_t FittingEnd(size_t start, size_t end) const {
        float pen = 0;
        for (size_t i = start; i < end; ++i) {
            const float step = Step(i, start);
            // The test for i > start ensures progress: a character wider than the rectangle still
            // gets a line, and SetParagraph's loop moves on.
            if (wrap_ && i > start && chars_[i].code != U' ' &&
                pen + step > maxWidth_ + kTolerance) {
                return i;
            }
            pen += step;
        }
        return end;
    }

    // The last space in [start, cut] (a space at the cut breaks there too); `start` if none.
    size_t LastSpace(size_t start, size_t cut) const {
        for (size_t i = cut; i > start; --i) {
            if (chars_[i].code == U' ') {
                return i;
            }
        }
        return start;
    }

    TextLine Line(size_t begin, size_t end) const {
        // Trailing spaces are dropped before measuring, since they would push centred and
        // right-aligned lines to the left.
        while (end > begin && chars_[end - 1].code == U' ') {
            --end;
        }
        TextLine line;
        line.text =
            std::string(text_.substr(chars_[begin].byte, chars_[end].byte - chars_[begin].byte));
        float pen = 0;
        for (size_t i = begin; i < end; ++i) {
            pen += i > begin ? face_.Kerning(chars_[i - 1].code, chars_[i].code, size_) : 0.0f;
            line.glyphs.push_back({chars_[i].code, {pen, 0}});
            pen += face_.Advance(chars_[i].code, size_);
        }
        line.width = pen;
        return line;
    }

    std::string_view text_;
    const std::vector<Character>& chars_;
    FontFace& face_;
    float size_;
    float maxWidth_;
    bool wrap_;
};

// 0, 0.5 or 1: how far along the free space the anchor puts the block, across and down.
glm::vec2 AnchorShare(TextAnchor anchor) {
    // Relies on the enumerators running row by row, three to a row: MiddleRight is 5, so 5 % 3 = 2
    // gives 1 across and 5 / 3 = 1 gives 0.5 down.
    const auto index = static_cast<int>(anchor);
    return {static_cast<float>(index % 3) * 0.5f, static_cast<float>(index / 3) * 0.5f};
}

TextBlock SetAtSize(std::string_view text, const std::vector<Character>& characters,
                    glm::vec2 rectSize, const TextStyle& style, int size) {
    FontFace& face = FontFace::Of(style.font);
    TextBlock block;
    block.size = size;
    block.pixelSize = static_cast<float>(size) * style.scale;
    block.lineHeight = face.LineHeight(block.pixelSize);
    if (!text.empty()) {
        LineSetter setter(text, characters, face, block.pixelSize, rectSize.x, style.wrap);
        size_t begin = 0;
        for (size_t i = 0; i + 1 < characters.size(); ++i) {
            if (characters[i].code == U'\n') {
                setter.SetParagraph(begin, i, block.lines);
                begin = i + 1;
            }
        }
        // The last paragraph has no newline behind it. A text ending in a newline gets an empty
        // last line here.
        setter.SetParagraph(begin, characters.size() - 1, block.lines);
    }
    const float height = block.lineHeight * static_cast<float>(block.lines.size());
    const glm::vec2 share = AnchorShare(style.alignment);
    // The part of the line height that the font's ascent and descent leave over, split evenly
    // above and below the glyphs. With a line height of 40, ascender 30 and descender -8 it is 2;
    // one line centred in a height of 100 then has its baseline at 30 + 1 + 30 = 61.
    const float gap =
        block.lineHeight - (face.Ascender(block.pixelSize) - face.Descender(block.pixelSize));
    float baseline = (rectSize.y - height) * share.y + gap * 0.5f + face.Ascender(block.pixelSize);
    for (TextLine& line : block.lines) {
        const float x = (rectSize.x - line.width) * share.x;
        for (PlacedGlyph& glyph : line.glyphs) {
            glyph.pen += glm::vec2(x, baseline);
        }
        baseline += block.lineHeight;
        block.fits = block.fits && line.width <= rectSize.x + kTolerance;
    }
    block.fits = block.fits && height <= rectSize.y + kTolerance;
    return block;
}

// Everything LayOutText depends on. The defaulted comparison takes in any field added to the
// style, while the hash below lists its fields by hand.
struct LayoutKey {
    std::string text;
    glm::vec2 rectSize;
    TextStyle style;
    bool operator==(const LayoutKey&) const = default;
};

struct LayoutKeyHash {
    size_t operator()(const LayoutKey& key) const {
        size_t hash = std::hash<std::string>{}(key.text);
        const auto mix = [&hash](auto value) {
            hash ^= std::hash<decltype(value)>{}(value) + 0x9E3779B9 + (hash << 6) + (hash >> 2);
        };
        mix(key.rectSize.x);
        mix(key.rectSize.y);
        mix(static_cast<int>(key.style.font));
        mix(key.style.size);
        mix(key.style.minSize);
        mix(static_cast<int>(key.style.alignment));
        mix(key.style.wrap);
        mix(key.style.scale);
        return hash;
    }
};

}  // namespace

TextBlock LayOutText(std::string_view text, glm::vec2 rectSize, const TextStyle& style) {
    const std::vector<Character> characters = Decode(text);
    TextBlock largest = SetAtSize(text, characters, rectSize, style, style.size);
    // With no smaller size to try, the block is returned even if it runs over.
    if (largest.fits || style.minSize >= style.size) {
        return largest;
    }
    // The largest size that fits, searched between the smallest and the largest.
    TextBlock best = SetAtSize(text, characters, rectSize, style, style.minSize);
    // Binary search that takes it that sizes below a fitting one fit too. `best` is the largest
    // size known to fit. From 10 to 32, it tries 21 first; if that fits, 26 is next, and if 26
    // fails, 23. If even the smallest size does not fit, the loop is skipped and that block is
    // returned.
    int low = style.minSize + 1;
    int high = style.size - 1;
    while (best.fits && low <= high) {
        const int middle = low + (high - low) / 2;
        TextBlock block = SetAtSize(text, characters, rectSize, style, middle);
        if (block.fits) {
            best = std::move(block);
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    return best;
}

std::shared_ptr<const TextBlock> CachedTextLayout(const std::string& text, glm::vec2 rectSize,
                                                  const TextStyle& style) {
    static std::unordered_map<LayoutKey, std::shared_ptr<const TextBlock>, LayoutKeyHash> cache;
    LayoutKey key{text, rectSize, style};
    if (const auto known = cache.find(key); known != cache.end()) {
        return known->second;
    }
    // A full cache is emptied at once instead of tracking what is old. Blocks already handed out
    // stay valid, because their holders share ownership.
    if (cache.size() >= kCachedLayouts) {
        cache.clear();
    }
    auto block = std::make_shared<const TextBlock>(LayOutText(text, rectSize, style));
    cache.emplace(std::move(key), block);
    return block;
}

}  // namespace engine
