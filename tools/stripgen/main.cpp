// Draws the game's six bitmap strips: terrain tiles, Masters and units (two sheets each, the
// second facing the other way) and the cell background tiles. Cells are 32 x 32; row 0 holds the
// pictures on white, row 1 their masks (white where the picture is opaque). Creatures are glyphs
// of the Noto Color Emoji font, marked with the colour of their element.
//
// usage: stripgen OUTPUT_FOLDER [PREVIEW_FOLDER]

#include <QColor>
#include <QDir>
#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int kCell = 32;
constexpr int kGlyphBox = 26;  // a creature fits in this square, centred in its cell
constexpr int kAlphaSeen = 100;  // glyph coverage from which a pixel counts as drawn

// Army colours: 0 Blue, 1 Red, 2 Yellow, 3 Green.
const QColor kArmy[4] = {QColor(0x2F, 0x5F, 0xE0), QColor(0xD8, 0x30, 0x30),
                         QColor(0xE8, 0xC0, 0x10), QColor(0x2A, 0xA8, 0x3A)};

// Element colours by FieldType: 0 none (no mark), 1 fire, 2 wind, 3 water, 4 earth, 5 mind.
const QColor kElement[6] = {QColor(), QColor(0xF0, 0x40, 0x10), QColor(0x30, 0xD0, 0x70),
                            QColor(0x20, 0x80, 0xF8), QColor(0xB0, 0x78, 0x28),
                            QColor(0xB0, 0x40, 0xE0)};

// A change of a glyph's colours, so that creatures sharing a glyph look apart.
struct Recolour {
    int hue = -1;       // set every coloured pixel to this hue (0 to 359), -1 keeps it
    int rotate = 0;     // or turn the hue by this many degrees
    double sat = 1.0;   // saturation factor
    double val = 1.0;   // brightness factor ...
    double lift = 0.0;  // ... and offset (0 to 1), for pale and white creatures
    int near = -1;      // when set, only pixels within 35 degrees of this hue change
};

struct UnitPicture {
    int image;          // cell in the unit strips
    const char* name;   // unit type, for the preview and for a reader of this table
    const char* glyph;  // UTF-8
    int element;        // FieldType
    Recolour recolour;
    int rank;           // 0 to 2 stars for the higher grades of one kind
};

constexpr Recolour kNone{};
constexpr Recolour kPale{-1, 0, 0.12, 0.55, 0.45};
constexpr Recolour kGrey{-1, 0, 0.05, 0.85, 0.05};
constexpr Recolour Hue(int hue, double sat = 1.0, double val = 1.0) {
    return Recolour{hue, 0, sat, val, 0.0, -1};
}
// Only the parts near one hue (a robe, not the face) take the new hue.
constexpr Recolour HueOf(int near, int hue, double val = 1.0) {
    return Recolour{hue, 0, 1.0, val, 0.0, near};
}

