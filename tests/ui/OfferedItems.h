#pragma once
// The main window's items that a player can reach now (by menu or by shortcut), as their labels
// joined by blanks, for tests that check what the menus offer at each step of a game.

#include <string>
#include <utility>

#include "ui/frmMain.h"

namespace vasq::test {

// items: pairs of item name and label, in the order the labels are listed.
template <std::size_t N>
std::string OfferedItems(const ui::frmMain& window, const std::pair<const char*, const char*> (&items)[N]) {
    std::string offered;
    for (const auto& [item, label] : items) {
        if (!window.Reachable(window.MenuItem(item))) continue;
        if (!offered.empty()) offered += ' ';
        offered += label;
    }
    return offered;
}

}  // namespace vasq::test
