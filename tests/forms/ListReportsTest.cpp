// The two list layouts, generated from real tables and read back from PDF:
// the list by cassette number and the alphabetical film list with its genre
// filter and its full and short forms.
#include "PdfText.h"
#include "PrintStop.h"
#include "RecordsFixture.h"
#include "reports/TiskCisla.h"
#include "reports/TiskFilmy.h"

#include <QLocale>

namespace {

// Millimetres per pixel at 96 dots per inch. For example, 20 px is about 5.29 mm and 155 px about
// 41.0 mm.
constexpr double px = 25.4 / 96;

// One row of the auxiliary table. The director, actors and length default to empty text.
struct Film
{
    QString title;
    QString genre;
    int cassette;
    QString director = {};
    QString actors = {};
    QString length = {};
};

class ListReports : public RecordsFixture
{
protected:
    void SetUp() override
    {
        RecordsFixture::SetUp();
        cisla = std::make_unique<TTiskCislaDialog>();
        filmy = std::make_unique<TTiskFilmyDialog>();
    }
    void TearDown() override
    {
        filmy.reset();
        cisla.reset();
        RecordsFixture::TearDown();
    }

    // A catalogue whose cassettes carry the given films in slots 1 onwards.
    void WriteCassettes(const QString &baseName, const QList<QPair<int, QStringList>> &cassettes)
    {
        // Both the table and its memo file are removed first, so nothing from the fixture's own
        // files survives the rewrite.
        const QString path = DataPath(baseName + QStringLiteral(".dbf"));
        QFile::remove(path);
        QFile::remove(DataPath(baseName + QStringLiteral(".dbt")));
        dbase::Table table;
        CreateDataTable(table, baseName + QStringLiteral(".dbf"), layout::cassette());
        for (const auto &[number, titles] : cassettes) {
            table.append();
            table.fieldByName(QStringLiteral("CISLO")).setAsInteger(number);
            // Every cassette gets a length of 240 and a remainder of 15. Each filled slot gets the
            // genre Drama and a length of 90 plus its slot, so slot 1 has 91.
            table.fieldByName(QStringLiteral("DELKA")).setAsInteger(240);
            table.fieldByName(QStringLiteral("ZBYTEK")).setAsInteger(15);
            for (int slot = 1; slot <= titles.size(); ++slot) {
                const QString k = QString::number(slot);
                table.fieldByName("FILM" + k).setAsString(titles[slot - 1]);
                table.fieldByName("DRUH" + k).setAsString(QStringLiteral("Drama"));
                table.fieldByName("DELKA" + k).setAsInteger(90 + slot);
            }
            table.post();
        }
        table.close();
    }

    void WriteFilms(const QList<Film> &films)
    {
        const QString path = DataPath(QStringLiteral("VideoI.dbf"));
        // Table5 is closed before the file is removed and recreated.
        module->Table5->close();
        QFile::remove(path);
        QFile::remove(DataPath(QStringLiteral("VideoI.dbt")));
        dbase::Table table;
        CreateDataTable(table, QStringLiteral("VideoI.dbf"), layout::auxiliary());
        for (const Film &film : films) {
            table.append();
            table.fieldByName(QStringLiteral("JMENO")).setAsString(film.title);
            table.fieldByName(QStringLiteral("DRUH")).setAsString(film.genre);
            table.fieldByName(QStringLiteral("CISLO")).setAsInteger(film.cassette);
            table.fieldByName(QStringLiteral("REZIE")).setAsString(film.director);
            table.fieldByName(QStringLiteral("HEREC")).setAsString(film.actors);
            table.fieldByName(QStringLiteral("DELKA")).setAsString(film.length);
            table.post();
        }
        table.close();
    }