// Image numbers as the unit type table gives them; 0, 27, 35 and 48 are used by no unit type.
const UnitPicture kUnits[] = {
    {1, "AlbinoPenguin", "🐧", 4, kPale, 0},
    {2, "Angel", "👼", 0, kNone, 0},
    {3, "Archer", "🏹", 0, kNone, 0},
    {4, "Asura", "👹", 0, kNone, 0},
    {5, "Beetle", "🪲", 0, kNone, 0},
    {6, "BlueDragon", "🐉", 2, Hue(215, 1.0, 1.0), 0},
    {7, "Cerberus", "🐕", 1, Hue(0, 0.8, 0.55), 0},
    {8, "Chimera", "🦁", 1, kNone, 0},
    {9, "Cockatrice", "🐓", 0, kNone, 0},
    {10, "Crab", "🦀", 3, kNone, 0},
    {11, "DarkYoung", "🌳", 0, Hue(285, 0.7, 0.6), 0},
    {12, "DeepPaste", "🫧", 3, kNone, 0},
    {13, "DragonFly", "🦟", 1, Hue(10, 1.0, 1.0), 0},
    {14, "Elf", "🧝‍♂️", 0, kNone, 0},
    {15, "Falcon", "🦅", 0, kNone, 0},
    {16, "FlyingPolyp", "🦑", 5, Hue(290, 0.8, 1.0), 0},
    {17, "FreezeSour", "🌬️", 4, kNone, 0},
    {18, "Ghost", "👻", 5, kNone, 0},
    {19, "Gnome", "🧌", 4, Hue(30, 0.7, 0.9), 0},
    {20, "Golem", "🗿", 0, kNone, 0},
    {21, "GrayBear", "🐻", 0, kGrey, 0},
    {22, "Hi-Elf", "🧝‍♀️", 0, kNone, 1},
    {23, "Hi-Ninja", "🥷", 0, kNone, 1},
    {24, "Imp", "👿", 5, kNone, 0},
    {25, "Jacko'Lantern", "🎃", 1, kNone, 0},
    {26, "Knight", "🛡️", 0, kNone, 0},
    {28, "Lancer", "🏇", 0, kNone, 0},
    {29, "LavaLizard", "🦎", 1, Hue(15, 1.0, 1.0), 0},
    {30, "Mandrake", "🫚", 5, kNone, 0},
    {31, "Man-o'-war", "🪼", 2, kNone, 0},
    {32, "Mantis", "🦗", 0, Hue(100, 1.0, 1.0), 0},
    {33, "Mermaid", "🧜‍♀️", 3, kNone, 0},
    {34, "Minotaur", "🐂", 0, kNone, 0},
    {36, "Moth", "🦋", 3, Hue(35, 0.45, 0.8), 0},
    {37, "Ninja", "🥷", 0, kNone, 0},
    {38, "Ninja-Master", "🥷", 0, kNone, 2},
    {39, "Older-Elf", "🧝", 0, kNone, 2},
    {40, "OldOne", "🐙", 0, Hue(150, 0.6, 0.8), 0},
    {41, "Phoenix", "🦜", 1, Hue(20, 1.0, 1.0), 0},
    {42, "RedDragon", "🐉", 1, Hue(0, 1.0, 1.0), 0},
    {43, "Rockpile", "🪨", 4, kNone, 0},
    {44, "RuneKnight", "⚔️", 0, kNone, 0},
    {45, "Salamander", "🔥", 1, kNone, 0},
    {46, "Scorpion", "🦂", 0, kNone, 0},
    {47, "SeaDrake", "🦕", 0, Hue(190, 0.9, 0.9), 0},
    {49, "Skeleton", "💀", 0, kNone, 0},
    {50, "Slime", "🦠", 3, kNone, 0},
    {51, "Slug", "🐌", 3, kNone, 0},
    {52, "Snow", "❄️", 4, kNone, 0},
    {53, "SnowMan", "⛄", 4, kNone, 0},
    {54, "Sorcerer", "🧙‍♂️", 4, HueOf(225, 28, 0.75), 0},
    {55, "Sorceress", "🧙‍♀️", 2, HueOf(225, 150, 0.8), 0},
    {56, "Spider", "🕷️", 0, kNone, 0},
    {57, "StarVampire", "🦇", 0, Hue(275, 0.8, 1.0), 0},
    {58, "SwordMaster", "🤺", 0, kNone, 0},
    {59, "Sylph", "🧚", 2, kNone, 0},
    {60, "TrapVine", "🌿", 0, kNone, 0},
    {61, "Triceratops", "🦖", 0, kNone, 0},
    {62, "Undine", "💧", 3, kNone, 0},
    {63, "Valkyrie", "🦸‍♀️", 0, kNone, 0},
    {64, "Viper", "🐍", 0, kNone, 0},
    {65, "WhiteDragon", "🐉", 4, kPale, 0},
    {66, "Wizard", "🧙", 0, kNone, 0},
    {67, "Wolf", "🐺", 0, kNone, 0},
    {68, "Wyvern", "🐲", 0, kNone, 0},
};
constexpr int kUnitCells = 69;

