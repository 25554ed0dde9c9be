#pragma once

#include "core/AppPath.h"
#include "core/Borrower.h"
#include "core/CatalogueRegistry.h"
#include "core/Catalogues.h"

#include <QEvent>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <QStringList>

#include <optional>

class QAction;
class QCheckBox;
class QLabel;
class QMdiSubWindow;
class QMenu;
class QTabWidget;
class QTimer;
class TTapeDisplay;
namespace clipboardtarget {
class ActiveControl;
} // namespace clipboardtarget
namespace dbase {
class DataSource;
class Table;
} // namespace dbase
namespace recordlayout {
struct Control;
} // namespace recordlayout
namespace widgets {
class TDBEdit;
class TDBText;
class TToolbar97;
class TToolbarButton97;
} // namespace widgets

// The record window of one catalogue: one design for the four catalogues,
// made for catalogue number N (1 to 4) and named DatabazeNDialog. It is a
// child window of the main window and shows the current row of TableN in
// data-bound controls; its design is the data of Databaze1Layout.cpp.
//
// Components are found by name: Component("GB3"), Component<QCheckBox>("CB5"),
// Item("MP6") for the popup items. Handlers are slots named as the program
// names them; those of the record commands, the tape bars with the clipboard
// target, and the loan card live in Databaze1Commands.cpp,
// Databaze1Bars.cpp and Databaze1Loan.cpp.
//
// The window's states, read by the main window and the questions: edit mode
// while C1 is enabled (EditMode), the loan card shown while Panel10 is
// (LoanCardShown), the card being edited while TD5 is enabled
// (LoanCardEditing).
//
// The window writes only its own controls. What happens to it, it says
// through its signals, which the main window connects when it takes the
// window in as its child (asked by name, as forms find each other) and from
// which it writes its own menus, bars, indicators and status panel.
class TDatabaze1Dialog : public QScrollArea, public CatalogueWindow
{
    Q_OBJECT
    Q_INTERFACES(CatalogueWindow)
public:
    // Made by OpenCatalogue once TableN stands on its first row: the window
    // joins the main window's client area, runs FormCreate and is visible.
    explicit TDatabaze1Dialog(int number);
    ~TDatabaze1Dialog() override;

    int Number() const { return m_catalogue.number; }
    const CatalogueInfo &Catalogue() const { return m_catalogue; }
    dbase::Table *Table() const;
    dbase::DataSource *DataSource() const;

    QWidget *Component(QStringView name) const;
    template <class T> T *Component(QStringView name) const
    {
        return qobject_cast<T *>(Component(name));
    }
    QAction *Item(QStringView name) const;
    // The control that holds every other: the client area's contents.
    QWidget *Contents() const { return m_contents; }
    // The main window's child window that frames this one.
    QMdiSubWindow *SubWindow() const;

    bool EditMode() const;
    // Closed for good: only waiting to be destroyed.
    bool Released() const { return m_released; }
    bool LoanCardShown() const;
    bool LoanCardEditing() const;

    // The loan card's situations; Closed until the card is first opened.
    enum class CardState { Closed, NoCard, Card, Editing, Deleted };
    CardState LoanCardState() const { return m_cardState; }
    // The window's own cursor on the loan table (shared with the family's
    // other programs and the other windows), filtered on this catalogue's
    // loan code and ordered by ID once the card has been opened; the card's
    // controls show its current row through LoanSource().
    dbase::Table *LoanTable() const { return m_loan; }
    dbase::DataSource *LoanSource() const { return m_loanSource; }

    // Edit mode on: the 114 controls of the edit set enabled, the speed boxes
    // GB1 to GB7 hidden over the speed choices, the focus in C1. Off: the 114
    // disabled and the speed boxes shown again.
    void EnterEditMode();
    void LeaveEditMode();

    // The 114 controls of the edit set; the 42 text fields in the order the
    // clipboard commands visit them (J1..J7, N1..N5, NA6, NA7, R1..R7,
    // H1..H7, HA1..HA7, P1..P7); the 66 other data fields.
    const QList<QWidget *> &EditModeSet() const { return m_editSet; }
    const QList<QWidget *> &TextFields() const { return m_textFields; }
    const QList<QWidget *> &OtherDataFields() const { return m_otherFields; }

    // Controls of film n (1 to 7): the read-only speed box GBn with its SP
    // and LP check boxes, the speed choice Gn, the position bar Un and the
    // distribution segment POn.
    QWidget *SpeedBox(int film) const;
    QCheckBox *SpBox(int film) const;
    QCheckBox *LpBox(int film) const;
    QWidget *SpeedChoice(int film) const;
    QWidget *PositionBar(int film) const;
    QWidget *Segment(int film) const;

    // The clipboard mark of a text field: 0 marks the target, 1 any other.
    // No field is the target until one has been entered.
    static int Tag(const QWidget *field);
    static void SetTag(QWidget *field, int tag);

    // The window's popup menu in use: PopupMenu1, or PopupMenu2 while the
    // loan card is shown.
    QMenu *PopupMenu() const { return m_popup; }
    void SetPopupMenu(QMenu *menu);

    // The size of the client area (the window without its frame).
    void SetClientHeight(int height);
    void SetClientWidth(int width);
    QSize ClientSize() const;
    QSize sizeHint() const override;

    // Brings the window to the front as the active child (restored when it
    // was minimised).
    void ShowWindow() override;
    void SetCaption(const QString &caption) override { setWindowTitle(caption); }

