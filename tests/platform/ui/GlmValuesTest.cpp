/*
 * Checks how vectors and colours are read from JSON into a record and written back. A table runs
 * each accepted or refused shape through ReadRecordText on a fresh copy of the same record, then
 * compares the result, the error text and the whole record. A last test writes a record out to fix
 * the form in which vectors are saved.
 */
#include "platform/ui/GlmValues.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace {

using engine::Color;
using engine::KeyMatch;

// A record with a vector and a colour, as level files and models hold them.
struct Placed {
    // Three different values, none of them zero, so a component the read left alone can be told
    // from one it set.
    glm::vec3 at{7, 8, 9};
    Color tint{0.5f, 0.5f, 0.5f, 0.5f};

    bool operator==(const Placed&) const = default;
    // Ties each JSON key to its member. Reading and writing both go by this list, and the written
    // keys follow its order.
    static constexpr auto Fields() {
        return std::make_tuple(engine::Field("at", &Placed::at),
                               engine::Field("tint", &Placed::tint));
    }
};

TEST(GlmValues, VectorsAndColoursReadFromTheShapesTheFilesUse) {
    struct Case {
        const char* name;
        const char* json;
        KeyMatch keys;
        std::optional<Placed> read;  // none: the read fails with `error`
        std::string error;
    };
    const Placed start;
    // Under Exact, "X" is ignored and x keeps its 7. Otherwise case may differ, but an exact key
    // wins: with "X": 5 and "x": 1, x becomes 1. A colour of three numbers gets alpha 1 instead of
    // keeping the 0.5 it had, unlike a vector object, whose missing key leaves its component as it
    // was.
    const std::vector<Case> cases{
        {"vector as an array", R"({"at": [1, 2.5, -3]})", KeyMatch::ExactOrIgnoringCase,
         Placed{{1, 2.5f, -3}, start.tint}, ""},
        {"vector as an object", R"({"at": {"x": 1, "y": 2.5, "z": -3}})",
         KeyMatch::ExactOrIgnoringCase, Placed{{1, 2.5f, -3}, start.tint}, ""},
        {"object keys of another case", R"({"at": {"X": 1, "Y": 2, "Z": 3}})",
         KeyMatch::ExactOrIgnoringCase, Placed{{1, 2, 3}, start.tint}, ""},
        {"the exact key first", R"({"at": {"X": 5, "x": 1, "y": 2, "z": 3}})",
         KeyMatch::ExactOrIgnoringCase, Placed{{1, 2, 3}, start.tint}, ""},
        {"exact keys only", R"({"at": {"X": 1, "y": 2, "z": 3}})", KeyMatch::Exact,
         Placed{{7, 2, 3}, start.tint}, ""},
        {"a missing key keeps its component", R"({"at": {"x": 1, "z": 3, "w": 4}})",
         KeyMatch::ExactOrIgnoringCase, Placed{{1, 8, 3}, start.tint}, ""},
        {"opaque colour", R"({"tint": [0, 0.25, 1]})", KeyMatch::ExactOrIgnoringCase,
         Placed{start.at, {0, 0.25f, 1, 1}}, ""},
        {"colour with alpha", R"({"tint": [0, 0.25, 1, 0.5]})", KeyMatch::ExactOrIgnoringCase,
         Placed{start.at, {0, 0.25f, 1, 0.5f}}, ""},
        {"vector of two", R"({"at": [1, 2]})", KeyMatch::ExactOrIgnoringCase, std::nullopt,
         "at: expected an array of 3 numbers"},
        {"vector of four", R"({"at": [1, 2, 3, 4]})", KeyMatch::ExactOrIgnoringCase, std::nullopt,
         "at: expected an array of 3 numbers"},
        {"text in the array", R"({"at": [1, "2", 3]})", KeyMatch::ExactOrIgnoringCase, std::nullopt,
         "at[1]: expected a number"},
        {"text in the object", R"({"at": {"x": 1, "y": true, "z": 3}})",
         KeyMatch::ExactOrIgnoringCase, std::nullopt, "at.y: expected a number"},
        {"number for a vector", R"({"at": 5})", KeyMatch::ExactOrIgnoringCase, std::nullopt,
         "at: expected an array of 3 numbers or an object with x, y and z"},
        {"colour of two", R"({"tint": [1, 0]})", KeyMatch::ExactOrIgnoringCase, std::nullopt,
         "tint: expected an array of 3 or 4 numbers"},
        {"colour as an object", R"({"tint": {"r": 1, "g": 0, "b": 0}})",
         KeyMatch::ExactOrIgnoringCase, std::nullopt, "tint: expected an array of 3 or 4 numbers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Placed target = start;
        const engine::ReadResult result = engine::ReadRecordText(c.json, target, c.keys);
        EXPECT_EQ(result.ok, c.read.has_value());
        // The error starts with the path to the faulty value, such as at[1] or at.y, and is empty
        // when the read succeeds.
        EXPECT_EQ(result.error, c.error);
        // A failed read has to leave the record untouched. In [1, "2", 3] the first number is
        // valid, yet the vector must still be 7, 8, 9.
        EXPECT_EQ(target, c.read.value_or(start));
    }
}

TEST(GlmValues, AVectorReadFromAnObjectIsWrittenAsAnArray) {
    Placed placed;
    ASSERT_TRUE(engine::ReadRecordText(R"({"at": {"x": 0.8, "y": 0, "z": -2}})", placed));
    // Numbers are written in their short float form, 0.8 and not the digits of its double, and
    // whole ones keep a ".0" so they still read as floating point.
    EXPECT_EQ(engine::WriteRecordText(placed), R"({"at":[0.8,0.0,-2.0],"tint":[0.5,0.5,0.5,0.5]})");
}

}  // namespace
