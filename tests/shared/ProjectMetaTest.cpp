/*
 * Pins down the JSON text of the ProjectMeta record and the questions SharedUtils answers from its
 * stored form. The record tests compare written text directly. The fixture tests point the process
 * at temporary data and asset folders, write the meta file there and then query it through GetMeta
 * and IsSynced, so a write has to come before the query that depends on it.
 */
#include "shared/ProjectMeta.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/io/AtomicFile.h"
#include "shared/SharedUtils.h"
#include "support/TestProcess.h"

namespace {

using quillon::shared::AdComplete;
using quillon::shared::ProjectComplete;
using quillon::shared::ProjectMeta;
using quillon::shared::SharedUtils;
using SyncTypes = SharedUtils::SyncTypes;

TEST(ProjectMetaRecord, ShortConstructorLeavesAdSyncsAbsentAndWritesNoKeyForThem) {
    const ProjectMeta meta(7, "1.2");
    EXPECT_EQ(meta.ProjectId, 7);
    EXPECT_EQ(meta.ProjectVersion, "1.2");
    EXPECT_TRUE(meta.CheckList.empty());
    // The optional holds nothing, not an empty list, and that decides the output: the empty
    // CheckList is written as [] while AdCompleted gets no key.
    EXPECT_FALSE(meta.AdCompleted.has_value());
    EXPECT_EQ(engine::WriteRecordText(meta),
              R"({"ProjectId":7,"ProjectVersion":"1.2","CheckList":[]})");
}

TEST(ProjectMetaRecord, WritesEveryKeyInFieldOrder) {
    AdComplete ad("iOS", "Interstitial", false);
    EXPECT_EQ(ad.SyncCounter, 0);
    EXPECT_TRUE(ad.FileName.empty());
    // The three-argument constructor leaves the list empty, so a name is added by hand to show how
    // an element is written.
    ad.FileName = {"a.png"};
    const ProjectMeta meta(7, "1.2", {ProjectComplete("Android", "Project", true)}, {ad});
    EXPECT_EQ(engine::WriteRecordText(meta),
              R"({"ProjectId":7,"ProjectVersion":"1.2",)"
              R"("CheckList":[{"Platform":"Android","SyncType":"Project","IsSynced":true}],)"
              R"("AdCompleted":[{"Platform":"iOS","SyncType":"Interstitial","IsSynced":false,)"
              R"("SyncCounter":0,"FileName":["a.png"]}]})");
}

// The packaged assets and the data folder are side by side in the test's folder.
class ProjectMetaFileTest : public testing_support::TestProcess {
protected:
    // Starts from the base options and replaces two folders. MetaPath repeats the Assets folder
    // chosen here, so the two must change together.
    engine::ProcessOptions Options() const override {
        engine::ProcessOptions options = TestProcess::Options();
        options.dataDir = DataFolder() / "Data";
        options.assetsDir = DataFolder() / "Assets";
        return options;
    }

    std::filesystem::path MetaPath() const {
        return DataFolder() / "Assets" / "ProjectSettings" / "ProjectMeta.asset";
    }

