// Preview, print and the PDF facility: which events run, where output goes.
#include "report/Output.h"
#include "MemoryDataSet.h"
#include "PdfText.h"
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

using namespace report;

namespace {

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

// Eight rows of 152 px: two pages.
struct TwoPages
{
    TwoPages()
    {
        report.setObjectName("TiskCislaDialog");
        Band *detail = report.addBand(BandKind::Detail, 152, "DetailBand1");
        detail->addDBText("N1", {163, 0, 321, 18}, "A", times(15))->setDataSet(&data);
        report.setDataSet(&data);
    }
    MemoryDataSet data{numberedRows(8)};
    Report report;
};

class PdfFolder
{
public:
    PdfFolder() { qputenv("KAZETOVNA_REPORT_PDF_DIR", dir.path().toLocal8Bit()); }
    ~PdfFolder() { qunsetenv("KAZETOVNA_REPORT_PDF_DIR"); }
    QStringList files() const
    {
        return QDir(dir.path()).entryList({"*.pdf"}, QDir::Files, QDir::Name);
    }
    QString path(const QString &name) const { return dir.filePath(name); }

private:
    QTemporaryDir dir;
};

QAction *actionNamed(QWidget *window, const QString &text)
{
    for (QAction *action : window->findChildren<QAction *>())
        if (action->text() == text)
            return action;
    return nullptr;
}

} // namespace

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
    ASSERT_TRUE(pdfOutputFolder().isEmpty());
    TwoPages two;
    EventLog log(two.report);
    QString firstLabel, lastLabel;
    bool modal = false;
    QStringList eventsWhileOpen;
    QTimer::singleShot(0, [&] {
        QWidget *window = QApplication::activeModalWidget();
        ASSERT_TRUE(window);
        modal = true;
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
        last->trigger();
        lastLabel = label();
        EXPECT_FALSE(last->isEnabled());
        EXPECT_TRUE(actionNamed(window, "První")->isEnabled());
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
    EXPECT_EQ(log.events, QStringList({"before", "before", "afterPrint", "afterPreview"}));
    EXPECT_EQ(folder.files(), QStringList({"TiskCislaDialog-print-1.pdf"}));
}

TEST(Output, TheWindowARunStartedFromMayCloseDuringTheRun)
{
    // The rows close the window the preview was asked from halfway through.
    struct ClosingRows : MemoryDataSet
    {
        using MemoryDataSet::MemoryDataSet;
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
    ASSERT_TRUE(QTest::qWaitForWindowActive(rows.caller));
    Report report;
    report.setObjectName("Closing");
    report.addBand(BandKind::Detail, 152, "DetailBand1")
        ->addDBText("N1", {163, 0, 321, 18}, "A", times(15))
        ->setDataSet(&rows);
    report.setDataSet(&rows);
    report.preview();
    EXPECT_TRUE(rows.caller.isNull());
    EXPECT_EQ(pdfPageCount(folder.path("Closing-preview-1.pdf")), 2);
}

TEST(Output, PrintGoesToTheCurrentPrinterAsWholeA4Sheets)
{
    ASSERT_TRUE(pdfOutputFolder().isEmpty());
    QTemporaryDir dir;
    const QString file = dir.filePath("printer.pdf");
    QPrinter &printer = currentPrinter();
    EXPECT_EQ(&printer, &currentPrinter()); // one printer for every report
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setPageOrientation(QPageLayout::Landscape);
    ASSERT_TRUE(hasPrinter());
    TwoPages two;
    EventLog log(two.report);
    two.report.print();
    printer.setOutputFormat(QPrinter::NativeFormat);
    printer.setOutputFileName(QString());
    EXPECT_EQ(log.events, QStringList({"before", "afterPrint"}));
    EXPECT_EQ(pdfPageCount(file), 2);
    const auto words = pdfWords(file);
    EXPECT_EQ(pdfPageText(words, 1), "Row7 Row8");
    const PdfWord *row = findPdfWord(words, "Row1");
    ASSERT_TRUE(row);
    EXPECT_NEAR(row->rectMm.left(), 10 + 163 * 25.4 / 96, 0.8);
    EXPECT_NEAR(row->rectMm.top(), 10, 0.8);
}

TEST(Output, NoPrinterGivesAClearMessageAndPrintsNothing)
{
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
    EXPECT_TRUE(log.events.isEmpty());
    EXPECT_EQ(two.data.holds, 0);
}

TEST(Output, QtOwnDialogsSpeakCzech)
{
    installQtTranslation();
    installQtTranslation(); // once is enough; a second call changes nothing
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Zrušit");
    EXPECT_EQ(QCoreApplication::translate("QPrintDialog", "Print"), "Tisk");
}