    // The timer's refresh of the tape bars, the speed boxes, the lent mark
    // and the loan card's "Zpět".
    TTapeDisplay *TapeDisplay() const { return m_tapeDisplay; }

    widgets::TDBEdit *C1 = nullptr;
    widgets::TDBEdit *DELKA1 = nullptr;
    widgets::TDBEdit *Zbytek1 = nullptr;
    QTabWidget *Zalozky = nullptr;
    QWidget *Panel9 = nullptr;
    QWidget *Panel10 = nullptr;
    QWidget *Kryti = nullptr;
    QLabel *RXLabel1 = nullptr;
    widgets::TDBText *DBText1 = nullptr;
    widgets::TDBText *DBText2 = nullptr;
    widgets::TToolbar97 *DatabazeL = nullptr;
    widgets::TToolbarButton97 *TD2 = nullptr, *TD3 = nullptr, *TD4 = nullptr, *TD5 = nullptr,
                              *TD7 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QMenu *PopupMenu2 = nullptr;
    QTimer *Timer1 = nullptr;
    TAppPath AppPath1;

public slots:
    // Life cycle (Databaze1.cpp).
    void FormCreate();
    void FormShow();
    void FormActivate();
    void FormDeactivate();

    // Record commands of the popup menu (Databaze1Commands.cpp).
    void MP0Click();
    void MP01Click();
    void MP4Click();
    void MP5Click();
    void MP6Click();
    void MP7Click();
    void MP8Click();
    void MP9Click();
    void MP10Click();
    void MP11Click();
    void MP12Click();
    void MP13Click();

    // Tape bars, speed boxes, lent mark and the clipboard target
    // (Databaze1Bars.cpp). TextFieldEnter runs when one of the 42 text
    // fields gets the focus, C1Enter when one of the 66 other data fields
    // does.
    void Timer1Timer();
    void MP1Click();
    void MP2Click();
    void MP3Click();
    void TextFieldEnter(QWidget *field);
    void C1Enter();

    // The loan card (Databaze1Loan.cpp).
    void RxLabel1Click();
    void TD2Click();
    void TD3Click();
    void TD4Click();
    void TD5Click();
    void TD7Click();

signals:
    // The window became the main window's active child, or gave that place
    // up to another child.
    void activated();
    void deactivated();
    // Closed for good (its catalogue closed); the window goes next.
    void released();
    // What the main window's command states read changed: the row or the
    // table's state, edit mode, the loan card shown or edited. (The caption
    // says its changes through QWidget::windowTitleChanged.)
    void stateChanged();
    // The loan card was shown or left; while it is shown the main window's
    // file and edit commands rest.
    void loanCardShownChanged(bool shown);
    // A text field was entered and is now the clipboard target (cut, copy
    // and paste on), or another data field was (off).
    void clipboardTargetChanged(bool onTextField);
    // A move towards the table's first row ended, at the beginning or not;
    // one towards its last row, at the end or not.
    void movedBack(bool atBeginning);
    void movedOn(bool atEnd);

protected:
    // FormClose: every close request, however it comes.
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Build();
    QWidget *MakeControl(const recordlayout::Control &row, QWidget *parent);
    void BuildPopupMenus();
    void RunHandler(const char *name);
    void SubWindowActivated(QMdiSubWindow *window);
    // Timer1Timer and the main window's command states run after the
    // changes they show, not on a clock.
    void FollowState();
    void RequestRefresh();
    // The close that ends the window: a failure leaves it open.
    void Release();
    // The close refused while the question or the notice asks: the default
    // close of a child window.
    void Minimise();
    // The tape refresh and the clipboard target's parts (Databaze1Bars.cpp).
    void SetUpTapeAndClipboard();
    // The loan card's parts (Databaze1Loan.cpp): the cursor made with the
    // window, the controls of each situation, the key a card is filed under
    // (the cassette number's own text), the lent mark on the cassette.
    void MakeLoanCursor();
    void SetCardState(CardState state);
    QString CassetteKey();
    void MarkCassette(const QString &mark);
    // The card's borrower, and the one it named before, in the address books.
    void LinkCardBorrowers();

    const CatalogueInfo &m_catalogue;
    QWidget *m_contents = nullptr;
    QHash<QString, QWidget *> m_components;
    QHash<QString, QAction *> m_items;
    QList<QWidget *> m_editSet;
    QList<QWidget *> m_textFields;
    QList<QWidget *> m_otherFields;
    // The controls whose enabled state or visibility the refreshes follow.
    QList<QObject *> m_followed;
    QMenu *m_popup = nullptr;
    bool m_active = false;
    bool m_released = false;
    TTapeDisplay *m_tapeDisplay = nullptr;
    dbase::Table *m_loan = nullptr;
    dbase::DataSource *m_loanSource = nullptr;
    CardState m_cardState = CardState::Closed;
    // The borrower the card named when its edit began: a save that names
    // another person sets that person's flags again too.
    std::optional<Borrower> m_borrowerBefore;
    clipboardtarget::ActiveControl *m_activeControl = nullptr;
};

// The four windows are one class; each catalogue names its own.
using TDatabaze2Dialog = TDatabaze1Dialog;
using TDatabaze3Dialog = TDatabaze1Dialog;
using TDatabaze4Dialog = TDatabaze1Dialog;

// The record window of catalogue n while it is open, else nullptr.
TDatabaze1Dialog *RecordWindow(int number);

// Makes the record windows the ones the catalogue registry makes. Called
// once by whoever puts the program together, before a catalogue opens.
void RegisterRecordWindows();
