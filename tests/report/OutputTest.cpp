// Preview, print and the PDF facility: which events run, where output goes.
#include "report/Output.h"
#include "MemoryDataSet.h"
#include "PdfText.h"
#include "PrintStop.h"
#include "report/Report.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>

using namespace report;

namespace {

// Records the report's three signals in the order they are emitted.
struct EventLog
{
    explicit EventLog(Report &report)
    {
        QObject::connect(&report, &Report::beforePrint, [this] { events << "before"; });
        QObject::connect(&report, &Report::afterPrint, [this] { events << "afterPrint"; });
        QObject::connect(&report, &Report::afterPreview, [this] { events << "afterPreview"; });
    }
    QStringList events;
};

// Rows of 152 px, six a page.
struct Listing
{
    // Numbered rows bound to both the report and its one text. data is declared first, so it
    // outlives the report that points at it.
    explicit Listing(int rows) : data(numberedRows(rows))
    {
        // The object name becomes the prefix of the PDF files, as in TiskCislaDialog-print-1.pdf.
        report.setObjectName("TiskCislaDialog");
        Band *detail = report.addBand(BandKind::Detail, 152, "DetailBand1");
        detail->addDBText("N1", {163, 0, 321, 18}, "A", times(15))->setDataSet(&data);
        report.setDataSet(&data);
    }
    MemoryDataSet data;
    Report report;
};

struct TwoPages : Listing
{
    // Eight rows make a full page of six and a second page of two.
    TwoPages() : Listing(8) {}
};

struct TenPages : Listing
{
    // Sixty rows make ten full pages.
    TenPages() : Listing(60) {}
};

// While it lives, the environment variable points the PDF facility at a temporary folder. The
// destructor unsets it, so later tests show and print for real.
class PdfFolder
{
public:
    PdfFolder() { qputenv("KAZETOVNA_REPORT_PDF_DIR", dir.path().toLocal8Bit()); }
    ~PdfFolder() { qunsetenv("KAZETOVNA_REPORT_PDF_DIR"); }
    QStringList files() const
    {
        // Sorted by name, which puts preview files before print files.
        return QDir(dir.path()).entryList({"*.pdf"}, QDir::Files, QDir::Name);
    }
    QString path(const QString &name) const { return dir.filePath(name); }

private:
    QTemporaryDir dir;
};

// Finds a window's action by its visible text; null when none has it.
QAction *actionNamed(QWidget *window, const QString &text)
{
    for (QAction *action : window->findChildren<QAction *>())
        if (action->text() == text)
            return action;
    return nullptr;
}

} // namespace

// With the facility set, preview writes a PDF instead of showing a window, and each kind numbers
// its files separately from 1.
TEST(Output, PdfFacilityTakesPreviewsAndPrintsWithTheirEvents)
{
    PdfFolder folder;
    TwoPages two;
    EventLog log(two.report);
    two.report.preview();
    two.report.print();
    two.report.print();
    EXPECT_EQ(log.events, QStringList({"before", "afterPreview", "before", "afterPrint", "before",
                                       "afterPrint"}));
    EXPECT_EQ(folder.files(),
              QStringList({"TiskCislaDialog-preview-1.pdf", "TiskCislaDialog-print-1.pdf",
                           "TiskCislaDialog-print-2.pdf"}));
    EXPECT_EQ(pdfPageCount(folder.path("TiskCislaDialog-print-2.pdf")), 2);
    // Every output walked the rows again and left them on the last one.
    EXPECT_EQ(two.data.holds, 3);
    EXPECT_EQ(two.data.currentRow(), 7);
}

