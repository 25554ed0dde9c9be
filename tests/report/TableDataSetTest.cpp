// A report over a real dBase table: the walk, the text form of fields, and
// what an open record window sees while and after a report walks its table.
#include "PdfText.h"
#include "report/Report.h"

#include "dbase/DataSource.h"
#include "dbase/Table.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace report;

namespace {

// Each test gets its own table file in a temporary directory with eight rows, and a report whose
// detail band holds three field texts.
class TableReport : public testing::Test
{
protected:
    void SetUp() override
    {
        // The tests expect CISLO to read back as "10" or "80", without the two decimals the field
        // declares.
        dbase::Table::create(dir.filePath("VideoS.dbf"),
                             {{"CISLO", dbase::FieldType::Numeric, 10, 2},
                              {"FILM1", dbase::FieldType::Character, 100},
                              {"POZNAMKA1", dbase::FieldType::Memo}});
        table.setDatabaseName(dir.path());
        table.setTableName("VideoS.dbf");
        table.open();
        // CISLO runs 10 to 80. FILM1 carries three trailing blanks that the report must drop. Only
        // row 1 has a memo, two lines joined by "\r\n".
        for (int i = 1; i <= 8; ++i) {
            table.append();
            table.fieldByName("CISLO").setAsString(QString::number(i * 10));
            table.fieldByName("FILM1").setAsString(QString("Film %1   ").arg(i));
            table.fieldByName("POZNAMKA1").setAsString(i == 1 ? "Řádek\r\ndruhý" : "");
            table.post();
        }
        report.setObjectName("TiskCislaDialog");
        report.addBand(BandKind::PageHeader, 59, "PageHeaderBand1");
        Band *detail = report.addBand(BandKind::Detail, 152, "DetailBand1");
        c1 = detail->addDBText("C1", {3, 4, 155, 57}, "CISLO", times(48, true), Qt::AlignHCenter);
        n1 = detail->addDBText("N1", {163, 0, 321, 18}, "FILM1", times(15));
        // Only the memo text gets its data set here; the tests give the other two theirs, so a
        // test can leave one unbound.
        detail->addDBText("PA1", {370, 71, 335, 23}, "POZNAMKA1", times(11))->setDataSet(&table);
        report.addBand(BandKind::PageFooter, 24, "PageFooterBand1");
    }

    // Gathers the text of each element with that name, page by page in order; the list is empty
    // when none match.
    QStringList texts(const PagePlan &plan, const QString &name)
    {
        QStringList result;
        for (int page = 0; page < plan.pageCount(); ++page)
            for (const auto &e : plan.elements(page))
                if (e.name == name)
                    result << e.text;
        return result;
    }

    QTemporaryDir dir;
    dbase::Table table;
    Report report;
    DBText *c1;
    DBText *n1;
};

} // namespace

TEST_F(TableReport, WalksEveryRowAndLeavesTheTableOnTheLast)
{
    report.setDataSet(&table);
    c1->setDataSet(&table);
    n1->setDataSet(&table);
    // tableOf leads from the report's data set back to the same table object.
    EXPECT_EQ(tableOf(report.dataSet()), &table);
    EXPECT_EQ(c1->dataSet(), tableDataSet(&table)); // one data set per table
    // The walk starts on the first row and ends past the last, with the table still showing 80.
    table.first();

    const PagePlan plan = report.generate();
    // Eight detail bands 152 high are expected to need two pages.
    EXPECT_EQ(plan.pageCount(), 2);
    EXPECT_EQ(texts(plan, "C1"), QStringList({"10", "20", "30", "40", "50", "60", "70", "80"}));
    EXPECT_EQ(texts(plan, "N1").first(), "Film 1"); // trailing blanks go
    // Normalising CRLF lets the check pass whether the memo text keeps "\r\n" or "\n".
    EXPECT_EQ(texts(plan, "PA1").first().replace("\r\n", "\n"), "Řádek\ndruhý");
    EXPECT_EQ(table.fieldByName("CISLO").asString(), "80");
    EXPECT_TRUE(table.eof());
}

TEST_F(TableReport, AnOpenRecordWindowSeesOnlyTheRowTheWalkEndsOn)
{
    report.setDataSet(&table);
    c1->setDataSet(&table);
    dbase::DataSource source;
    source.setDataSet(&table);
    QStringList shown;
    QObject::connect(&source, &dbase::DataSource::dataChanged,
                     [&] { shown << table.fieldByName("CISLO").asString(); });
    table.first();
    // Drops what moving to the first row recorded, so only the changes during generate count.
    shown.clear();
    report.generate();
    // A single change, showing 80: the rows the walk passes through reach no open window, and
    // controls are enabled again afterwards.
    EXPECT_EQ(shown, QStringList({"80"}));
    EXPECT_FALSE(table.controlsDisabled());
}

TEST_F(TableReport, ClosedTableGivesOnePageWithoutError)
{
    report.setDataSet(&table);
    n1->setDataSet(&table);
    // The table closes after setup; generate must still lay out the header and footer page.
    table.close();
    const PagePlan plan = report.generate();
    EXPECT_EQ(plan.pageCount(), 1);
    EXPECT_TRUE(texts(plan, "N1").isEmpty());
}

TEST_F(TableReport, TextsWithoutTheReportsDataSetShowTheCurrentRow)
{
    // The report has no data set, so the detail band prints once with the third row and leaves the
    // table there.
    c1->setDataSet(&table);
    table.first();
    table.next();
    table.next();
    const PagePlan plan = report.generate();
    EXPECT_EQ(texts(plan, "C1"), QStringList({"30"}));
    EXPECT_EQ(texts(plan, "N1"), QStringList({""})); // no data set: an empty box
    EXPECT_EQ(table.fieldByName("CISLO").asString(), "30");
}

TEST(SysData, DateIsTodayInTheProgramsShortForm)
{
    Report report;
    report.addBand(BandKind::PageHeader, 59, "PageHeaderBand1")
        ->addSysData("QRSysData2", {115, 32, 10, 17}, SysDataKind::Date, times(11));
    QString text;
    // The header holds only the date element, so the last text on page 0 is the date.
    for (const auto &e : report.generate().elements(0))
        text = e.text;
    EXPECT_EQ(text, QDate::currentDate().toString(dbase::shortDateFormat()));
}
