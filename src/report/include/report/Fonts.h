#pragma once

#include <QFont>
#include <QString>

namespace report {

// The layouts name Windows fonts. Here they are drawn in their metric twins
// (Times New Roman -> Liberation Serif, Arial -> Liberation Sans), so boxes and
// line breaks come out as designed; MS Sans Serif has no twin and becomes
// Liberation Sans at the same pixel height.
QString fontFamily(const QString &designFamily);

// A font at a height in pixels of the 96-dpi design, unhinted so that its
// measurements do not depend on the device it is drawn on.
QFont designFont(const QString &designFamily, int pixelSize, bool bold = false);

inline QFont times(int pixelSize, bool bold = false)
{
    return designFont(QStringLiteral("Times New Roman"), pixelSize, bold);
}
inline QFont arial(int pixelSize, bool bold = false)
{
    return designFont(QStringLiteral("Arial"), pixelSize, bold);
}

} // namespace report
