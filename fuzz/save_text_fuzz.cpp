// The save file's text codec: what decodes encodes back to the same bytes, and what any sequence of
// code units encodes to decodes back to those units.
#include "FuzzSupport.h"
#include "framework/save/SaveTextCodec.h"

using quillon::lumen::DecodeSaveText;
using quillon::lumen::EncodeSaveText;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes = fuzz::Text(data, size);
    if (const auto units = DecodeSaveText(bytes)) {
        fuzz::Check(EncodeSaveText(*units) == bytes, "decoded text encodes to the same bytes");
    }
    // The same bytes read as UTF-16 code units, lone surrogates included.
    std::u16string units(size / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i) {
        units[i] = static_cast<char16_t>(data[2 * i] | data[2 * i + 1] << 8);
    }
    const auto decoded = DecodeSaveText(EncodeSaveText(units));
    fuzz::Check(decoded && *decoded == units, "encoded units decode to the same units");
    return 0;
}
