#pragma once

#include "records/TapeBars.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
namespace dbase {
class Field;
class Table;
} // namespace dbase

// One bar of the tape, drawn by a filled widget of the form. The bar keeps
// the left and the width the arithmetic gave it (64-bit, anywhere, of any
// sign) and the widget shows only what of it lies between its parent's left
// edge and the panel that masks the strip right of the frame: a bar past the
// frame ends there, and a bar of width 0 or less shows nothing. The widget
// is moved only when what it shows changes.
class TTapeBar
{
public:
    TTapeBar() = default;
    // maskLeft: the x in the widget's parent where the masking panel begins.
    TTapeBar(QWidget *widget, int maskLeft);

    qint64 Left() const { return m_left; }
    qint64 Width() const { return m_width; }
    void SetLeft(qint64 left);
    void SetWidth(qint64 width);
    QWidget *Widget() const { return m_widget; }

private:
    void Place();

    QPointer<QWidget> m_widget;
    int m_maskLeft = 0;
    qint64 m_left = 0;
    qint64 m_width = 0;
};

// The controls of a record window that the tape refresh reads and writes.
struct TapeControls
{
    dbase::Table *table = nullptr;                             // the window's catalogue table
    QLineEdit *length = nullptr;                               // DELKA1, the cassette length
    QWidget *number = nullptr;                                 // C1: enabled exactly in edit mode
    std::function<bool()> cardEditing;                         // the loan card is being edited
    QLabel *lentMark = nullptr;                                // RXLabel1
    QWidget *back = nullptr;                                   // TD7, the loan card's "Zpět"
    std::array<QCheckBox *, tapebars::FilmCount> sp{};         // CB1, CB3 .. CB13
    std::array<QCheckBox *, tapebars::FilmCount> lp{};         // CB2, CB4 .. CB14
    std::array<QWidget *, tapebars::FilmCount> positionBars{}; // U1 .. U7
    std::array<QWidget *, tapebars::FilmCount> segments{};     // PO1 .. PO7
};

// The refresh of the tape bars, the SP/LP boxes, the lent mark and the
// loan card's "Zpět" of one record window. Refresh runs on every tick of the
// window's timer; it reads the current row and the window's state and
// changes nothing when they are as on the tick before, so an idle window
// costs a few field reads per tick.
class TTapeDisplay : public QObject
{
    Q_OBJECT
public:
    TTapeDisplay(const TapeControls &controls, QObject *parent = nullptr);

    void Refresh();

    // What Refresh reads: the row's values and the window's state.
    tapebars::TapeInputs ReadInputs() const;

    // Film n = 1 .. 7.
    const TTapeBar &PositionBar(int film) const { return m_position[film - 1]; }
    const TTapeBar &Segment(int film) const { return m_segments[film - 1]; }

private:
    void Show(const tapebars::TapeView &view);

    struct FilmFields
    {
        dbase::Field *speed = nullptr, *start = nullptr, *end = nullptr, *length = nullptr;
    };

    TapeControls m_controls;
    dbase::Field *m_lentField = nullptr;
    std::array<FilmFields, tapebars::FilmCount> m_fields{};
    std::array<TTapeBar, tapebars::FilmCount> m_position;
    std::array<TTapeBar, tapebars::FilmCount> m_segments;
    std::optional<tapebars::TapeInputs> m_last;
};
