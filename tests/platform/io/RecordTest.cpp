/*
 * Checks how JSON text is read into plain structs and written back, through ReadRecordText and
 * WriteRecordText. The structs describe themselves with a static Fields() tuple that pairs a key
 * with a member pointer. The two large tables read a short document into a target from Start() and
 * compare the whole struct, which also catches changes to fields the document never named. A
 * successful read merges into the target, while a failed one has to leave it as it was and report
 * the path of the fault. The writing tests pin the exact text, since key order, omitted optionals
 * and float digits are part of the format.
 */
#include "platform/io/Record.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace engine::test {
namespace {

using ::testing::Eq;
using ::testing::HasSubstr;
using ::testing::Matcher;
using ::testing::Not;

// The underlying type sets the accepted range: 255 is the largest integer the error text allows,
// and 256 is refused. Values travel as numbers, so Blue is written as 2, and reordering the names
// would change the meaning of stored text.
enum class Color : std::uint8_t { Red, Green, Blue };

struct PlayerData {
    bool isUnlocked = false;
    int level = 1;
    Color color = Color::Red;
    std::optional<int> bestScore;

    bool operator==(const PlayerData&) const = default;
    // The order of this tuple is the order of the keys in written text, whatever order a document
    // had when it was read. A member left out here would be neither read nor written, though
    // operator== would still compare it.
    static constexpr auto Fields() {
        return std::make_tuple(
            Field("isUnlocked", &PlayerData::isUnlocked), Field("level", &PlayerData::level),
            Field("color", &PlayerData::color), Field("bestScore", &PlayerData::bestScore));
    }
};

// Mixes the kinds of field a record can hold: narrow signed and unsigned integers, both float
// widths, vectors, a nested record, an optional record and raw JSON. vector<bool> has its own
// field because its elements are proxies, not real bool references.
struct GameData {
    std::string title = "ranch";
    float speed = 0.5f;
    double weight = 1.0;
    std::int8_t small = 0;
    std::uint16_t port = 0;
    std::vector<int> scores;
    std::vector<bool> flags;
    // The capital letter matters: error paths use the listed key, as in
    // "PlayersData[1].isUnlocked".
    std::vector<PlayerData> PlayersData;
    PlayerData main;
    std::optional<PlayerData> spare;
    nlohmann::ordered_json extra;