    // A preview, sent to a PDF file by the report layer's test facility, so
    // the after-preview handler runs as it does for the user.
    QVector<PdfWord> Pdf(report::Report &report)
    {
        // Each call gets a fresh folder (pdf1, pdf2, …), so the one-file check sees only this
        // preview's output.
        const QString pdfFolder = folder.filePath(QStringLiteral("pdf%1").arg(++outputs));
        // The variable is set only around the preview, so later output is not redirected.
        qputenv("KAZETOVNA_REPORT_PDF_DIR", pdfFolder.toLocal8Bit());
        report.preview();
        qunsetenv("KAZETOVNA_REPORT_PDF_DIR");
        const QStringList files = QDir(pdfFolder).entryList({QStringLiteral("*.pdf")});
        // On failure, pages keeps the count from the previous call.
        if (files.size() != 1) {
            ADD_FAILURE() << "expected one PDF, found " << files.size();
            return {};
        }
        const QString file = QDir(pdfFolder).filePath(files.first());
        pages = pdfPageCount(file);
        return pdfWords(file);
    }

    // The returned pointers point into words and are valid only while that vector lives unchanged.
    static QVector<const PdfWord *> All(const QVector<PdfWord> &words, const QString &text)
    {
        QVector<const PdfWord *> found;
        for (const PdfWord &w : words)
            if (w.text == text)
                found << &w;
        return found;
    }