TEST(Output, PreviewIsModalShowsThePagesAndReportsItsClosing)
{
    // No earlier test may leave the facility on, or the preview would not open.
    ASSERT_TRUE(pdfOutputFolder().isEmpty());
    TwoPages two;
    EventLog log(two.report);
    QString firstLabel, lastLabel;
    bool modal = false;
    QStringList eventsWhileOpen;
    // A zero timer runs once the preview's modal loop is spinning; an ASSERT here only leaves the
    // lambda.
    QTimer::singleShot(0, [&] {
        QWidget *window = QApplication::activeModalWidget();
        ASSERT_TRUE(window);
        modal = true;
        // Snapshot while the window is open: afterPreview must not have fired yet.
        eventsWhileOpen = log.events;
        auto label = [window] {
            for (QLabel *l : window->findChildren<QLabel *>())
                if (l->text().startsWith("Strana"))
                    return l->text();
            return QString();
        };
        firstLabel = label();
        QAction *last = actionNamed(window, "Poslední");
        ASSERT_TRUE(last);
        // Jumping to the last page disables that action and enables the one for the first page.
        last->trigger();
        lastLabel = label();
        EXPECT_FALSE(last->isEnabled());
        EXPECT_TRUE(actionNamed(window, "První")->isEnabled());
        // Closing ends the modal loop, so preview() returns.
        actionNamed(window, "Zavřít")->trigger();
    });
    two.report.preview();
    EXPECT_TRUE(modal);
    EXPECT_EQ(eventsWhileOpen, QStringList({"before"}));
    EXPECT_EQ(firstLabel, "Strana 1 z 2");
    EXPECT_EQ(lastLabel, "Strana 2 z 2");
    EXPECT_EQ(log.events, QStringList({"before", "afterPreview"}));
}

TEST(Output, PrintFromThePreviewGeneratesTheReportAgain)
{
    PdfFolder folder; // the preview itself must open: it is shown below
    TwoPages two;
    EventLog log(two.report);
    // The folder stays alive for its directory, but with the variable gone the preview opens a
    // window.
    qunsetenv("KAZETOVNA_REPORT_PDF_DIR");
    QTimer::singleShot(0, [&] {
        QWidget *window = QApplication::activeModalWidget();
        ASSERT_TRUE(window);
        // From here on prints go to the folder.
        qputenv("KAZETOVNA_REPORT_PDF_DIR", QFileInfo(folder.path("x")).path().toLocal8Bit());
        actionNamed(window, "Tisk")->trigger();
        actionNamed(window, "Zavřít")->trigger();
    });
    two.report.preview();
    // The print's own before and afterPrint fall between the preview's before and afterPreview,
    // since the print generates a fresh plan.
    EXPECT_EQ(log.events, QStringList({"before", "before", "afterPrint", "afterPreview"}));
    EXPECT_EQ(folder.files(), QStringList({"TiskCislaDialog-print-1.pdf"}));
}

TEST(Output, TheWindowARunStartedFromMayCloseDuringTheRun)
{
    // The rows close the window the preview was asked from halfway through.
    struct ClosingRows : MemoryDataSet
    {
        using MemoryDataSet::MemoryDataSet;
        // Deletes the window at row 3, partway through the walk; the QPointer then turns null, and
        // deleting null does nothing.
        void next() override
        {
            if (currentRow() == 3)
                delete caller.data();
            MemoryDataSet::next();
        }
        QPointer<QWidget> caller;
    };
    PdfFolder folder;
    ClosingRows rows(numberedRows(8));
    rows.caller = new QWidget;
    rows.caller->show();
    rows.caller->activateWindow();
    // Waits until the window is active, so it is the window the preview is asked from.
    ASSERT_TRUE(QTest::qWaitForWindowActive(rows.caller));
    Report report;
    report.setObjectName("Closing");
    report.addBand(BandKind::Detail, 152, "DetailBand1")
        ->addDBText("N1", {163, 0, 321, 18}, "A", times(15))
        ->setDataSet(&rows);
    report.setDataSet(&rows);
    report.preview();
    EXPECT_TRUE(rows.caller.isNull());
    // The run finishes despite the deletion: 8 rows, two pages.
    EXPECT_EQ(pdfPageCount(folder.path("Closing-preview-1.pdf")), 2);
}

