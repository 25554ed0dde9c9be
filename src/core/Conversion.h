#pragma once

#include <QChar>
#include <QList>
#include <QString>

#include <functional>

// Converting the catalogues of an old installation (version 3.0 or 4.0)
// into the current ones. The run first checks every catalogue that takes
// part (its source found and readable with the version's leading columns,
// its templates present, its table not open), then builds the new
// catalogues from the templates in a temporary folder inside Data, appends
// the old rows with the data module's batch moves, and only when all of
// that succeeded renames the new files over the current ones, all or none.
// A failure leaves every catalogue file as it was and no temporary behind.
namespace conversion {

struct Request
{
    int version = 4;       // 3 or 4
    QChar drive = u'C';    // 'A', 'B' or 'C'
    QList<int> catalogues; // the taking-part catalogues, 1 to 4, in order
    // Whether catalogue n counts as open (its record window); the data
    // module's open tables are refused in any case.
    std::function<bool(int)> isOpen;
};

// The bar's positions: three per catalogue while checking and while
// building, then 78, the drive's, and one per catalogue after its move.
int CheckPosition(int catalogue, int step); // step 0 to 2
int BuildPosition(int catalogue, int step);
int DrivePosition(QChar drive);  // 81 A, 84 B, 87 C
int MovePosition(int catalogue); // 90, 93, 96, 100
inline constexpr int FolderPosition = 78;

// Runs the conversion, calling setBar with each position in turn. Empty on
// success, else the reason (the path looked at, the wrong layout, the
// engine's message), a sentence ending with a full stop. A failure leaves
// every catalogue as it was, unless putting back a file that was already
// replaced failed too: then unchanged is set false and the reason says
// where the old files are.
QString Convert(const Request &request, const std::function<void(int)> &setBar,
                bool *unchanged = nullptr);

} // namespace conversion
