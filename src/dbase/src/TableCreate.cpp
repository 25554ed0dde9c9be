// Table::create: new, empty dBase III+ tables in the program's own form.

#include "dbase/Table.h"

#include "CodePage.h"
#include "CzechWords.h"
#include "DbfHeader.h"
#include "LittleEndian.h"
#include "SystemReason.h"
#include "dbase/FileCalls.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cstring>

namespace dbase {

namespace {

// Names every dBase reader takes: ASCII letters, digits and underscores,
// starting with a letter, at most ten characters.
bool isValidFieldName(const QString &name)
{
    // Names are checked after upper-casing. The loop keeps only ASCII letters, digits and
    // underscores, so a non-ASCII first letter is refused too.
    bool valid = !name.isEmpty() && name.size() <= 10 && name.at(0).isLetter();
    for (const QChar c : name)
        valid = valid && c.unicode() < 0x80 && (c.isLetterOrNumber() || c == u'_');
    return valid;
}

// The width the column takes in a record (fixed for logicals, dates and
// memos); throws for a width or decimals out of dBase's bounds.
int columnWidth(const FieldDef &def, const QString &name)
{
    switch (def.type) {
    case FieldType::Character:
        if (def.width < 1 || def.width > 254)
            throw Error(QStringLiteral("Pole %1 nemůže mít šířku %2.")
                            .arg(name, detail::counted(def.width, "znak", "znaky", "znaků")));
        return def.width;
    case FieldType::Numeric:
        // Numeric widths run from 1 to 20, and decimals must leave room for a digit and the point.
        // Width 5 allows 3 decimals but not 4.
        if (def.width < 1 || def.width > 20 || def.decimals < 0 ||
            (def.decimals > 0 && def.decimals > def.width - 2))
            throw Error(QStringLiteral("Pole %1 nemůže mít šířku %2 a %3.")
                            .arg(name)
                            .arg(def.width)
                            .arg(detail::counted(def.decimals, "desetinné místo", "desetinná místa",
                                                 "desetinných míst")));
        return def.width;
    case FieldType::Logical:
        return 1;
    case FieldType::Date:
        return 8;
    case FieldType::Memo:
        return 10;
    }
    // This covers a type value outside the listed cases, which keeps the width it was given
    // unchecked.
    return def.width;
}

void writeWholeFile(const QString &path, const QByteArray &bytes)
{
    // The filecalls hook may refuse the write with an errno value, which is reported through
    // systemReason before any file is touched.
    if (const int refused = filecalls::before(filecalls::Call::Create, path, filecalls::Place::File,
                                              {bytes.constData(), std::size_t(bytes.size())}))
        throw Error(QStringLiteral("Soubor %1 nelze zapsat: %2.")
                        .arg(QDir::toNativeSeparators(path), detail::systemReason(refused)));
    QFile out(path);
    // Truncate replaces any file already at the path. A short write or failed flush reports
    // QFile's own error text.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size() ||
        !out.flush())
        throw Error(QStringLiteral("Soubor %1 nelze zapsat: %2.")
                        .arg(QDir::toNativeSeparators(path), out.errorString()));
}

// "<base>.dbt" beside the table, upper-case when the table's extension is.
QString memoPathFor(const QString &filePath)
{
    const QFileInfo info(filePath);
    // For example, DATA.DBF gives DATA.DBT, while data.dbf, Data.Dbf or a name with no extension
    // gives .dbt.
    const bool upper = info.suffix() == info.suffix().toUpper() && !info.suffix().isEmpty();
    return QDir(info.path())
        .filePath(info.completeBaseName() +
                  (upper ? QStringLiteral(".DBT") : QStringLiteral(".dbt")));
}

} // namespace

void Table::create(const QString &filePath, const QVector<FieldDef> &defs)
{
    const QString shownPath = QDir::toNativeSeparators(filePath);
    // The file guard runs first, so pending journals are settled and the guard may refuse before
    // anything is checked or written.
    checkFileGuard(filePath);
    if (defs.isEmpty())
        throw Error(QStringLiteral("Tabulka musí mít alespoň jedno pole (%1).").arg(shownPath));
    if (defs.size() > 255)
        throw Error(QStringLiteral("Tabulka dBase nemůže mít tolik polí (%1).").arg(shownPath));
    QByteArray descriptors;
    int recordLength = 1; // the delete mark
    bool hasMemo = false;
    QStringList names;
    for (const FieldDef &def : defs) {
        const QString name = def.name.toUpper();
        // Duplicates are detected after upper-casing, so "Name" and "NAME" clash.
        if (!isValidFieldName(name) || names.contains(name))
            throw Error(
                QStringLiteral("'%1' není platné jméno pole tabulky %2.").arg(def.name, shownPath));
        names << name;
        const int width = columnWidth(def, name);
        hasMemo = hasMemo || def.type == FieldType::Memo;
        // Each descriptor is 32 bytes, zero-filled. The name takes up to ten bytes at offset 0,
        // followed by at least one zero. The type is at 11, the width at 16 and the decimals at
        // 17.
        char descriptor[32] = {};
        const QByteArray ascii = name.toLatin1();
        std::memcpy(descriptor, ascii.constData(), std::size_t(ascii.size()));
        descriptor[11] = char(def.type);
        descriptor[16] = char(width);
        descriptor[17] = char(def.type == FieldType::Numeric ? def.decimals : 0);
        descriptors.append(descriptor, 32);
        recordLength += width;
    }
    if (recordLength > MaxRecordLength)
        throw Error(QStringLiteral("Záznam tabulky %1 by měl %2; záznam dBase jich má nejvýše %3.")
                        .arg(shownPath, detail::counted(recordLength, "bajt", "bajty", "bajtů"))
                        .arg(MaxRecordLength));

    QByteArray file(32, '\0');
    // The version byte is 0x03, or 0x83 when a memo file goes with the table.
    file[0] = char(hasMemo ? 0x83 : 0x03);
    detail::stampToday(file.data() + 1);
    // The header length is 32 bytes plus 32 per field plus the terminator byte, so three fields
    // give 129.
    detail::writeLe16(file.data() + 8, std::uint16_t(32 + descriptors.size() + 1));
    detail::writeLe16(file.data() + 10, std::uint16_t(recordLength));
    // Every new table is marked with the Windows-1250 driver byte.
    file[29] = char(detail::CodePage::Windows1250Driver);
    file += descriptors;
    file += char(0x0D); // end of the descriptors
    // No records follow the header; the file holds only the header and the end-of-file byte.
    file += char(0x1A); // end of the file
    writeWholeFile(filePath, file);
    if (hasMemo) {
        // The memo file is a single 512-byte block with the rest of the header zeroed.
        QByteArray memo(512, '\0');
        memo[0] = 1; // the next free block
        writeWholeFile(memoPathFor(filePath), memo);
    }
}

} // namespace dbase
