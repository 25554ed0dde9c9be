#pragma once

#include <QByteArray>
#include <QString>
#include <map>
#include <optional>
#include <vector>

namespace dbase::detail {

// The row being edited or inserted: a copy of its bytes, and the memo texts
// it will get, which reach the memo file only when the row is posted (a
// cancelled edit must leave nothing behind).
struct EditBuffer
{
    struct PendingMemo
    {
        std::optional<QString> text; // made from the bytes when first asked for
        QByteArray bytes;            // as the memo file will hold it
    };

    std::vector<char> bytes;
    std::map<int, PendingMemo> memos; // column -> new text
    bool modified = false;

    void start(const char *row, int length)
    {
        bytes.assign(row, row + length);
        memos.clear();
        modified = false;
    }
    void startBlank(int length)
    {
        bytes.assign(std::size_t(length), ' ');
        memos.clear();
        modified = false;
    }
    void clear()
    {
        bytes.clear();
        memos.clear();
        modified = false;
    }
};

} // namespace dbase::detail
