// The genre table: captions, picture files and the order of the lists.
#include "core/GenreSymbols.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

// The table's own order is not the listed order: index 0 is "Akční film" but index 29 is "Domácí
// video". So GenreNumber gives a number that is not the caption's place in GenreCaptions, e.g. 6
// for "Drama".
TEST(GenreSymbols, CaptionsFilesAndListOrder)
{
    // The genre boxes and the filter menu list the captions in this order.
    const QStringList listed = {"Akční film",
                                "Animovaný film",
                                "Bojový film",
                                "Dětský film",
                                "Dobrodružný film",
                                "Dokumentární film",
                                "Domácí video",
                                "Drama",
                                "Erotický film",
                                "Historický film",
                                "Horor",
                                "Hudební film",
                                "Katastrofický film",
                                "Komedie",
                                "Koncert",
                                "Pohádka",
                                "Přírodopisný film",
                                "Psychologický film",
                                "Publicistika",
                                "Rodinný film",
                                "Romantický film",
                                "Sci-Fi",
                                "Seriál",
                                "Situační komedie",
                                "Sport",
                                "Telenovela",
                                "Thriller",
                                "Válečný film",
                                "Western",
                                "Zábavný pořad"};
    EXPECT_EQ(GenreCaptions(), listed);
    EXPECT_EQ(GenreSymbols[0].caption, u"Akční film");
    EXPECT_EQ(GenreSymbols[29].caption, u"Domácí video");
    EXPECT_EQ(GenreNumber(u"Drama"), 6);
    EXPECT_EQ(GenreNumber(u"Bojový film"), 28);

    // A file name is the caption's first word without diacritics, but for
    // three genres.
    const QHash<QString, QString> exceptions = {
        {"Sci-Fi", "Scifi.bmp"}, {"Situační komedie", "Sitkom.bmp"}, {"Domácí video", "Home.bmp"}};
    // Each caption's picture file name is checked against an expected name, built as described
    // above or taken from the three exceptions.
    for (const GenreSymbol &genre : GenreSymbols) {
        const QString caption = genre.caption.toString();
        QString expected = exceptions.value(caption);
        if (expected.isEmpty()) {
            // Form D splits each accented letter into its base letter and a combining mark.
            // Removing everything but ASCII letters then drops the marks, so "Akční" becomes
            // "Akcni.bmp".
            QString word = caption.section(' ', 0, 0).normalized(QString::NormalizationForm_D);
            word.remove(QRegularExpression("[^A-Za-z]"));
            expected = word + ".bmp";
        }
        EXPECT_EQ(genre.fileName.toString(), expected) << caption.toStdString();
    }
}

// GenreNumber returns 0 for any text that is not exactly a caption. A different letter case, a
// space before or after, a prefix of a caption or an empty string all give 0.
TEST(GenreSymbols, CaptionsMatchOnlyExactly)
{
    for (const char *text : {"drama", "Drama ", " Drama", "DRAMA", "Sci-fi", "", "Dokument"})
        EXPECT_EQ(GenreNumber(QString::fromUtf8(text)), 0) << text;
}
