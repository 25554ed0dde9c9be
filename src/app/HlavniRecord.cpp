// The record commands of the main window, acting on the active record
// window, what the record windows say of themselves, the command states kept
// by Timer1, and closing the main window.
#include "app/Hlavni.h"

#include "app/HlavniTables.h"
#include "core/CatalogueRegistry.h"
#include "core/Catalogues.h"
#include "core/CommandStates.h"
#include "core/IniFile.h"
#include "core/StartMarks.h"
#include "dbase/Error.h"
#include "dbase/Table.h"
#include "records/Databaze1.h"
#include "report/Output.h"
#include "shell/ErrorBoundary.h"
#include "shell/Forms.h"
#include "shell/MenuKeys.h"
#include "shell/Shapes.h"
#include "widgets/DBEdit.h"
#include "widgets/LookOut.h"
#include "widgets/Toolbar97.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPrintDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

namespace {

// The record commands, which the closing of a record window switches off.
const char *const kRecordItems[] = {"MS4", "MS5", "MU1", "MU2", "MU3", "MU4",
                                    "MU5", "MU6", "MU7", "MU8", "MU9"};
const char *const kRecordButtons[] = {"TS3", "TS5", "TD1", "TD2", "TD3", "TD4",
                                      "TD5", "TD6", "TD7", "TD8", "TD9", "TD10"};
const char *const kRecordOutlook[] = {"OS3", "OS4", "UD1", "UD2", "UD3", "UD4",
                                      "UD5", "UD6", "UD7", "UD8", "UD9", "UD10"};

// A caption that a menu shows as it stands: '&' is no mnemonic there.
QString MenuText(const QString &caption)
{
    QString text = caption;
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

template <class T> void SetEnabled(T *command, commandstates::Setting setting)
{
    if (command && setting != commandstates::Untouched)
        command->setEnabled(setting == commandstates::On);
}

// Qt's printer dialog offers more than a printer set-up: copies, page
// ranges, margins, pages per sheet and the job's own options belong to a
// print. They stay out of sight, leaving the printer, its paper and the
// orientation. (Parts Qt may not have are simply not found.)
class PrinterSetupLimits : public QObject
{
public:
    explicit PrinterSetupLimits(QDialog *dialog) : QObject(dialog), m_dialog(dialog)
    {
        if (auto *buttons = dialog->findChild<QDialogButtonBox *>()) {
            for (QAbstractButton *button : buttons->buttons())
                if (buttons->buttonRole(button) == QDialogButtonBox::ResetRole)
                    button->hide();
            // It confirms the choice; it prints nothing.
            if (QPushButton *ok = buttons->button(QDialogButtonBox::Ok))
                ok->setText(QStringLiteral("OK"));
        }
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The printer's properties open in a window of their own.
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *window = static_cast<QWidget *>(watched);
            if (window->isWindow() && window != m_dialog && OpenedFromTheDialog(window))
                LimitProperties(window);
        }
        return false;
    }

private:
    bool OpenedFromTheDialog(const QWidget *window) const
    {
        for (const QWidget *w = window->parentWidget(); w; w = w->parentWidget())
            if (w == m_dialog)
                return true;
        return false;
    }

    static void LimitProperties(QWidget *properties)
    {
        QWidget *page = properties->findChild<QWidget *>(QStringLiteral("pageSetup"));
        if (!page)
            return;
        for (QTabWidget *tabs : properties->findChildren<QTabWidget *>())
            for (int i = 0; i < tabs->count(); ++i)
                tabs->setTabVisible(i, tabs->widget(i)->isAncestorOf(page));
        if (QWidget *margin = page->findChild<QWidget *>(QStringLiteral("topMargin")))
            margin->parentWidget()->hide();
        if (QWidget *sheet = page->findChild<QWidget *>(QStringLiteral("pagesPerSheetButtonGroup")))
            sheet->hide();
    }

    QDialog *m_dialog;
};

// The system's printer set-up: the printer, its paper and orientation. The
// printer chosen is the one every later print goes to.
void RunPrinterSetup(QWidget *parent)
{
    report::installQtTranslation();
    QPrintDialog dialog(&report::currentPrinter(), parent);
    dialog.setObjectName(QStringLiteral("PrinterSetupDialog1"));
    dialog.setWindowTitle(QStringLiteral("Nastavení tiskárny"));
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    new PrinterSetupLimits(&dialog);
    dialog.exec();
}

} // namespace

