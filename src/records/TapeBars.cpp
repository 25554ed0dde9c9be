/*
 * Turns a cassette's length text and each film's minutes into pixel spans: one position bar per
 * film, and one distribution bar that splits a common width among the films. All arithmetic is
 * integer, in ten-thousandths of a pixel, rounded half to even. Compute drives the rest: it parses
 * the length and builds both kinds of bar from it. In edit mode, or without a positive length, it
 * shows no bars.
 */
#include "records/TapeBars.h"

#include <algorithm>
#include <cmath>

namespace tapebars {

namespace {

// Ten-thousandths in one.
constexpr qint64 kUnit = 10'000;
// 1.7 pixels per per cent of the tape, in ten-thousandths, times the 100 of
// the per cent: the position scale is this divided by the length (by twice
// the length in LP).
constexpr qint64 kPositionFactor = 17'000 * 100;
constexpr qint64 kLpFactor = 2;

qint64 Minutes(qint64 value)
{
    return std::clamp(value, -MaxMinutes, MaxMinutes);
}

} // namespace

// Rounds num/den to the nearest integer, ties going to the even one, and works on the magnitude so
// that negatives mirror positives. 7/2 gives 3 rest 1, a tie with odd 3, so the result is 4; 5/2
// stays 2; -7/2 gives -4.
qint64 DivideHalfEven(qint64 num, qint64 den)
{
    Q_ASSERT(den > 0);
    const bool negative = num < 0;
    // |num| of the most negative value cannot be taken; no caller comes near.
    const qint64 magnitude = negative ? -num : num;
    qint64 quotient = magnitude / den;
    const qint64 rest = magnitude % den;
    // rest against den - rest rather than 2 x rest, which could overflow
    if (rest > den - rest || (rest == den - rest && quotient % 2 != 0))
        ++quotient;
    return negative ? -quotient : quotient;
}

qint64 WholeMinutes(double value)
{
    if (std::isnan(value))
        return 0;
    const double bound = double(MaxMinutes);
    value = std::clamp(value, -bound, bound);
    const double floor = std::floor(value);
    const double fraction = value - floor;
    auto whole = qint64(floor);
    if (fraction > 0.5 || (fraction == 0.5 && whole % 2 != 0))
        ++whole;
    return whole;
}

// Surrounding blanks and one leading plus are accepted. A minus, any other character, more than 18
// digits or a zero value give no length. "+0180" gives 180.
std::optional<qint64> CassetteLength(QStringView text)
{
    text = text.trimmed();
    if (text.startsWith(u'+'))
        text = text.mid(1);
    // 18 digits always fit in 64 bits
    if (text.isEmpty() || text.size() > 18)
        return std::nullopt;
    qint64 value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    if (value == 0)
        return std::nullopt;
    return value;
}

// For 180 minutes in SP this is 1,700,000 / 180, rounded to 9444; in LP the halved factor gives
// 4722.
qint64 PositionScale(qint64 length, bool sp)
{
    Q_ASSERT(length > 0);
    return DivideHalfEven(sp ? kPositionFactor : kPositionFactor / kLpFactor, length);
}

// Left and width are rounded separately. With scale 9444, start 30 and end 90 give left
// PositionOrigin + 28 (from 28.332) and width 57 (from 56.664).
Span PositionBarScale(qint64 length, qint64 start, qint64 end, bool sp)
{
    const qint64 scale = PositionScale(length, sp);
    start = Minutes(start);
    end = Minutes(end);
    return {.left = DivideHalfEven(PositionOrigin * kUnit + start * scale, kUnit),
            .width = DivideHalfEven((end - start) * scale, kUnit)};
}

qint64 DistributionScale(bool anySp)
{
    return anySp ? 48'000 : 24'000;
}

// Each width is rounded twice. With anySp, length 180 and a 90-minute film, 4,800,000 × 90 / 180 =
// 2,400,000, which becomes 240 pixels; without SP the same film gives 120.
std::array<qint64, FilmCount>
DistributionBarScale(qint64 length, const std::array<qint64, FilmCount> &lengths, bool anySp)
{
    Q_ASSERT(length > 0);
    // S x (film / (length / 100)) in ten-thousandths, then to a pixel
    const qint64 scale = DistributionScale(anySp) * 100;
    std::array<qint64, FilmCount> widths{};
    for (int n = 0; n < FilmCount; ++n)
        widths[n] = DivideHalfEven(DivideHalfEven(scale * Minutes(lengths[n]), length), kUnit);
    return widths;
}

// Acts only when the widths add up to more than DistributionTotal and the non-zero widths form one
// unbroken run from the first. The last width of that run is then cut to DistributionTotal minus
// the others. A zero between non-zero widths leaves everything unchanged.
void ClampDistribution(std::array<qint64, FilmCount> &widths)
{
    qint64 total = 0;
    for (qint64 width : widths)
        total += width;
    if (total <= DistributionTotal)
        return;
    // Each test sees what the earlier ones left; at most one can match.
    for (int k = 1; k <= FilmCount; ++k) {
        const bool filled = std::all_of(widths.begin(), widths.begin() + k,
                                        [](qint64 width) { return width != 0; });
        const bool emptyAfter =
            std::all_of(widths.begin() + k, widths.end(), [](qint64 width) { return width == 0; });
        if (!filled || !emptyAfter)
            continue;
        qint64 others = 0;
        for (int n = 0; n < FilmCount; ++n)
            if (n != k - 1)
                others += widths[n];
        widths[k - 1] = DistributionTotal - others;
    }
}

std::array<Span, FilmCount>
DistributionBar(qint64 length, const std::array<qint64, FilmCount> &lengths, bool anySp)
{
    std::array<qint64, FilmCount> widths = DistributionBarScale(length, lengths, anySp);
    std::array<Span, FilmCount> bar{};
    // Lefts are laid out from the unclamped widths, each film starting where the previous one
    // ends; clamping afterwards alters only widths.
    qint64 left = DistributionOrigin;
    for (int n = 0; n < FilmCount; ++n) {
        bar[n].left = left;
        left += widths[n];
    }
    ClampDistribution(widths);
    for (int n = 0; n < FilmCount; ++n)
        bar[n].width = widths[n];
    return bar;
}

// Red only for text equal to LentText; an empty mark or any other text is gray.
QColor LentMarkColor(QStringView mark)
{
    return mark == QStringView(LentText) ? QColor(255, 0, 0) : QColor(128, 128, 128);
}

// backEnabled and the SP flags are set in every case. Positions and the distribution stay
// default-valued whenever barsShown is false.
TapeView Compute(const TapeInputs &inputs)
{
    TapeView view;
    view.backEnabled = !inputs.cardEditing;
    view.lentColor = LentMarkColor(inputs.lentMark);
    bool anySp = false;
    for (int n = 0; n < FilmCount; ++n) {
        view.sp[n] = inputs.films[n].sp;
        anySp = anySp || view.sp[n];
    }
    const std::optional<qint64> length =
        inputs.editMode ? std::nullopt : CassetteLength(inputs.lengthText);
    view.barsShown = length.has_value();
    if (!length)
        return view;

    std::array<qint64, FilmCount> lengths{};
    for (int n = 0; n < FilmCount; ++n) {
        const FilmValues &film = inputs.films[n];
        view.position[n] = PositionBarScale(*length, film.start, film.end, film.sp);
        lengths[n] = film.length;
    }
    view.distribution = DistributionBar(*length, lengths, anySp);
    return view;
}

} // namespace tapebars
