#pragma once

#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include <memory>

class QAbstractButton;
class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QMenuBar;
class QTimer;
class TDatabaze1Dialog;
namespace widgets {
class HintTracker;
class TDBEdit;
class TDock97;
class TLookOut;
class TLookOutButton;
class TLookOutPage;
class TMDIImage;
class TNStatusBar;
class TToolbar97;
class TToolbarButton97;
} // namespace widgets

// The main window: the frame of the record windows (MDI children) and the
// holder of every command, built from the tables in HlavniTables.cpp.
//
// Components are found by name: Item("MS3") is a menu or popup item (a
// submenu's item is its menu action), Button("TD1") a toolbar button,
// LookOutButton("UD1") an Outlook button, Indicator(n) the picture SBOn,
// Component<T>("StandardniL") any other. Handlers are slots named as the
// commands name them; a handler of a later part of the program is declared
// here and defined in the file that builds it (HlavniMenu.cpp,
// HlavniRecord.cpp, HlavniHelp.cpp).
//
// The window alone writes its widgets: it follows its record windows through
// the signals it connects when it takes them in (AddRecordWindow), and keeps
// the genre filter of the alphabetical film list, which the list reads as
// the property genreFilter.
class THlavniDialog : public QMainWindow
{
    Q_OBJECT
    Q_PROPERTY(QString genreFilter READ GenreFilter)
public:
    explicit THlavniDialog(QWidget *parent = nullptr);
    ~THlavniDialog() override;

    // The window's close ends the run's event loop (set by the program's
    // entry; a window without it only closes).
    void SetEndsRun(bool ends) { m_endsRun = ends; }

    QAction *Item(QStringView name) const;
    QMenu *Menu(QStringView name) const;
    widgets::TToolbarButton97 *Button(QStringView name) const;
    widgets::TLookOutButton *LookOutButton(QStringView name) const;
    widgets::TLookOutPage *LookOutPage(QStringView name) const;
    widgets::TToolbar97 *Toolbar(QStringView name) const;
    QLabel *Indicator(int number) const; // SBO1 to SBO10
    QLabel *Catalogue(int number) const; // SBD1 to SBD4
    // The window's own components by their names (DockListy, StandardniL,
    // DBEdit1, StavovyRadek, Timer1, ...); nullptr for another name.
    QObject *Component(QStringView name) const;
    template <class T> T *Component(QStringView name) const
    {
        return qobject_cast<T *>(Component(name));
    }

    // The status bar's panel texts (0 hint, 2 the active record window).
    QString PanelText(int panel) const;
    void SetPanelText(int panel, const QString &text);

    // Record windows are MDI children of the client area. A record window
    // asks to be taken in as it is made, and its signals are connected then.
    QMdiArea *ClientArea() const { return MdiArea; }
    Q_INVOKABLE QMdiSubWindow *AddRecordWindow(QWidget *window);
    // The active child window's form (nullptr when there is none).
    QWidget *ActiveChild() const;
    // The active child as a record window: nullptr when no child is active
    // or the active one is closing.
    TDatabaze1Dialog *ActiveRecordWindow() const;

    // Shows or hides a bar of section Zobrazit (by its row in BarSettings)
    // and checks or unchecks its menu item and popup twin; writes nothing.
    void SetBarShown(int setting, bool shown);

    // Runs a handler by its name inside the error boundary.
    void RunHandler(const char *name);

    // Asks for one run of Timer1Timer soon: a record window's state that the
    // command states read changed. Requests made together run it once.
    void RequestCommandStates();

    // The genre the alphabetical film list is restricted to: the caption of
    // the checked item of the filter submenu, AllGenresCaption for every film.
    QString GenreFilter() const { return m_genreFilter; }

public slots:
    // This window's own handlers.
    void FormCreate();
    void FormShow();
    void PN1Click();
    void PN2Click();
    void PN3Click();
    void PN4Click();
    void MZ2Click();
    void MZ3Click();
    void StandardniLClose();
    void DatabazeLClose();
    void OknaLClose();
    void TipyDneLClose();
    void StandardniLDockChanged();
    void DatabazeLDockChanged();
    void OknaLDockChanged();
    void TipyDneLDockChanged();
    void LookOutPage1Click();
    void DisplayHint();

