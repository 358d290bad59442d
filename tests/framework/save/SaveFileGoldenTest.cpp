// Saves written by earlier builds must stay readable: these files pin the format and the key.
// Their first unit was checked by hand: '{' XOR the key's low 16 bits (0x1EF1 for project 4127,
// 0x6F02 for the fallback seed) gives U+1E8A and U+6F79.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "framework/save/LUM_SaveSystem.h"
#include "framework/save/SaveData.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/Record.h"

using quillon::lumen::LUM_SaveSystem;
using quillon::lumen::SaveData;

namespace {

const std::filesystem::path kData =
    std::filesystem::path(LASSO_TEST_DATA_DIR) / "framework/save/data";

TEST(SaveFileGoldenTest, EarlierFilesDecodeAndEncodeToTheSameBytes) {
    const std::string recordText = engine::ReadWholeFile(kData / "golden-record.json").value_or("");
    SaveData expected;
    ASSERT_TRUE(engine::ReadRecordText(recordText, expected));
    for (const auto& [file, projectId] :
         {std::pair{"golden-4127.sav", 4127}, std::pair{"golden-unset.sav", -1}}) {
        SCOPED_TRACE(file);
        const std::string bytes = engine::ReadWholeFile(kData / file).value_or("");
        ASSERT_FALSE(bytes.empty());
        SaveData decoded;
        ASSERT_TRUE(LUM_SaveSystem::DecodeSaveFile(bytes, projectId, decoded));
        EXPECT_EQ(engine::WriteRecordText(decoded), engine::WriteRecordText(expected));
        EXPECT_EQ(LUM_SaveSystem::EncodeSaveFile(expected, projectId), bytes);
    }
}

}  // namespace
