#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

class QProgressDialog;

namespace report {

// A small progress window for a long generation or print run. It appears only
// when the run lasts a while, has no cancel button and keeps the user's input
// away from the other windows until the run is over. Cheap to update often.
class Progress
{
public:
    // A maximum of -1 or 0 shows a busy bar.
    Progress(const QString &title, const QString &text, int maximum);
    ~Progress();
    // The text, when given, replaces the message.
    void setValue(int value, const QString &text = QString());

private:
    // A child of the window the run started from, which may close and take
    // it along before the run ends.
    QPointer<QProgressDialog> m_dialog;
    QElapsedTimer m_sinceUpdate;
    int m_maximum;
};

} // namespace report