// The command states run after every change they follow: the instances of
// every command are found once, the popup items of a record window once per
// window.
struct THlavniDialog::RecordCommands
{
    struct Instances
    {
        QList<QAction *> items;
        QList<QWidget *> buttons;
        qsizetype firstPopupItem = 0, endPopupItem = 0;
    };

    explicit RecordCommands(const THlavniDialog *main)
    {
        for (const commandstates::Row &row : commandstates::Rows()) {
            Instances instances;
            for (const char *name : row.menuItems)
                if (name)
                    instances.items.append(main->Item(QString::fromLatin1(name)));
            for (const char *name : row.toolButtons)
                if (name)
                    instances.buttons.append(main->Button(QString::fromLatin1(name)));
            if (row.outlookButton)
                instances.buttons.append(
                    main->LookOutButton(QString::fromLatin1(row.outlookButton)));
            instances.firstPopupItem = popupNames.size();
            for (const char *name : row.popupItems)
                if (name)
                    popupNames.append(QLatin1String(name));
            instances.endPopupItem = popupNames.size();
            rows.append(instances);
        }
        for (const char16_t *name : {u"TO1", u"TO2", u"TO3", u"TO4"})
            windowButtons.append(main->Button(QStringView(name)));
        for (const char16_t *name : {u"OO1", u"OO2", u"OO3", u"OO4"})
            windowButtons.append(main->LookOutButton(QStringView(name)));
    }

    // The popup items of the rows, in row order, of that window.
    const QList<QAction *> &Popup(TDatabaze1Dialog *window)
    {
        if (window != popupOf) {
            popupOf = window;
            popup.clear();
            for (const QString &name : std::as_const(popupNames))
                popup.append(window->Item(name));
        }
        return popup;
    }

    QList<Instances> rows;
    QStringList popupNames;
    QList<QWidget *> windowButtons;
    QPointer<TDatabaze1Dialog> popupOf;
    QList<QAction *> popup;
};

// The active child as a record window; none while no child is active or the
// active one is closing.
TDatabaze1Dialog *THlavniDialog::ActiveRecordWindow() const
{
    auto *window = qobject_cast<TDatabaze1Dialog *>(ActiveChild());
    return window && !window->Released() ? window : nullptr;
}

// What a record window says of itself ----------------------------------------------

void THlavniDialog::FollowRecordWindow(QWidget *child)
{
    auto *window = qobject_cast<TDatabaze1Dialog *>(child);
    if (!window)
        return;
    // The window list names the catalogue as the open dialog shows it.
    Item(u"N10")->setVisible(true);
    QAction *listItem = Item(window->Catalogue().windowItem.toString());
    listItem->setText(MenuText(CatalogueRegistry::Instance().DisplayName(window->Number())));
    listItem->setVisible(true);

    // The connections end with Timer1, which the main window lets go of
    // first: the children it takes down with it still signal as they go.
    using Window = TDatabaze1Dialog;
    QObject *alive = Timer1;
    connect(window, &Window::activated, alive, [this, window] { RecordWindowActivated(window); });
    connect(window, &Window::deactivated, alive,
            [this, window] { RecordWindowDeactivated(window); });
    connect(window, &Window::released, alive, [this, window] { RecordWindowReleased(window); });
    connect(window, &Window::stateChanged, alive, [this] { RequestCommandStates(); });
    connect(window, &QWidget::windowTitleChanged, alive, [this] { RequestCommandStates(); });
    connect(window, &Window::loanCardShownChanged, alive,
            [this](bool shown) { SetFileAndEditCommandsEnabled(!shown); });
    connect(window, &Window::clipboardTargetChanged, alive,
            [this](bool onTextField) { SetClipboardCommandsEnabled(onTextField); });
    // A move switches its two toolbar buttons at once; the command states
    // set them all again.
    connect(window, &Window::movedBack, alive,
            [this](bool atBeginning) { SetButtonsEnabled(u"TD1", u"TD2", !atBeginning); });
    connect(window, &Window::movedOn, alive,
            [this](bool atEnd) { SetButtonsEnabled(u"TD3", u"TD4", !atEnd); });
}

void THlavniDialog::RecordWindowActivated(TDatabaze1Dialog *window)
{
    SetFileAndEditCommandsEnabled(!window->LoanCardShown());
    for (const CatalogueInfo &catalogue : Catalogues) {
        menukeys::SetChecked(Item(catalogue.windowItem.toString()),
                             catalogue.number == window->Number());
        Catalogue(catalogue.indicator)->setVisible(catalogue.number == window->Number());
    }
}

void THlavniDialog::RecordWindowDeactivated(TDatabaze1Dialog *window)
{
    Item(u"N10")->setVisible(false);
    menukeys::SetChecked(Item(window->Catalogue().windowItem.toString()), false);
}

