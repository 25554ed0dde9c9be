#pragma once

// Which film rows a cassette's label or card shows: shared by the spine and
// body labels and the index cards.

#include <QList>

class TDatabaze1Dialog;

// The films a layout prints, from the record window's title edits.
struct FilmRows
{
    // The case of the layout: the highest slot (1 to the layout's slot
    // count) whose title is filled; 0 when no slot's title is.
    int films = 0;
    // Slot k (from 1) is shown[k - 1]: a slot up to `films` whose title is
    // empty is hidden the way the layout hides a slot, and so is every slot
    // above `films`.
    QList<bool> shown;

    bool Shown(int slot) const { return slot >= 1 && slot <= shown.size() && shown[slot - 1]; }
};

// The rows for a layout of `slotCount` film slots, from whether each title is
// filled (filled[k - 1] for title k; titles beyond `slotCount` play no part, and
// titles missing from the list count as empty). Every slot of the layout gets
// a state, so an output sets every film row and nothing an earlier cassette
// left counts.
FilmRows ChooseFilmRows(const QList<bool> &filled, int slotCount);

// Whether the title edits J1 .. Jcount of a record window are filled, as the
// window shows them.
QList<bool> FilledTitles(const TDatabaze1Dialog *window, int count);
