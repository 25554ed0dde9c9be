#include "dbase/Transaction.h"

#include <QRegularExpression>

namespace dbase {

class Transaction::Private
{
};

Transaction::Transaction() = default;
Transaction::~Transaction() = default;

void Transaction::commit() {}

bool Transaction::active()
{
    return false;
}

QStringList RollBackAbandonedJournals(const QString &)
{
    return {};
}

bool IsRollbackJournalName(const QString &fileName)
{
    static const QRegularExpression pattern(QStringLiteral("^\\.zurnal-[A-Za-z0-9]{6}$"));
    return pattern.match(fileName).hasMatch();
}

} // namespace dbase
