/*
 * Checks that JsonHelper wraps an array in an object under the key Data and unwraps it again, with
 * records and with plain integers. Text that cannot be read as such a wrapper gives nullopt, which
 * callers can tell apart from an empty vector.
 */
#include "shared/JsonHelper.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "shared/ProjectMeta.h"

namespace {

using quillon::shared::JsonHelper;
using quillon::shared::ProjectComplete;

TEST(JsonHelper, WritesTheArrayUnderDataAndReadsItBack) {
    const std::vector<ProjectComplete> items{{"Android", "Project", true}, {"iOS", "Icon", false}};
    const std::string json = JsonHelper::ToJson(items);
    EXPECT_EQ(json, R"({"Data":[{"Platform":"Android","SyncType":"Project","IsSynced":true},)"
                    R"({"Platform":"iOS","SyncType":"Icon","IsSynced":false}]})");
    EXPECT_EQ(JsonHelper::FromJson<ProjectComplete>(json), items);
    EXPECT_EQ(JsonHelper::ToJson(std::vector<int>{}), R"({"Data":[]})");
}

TEST(JsonHelper, PrettyPrintIndents) {
    EXPECT_EQ(JsonHelper::ToJson(std::vector<int>{1, 2}, true),
              "{\n    \"Data\": [\n        1,\n        2\n    ]\n}");
    EXPECT_EQ(JsonHelper::ToJson(std::vector<int>{1, 2}, false), R"({"Data":[1,2]})");
}

TEST(JsonHelper, TextThatDoesNotReadAsAWrapperGivesNone) {
    // The texts go from empty and broken JSON to valid JSON of the wrong shape: a bare array, an
    // object under Data, and an element that is not an int.
    for (const char* json : {"", "not json", "[1,2]", R"({"Data":{}})", R"({"Data":["x"]})"}) {
        SCOPED_TRACE(json);
        EXPECT_EQ(JsonHelper::FromJson<int>(json), std::nullopt);
    }
}

// A missing Data key is not a failure: the optional holds an empty vector.
TEST(JsonHelper, MissingDataReadsAsEmptyArray) {
    EXPECT_EQ(JsonHelper::FromJson<int>("{}"), std::vector<int>{});
}

}  // namespace
