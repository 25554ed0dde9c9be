#include "TestTables.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace dbase::test {
namespace {

// Reads a table with Debian's python3-dbfread and prints its rows as JSON.
const char *const Reader = R"(
import datetime, json, sys
from dbfread import DBF
rows = []
for record in DBF(sys.argv[1], char_decode_errors='strict'):
    rows.append({k: (v.isoformat() if isinstance(v, datetime.date) else v) for k, v in record.items()})
print(json.dumps(rows))
)";

class DbfreadTest : public TableTest
{
};

TEST_F(DbfreadTest, AnIndependentReaderReadsEveryFieldTypeValueForValue)
{
    const QVector<FieldDef> layout = {
        FieldDef::text(QStringLiteral("JMENO"), 30),  FieldDef::number(QStringLiteral("CISLO")),
        FieldDef::smallNumber(QStringLiteral("ROK")), FieldDef::logical(QStringLiteral("SP")),
        FieldDef::date(QStringLiteral("DATUM")),      FieldDef::memo(QStringLiteral("POZNAMKA")),
        FieldDef::text(QStringLiteral("PRAZDNE"), 5),
    };
    Table::create(path(QStringLiteral("VideoT.dbf")), layout);
    Table table;
    table.setDatabaseName(folder());
    table.setTableName(QStringLiteral("VideoT.dbf"));
    table.setFieldDefs(layout);
    table.open();
    const QVector<QStringList> rows = {
        {"Pelíšky", "1", "1999", "True", "2003-02-01", "Česká komedie\no Vánocích", ""},
        {"Ďábel nosí Pradu", "90.5", "-32768", "False", "1999-12-31", "", "x"},
        {"Žluťoučký kůň úpěl ďábelské ódy", "-123456789", "", "", "", "řádek", ""},
        {"", "0.12345678", "32767", "True", "2024-02-29", "Tab\tuvnitř, apostrof ' a uvozovky \"",
         "y"},
        {"9999999999", "9999999999", "0", "False", "1900-01-01", "a\n\nb", ""},
        {"", "", "", "", "", "", ""},
    };
    for (const QStringList &row : rows) {
        table.append();
        for (int i = 0; i < row.size(); ++i) {
            if (layout[i].type == FieldType::Date)
                table.field(i).setAsDate(QDate::fromString(row[i], Qt::ISODate));
            else
                table.field(i).setAsString(row[i]);
        }
        table.post();
    }
    // one deleted row, which no reader shows
    table.first();
    table.next();
    table.next();
    table.deleteRecord();

    QProcess python;
    python.start(
        QStringLiteral(KAZETOVNA_PYTHON3),
        {QStringLiteral("-c"), QString::fromUtf8(Reader), path(QStringLiteral("VideoT.dbf"))});
    ASSERT_TRUE(python.waitForFinished(60000)) << "python3 did not finish";
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QJsonArray read = QJsonDocument::fromJson(python.readAllStandardOutput()).array();

    ASSERT_EQ(read.size(), table.recordCount());
    int i = 0;
    for (table.first(); !table.eof(); table.next(), ++i) {
        const QJsonObject record = read.at(i).toObject();
        for (int f = 0; f < table.fieldCount(); ++f) {
            Field &field = table.field(f);
            const QJsonValue value = record.value(field.fieldName());
            SCOPED_TRACE(field.fieldName().toStdString() + " of row " + std::to_string(i));
            switch (field.dataType()) {
            case FieldType::Character:
                EXPECT_EQ(value.toString(), field.asString());
                break;
            case FieldType::Memo:
                EXPECT_EQ(value.isNull() ? QString()
                                         : value.toString().replace(QStringLiteral("\r\n"),
                                                                    QStringLiteral("\n")),
                          field.asString());
                break;
            case FieldType::Numeric:
                EXPECT_EQ(value.isNull(), field.isNull());
                EXPECT_DOUBLE_EQ(value.toDouble(), field.asFloat());
                break;
            case FieldType::Logical:
                EXPECT_EQ(value.isNull(), field.isNull());
                EXPECT_EQ(value.toBool(), field.asBoolean());
                break;
            case FieldType::Date:
                EXPECT_EQ(QDate::fromString(value.toString(), Qt::ISODate), field.asDate());
                break;
            }
        }
    }
    EXPECT_EQ(i, 5);
}

} // namespace
} // namespace dbase::test
