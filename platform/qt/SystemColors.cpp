// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/qt/SystemColors.h"

#include <QGuiApplication>
#include <QPalette>

namespace platform {

namespace {

// Windows system colour indices and the palette roles that stand in for them.
QPalette::ColorRole roleFor(int index)
{
    // Several indices share a role (1 and 4 both give Window, 6 and 21 both give Shadow). Any
    // index not listed, negative ones included, falls back to Window, so every index yields some
    // colour.
    switch (index) {
    case 1: return QPalette::Window;          // COLOR_BACKGROUND (desktop)
    case 4: return QPalette::Window;          // COLOR_MENU
    case 5: return QPalette::Base;            // COLOR_WINDOW
    case 6: return QPalette::Shadow;          // COLOR_WINDOWFRAME
    case 7: return QPalette::WindowText;      // COLOR_MENUTEXT
    case 8: return QPalette::WindowText;      // COLOR_WINDOWTEXT
    case 12: return QPalette::Mid;            // COLOR_APPWORKSPACE: a mid grey
    case 13: return QPalette::Highlight;      // COLOR_HIGHLIGHT
    case 14: return QPalette::HighlightedText;// COLOR_HIGHLIGHTTEXT
    case 15: return QPalette::Button;         // COLOR_BTNFACE
    case 16: return QPalette::Dark;           // COLOR_BTNSHADOW
    case 17: return QPalette::PlaceholderText;// COLOR_GRAYTEXT
    case 18: return QPalette::ButtonText;     // COLOR_BTNTEXT
    case 20: return QPalette::Light;          // COLOR_BTNHIGHLIGHT
    case 21: return QPalette::Shadow;         // COLOR_3DDKSHADOW
    case 22: return QPalette::Midlight;       // COLOR_3DLIGHT
    case 23: return QPalette::ToolTipText;    // COLOR_INFOTEXT
    case 24: return QPalette::ToolTipBase;    // COLOR_INFOBK
    default: return QPalette::Window;
    }
}

} // namespace

graphics::TColor sysColor(int index)
{
    // The application palette is read on every call, so a palette changed at run time or set by a
    // test shows in the next lookup. The Active group is used whatever the window's focus.
    const QPalette palette = QGuiApplication::palette();
    return fromQColor(palette.color(QPalette::Active, roleFor(index)));
}

graphics::TColor resolveColor(graphics::TColor c)
{
    // Only the form 0xFF0000nn is looked up: 0xFF00000F gives index 15 and resolves through
    // Button, while 0xFF01000F fails the mask and is returned unchanged.
    if (graphics::isSystemColor(c) && (c & 0xFFFFFF00u) == 0xFF000000u)
        return sysColor(static_cast<int>(c & 0xFF));
    return c;
}

QColor toQColor(graphics::TColor c)
{
    const graphics::TColor e = resolveColor(c);
    // The channels come from the resolved value, so a system colour reaches Qt as its current
    // palette colour; alpha stays at QColor's opaque default.
    return QColor(graphics::redOf(e), graphics::greenOf(e), graphics::blueOf(e));
}

graphics::TColor fromQColor(const QColor& c)
{
    // rgb() converts any colour spec to RGB first; only the three channels are kept, so alpha is
    // lost.
    const QRgb v = c.rgb();
    return graphics::rgb(static_cast<std::uint8_t>(qRed(v)), static_cast<std::uint8_t>(qGreen(v)),
                         static_cast<std::uint8_t>(qBlue(v)));
}

} // namespace platform
