/*
 * Finds the font files through fontconfig, opens them with FreeType, and measures and draws
 * characters from them. The first call of FontFace::Of finds and opens both styles; later calls
 * only pick one. Measuring works in unscaled font units divided by the em size, while Rasterise
 * sets a pixel size on the same FT_Face, so both load into one glyph slot and must read it before
 * the next load. A style that did not open keeps a null FT_Face, which the measuring and drawing
 * methods test first.
 */
#include "platform/ui/FontFace.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <cstring>
#include <optional>

#include <fmt/format.h>

#include "platform/engine/Log.h"

namespace engine {

// Owns the FreeType face. It may hold null, for which FT_Done_Face only returns an error.
struct FontFace::Face {
    FT_Face face = nullptr;
    ~Face() { FT_Done_Face(face); }
};

namespace {

constexpr float kMissingAdvance = 0.5f;  // per em, when no font opened

FT_Library Library() {
    struct Owner {
        FT_Library library = nullptr;
        Owner() { FT_Init_FreeType(&library); }
        ~Owner() { FT_Done_FreeType(library); }
    };
    // First used while the Faces static in FontFace::Of is being constructed, so this finishes
    // construction before it and is destroyed after it: the faces are released while their library
    // still exists.
    static const Owner owner;
    return owner.library;
}

// Fontconfig's configuration, released at exit.
struct FontConfig {
    FontConfig() { FcInit(); }
    ~FontConfig() { FcFini(); }
};

struct FontMatch {
    std::string file;
    std::string family;
};

// The file fontconfig picks for a family (or a generic name such as "sans-serif") and weight.
std::optional<FontMatch> Match(const char* family, FontStyle style) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern, FC_WEIGHT,
                        style == FontStyle::Bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    // FcFontMatch needs both substitutions done first: the configuration's rules, such as aliases
    // for generic names, and then defaults for properties still unset.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* font = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (font == nullptr) {
        return std::nullopt;
    }
    FcChar8* file = nullptr;
    FcChar8* matchedFamily = nullptr;
    std::optional<FontMatch> match;
    if (FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch &&
        FcPatternGetString(font, FC_FAMILY, 0, &matchedFamily) == FcResultMatch) {
        // The strings belong to the pattern, so they are copied here, before FcPatternDestroy
        // frees them.
        match = FontMatch{reinterpret_cast<const char*>(file),
                          reinterpret_cast<const char*>(matchedFamily)};
    }
    FcPatternDestroy(font);
    return match;
}

// The game's family in both styles, or a stand-in sans for a style it lacks; logged once.
std::array<std::optional<FontMatch>, 2> FindFonts() {
    static const FontConfig config;
    std::array<std::optional<FontMatch>, 2> fonts;
    std::string standIn;
    for (const FontStyle style : {FontStyle::Normal, FontStyle::Bold}) {
        std::optional<FontMatch>& font = fonts[static_cast<size_t>(style)];
        font = Match(FontFace::kFamily, style);
        // Fontconfig answers with its nearest font when the family is not installed, so a match
        // alone proves nothing; the family name has to be compared too.
        if (!font || font->family != FontFace::kFamily) {
            font = Match("sans-serif", style);
            standIn = font ? fmt::format("{0} ({1})", font->family, font->file) : "nothing";
        }
    }
    if (!standIn.empty()) {
        LogWarning(
            fmt::format("Font {0} is not installed; texts use {1}", FontFace::kFamily, standIn));
    }
    return fonts;
}

}  // namespace

FontFace& FontFace::Of(FontStyle style) {
    struct Faces {
        std::array<std::unique_ptr<FontFace>, 2> faces;
        Faces() {
            const auto fonts = FindFonts();
            for (size_t i = 0; i < faces.size(); ++i) {
                auto face = std::make_unique<Face>();
                std::string file = fonts[i] ? fonts[i]->file : "";
                // An empty path is passed over quietly, because FindFonts has already warned about
                // it; a path that FreeType rejects gets its own warning.
                if (file.empty() || FT_New_Face(Library(), file.c_str(), 0, &face->face) != 0) {
                    if (!file.empty()) {
                        LogWarning(fmt::format("Font {0} does not open", file));
                    }
                    file.clear();
                    face->face = nullptr;
                }
                faces[i].reset(new FontFace(std::move(file), std::move(face)));
            }
        }
    };
    static const Faces faces;
    return *faces.faces[static_cast<size_t>(style)];
}