void THlavniDialog::RecordWindowReleased(TDatabaze1Dialog *window)
{
    for (const char *name : kRecordItems)
        Item(QString::fromLatin1(name))->setEnabled(false);
    for (const char *name : kRecordButtons)
        Button(QString::fromLatin1(name))->setEnabled(false);
    for (const char *name : kRecordOutlook)
        LookOutButton(QString::fromLatin1(name))->setEnabled(false);
    // The card rested the file and edit commands; closing it gives them back.
    if (window->LoanCardShown())
        SetFileAndEditCommandsEnabled(true);
    Item(u"N10")->setVisible(false);
    QAction *item = Item(window->Catalogue().windowItem.toString());
    item->setText(QString());
    item->setVisible(false);
    menukeys::SetChecked(item, false);
    Catalogue(window->Catalogue().indicator)->setVisible(false);
    SetPanelText(2, QString());
    RequestCommandStates();
}

void THlavniDialog::SetFileAndEditCommandsEnabled(bool enabled)
{
    StandardniL->setEnabled(enabled);
    DatabazeL->setEnabled(enabled);
    LookOutPage(u"LookOutPage1")->setEnabled(enabled);
    LookOutPage(u"LookOutPage2")->setEnabled(enabled);
    Item(u"Soubor")->setEnabled(enabled);
    Item(u"Upravy")->setEnabled(enabled);
}

void THlavniDialog::SetClipboardCommandsEnabled(bool enabled)
{
    for (const char16_t *name : {u"MU1", u"MU2", u"MU3"})
        Item(QStringView(name))->setEnabled(enabled);
    for (const char16_t *name : {u"TS6", u"TS7", u"TS8"})
        Button(QStringView(name))->setEnabled(enabled);
}

void THlavniDialog::SetButtonsEnabled(QStringView first, QStringView second, bool enabled)
{
    for (QStringView name : {first, second})
        Button(name)->setEnabled(enabled);
}

// Record commands -----------------------------------------------------------------

void THlavniDialog::OnActiveRecordWindow(void (TDatabaze1Dialog::*command)())
{
    if (TDatabaze1Dialog *window = ActiveRecordWindow())
        (window->*command)();
}

void THlavniDialog::SouborClick()
{
    Item(u"MS3")->setEnabled(ActiveRecordWindow() != nullptr);
}
void THlavniDialog::MS3Click()
{
    // As the window's own close button: its close handler decides.
    if (TDatabaze1Dialog *window = ActiveRecordWindow())
        window->SubWindow()->close();
}
void THlavniDialog::MS4Click()
{
    OnActiveRecordWindow(&TDatabaze1Dialog::MP0Click);
}
void THlavniDialog::MS5Click()
{
    OnActiveRecordWindow(&TDatabaze1Dialog::MP01Click);
}
void THlavniDialog::MS9Click()
{
    RunPrinterSetup(this);
}
void THlavniDialog::TD1Click()
{
    OnActiveRecordWindow(&TDatabaze1Dialog::MP8Click);
}
void THlavniDialog::TD2Click()
{
    OnActiveRecordWindow(&TDatabaze1Dialog::MP9Click);
}
void THlavniDialog::TD3Click()
{
    OnActiveRecordWindow(&TDatabaze1Dialog::MP10Click);
}
void THlavniDialog::TD4Click()
{
    OnActiveRecordWindow(&TDatabaze1Dialog::MP11Click);
}
void THlavniDialog::TD5Click()
{
    OnActiveRecordWindow(&TDatabaze1Dialog::MP12Click);
}
void THlavniDialog::TD7Click()
{
    OnActiveRecordWindow(&TDatabaze1Dialog::MP5Click);
}
void THlavniDialog::TD8Click()
{
    OnActiveRecordWindow(&TDatabaze1Dialog::MP6Click);
}
void THlavniDialog::TD9Click()
{
    OnActiveRecordWindow(&TDatabaze1Dialog::MP7Click);
}
void THlavniDialog::TD10Click()
{
    OnActiveRecordWindow(&TDatabaze1Dialog::MP13Click);
}
void THlavniDialog::MU4Click()
{
    OnActiveRecordWindow(&TDatabaze1Dialog::MP4Click);
}
// Cut, copy and paste of the menu and the toolbar: those of the active
// record window's popup, on that window's target.
void THlavniDialog::TS6Click()
{
    OnActiveRecordWindow(&TDatabaze1Dialog::MP1Click);
}
void THlavniDialog::TS7Click()
{
    OnActiveRecordWindow(&TDatabaze1Dialog::MP2Click);
}
void THlavniDialog::TS8Click()
{
    OnActiveRecordWindow(&TDatabaze1Dialog::MP3Click);
}
void THlavniDialog::Timer1Timer()
{
    using namespace commandstates;
    if (!m_recordCommands)
        m_recordCommands = std::make_shared<RecordCommands>(this);
    RecordCommands &commands = *m_recordCommands;
    TDatabaze1Dialog *window = ActiveRecordWindow();
    if (window) {
        SetPanelText(2, hlavni::IndentedPanelText(window->windowTitle()));
        const dbase::Table *table = window->Table();
        const CommandState state = Derive(window->EditMode(), table->bof(), table->eof());
        const QList<QAction *> &popup = commands.Popup(window);
        for (qsizetype i = 0; i < commands.rows.size(); ++i) {
            const Row &row = Rows()[i];
            const RecordCommands::Instances &instances = commands.rows[i];
            const Setting main = MainSetting(row, state);
            for (QAction *item : instances.items)
                SetEnabled(item, main);
            for (QWidget *button : instances.buttons)
                SetEnabled(button, main);
            const Setting own = PopupSetting(row, state);
            for (qsizetype k = instances.firstPopupItem; k < instances.endPopupItem; ++k)
                SetEnabled(popup[k], own);
        }
    }

    for (QWidget *button : commands.windowButtons)
        button->setEnabled(window != nullptr);

    const int tips = TipsTextWidth(width());
    if (DBEdit1->minimumWidth() != tips || DBEdit1->maximumWidth() != tips)
        DBEdit1->setFixedWidth(tips);

    auto present = [this](const widgets::TToolbar97 *toolbar) {
        return toolbar->dockedTo() == DockListy && !toolbar->isHidden();
    };
    const ToolbarLineUp lineUp =
        LineUp(present(StandardniL), StandardniL->width(), present(DatabazeL), DatabazeL->width());
    StandardniL->setDockPos(lineUp.standard);
    if (lineUp.database)
        DatabazeL->setDockPos(*lineUp.database);
    OknaL->setDockPos(lineUp.windows);
}

