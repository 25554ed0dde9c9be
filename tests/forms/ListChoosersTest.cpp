// The list chooser and the full/short list chooser end to end: the number
// list, the film-list rebuild of the auxiliary table and the alphabetical list
// with its genre filter, from the report-kind chooser to the PDF.
#include "ChoosersFixture.h"
#include "FilmTableRows.h"

#include "reports/Seznam.h"
#include "reports/TiskCisla.h"
#include "reports/TiskFilmy.h"
#include "reports/Uplny.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QProcess>

namespace {

// Millimetres per pixel at 96 dots per inch (25.4 / 96 ≈ 0.265 mm).
constexpr double px = 25.4 / 96;

// Adds the four list dialogs to the choosers fixture, along with the Data/Zaloha folder and its
// empty auxiliary table.
class ListChoosersTest : public ChoosersFixture
{
public:
    void SetUp() override
    {
        ChoosersFixture::SetUp();
        // The rebuild's template lives in Data/Zaloha. The second failure case below deletes that
        // template's memo file.
        QDir(folder.path()).mkpath(QStringLiteral("Data/Zaloha"));
        dbase::Table::create(folder.filePath(QStringLiteral("Data/Zaloha/VideoI.dbf")),
                             layout::auxiliary());
        // Only the two choosers are passed to RegisterForm. The number-list and film-list dialogs
        // are created but not registered.
        cisla = std::make_unique<TTiskCislaDialog>();
        filmy = std::make_unique<TTiskFilmyDialog>();
        seznam = std::make_unique<TSeznamDialog>();
        uplny = std::make_unique<TUplnyDialog>();
        RegisterForm(seznam.get());
        RegisterForm(uplny.get());
    }
    void TearDown() override
    {
        // The dialogs are destroyed in the reverse order of their creation, before the base
        // fixture tears down.
        uplny.reset();
        seznam.reset();
        filmy.reset();
        cisla.reset();
        ChoosersFixture::TearDown();
    }

    // Replaces the cassettes of a catalogue: each a number and its slots'
    // fields by name (FILM3, ROLE3, ...).
    void WriteCassettes(int number, const QList<QPair<int, QMap<QString, QString>>> &cassettes)
    {
        dbase::Table table;
        // The table is named after the catalogue's base name, so catalogue 2 writes whatever file
        // that catalogue points to. Fields missing from a cassette's map stay as the layout leaves
        // them.
        CreateDataTable(table, FindCatalogue(number)->baseName.toString() + QStringLiteral(".dbf"),
                        layout::cassette());
        for (const auto &[cislo, fields] : cassettes) {
            table.append();
            table.fieldByName(QStringLiteral("CISLO")).setAsInteger(cislo);
            for (auto it = fields.begin(); it != fields.end(); ++it)
                table.fieldByName(it.key()).setAsString(it.value());
            table.post();
        }
        table.close();
    }

    // Reads the working VideoI.dbf in the Data folder, not the Zaloha template.
    QList<AuxRow> AuxRows() const
    {
        dbase::Table table;
        OpenDataTable(table, QStringLiteral("VideoI.dbf"));
        return ReadAuxRows(table);
    }

