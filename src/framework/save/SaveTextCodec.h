#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillon::lumen {

// The save file keeps UTF-16 code units as UTF-8. A lone surrogate unit (D800-DFFF without its
// partner) takes the three-byte form UTF-8 gives every other unit below 10000 (as in WTF-8), so
// any sequence of units survives, and text without lone surrogates is plain UTF-8.
std::string EncodeSaveText(std::u16string_view units);

// The units of `bytes`; nullopt unless they are exactly what EncodeSaveText writes: well-formed
// UTF-8 where three-byte surrogates are allowed, but no overlong form, nothing above 10FFFF and no
// surrogate pair split into two three-byte forms.
std::optional<std::u16string> DecodeSaveText(std::string_view bytes);

}  // namespace quillon::lumen
