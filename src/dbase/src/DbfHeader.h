#pragma once

#include "CodePage.h"
#include "Column.h"

#include <QHash>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace dbase::detail {

enum class MemoFormat { None, DBase3, DBase4 };

// What the first bytes of a .dbf say: its level, how many rows it holds,
// the code page of its text and the layout of a record.
struct DbfHeader
{
    std::uint8_t version = 0x03;
    std::uint32_t count = 0; // rows the header promises
    int headerLength = 0;
    int recordLength = 0;
    bool indexClaim = false; // "a production index (.mdx) belongs to this table"
    std::uint8_t languageDriver = 0;
    const CodePage *codePage = &CodePage::windows1250();
    std::vector<Column> columns;
    QHash<QString, int> columnByName; // upper-case name -> first column of that name
    MemoFormat memoFormat = MemoFormat::None;

    // Reads the header from its first 'available' bytes in a file of
    // 'fileSize' bytes; a damaged or foreign header throws Error naming
    // 'path'.
    static DbfHeader parse(const char *bytes, std::size_t available, std::size_t fileSize,
                           const QString &path);

    // The column of that name (any letter case, blanks around ignored), or -1.
    int columnOf(const QString &name) const
    {
        return columnByName.value(name.trimmed().toUpper(), -1);
    }
};

// The last-update date as a header holds it: years since 1900, month, day.
void stampToday(char *yearMonthDay);

// The message for a .dbf whose bytes make no sense.
[[noreturn]] void throwDamaged(const QString &path, const QString &what);

} // namespace dbase::detail
