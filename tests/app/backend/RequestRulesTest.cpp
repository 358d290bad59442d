/*
 * Checks the back end's rules for outside input without starting a server: decoding and judging
 * request fields, file names and byte ranges, parsing the command line into Options, and loading
 * the accepted signatures. Tables of inputs pair a text with its expected result or refusal. A
 * refused value comes back as false or an empty optional, and options and signature files add an
 * error text that has to match. Files are read only by the signature tests that call Load.
 */
#include "app/backend/RequestRules.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "app/backend/BackendOptions.h"
#include "app/backend/Signatures.h"
#include "platform/io/AtomicFile.h"
#include "support/TestProcess.h"

namespace {

using namespace lasso::backend;

TEST(BackendRules, ParsesUrlEncodedTextInOrder) {
    // A plus sign becomes a space and %21 an exclamation mark, but the empty piece between the two
    // ampersands gives no field. A name without a value, with or without "=", is kept with an
    // empty one.
    const auto fields = ParseUrlEncoded("rating=4&review=Great+game%21%20%26%20more&&empty=&flag");
    ASSERT_TRUE(fields);
    EXPECT_EQ(
        *fields,
        (Fields{{"rating", "4"}, {"review", "Great game! & more"}, {"empty", ""}, {"flag", ""}}));
    // A percent sign needs two hex digits after it; one bad escape refuses the whole text, not
    // just its field.
    EXPECT_FALSE(ParseUrlEncoded("a=%4"));
    EXPECT_FALSE(ParseUrlEncoded("a=%zz"));
    EXPECT_FALSE(ParseUrlEncoded("a=%"));
    EXPECT_EQ(QueryOf("/lum/project?pid=1&platform=Google"), "pid=1&platform=Google");
    EXPECT_EQ(QueryOf("/lum/project"), "");
    // A name given twice counts as missing, so no caller has to choose between 1 and 2.
    EXPECT_EQ(SingleValue({{"pid", "1"}, {"pid", "2"}}, "pid"), std::nullopt);
    EXPECT_EQ(SingleValue({{"pid", "1"}}, "pid"), "1");
    EXPECT_EQ(SingleValue({{"pid", "1"}}, "platform"), std::nullopt);
}

TEST(BackendRules, ProjectIdsArePlainDecimalNumbers) {
    // Length and value are limited apart: at most 10 digits and at most 2147483647. Leading zeros
    // count as digits, so 0000004127 with 10 is 4127, while 00000004127 with 11 is refused. The
    // full-width digits show that being a digit in Unicode is not enough.
    const std::vector<std::pair<std::string, std::optional<std::int64_t>>> cases = {
        {"4127", 4127},      {"0", 0},         {"004127", 4127},     {"2147483647", 2147483647},
        {"2147483648", {}},  {"", {}},         {"-1", {}},           {"+1", {}},
        {"12a", {}},         {"1 ", {}},       {"../etc", {}},       {"41/27", {}},
        {"12345678901", {}}, {"４１２７", {}}, {"0000004127", 4127}, {"00000004127", {}},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(ParseProjectId(text), expected) << text;
    }
}

TEST(BackendRules, PlatformsVersionsUserIdsAndRatings) {
    for (const char* platform : {"Google", "Apple", "Amazon", "UDP"}) {
        EXPECT_TRUE(IsPlatform(platform)) << platform;
    }
    for (const char* platform : {"google", "GOOGLE", "", "Google ", "../Google", "Windows"}) {
        EXPECT_FALSE(IsPlatform(platform)) << platform;
    }
    EXPECT_TRUE(IsVersion("0.1.0"));
    EXPECT_TRUE(IsVersion("1.2 (beta)"));
    EXPECT_FALSE(IsVersion(""));
    // 65 characters are too many, and a line break is refused even after a valid version.
    EXPECT_FALSE(IsVersion(std::string(65, '1')));
    EXPECT_FALSE(IsVersion("1.0\n"));
    EXPECT_TRUE(IsUserId("AbCdEfGhIjKlMnOpQrStUvWxYz012345"));
    // The accepted id has exactly 32 letters and digits; these have 31, 33, and 32 with a hyphen.
    EXPECT_FALSE(IsUserId("AbCdEfGhIjKlMnOpQrStUvWxYz01234"));
    EXPECT_FALSE(IsUserId("AbCdEfGhIjKlMnOpQrStUvWxYz0123456"));
    EXPECT_FALSE(IsUserId("AbCdEfGhIjKlMnOpQrStUvWxYz01234-"));
    for (int stars = 1; stars <= 5; ++stars) {
        EXPECT_EQ(ParseRating(std::to_string(stars)), stars);
    }
    // A rating is one digit from 1 to 5 with nothing around it, so 05 fails though its value is in
    // range.
    for (const char* rating : {"0", "6", "", "05", "4.0", " 4", "four"}) {
        EXPECT_EQ(ParseRating(rating), std::nullopt) << rating;
    }
}

TEST(BackendRules, Utf8) {
    EXPECT_TRUE(IsUtf8("plain"));
    EXPECT_TRUE(IsUtf8("caf\xC3\xA9 \xF0\x9F\x90\x8E"));
    // A lead byte that promises a second byte, with the text ending before it.
    EXPECT_FALSE(IsUtf8("\xC3"));
    EXPECT_FALSE(IsUtf8("\xC0\xAF"));          // overlong "/"
    EXPECT_FALSE(IsUtf8("\xED\xA0\x80"));      // a surrogate
    EXPECT_FALSE(IsUtf8("\xF4\x90\x80\x80"));  // above U+10FFFF
    EXPECT_FALSE(IsUtf8("\xFF"));
}

TEST(BackendRules, FileNamesStayInTheFolder) {
    for (const char* name : {"stampede-valley-15s.mp4", "a", "video.v2.mp4"}) {
        EXPECT_TRUE(IsSafeFileName(name)) << name;
    }
    // The text with a NUL is built with its length, because from a plain literal the string would
    // end at the NUL and be "a", which is an accepted name.
    const std::vector<std::string> refused = {
        "",
        ".",
        "..",
        "../signatures.json",
        "..%2Fsignatures.json",
        "a/b",
        "/etc/passwd",
        "a\\b",
        std::string("a\0b", 3),
        ".hidden",
        "a..b",
        std::string(256, 'a'),
    };
    for (const std::string& name : refused) {
        EXPECT_FALSE(IsSafeFileName(name)) << name;
    }
    // The extension decides, in upper or lower case; an unknown one falls back to plain bytes.
    EXPECT_EQ(ContentTypeOf("x/trailer.MP4"), "video/mp4");
    EXPECT_EQ(ContentTypeOf("x/data.bin"), "application/octet-stream");
}

TEST(BackendRules, ASingleByteRangeIsAPartAndAnythingElseTheWholeFile) {
    using Kind = ByteRange::Kind;
    struct Case {
        std::string header;
        std::uint64_t size;
        Kind kind;
        std::uint64_t first = 0;
        std::uint64_t length = 0;
    };
    // Both ends of a range count, so 0-99 is 100 bytes. In a file of 100000 bytes the last one is
    // 99999: 99990-200000 is cut there to 10 bytes, and -10, the last ten, starts at 99990. A
    // range that starts at 100000 or asks for the last 0 bytes is Unsatisfiable, as is 0- in an
    // empty file. Several ranges, a reversed one, a number too large or another unit resolve to
    // Whole.
    const std::vector<Case> cases = {
        {"bytes=0-99", 100000, Kind::Part, 0, 100},
        {"bytes=99990-", 100000, Kind::Part, 99990, 10},
        {"bytes=99990-200000", 100000, Kind::Part, 99990, 10},
        {"bytes=-10", 100000, Kind::Part, 99990, 10},
        {"bytes=-200000", 100000, Kind::Part, 0, 100000},
        {" Bytes=5-9 ", 100000, Kind::Part, 5, 5},
        {"bytes=0-0", 1, Kind::Part, 0, 1},
        {"bytes=100000-", 100000, Kind::Unsatisfiable},
        {"bytes=100000-100001", 100000, Kind::Unsatisfiable},
        {"bytes=-0", 100000, Kind::Unsatisfiable},
        {"bytes=0-", 0, Kind::Unsatisfiable},
        {"bytes=0-99, 200-299", 100000, Kind::Whole},
        {"bytes=0-99,0-99", 100000, Kind::Whole},
        {"bytes=9-3", 100000, Kind::Whole},
        {"bytes=-", 100000, Kind::Whole},
        {"bytes=abc", 100000, Kind::Whole},
        {"bytes=1-2-3", 100000, Kind::Whole},
        {"bytes=99999999999999999999-", 100000, Kind::Whole},
        {"items=0-5", 100000, Kind::Whole},
        {"", 100000, Kind::Whole},
    };
    for (const Case& c : cases) {
        const ByteRange range = ResolveRange(c.header, c.size);
        EXPECT_EQ(range.kind, c.kind) << c.header;
        if (c.kind == Kind::Part) {
            EXPECT_EQ(range.first, c.first) << c.header;
            EXPECT_EQ(range.length, c.length) << c.header;
        }
    }
    EXPECT_EQ(ParseCount("0"), 0);
    EXPECT_EQ(ParseCount("123456789012345678"), 123456789012345678);
    // 18 digits are the longest count taken, and any such number fits in 64 bits. 19 digits are
    // refused even where the value would fit, as here.
    EXPECT_EQ(ParseCount("1234567890123456789"), std::nullopt);
    EXPECT_EQ(ParseCount("-1"), std::nullopt);
    EXPECT_EQ(ParseCount(""), std::nullopt);
}

TEST(BackendOptions, ParsesEveryFlag) {
    // Values are given both as a separate argument and after "=", so both forms are covered. The
    // certificate and key come together, as either alone is refused.
    const ParsedArguments parsed =
        ParseArguments({"--port", "0", "--bind=0.0.0.0", "--data", "/srv/data", "--signatures",
                        "/srv/s.json", "--tls-cert", "c.pem", "--tls-key=k.pem", "--quiet"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    EXPECT_EQ(parsed.options->port, 0);
    EXPECT_EQ(parsed.options->bind, "0.0.0.0");
    EXPECT_EQ(parsed.options->data, "/srv/data");
    EXPECT_EQ(parsed.options->signatures, "/srv/s.json");
    EXPECT_EQ(parsed.options->tlsCert, "c.pem");
    EXPECT_EQ(parsed.options->tlsKey, "k.pem");
    EXPECT_TRUE(parsed.options->quiet);

    const ParsedArguments defaults = ParseArguments({});
    ASSERT_TRUE(defaults.options);
    EXPECT_EQ(defaults.options->port, kDefaultPort);
    EXPECT_EQ(defaults.options->bind, "127.0.0.1");
    EXPECT_EQ(defaults.options->data, DefaultDataFolder());
    EXPECT_TRUE(ParseArguments({"--help"}).help);
}

TEST(BackendOptions, RefusesBadFlagsWithOneLine) {
    // CLI11's messages, each naming what is wrong.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--bogus"}, "The following argument was not expected: --bogus"},
        {{"serve"}, "The following argument was not expected: serve"},
        {{"--port"}, "--port: 1 required N missing"},
        {{"--port", "http"}, "--port: Value http not in range 0 to 65535"},
        {{"--port", "65536"}, "--port: Value 65536 not in range 0 to 65535"},
        {{"--port=-1"}, "--port: Value -1 not in range 0 to 65535"},
        {{"--data="}, "--data: 1 required DIR missing"},
        {{"--data", ""}, "--data needs a value"},
        {{"--bind", ""}, "--bind needs a value"},
        {{"--tls-cert", "c.pem"}, "--tls-cert requires --tls-key"},
        {{"--tls-key", "k.pem"}, "--tls-key requires --tls-cert"},
        {{"--quiet=yes"}, "quiet was given a disallowed flag override"},
        {{"--request-deadline", "0"}, "--request-deadline: Value 0 not in range"},
        {{"--workers", "many"}, "--workers: Value many not in range 1 to 1024"},
        {{"--connections-per-address", "0"}, "--connections-per-address: Value 0 not in range"},
        {{"--max-header-bytes", "10"}, "--max-header-bytes: Value 10 not in range 256"},
        {{"--page-size", "-3"}, "--page-size"},
    };
    // An expected text is only the start of the message, so a case can leave out the rest of a
    // range. "--data=" counts as no value at all, while "--data" with an empty argument has a
    // value that is then refused, hence two messages.
    for (const auto& [arguments, error] : cases) {
        const ParsedArguments parsed = ParseArguments(arguments);
        EXPECT_FALSE(parsed.options) << error;
        EXPECT_THAT(parsed.error, testing::StartsWith(error));
        EXPECT_EQ(parsed.error.find('\n'), std::string::npos);
    }
}

TEST(BackendOptions, TheLimitsAreOptionsWithDefaults) {
    const ParsedArguments parsed = ParseArguments({"--request-deadline",
                                                   "2.5",
                                                   "--keep-alive-timeout=0.5",
                                                   "--connections-per-address",
                                                   "4",
                                                   "--max-connections",
                                                   "64",
                                                   "--workers",
                                                   "3",
                                                   "--max-header-count",
                                                   "20",
                                                   "--max-header-bytes",
                                                   "4096",
                                                   "--reviews-per-user",
                                                   "2",
                                                   "--reviews-per-address",
                                                   "0",
                                                   "--review-window",
                                                   "30",
                                                   "--page-size",
                                                   "7"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    const Options& options = *parsed.options;
    EXPECT_EQ(options.requestDeadline, 2.5);
    EXPECT_EQ(options.keepAliveTimeout, 0.5);
    EXPECT_EQ(options.connectionsPerAddress, 4);
    EXPECT_EQ(options.maxConnections, 64);
    EXPECT_EQ(options.workers, 3);
    EXPECT_EQ(options.maxHeaderCount, 20);
    EXPECT_EQ(options.maxHeaderBytes, 4096u);
    EXPECT_EQ(options.reviewsPerUser, 2);
    // Zero is accepted here, unlike for --connections-per-address; a TokenBuckets limit of 0 never
    // runs out.
    EXPECT_EQ(options.reviewsPerAddress, 0);
    EXPECT_EQ(options.reviewWindow, 30);
    EXPECT_EQ(options.pageSize, 7);

    // Copied out of the temporary result, since a reference into it would dangle after this
    // statement. Comparing with a fresh Options means that a changed default needs no change here.
    const Options defaults = *ParseArguments({}).options;
    EXPECT_EQ(defaults.requestDeadline, Options{}.requestDeadline);
    EXPECT_EQ(defaults.connectionsPerAddress, Options{}.connectionsPerAddress);
    EXPECT_EQ(defaults.maxHeaderCount, Options{}.maxHeaderCount);
    EXPECT_EQ(defaults.pageSize, Options{}.pageSize);

    // --help lists every option, old and new, with its default.
    const std::string usage = Usage();
    for (const char* flag :
         {"--port", "--bind", "--data", "--signatures", "--tls-cert", "--tls-key", "--quiet",
          "--request-deadline", "--keep-alive-timeout", "--connections-per-address",
          "--max-connections", "--workers", "--max-header-count", "--max-header-bytes",
          "--reviews-per-user", "--reviews-per-address", "--review-window", "--page-size"}) {
        EXPECT_THAT(usage, testing::HasSubstr(flag));
    }
    // These two defaults are spelled out, so changing either one means changing the text here.
    EXPECT_THAT(usage, testing::HasSubstr("--port N=8470"));
    EXPECT_THAT(usage, testing::HasSubstr("--request-deadline SECONDS=10"));
}

TEST(BackendSignatures, AcceptsOnlyTheConfiguredTexts) {
    const Signatures signatures =
        Signatures::FromList({"lr-sample-signature-0123456789abcdefghij", "second"});
    EXPECT_EQ(signatures.Count(), 2u);
    EXPECT_TRUE(signatures.Accepts("lr-sample-signature-0123456789abcdefghij"));
    EXPECT_TRUE(signatures.Accepts("second"));
    // Differs from an accepted text only in the case of its last letter, and the next is one
    // letter shorter: neither a loose match nor a prefix is enough.
    EXPECT_FALSE(signatures.Accepts("lr-sample-signature-0123456789abcdefghiJ"));
    EXPECT_FALSE(signatures.Accepts("lr-sample-signature-0123456789abcdefghi"));
    EXPECT_FALSE(signatures.Accepts(""));
}

TEST(BackendSignatures, LoadsTheFileAndNamesWhatIsWrong) {
    testing_support::TempFolder folder;
    const auto file = folder.Path() / "signatures.json";
    // The key is in lower case here and starts with a capital in the table below; both are
    // recognised.
    ASSERT_TRUE(engine::WriteFileAtomically(file, R"({"signatures": ["abc"]})"));
    std::string error;
    const auto loaded = Signatures::Load(file, &error);
    ASSERT_TRUE(loaded) << error;
    EXPECT_TRUE(loaded->Accepts("abc"));

    // "not json" fails at byte 2 because "n" could still start null, but "o" cannot follow it.
    const std::vector<std::pair<std::string, std::string>> broken = {
        {"not json", "not valid JSON (syntax error at byte 2)"},
        {R"({"Signatures": "abc"})", "Signatures: expected an array"},
        {R"({"Other": ["abc"]})", "needs an array \"Signatures\""},
        {R"({"Signatures": [""]})", "\"Signatures\" holds an empty text"},
        {R"({"Signatures": [7]})", "Signatures[0]: expected a string"},
        {R"({"Signatures": []})", "lists no signature"},
    };
    for (const auto& [text, why] : broken) {
        // Each text replaces the last in the same file, so the path in the expected error stays
        // the same.
        ASSERT_TRUE(engine::WriteFileAtomically(file, text));
        EXPECT_FALSE(Signatures::Load(file, &error)) << text;
        EXPECT_EQ(error, "signatures file " + file.string() + ": " + why);
    }
    EXPECT_FALSE(Signatures::Load(folder.Path() / "missing.json", &error));
    EXPECT_THAT(error, testing::HasSubstr("cannot be read"));
}

TEST(BackendSignatures, TheSampleSignatureIsConfigured) {
    std::string error;
    // BackendTestData.h holds the same signature as kSignature, so a change to the sample file has
    // to be made there too.
    const auto sample = Signatures::Load(DefaultDataFolder() / "signatures.json", &error);
    ASSERT_TRUE(sample) << error;
    EXPECT_TRUE(sample->Accepts("lr-sample-signature-0123456789abcdefghij"));
}

}  // namespace
