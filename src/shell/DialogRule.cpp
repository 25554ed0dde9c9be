/*
 * Carries out each dialog's row of the dialog table. A TDialogRule is a child of its dialog and
 * watches the dialog's own Show and Hide events; on each it sets the main window's status-bar
 * indicators, plays the row's sound and disables or enables the main window, the assistant and the
 * opener. The free functions place and show windows beside the assistant, beside an opener
 * (recording that opener on the follow-up's rule) or centred on the primary screen. The main
 * window and the assistant are looked up by object name on every call.
 */
#include "shell/DialogRule.h"

#include "core/CatalogueRegistry.h"
#include "core/Catalogues.h"
#include "core/IniFile.h"
#include "shell/FormEnabled.h"
#include "shell/Forms.h"
#include "shell/Sounds.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QWidget>

using namespace dialogrule;

namespace {

QWidget *MainForm()
{
    return FindForm<QWidget>(u"HlavniDialog");
}

QWidget *AssistantForm()
{
    return FindForm<QWidget>(u"PomocnikDialog");
}

} // namespace

TDialogRule::TDialogRule(QWidget *dialog, const Row &row)
    : QObject(dialog), m_dialog(dialog), m_row(row)
{
    // As the dialog's child, the rule is freed together with the dialog.
    dialog->installEventFilter(this);
    if (row.disablesAtCreation) {
        // Remembered so the destructor can enable these targets again if the dialog is never
        // closed.
        m_disabledSinceCreation = row.disablesAtCreation;
        SetTargetsEnabled(row.disablesAtCreation, false);
    }
}

TDialogRule::~TDialogRule()
{
    // A progress window freed without being closed (its run failed) must not
    // leave the main window disabled for good.
    if (m_disabledSinceCreation)
        SetTargetsEnabled(m_disabledSinceCreation, true);
}

void TDialogRule::Install(QWidget *dialog)
{
    const Row *row = Find(dialog->objectName());
    Q_ASSERT_X(row, "TDialogRule::Install", "the dialog has no row in the dialog table");
    // A second Install on a dialog that already has a rule adds no second rule.
    if (row && !Of(dialog))
        new TDialogRule(dialog, *row);
}

