#pragma once
// Icons of the windows: the 64 window icons carried by the program (numbers 101 to 164), the
// main window's own icon, and the icon library file beside the program, from which the About
// window shows a random icon.

#include <cstdint>
#include <filesystem>

#include <QIcon>

class QWidget;

namespace vasq::ui {

class PictureBox;

inline constexpr std::int16_t kWindowIconCount = 64;
inline constexpr std::int16_t kFirstWindowIcon = 101;
inline constexpr char kIconLibraryName[] = "Vasq_Unit.icl";

// The whole part of r x count for r in [0, 1) and count >= 1: each of 0 to count - 1 alike.
std::int32_t RandomIndex(double r, std::int32_t count);

// Window icon 101 to 164; a null icon for any other number.
QIcon WindowIcon(std::int32_t number);
// The main window's icon, which is none of the window icons.
QIcon MainWindowIcon();

// Makes window icon 101 + IconNumber the window's icon; IconNumber is 0 to 63, or -1 for a
// random one from the program's generator. Returns the number used. Any other number leaves the
// icon as it was and gives -1.
std::int16_t SetFormIcon(QWidget& Form, std::int16_t IconNumber);

// Seeds the generator from the clock and draws a random icon of the program folder's icon
// library at the top-left corner of the picture. Returns the count of icons taken: 1, or 0 when
// the library is missing or unreadable, and then the picture is left as it was.
std::int16_t DrawRandomLibraryIcon(PictureBox& Picture);

// The same with the library file and the random number r in [0, 1) given. The icon is drawn
// through its mask on the picture box's own colour and becomes the box's whole picture.
std::int16_t DrawLibraryIcon(PictureBox& Picture, const std::filesystem::path& library, double r);

}  // namespace vasq::ui