void THlavniDialog::MS8Click()
{
    close();
}

bool THlavniDialog::FormClose()
{
    // An editing record window is asked to close instead, which brings up
    // its save question; all four are looked at before any loan card. A
    // mark left at 1 without its window counts for nothing here.
    const char16_t *const questions[] = {u"DotazKonecDialog", u"DotazVypujckaDialog"};
    for (int pass = 0; pass < 2; ++pass)
        for (const CatalogueInfo &catalogue : Catalogues) {
            TDatabaze1Dialog *window = RecordWindow(catalogue.number);
            if (!window)
                continue;
            if (pass == 0 ? !window->EditMode() : !window->LoanCardEditing())
                continue;
            SetLabelText(FindForm<QWidget>(QStringView(questions[pass])), "Kontrola",
                         catalogue.numberText.toString());
            window->SubWindow()->close();
            return false;
        }

    // Beside other copies, the marks of their catalogues stay. A copy that
    // keeps the settings changing never keeps this one from ending: what
    // could not be stored is said, and the marks left count for nothing
    // once this copy's tables are closed.
    IniFile ini = IniFile::product();
    // What each step stores, as the user is told it when that step and the
    // ones after it could not be.
    const QString unstored[] = {
        QStringLiteral("které databáze zavřel"),
        QStringLiteral("že pomocnou tabulku pro vyhledávání je třeba sestavit znovu"),
        QStringLiteral("že po tipech dne mají při příštím spuštění opět následovat uvítání "
                       "a pomocník"),
    };
    int step = 0;
    try {
        ClearOpenMarks();
        ++step;
        ini.writeInteger(QStringLiteral("Kontrola"), QStringLiteral("Pomocna"), 0);
        ++step;
        ini.writeString(QStringLiteral("Kontrola"), QStringLiteral("Tipy"), QStringLiteral("0"));
    } catch (const dbase::Error &) {
        QStringList what;
        for (int i = step; i < int(std::size(unstored)); ++i)
            what << unstored[i];
        const QString last = what.takeLast();
        const QString listed =
            what.isEmpty() ? last
                           : what.join(QStringLiteral(", ")) + QStringLiteral(" ani ") + last;
        errorboundary::ShowFailure(ini.busyMessage(
            QStringLiteral("Program proto končí, aniž do nastavení uložil, %1.").arg(listed)));
    }
    return true;
}
