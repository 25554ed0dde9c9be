#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

namespace dbase::detail {

enum class Parsed { Empty, Number, Invalid };

// A number as a numeric column stores it: blanks around, an optional sign,
// digits with '.' (or ',' from some writers) and an optional exponent.
Parsed parseStoredNumber(const char *bytes, int size, double &value);
// The shortest decimal text of a stored number with the given decimal point;
// empty for an empty column. False when the bytes are not a number.
// 'hasPoint' says whether the text holds the point. 'out' is written in
// place when nobody else holds it (see reuseFor()).
bool storedNumberText(const char *bytes, int size, QChar point, QString &out, bool &hasPoint);
// The shortest decimal text of a value.
QString numberText(double value, QChar point);

// Text a user typed: blanks around, an optional sign, digits with the
// locale's decimal point (or '.'), an optional exponent.
bool parseUserNumber(QStringView text, QChar point, double &value);
// Decimal digits with an optional sign.
bool parseUserInteger(QStringView text, qint64 &value);

// Writes a value right-aligned into width bytes: with the column's own
// decimals when that is exact, else in its shortest form, else rounded to
// the places that fit. False when the whole part does not fit.
bool formatNumber(double value, int width, int decimals, char *out);

} // namespace dbase::detail