// The Masters of armies 0 to 3, each a different commander on a disc of the army's colour.
const char* const kMasterGlyphs[4] = {"🤴", "💂", "👸", "🧞"};

QImage NewCell() {
    QImage cell(kCell, kCell, QImage::Format_ARGB32_Premultiplied);
    cell.fill(Qt::transparent);
    return cell;
}

QFont EmojiFont(int pixels) {
    QFont font("Noto Color Emoji");
    font.setPixelSize(pixels);
    return font;
}

// The glyph drawn large, cropped to what it covers.
QImage RenderGlyph(const char* utf8) {
    QImage big(320, 320, QImage::Format_ARGB32_Premultiplied);
    big.fill(Qt::transparent);
    {
        QPainter p(&big);
        p.setFont(EmojiFont(128));
        p.drawText(big.rect(), Qt::AlignCenter, QString::fromUtf8(utf8));
    }
    int left = big.width(), top = big.height(), right = -1, bottom = -1;
    for (int y = 0; y < big.height(); ++y) {
        for (int x = 0; x < big.width(); ++x) {
            if (qAlpha(big.pixel(x, y)) > 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0) {
        std::fprintf(stderr, "stripgen: the emoji font draws nothing for %s\n", utf8);
        std::exit(1);
    }
    return big.copy(left, top, right - left + 1, bottom - top + 1);
}

void ApplyRecolour(QImage& image, const Recolour& r) {
    if (r.hue < 0 && r.rotate == 0 && r.sat == 1.0 && r.val == 1.0 && r.lift == 0.0) return;
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            QColor c = QColor::fromRgba(image.pixel(x, y));
            if (c.alpha() == 0) continue;
            float h, s, v, a;
            c.getHsvF(&h, &s, &v, &a);
            if (r.near >= 0) {
                const float apart = std::fabs(h * 360.0f - static_cast<float>(r.near));
                if (s <= 0.12f || h < 0 || std::min(apart, 360.0f - apart) > 35.0f) continue;
            }
            if (s > 0.12f && h >= 0) {
                if (r.hue >= 0) h = static_cast<float>(r.hue) / 360.0f;
                h = std::fmod(h + static_cast<float>(r.rotate) / 360.0f + 1.0f, 1.0f);
            }
            if (h < 0) h = 0;
            s = std::clamp(static_cast<float>(s * r.sat), 0.0f, 1.0f);
            v = std::clamp(static_cast<float>(v * r.val + r.lift), 0.0f, 1.0f);
            image.setPixel(x, y, QColor::fromHsvF(h, s, v, a).rgba());
        }
    }
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Draws the glyph scaled to fit a box x box square centred at (cx, cy).
void DrawGlyph(QPainter& p, const char* utf8, const Recolour& recolour, int box, int cx, int cy) {
    QImage glyph = RenderGlyph(utf8);
    ApplyRecolour(glyph, recolour);
    glyph = glyph.scaled(box, box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    p.drawImage(cx - glyph.width() / 2, cy - glyph.height() / 2, glyph);
}

void DrawElementMark(QPainter& p, int element) {
    if (element <= 0) return;
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(0x20, 0x20, 0x20), 1.2));
    p.setBrush(kElement[element]);
    p.drawEllipse(QRectF(22.5, 22.5, 8, 8));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawEllipse(QRectF(24.5, 24.0, 2.5, 2.5));
}

QPolygonF Star(double cx, double cy, double outer, double inner) {
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 == 0 ? outer : inner;
        const double angle = -M_PI / 2 + i * M_PI / 5;
        star << QPointF(cx + r * std::cos(angle), cy + r * std::sin(angle));
    }
    return star;
}

void DrawRank(QPainter& p, int rank) {
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(0x60, 0x40, 0x00), 1.0));
    p.setBrush(QColor(0xFF, 0xD8, 0x20));
    for (int i = 0; i < rank; ++i) p.drawPolygon(Star(5.0 + i * 8.0, 5.0, 4.6, 2.0));
}