    bool operator==(const GameData&) const = default;
    static constexpr auto Fields() {
        return std::make_tuple(Field("title", &GameData::title), Field("speed", &GameData::speed),
                               Field("weight", &GameData::weight), Field("small", &GameData::small),
                               Field("port", &GameData::port), Field("scores", &GameData::scores),
                               Field("flags", &GameData::flags),
                               Field("PlayersData", &GameData::PlayersData),
                               Field("main", &GameData::main), Field("spare", &GameData::spare),
                               Field("extra", &GameData::extra));
    }
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// GameData. Without it a failed EXPECT_EQ would dump the object's raw bytes instead of readable
// JSON.
void PrintTo(const GameData& data, std::ostream* out) {
    *out << WriteRecordText(data);
}

// A target whose every field differs from its default, so kept values are visible.
GameData Start() {
    GameData data;
    data.title = "before";
    data.speed = 1.5f;
    data.weight = 2.0;
    data.small = 5;
    data.port = 8080;
    data.scores = {1, 2};
    data.flags = {true};
    data.PlayersData = {{true, 9, Color::Green, 4}};
    data.main = {false, 3, Color::Blue, 7};
    // Set, but with an empty bestScore, so a document can show both a merge into the existing
    // record and a score appearing where there was none.
    data.spare = PlayerData{true, 2, Color::Green, std::nullopt};
    data.extra = {{"keep", true}};
    return data;
}

// Shared by the int fields, the elements of scores and the optional bestScore, which all report
// the same range.
const std::string kIntRange = "expected an integer from -2147483648 to 2147483647";

TEST(Record, ReadsMatchingKeysAndKeepsEverythingElse) {
    struct Case {
        const char* name;
        const char* json;
        // Applied to a fresh Start(), so a case states just the difference it expects and every
        // other field is checked to be unchanged.
        std::function<void(GameData&)> expectedChange;
    };
    // The exact-key rule is tried with the other spelling both after and before it, because the
    // winner must not depend on the order of keys in the document.
    const std::vector<Case> cases = {
        {"exact key wins over a later case-insensitive one", R"({"title":"exact","TITLE":"no"})",
         [](GameData& d) { d.title = "exact"; }},
        {"exact key wins over an earlier case-insensitive one", R"({"Title":"no","title":"exact"})",
         [](GameData& d) { d.title = "exact"; }},
        {"keys match ignoring case, nested too", R"({"SPEED":2.25,"Main":{"LeVeL":4}})",
         [](GameData& d) {
             d.speed = 2.25f;
             d.main.level = 4;
         }},
        {"unknown and near-miss keys are ignored", R"({"unknown":1,"titles":"x","port":1})",
         [](GameData& d) { d.port = 1; }},
        {"missing keys keep the current values", "{}", [](GameData&) {}},
        {"null keeps the current value", R"({"title":null,"scores":null,"main":null,"extra":null})",
         [](GameData&) {}},
        {"integers at the limits of their types",
         R"({"small":-128,"port":65535,"main":{"level":-2147483648}})",
         [](GameData& d) {
             d.small = -128;
             d.port = 65535;
             // Written through numeric_limits because 2147483648 does not fit in an int, so the
             // plain literal would be the negation of a wider number.
             d.main.level = std::numeric_limits<int>::min();
         }},
        {"whole numbers written with a fraction read as integers",
         R"({"small":-128.0,"port":65535.0,"main":{"level":10.0,"color":2.0,"bestScore":-0.0}})",
         [](GameData& d) {
             d.small = -128;
             d.port = 65535;
             d.main.level = 10;
             d.main.color = Color::Blue;
             // -0.0 has no fraction, so it counts as the whole number 0 and replaces the earlier
             // score of 7.
             d.main.bestScore = 0;
         }},
        {"integers are accepted by floating-point fields", R"({"speed":2,"weight":-3})",
         [](GameData& d) {
             d.speed = 2;
             d.weight = -3;
         }},
        {"a vector replaces the current one and its elements start from defaults",
         R"({"PlayersData":[{"isUnlocked":true,"level":3},{}],"scores":[],"flags":[false,true]})",
         [](GameData& d) {
             // The old element 0 was {true, 9, Green, 4}. The new one names two keys and gets Red
             // and no score, not Green and 4, so elements are built anew and not merged by index.
             // The empty object yields a default player at level 1.
             d.PlayersData = {{true, 3, Color::Red, std::nullopt}, {}};
             // An empty array empties the vector, unlike null or a missing key, which keep it.
             d.scores = {};
             d.flags = {false, true};
         }},
        {"null clears an optional", R"({"main":{"bestScore":null},"spare":null})",
         [](GameData& d) {
             // For an optional, null is a value of its own, "unset"; for the plain fields in the
             // case above it means "no change".
             d.main.bestScore = std::nullopt;
             d.spare = std::nullopt;
         }},
        {"an optional reads over its current value", R"({"spare":{"level":4,"bestScore":6}})",
         [](GameData& d) {
             // The existing spare is merged into: isUnlocked stays true and color stays Green,
             // because the document names neither.
             d.spare->level = 4;
             d.spare->bestScore = 6;
         }},
        {"an enumeration reads its underlying integer", R"({"main":{"color":0}})",
         [](GameData& d) { d.main.color = Color::Red; }},
        {"raw JSON is taken as it is", R"({"extra":[1,{"a":"b"}]})",
         [](GameData& d) {
             // The call to array() fixes the outer list as an array, while the inner list of one
             // string-led pair becomes the object {"a":"b"}. The former object with "keep" is
             // replaced, not merged.
             d.extra = nlohmann::ordered_json::array({1, {{"a", "b"}}});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameData expected = Start();
        c.expectedChange(expected);
        GameData target = Start();
        const ReadResult result = ReadRecordText(c.json, target);
        EXPECT_TRUE(result) << result.error;
        EXPECT_EQ(result.error, "");
        EXPECT_EQ(target, expected);
    }
}

// In Exact mode a key in another case counts as unknown, at the nested level too. "Level":8 is
// passed over and "level":4 is taken, and "Spare":null does not clear the optional, as it would in
// the default mode.
TEST(Record, ExactKeysIgnoreKeysOfAnotherCase) {
    GameData expected = Start();
    expected.port = 7;
    expected.main.level = 4;
    GameData target = Start();
    const ReadResult result = ReadRecordText(
        R"({"Title":"no","port":7,"SPEED":9,"main":{"Level":8,"level":4},"Spare":null})", target,
        KeyMatch::Exact);
    EXPECT_TRUE(result) << result.error;
    EXPECT_EQ(target, expected);
}

// A read is all or nothing. In the first case title is valid and comes before the fault in speed,
// yet it must still be "before" afterwards.
TEST(Record, RejectsMismatchesByPathAndLeavesTheTargetUnchanged) {
    struct Case {
        const char* name;
        const char* json;
        // A matcher and not a string, so that one case can state what the message must not
        // contain.
        Matcher<const std::string&> error;
    };
    // Several values sit where a careless conversion would pass. 18446744073709551615 turns into
    // 65535 if cut to 16 bits, 1.0000001 becomes 1 if rounded, and 3.4028236e38 fits a double but
    // rounds to infinity as a float. The broken document is 9 bytes long, so its error is reported
    // at byte 10, one past the end. In the last case \q is an invalid escape, and the JSON
    // library's own message would quote the text read so far.
    const std::vector<Case> cases = {
        {"wrong type after a good field", R"({"title":"changed","speed":"fast"})",
         Eq("speed: expected a number")},
        {"wrong type in a vector of records",
         R"({"PlayersData":[{"isUnlocked":true},{"isUnlocked":1}]})",
         Eq("PlayersData[1].isUnlocked: expected a bool")},
        {"wrong type in a nested record", R"({"main":{"level":"3"}})",
         Eq("main.level: " + kIntRange)},
        {"wrong element in a vector", R"({"scores":[1,"2"]})", Eq("scores[1]: " + kIntRange)},
        {"null element in a vector", R"({"scores":[null]})", Eq("scores[0]: " + kIntRange)},
        {"int8 above its range", R"({"small":128})",
         Eq("small: expected an integer from -128 to 127")},
        {"uint16 below its range", R"({"port":-1})",
         Eq("port: expected an integer from 0 to 65535")},
        {"uint64 maximum into uint16", R"({"port":18446744073709551615})",
         Eq("port: expected an integer from 0 to 65535")},
        {"int32 above its range", R"({"main":{"level":2147483648}})",
         Eq("main.level: " + kIntRange)},
        {"fraction for an integer", R"({"main":{"level":1.5}})", Eq("main.level: " + kIntRange)},
        {"tiny fraction for an integer", R"({"port":1.0000001})",
         Eq("port: expected an integer from 0 to 65535")},
        {"whole float above the range", R"({"small":128.0})",
         Eq("small: expected an integer from -128 to 127")},
        {"whole float below an unsigned range", R"({"port":-1.0})",
         Eq("port: expected an integer from 0 to 65535")},
        {"huge whole float", R"({"main":{"level":1e300}})", Eq("main.level: " + kIntRange)},
        {"rounds beyond the largest float", R"({"speed":3.4028236e38})",
         Eq("speed: expected a number within the range of float")},
        {"enumeration beyond its underlying type", R"({"main":{"color":256}})",
         Eq("main.color: expected an integer from 0 to 255")},
        {"enumeration by name", R"({"main":{"color":"Blue"}})",
         Eq("main.color: expected an integer from 0 to 255")},
        {"wrong type in an optional record", R"({"spare":{"bestScore":true}})",
         Eq("spare.bestScore: " + kIntRange)},
        {"number for a string", R"({"title":5})", Eq("title: expected a string")},
        {"array for a record", R"({"main":[]})", Eq("main: expected an object")},
        {"object for a vector", R"({"scores":{}})", Eq("scores: expected an array")},
        {"document is not an object", "[1]", Eq("expected an object")},
        {"invalid JSON", R"({"title":)", Eq("not valid JSON (syntax error at byte 10)")},
        {"number too large for JSON", R"({"weight":1e400})",
         Eq("not valid JSON (a number out of range)")},
        {"a secret near the fault is never quoted", R"({"UserSignature": "TOPSECRET\q"})",
         Not(HasSubstr("TOPSECRET"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameData target = Start();
        const ReadResult result = ReadRecordText(c.json, target);
        EXPECT_FALSE(result);
        EXPECT_THAT(result.error, c.error);
        // Compared with a new Start(), so a partly applied document shows up whichever field it
        // touched.
        EXPECT_EQ(target, Start());
    }
}

TEST(Record, WritesFieldsInListedOrderAndLeavesOutUnsetOptionals) {
    PlayerData player{true, 3, Color::Blue, std::nullopt};
    EXPECT_EQ(WriteRecordText(player), R"({"isUnlocked":true,"level":3,"color":2})");
    // Zero is a set score. The key must depend on whether the optional holds a value, not on
    // whether that value is nonzero.
    player.bestScore = 0;
    EXPECT_EQ(WriteRecordText(player), R"({"isUnlocked":true,"level":3,"color":2,"bestScore":0})");
}

struct Sample {
    std::string name;
    float ratio = 0;

    static constexpr auto Fields() {
        return std::make_tuple(Field("name", &Sample::name), Field("ratio", &Sample::ratio));
    }
};

// A float widened to double would print 0.8f as 0.800000011920929. The shortest digits that still
// identify the float are expected instead, so 1.0f / 3.0f needs eight digits and the smallest
// denormal just "1e-45". Whole values keep ".0".
TEST(Record, WritesFloatsByTheirShortestTextAndReadsThemBackExactly) {
    struct Case {
        float value;
        const char* text;
    };
    const std::vector<Case> cases = {
        {0.8f, "0.8"},
        {0.1f, "0.1"},
        {-2.5f, "-2.5"},
        {1.0f / 3.0f, "0.33333334"},
        {16777216.0f, "16777216.0"},
        {1e-7f, "1e-07"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string text = WriteRecordText(Sample{"", c.value});
        EXPECT_EQ(text, std::string(R"({"name":"","ratio":)") + c.text + "}");
        Sample read;
        ASSERT_TRUE(ReadRecordText(text, read));
        // Compared exactly, without a tolerance: the text has to lead back to the same float.
        EXPECT_EQ(read.ratio, c.value);
    }
}

// The byte 0xFF never occurs in UTF-8, and EF BF BD is the encoding of U+FFFD. By default the JSON
// library throws on such a string when it writes, so one bad byte would otherwise cost the whole
// record.
TEST(Record, WritesInvalidUtf8AsReplacementCharacters) {
    EXPECT_EQ(WriteRecordText(Sample{"a\xff", 0}), "{\"name\":\"a\xEF\xBF\xBD\",\"ratio\":0.0}");
}

TEST(Record, RoundTripsCompactAndIndentedText) {
    GameData original = Start();
    original.speed = 0.8f;
    original.spare->bestScore = -1;
    original.flags = {true, false, true};
    // -1 gives a single line, while 0 already breaks lines but indents by nothing, hence the check
    // for indent >= 0.
    for (const int indent : {-1, 0, 4}) {
        SCOPED_TRACE(indent);
        const std::string text = WriteRecordText(original, indent);
        EXPECT_EQ(text.find('\n') != std::string::npos, indent >= 0);
        // Starts from defaults, not from Start(), so a field missing from the text cannot pass by
        // keeping an equal value.
        GameData read;
        const ReadResult result = ReadRecordText(text, read);
        EXPECT_TRUE(result) << result.error;
        EXPECT_EQ(read, original);
    }
}

}  // namespace
}  // namespace engine::test
