#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lasso::backend {

// The accepted signatures. The file is JSON: {"Signatures": ["...", "..."]} (the key's letter case
// is free). Only SHA-256 digests are kept; a candidate is compared with every one of them in
// constant time, so neither its length nor its content shows in the time taken.
class Signatures {
public:
    // nullopt, with *error set, when the file is missing, not JSON, or holds no non-empty text.
    static std::optional<Signatures> Load(const std::filesystem::path& file, std::string* error);
    static Signatures FromList(const std::vector<std::string>& accepted);

    bool Accepts(std::string_view candidate) const;
    std::size_t Count() const { return digests_.size(); }

private:
    using Digest = std::array<unsigned char, 32>;
    static Digest Hash(std::string_view text);

    std::vector<Digest> digests_;
};

}  // namespace lasso::backend