QImage UnitCell(const UnitPicture& unit, bool mirrored) {
    QImage cell = NewCell();
    {
        QPainter p(&cell);
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        DrawGlyph(p, unit.glyph, unit.recolour, kGlyphBox, kCell / 2, kCell / 2);
    }
    // The second sheet faces the other way; the marks stay where a player looks for them.
    if (mirrored) cell = cell.mirrored(true, false);
    QPainter p(&cell);
    DrawElementMark(p, unit.element);
    DrawRank(p, unit.rank);
    return cell;
}

QImage MasterCell(int army, bool mirrored) {
    QImage cell = NewCell();
    {
        QPainter p(&cell);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        // A gold rim, a thick ring of the army's colour, the commander on white inside.
        p.setPen(QPen(QColor(0x18, 0x18, 0x18), 1.0));
        p.setBrush(QColor(0xF0, 0xC0, 0x30));
        p.drawEllipse(QRectF(0.5, 0.5, 31, 31));
        p.setBrush(kArmy[army]);
        p.drawEllipse(QRectF(2.5, 2.5, 27, 27));
        p.setBrush(QColor(0xFA, 0xFA, 0xF4));
        p.drawEllipse(QRectF(6.5, 6.5, 19, 19));
        DrawGlyph(p, kMasterGlyphs[army], kNone, 19, kCell / 2, kCell / 2);
    }
    return mirrored ? cell.mirrored(true, false) : cell;
}

// Terrain: drawn inside a 2-pixel margin, so the background tile frames every cell.
void GateCircle(QPainter& p, const QColor& ink, const QColor& rim) {
    p.setRenderHint(QPainter::Antialiasing, true);
    const QPointF c(15.5, 15.5);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(rim, 4.0));
    p.drawEllipse(c, 12, 12);
    p.setPen(QPen(ink, 2.0));
    p.drawEllipse(c, 12, 12);
    p.setPen(QPen(rim, 3.2));
    QPolygonF up, down;
    for (int i = 0; i < 3; ++i) {
        const double a = -M_PI / 2 + i * 2 * M_PI / 3;
        up << QPointF(c.x() + 10.5 * std::cos(a), c.y() + 10.5 * std::sin(a));
        down << QPointF(c.x() - 10.5 * std::cos(a), c.y() - 10.5 * std::sin(a));
    }
    p.drawPolygon(up);
    p.drawPolygon(down);
    p.setPen(QPen(ink, 1.4));
    p.drawPolygon(up);
    p.drawPolygon(down);
    p.setPen(QPen(rim, 1.0));
    p.setBrush(ink);
    p.drawEllipse(c, 2.5, 2.5);
}

