/*
 * Checks Preferences, a store of typed values kept in a JSON file: changes stay in memory until
 * Save writes them, and a new instance on the same path loads them. Tests open a second instance,
 * or write the JSON by hand, to tell what is on disk from what is in memory. Getters return the
 * caller's fallback instead of converting between types, and a failed save or a corrupt file is
 * reported through LastError.
 */
#include "platform/io/Preferences.h"

#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TempFolderTest.h"
#include "platform/io/AtomicFile.h"

namespace engine::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

class PreferencesTest : public TempFolderTest {
protected:
    fs::path File() const { return folder_ / "preferences.json"; }
};

TEST_F(PreferencesTest, ValuesSurviveIntoAnotherInstanceOnTheSameFile) {
    Preferences first(File());
    first.SetInt("coins", -42);
    first.SetFloat("volume", 0.8f);
    // A whole number written to JSON without its fraction would load as an int, and GetFloat would
    // then miss it.
    first.SetFloat("whole", 3.0f);
    // The quotes have to be escaped in the JSON and restored on loading.
    first.SetString("name", "Ana \"A\"");
    ASSERT_TRUE(first.Save()) << first.LastError();

    const Preferences second(File());
    EXPECT_EQ(second.GetInt("coins"), -42);
    EXPECT_EQ(second.GetFloat("volume"), 0.8f);
    EXPECT_EQ(second.GetFloat("whole"), 3.0f);
    EXPECT_EQ(second.GetString("name"), "Ana \"A\"");
    EXPECT_FALSE(second.IsDirty());
}

TEST_F(PreferencesTest, AGetterFindsOnlyValuesOfItsOwnType) {
    struct Getter {
        const char* name;
        const char* ownKey;
        // Tells whether the getter returned its fallback. Neither -7 nor "-" is stored in this
        // test, so seeing one means that the key was not found as that type.
        std::function<bool(const Preferences&, const std::string&)> readsFallback;
    };
    const std::vector<Getter> getters = {
        {"GetInt", "coins",
         [](const Preferences& p, const std::string& key) { return p.GetInt(key, -7) == -7; }},
        {"GetFloat", "volume",
         [](const Preferences& p, const std::string& key) { return p.GetFloat(key, -7) == -7; }},
        {"GetString", "name",
         [](const Preferences& p, const std::string& key) { return p.GetString(key, "-") == "-"; }},
    };
    Preferences written(File());
    written.SetInt("coins", 5);
    written.SetFloat("volume", 2.0f);
    written.SetString("name", "Ana");
    ASSERT_TRUE(written.Save()) << written.LastError();
    const Preferences reloaded(File());

    // One instance still holds the values as they were set, the other got them through the file;
    // types must be kept apart in both. The cast gives both list elements the same pointer type.
    for (const Preferences* prefs : {static_cast<const Preferences*>(&written), &reloaded}) {
        for (const Getter& getter : getters) {
            for (const std::string key : {"coins", "volume", "name", "missing"}) {
                SCOPED_TRACE(std::string(prefs == &written ? "written " : "reloaded ") +
                             getter.name + " " + key);
                // Falls back for the other types' keys and the missing one, and finds only its
                // own.
                EXPECT_EQ(getter.readsFallback(*prefs, key), key != getter.ownKey);
            }
        }
    }
}

TEST_F(PreferencesTest, StoredValuesOutsideTheGettersRangeReadAsTheFallback) {
    // 3000000000 is above the int maximum of 2147483647, and 1e300 is above the float maximum of
    // about 3.4e38. The flag and the list have types that none of the getters used here returns.
    WriteFile(File(), R"({"big":3000000000,"huge":1e300,"flag":true,"list":[1]})");
    const Preferences prefs(File());
    EXPECT_EQ(prefs.GetInt("big", -7), -7);
    EXPECT_EQ(prefs.GetFloat("huge", -7), -7);
    EXPECT_EQ(prefs.GetInt("flag", -7), -7);
    EXPECT_EQ(prefs.GetString("list", "-"), "-");
    // A value that a getter can't return is still kept under its key.
    EXPECT_TRUE(prefs.HasKey("big"));
}

TEST_F(PreferencesTest, DeletedKeysStayDeletedAfterSaving) {
    Preferences prefs(File());
    prefs.SetInt("a", 1);
    prefs.SetString("b", "two");
    prefs.DeleteKey("a");
    EXPECT_FALSE(prefs.HasKey("a"));
    EXPECT_TRUE(prefs.HasKey("b"));
    ASSERT_TRUE(prefs.Save());
    // A new instance reads the file, so this checks what was saved and not just the memory of
    // prefs.
    EXPECT_FALSE(Preferences(File()).HasKey("a"));
    EXPECT_EQ(Preferences(File()).GetString("b"), "two");

    prefs.DeleteAll();
    EXPECT_FALSE(prefs.HasKey("b"));
    ASSERT_TRUE(prefs.Save());
    EXPECT_FALSE(Preferences(File()).HasKey("b"));
}

