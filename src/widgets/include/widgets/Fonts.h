#pragma once

#include <QFont>
#include <QString>

namespace widgets {

// The faces the forms were drawn with; sizes are in pixels, as the forms
// give them, so texts keep their place whatever the screen's resolution.
inline QFont timesFont(int pixels = 13, bool bold = false, bool italic = false)
{
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// The forms' own font, MS Sans Serif 11.
inline QFont formFont()
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    return font;
}

// The fonts the forms name, on a machine without them: their metric twins.
// Then the forms' own font, and the menus' as on the system the program knew.
void useProgramFonts();

} // namespace widgets
