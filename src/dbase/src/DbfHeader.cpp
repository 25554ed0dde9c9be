#include "DbfHeader.h"

#include "CzechWords.h"
#include "LittleEndian.h"
#include "dbase/Error.h"

#include <QDate>
#include <QDir>
#include <algorithm>
#include <cctype>

namespace dbase::detail {

namespace {

bool versionSupported(std::uint8_t version)
{
    switch (version) {
    case 0x03: // dBase III+ / IV / V without memo
    case 0x83: // dBase III+ with memo
    case 0x8B: // dBase IV / V with memo
    case 0x8E: // dBase IV / V with memo and SQL table
    case 0x7B: // dBase IV with memo (some writers)
    case 0xCB: // dBase IV SQL table with memo
        return true;
    default:
        return false;
    }
}

// One 32-byte field descriptor. A type or width we cannot read marks the
// column unsupported instead of failing: its bytes are kept as they are.
Column readDescriptor(const char *f, const CodePage &codePage, int offset)
{
    int nameLength = 0;
    while (nameLength < 11 && f[nameLength] != '\0')
        ++nameLength;
    Column c;
    c.name = codePage.decode(f, nameLength).trimmed();
    c.type = char(std::toupper(static_cast<unsigned char>(f[11])));
    c.width = static_cast<unsigned char>(f[16]);
    c.decimals = static_cast<unsigned char>(f[17]);
    c.offset = offset;
    switch (c.type) {
    case 'C':
        c.decimals = 0;
        break;
    case 'N':
    case 'F':
        c.supported = c.width <= 32 && c.decimals < c.width;
        break;
    case 'L':
        c.supported = c.width == 1;
        break;
    case 'D':
        c.supported = c.width == 8;
        break;
    case 'M':
        c.supported = c.width == 10;
        break;
    default:
        c.supported = false;
        break;
    }
    return c;
}

QString bytesCounted(std::uint64_t bytes)
{
    return counted(qint64(bytes), "bajt", "bajty", "bajtů");
}

} // namespace

void throwDamaged(const QString &path, const QString &what)
{
    throw Error(QStringLiteral("Tabulka %1 je poškozená: %2. Obnovte ji ze zálohy.")
                    .arg(QDir::toNativeSeparators(path), what));
}

void stampToday(char *yearMonthDay)
{
    const QDate today = QDate::currentDate();
    yearMonthDay[0] = char(std::clamp(today.year() - 1900, 0, 255));
    yearMonthDay[1] = char(today.month());
    yearMonthDay[2] = char(today.day());
}

DbfHeader DbfHeader::parse(const char *h, std::size_t available, std::size_t fileSize,
                           const QString &path)
{
    auto damaged = [&](const QString &what) { throwDamaged(path, what); };
    if (fileSize < 32 || available < 32)
        damaged(QStringLiteral("soubor je příliš krátký na hlavičku tabulky dBase"));
    DbfHeader header;
    header.version = std::uint8_t(h[0]);
    if (!versionSupported(header.version))
        throw Error(QStringLiteral("Soubor %1 není tabulka dBase III, IV ani V (bajt verze 0x%2).")
                        .arg(QDir::toNativeSeparators(path))
                        .arg(header.version, 2, 16, QLatin1Char('0')));
    header.count = readLe32(h + 4);
    header.headerLength = readLe16(h + 8);
    header.recordLength = readLe16(h + 10);
    header.indexClaim = (h[28] & 0x01) != 0;
    header.languageDriver = std::uint8_t(h[29]);
    header.codePage = &CodePage::forLanguageDriver(header.languageDriver);
    const std::size_t headerLength = std::size_t(header.headerLength);
    if (headerLength < 33)
        damaged(QStringLiteral("délka její hlavičky %1 je příliš malá").arg(headerLength));
    if (headerLength > fileSize || headerLength > available)
        damaged(QStringLiteral("její hlavička (%1) je delší než soubor (%2)")
                    .arg(bytesCounted(headerLength), bytesCounted(fileSize)));

    // descriptors follow until the 0x0D mark
    int offset = 0;
    std::size_t at = 32;
    bool terminated = false;
    while (at < headerLength) {
        if (h[at] == 0x0D) {
            terminated = true;
            break;
        }
        if (at + 32 > headerLength)
            damaged(QStringLiteral("popisy jejích polí přesahují hlavičku nebo za nimi chybí "
                                   "značka 0x0D"));
        const Column c = readDescriptor(h + at, *header.codePage, offset);
        if (c.name.isEmpty())
            damaged(QStringLiteral("pole č. %1 nemá jméno").arg(header.columns.size() + 1));
        if (c.width == 0)
            damaged(QStringLiteral("pole %1 nemá šířku").arg(c.name));
        offset += c.width;
        const QString key = c.name.toUpper();
        if (!header.columnByName.contains(key))
            header.columnByName.insert(key, int(header.columns.size()));
        header.columns.push_back(c);
        at += 32;
    }
    if (!terminated)
        damaged(QStringLiteral("za popisy jejích polí chybí značka 0x0D, takže nelze říci, kde "
                               "začínají záznamy"));
    // The rows start right after the mark (dBase III+, IV, FoxPro) or after
    // zeros that pad the header (dBase III put one, other writers more). Any
    // other byte there means a header length that misses the rows: each row
    // would be read shifted by that many bytes.
    for (std::size_t pad = at + 1; pad < headerLength; ++pad) {
        if (h[pad] != 0)
            damaged(QStringLiteral("její hlavička udává délku %1, ale končí značkou 0x0D už "
                                   "%2. bajtem; záznamy by se četly posunuté")
                        .arg(bytesCounted(headerLength))
                        .arg(at + 1));
    }
    if (header.columns.empty())
        damaged(QStringLiteral("nemá žádná pole"));
    if (offset + 1 != header.recordLength)
        damaged(QStringLiteral("délka jejího záznamu %1 nesouhlasí s jejími poli (%2)")
                    .arg(header.recordLength)
                    .arg(bytesCounted(offset + 1)));
    const std::uint64_t needed = std::uint64_t(headerLength) +
                                 std::uint64_t(header.count) * std::uint64_t(header.recordLength);
    if (needed > fileSize)
        damaged(QStringLiteral("její hlavička slibuje %1 (%2), ale soubor má %3")
                    .arg(counted(header.count, "záznam", "záznamy", "záznamů"),
                         bytesCounted(needed), bytesCounted(fileSize)));

    for (const Column &c : header.columns) {
        if (c.supported && c.type == 'M')
            header.memoFormat = (header.version & 0x08) ? MemoFormat::DBase4 : MemoFormat::DBase3;
    }
    return header;
}

} // namespace dbase::detail
