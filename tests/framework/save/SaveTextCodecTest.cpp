/*
 * Checks the conversion between UTF-16 save text and its bytes from three sides: a table compared
 * in both directions, byte strings the decoder must refuse with nullopt, and round trips over
 * every code unit and over random sequences. A lone surrogate takes a three-byte form, which
 * strict UTF-8 forbids, while a high-low pair must take the four-byte form. Together the tests pin
 * one byte form per text, so nothing is lost or read in two ways.
 */
#include "framework/save/SaveTextCodec.h"

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace quillon::lumen {
namespace {

std::string Bytes(std::initializer_list<unsigned char> values) {
    return std::string(values.begin(), values.end());
}

struct Text {
    const char* name;
    std::u16string units;
    std::string bytes;
};

// Units and the bytes they take: plain UTF-8 whenever no surrogate stands alone.
const std::vector<Text> kTexts = {
    {"empty", u"", ""},
    {"ascii with controls", u"{\"Coins\":1}\n\t" + std::u16string(1, u'\0'),
     std::string("{\"Coins\":1}\n\t") + '\0'},
    {"two-byte", u"\u00e9\u07ff", Bytes({0xC3, 0xA9, 0xDF, 0xBF})},
    {"three-byte", u"\u0800\uffff\ue000",
     Bytes({0xE0, 0xA0, 0x80, 0xEF, 0xBF, 0xBF, 0xEE, 0x80, 0x80})},
    {"surrogate pair", u"\U0001F600\U0010FFFF",
     Bytes({0xF0, 0x9F, 0x98, 0x80, 0xF4, 0x8F, 0xBF, 0xBF})},
    {"lone high", std::u16string{0xD800}, Bytes({0xED, 0xA0, 0x80})},
    {"lone low", std::u16string{0xDFFF}, Bytes({0xED, 0xBF, 0xBF})},
    {"high at the end", std::u16string{u'a', 0xDBFF}, Bytes({'a', 0xED, 0xAF, 0xBF})},
    {"low before high", std::u16string{0xDC00, 0xD800},
     Bytes({0xED, 0xB0, 0x80, 0xED, 0xA0, 0x80})},
    {"two highs then a low", std::u16string{0xD800, 0xD83D, 0xDE00},
     Bytes({0xED, 0xA0, 0x80, 0xF0, 0x9F, 0x98, 0x80})},
};

TEST(SaveTextCodecTest, EncodesAndDecodesEachText) {
    for (const Text& text : kTexts) {
        SCOPED_TRACE(text.name);
        EXPECT_EQ(EncodeSaveText(text.units), text.bytes);
        EXPECT_EQ(DecodeSaveText(text.bytes), text.units);
    }
}

TEST(SaveTextCodecTest, RejectsWhatItNeverWrites) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The last case spells D800 DC00 half by half. The pair is U+10000 and belongs in four bytes,
    // so accepting this would give one text two byte forms. Likewise E0 9F BF would be 7FF, which
    // fits in two bytes.
    const std::vector<Case> cases = {
        {"stray continuation", Bytes({'a', 0x80})},
        {"lead without continuation", Bytes({0xC3, 'a'})},
        {"cut after the lead", Bytes({0xE2})},
        {"cut inside a four-byte form", Bytes({0xF0, 0x9F, 0x98})},
        {"overlong two-byte", Bytes({0xC0, 0x80})},
        {"overlong three-byte", Bytes({0xE0, 0x9F, 0xBF})},
        {"overlong four-byte", Bytes({0xF0, 0x8F, 0xBF, 0xBF})},
        {"above 10FFFF", Bytes({0xF4, 0x90, 0x80, 0x80})},
        {"lead F8", Bytes({0xF8, 0x88, 0x80, 0x80, 0x80})},
        {"byte FF", Bytes({0xFF})},
        {"pair as two three-byte forms", Bytes({0xED, 0xA0, 0x80, 0xED, 0xB0, 0x80})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecodeSaveText(c.bytes), std::nullopt);
    }
}

TEST(SaveTextCodecTest, EveryUnitSequenceSurvives) {
    std::u16string every;
    // The counter is wider than the unit: a char16_t would wrap from FFFF to 0 and the loop would
    // not end.
    for (char32_t unit = 0; unit <= 0xFFFF; ++unit) {
        every += static_cast<char16_t>(unit);
    }
    // In ascending order DBFF is followed by DC00, so this text holds one real pair among 2046
    // lone surrogates.
    EXPECT_EQ(DecodeSaveText(EncodeSaveText(every)), every);

    // Surrogates are drawn often, so that pairs, reversed pairs and lone halves all occur.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> unit(0, 0xFFFF);
    std::uniform_int_distribution<int> surrogate(0xD800, 0xDFFF);
    for (int round = 0; round < 2000; ++round) {
        // Lengths run from 0 to 16, so the empty text is covered too.
        std::u16string units(round % 17, u'\0');
        for (char16_t& u : units) {
            u = static_cast<char16_t>(random() % 2 == 0 ? surrogate(random) : unit(random));
        }
        ASSERT_EQ(DecodeSaveText(EncodeSaveText(units)), units) << "round " << round;
    }
}

}  // namespace
}  // namespace quillon::lumen
