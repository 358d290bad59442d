#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Log.h"
#include "support/TestProcess.h"

namespace testing_support {

// A test process whose packaged resources come from a temporary folder, empty until the test
// writes into it.
class ResourceFixture : public TestProcess {
protected:
    engine::ProcessOptions Options() const override {
        engine::ProcessOptions options = TestProcess::Options();
        options.resourcesDir = resources_.Path();
        return options;
    }

    // Packages `text` as the record at `path` ("QuillonGames/Lumen/LUMSettings"), or as another
    // kind of resource file by its extension (".svg" art).
    void WriteResource(std::string_view path, std::string_view text,
                       std::string_view extension = ".json") {
        const std::filesystem::path file =
            resources_.Path() / (std::string(path) + std::string(extension));
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

    // Texts of the captured lines of one level.
    std::vector<std::string> LinesAt(engine::LogLevel level) {
        std::vector<std::string> texts;
        for (const engine::LogLine& line : Captured().Lines()) {
            if (line.level == level) {
                texts.push_back(line.text);
            }
        }
        return texts;
    }

private:
    TempFolder resources_;
};

}  // namespace testing_support
