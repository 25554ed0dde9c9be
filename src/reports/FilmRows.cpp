/*
 * Works out which film slots a layout shows, from the filled state of the window's title edits.
 */
#include "reports/FilmRows.h"

#include "records/Databaze1.h"

#include <QLineEdit>

FilmRows ChooseFilmRows(const QList<bool> &filled, int slotCount)
{
    FilmRows rows;
    rows.shown.fill(false, qMax(slotCount, 0));
    // Example: filled {true, false, true} with slotCount 4 gives shown {true, false, true, false}
    // and films 3; a negative slotCount gives an empty list.
    for (int k = 1; k <= slotCount && k <= filled.size(); ++k) {
        rows.shown[k - 1] = filled[k - 1];
        if (filled[k - 1])
            rows.films = k;
    }
    return rows;
}

QList<bool> FilledTitles(const TDatabaze1Dialog *window, int count)
{
    QList<bool> filled;
    for (int k = 1; k <= count; ++k) {
        const auto *title = window->Component<QLineEdit>(QStringLiteral("J%1").arg(k));
        filled.append(title && !title->text().isEmpty());
    }
    return filled;
}
