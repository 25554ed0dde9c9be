/*
 * Maps the font families that report designs name to families available here, and builds design
 * fonts from them.
 */
#include "report/Fonts.h"

namespace report {

QString fontFamily(const QString &designFamily)
{
    const QString name = designFamily.trimmed();
    // Matching uses the trimmed name and ignores case; any other family comes back trimmed but
    // otherwise unchanged.
    if (name.compare(QLatin1String("Times New Roman"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Serif");
    if (name.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0 ||
        name.compare(QLatin1String("MS Sans Serif"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Sans");
    return name;
}

QFont designFont(const QString &designFamily, int pixelSize, bool bold)
{
    QFont font(fontFamily(designFamily));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

} // namespace report