TDialogRule *TDialogRule::Of(const QWidget *dialog)
{
    return dialog ? dialog->findChild<TDialogRule *>(QString(), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

QWidget *TDialogRule::Opener() const
{
    // An opener set by SetOpener wins; being a QPointer, it turns null if that window is
    // destroyed, and the row's opener is used instead.
    if (m_opener)
        return m_opener;
    return m_row.opener ? FindForm<QWidget>(QString::fromLatin1(m_row.opener)) : nullptr;
}

bool TDialogRule::eventFilter(QObject *watched, QEvent *event)
{
    // Only Show and Hide coming from the program count, not those from the window system; the open
    // flag ignores a repeated Show or Hide.
    if (watched == m_dialog && !event->spontaneous()) {
        if (event->type() == QEvent::Show && !m_open) {
            m_open = true;
            Shown();
        } else if (event->type() == QEvent::Hide && m_open) {
            m_open = false;
            Closed();
        }
    }
    // The events always go on to the dialog.
    return false;
}

void TDialogRule::Shown()
{
    // Hiding comes before showing, so a row whose indicator is SBO10 or its alsoHidden one ends
    // with that indicator shown.
    if (m_row.hideSbo10OnShow)
        SetIndicator(10, false);
    if (m_row.alsoHidden)
        SetIndicator(m_row.alsoHidden, false);
    if (m_row.indicator)
        SetIndicator(m_row.indicator, true);
    if (m_row.sound)
        PlaySoundIfPresent(QString::fromLatin1(m_row.sound));
    SetTargetsEnabled(m_row.disablesOnShow, false);
}

void TDialogRule::Closed()
{
    if (m_row.indicator && m_row.hideIndicatorOnClose)
        SetIndicator(m_row.indicator, false);
    if (m_row.alsoHidden && m_row.alsoHiddenComesBack)
        SetIndicator(m_row.alsoHidden, true);
    switch (m_row.sbo10OnClose) {
    case Sbo10Close::Shown:
        SetIndicator(10, true);
        break;
    case Sbo10Close::IfCatalogueOpen:
        SetIndicator(10, CatalogueOpen());
        break;
    case Sbo10Close::IfRecordWindowOpen:
        SetIndicator(10, RecordWindowOpen());
        break;
    case Sbo10Close::Untouched:
    case Sbo10Close::KeptHidden:
        break;
    }
    SetTargetsEnabled(m_row.enablesOnClose, true);
    // Bits enabled here are cleared so the destructor does not enable them again; e.g. disabled at
    // creation Main|Assistant, enabled on close Main, leaves Assistant.
    m_disabledSinceCreation &= ~m_row.enablesOnClose;
    // The dialog that offered the choice takes the keys again (Esc, Enter).
    if (m_row.enablesOnClose & dialogrule::Opener)
        if (QWidget *opener = Opener(); opener && opener->isVisible()) {
            // Raising and activating the opener gives it back the keyboard.
            opener->raise();
            opener->activateWindow();
        }
}

void TDialogRule::SetTargetsEnabled(unsigned targets, bool enabled)
{
    if (targets & dialogrule::Main)
        SetFormEnabled(MainForm(), enabled);
    if (targets & dialogrule::Assistant)
        SetFormEnabled(AssistantForm(), enabled);
    if (targets & dialogrule::Opener)
        SetFormEnabled(Opener(), enabled);
}

bool TDialogRule::RecordWindowOpen()
{
    const QWidget *main = MainForm();
    const QMdiArea *area = main ? main->findChild<QMdiArea *>() : nullptr;
    if (!area)
        return false;
    // The record windows are the child windows named after a catalogue.
    for (const QMdiSubWindow *sub : area->subWindowList())
        if (sub->widget() && CatalogueNumberOfForm(sub->widget()->objectName()))
            return true;
    return false;
}

bool TDialogRule::CatalogueOpen()
{
    return CatalogueRegistry::Instance().IsAnyOpen();
}

void SetIndicator(int number, bool visible)
{
    QWidget *main = MainForm();
    if (!main)
        return;
    // The indicator is found by name, e.g. 10 gives "SBO10"; a missing one is ignored.
    if (QWidget *picture = main->findChild<QWidget *>(QStringLiteral("SBO%1").arg(number)))
        picture->setVisible(visible);
}

QSize ScreenSize()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a primary screen an 800 x 600 screen is assumed.
    return screen ? screen->geometry().size() : QSize(800, 600);
}

void ShowForm(QWidget *form)
{
    form->show();
    form->raise();
    form->activateWindow();
}

void PlaceBubbleBesideAssistant(QWidget *dialog, placement::BubbleKind kind)
{
    QWidget *assistant = AssistantForm();
    const QString shown =
        IniFile::family().readString(QStringLiteral("Nastaveni"), QStringLiteral("Pomocnik"));
    if (assistant) {
        const placement::BubblePlan plan =
            placement::PlanBubble(kind, ScreenSize(), assistant->frameGeometry(), assistant->size(),
                                  dialog->frameGeometry().size());
        // Re-homing moves the assistant when the plan says the dialog would not fit beside it
        // where it is.
        if (plan.rehome) {
            // Hiding and showing again runs the assistant's show handler.
            assistant->hide();
            assistant->move(plan.assistant);
            assistant->show();
        }
        // The ini value "1" means the assistant is already shown; any other value, including a
        // missing key, shows it.
        if (shown != QLatin1String("1"))
            assistant->show();
        // Without an assistant the dialog is shown wherever it already stands.
        dialog->move(plan.dialog);
    }
    ShowForm(dialog);
}

void PlaceBesideOpener(QWidget *followUp, QWidget *opener, int dx, int dy)
{
    // The follow-up's rule gets this opener, so its close enables it again when its row's
    // enablesOnClose includes Opener.
    SetFormEnabled(opener, false);
    if (TDialogRule *rule = TDialogRule::Of(followUp))
        rule->SetOpener(opener);
    followUp->move(placement::BesideOpener(opener->frameGeometry().topLeft(), dx, dy));
    ShowForm(followUp);
}

void ShowCentred(QWidget *window)
{
    // The centre is computed from the frame size, so the title bar and borders are included.
    window->move(placement::ScreenCentre(ScreenSize(), window->frameGeometry().size()));
    ShowForm(window);
}
