#pragma once
// The board creates its windows inside its own constructor, before anyone holds a pointer to
// it. The windows therefore share this link, which the program fills right after the board is
// built; a window forwards its events to the board only while the link is set.

namespace vasq::board {
class SpriteMap;
}

namespace vasq::ui {

struct BoardLink {
    board::SpriteMap* board = nullptr;
};

}  // namespace vasq::ui