TEST(Output, PrintGoesToTheCurrentPrinterAsWholeA4Sheets)
{
    ASSERT_TRUE(pdfOutputFolder().isEmpty());
    QTemporaryDir dir;
    const QString file = dir.filePath("printer.pdf");
    // currentPrinter() hands out one shared printer, so the settings made here reach the report's
    // print.
    QPrinter &printer = currentPrinter();
    EXPECT_EQ(&printer, &currentPrinter()); // one printer for every report
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    // Letter landscape is set here, yet the positions below are still measured from the 10 mm
    // margins of the report's sheet.
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setPageOrientation(QPageLayout::Landscape);
    ASSERT_TRUE(hasPrinter());
    TwoPages two;
    EventLog log(two.report);
    two.report.print();
    // The shared printer is put back to native output so later tests do not write into this file.
    printer.setOutputFormat(QPrinter::NativeFormat);
    printer.setOutputFileName(QString());
    EXPECT_EQ(log.events, QStringList({"before", "afterPrint"}));
    EXPECT_EQ(pdfPageCount(file), 2);
    const auto words = pdfWords(file);
    // Page index 1, the second page, holds rows 7 and 8.
    EXPECT_EQ(pdfPageText(words, 1), "Row7 Row8");
    const PdfWord *row = findPdfWord(words, "Row1");
    ASSERT_TRUE(row);
    // The 10 mm margin plus 163 px at 96 dpi gives 10 + 43.1 = 53.1 mm.
    EXPECT_NEAR(row->rectMm.left(), 10 + 163 * 25.4 / 96, 0.8);
    EXPECT_NEAR(row->rectMm.top(), 10, 0.8);
}

// Where a print goes: the PDF facility's folder, or the current printer
// printing to a file.
class PrintTarget
{
public:
    // Facility mode owns a PdfFolder. Printer mode points the shared printer at a file in its own
    // folder and puts it back on destruction.
    explicit PrintTarget(bool facility) : m_facility(facility)
    {
        if (facility) {
            m_folder.emplace();
        } else {
            currentPrinter().setOutputFormat(QPrinter::PdfFormat);
            currentPrinter().setOutputFileName(m_dir.filePath("printer.pdf"));
        }
    }
    ~PrintTarget()
    {
        if (!m_facility) {
            currentPrinter().setOutputFormat(QPrinter::NativeFormat);
            currentPrinter().setOutputFileName(QString());
        }
    }
    // The files the print left.
    QStringList files() const
    {
        // Printer mode also lists hidden files, so a temporary file left by a stopped print would
        // be caught.
        return m_facility ? m_folder->files()
                          : QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden);
    }
    QString file() const
    {
        // The facility names the first print after Listing's object name.
        return m_facility ? m_folder->path("TiskCislaDialog-print-1.pdf")
                          : m_dir.filePath("printer.pdf");
    }

private:
    bool m_facility;
    QTemporaryDir m_dir;
    std::optional<PdfFolder> m_folder;
};

TEST(Output, APrintStoppedFromItsWindowEndsAfterThePageBeingMadeAndLeavesNoFile)
{
    struct Case
    {
        PrintStop::How how;
        bool facility;
    };
    for (const Case &c : {Case{PrintStop::How::Button, true}, Case{PrintStop::How::Button, false},
                          Case{PrintStop::How::Escape, true}, Case{PrintStop::How::Close, false}}) {
        SCOPED_TRACE(testing::Message() << "how " << int(c.how) << ", facility " << c.facility);
        PrintTarget target(c.facility);
        TenPages ten;
        EventLog log(ten.report);
        PrintStop stop(c.how);
        // The stop is taken while page 3 is being made.
        stop.atPage = 3;
        ten.report.print(); // returns as any print does
        EXPECT_EQ(stop.title, "Tisk sestavy");
        EXPECT_EQ(stop.button, "Zrušit");
        EXPECT_TRUE(stop.stopTaken);
        // All 60 rows were walked before any page was made.
        EXPECT_EQ(stop.rows, 60);
        // Page 3 is still finished, and nothing comes after it.
        EXPECT_EQ(stop.pages, QList<int>({1, 2, 3}));
        EXPECT_EQ(target.files(), QStringList());
        EXPECT_EQ(log.events, QStringList({"before", "afterPrint"}));
        // Notifications are released even on a stopped print.
        EXPECT_EQ(ten.data.held, 0);
    }
}

