/*
 * Fuzz targets for the dBase tables. A table is opened either from memory or from files in a
 * temporary folder. It is walked, indexed, searched, filtered and changed. tolerate swallows only
 * dbase::Error, so any other failure ends the run. dbfInput and dbtInput each pair the fuzzed half
 * of a table with a fixed, well-formed other half built once per process. tableFilesInput reads
 * flags from its first byte to add a read-only open, a second writer, a kept modification time and
 * a cut file. journalInput plays a journal back onto small files made anew for each input.
 */
#include "FuzzHarness.h"

#include "Journaling.h"
#include "TablePrivate.h"
#include "dbase/Table.h"
#include "dbase/Transaction.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fuzz {

namespace {

// Only dbase::Error is caught; any other exception leaves the entry point.
template <typename F> void tolerate(F &&f)
{
    try {
        f();
    } catch (const dbase::Error &) {
        // damaged input is reported, which is all that is asked
    }
}

// Each accessor has its own tolerate, so one failed read still lets the others run. Integer and
// date reads are tried only on fields of those types.
void readRow(dbase::Table &table)
{
    for (int i = 0; i < table.fieldCount(); ++i) {
        dbase::Field &field = table.field(i);
        tolerate([&] { (void)field.asString(); });
        tolerate([&] { (void)field.isNull(); });
        tolerate([&] { (void)field.asBoolean(); });
        if (field.dataType() == dbase::FieldType::Numeric)
            tolerate([&] { (void)field.asInteger(); });
        if (field.dataType() == dbase::FieldType::Date)
            tolerate([&] { (void)field.asDate(); });
    }
}

// n carries over from the forward pass, so both passes together read at most 2 * limit rows. A
// dbase::Error stops the whole walk, since one tolerate wraps both loops.
void walk(dbase::Table &table, int limit)
{
    tolerate([&] {
        int n = 0;
        for (table.first(); !table.eof() && n < limit; table.next(), ++n)
            readRow(table);
        for (table.last(); !table.bof() && n < 2 * limit; table.prior(), ++n)
            readRow(table);
    });
}

// Values of every kind, good and bad, for every field.
const char *const Samples[] = {"Čapek",      "12,5",     "",    "True",       "1.2.2003", "-32768",
                               "9999999999", "ř\nš\x1A", "abc", "0.12345678", "1e400"};

// The seed shifts which sample each field gets: with seed 3, field 2 gets Samples[5], "-32768".
// This puts different values on the same field in each step of write.
void change(dbase::Table &table, int seed)
{
    for (int i = 0; i < table.fieldCount(); ++i)
        tolerate([&] {
            table.field(i).setAsString(QString::fromUtf8(Samples[(seed + i) % std::size(Samples)]));
        });
}

// Edit, insert, delete and append each have their own tolerate, so a failed step does not stop the
// later ones. The closing walk reads the result back.
void write(dbase::Table &table)
{
    tolerate([&] {
        table.first();
        table.edit();
        change(table, 0);
        table.post();
    });
    tolerate([&] {
        table.insert();
        change(table, 3);
        table.post();
    });
    tolerate([&] {
        table.last();
        table.prior();
        table.deleteRecord();
    });
    tolerate([&] {
        table.append();
        change(table, 5);
        table.first(); // stores the new row
    });
    walk(table, 200);
}

// An input that fails to open ends quietly; reading comes before write, so the reads see the input
// as it was given.
void exercise(const QByteArray &dbf, const QByteArray &dbt)
{
    dbase::Table table;
    try {
        dbase::detail::openFromMemory(table, dbf, dbt);
    } catch (const dbase::Error &) {
        return;
    }
    walk(table, 2000);
    (void)table.recordCount();
    const QVector<dbase::FieldDef> defs = table.fileFieldDefs();
    int indexed = 0;
    for (const dbase::FieldDef &def : defs) {
        // Memo fields are never indexed, and at most three fields are, which bounds the time one
        // input takes.
        if (def.type == dbase::FieldType::Memo || indexed == 3)
            continue;
        ++indexed;
        tolerate([&] {
            table.setIndexFieldNames(def.name);
            walk(table, 200);
            table.findKey(QStringLiteral("1"));
            table.findNearest(QStringLiteral("Č"));
            const dbase::Bookmark mark = table.bookmark();
            // Only a non-negative bookmark is gone to.
            if (mark >= 0)
                table.gotoBookmark(mark);
        });
        if (def.type == dbase::FieldType::Character) {
            tolerate([&] {
                table.setFilter(def.name + QStringLiteral(" = 'A'"));
                table.setFiltered(true);
                walk(table, 200);
                (void)table.recordCount();
                // Filtering is switched off again, so later fields and write see every row.
                table.setFiltered(false);
            });
        }
    }
    write(table);
}

QByteArray bytes(const std::uint8_t *data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// A memo file readable in either format: dBase IV blocks, each also ended
// by the dBase III mark.
QByteArray fixedMemo()
{
    // A 512-byte header, then three blocks each padded to 512 bytes. A block is four fixed bytes,
    // a two-byte little-endian length of body plus 8, two zero bytes and the body. "třetí" is 7
    // UTF-8 bytes, so its body is 9 and its length is 17.
    QByteArray memo(512, '\0');
    memo[0] = 4;
    memo[20] = 0;
    memo[21] = 2;
    for (const char *text : {"první poznámka", "druhá\r\nřádka", "třetí"}) {
        QByteArray block("\xFF\xFF\x08\x00", 4);
        const QByteArray body = QByteArray(text) + "\x1A\x1A";
        const int length = int(body.size()) + 8;
        block += char(length & 0xFF);
        block += char(length >> 8);
        block += QByteArray(2, '\0');
        block += body;
        memo += block.leftJustified(512, '\0');
    }
    return memo;
}

// A table whose memo pointers reach into, past and far past the memo file.
QByteArray fixedTable(std::uint8_t version)
{
    // A 32-byte header, three 32-byte field descriptors each 10 wide, a 0x0D byte, five rows of 31
    // bytes and a closing 0x1A.
    const struct
    {
        char mark;
        const char *name;
        const char *note;
        const char *note2;
    } rows[] = {
        {' ', "eins", "1", "2"},
        {' ', "zwei", "3", ""},
        {' ', "drei", "4", "9"},
        {'*', "smaz", "4294967295", "0"},
        {' ', "ctyri", "4294967296", "00000000001"},
    };
    const int recordLength = 1 + 10 + 10 + 10;
    QByteArray out(32, '\0');
    out[0] = char(version);
    out[4] = char(std::size(rows));
    // 32 + 96 + 1 = 129, which still fits the single byte written at offset 8.
    const int headerLength = 32 + 3 * 32 + 1;
    out[8] = char(headerLength);
    out[10] = char(recordLength);
    out[29] = char(0xC8);
    const struct
    {
        const char *name;
        char type;
    } fields[] = {{"NAME", 'C'}, {"NOTE", 'M'}, {"NOTE2", 'M'}};
    for (const auto &f : fields) {
        QByteArray d(32, '\0');
        d.replace(0, int(qstrlen(f.name)), f.name);
        d[11] = f.type;
        d[16] = 10;
        out += d;
    }
    out += char(0x0D);
    for (const auto &row : rows) {
        out += row.mark;
        // Truncation keeps the leftmost ten characters, so "00000000001" is stored as
        // "0000000000".
        out += QByteArray(row.name).leftJustified(10, ' ', true);
        out += QByteArray(row.note).rightJustified(10, ' ', true);
        out += QByteArray(row.note2).rightJustified(10, ' ', true);
    }
    out += char(0x1A);
    return out;
}

} // namespace

void dbfInput(const std::uint8_t *data, std::size_t size)
{
    // The memo is built once per process and shared by every input.
    static const QByteArray memo = fixedMemo();
    exercise(bytes(data, size), memo);
}

void tableFilesInput(const std::uint8_t *data, std::size_t size)
{
    // An empty input has no flags byte.
    if (size == 0)
        return;
    static QTemporaryDir folder;
    const std::uint8_t flags = data[0];
    const QByteArray rest = bytes(data + 1, size - 1);
    const QByteArray marker(TableFilesMarker);
    const qsizetype split = rest.indexOf(marker);
    const QString dbfPath = folder.filePath(QStringLiteral("Fuzz.dbf"));
    // Both spellings of the memo file are removed first, so a memo left by an earlier input is
    // never opened with this one's .dbf.
    for (const char *memo : {"Fuzz.dbt", "FUZZ.DBT"})
        QFile::remove(folder.filePath(QLatin1String(memo)));
    const auto put = [](const QString &path, const QByteArray &content) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
               file.write(content) == content.size();
    };
    // Without a marker the whole rest is the .dbf and no memo file is written. A file that cannot
    // be fully written skips the input.
    if (!put(dbfPath, split < 0 ? rest : rest.left(split)))
        return;
    if (split >= 0 &&
        !put(folder.filePath(flags & tablefiles::UpperMemo ? QStringLiteral("FUZZ.DBT")
                                                           : QStringLiteral("Fuzz.dbt")),
             rest.mid(split + marker.size())))
        return;