TEST_F(PreferencesTest, DirtyOnlyAfterARealChange) {
    struct Step {
        const char* name;
        std::function<void(Preferences&)> action;
        bool dirtyAfter;
    };
    // The file starts with coins as the int 5 and volume as the float 2.0. Storing 5 as a float
    // counts as a change although the number is equal, because the type decides which getter finds
    // it.
    const std::vector<Step> steps = {
        {"set the stored int again", [](Preferences& p) { p.SetInt("coins", 5); }, false},
        {"set the stored float again", [](Preferences& p) { p.SetFloat("volume", 2.0f); }, false},
        {"delete a missing key", [](Preferences& p) { p.DeleteKey("missing"); }, false},
        {"store the int's value as a float", [](Preferences& p) { p.SetFloat("coins", 5); }, true},
        {"change a value", [](Preferences& p) { p.SetInt("coins", 6); }, true},
        {"add a key", [](Preferences& p) { p.SetString("name", "Ana"); }, true},
        {"delete a key", [](Preferences& p) { p.DeleteKey("volume"); }, true},
        {"delete all", [](Preferences& p) { p.DeleteAll(); }, true},
    };
    WriteFile(File(), R"({"coins":5,"volume":2.0})");
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // A new instance for each step starts clean, so one step's changes can't make the next
        // look dirty.
        Preferences prefs(File());
        EXPECT_FALSE(prefs.IsDirty());
        step.action(prefs);
        EXPECT_EQ(prefs.IsDirty(), step.dirtyAfter);
    }
}

TEST_F(PreferencesTest, SaveWritesOnlyWhenSomethingChanged) {
    Preferences prefs(File());
    // Nothing has changed, so Save succeeds without creating the file.
    ASSERT_TRUE(prefs.Save());
    EXPECT_FALSE(fs::exists(File()));

    prefs.SetInt("coins", 1);
    ASSERT_TRUE(prefs.Save());
    EXPECT_FALSE(prefs.IsDirty());
    // Edits the file behind the instance's back. A Save that wrote without changes would replace
    // the edit with coins.
    WriteFile(File(), R"({"edited":1})");
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(ReadWholeFile(File()), R"({"edited":1})");
}

TEST_F(PreferencesTest, FailedSaveKeepsTheChangesPending) {
    // An empty regular file stands where the parent folder should be, so the save can't create its
    // path.
    WriteFile(folder_ / "file", "");
    Preferences prefs(folder_ / "file" / "preferences.json");
    prefs.SetInt("coins", 1);
    EXPECT_FALSE(prefs.Save());
    // Still dirty, so a later Save tries again instead of skipping the write, and the value stays
    // readable meanwhile.
    EXPECT_TRUE(prefs.IsDirty());
    EXPECT_THAT(prefs.LastError(), HasSubstr("Not a directory"));
    EXPECT_EQ(prefs.GetInt("coins"), 1);
}

TEST_F(PreferencesTest, ACorruptFileIsKeptAsideAndTheValuesStartEmpty) {
    fs::path aside = File();
    // Appends to the full name, giving preferences.json.bad; replacing the extension would drop
    // the ".json".
    aside += ".bad";
    // Cut-off JSON, plain text, valid JSON that isn't an object, and an empty file are all treated
    // as corrupt.
    for (const std::string content : {"{\"coins\":", "not json", "[1,2]", "\"coins\"", ""}) {
        SCOPED_TRACE(content);
        // Removes the last round's copy so that it can't pass for this round's.
        fs::remove(aside);
        WriteFile(File(), content);
        Preferences prefs(File());
        EXPECT_FALSE(prefs.HasKey("coins"));
        // The file is moved aside on loading, without waiting for a Save.
        EXPECT_FALSE(fs::exists(File()));
        EXPECT_EQ(ReadWholeFile(aside), content);
        EXPECT_THAT(prefs.LastError(), HasSubstr(aside.string()));

        // Saving afterwards starts a new file and must leave the copy that was set aside
        // untouched.
        prefs.SetInt("coins", 3);
        ASSERT_TRUE(prefs.Save()) << prefs.LastError();
        EXPECT_EQ(Preferences(File()).GetInt("coins"), 3);
        EXPECT_EQ(ReadWholeFile(aside), content);
    }
}

}  // namespace
}  // namespace engine::test
