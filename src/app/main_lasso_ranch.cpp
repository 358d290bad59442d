/*
 * Starts the program by choosing between the play, save and project commands. The top-level parser
 * only recognises the command's name; the words after it are handed on unparsed, and the command's
 * return value becomes the exit status. Without a command the usage texts of all three are
 * printed.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/ProjectTool.h"
#include "app/SaveTool.h"
#include "app/play/PlayCommand.h"
#include "app/play/PlayUsage.h"
#include "game/GameScenes.h"
#ifdef LASSO_WITH_WINDOW
#include "app/WindowFrontEnd.h"
#endif

namespace {

void PrintOverview(std::ostream& out) {
    out << "Lasso Ranch " LASSO_VERSION
           "\n"
           "This build has the gameplay scene; the menus come later.\n"
           "\n"
           "Usage (each command takes --help):\n"
        << lasso::play::PlayUsage() << lasso::SaveToolUsage() << lasso::ProjectToolUsage();
}

// A command whose words after its name are parsed by the command itself, --help included.
CLI::App* AddCommand(CLI::App& app, const std::string& name, const std::string& description) {
    CLI::App* command = app.add_subcommand(name, description);
    // Prefix mode makes CLI11 stop at the first word it does not know and leave the rest for
    // remaining().
    command->prefix_command();
    // Called without a name, this removes the subcommand's help flag, so --help stays among the
    // remaining words and reaches the command's own parser.
    command->set_help_flag();
    return command;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Lasso Ranch: the game and its support tools.", "lasso-ranch"};
    CLI::App* play = AddCommand(app, "play", "runs the game, driven by a script if one is given");
    CLI::App* save = AddCommand(app, "save", "decodes or encodes a player's save file");
    CLI::App* project = AddCommand(app, "project", "checks or fetches a project document");
    const std::vector<std::string> words(argv + 1, argv + argc);
    // A status here means the run is already over, so it is returned before any command is looked
    // at.
    if (const std::optional<int> status =
            lasso::ParseCommandLine(app, words, "lasso-ranch", std::cout, std::cerr)) {
        return *status;
    }
    if (play->parsed()) {
        const lasso::play::GameScenes scenes{
            [](engine::SceneManager&) { lasso::RegisterGameScenes(); }, lasso::kFirstScene,
            lasso::OpenSessionPastFirstScene};
#ifdef LASSO_WITH_WINDOW
        const lasso::play::OpenPlayWindow openWindow = lasso::WindowFrontEnd();
#else
        // Without the window front end the opener is left default-constructed, which keeps the
        // call below the same in both builds.
        const lasso::play::OpenPlayWindow openWindow;
#endif
        return lasso::play::RunPlayCommand(play->remaining(), scenes, std::cout, std::cerr,
                                           openWindow);
    }
    if (save->parsed()) {
        return lasso::RunSaveTool(save->remaining(), std::cout, std::cerr);
    }
    if (project->parsed()) {
        return lasso::RunProjectTool(project->remaining(), std::cout, std::cerr);
    }
    // Reached when parsing succeeded but named no command, which counts as success.
    PrintOverview(std::cout);
    return 0;
}