TEST(Output, APrintNotStoppedWritesEveryPage)
{
    for (bool facility : {true, false}) {
        SCOPED_TRACE(facility);
        PrintTarget target(facility);
        TenPages ten;
        PrintStop watch;
        ten.report.print();
        // With no stop set, PrintStop only watches: all ten pages are reported.
        EXPECT_EQ(watch.pages, QList<int>({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
        ASSERT_EQ(target.files().size(), 1);
        EXPECT_EQ(pdfPageCount(target.file()), 10);
        // Page index 9, the tenth page, holds the last six rows.
        EXPECT_EQ(pdfPageText(pdfWords(target.file()), 9), "Row55 Row56 Row57 Row58 Row59 Row60");
    }
}

TEST(Output, APrintStoppedWhileItsPagesAreMadePrintsNone)
{
    PrintTarget target(true);
    TenPages ten;
    EventLog log(ten.report);
    PrintStop stop;
    // Stopped at row 5, during the walk and before any page is made.
    stop.atRow = 5;
    ten.report.print();
    EXPECT_EQ(stop.rows, 5);
    EXPECT_TRUE(stop.pages.isEmpty());
    EXPECT_EQ(target.files(), QStringList());
    EXPECT_EQ(log.events, QStringList({"before", "afterPrint"}));
    // The walk ends where it was stopped, and what shows the rows is told.
    EXPECT_EQ(ten.data.currentRow(), 4);
    EXPECT_EQ(ten.data.held, 0);
}

TEST(Output, APreviewsPreparationCannotBeStoppedOrClosed)
{
    for (PrintStop::How how :
         {PrintStop::How::Button, PrintStop::How::Escape, PrintStop::How::Close}) {
        PdfFolder folder;
        TenPages ten;
        // Each way of stopping is tried while the preview's rows are walked.
        PrintStop stop(how);
        stop.atRow = 5;
        ten.report.preview();
        // The preview's progress window offers no button.
        EXPECT_EQ(stop.button, "");
        EXPECT_FALSE(stop.stopTaken) << int(how);
        // The walk goes past row 5 to all 60 rows.
        EXPECT_EQ(stop.rows, 60);
        EXPECT_EQ(pdfPageCount(folder.path("TiskCislaDialog-preview-1.pdf")), 10);
    }
}

TEST(Output, APrintFromThePreviewStoppedBeforeItsPagesKeepsThePreview)
{
    PdfFolder folder;
    TenPages ten;
    EventLog log(ten.report);
    qunsetenv("KAZETOVNA_REPORT_PDF_DIR");
    QString label;
    QTimer::singleShot(0, [&] {
        QWidget *window = QApplication::activeModalWidget();
        ASSERT_TRUE(window);
        // Shows the last page first, so the label read below proves the preview kept its own
        // pages.
        actionNamed(window, "Poslední")->trigger();
        qputenv("KAZETOVNA_REPORT_PDF_DIR", QFileInfo(folder.path("x")).path().toLocal8Bit());
        PrintStop stop;
        // The print from the preview is stopped at row 2, before it makes any page.
        stop.atRow = 2;
        actionNamed(window, "Tisk")->trigger();
        for (QLabel *l : window->findChildren<QLabel *>())
            if (l->text().startsWith("Strana"))
                label = l->text();
        actionNamed(window, "Zavřít")->trigger();
    });
    ten.report.preview();
    EXPECT_EQ(label, "Strana 10 z 10");
    // The stopped print still emits its afterPrint.
    EXPECT_EQ(log.events, QStringList({"before", "before", "afterPrint", "afterPreview"}));
    EXPECT_EQ(folder.files(), QStringList());
}

TEST(Output, NoPrinterGivesAClearMessageAndPrintsNothing)
{
    // Runs only on machines without printers.
    if (!QPrinterInfo::availablePrinters().isEmpty())
        GTEST_SKIP() << "this machine has a printer";
    TwoPages two;
    EventLog log(two.report);
    try {
        two.report.print();
        FAIL() << "printed without a printer";
    } catch (const Error &error) {
        EXPECT_EQ(error.message(), "Není nainstalována žádná tiskárna, sestavu nelze vytisknout.");
    }
    // The error comes before anything else: no signal and no walk.
    EXPECT_TRUE(log.events.isEmpty());
    EXPECT_EQ(two.data.holds, 0);
}

TEST(Output, QtOwnDialogsSpeakCzech)
{
    installQtTranslation();
    // A second call must be harmless; the translations below still apply.
    installQtTranslation(); // once is enough; a second call changes nothing
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Zrušit");
    EXPECT_EQ(QCoreApplication::translate("QPrintDialog", "Print"), "Tisk");
}
