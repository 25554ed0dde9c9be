#pragma once

// What the spine and body labels share: A4 with one detail band printed once
// per output, up to five film slots of five elements each (genre symbol,
// title, "Délka :", length, "min."), and the data-bound texts that the label
// preparation binds to the chosen catalogue table.

#include "report/Report.h"

#include <QList>

struct FilmRows;

class TLabelLayout : public report::Report
{
    Q_OBJECT
public:
    // The five elements of one film slot.
    struct Slot
    {
        report::Image *picture; // O<k>
        report::DBText *title;  // N<k>, FILM<k>
        report::Label *caption; // L<k>, "Délka :"
        report::DBText *length; // D<k>, DELKA<k>
        report::Label *unit;    // M<k>, "min."
    };
    // The left edges of a slot's five elements.
    struct Column
    {
        int picture, title, caption, length, unit;
    };

    int SlotCount() const { return int(m_slots.size()); }
    // Slot k, from 1.
    const Slot &FilmSlot(int k) const { return m_slots[k - 1]; }
    // The data-bound texts in the order a preparation binds them.
    QList<report::DBText *> DataTexts() const { return m_dataTexts; }

    // Places the film rows of a cassette: every element of every slot gets a
    // position, a shown row by the layout's case, a hidden one off the page.
    virtual void PlaceFilmRows(const FilmRows &rows) = 0;

protected:
    TLabelLayout(const QString &name, int bandHeight, QObject *parent);
    // The design positions of a slot's five elements.
    struct DesignRow
    {
        QPoint picture, title, caption, length, unit;
    };
    // The box and font size of a slot's title.
    struct TitleDesign
    {
        QSize size;
        int pixelSize;
    };
    // Adds the film slots 1, 2, .. (elements O<k> .. M<k>) at their design
    // positions, kind by kind. A title box reaches into its length row: an
    // opaque title goes before the length rows, which then cover its foot;
    // a transparent one after them, so that its descenders show. Titles
    // are 218 x 23 at 19 px unless told otherwise.
    void AddSlots(const QList<DesignRow> &rows, bool opaqueTitles);
    void AddSlots(const QList<DesignRow> &rows, bool opaqueTitles, const TitleDesign &titles);
    // Moves the five elements of slot k to a column, with the picture's top
    // at `top`: the title one pixel lower, the length row 20 pixels lower.
    void MoveSlot(int k, const Column &column, int top);
    // Moves every element of slot k to the column at one top: off the page.
    void HideSlotAbove(int k, const Column &column, int top);

    void SetSlot(int k, const Column &column, int pictureTop, int titleTop, int lengthTop);
    // Appends the slots' titles, then their lengths, to the data-bound texts.
    void AppendSlotDataTexts();

    report::Band *DetailBand1;
    QList<Slot> m_slots;
    QList<report::DBText *> m_dataTexts;
};
