/*
 * Turns exceptions into messages for the user. MessageOf rethrows a failure to get its text, and
 * ShowFailureOver shows it in a message box or hands it to a sink. RunHandler invokes a form's
 * slot by name inside errorboundary::Run, and TApplication::notify passes every event dispatch
 * through Run.
 */
#include "app/ErrorBoundary.h"

#include "dbase/Error.h"

#include <QMessageBox>

namespace errorboundary {

namespace {

std::function<void(const QString &)> &Sink()
{
    // Empty until SetSink sets it.
    static std::function<void(const QString &)> sink;
    return sink;
}

} // namespace

QString MessageOf(std::exception_ptr failure)
{
    try {
        // Rethrowing sorts the failure by type: a dbase::Error gives its message, a std::exception
        // its what() as UTF-8, anything else a fixed text.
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
    ShowFailureOver(QApplication::activeWindow(), message);
}

void ShowFailureOver(QWidget *window, const QString &message)
{
    // When a sink is set it takes the message and no box is shown.
    if (Sink()) {
        Sink()(message);
        return;
    }
    QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(), message,
                    QMessageBox::Ok, window);
    // Plain text keeps the message from being read as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

bool RunHandler(QObject *form, const char *handler)
{
    return Run([&] {
        const bool found = QMetaObject::invokeMethod(form, handler, Qt::DirectConnection);
        // Q_ASSERT_X checks only in debug builds; otherwise a missing slot just does nothing.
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
    errorboundary::Run([&] { result = QApplication::notify(receiver, event); });
    // result stays false when Run does not complete the dispatch.
    return result;
}