    std::unique_ptr<TTiskCislaDialog> cisla;
    std::unique_ptr<TTiskFilmyDialog> filmy;
    // Numbers the output folders.
    int outputs = 0;
    // The page count of the last PDF that Pdf read.
    int pages = 0;
};

TEST_F(ListReports, NumberListHasSixCassettesAPageWithHeaderAndFooter)
{
    QList<QPair<int, QStringList>> cassettes;
    // Eight cassettes with six to a page give six blocks on page 0 and two on page 1, counted
    // below by their "Délka" labels.
    for (int n = 1; n <= 8; ++n)
        cassettes.append({n, {QStringLiteral("Film")}});
    WriteCassettes(QStringLiteral("VideoS"), cassettes);
    module->Table1->open();
    cisla->BindTo(module->Table1);
    const auto words = Pdf(*cisla);
    ASSERT_EQ(pages, 2);

    // The title is looked for on page 0 only; the date, footer and page number are checked on both
    // pages.
    const PdfWord *title = findPdfWord(words, QStringLiteral("Číselný"), 0);
    ASSERT_TRUE(title);
    EXPECT_NEAR(title->rectMm.left(), 64.0, 1);
    EXPECT_NEAR(title->rectMm.top(), 10.3, 1);
    for (int page = 0; page < 2; ++page) {
        SCOPED_TRACE(page);
        const PdfWord *date = findPdfWord(words, QStringLiteral("Aktuální"), page);
        ASSERT_TRUE(date);
        EXPECT_NEAR(date->rectMm.left(), 11.6, 1);
        EXPECT_NEAR(date->rectMm.top(), 18.5, 1);
        const PdfWord *footer = findPdfWord(words, QStringLiteral("Strana"), page);
        ASSERT_TRUE(footer);
        EXPECT_NEAR(footer->rectMm.left(), 11.6, 1);
        EXPECT_NEAR(footer->rectMm.top(), 281.4, 1);
        // The page's own number, 1 or 2, must appear on it.
        const PdfWord *number = findPdfWord(words, QString::number(page + 1), page);
        ASSERT_TRUE(number);
    }
    int firstPage = 0, secondPage = 0;
    for (const PdfWord *w : All(words, QStringLiteral("Délka")))
        ++(w->page == 0 ? firstPage : secondPage);
    EXPECT_EQ(firstPage, 6);
    EXPECT_EQ(secondPage, 2);
}

TEST_F(ListReports, NumberListOrdersByNumberAndFillsOnlyTheRowsWithFilms)
{
    // Written in the order 5, 2, 9; the report must list 2, 5, 9.
    WriteCassettes(QStringLiteral("VideoS"), {{5, {QStringLiteral("Pátá")}},
                                              {2, {QStringLiteral("Alfa"), QStringLiteral("Beta")}},
                                              {9, {QStringLiteral("Devátá")}}});
    module->Table1->open();
    cisla->BindTo(module->Table1);
    const auto words = Pdf(*cisla);
    ASSERT_EQ(pages, 1);

    // The cassette numbers sit centred in their 155-pixel box of each block.
    const double blockTops[3] = {25.6, 65.8, 106.0};
    const char *numbers[3] = {"2", "5", "9"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(numbers[i]);
        bool found = false;
        // The box runs from 10.8 mm to 51.8 mm, which is 155 px ≈ 41.0 mm, with 1 mm of slack at
        // each side.
        for (const PdfWord *w : All(words, QString::fromLatin1(numbers[i])))
            if (w->rectMm.left() > 10.8 - 1 && w->rectMm.right() < 51.8 + 1 &&
                std::abs(w->rectMm.top() - blockTops[i]) < 3)
                found = true;
        EXPECT_TRUE(found);
    }
    // Cassette 2's two titles on rows 1 and 2 at x 53.1; "min." on all seven.
    const PdfWord *alfa = findPdfWord(words, QStringLiteral("Alfa"));
    const PdfWord *beta = findPdfWord(words, QStringLiteral("Beta"));
    ASSERT_TRUE(alfa && beta);
    EXPECT_NEAR(alfa->rectMm.left(), 53.1, 1);
    // Consecutive rows are 20 px ≈ 5.29 mm apart.
    EXPECT_NEAR(beta->rectMm.top() - alfa->rectMm.top(), 20 * px, 0.3);
    const auto units = All(words, QStringLiteral("min."));
    // Three blocks of seven rows give 21 units.
    EXPECT_EQ(units.size(), 21);
    for (const PdfWord *w : units)
        EXPECT_NEAR(w->rectMm.left(), 191.5, 1);
    // The walk leaves the table on its last cassette.
    EXPECT_EQ(module->Table1->fieldByName(QStringLiteral("CISLO")).asInteger(), 9);
}

TEST_F(ListReports, NumberListReadsOnlyTheTableItWasLastBoundTo)
{
    WriteCassettes(QStringLiteral("VideoS"), {{1, {QStringLiteral("Jednička")}}});
    WriteCassettes(QStringLiteral("Video2"), {{3, {QStringLiteral("Trojka")}}});
    module->Table1->open();
    module->Table3->open();
    cisla->BindTo(module->Table1);
    // The output bound to Table1 is made and discarded; only the binding that follows may count.
    Pdf(*cisla);
    cisla->BindTo(module->Table3);
    const auto words = Pdf(*cisla);
    EXPECT_TRUE(findPdfWord(words, QStringLiteral("Trojka")));
    EXPECT_FALSE(findPdfWord(words, QStringLiteral("Jednička")));
}

TEST_F(ListReports, FilmListOrdersTitlesTheCzechWayAndShowsTheFilter)
{
    // Written out of order, to test ordering.
    WriteFilms({{QStringLiteral("Hora"), QStringLiteral("Drama"), 1},
                {QStringLiteral("Chata"), QStringLiteral("Drama"), 2},
                {QStringLiteral("Čapí"), QStringLiteral("Western"), 3},
                {QStringLiteral("Cesta"), QStringLiteral("drama"), 4}});
    filmy->SetFullList(true);
    auto words = Pdf(*filmy);
    ASSERT_EQ(pages, 1);
    const PdfWord *used = findPdfWord(words, QStringLiteral("Použitý"));
    const PdfWord *all = findPdfWord(words, QStringLiteral("Všechny"));
    ASSERT_TRUE(used && all);
    EXPECT_NEAR(used->rectMm.left(), 155.0, 1);
    EXPECT_NEAR(all->rectMm.left(), 174.6, 1);
    QList<double> tops;
    // Czech order puts C before Č and treats Ch as a letter after H, so Cesta, Čapí, Hora, Chata.
    for (const char *title : {"Cesta", "Čapí", "Hora", "Chata"}) {
        const PdfWord *w = findPdfWord(words, QString::fromUtf8(title));
        ASSERT_TRUE(w) << title;
        EXPECT_NEAR(w->rectMm.left(), 14.2, 1) << title;
        tops << w->rectMm.top();
    }
    EXPECT_TRUE(std::is_sorted(tops.begin(), tops.end()));
    // A full-list entry takes 13.2 mm.
    EXPECT_NEAR(tops[1] - tops[0], 13.2, 0.3);
    EXPECT_FALSE(module->Table5->isFiltered()); // only while generated or previewed

    // "Drama" checked: exactly that genre; the one typed by hand is left out.
    main->DR6Click();
    words = Pdf(*filmy);
    EXPECT_TRUE(findPdfWord(words, QStringLiteral("Hora")));
    EXPECT_TRUE(findPdfWord(words, QStringLiteral("Chata")));
    EXPECT_FALSE(findPdfWord(words, QStringLiteral("Cesta")));
    EXPECT_FALSE(findPdfWord(words, QStringLiteral("Čapí")));
    EXPECT_FALSE(module->Table5->isFiltered());

    // A genre no film has: header and footer, no entry.
    main->DR9Click();
    words = Pdf(*filmy);
    EXPECT_EQ(pages, 1);
    EXPECT_TRUE(findPdfWord(words, QStringLiteral("Horor")));
    EXPECT_FALSE(findPdfWord(words, QStringLiteral("Druh")));
    EXPECT_TRUE(findPdfWord(words, QStringLiteral("Strana")));
}

TEST_F(ListReports, FullAndShortListsDifferInBandAndSecondLine)
{
    QList<Film> films;
    // Zero-padded titles (Film00 … Film40) sort in their numeric order.
    for (int i = 0; i < 41; ++i)
        films.append({QStringLiteral("Film%1").arg(i, 2, 10, QLatin1Char('0')),
                      QStringLiteral("Drama"), i + 1, QStringLiteral("Režisér"),
                      QStringLiteral("Herec ,"), QStringLiteral("90")});
    // Twenty full entries need two pages, with Film19 on the second.
    WriteFilms(films.mid(0, 20));
    filmy->SetFullList(true);
    auto words = Pdf(*filmy);
    EXPECT_EQ(pages, 2);
    EXPECT_EQ(All(words, QStringLiteral("Režie")).size(), 20);
    const PdfWord *first = findPdfWord(words, QStringLiteral("Film00"));
    const PdfWord *second = findPdfWord(words, QStringLiteral("Film01"));
    ASSERT_TRUE(first && second);
    EXPECT_NEAR(first->rectMm.top(), 25.6, 1);
    EXPECT_NEAR(second->rectMm.top() - first->rectMm.top(), 13.2, 0.3);
    EXPECT_EQ(findPdfWord(words, QStringLiteral("Film19"))->page, 1);

    WriteFilms(films);
    filmy->SetFullList(false);
    // Short entries are 6.35 mm apart. Film00 to Film39 fill page 0 and Film40 starts page 1.
    words = Pdf(*filmy);
    EXPECT_EQ(pages, 2);
    EXPECT_TRUE(All(words, QStringLiteral("Režie")).isEmpty());
    EXPECT_TRUE(All(words, QStringLiteral("Režisér")).isEmpty());
    first = findPdfWord(words, QStringLiteral("Film00"));
    second = findPdfWord(words, QStringLiteral("Film01"));
    ASSERT_TRUE(first && second);
    EXPECT_NEAR(second->rectMm.top() - first->rectMm.top(), 6.35, 0.3);
    EXPECT_EQ(findPdfWord(words, QStringLiteral("Film39"))->page, 0);
    EXPECT_EQ(findPdfWord(words, QStringLiteral("Film40"))->page, 1);
}

TEST_F(ListReports, AFilmListStoppedWhilePrintingStillSwitchesTheFilterOff)
{
    QList<Film> films;
    for (int i = 0; i < 41; ++i)
        films.append({QStringLiteral("Film%1").arg(i), QStringLiteral("Drama"), i + 1});
    WriteFilms(films);
    main->DR6Click();
    filmy->SetFullList(true);
    // A folder of its own, so the check for no files sees only this print.
    const QString pdfFolder = folder.filePath(QStringLiteral("stopped"));
    qputenv("KAZETOVNA_REPORT_PDF_DIR", pdfFolder.toLocal8Bit());
    PrintStop stop;
    // The stop is set at page 1. The test then expects only page 1 to have been reached, no file
    // written and the filter off.
    stop.atPage = 1;
    filmy->print();
    qunsetenv("KAZETOVNA_REPORT_PDF_DIR");
    EXPECT_EQ(stop.pages, QList<int>({1}));
    EXPECT_TRUE(QDir(pdfFolder).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(module->Table5->isFiltered());
}

} // namespace
