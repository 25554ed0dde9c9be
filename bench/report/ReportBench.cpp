// The report layer under load: a 2,000-page list laid out into its page plan
// and written to PDF. Run: report_bench [rows] [output.pdf]
#include "report/Output.h"
#include "report/Report.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

using namespace report;

namespace {

// Rows made up as they are read, so the figures show the layer's own memory.
class GeneratedRows : public DataSet
{
public:
    explicit GeneratedRows(int count) : m_count(count) {}
    bool isActive() const override { return true; }
    void first() override { m_row = 0; }
    void next() override { m_row = std::min(m_row + 1, m_count); }
    bool eof() const override { return m_row >= m_count; }
    int rowCount() const override { return m_count; }
    QString fieldText(const QString &fieldName) const override
    {
        if (fieldName == QLatin1String("JMENO"))
            return QStringLiteral("Film číslo %1 s delším názvem").arg(m_row + 1);
        if (fieldName == QLatin1String("DRUH"))
            return QStringLiteral("Dobrodružný film");
        return QString::number(m_row % 997 + 1);
    }

private:
    int m_count;
    int m_row = 0;
};

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 80000;
    QTemporaryDir dir;
    const QString file = argc > 2 ? QString::fromLocal8Bit(argv[2]) : dir.filePath("bench.pdf");

    GeneratedRows rowsData(rows);
    const long baseline = peakKilobytes();

    Report report;
    report.setObjectName("TiskFilmyDialog");
    Band *header = report.addBand(BandKind::PageHeader, 59, "PageHeaderBand1");
    header->addLabel("QRLabel5", {224, 1, 270, 32}, "Abecední seznam filmů", times(27, true));
    header->addLabel("QRLabel8", {6, 32, 106, 17}, "Aktuální satav ze dne :", times(11));
    header->addSysData("QRSysData2", {115, 32, 60, 17}, SysDataKind::Date, times(11));
    // The short film list's band: title, genre and cassette number.
    Band *detail = report.addBand(BandKind::Detail, 24, "DetailBand1");
    detail->addDBText("QRDBText1", {16, 0, 292, 19}, "JMENO", times(13, true))
        ->setDataSet(&rowsData);
    detail->addDBText("QRDBText2", {380, 0, 178, 19}, "DRUH", times(13, true))
        ->setDataSet(&rowsData);
    detail->addDBText("QRDBText3", {668, 0, 42, 19}, "CISLO", times(13, true))
        ->setDataSet(&rowsData);
    Band *footer = report.addBand(BandKind::PageFooter, 24, "PageFooterBand1");
    footer->addLabel("QRLabel3", {6, 3, 40, 15}, "Strana :", times(11));
    footer->addSysData("QRSysData1", {45, 3, 30, 15}, SysDataKind::PageNumber, times(11));
    report.setDataSet(&rowsData);

    QElapsedTimer timer;
    timer.start();
    const PagePlan plan = report.generate();
    const qint64 layoutMs = timer.elapsed();
    const long afterLayout = peakKilobytes();
    timer.restart();
    writePdf(plan, file);
    const qint64 pdfMs = timer.elapsed();

    std::printf("rows %d, pages %d\n", rows, plan.pageCount());
    std::printf("layout %lld ms, PDF %lld ms, total %lld ms\n", (long long)layoutMs,
                (long long)pdfMs, (long long)(layoutMs + pdfMs));
    std::printf("peak memory: %ld MiB at start, %ld MiB after layout, %ld MiB after PDF\n",
                baseline / 1024, afterLayout / 1024, peakKilobytes() / 1024);
    std::printf("PDF %s, %lld KiB\n", qPrintable(file), (long long)QFileInfo(file).size() / 1024);
    return plan.pageCount() > 0 ? 0 : 1;
}
