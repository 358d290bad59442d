/*
 * Checks that secrets are replaced by **** before configuration is turned into log text, first on
 * a bare JSON tree and then on a parsed project.
 */
#include <gmock/gmock.h>

#include "shared/ProjectReader.h"
#include "shared/SecretMasking.h"

using testing::HasSubstr;
using testing::Not;

namespace {

// The key decides, at any depth and in any case, so gasecretkey is masked while GAGameKey stays.
// An empty secret stays empty, which still shows that none was set.
TEST(SecretMaskingTest, MasksSecretValuesAtAnyDepthAndKeepsEverythingElse) {
    const auto masked = quillon::shared::MaskSecrets(nlohmann::ordered_json::parse(R"({
        "userSignature": "abc",
        "Signature": "",
        "AdConfigs": [{"AdIds": {"GAGameKey": "game", "gasecretkey": "hidden"}}],
        "GameAnalytics": {"SecretKey": "hidden", "Count": 3}
    })"));
    EXPECT_EQ(masked, nlohmann::ordered_json::parse(R"({
        "userSignature": "****",
        "Signature": "",
        "AdConfigs": [{"AdIds": {"GAGameKey": "game", "gasecretkey": "****"}}],
        "GameAnalytics": {"SecretKey": "****", "Count": 3}
    })"));
}

TEST(SecretMaskingTest, ProjectLogTextNeverShowsTheAnalyticsSecret) {
    const auto project = quillon::shared::ParseProject(R"({
        "ProjectConfig": {"IsLogsEnabled": true},
        "AdConfigs": [{"Platform": "Google", "AdIds": {"GAGameKey": "g", "GASecretKey": "s3cr3t"}}]
    })");
    ASSERT_TRUE(project) << project.error;
    const std::string text = quillon::shared::ProjectLogText(*project.value);
    EXPECT_THAT(text, Not(HasSubstr("s3cr3t")));
    // The check above would also pass if the key were dropped, so this one requires it with its
    // mask.
    EXPECT_THAT(text, HasSubstr("\"GASecretKey\":\"****\""));
    EXPECT_THAT(text, HasSubstr("\"GAGameKey\":\"g\""));
}

}  // namespace
