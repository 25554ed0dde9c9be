#pragma once

#include <QString>

#include <array>
#include <optional>

// The lengths a save reads from the record window, as the window shows them.

// A whole number as typed into a length edit: decimal digits with an
// optional sign, within 32 bits; an empty text is 0. Anything else (a
// fractional "90,5", a lone "-", blanks inside) throws dbase::Error
// "'<text>' is not a valid integer value".
qint32 WholeNumber(const QString &text);

// RecalculateFreeTime, the minutes of the tape still free: the tape length,
// doubled when no film is recorded in SP (an empty speed is not SP), minus
// the seven film lengths (an empty one counts 0). No value when the tape
// length is empty. The film lengths are converted first, then the tape
// length; the first that is not a whole number throws as WholeNumber does.
// Computed in 64 bits: no lengths of 32 bits overflow it.
std::optional<qint64> RecalculateFreeTime(const QString &tapeLength,
                                          const std::array<QString, 7> &filmLengths,
                                          const std::array<bool, 7> &sp);

// Whether a whole number fits a numeric column of that width (its digits
// and sign; the engine drops the decimal places a whole number does not
// need). The same range the engine refuses beyond.
bool FitsNumberColumn(qint64 value, int width);
