// The report layer under load: a 2,000-page list laid out into its page plan
// and written to PDF, from rows made up as they are read and from a dBase
// table. Run: report_bench [rows]
#include "report/Output.h"
#include "report/Report.h"

#include "dbase/Table.h"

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

// The short film list's layout: a header, a 24-pixel band with title, genre
// and cassette number, and a footer with the page number.
void declare(Report &report, DataSet *rows)
{
    report.setObjectName("TiskFilmyDialog");
    Band *header = report.addBand(BandKind::PageHeader, 59, "PageHeaderBand1");
    header->addLabel("QRLabel5", {224, 1, 270, 32}, "Abecední seznam filmů", times(27, true));
    header->addLabel("QRLabel8", {6, 32, 106, 17}, "Aktuální satav ze dne :", times(11));
    header->addSysData("QRSysData2", {115, 32, 60, 17}, SysDataKind::Date, times(11));
    Band *detail = report.addBand(BandKind::Detail, 24, "DetailBand1");
    detail->addDBText("QRDBText1", {16, 0, 292, 19}, "JMENO", times(13, true))->setDataSet(rows);
    detail->addDBText("QRDBText2", {380, 0, 178, 19}, "DRUH", times(13, true))->setDataSet(rows);
    detail->addDBText("QRDBText3", {668, 0, 42, 19}, "CISLO", times(13, true))->setDataSet(rows);
    Band *footer = report.addBand(BandKind::PageFooter, 24, "PageFooterBand1");
    footer->addLabel("QRLabel3", {6, 3, 40, 15}, "Strana :", times(11));
    footer->addSysData("QRSysData1", {45, 3, 30, 15}, SysDataKind::PageNumber, times(11));
    report.setDataSet(rows);
}

void run(const char *title, DataSet *rows, const QString &file)
{
    const long baseline = peakKilobytes();
    Report report;
    declare(report, rows);
    QElapsedTimer timer;
    timer.start();
    const PagePlan plan = report.generate();
    const qint64 layoutMs = timer.elapsed();
    const long afterLayout = peakKilobytes();
    timer.restart();
    writePdf(plan, file);
    const qint64 pdfMs = timer.elapsed();
    std::printf("%s: %d pages\n", title, plan.pageCount());
    std::printf("  layout %lld ms, PDF %lld ms, total %lld ms\n", (long long)layoutMs,
                (long long)pdfMs, (long long)(layoutMs + pdfMs));
    std::printf("  peak memory: %ld MiB before, %ld MiB after layout, %ld MiB after PDF\n",
                baseline / 1024, afterLayout / 1024, peakKilobytes() / 1024);
    std::printf("  PDF %lld KiB\n", (long long)QFileInfo(file).size() / 1024);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 80000;
    QTemporaryDir dir;

    GeneratedRows generated(rows);
    run("rows made up as read", &generated, dir.filePath("generated.pdf"));

    // The same rows in a dBase table, as the film list reads them.
    dbase::Table::create(dir.filePath("VideoI.dbf"), {{"JMENO", dbase::FieldType::Character, 100},
                                                      {"DRUH", dbase::FieldType::Character, 50},
                                                      {"CISLO", dbase::FieldType::Numeric, 10, 2}});
    dbase::Table table;
    table.setDatabaseName(dir.path());
    table.setTableName("VideoI.dbf");
    table.open();
    for (generated.first(); !generated.eof(); generated.next()) {
        table.append();
        for (const char *field : {"JMENO", "DRUH", "CISLO"})
            table.fieldByName(field).setAsString(generated.fieldText(field));
        table.post();
    }
    run("dBase table", tableDataSet(&table), dir.filePath("table.pdf"));
    return 0;
}