FontFace::FontFace(std::string file, std::unique_ptr<Face> face)
    : file_(std::move(file)), face_(std::move(face)) {
    const FT_Face ft = face_->face;
    // Without a face, or with an em size of 0 that cannot be divided by, the default metrics from
    // the header stay. Otherwise an ascender of 950 in a 1000-unit em becomes 0.95.
    if (ft != nullptr && ft->units_per_EM > 0) {
        const auto em = static_cast<float>(ft->units_per_EM);
        ascender_ = static_cast<float>(ft->ascender) / em;
        descender_ = static_cast<float>(ft->descender) / em;
        lineHeight_ = static_cast<float>(ft->height) / em;
    }
}

FontFace::~FontFace() = default;

float FontFace::Advance(char32_t character, float size) {
    const FT_Face ft = face_->face;
    if (ft == nullptr) {
        return kMissingAdvance * size;
    }
    auto known = advances_.find(character);
    if (known == advances_.end()) {
        // FT_LOAD_NO_SCALE gives font units whatever size Rasterise last set, so one cached value
        // serves all sizes: 600 units of a 1000-unit em is 0.6, or 19.2 pixels at size 32. A
        // failed load is cached as 0 and not tried again.
        const float advance =
            FT_Load_Char(ft, character, FT_LOAD_NO_SCALE) == 0
                ? static_cast<float>(ft->glyph->advance.x) / static_cast<float>(ft->units_per_EM)
                : 0.0f;
        known = advances_.emplace(character, advance).first;
    }
    return known->second * size;
}

float FontFace::Kerning(char32_t left, char32_t right, float size) const {
    const FT_Face ft = face_->face;
    if (ft == nullptr || !FT_HAS_KERNING(ft)) {
        return 0;
    }
    // Starts at zero, so a failed lookup adds no kerning. A pair at -50 units in a 1000-unit em
    // moves 1 pixel closer at size 20.
    FT_Vector kerning{};
    FT_Get_Kerning(ft, FT_Get_Char_Index(ft, left), FT_Get_Char_Index(ft, right),
                   FT_KERNING_UNSCALED, &kerning);
    return static_cast<float>(kerning.x) / static_cast<float>(ft->units_per_EM) * size;
}

GlyphBitmap FontFace::Rasterise(char32_t character, float size) {
    // Returned as it is, 0x0 with no coverage, when there is no face or FreeType refuses the size
    // or the character.
    GlyphBitmap bitmap;
    const FT_Face ft = face_->face;
    if (ft == nullptr ||
        FT_Set_Char_Size(ft, 0, static_cast<FT_F26Dot6>(size * 64.0f), 0, 0) != 0 ||
        FT_Load_Char(ft, character, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) {
        return bitmap;
    }
    const FT_GlyphSlot glyph = ft->glyph;
    bitmap.width = static_cast<int>(glyph->bitmap.width);
    bitmap.height = static_cast<int>(glyph->bitmap.rows);
    // FreeType counts bitmap_top upwards from the baseline, so it is negated for y down.
    bitmap.offset = {static_cast<float>(glyph->bitmap_left),
                     -static_cast<float>(glyph->bitmap_top)};
    bitmap.coverage.resize(static_cast<size_t>(bitmap.width) * static_cast<size_t>(bitmap.height));
    for (int row = 0; row < bitmap.height; ++row) {
        // Rows are copied one at a time because pitch, the distance in bytes between source rows,
        // can be larger than the width, while coverage is packed without gaps.
        std::memcpy(bitmap.coverage.data() + static_cast<size_t>(row * bitmap.width),
                    glyph->bitmap.buffer + static_cast<std::ptrdiff_t>(row) * glyph->bitmap.pitch,
                    static_cast<size_t>(bitmap.width));
    }
    return bitmap;
}

}  // namespace engine