QImage TerrainCell(int tile) {
    QImage cell = NewCell();
    QPainter p(&cell);
    switch (tile) {
    case 0: {  // plain ground: a few tufts of grass on the ground colour of the background
        p.setPen(QPen(QColor(0x4A, 0x80, 0x30), 1.0));
        for (QPoint at : {QPoint(7, 9), QPoint(21, 13), QPoint(11, 23), QPoint(24, 25)}) {
            p.drawLine(at, at + QPoint(-2, -3));
            p.drawLine(at, at + QPoint(0, -4));
            p.drawLine(at, at + QPoint(2, -3));
        }
        break;
    }
    case 1:
        GateCircle(p, QColor(0xF4, 0xF0, 0xFF), QColor(0x50, 0x40, 0x80));
        break;
    case 2:
    case 3:
    case 4:
    case 5:
        GateCircle(p, kArmy[tile - 2].lighter(135), kArmy[tile - 2].darker(260));
        break;
    case 6: {  // rock: boulders with gaps, through which the background still shows
        p.setRenderHint(QPainter::Antialiasing, true);
        const QColor stone(0x8C, 0x86, 0x7C), edge(0x3A, 0x36, 0x30), shine(0xC8, 0xC2, 0xB8);
        const QPolygonF boulders[] = {
            QPolygonF({{3, 27}, {4, 17}, {10, 11}, {16, 14}, {17, 27}}),
            QPolygonF({{15, 27}, {17, 19}, {22, 15}, {28, 18}, {29, 27}}),
            QPolygonF({{9, 12}, {12, 5}, {19, 3}, {24, 8}, {22, 15}, {16, 14}}),
        };
        for (const auto& b : boulders) {
            p.setPen(QPen(edge, 1.2));
            p.setBrush(stone);
            p.drawPolygon(b);
            p.setPen(QPen(shine, 1.2));
            p.drawLine(b[1] + QPointF(1, 1), b[2] + QPointF(0, 1.5));
        }
        break;
    }
    case 7: {  // mist: drifting bands of dithered white, the ground half visible through them
        for (int y = 3; y < 29; ++y) {
            for (int x = 3; x < 29; ++x) {
                const double band = std::sin((y + 2.5 * std::sin(x / 4.0)) / 2.2);
                if (band > -0.2 && (x + y) % 2 == 0) cell.setPixel(x, y, qRgba(0xF0, 0xF4, 0xFA, 255));
                else if (band > 0.6) cell.setPixel(x, y, qRgba(0xC8, 0xD0, 0xDC, 255));
            }
        }
        break;
    }
    case 8: {  // wall: bricks
        p.fillRect(QRect(2, 2, 28, 28), QColor(0x50, 0x48, 0x44));
        const QColor brick(0xA0, 0x58, 0x3C), top(0xC8, 0x80, 0x60);
        for (int row = 0; row < 4; ++row) {
            const int y = 3 + row * 7;
            for (int x = (row % 2 == 0 ? 3 : -3); x < 29; x += 12) {
                const int left = std::max(x, 3), right = std::min(x + 11, 29);
                p.fillRect(QRect(left, y, right - left, 6), brick);
                p.fillRect(QRect(left, y, right - left, 1), top);
            }
        }
        break;
    }
    }
    return cell;
}

// Background tiles fill the whole cell. 0 the ground, 1 the selected empty cell, then per army
// the tile of a unit that has attacked, of one that may still attack, and of the selected one.
QImage BackgroundCell(int tile) {
    const QColor ground(0xC4, 0xDA, 0x98);
    QImage cell(kCell, kCell, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&cell);
    auto bevel = [&](const QColor& base) {
        p.fillRect(cell.rect(), base);
        p.fillRect(QRect(0, 0, kCell, 1), base.lighter(125));
        p.fillRect(QRect(0, 0, 1, kCell), base.lighter(125));
        p.fillRect(QRect(0, kCell - 1, kCell, 1), base.darker(130));
        p.fillRect(QRect(kCell - 1, 0, 1, kCell), base.darker(130));
    };
    auto selection = [&] {
        p.setPen(QPen(Qt::white, 2.0));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(2, 2, kCell - 4, kCell - 4));
        p.setPen(QPen(QColor(0x10, 0x10, 0x10), 1.0));
        p.drawRect(QRectF(0.5, 0.5, kCell - 1, kCell - 1));
    };
    if (tile < 4) {
        bevel(tile == 1 ? ground.lighter(115) : ground);
        if (tile == 1) selection();
        return cell;
    }
    const int army = (tile - 4) / 3;
    const int kind = (tile - 4) % 3;  // 0 has attacked, 1 may attack, 2 selected
    const QColor base = kArmy[army];
    if (kind == 0) {
        QColor done = QColor::fromHsvF(base.hsvHueF(), base.hsvSaturationF() * 0.45,
                                       base.valueF() * 0.62);
        bevel(done);
        p.setPen(QPen(done.darker(125), 1.0));
        for (int d = -kCell; d < kCell; d += 6) p.drawLine(d, kCell, d + kCell, 0);
    } else {
        bevel(kind == 1 ? base.lighter(118) : base.lighter(135));
        if (kind == 2) selection();
    }
    return cell;
}

