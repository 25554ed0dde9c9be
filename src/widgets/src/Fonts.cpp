/*
 * Maps the form font families onto Liberation substitutes, then makes formFont the
 * application-wide default font.
 */
#include "widgets/Fonts.h"

#include <QApplication>

namespace widgets {

void useProgramFonts()
{
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Times New Roman"),
                              QStringLiteral("Liberation Serif"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QApplication::setFont(formFont());
}

} // namespace widgets