    // The assertion returns from this helper alone, so after a failed write the calling test still
    // runs on and its later checks fail too.
    void WriteMeta(std::string_view text) const {
        ASSERT_TRUE(engine::WriteFileAtomically(MetaPath(), text));
    }
};

TEST_F(ProjectMetaFileTest, MetaFileLiesInProjectSettingsBesideThePackagedResources) {
    EXPECT_EQ(SharedUtils::GetSavePath(), MetaPath().string());
    // A file above the player's data folder is not the project's.
    ASSERT_TRUE(engine::WriteFileAtomically(DataFolder() / "ProjectSettings" / "ProjectMeta.asset",
                                            engine::WriteRecordText(ProjectMeta(3, "2.0"))));
    // Nothing exists at MetaPath yet, so a record here could only have come from the folder above.
    EXPECT_EQ(SharedUtils::GetMeta(), std::nullopt);
}

TEST_F(ProjectMetaFileTest, MissingFileReadsAsNoneWithoutMessage) {
    EXPECT_EQ(SharedUtils::GetMeta(), std::nullopt);
    // Without a record there is no entry to find, so the answer is false and not an error.
    EXPECT_FALSE(SharedUtils::IsSynced(SyncTypes::Project, "Android", false));
    EXPECT_TRUE(Captured().Lines().empty());
}

TEST_F(ProjectMetaFileTest, BrokenFileReadsAsNone) {
    // Covers empty text, a cut-off object, a non-object, a wrong type at the top and a wrong type
    // inside a list entry. One bad nested value is enough to lose the whole record.
    for (const char* text : {"", "{\"ProjectId\": 7,", "[]", R"({"ProjectId":"seven"})",
                             R"({"CheckList":[{"IsSynced":"yes"}]})"}) {
        SCOPED_TRACE(text);
        WriteMeta(text);
        EXPECT_EQ(SharedUtils::GetMeta(), std::nullopt);
    }
}

TEST_F(ProjectMetaFileTest, ReadsTheRecordWritten) {
    const ProjectMeta written(3, "2.0", {ProjectComplete("Android", "Icon", false)},
                              {AdComplete("Android", "Video", true)});
    WriteMeta(engine::WriteRecordText(written));
    EXPECT_EQ(SharedUtils::GetMeta(), written);

    // The second write replaces the first record. Equality also needs AdCompleted to come back
    // absent, since an empty list would not equal nullopt.
    WriteMeta(engine::WriteRecordText(ProjectMeta(3, "2.0")));
    EXPECT_EQ(SharedUtils::GetMeta(), ProjectMeta(3, "2.0"));
}

TEST_F(ProjectMetaFileTest, IsSyncedLooksForAnExactEntryInTheChosenList) {
    // The entry with an empty SyncType is bait for the last case: a sync type without a name must
    // not match it as empty text.
    WriteMeta(engine::WriteRecordText(
        ProjectMeta(1, "1.0",
                    {ProjectComplete("Android", "Project", false),
                     ProjectComplete("iOS", "Icon", true), ProjectComplete("Android", "", true)},
                    {AdComplete("Android", "Interstitial", false)})));
    struct Case {
        SyncTypes syncType;
        const char* platform;
        bool isInterstitial;
        bool expected;
    };
    // The flag picks the list: false searches CheckList, true searches AdCompleted, with no
    // fallback to the other. So Interstitial on Android is found with true and not with false, and
    // Project on Android the other way round. Both texts must match exactly, which is why
    // "android" fails.
    const std::vector<Case> cases{
        {SyncTypes::Project, "Android", false, true},  // listed, though not synced
        {SyncTypes::Icon, "iOS", false, true},
        {SyncTypes::Icon, "Android", false, false},
        {SyncTypes::Project, "android", false, false},
        {SyncTypes::Interstitial, "Android", false, false},
        {SyncTypes::Interstitial, "Android", true, true},
        {SyncTypes::Project, "Android", true, false},
        {static_cast<SyncTypes>(42), "Android", false, false},  // has no name to match
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << engine::ToString(c.syncType) << " " << c.platform
                                        << (c.isInterstitial ? " interstitial" : ""));
        EXPECT_EQ(SharedUtils::IsSynced(c.syncType, c.platform, c.isInterstitial), c.expected);
    }
}

TEST_F(ProjectMetaFileTest, IsSyncedFindsNoAdSyncInARecordWithoutAdSyncs) {
    // The CheckList entry matches both platform and type, so it would be found if the search fell
    // back from the absent ad list.
    WriteMeta(R"({"ProjectId":1,"CheckList":[{"Platform":"Android","SyncType":"Interstitial"}]})");
    EXPECT_FALSE(SharedUtils::IsSynced(SyncTypes::Interstitial, "Android", true));
}

}  // namespace