    // Opens the catalogue's window and the list chooser from the report-kind
    // chooser at `at`.
    void ShowLists(int number, bool print, QPoint at = {300, 300})
    {
        // A fatal assertion in a void helper only returns from the helper, so the calling test
        // goes on after a failure here.
        TDatabaze1Dialog *window = Open(number);
        ASSERT_TRUE(window);
        ShowNahled(print, at);
        Click(nahled->OfficeLabel4);
        ASSERT_TRUE(seznam->isVisible());
    }
    // The film-list rebuild; the full/short chooser then stands beside the
    // report-kind chooser.
    void Rebuild(int number, QPoint at = {300, 300})
    {
        ShowLists(number, false, at);
        Click(seznam->OfficeLabel2);
        // Runs the pending deleteLater deletions, so windows the rebuild scheduled for deletion
        // are gone before the tests count them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::unique_ptr<TTiskCislaDialog> cisla;
    std::unique_ptr<TTiskFilmyDialog> filmy;
    std::unique_ptr<TSeznamDialog> seznam;
    std::unique_ptr<TUplnyDialog> uplny;
};

TEST_F(ListChoosersTest, RebuildWritesOneRowPerTitledSlotWithBothActorLists)
{
    // A hundred characters of first-role text, enough to leave no room for the second actor list
    // in the joined value.
    const QString hundred(100, QLatin1Char('R'));
    WriteCassettes(2, {{1,
                        {{"FILM1", "A1"},
                         {"ROLE1", "X"},
                         {"FILM3", "A3"},
                         {"ROLEA3", "Y"},
                         {"FILM4", "A4"},
                         {"ROLE4", hundred},
                         {"ROLEA4", "Y"},
                         {"FILM5", "A5"},
                         {"DELKA1", "92.5"}}},
                       {2,
                        {{"REZIE2", "Bez filmu"},
                         {"DELKA2", "80"},
                         {"FILM6", "B6"},
                         {"ROLE6", "Z"},
                         {"ROLEA6", "W"}}}});
    // The flag starts at 2 so that the expected "0" afterwards shows the rebuild wrote it.
    Product().writeInteger(QStringLiteral("Kontrola"), QStringLiteral("Pomocna"), 2);
    // A default-constructed QLocale captures the current default, which is restored after the
    // rebuild.
    const QLocale previous;
    // "92.5" must still come back as 92.5 through the C locale, so the stored length cannot depend
    // on the default locale's decimal comma.
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic)); // a decimal comma
    Rebuild(2);
    QLocale::setDefault(previous);

    const QList<AuxRow> rows = AuxRows();
    QStringList titles, actors;
    for (const AuxRow &row : rows) {
        titles << row.title;
        actors << row.actors;
        EXPECT_TRUE(row.lent.isEmpty());
    }
    // Slot by slot; the untitled slot 2 gives nothing although it is filled.
    EXPECT_EQ(titles, QStringList({"A1", "A3", "A4", "A5", "B6"}));
    // Each value is first list, " , ", second list, with trailing blanks dropped. For example,
    // ROLE1 "X" with an empty ROLEA1 gives "X ,", and both lists empty give " ,".
    EXPECT_EQ(actors, QStringList({"X ,", " , Y", hundred, " ,", "Z , W"}));
    // Checked before rows[0] and rows[3] are indexed.
    ASSERT_EQ(rows.size(), 5);
    EXPECT_DOUBLE_EQ(QLocale::c().toDouble(rows[0].length), 92.5);
    EXPECT_EQ(rows[0].number, "1");
    // rows[3] is A5, whose DELKA5 was never written. Only A1 had a length (DELKA1).
    EXPECT_TRUE(rows[3].length.isEmpty());
    EXPECT_EQ(Pomocna(), "0");
    EXPECT_EQ(ProgressWindows(), 0);
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();

    // Another dBase reader sees the same titles and actors.
    QProcess reader;
    // The script uses strict character decoding, so any byte that is invalid in the table's
    // declared code page fails the script instead of being replaced.
    reader.start(QStringLiteral(KAZETOVNA_PYTHON3),
                 {QStringLiteral("-c"),
                  QStringLiteral("import json, sys\nfrom dbfread import DBF\n"
                                 "print(json.dumps([[r['JMENO'], r['HEREC']] for r in "
                                 "DBF(sys.argv[1], char_decode_errors='strict')]))"),
                  DataPath(QStringLiteral("VideoI.dbf"))});
    // Waits up to 60 seconds for the reader to finish.
    ASSERT_TRUE(reader.waitForFinished(60000));
    const QJsonArray read = QJsonDocument::fromJson(reader.readAllStandardOutput()).array();
    // On a size mismatch, the reader's error output explains why.
    ASSERT_EQ(read.size(), 5) << reader.readAllStandardError().toStdString();
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(read[i].toArray()[0].toString(), titles[i]);
        EXPECT_EQ(read[i].toArray()[1].toString(), actors[i]);
    }
}

