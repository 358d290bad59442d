// Packaged resources: the input's first line is a resource name, the rest a settings record's
// file. An accepted name stays inside the resource folder; the record loads exactly when the
// record reader reads its text, and then writes to a text that reads the same; an error shows none
// of the file's texts.
#include <optional>
#include <string>
#include <utility>

#include "FuzzSupport.h"
#include "framework/settings/LUMSettings.h"
#include "mediation/AWSettings.h"
#include "platform/io/ResourceFolder.h"
#include "platform/io/TemporaryFolder.h"

namespace {

namespace fs = std::filesystem;

void CheckName(const engine::ResourceFolder& resources, const fs::path& root,
               std::string_view name) {
    const fs::path path = resources.RecordPath(name);
    if (path.empty()) {
        return;
    }
    const fs::path inside = path.lexically_normal().lexically_relative(root.lexically_normal());
    fuzz::Check(!inside.empty() && *inside.begin() != ".." && *inside.begin() != ".",
                "an accepted name stays inside the resource folder");
}

// A record file's text and, when it is JSON, what it parses to: parsed once per input for both
// records.
struct RecordFile {
    std::string text;
    std::optional<nlohmann::ordered_json> json;

    explicit RecordFile(std::string bytes) : text(std::move(bytes)) {
        nlohmann::ordered_json parsed;
        if (engine::ParseJsonText(text, parsed)) {
            json = std::move(parsed);
        }
    }
};

// The error of a record that did not load, empty when it loaded.
template <class T>
std::string CheckRecord(const engine::ResourceFolder& resources, std::string_view name,
                        const RecordFile& file) {
    fuzz::WriteInput(resources.RecordPath(name), file.text);
    T direct{};
    const bool reads = file.json && engine::ReadRecord(*file.json, direct).ok;
    std::string error;
    const std::optional<T> loaded = resources.LoadRecord<T>(name, &error);
    fuzz::Check(loaded.has_value() == reads, "a resource loads exactly when its text reads");
    if (!loaded) {
        fuzz::Check(error.starts_with(fmt::format("resource {0}: ", name)),
                    "the error names the resource");
        return error;
    }
    const nlohmann::ordered_json written = engine::WriteRecord(*loaded);
    fuzz::Check(written == engine::WriteRecord(direct), "the resource is what its text reads as");
    T again{};
    fuzz::Check(engine::ReadRecordText(engine::DumpJson(written), again) &&
                    engine::WriteRecord(again) == written,
                "a written record reads the same");
    return {};
}

// `marked` is the file with its texts replaced by `markers` markers, when the file is JSON.
template <class T>
void CheckRecordFile(const engine::ResourceFolder& resources, std::string_view name,
                     const RecordFile& file, const std::optional<RecordFile>& marked,
                     std::size_t markers) {
    CheckRecord<T>(resources, name, file);
    if (marked) {
        const std::string error = CheckRecord<T>(resources, name, *marked);
        fuzz::Check(!fuzz::ShowsMarker(error, markers), "an error shows none of the file's texts");
    }
}

// A resource folder with the folders of the two settings records.
struct Package {
    engine::TemporaryFolder folder{"lasso-fuzz"};
    engine::ResourceFolder resources{folder.Path()};

    Package() {
        fs::create_directories(folder.Path() / "QuillonGames/Lumen");
        fs::create_directories(folder.Path() / "QuillonGames/AdWeave");
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Package package;
    const fuzz::Split input = fuzz::SplitAtNewline(fuzz::Text(data, size));
    CheckName(package.resources, package.folder.Path(), input.head);
    const RecordFile file{std::string(input.rest)};
    std::size_t markers = 0;
    std::optional<RecordFile> marked;
    if (file.json) {
        marked.emplace(engine::DumpJson(fuzz::WithMarkers(*file.json, markers)));
    }
    CheckRecordFile<quillon::lumen::LUMSettings>(
        package.resources, quillon::lumen::SettingsConstants::LUMSettingsResource, file, marked,
        markers);
    CheckRecordFile<quillon::adweave::AWSettings>(
        package.resources, quillon::adweave::AWSettings::AWSettingsResource, file, marked, markers);
    return 0;
}
