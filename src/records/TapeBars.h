#pragma once

#include <QColor>
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <array>
#include <optional>

// The arithmetic behind what a record window derives from the current row on
// every refresh: where each film lies on the tape (the position bars U1..U7),
// how the films share the tape (the distribution bar PO1..PO7), the SP/LP
// boxes, the colour of the lent mark and whether the loan card's "Zpět" can
// be pressed. Pure functions of their arguments, so that every case can be
// checked by numbers.
//
// Scales are four-place decimals held as whole ten-thousandths and rounded
// to the nearest, an exact half to the even neighbour, as the currency
// arithmetic the program has always drawn with: binary floating point would
// move an exact half (16.5 must become 16) one way or the other by chance.
// Everything is 64-bit; minutes are bounded (MaxMinutes) so that no product
// can overflow.
namespace tapebars {

inline constexpr int FilmCount = 7;

// A whole number of minutes read from a number field lies within this bound:
// a trillion minutes is far beyond any tape and keeps every product of the
// arithmetic below within 64 bits.
inline constexpr qint64 MaxMinutes = 1'000'000'000'000;

// x of the start of the tape in a film's start/end box, and the x where the
// panel right of the position frame begins.
inline constexpr qint64 PositionOrigin = 8;
inline constexpr int PositionMaskLeft = 179;
// Left of the first distribution segment, the width that stands for the
// whole tape, and the x where the panel right of the distribution frame
// begins.
inline constexpr qint64 DistributionOrigin = 9;
inline constexpr qint64 DistributionTotal = 480;
inline constexpr int DistributionMaskLeft = 490;

// The lent mark's text while the cassette has a loan card.
inline constexpr char16_t LentText[] = u"Půjčeno";

// num / den rounded to the nearest whole number, an exact half to the even
// one; den must be positive.
qint64 DivideHalfEven(qint64 num, qint64 den);

// A number field read as whole minutes: the nearest whole number, an exact
// half to the even one (90.5 is 90, 91.5 is 92); not a number counts as 0;
// bounded to +-MaxMinutes.
qint64 WholeMinutes(double value);

// The cassette length as its edit shows it, when bars can be drawn from it:
// a whole number of minutes above 0. Empty text, 0, a negative, fractional or
// otherwise unreadable length gives nothing (the bars are then empty).
std::optional<qint64> CassetteLength(QStringView text);

// A bar's place in its frame's parent, in pixels.
struct Span
{
    qint64 left = 0;
    qint64 width = 0;
    bool operator==(const Span &) const = default;
};

// Pixels per minute of the position bars in ten-thousandths: 1.7 divided by
// the hundredth of the tape (twice the tape in LP), to four places.
qint64 PositionScale(qint64 length, bool sp);

// The position bar of a film from start to end on a tape of the given length
// (> 0): width (end - start) x scale and left 8 + start x scale, each rounded
// to a whole pixel. The width may come out 0 or negative.
Span PositionBarScale(qint64 length, qint64 start, qint64 end, bool sp);

// Pixels per per cent of the tape in ten-thousandths: 4.8 when any film is
// SP (480 pixels for the tape), else 2.4 (480 pixels for twice the tape).
qint64 DistributionScale(bool anySp);

// The seven segment widths: the scale times the film's share of the tape
// (its length per hundredth of the tape) to four places, then to a whole
// pixel. An empty film takes no room.
std::array<qint64, FilmCount>
DistributionBarScale(qint64 length, const std::array<qint64, FilmCount> &lengths, bool anySp);

// Brings segments that together exceed 480 pixels back to 480: when films 1
// to k are filled and k+1 to 7 empty, film k gets what the others leave
// (which may be 0 or less). A gap in the run (film 1 empty, or an empty
// film between filled ones) leaves the widths as they are.
void ClampDistribution(std::array<qint64, FilmCount> &widths);

// The distribution bar laid out: segments end to end from x 9, each next
// left chained from the computed width, then the clamp (lefts stay).
std::array<Span, FilmCount>
DistributionBar(qint64 length, const std::array<qint64, FilmCount> &lengths, bool anySp);

// Red while the cassette is lent (the mark reads exactly "Půjčeno"),
// otherwise grey.
QColor LentMarkColor(QStringView mark);

// What one refresh reads: the current row's values (whole minutes, the
// speed with empty as LP, the lent mark) and the state of the window.
struct FilmValues
{
    bool sp = false;
    qint64 start = 0;
    qint64 end = 0;
    qint64 length = 0;
    bool operator==(const FilmValues &) const = default;
};

struct TapeInputs
{
    QString lengthText;       // the cassette length as its edit shows it
    bool editMode = false;    // the cassette-number edit is enabled
    bool cardEditing = false; // the loan card is being edited
    QString lentMark;
    std::array<FilmValues, FilmCount> films{};
    bool operator==(const TapeInputs &) const = default;
};

// What one refresh shows. Without bars (edit mode, or no usable length)
// every width is 0 and the lefts stay where they were.
struct TapeView
{
    bool backEnabled = true;
    QColor lentColor;
    std::array<bool, FilmCount> sp{}; // the LP box shows the opposite
    bool barsShown = false;
    std::array<Span, FilmCount> position{};
    std::array<Span, FilmCount> distribution{};
};

TapeView Compute(const TapeInputs &inputs);

} // namespace tapebars
