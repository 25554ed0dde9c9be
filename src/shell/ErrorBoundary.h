#pragma once

#include <QApplication>

class QWidget;
#include <QString>

#include <exception>
#include <functional>

// One error boundary for every handler: a failure of a table, file or report
// operation shows its message in a message box with OK and ends that handler;
// the program goes on.
namespace errorboundary {

// The message a failure carries for the user.
QString MessageOf(std::exception_ptr failure);
// The window a message is shown over: never one that a window staying on
// top (a search window, a progress window) would hide.
QWidget *MessageParent();
// Shows the message (plain text, never rich text).
void ShowFailure(const QString &message);
// The same over a window of the caller's choice, which it must not hide
// behind (a window that stays on top).
void ShowFailureOver(QWidget *window, const QString &message);
// Tests catch the messages instead of showing a box; an empty sink restores
// the box.
void SetSink(std::function<void(const QString &)> sink);

// Runs fn inside the boundary; false when it failed.
template <class F> bool Run(F &&fn)
{
    try {
        fn();
        return true;
    } catch (...) {
        ShowFailure(MessageOf(std::current_exception()));
        return false;
    }
}

// Runs the form's handler slot of that name inside the boundary, as the
// form's controls and events run their handlers; false when it failed.
bool RunHandler(QObject *form, const char *handler);

} // namespace errorboundary

// The program's application object: every event, and with it every handler,
// is delivered inside the error boundary.
class TApplication : public QApplication
{
public:
    TApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};