TEST_F(ListChoosersTest, FullShortChooserOpensBesideTheReportKindChooserBackAtItsPlace)
{
    struct Case
    {
        // Up to left 154 the chooser sits 100 px to the right (120→220, 154→254); from 155 it sits
        // 150 px to the left (155→5). The vertical position is always 300 + 108 = 408.
        int left, expected;
    } cases[] = {{120, 220}, {155, 5}, {154, 254}};
    for (const Case &c : cases) {
        // Tags any failure with the case's left edge.
        SCOPED_TRACE(c.left);
        Rebuild(1, {c.left, 300});
        ASSERT_TRUE(uplny->isVisible());
        EXPECT_TRUE(nahled->isVisible());
        EXPECT_FALSE(FormEnabled(nahled.get()));
        EXPECT_EQ(nahled->pos(), QPoint(c.left, 300));
        EXPECT_EQ(uplny->pos(), QPoint(c.expected, 408));
        EXPECT_EQ(uplny->Kontrola2->text(), "N");
        EXPECT_FALSE(FormEnabled(main.get()));
        // Esc goes back to the report-kind chooser, enabled and usable.
        QTest::keyClick(uplny.get(), Qt::Key_Escape);
        // Lets the Esc handling close the chooser and re-enable the report-kind chooser before the
        // checks.
        QCoreApplication::processEvents();
        EXPECT_FALSE(uplny->isVisible());
        EXPECT_TRUE(FormEnabled(nahled.get()));
        EXPECT_TRUE(nahled->isVisible());
        QTest::keyClick(nahled.get(), Qt::Key_Escape);
        QCoreApplication::processEvents();
        EXPECT_TRUE(FormEnabled(main.get()));
        // Closes catalogue 1's window so the next case's Rebuild opens it afresh.
        ASSERT_TRUE(CloseWindow(RecordWindow(1)));
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

TEST_F(ListChoosersTest, FailedRebuildClosesEverythingAndNamesTheFile)
{
    WriteCassettes(1, {{1, {{"FILM1", "A"}}}});
    // The faults run in order. The second one removes the folder the first one left in place of
    // VideoI.dbf.
    const std::function<void()> faults[] = {
        // A working file that cannot be replaced: a folder with something in it.
        [this] {
            QFile::remove(DataPath(QStringLiteral("VideoI.dbf")));
            // A folder holding an entry cannot be overwritten by a file of the same name.
            QDir(folder.path()).mkpath(QStringLiteral("Data/VideoI.dbf/x"));
        },
        // The template's memo file is gone.
        [this] {
            QDir(DataPath(QStringLiteral("VideoI.dbf"))).removeRecursively();
            ASSERT_TRUE(QFile::remove(DataPath(QStringLiteral("Zaloha/VideoI.dbt"))));
        },
    };
    for (const auto &fault : faults) {
        fault();
        // Each case must produce exactly one failure message of its own, so earlier messages are
        // dropped.
        failures.clear();
        // Set to 1 so that the expected "0" shows the failed rebuild still reset it.
        Product().writeInteger(QStringLiteral("Kontrola"), QStringLiteral("Pomocna"), 1);
        Rebuild(1);
        ASSERT_EQ(failures.size(), 1);
        EXPECT_TRUE(failures[0].contains(QStringLiteral("VideoI"))) << failures[0].toStdString();
        EXPECT_EQ(ProgressWindows(), 0);
        EXPECT_FALSE(uplny->isVisible());
        EXPECT_FALSE(seznam->isVisible());
        EXPECT_FALSE(nahled->isVisible());
        EXPECT_TRUE(FormEnabled(main.get()));
        EXPECT_EQ(Pomocna(), "0");
        // Even after a failure, the rebuild leaves Table5 closed.
        EXPECT_FALSE(module->Table5->isActive());
        ASSERT_TRUE(CloseWindow(RecordWindow(1)));
    }
}

TEST_F(ListChoosersTest, NumberListReadsTheChosenCatalogueAndEndsOnItsLastCassette)
{
    WriteCassettes(1, {{1, {{"FILM1", "Jednička"}}}});
    WriteCassettes(3, {{5, {{"FILM1", "Pětka"}}}, {9, {{"FILM1", "Devítka"}}}});
    ShowLists(1, false);
    Click(seznam->OfficeLabel1);
    // Printing to PDF closes the report-kind chooser and gives the main window back.
    EXPECT_FALSE(nahled->isVisible());
    EXPECT_TRUE(FormEnabled(main.get()));
    // The first run only checks that a PDF was produced.
    ASSERT_FALSE(LastPdf().isEmpty());

    ShowLists(3, true);
    Click(seznam->OfficeLabel1);
    const QString pdf = LastPdf();
    ASSERT_FALSE(pdf.isEmpty());
    // With print chosen, the output's path contains "print".
    EXPECT_TRUE(pdf.contains(QStringLiteral("print")));
    const auto words = pdfWords(pdf);
    EXPECT_TRUE(findPdfWord(words, QStringLiteral("Devítka")));
    EXPECT_FALSE(findPdfWord(words, QStringLiteral("Jednička")));
    // The report walks catalogue 3's table and leaves it on cassette 9, the last by number.
    EXPECT_EQ(RecordWindow(3)->Table()->fieldByName(QStringLiteral("CISLO")).asInteger(), 9);
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

TEST_F(ListChoosersTest, FilmListAppliesTheGenreCheckedAtEachOutputOnly)
{
    // The three genres are the checked "Drama", a hand-typed lower-case "drama", and another
    // genre, so only Hora should pass the filter.
    WriteCassettes(1, {{1,
                        {{"FILM1", "Hora"},
                         {"DRUH1", "Drama"},
                         {"FILM2", "Cesta"},
                         {"DRUH2", "drama"},
                         {"FILM3", "Smích"},
                         {"DRUH3", "Komedie"}}}});
    main->DR6Click(); // Drama
    Rebuild(1);
    Click(uplny->OfficeLabel1);
    // The filter is on only while the list is produced.
    EXPECT_FALSE(module->Table5->isFiltered());
    EXPECT_TRUE(FormEnabled(main.get()));
    QString pdf = LastPdf();
    ASSERT_FALSE(pdf.isEmpty());
    auto words = pdfWords(pdf);
    EXPECT_TRUE(findPdfWord(words, QStringLiteral("Hora")));
    EXPECT_FALSE(findPdfWord(words, QStringLiteral("Cesta")));
    EXPECT_FALSE(findPdfWord(words, QStringLiteral("Smích")));
    // "Režie" appears only in the full list's second line; the short list below must lack it.
    EXPECT_TRUE(findPdfWord(words, QStringLiteral("Režie")));

    main->DR11Click(); // Komedie, short list
    // A fresh rebuild is needed for each output, because the chooser closes after its list.
    Rebuild(1);
    Click(uplny->OfficeLabel2);
    pdf = LastPdf();
    ASSERT_FALSE(pdf.isEmpty());
    words = pdfWords(pdf);
    EXPECT_TRUE(findPdfWord(words, QStringLiteral("Smích")));
    EXPECT_FALSE(findPdfWord(words, QStringLiteral("Hora")));
    EXPECT_FALSE(findPdfWord(words, QStringLiteral("Režie")));
    EXPECT_FALSE(module->Table5->isFiltered());
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

} // namespace
