/*
 * Turns accepted signature texts into SHA-256 digests and checks candidates against them. Load
 * reads the whole file, parses it into a small record and stops at the first problem; what passes
 * goes through FromList, so both ways in hash the texts alike. A loaded object therefore holds at
 * least one digest, while FromList can return one with none, which accepts nothing.
 */
#include "app/backend/Signatures.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include "platform/io/AtomicFile.h"
#include "platform/io/Record.h"

namespace lasso::backend {

namespace {

// The signatures file: {"Signatures": ["...", ...]}, key in any letter case.
struct SignatureFile {
    // Optional, so that Load can report a missing array apart from an empty one.
    std::optional<std::vector<std::string>> list;
    static constexpr auto Fields() {
        return std::make_tuple(engine::Field("Signatures", &SignatureFile::list));
    }
};

}  // namespace

Signatures::Digest Signatures::Hash(std::string_view text) {
    Digest digest{};
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_sha256(), nullptr);
    return digest;
}

Signatures Signatures::FromList(const std::vector<std::string>& accepted) {
    Signatures signatures;
    for (const std::string& text : accepted) {
        // Empty texts are dropped silently here, whereas Load refuses a file that holds one.
        if (!text.empty()) {
            signatures.digests_.push_back(Hash(text));
        }
    }
    return signatures;
}

std::optional<Signatures> Signatures::Load(const std::filesystem::path& file, std::string* error) {
    const auto fail = [&](const std::string& why) -> std::optional<Signatures> {
        if (error != nullptr) {
            *error = "signatures file " + file.string() + ": " + why;
        }
        return std::nullopt;
    };
    const std::optional<std::string> text = engine::ReadWholeFile(file);
    if (!text) {
        return fail("cannot be read");
    }
    SignatureFile parsed;
    if (const engine::ReadResult read = engine::ReadRecordText(*text, parsed); !read) {
        return fail(read.error);
    }
    if (!parsed.list) {
        return fail("needs an array \"Signatures\"");
    }
    std::vector<std::string> accepted;
    for (const std::string& entry : *parsed.list) {
        if (entry.empty()) {
            return fail("\"Signatures\" holds an empty text");
        }
        accepted.push_back(entry);
    }
    if (accepted.empty()) {
        return fail("lists no signature");
    }
    return FromList(accepted);
}

bool Signatures::Accepts(std::string_view candidate) const {
    const Digest digest = Hash(candidate);
    int matches = 0;
    for (const Digest& accepted : digests_) {
        // There is no early exit: results are ORed together, so the place of a match does not
        // change how many comparisons run.
        matches |= CRYPTO_memcmp(accepted.data(), digest.data(), digest.size()) == 0 ? 1 : 0;
    }
    // An empty candidate is refused whatever the list holds.
    return matches != 0 && !candidate.empty();
}

}  // namespace lasso::backend
