/*
 * Keeps the process's list of overlays. Add registers a provider under a new id, Toggle flips the
 * entries bound to a key, and Visible gathers panels from the shown ones in the order they were
 * added.
 */
#include "platform/ui/ScreenOverlays.h"

#include <algorithm>

#include "platform/engine/Process.h"

namespace engine {

namespace {

struct Entry {
    int id = 0;
    std::string name;
    ScreenOverlays::Provider provider;
    std::string toggleKey;
    bool shown = false;
};

struct OverlayState {
    std::vector<Entry> entries;
    int nextId = 1;
};

OverlayState& State() {
    return Process::Current().State<OverlayState>();
}

}  // namespace

int ScreenOverlays::Add(std::string name, Provider provider, std::string toggleKey) {
    OverlayState& state = State();
    // Toggle cannot reach an overlay without a key, so it starts shown; one with a key starts
    // hidden.
    const bool shown = toggleKey.empty();
    state.entries.push_back(
        {state.nextId, std::move(name), std::move(provider), std::move(toggleKey), shown});
    return state.nextId++;
}

void ScreenOverlays::Remove(int id) {
    // An unknown id removes nothing.
    std::erase_if(State().entries, [id](const Entry& entry) { return entry.id == id; });
}

void ScreenOverlays::Toggle(std::string_view key) {
    for (Entry& entry : State().entries) {
        // Entries that share a key flip together.
        if (!entry.toggleKey.empty() && entry.toggleKey == key) {
            entry.shown = !entry.shown;
        }
    }
}

std::vector<OverlayPanel> ScreenOverlays::Visible() {
    const std::vector<Entry> entries = State().entries;  // a provider may add or remove
    std::vector<OverlayPanel> panels;
    // Working on the copy, an entry that a provider removes during this pass is still asked, and
    // one added waits for the next call.
    for (const Entry& entry : entries) {
        if (entry.shown && entry.provider) {
            std::ranges::move(entry.provider(), std::back_inserter(panels));
        }
    }
    return panels;
}

}  // namespace engine
