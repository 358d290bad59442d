#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace testing_support {

// `expected` occurs in `lines` in this order, other lines between allowed.
inline ::testing::AssertionResult InOrder(const std::vector<std::string>& lines,
                                          const std::vector<std::string>& expected) {
    auto at = lines.begin();
    for (const std::string& line : expected) {
        at = std::find(at, lines.end(), line);
        if (at == lines.end()) {
            return ::testing::AssertionFailure() << "missing, or out of order: \"" << line << "\"";
        }
        ++at;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace testing_support
