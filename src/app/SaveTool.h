#pragma once

#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace lasso {

// How to call the save tool, one indented command per line with what it does.
std::string_view SaveToolUsage();

// `lasso-ranch save ARGS...`, for support and QA: decodes a player's save file to JSON, or
// encodes JSON as a save file. Returns the exit status: 0, or 2 after one line on `err`.
int RunSaveTool(std::span<const std::string> args, std::ostream& out, std::ostream& err);

}  // namespace lasso
