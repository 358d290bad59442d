/*
 * Hands out the help text of `play` as a view of a string literal, so the result stays valid for
 * the whole program and nobody frees it.
 */
#include "app/play/PlayUsage.h"

namespace lasso::play {

std::string_view PlayUsage() {
    return "  lasso-ranch play [--headless] [--script FILE] [--scene NAME] [--data-dir DIR]\n"
           "                   [--assets DIR] [--backend URL] [--seed N] [--clock virtual|real]\n"
           "                   [--frame-cap on|off] [--seconds S]\n"
           "      runs the game; with a script, exits 0 when every line held, 1 at the first\n"
           "      that did not, 2 when the script cannot be read\n";
}

}  // namespace lasso::play
