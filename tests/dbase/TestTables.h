#pragma once

#include "Layouts.h"
#include "dbase/Table.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QStringList>
#include <QTemporaryDir>
#include <QVector>
#include <gtest/gtest.h>
#include <memory>

namespace dbase::test {

// A temporary folder per test with helpers to make small tables in it.
class TableTest : public ::testing::Test
{
protected:
    // Numbers read and written with the C locale's point unless a test says otherwise.
    void SetUp() override { QLocale::setDefault(QLocale::c()); }

    QString path(const QString &name) const { return m_dir.filePath(name); }
    QString folder() const { return m_dir.path(); }

    // Creates the table and opens it through a Table with the file's own fields.
    std::unique_ptr<Table> make(const QString &name, const QVector<FieldDef> &defs)
    {
        Table::create(path(name), defs);
        return openTable(name);
    }
    std::unique_ptr<Table> openTable(const QString &name, const QString &index = QString())
    {
        auto table = std::make_unique<Table>();
        table->setDatabaseName(folder());
        table->setTableName(name);
        table->setIndexFieldNames(index);
        table->open();
        return table;
    }
    // Appends rows given as texts in field order ("" leaves a field empty).
    static void addRows(Table &table, const QVector<QStringList> &rows)
    {
        for (const QStringList &row : rows) {
            table.append();
            for (int i = 0; i < row.size(); ++i)
                table.field(i).setAsString(row[i]);
            table.post();
        }
    }
    // The values of one field over the table in its current order.
    static QStringList column(Table &table, const QString &field)
    {
        QStringList values;
        for (table.first(); !table.eof(); table.next())
            values << table.fieldByName(field).asString();
        return values;
    }
    QByteArray readFile(const QString &name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void writeFile(const QString &name, const QByteArray &bytes) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    QTemporaryDir m_dir;
};

// A dBase file written byte by byte, for layouts and damage this program
// never writes itself.
struct RawField
{
    QByteArray name;
    char type;
    int width;
    int decimals = 0;
};

inline QByteArray rawDbf(std::uint8_t version, std::uint8_t driver, const QVector<RawField> &fields,
                         const QVector<QByteArray> &records, std::uint8_t indexClaim = 0)
{
    int recordLength = 1;
    for (const RawField &f : fields)
        recordLength += f.width;
    const int headerLength = 32 + 32 * int(fields.size()) + 1;
    QByteArray out(32, '\0');
    out[0] = char(version);
    out[1] = char(99);
    out[2] = char(1);
    out[3] = char(2);
    const auto count = std::uint32_t(records.size());
    for (int i = 0; i < 4; ++i)
        out[4 + i] = char((count >> (8 * i)) & 0xFF);
    out[8] = char(headerLength & 0xFF);
    out[9] = char(headerLength >> 8);
    out[10] = char(recordLength & 0xFF);
    out[11] = char(recordLength >> 8);
    out[28] = char(indexClaim);
    out[29] = char(driver);
    for (const RawField &f : fields) {
        QByteArray d(32, '\0');
        d.replace(0, f.name.size(), f.name);
        d[11] = f.type;
        d[16] = char(f.width);
        d[17] = char(f.decimals);
        out += d;
    }
    out += char(0x0D);
    for (const QByteArray &r : records) {
        QByteArray record = r.leftJustified(recordLength, ' ', true);
        out += record;
    }
    out += char(0x1A);
    return out;
}

// A dBase III memo file holding the texts at blocks 1, 2...; every text
// here fits one block.
inline QByteArray rawDbt(const QVector<QByteArray> &texts)
{
    QByteArray out(512, '\0');
    const auto next = std::uint32_t(texts.size() + 1);
    for (int i = 0; i < 4; ++i)
        out[i] = char((next >> (8 * i)) & 0xFF);
    for (const QByteArray &text : texts)
        out += (text + "\x1A\x1A").leftJustified(512, '\0');
    return out;
}

} // namespace dbase::test