    // The second table is opened through the same lambda, so it opens the same files with the same
    // read-only flag.
    const auto openOn = [&](dbase::Table &table) {
        table.setDatabaseName(folder.path());
        table.setTableName(QStringLiteral("Fuzz.dbf"));
        table.setReadOnly(flags & tablefiles::ReadOnly);
        table.open();
    };
    dbase::Table table;
    try {
        openOn(table);
    } catch (const dbase::Error &) {
        return;
    }
    walk(table, 2000);
    (void)table.recordCount();
    if (!(flags & tablefiles::ReadOnly)) {
        write(table);
        tolerate([&] {
            table.first();
            for (int i = 0; i < table.fieldCount(); ++i)
                if (table.field(i).dataType() == dbase::FieldType::Logical)
                    table.writeFlagInPlace(table.field(i), !table.field(i).asBoolean());
        });
    }
    if (flags & tablefiles::OtherWriter) {
        // within one tick of the clock: only the bytes tell the change
        const QByteArray dbf = QFile::encodeName(dbfPath);
        struct stat before = {};
        // The time is taken only when SameTick is set; if stat fails, the time is left as the
        // second writer made it.
        const bool timed = (flags & tablefiles::SameTick) && ::stat(dbf.constData(), &before) == 0;
        tolerate([&] {
            dbase::Table other;
            openOn(other);
            other.append();
            change(other, 7);
            other.post();
        });
        if (timed) {
            // UTIME_OMIT keeps the access time, and the modification time goes back to its value
            // from before the other table's append.
            const timespec times[2] = {{0, UTIME_OMIT}, before.st_mtim};
            ::utimensat(AT_FDCWD, dbf.constData(), times, 0);
        }
        tolerate([&] {
            table.edit();
            change(table, 11);
            table.post();
        });
        tolerate([&] { (void)table.changedOnDisk(); });
        tolerate([&] { table.refresh(); });
        walk(table, 200);
    }
    if (flags & tablefiles::CutBehind) {
        // The .dbf is cut to half its current size, 1000 bytes to 500, under the open table. Only
        // a successful cut goes on to the checks.
        if (::truncate(QFile::encodeName(dbfPath).constData(), off_t(QFile(dbfPath).size() / 2)) ==
            0) {
            tolerate([&] { (void)table.changedOnDisk(); });
            tolerate([&] { table.refresh(); });
            walk(table, 200);
            if (!(flags & tablefiles::ReadOnly))
                write(table);
        }
    }
}

void dbtInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return;
    static const QByteArray dBase3 = fixedTable(0x83);
    static const QByteArray dBase4 = fixedTable(0x8B);
    // The two tables differ only in their version byte, and bit 0 of the first byte picks one:
    // 0x05 takes dBase4, 0x04 takes dBase3.
    exercise((data[0] & 1) ? dBase4 : dBase3, bytes(data + 1, size - 1));
}

void journalInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray input = bytes(data, size);
    const dbase::detail::JournalImage image = dbase::detail::readJournal(input);
    // A journal is played back onto the files it names: only small ones
    // here, made anew for each input, so that no input grows a file to
    // gigabytes.
    for (const auto &file : image.files) {
        // Any named file with an old length over 1 << 20 (1048576) bytes ends the input before
        // anything is written.
        if (file.oldLength > (std::uint64_t(1) << 20))
            return;
    }
    static QTemporaryDir folder;
    const QDir dir(folder.path());
    // The folder is emptied, hidden files included, so that no file of an earlier input is played
    // back.
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(dir.filePath(name));
    for (const auto &file : image.files) {
        QFile table(dir.filePath(file.name));
        if (table.open(QIODevice::WriteOnly))
            table.write(QByteArray(64, 'x'));
    }
    QFile journal(dir.filePath(QStringLiteral(".zurnal-fuzzed")));
    if (!journal.open(QIODevice::WriteOnly) || journal.write(input) != input.size())
        return;
    // The journal is closed before the rollback, so its bytes are on disk when it is read.
    journal.close();
    (void)dbase::RollBackAbandonedJournals(folder.path());
}

} // namespace fuzz
