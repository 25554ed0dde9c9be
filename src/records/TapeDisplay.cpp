#include "records/TapeDisplay.h"

#include "dbase/Error.h"
#include "dbase/Table.h"
#include "widgets/Colors.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

using namespace tapebars;

namespace {

// Far beyond any pixel the arithmetic gives, near enough to zero that a
// left plus a width cannot overflow.
constexpr qint64 kFar = qint64(1) << 62;

// A field of the current row as read; a missing field, or a value the file
// holds damaged, gives the fallback (the refresh must not fail on every
// tick).
template <class T, class Read> T ReadField(const dbase::Field *field, T fallback, Read read)
{
    if (!field)
        return fallback;
    try {
        return read(*field);
    } catch (const dbase::Error &) {
        return fallback;
    }
}

// A number field as whole minutes; empty counts as 0.
qint64 MinutesOf(const dbase::Field *field)
{
    return ReadField(field, qint64(0),
                     [](const dbase::Field &f) { return WholeMinutes(f.asFloat()); });
}

void SetChecked(QCheckBox *box, bool checked)
{
    if (box && box->isChecked() != checked)
        box->setChecked(checked);
}

void SetEnabled(QWidget *widget, bool enabled)
{
    if (widget && widget->isEnabled() != enabled)
        widget->setEnabled(enabled);
}

} // namespace

// TTapeBar -------------------------------------------------------------------------

TTapeBar::TTapeBar(QWidget *widget, int maskLeft)
    : m_widget(widget), m_maskLeft(maskLeft), m_left(widget ? widget->x() : 0),
      m_width(widget ? widget->width() : 0)
{
}

void TTapeBar::SetLeft(qint64 left)
{
    m_left = left;
    Place();
}

void TTapeBar::SetWidth(qint64 width)
{
    m_width = width;
    Place();
}

void TTapeBar::Place()
{
    if (!m_widget)
        return;
    const qint64 left = std::clamp(m_left, -kFar, kFar);
    const qint64 right = left + std::clamp(m_width, qint64(0), kFar);
    const auto from = int(std::clamp(left, qint64(0), qint64(m_maskLeft)));
    const auto to = int(std::clamp(right, qint64(0), qint64(m_maskLeft)));
    const QRect shown(from, m_widget->y(), to - from, m_widget->height());
    if (m_widget->geometry() != shown)
        m_widget->setGeometry(shown);
}

// TTapeDisplay -----------------------------------------------------------------------

TTapeDisplay::TTapeDisplay(const TapeControls &controls, QObject *parent)
    : QObject(parent), m_controls(controls)
{
    setObjectName(QStringLiteral("TapeDisplay"));
    for (int n = 0; n < FilmCount; ++n) {
        m_position[n] = TTapeBar(controls.positionBars[n], PositionMaskLeft);
        m_segments[n] = TTapeBar(controls.segments[n], DistributionMaskLeft);
    }
    // The catalogue tables declare their fields, which then live as long as
    // the table: found once, read on every tick.
    if (dbase::Table *table = controls.table) {
        m_lentField = table->findField(QStringLiteral("PUJCENO"));
        for (int n = 0; n < FilmCount; ++n) {
            const QString number = QString::number(n + 1);
            m_fields[n] = {table->findField(QLatin1String("RYCHLOST") + number),
                           table->findField(QLatin1String("Z") + number),
                           table->findField(QLatin1String("K") + number),
                           table->findField(QLatin1String("DELKA") + number)};
        }
    }
}

TapeInputs TTapeDisplay::ReadInputs() const
{
    TapeInputs inputs;
    if (m_controls.length)
        inputs.lengthText = m_controls.length->text();
    inputs.editMode = m_controls.number && m_controls.number->isEnabled();
    inputs.cardEditing = m_controls.cardEditing && m_controls.cardEditing();
    inputs.lentMark =
        ReadField(m_lentField, QString(), [](const dbase::Field &f) { return f.asString(); });
    for (int n = 0; n < FilmCount; ++n) {
        const FilmFields &fields = m_fields[n];
        const bool sp =
            ReadField(fields.speed, false, [](const dbase::Field &f) { return f.asBoolean(); });
        inputs.films[n] = {sp, MinutesOf(fields.start), MinutesOf(fields.end),
                           MinutesOf(fields.length)};
    }
    return inputs;
}

void TTapeDisplay::Refresh()
{
    TapeInputs inputs = ReadInputs();
    if (m_last && *m_last == inputs)
        return;
    Show(Compute(inputs));
    m_last = std::move(inputs);
}

void TTapeDisplay::Show(const TapeView &view)
{
    SetEnabled(m_controls.back, view.backEnabled);
    if (m_controls.lentMark)
        widgets::setTextColor(m_controls.lentMark, view.lentColor);
    for (int n = 0; n < FilmCount; ++n) {
        SetChecked(m_controls.sp[n], view.sp[n]);
        SetChecked(m_controls.lp[n], !view.sp[n]);
    }
    for (int n = 0; n < FilmCount; ++n) {
        // Without bars every width is 0 and the lefts stay where they were.
        if (view.barsShown) {
            m_position[n].SetLeft(view.position[n].left);
            m_segments[n].SetLeft(view.distribution[n].left);
        }
        m_position[n].SetWidth(view.barsShown ? view.position[n].width : 0);
        m_segments[n].SetWidth(view.barsShown ? view.distribution[n].width : 0);
    }
}
