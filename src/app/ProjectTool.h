#pragma once

#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace lasso {

// How to call the project tool, one indented command per line with what it does.
std::string_view ProjectToolUsage();

// `lasso-ranch project ARGS...`, for the back end's operators: reads a project document with
// the game's own reader (from a file, or fetched with the game's own request) and prints, as
// JSON, what the game would apply. Returns 0, or 2 after one line on `err` naming the problem.
int RunProjectTool(std::span<const std::string> args, std::ostream& out, std::ostream& err);

}  // namespace lasso
