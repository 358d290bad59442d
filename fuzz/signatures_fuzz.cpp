// The back end's signatures file: a file that lists signatures accepts each of them and nothing
// else; any other file is refused with an error that names the file and shows none of its texts.
#include <vector>

#include "FuzzSupport.h"
#include "app/backend/Signatures.h"
#include "platform/io/Record.h"
#include "platform/io/TemporaryFolder.h"

namespace {

namespace fs = std::filesystem;
using lasso::backend::Signatures;

// The file as the record reader reads it.
struct Listed {
    std::optional<std::vector<std::string>> Signatures;
    static constexpr auto Fields() {
        return std::make_tuple(engine::Field("Signatures", &Listed::Signatures));
    }
};

// The signatures the file lists; nullopt unless it lists some and only non-empty texts.
std::optional<std::vector<std::string>> Accepted(std::string_view bytes) {
    Listed listed;
    if (!engine::ReadRecordText(bytes, listed) || !listed.Signatures ||
        listed.Signatures->empty()) {
        return std::nullopt;
    }
    for (const std::string& entry : *listed.Signatures) {
        if (entry.empty()) {
            return std::nullopt;
        }
    }
    return listed.Signatures;
}

bool Lists(const std::vector<std::string>& list, const std::string& candidate) {
    return std::find(list.begin(), list.end(), candidate) != list.end();
}

// Loads `bytes` from `file`; the error of a refused file, empty when it loaded.
std::string CheckLoad(const fs::path& file, std::string_view bytes) {
    fuzz::WriteInput(file, bytes);
    std::string error;
    const std::optional<Signatures> loaded = Signatures::Load(file, &error);
    const auto accepted = Accepted(bytes);
    fuzz::Check(loaded.has_value() == accepted.has_value(),
                "a file loads exactly when it lists only non-empty texts");
    if (!loaded) {
        fuzz::Check(error.starts_with("signatures file " + file.string() + ": "),
                    "the error names the file");
        return error;
    }
    fuzz::Check(!loaded->Accepts(""), "the empty signature is refused");
    for (const std::string& entry : *accepted) {
        fuzz::Check(loaded->Accepts(entry), "every listed signature is accepted");
        const std::string other = entry + "x";
        fuzz::Check(loaded->Accepts(other) == Lists(*accepted, other),
                    "an unlisted signature is refused");
    }
    return {};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const engine::TemporaryFolder folder("lasso-fuzz");
    const fs::path file = folder.Path() / "signatures.json";
    const std::string_view bytes = fuzz::Text(data, size);
    CheckLoad(file, bytes);
    nlohmann::ordered_json json;
    if (engine::ParseJsonText(bytes, json)) {
        std::size_t markers = 0;
        const std::string error =
            CheckLoad(file, engine::DumpJson(fuzz::WithMarkers(std::move(json), markers)));
        fuzz::Check(!fuzz::ShowsMarker(error, markers), "an error shows none of the file's texts");
    }
    return 0;
}