    // Menu commands (HlavniMenu.cpp).
    void MS1Click();
    void MS2Click();
    void NastrojeClick();
    void MN1Click();
    void MN3Click();
    void MN4Click();
    void MN5Click();
    void MN6Click();
    void D0Click();
    void DR1Click();
    void DR2Click();
    void DR3Click();
    void DR4Click();
    void DR5Click();
    void DR6Click();
    void DR7Click();
    void DR8Click();
    void DR9Click();
    void DR10Click();
    void DR11Click();
    void DR12Click();
    void DR13Click();
    void DR14Click();
    void DR15Click();
    void DR16Click();
    void DR17Click();
    void DR18Click();
    void DR19Click();
    void DR20Click();
    void DR21Click();
    void DR22Click();
    void DR23Click();
    void DR24Click();
    void DR25Click();
    void DR26Click();
    void DR27Click();
    void DR28Click();
    void DR29Click();
    void DR30Click();
    void OknoClick();
    void MO1Click();
    void MO2Click();
    void MO3Click();
    void MO4Click();
    void MO5Click();
    void o11Click();
    void o21Click();
    void o31Click();
    void o41Click();
    void OprogramuClick();

    // Record commands, command states and closing (HlavniRecord.cpp).
    void SouborClick();
    void MS3Click();
    void MS4Click();
    void MS5Click();
    void MS8Click();
    void MS9Click();
    void TD1Click();
    void TD2Click();
    void TD3Click();
    void TD4Click();
    void TD5Click();
    void TD7Click();
    void TD8Click();
    void TD9Click();
    void TD10Click();
    void MU4Click();
    void TS6Click();
    void TS7Click();
    void TS8Click();
    void Timer1Timer();
    // Whether the main window may close now; refused while a record window
    // edits a record or a loan card (that window is asked to close instead).
    bool FormClose();

    // Help, the manual and the tips toolbar (HlavniHelp.cpp).
    void Napoveda1Click();
    void EMClick();
    void EM1Click();
    void TT1Click();
    void TT2Click();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QMenuBar *MainMenu1;
    QMenu *PopupMenu1;
    QMenu *PopupMenu2;
    widgets::TDock97 *DockListy;
    widgets::TDock97 *DockTipy;
    widgets::TToolbar97 *StandardniL;
    widgets::TToolbar97 *DatabazeL;
    widgets::TToolbar97 *OknaL;
    widgets::TToolbar97 *TipyDneL;
    QLabel *Label1;
    widgets::TDBEdit *DBEdit1;
    widgets::TLookOut *LookOut1;
    widgets::TNStatusBar *StavovyRadek;
    QLabel *Image1;
    widgets::TMDIImage *OB1;
    QMdiArea *MdiArea;
    QTimer *Timer1;
    QWidget *PanelHorni, *PanelDolni, *PanelLevy, *PanelStredni, *PanelPravy;

    void BuildMenus();
    void BuildDocks();
    void BuildLookOut();
    void BuildStatusBar();
    void BuildClientArea();
    void FollowCommandStates();
    void OpenTipsTable();
    void SetUpButton(QAbstractButton *button, const char *name, const char *hint, unsigned flags,
                     const char *handler);
    // The main window's copy of a record command: the command of the active
    // record window; nothing while none is active.
    void OnActiveRecordWindow(void (TDatabaze1Dialog::*command)());
    void ToggleBar(int setting);
    void CloseBar(int setting);
    void PutBackOnDock(widgets::TToolbar97 *toolbar, widgets::TDock97 *home);
    QWidget *Bar(const char *name) const;
    // Checks the genre filter's item and keeps its caption as the filter.
    void SelectGenre(QStringView name);

    // What a record window says of itself, written into this window's menus,
    // bars, indicators and status panel (HlavniRecord.cpp). Connected when
    // the window is taken in; a child of another kind is only framed.
    void FollowRecordWindow(QWidget *child);
    void RecordWindowActivated(TDatabaze1Dialog *window);
    void RecordWindowDeactivated(TDatabaze1Dialog *window);
    void RecordWindowReleased(TDatabaze1Dialog *window);
    // The file and edit commands that rest while a loan card is shown: the
    // menus Soubor and Upravy, the toolbars StandardniL and DatabazeL and
    // the Outlook pages LookOutPage1 and LookOutPage2.
    void SetFileAndEditCommandsEnabled(bool enabled);
    void SetClipboardCommandsEnabled(bool enabled);
    void SetButtonsEnabled(QStringView first, QStringView second, bool enabled);

    // The record commands' instances, found once for the command states
    // (HlavniRecord.cpp).
    struct RecordCommands;
    std::shared_ptr<RecordCommands> m_recordCommands;

    QHash<QString, QPointer<QAction>> m_items;
    QHash<QString, QPointer<QMenu>> m_menus;
    widgets::HintTracker *m_hints = nullptr;
    bool m_shown = false;
    bool m_endsRun = false;
    QString m_genreFilter;
};
