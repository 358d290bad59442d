#include <iostream>
#include <span>
#include <string>
#include <vector>

#include "app/ProjectTool.h"
#include "app/SaveTool.h"

namespace {

void PrintOverview(std::ostream& out) {
    out << "Lasso Ranch " LASSO_VERSION
           "\n"
           "The game's scenes are not built yet: this build runs the support tools only.\n"
           "\n"
           "Usage:\n"
        << lasso::SaveToolUsage() << lasso::ProjectToolUsage();
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        PrintOverview(std::cout);
        return 0;
    }
    if (args[0] == "save") {
        return lasso::RunSaveTool(std::span(args).subspan(1), std::cout, std::cerr);
    }
    if (args[0] == "project") {
        return lasso::RunProjectTool(std::span(args).subspan(1), std::cout, std::cerr);
    }
    std::cerr << "lasso-ranch: unknown command \"" << args[0] << "\"\n\n";
    PrintOverview(std::cerr);
    return 2;
}
