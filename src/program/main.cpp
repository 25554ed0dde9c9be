#include "app/Hlavni.h"
#include "app/Kopie.h"
#include "app/Pomocnik.h"
#include "app/Spusteni.h"
#include "core/FolderUse.h"
#include "core/SingleInstance.h"
#include "core/StartMarks.h"
#include "core/StartupProbe.h"
#include "dbase/Transaction.h"
#include "program/CreationOrder.h"
#include "shell/ErrorBoundary.h"
#include "shell/Forms.h"
#include "widgets/DeferredIconStyle.h"
#include "widgets/ErrorReport.h"
#include "widgets/Fonts.h"

#include <QElapsedTimer>
#include <QStyleFactory>
#include <QWindow>

namespace {

// Balloons and the assistant stand at absolute screen positions, which only
// X11 lets a program choose: on a Wayland desktop ask for XWayland.
void PreferX11()
{
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        return;
    if (qEnvironmentVariableIsSet("WAYLAND_DISPLAY") ||
        qgetenv("XDG_SESSION_TYPE") == QByteArrayLiteral("wayland"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

int RunSecondCopy(TApplication &app)
{
    TPomocnikDialog assistant;
    TKopieDialog warning;
    // Closing the assistant, the application's main window here, ends the copy.
    QObject::connect(&assistant, &TPomocnikDialog::closed, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    ShowSecondCopyWarning(&assistant, &warning);
    return app.exec();
}

// problems: what the start could not settle after an interrupted run, shown
// once the main window exists.
int RunFirstCopy(TApplication &app, const QStringList &problems)
{
    auto *startup = new TSpusteniDialog;
    startup->show();
    // On the screen before the building starts, which gives the event loop
    // no other chance to paint it.
    QElapsedTimer waited;
    waited.start();
    while (startup->windowHandle() && !startup->windowHandle()->isExposed() &&
           waited.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    startup->repaint();

    errorboundary::Run([&] { CreateForms([&](int bar) { startup->SetBar(bar); }); });

    startup->hide();
    delete startup;

    int result = 1;
    if (auto *main = FindForm<THlavniDialog>(u"HlavniDialog")) {
        main->SetEndsRun(true);
        InstallStartupProbe(main);
        main->showMaximized();
        if (!problems.isEmpty())
            QMetaObject::invokeMethod(
                main,
                [problems] {
                    for (const QString &problem : problems)
                        errorboundary::ShowFailure(problem);
                },
                Qt::QueuedConnection);
        result = app.exec();
    }
    DestroyForms();
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    PreferX11();
    TApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kazetovna2000"));
    QApplication::setApplicationDisplayName(QStringLiteral("Kazetovna 2000"));
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setStyle(
        new widgets::DeferredIconStyle(QStyleFactory::create(QStringLiteral("Windows"))));
    widgets::useProgramFonts();
    // A control's own failure (a value its field cannot take) shows like
    // every other failure.
    widgets::setErrorReporter(
        [](QWidget *, const QString &message) { errorboundary::ShowFailure(message); });
    // A save waiting for another copy's save of the same table shows it.
    dbase::Transaction::setLockWaitNotifier([](bool waiting) {
        if (waiting)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QGuiApplication::restoreOverrideCursor();
    });

    // Both are held for the whole run, and let go only by its end.
    TSingleInstance display;
    TFolderUse folder;
    TFolderUse::SetOfThisRun(&folder);
    QStringList problems;
    if (!StartAsFirstCopy(display, folder, &problems))
        return RunSecondCopy(app);
    return RunFirstCopy(app, problems);
}
