#pragma once

// Reading an index card's PDF: its words by text and the tops of its titles
// ("Titul1" ..) in one column.

#include "PdfText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

// A word's box may reach this far past its element's box (font ascent and
// descent), in millimetres.
constexpr double CardSlack = 1.0;

inline QVector<PdfWord> WordsNamed(const QVector<PdfWord> &words, const QString &text)
{
    QVector<PdfWord> found;
    for (const PdfWord &w : words)
        if (w.text == text)
            found << w;
    return found;
}

// Tops of the titles whose left edge lies at leftMm, top to bottom.
inline QList<double> TitleTops(const QVector<PdfWord> &words, double leftMm)
{
    QList<double> tops;
    for (const PdfWord &w : words)
        if (w.text.startsWith(QLatin1String("Titul")) &&
            std::abs(w.rectMm.left() - leftMm) < CardSlack)
            tops << w.rectMm.top();
    std::sort(tops.begin(), tops.end());
    return tops;
}

inline void ExpectTops(const QList<double> &actual, const QList<double> &expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (int i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], CardSlack) << i;
}
