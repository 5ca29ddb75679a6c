#pragma once
// Cell styles by value: a font, a fill, four borders, the alignment and a number format. A sheet
// turns a Style into the workbook's own style entry (StyleId) the first time it meets it, so the
// same look is stored once however many cells carry it.
#include <QString>
#include <cstdint>
#include <optional>

namespace plat::sheet {

// An RGB colour. The automation interface of the old spreadsheets took colours as BGR integers
// (red in the low byte: 255 is red, 32768 green, 16711680 blue); FromBgr reads such a value.
struct Color {
    uint32_t rgb = 0;  // 0xRRGGBB
    static Color Rgb(int r, int g, int b) { return {uint32_t(((r & 255) << 16) | ((g & 255) << 8) | (b & 255))}; }
    static Color FromBgr(int bgr) { return Rgb(bgr & 255, (bgr >> 8) & 255, (bgr >> 16) & 255); }
    int Red() const { return int((rgb >> 16) & 255); }
    int Green() const { return int((rgb >> 8) & 255); }
    int Blue() const { return int(rgb & 255); }
    int ToBgr() const { return Red() | (Green() << 8) | (Blue() << 16); }
    bool operator==(const Color&) const = default;
};

struct Font {
    QString name = QStringLiteral("宋体");
    double size = 11;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    std::optional<Color> color;  // none: the automatic colour (black)
    bool operator==(const Font&) const = default;
};

enum class LineStyle { None, Thin, Medium, Thick, Dashed, Dotted, Double, Hair };

struct Edge {
    LineStyle style = LineStyle::None;
    std::optional<Color> color;  // none: automatic
    bool operator==(const Edge&) const = default;
};

struct Borders {
    Edge left, right, top, bottom;
    bool operator==(const Borders&) const = default;
    // The same edge on all four sides.
    static Borders All(LineStyle s) {
        Borders b;
        b.left.style = b.right.style = b.top.style = b.bottom.style = s;
        return b;
    }
};

enum class HAlign { General, Left, Center, Right, Fill, Justify, CenterAcross, Distributed };
enum class VAlign { Bottom, Top, Center, Justify, Distributed };

struct Style {
    Font font;
    std::optional<Color> fill;  // solid background; none: no fill
    Borders borders;
    HAlign halign = HAlign::General;
    VAlign valign = VAlign::Bottom;
    bool wrap = false;
    QString numberFormat = QStringLiteral("General");
    bool operator==(const Style&) const = default;
};

// Index of a style entry of one workbook; 0 is the workbook's default style.
using StyleId = uint32_t;

// The number format of amounts everywhere in the system.
inline const QString kAmountFormat = QStringLiteral("#,##0.00");

}  // namespace plat::sheet