// Copies a drawn cell into a strip: the picture on white in row 0, its mask in row 1.
// floodMask: transparent is only the faint area reachable from the cell's edge, so light parts
// enclosed by the creature stay opaque; otherwise every faint pixel is transparent.
void PutCell(QImage& strip, int index, const QImage& drawn, bool floodMask) {
    const QImage cell = drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    std::vector<bool> clear(kCell * kCell, false);
    auto faint = [&](int x, int y) { return qAlpha(cell.pixel(x, y)) < kAlphaSeen; };
    if (floodMask) {
        std::vector<QPoint> todo;
        for (int i = 0; i < kCell; ++i) {
            todo.push_back({i, 0});
            todo.push_back({i, kCell - 1});
            todo.push_back({0, i});
            todo.push_back({kCell - 1, i});
        }
        while (!todo.empty()) {
            const QPoint at = todo.back();
            todo.pop_back();
            if (at.x() < 0 || at.y() < 0 || at.x() >= kCell || at.y() >= kCell) continue;
            const int k = at.y() * kCell + at.x();
            if (clear[k] || !faint(at.x(), at.y())) continue;
            clear[k] = true;
            todo.push_back(at + QPoint(1, 0));
            todo.push_back(at + QPoint(-1, 0));
            todo.push_back(at + QPoint(0, 1));
            todo.push_back(at + QPoint(0, -1));
        }
    } else {
        for (int y = 0; y < kCell; ++y)
            for (int x = 0; x < kCell; ++x) clear[y * kCell + x] = faint(x, y);
    }
    for (int y = 0; y < kCell; ++y) {
        for (int x = 0; x < kCell; ++x) {
            const QRgb px = cell.pixel(x, y);  // premultiplied: over white adds the rest
            const int rest = 255 - qAlpha(px);
            const QRgb onWhite = qRgb(qRed(px) + rest, qGreen(px) + rest, qBlue(px) + rest);
            const bool opaque = !clear[y * kCell + x];
            strip.setPixel(index * kCell + x, y, opaque ? onWhite : qRgb(255, 255, 255));
            strip.setPixel(index * kCell + x, kCell + y, opaque ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
        }
    }
}

QImage NewStrip(int cells) {
    QImage strip(cells * kCell, 2 * kCell, QImage::Format_RGB32);
    strip.fill(Qt::white);
    // The mask row starts all transparent, for cells that hold no picture.
    for (int y = kCell; y < 2 * kCell; ++y)
        for (int x = 0; x < strip.width(); ++x) strip.setPixel(x, y, qRgb(0, 0, 0));
    return strip;
}

bool Save(const QImage& strip, const QDir& folder, const char* name) {
    const QString path = folder.filePath(QString::fromLatin1(name));
    // 24 bits per pixel, as the game's strips are stored.
    if (!strip.convertToFormat(QImage::Format_RGB888).save(path, "BMP")) {
        std::fprintf(stderr, "stripgen: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// Sprites drawn through their masks on a background tile, as the map shows them.
QImage OnTile(const QImage& strip, int cell, const QImage& back, int tile) {
    QImage target = back.copy(tile * kCell, 0, kCell, kCell);
    for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x)
            if (strip.pixel(cell * kCell + x, kCell + y) == qRgb(255, 255, 255))
                target.setPixel(x, y, strip.pixel(cell * kCell + x, y));
    return target;
}

// Enlarged previews for a person to look at: every unit of both sheets on its armies' tiles
// with its name, and the terrain on every background tile with the Masters.
bool WritePreviews(const QDir& folder, const QImage& map, const QImage (&masters)[2],
                   const QImage (&units)[2], const QImage& back) {
    const int scale = 3, perRow = 10, pitch = kCell * scale + 6, label = 14;
    const int rows = (static_cast<int>(std::size(kUnits)) + perRow - 1) / perRow;
    QImage sheet(perRow * (2 * pitch + 8), rows * (pitch + label), QImage::Format_RGB32);
    sheet.fill(QColor(0x50, 0x50, 0x50));
    {
        QPainter p(&sheet);
        QFont font("DejaVu Sans");
        font.setPixelSize(11);
        p.setFont(font);
        p.setPen(Qt::white);
        int i = 0;
        for (const auto& unit : kUnits) {
            const int x = (i % perRow) * (2 * pitch + 8), y = (i / perRow) * (pitch + label);
            const int blueTile = 5, redTile = 8;
            p.drawImage(QRect(x, y, kCell * scale, kCell * scale), OnTile(units[0], unit.image, back, blueTile));
            p.drawImage(QRect(x + pitch, y, kCell * scale, kCell * scale), OnTile(units[1], unit.image, back, redTile));
            p.drawText(QRect(x, y + kCell * scale, 2 * pitch, label), Qt::AlignLeft,
                       QString("%1 %2").arg(unit.image).arg(unit.name));
            ++i;
        }
    }
    QImage tiles(16 * (kCell + 2) * 2, 13 * (kCell + 2) * 2, QImage::Format_RGB32);
    tiles.fill(QColor(0x50, 0x50, 0x50));
    {
        QPainter p(&tiles);
        p.scale(2, 2);
        for (int tile = 0; tile < 16; ++tile) {
            for (int terrain = 0; terrain < 9; ++terrain)
                p.drawImage(tile * (kCell + 2), terrain * (kCell + 2), OnTile(map, terrain, back, tile));
            for (int army = 0; army < 4; ++army)
                p.drawImage(tile * (kCell + 2), (9 + army) * (kCell + 2),
                            OnTile(masters[army % 2], army, back, tile));
        }
    }
    return sheet.save(folder.filePath("preview-units.png")) &&
           tiles.save(folder.filePath("preview-tiles.png"));
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: stripgen OUTPUT_FOLDER [PREVIEW_FOLDER]\n");
        return 2;
    }
    if (QFontInfo(EmojiFont(128)).family() != QStringLiteral("Noto Color Emoji")) {
        std::fprintf(stderr, "stripgen: the font \"Noto Color Emoji\" is not installed "
                             "(Debian package fonts-noto-color-emoji)\n");
        return 1;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.exists()) {
        std::fprintf(stderr, "stripgen: no folder %s\n", argv[1]);
        return 1;
    }

    QImage map = NewStrip(9);
    for (int tile = 0; tile < 9; ++tile) PutCell(map, tile, TerrainCell(tile), false);

    QImage masters[2] = {NewStrip(4), NewStrip(4)};
    QImage units[2] = {NewStrip(kUnitCells), NewStrip(kUnitCells)};
    for (int sheet = 0; sheet < 2; ++sheet) {
        // Glyphs face left as the font draws them; sheet 0's creatures face right.
        const bool mirrored = sheet == 0;
        for (int army = 0; army < 4; ++army) PutCell(masters[sheet], army, MasterCell(army, mirrored), true);
        for (const auto& unit : kUnits) PutCell(units[sheet], unit.image, UnitCell(unit, mirrored), true);
    }

    QImage back = NewStrip(16);
    for (int tile = 0; tile < 16; ++tile) {
        const QImage cell = BackgroundCell(tile);
        for (int y = 0; y < kCell; ++y) {
            for (int x = 0; x < kCell; ++x) {
                back.setPixel(tile * kCell + x, y, cell.pixel(x, y));
                back.setPixel(tile * kCell + x, kCell + y, qRgb(255, 255, 255));
            }
        }
    }

    bool ok = Save(map, out, "AllMap.bmp") && Save(masters[0], out, "AllMaster0.bmp") &&
              Save(masters[1], out, "AllMaster1.bmp") && Save(units[0], out, "AllUnit0.bmp") &&
              Save(units[1], out, "AllUnit1.bmp") && Save(back, out, "BackColor.bmp");
    if (ok && argc > 2) {
        ok = WritePreviews(QDir(QString::fromLocal8Bit(argv[2])), map, masters, units, back);
        if (!ok) std::fprintf(stderr, "stripgen: cannot write the previews into %s\n", argv[2]);
    }
    return ok ? 0 : 1;
}
