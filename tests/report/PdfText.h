#pragma once

// Reads a PDF's words with their boxes (pdftotext -bbox from poppler-utils),
// in millimetres from the sheet's top left corner, so tests can check what a
// report printed and where, without looking at pixels.

#include <QColor>
#include <QImage>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVector>
#include <cstdlib>

struct PdfWord
{
    int page = 0; // from 0
    QString text;
    QRectF rectMm;
};

inline QVector<PdfWord> pdfWords(const QString &pdfFile)
{
    QProcess process;
    process.start("pdftotext", {"-bbox", pdfFile, "-"});
    process.waitForFinished(60000);
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    QVector<PdfWord> words;
    static const QRegularExpression tag(
        R"re(<page [^>]*>|<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    int page = -1;
    constexpr double mmPerPt = 25.4 / 72.0;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith("<page")) {
            ++page;
            continue;
        }
        QString text = m.captured(5);
        text.replace("&amp;", "&")
            .replace("&lt;", "<")
            .replace("&gt;", ">")
            .replace("&quot;", "\"");
        const double x1 = m.captured(1).toDouble() * mmPerPt,
                     y1 = m.captured(2).toDouble() * mmPerPt;
        const double x2 = m.captured(3).toDouble() * mmPerPt,
                     y2 = m.captured(4).toDouble() * mmPerPt;
        words.append({page, text, QRectF(QPointF(x1, y1), QPointF(x2, y2))});
    }
    return words;
}

// One line of what pdfinfo tells of a PDF ("Pages", "Title", "Page size"),
// empty when it does not tell it.
inline QString pdfInfo(const QString &pdfFile, const QString &key)
{
    QProcess process;
    process.start("pdfinfo", {pdfFile});
    process.waitForFinished(60000);
    const QRegularExpression line(
        QStringLiteral("^%1:\\s+(.*)$").arg(QRegularExpression::escape(key)),
        QRegularExpression::MultilineOption);
    return line.match(QString::fromUtf8(process.readAllStandardOutput())).captured(1).trimmed();
}

inline int pdfPageCount(const QString &pdfFile)
{
    bool ok = false;
    const int pages = pdfInfo(pdfFile, QStringLiteral("Pages")).toInt(&ok);
    return ok ? pages : -1;
}

// The words of one page joined by blanks, in the order pdftotext reads them.
inline QString pdfPageText(const QVector<PdfWord> &words, int page)
{
    QStringList texts;
    for (const PdfWord &w : words)
        if (w.page == page)
            texts << w.text;
    return texts.join(' ');
}

// The first word with that text (on any page when page is -1).
inline const PdfWord *findPdfWord(const QVector<PdfWord> &words, const QString &text, int page = -1)
{
    for (const PdfWord &w : words)
        if (w.text == text && (page < 0 || w.page == page))
            return &w;
    return nullptr;
}

// The colour of a PDF page at a point in millimetres, from the page rendered
// at 96 dpi (pdftoppm); invalid when the page cannot be rendered.
inline QColor pdfColourAt(const QString &pdfFile, int page, double xMm, double yMm)
{
    QTemporaryDir dir;
    const QString prefix = dir.filePath("page");
    const QString number = QString::number(page + 1);
    QProcess process;
    process.start("pdftoppm",
                  {"-r", "96", "-png", "-f", number, "-l", number, "-singlefile", pdfFile, prefix});
    process.waitForFinished(60000);
    const QImage image(prefix + ".png");
    if (image.isNull())
        return {};
    return image.pixelColor(qRound(xMm * 96 / 25.4), qRound(yMm * 96 / 25.4));
}

// Colours compare within a few steps: the PDF's colour conversion may round.
inline bool closeColours(const QColor &a, const QColor &b)
{
    constexpr int steps = 8;
    return a.isValid() && b.isValid() && std::abs(a.red() - b.red()) <= steps &&
           std::abs(a.green() - b.green()) <= steps && std::abs(a.blue() - b.blue()) <= steps;
}
