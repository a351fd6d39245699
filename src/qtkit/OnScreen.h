#pragma once
// Keeping a window where it can be seen. A place stored on a larger screen, or while the window
// was maximised, would reopen partly out of sight; the rule counts the frame that the window
// manager draws around a top-level window (title bar and borders), which is known only once the
// window is shown.

#include <QMargins>
#include <QRect>

class QWidget;

namespace vasq::qtkit {

// The rectangle moved inside the area and, where it is larger, shrunk to it.
QRect KeepInside(const QRect& rect, const QRect& area);

// The client rectangle of a window with that frame, moved and where need be shrunk so that the
// whole window, frame included, lies inside the area.
QRect KeepOnScreen(const QRect& area, const QRect& client, const QMargins& frame);

// Centres the window over another (a top-level window with its frame, a child window of the main
// window's area as the rectangle it covers), kept on the other window's screen.
void CentreOver(QWidget& window, const QWidget& over);

// True once the window is shown and framed: its frame is its own from then on.
bool FrameKnown(const QWidget& window);

// The frame around a top-level window: its own once known; before that the frame last seen
// around a shown window (the main window's, as a rule), or, before any, one made of the style's
// title bar height and frame width. A window without a frame has none.
QMargins WindowFrame(const QWidget& window);

}  // namespace vasq::qtkit
