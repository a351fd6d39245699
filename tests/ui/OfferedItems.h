#pragma once
// The main window's items that a player can reach now (by menu or by shortcut), as their labels
// joined by blanks, for tests that check what the menus offer at each step of a game.

#include <string>
#include <utility>

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>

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

// Presses the item's own key combination in the window, made the active window first, as the
// player's key reaches it. The item must have a shortcut.
inline void PressShortcut(ui::frmMain& window, const char* item) {
    const QAction* action = window.MenuItem(item);
    if (action == nullptr || action->shortcut().isEmpty()) {
        ADD_FAILURE() << item << " has no shortcut";
        return;
    }
    QApplication::setActiveWindow(&window);
    const QKeyCombination key = action->shortcut()[0];
    QKeyEvent press(QEvent::KeyPress, key.key(), key.keyboardModifiers());
    QApplication::sendEvent(&window, &press);
    QKeyEvent release(QEvent::KeyRelease, key.key(), key.keyboardModifiers());
    QApplication::sendEvent(&window, &release);
}

}  // namespace vasq::test
