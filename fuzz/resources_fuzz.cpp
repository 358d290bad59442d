// Packaged resources: the input's first line is a resource name, the rest a settings record's
// file. An accepted name stays inside the resource folder; the record loads exactly when the
// record reader reads its text, and then writes to a text that reads the same; an error shows none
// of the file's texts.
#include "FuzzSupport.h"
#include "framework/LUMSettings.h"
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

// The error of a record that did not load, empty when it loaded.
template <class T>
std::string CheckRecord(const engine::ResourceFolder& resources, std::string_view name,
                        std::string_view bytes) {
    fuzz::WriteInput(resources.RecordPath(name), bytes);
    T direct{};
    const bool reads = engine::ReadRecordText(bytes, direct).ok;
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

template <class T>
void CheckRecordFile(const engine::ResourceFolder& resources, std::string_view name,
                     std::string_view bytes) {
    CheckRecord<T>(resources, name, bytes);
    nlohmann::ordered_json json;
    if (engine::ParseJsonText(bytes, json)) {
        std::size_t markers = 0;
        const std::string error = CheckRecord<T>(
            resources, name, engine::DumpJson(fuzz::WithMarkers(std::move(json), markers)));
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
    CheckRecordFile<quillon::lumen::LUMSettings>(
        package.resources, quillon::lumen::SettingsConstants::LUMSettingsResource, input.rest);
    CheckRecordFile<quillon::adweave::AWSettings>(
        package.resources, quillon::adweave::AWSettings::AWSettingsResource, input.rest);
    return 0;
}
