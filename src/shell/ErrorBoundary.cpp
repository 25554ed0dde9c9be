/*
 * Turns exceptions from handlers and events into a critical message box, or into a call of the
 * sink once one is set. Run, used by TApplication::notify and RunHandler, converts the caught
 * exception with MessageOf and passes the text to ShowFailure, which picks a parent through
 * MessageParent.
 */
#include "shell/ErrorBoundary.h"

#include "dbase/Error.h"
#include "shell/FormEnabled.h"

#include <QMessageBox>

namespace errorboundary {

namespace {

std::function<void(const QString &)> &Sink()
{
    // Function-local static that starts empty; one sink serves the whole process.
    static std::function<void(const QString &)> sink;
    return sink;
}

} // namespace

// A message must not open behind a window that stays on top (the search's
// windows, the progress windows): it goes with the active window when that
// stays on top, else with the first shown and usable one that does.
QWidget *MessageParent()
{
    const auto onTop = [](const QWidget *window) {
        return window && window->isVisible() && FormEnabled(window) &&
               (window->windowFlags() & Qt::WindowStaysOnTopHint);
    };
    QWidget *active = QApplication::activeWindow();
    if (onTop(active))
        return active;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (onTop(window) && window->objectName() != QLatin1String("PomocnikDialog"))
            return window;
    // With no visible, enabled stay-on-top window, the active window becomes the parent, and it
    // may be null.
    return active;
}

QString MessageOf(std::exception_ptr failure)
{
    // Rethrows the exception to recover its type. A dbase::Error supplies its own message, any
    // other std::exception gives its what() read as UTF-8, and anything else gives a fixed text.
    try {
        std::rethrow_exception(failure);
    } catch (const dbase::Error &e) {
        return e.message();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Neznámá chyba");
    }
}

void ShowFailure(const QString &message)
{
    ShowFailureOver(nullptr, message);
}

void ShowFailureOver(QWidget *window, const QString &message)
{
    // A set sink takes every message, and no box is shown.
    if (Sink()) {
        Sink()(message);
        return;
    }
    QWidget *parent = window ? window : MessageParent();
    QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(), message,
                    QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    // The box takes on the parent's stay-on-top flag; without it, the box could open beneath the
    // window it belongs to.
    if (parent && (parent->windowFlags() & Qt::WindowStaysOnTopHint))
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
}

bool RunHandler(QObject *form, const char *handler)
{
    return Run([&] {
        const bool found = QMetaObject::invokeMethod(form, handler, Qt::DirectConnection);
        Q_ASSERT_X(found, handler, "the form has no handler of that name");
    });
}

void SetSink(std::function<void(const QString &)> sink)
{
    Sink() = std::move(sink);
}

} // namespace errorboundary

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv)
{
}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    bool result = false;
    // If an exception is thrown, result stays false, so the event counts as unhandled.
    errorboundary::Run([&] { result = QApplication::notify(receiver, event); });
    return result;
}
