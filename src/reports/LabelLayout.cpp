/*
 * Builds the layout that the spine and body labels share. The constructor names the report and
 * adds its one detail band. AddSlots creates every slot's elements on that band and records them
 * in m_slots; MoveSlot and HideSlotAbove later move those same elements for each cassette.
 * AppendSlotDataTexts reads m_slots, so it appends nothing unless AddSlots has run first.
 */
#include "reports/LabelLayout.h"

using namespace report;

TLabelLayout::TLabelLayout(const QString &name, int bandHeight, QObject *parent) : Report(parent)
{
    setObjectName(name);
    DetailBand1 = addBand(BandKind::Detail, bandHeight, QStringLiteral("DetailBand1"));
}

void TLabelLayout::AddSlots(const QList<DesignRow> &rows, bool opaqueTitles)
{
    AddSlots(rows, opaqueTitles, {{218, 23}, 19});
}

void TLabelLayout::AddSlots(const QList<DesignRow> &rows, bool opaqueTitles,
                            const TitleDesign &titles)
{
    // Builds an element or field name from a prefix and the slot number from 1; for example,
    // name("FILM", 3) gives "FILM3".
    const auto name = [](const char *prefix, int k) {
        return QLatin1String(prefix) + QString::number(k);
    };
    // Called either before or after the length rows, depending on opaqueTitles. Each title is
    // bound to the field FILM<k> and stored in its slot.
    const auto addTitles = [&] {
        for (int k = 1; k <= rows.size(); ++k) {
            DBText *title =
                DetailBand1->addDBText(name("N", k), QRect(rows[k - 1].title, titles.size),
                                       name("FILM", k), times(titles.pixelSize, true));
            title->setTransparent(!opaqueTitles);
            m_slots[k - 1].title = title;
        }
    };
    // Sizing m_slots first lets each of the loops below fill one member of every slot by index, so
    // all pictures are created before any caption.
    m_slots.resize(rows.size());
    for (int k = 1; k <= rows.size(); ++k)
        m_slots[k - 1].picture =
            DetailBand1->addImage(name("O", k), QRect(rows[k - 1].picture, QSize(47, 36)));
    if (opaqueTitles)
        addTitles();
    for (int k = 1; k <= rows.size(); ++k)
        m_slots[k - 1].caption =
            DetailBand1->addLabel(name("L", k), QRect(rows[k - 1].caption, QSize(34, 15)),
                                  QStringLiteral("Délka :"), times(11));
    for (int k = 1; k <= rows.size(); ++k)
        m_slots[k - 1].length = DetailBand1->addDBText(
            name("D", k), QRect(rows[k - 1].length, QSize(19, 15)), name("DELKA", k), times(11));
    for (int k = 1; k <= rows.size(); ++k)
        m_slots[k - 1].unit =
            DetailBand1->addLabel(name("M", k), QRect(rows[k - 1].unit, QSize(22, 15)),
                                  QStringLiteral("min."), times(11));
    if (!opaqueTitles)
        addTitles();
}

// The column gives every element its left edge, and three tops place it vertically: caption,
// length and unit share lengthTop. k counts from 1 and must lie within 1..SlotCount(), since
// FilmSlot indexes k - 1 directly.
void TLabelLayout::SetSlot(int k, const Column &column, int pictureTop, int titleTop, int lengthTop)
{
    const Slot &slot = FilmSlot(k);
    slot.picture->setPosition(column.picture, pictureTop);
    slot.title->setPosition(column.title, titleTop);
    slot.caption->setPosition(column.caption, lengthTop);
    slot.length->setPosition(column.length, lengthTop);
    slot.unit->setPosition(column.unit, lengthTop);
}

void TLabelLayout::MoveSlot(int k, const Column &column, int top)
{
    // For example, top 38 puts the picture at 38, the title at 39 and the length row at 58.
    SetSlot(k, column, top, top + 1, top + 20);
}

void TLabelLayout::HideSlotAbove(int k, const Column &column, int top)
{
    SetSlot(k, column, top, top, top);
}

void TLabelLayout::AppendSlotDataTexts()
{
    // With four slots this appends N1..N4 and then D1..D4, the order in which a preparation binds
    // them.
    for (const Slot &slot : m_slots)
        m_dataTexts.append(slot.title);
    for (const Slot &slot : m_slots)
        m_dataTexts.append(slot.length);
}
