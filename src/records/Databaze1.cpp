/*
 * Builds and runs the record window of one catalogue. The constructor makes the loan cursor, the
 * controls from the design and the popup menus, then joins the main window's MDI area and runs
 * FormCreate. Refreshes are not timed: FollowState ties the data source, DELKA1, the focus, and
 * the enabled or visible changes of four controls to RequestRefresh. RequestRefresh asks Timer1's
 * refresh and emits stateChanged until the window is released. Handlers are run by name through
 * the error boundary, and a close is refused while a record or a loan card is being edited.
 */
#include "records/Databaze1.h"

#include "art/Art.h"
#include "core/IniFile.h"
#include "dbase/DataSource.h"
#include "dbase/Error.h"
#include "dbase/Table.h"
#include "records/Databaze1Layout.h"
#include "shell/DialogRule.h"
#include "shell/ErrorBoundary.h"
#include "shell/EventRefresh.h"
#include "shell/Forms.h"
#include "shell/MenuKeys.h"
#include "shell/Shapes.h"
#include "widgets/DBEdit.h"
#include "widgets/Hint.h"
#include "widgets/Toolbar97.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

using namespace recordlayout;

// FindCatalogue's result is dereferenced at once, so number must name a known catalogue;
// m_catalogue keeps a reference to it for the window's life.
TDatabaze1Dialog::TDatabaze1Dialog(int number)
    : QScrollArea(nullptr), m_catalogue(*FindCatalogue(number))
{
    setObjectName(m_catalogue.form.toString());
    // Catalogue 1 takes the standard caption; the others count from one, so number 3 gives
    // "Volitelná databáze 2".
    setWindowTitle(number == 1 ? StandardCaption.toString()
                               : QStringLiteral("Volitelná databáze %1").arg(number - 1));
    setWindowIcon(art::recordIcon());
    widgets::setHint(this, QString::fromUtf8(WindowHint));
    setFrameShape(QFrame::NoFrame);
    // The contents keep their fixed design size; a smaller window scrolls them rather than
    // squeezing them.
    setWidgetResizable(false);

    m_contents = new QWidget;
    m_contents->setObjectName(QStringLiteral("Contents"));
    m_contents->setFixedSize(ClientWidth, ClientHeight);
    m_contents->setContextMenuPolicy(Qt::CustomContextMenu);
    // The popup shown is whatever m_popup holds at the click, so a switch made by SetPopupMenu
    // counts from the next right click.
    connect(m_contents, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { m_popup->popup(m_contents->mapToGlobal(at)); });
    // The loan cursor comes before Build, whose card controls are bound to m_loanSource; the popup
    // menus follow the controls.
    MakeLoanCursor();
    Build();
    BuildPopupMenus();
    setWidget(m_contents);

    // Timer1 must exist before FollowState, whose connections use it as their context, so deleting
    // it in the destructor cuts them all.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    eventrefresh::SetUp(Timer1, [this] { Timer1Timer(); });

    RegisterForm(this);
    CatalogueRegistry::Instance().MarkOpen(number, this);
    // The main window takes the window in as its child and connects its
    // signals.
    if (QObject *main = FindForm(u"HlavniDialog"))
        QMetaObject::invokeMethod(main, "AddRecordWindow", Qt::DirectConnection,
                                  Q_ARG(QWidget *, this));
    // The window has a QMdiSubWindow parent only once AddRecordWindow has run; without a main
    // window sub stays null and the window shows on its own.
    QMdiSubWindow *sub = SubWindow();
    if (sub) {
        // Closing the frame deletes it, and with it this window as its child.
        sub->setAttribute(Qt::WA_DeleteOnClose);
        connect(sub->mdiArea(), &QMdiArea::subWindowActivated, this,
                &TDatabaze1Dialog::SubWindowActivated);
    }
    // FormCreate sizes through the sub-window, and SetUpTapeAndClipboard reads the components
    // Build made; FollowState comes last so its first refresh sees the finished window.
    FormCreate();
    SetUpTapeAndClipboard();
    FollowState();
    if (sub)
        sub->show();
    else
        show();
}

TDatabaze1Dialog::~TDatabaze1Dialog()
{
    // The controls outlive this part of the object, and the focus leaving
    // them as they go must not ask it for a refresh.
    delete Timer1;
    Timer1 = nullptr;
}

void TDatabaze1Dialog::RunHandler(const char *name)
{
    // Runs the named slot inside the error boundary, so a failing handler does not escape into the
    // event that called it.
    errorboundary::RunHandler(this, name);
}

// What the tape refresh and the main window's command states read changes
// only with the row, the table's state, the edit mode (C1 enabled), the loan
// card (shown, edited), the length typed, the focus and the title.
void TDatabaze1Dialog::FollowState()
{
    // Without a data source no row changes are followed; DELKA1 and the focus still are.
    if (dbase::DataSource *source = DataSource()) {
        connect(source, &dbase::DataSource::dataChanged, Timer1, [this] { RequestRefresh(); });
        connect(source, &dbase::DataSource::stateChanged, Timer1, [this] { RequestRefresh(); });
        connect(source, &dbase::DataSource::fieldChanged, Timer1, [this] { RequestRefresh(); });
    }
    connect(DELKA1, &QLineEdit::textChanged, Timer1, [this] { RequestRefresh(); });
    // Every focus change in the application asks a refresh, since the command states depend on
    // where the focus is.
    connect(qApp, &QApplication::focusChanged, Timer1, [this] { RequestRefresh(); });
    // C1 stands for edit mode, TD5 for the card being edited, Panel10 for the card shown; their
    // enabled and visibility events reach eventFilter.
    m_followed = {C1, Component(u"DBEdit1"), TD5, Panel10};
    for (QObject *watched : std::as_const(m_followed))
        watched->installEventFilter(this);
    RequestRefresh();
}

void TDatabaze1Dialog::RequestRefresh()
{
    // After Release no refresh is asked and no stateChanged is emitted, even if signals still
    // arrive.
    if (m_released)
        return;
    eventrefresh::Request(Timer1);
    emit stateChanged();
}

// Components and states -------------------------------------------------------------

dbase::Table *TDatabaze1Dialog::Table() const
{
    return CatalogueTable(m_catalogue);
}

dbase::DataSource *TDatabaze1Dialog::DataSource() const
{
    return CatalogueDataSource(m_catalogue);
}

QWidget *TDatabaze1Dialog::Component(QStringView name) const
{
    // An unknown name gives nullptr, as QHash::value does for a missing key.
    return m_components.value(name.toString());
}

QAction *TDatabaze1Dialog::Item(QStringView name) const
{
    return m_items.value(name.toString());
}

QMdiSubWindow *TDatabaze1Dialog::SubWindow() const
{
    return qobject_cast<QMdiSubWindow *>(parentWidget());
}

bool TDatabaze1Dialog::EditMode() const
{
    // Edit mode is read from C1 alone; EnterEditMode and LeaveEditMode switch it with the rest of
    // the edit set.
    return C1->isEnabled();
}

bool TDatabaze1Dialog::LoanCardShown() const
{
    return !Panel10->isHidden();
}

bool TDatabaze1Dialog::LoanCardEditing() const
{
    return m_cardState == CardState::Editing;
}

void TDatabaze1Dialog::EnterEditMode()
{
    for (QWidget *control : m_editSet)
        control->setEnabled(true);
    // The speed boxes are opaque group boxes over the speed choices; hiding them uncovers the
    // choices for editing.
    for (int film = 1; film <= 7; ++film)
        SpeedBox(film)->hide();
    // The focus moves only after the set is enabled, since a disabled C1 cannot take it.
    C1->setFocus();
}

void TDatabaze1Dialog::LeaveEditMode()
{
    for (QWidget *control : m_editSet)
        control->setEnabled(false);
    for (int film = 1; film <= 7; ++film)
        SpeedBox(film)->show();
}

QWidget *TDatabaze1Dialog::SpeedBox(int film) const
{
    return Component(QStringLiteral("GB%1").arg(film));
}

QCheckBox *TDatabaze1Dialog::SpBox(int film) const
{
    // Each film's two boxes are numbered in pairs: film 3 has the SP box CB5 and the LP box CB6.
    return Component<QCheckBox>(QStringLiteral("CB%1").arg(2 * film - 1));
}

QCheckBox *TDatabaze1Dialog::LpBox(int film) const
{
    return Component<QCheckBox>(QStringLiteral("CB%1").arg(2 * film));
}

QWidget *TDatabaze1Dialog::SpeedChoice(int film) const
{
    return Component(QStringLiteral("G%1").arg(film));
}

QWidget *TDatabaze1Dialog::PositionBar(int film) const
{
    return Component(QStringLiteral("U%1").arg(film));
}

QWidget *TDatabaze1Dialog::Segment(int film) const
{
    return Component(QStringLiteral("PO%1").arg(film));
}

int TDatabaze1Dialog::Tag(const QWidget *field)
{
    // A field without the property reads 0 through toInt, the target's mark; Build gives every
    // text field 1 first.
    return field->property("Tag").toInt();
}

void TDatabaze1Dialog::SetTag(QWidget *field, int tag)
{
    field->setProperty("Tag", tag);
}

void TDatabaze1Dialog::SetPopupMenu(QMenu *menu)
{
    m_popup = menu;
    // While the focus is inside the window, the keys of its popup win.
    menukeys::SetScopeMenu(this, menu);
}

// Size -----------------------------------------------------------------------------

QSize TDatabaze1Dialog::ClientSize() const
{
    // The scroll area's own size, which the two setters below keep at the client size.
    return size();
}

QSize TDatabaze1Dialog::sizeHint() const
{
    return QSize(ClientWidth, ClientHeight);
}

// The frame's own margins are known before it is first shown, its
// contents' size is not: the client size is set from the margins.
void TDatabaze1Dialog::SetClientHeight(int height)
{
    // The frame is sized to the height plus its top and bottom margins; a height of 400 with
    // margins 24 and 4 gives 428.
    if (QMdiSubWindow *sub = SubWindow()) {
        const QMargins frame = sub->contentsMargins();
        sub->resize(sub->width(), height + frame.top() + frame.bottom());
    }
    resize(width(), height);
}

void TDatabaze1Dialog::SetClientWidth(int width)
{
    // The same for the width: the frame gets the left and right margins added.
    if (QMdiSubWindow *sub = SubWindow()) {
        const QMargins frame = sub->contentsMargins();
        sub->resize(width + frame.left() + frame.right(), sub->height());
    }
    resize(width, height());
}

void TDatabaze1Dialog::ShowWindow()
{
    QMdiSubWindow *sub = SubWindow();
    if (!sub) {
        show();
        return;
    }
    if (sub->isMinimized())
        sub->showNormal();
    sub->show();
    sub->raise();
    // Making it the active child makes the area emit subWindowActivated, which runs FormActivate
    // through SubWindowActivated.
    if (QMdiArea *area = sub->mdiArea())
        area->setActiveSubWindow(sub);
}

// Life cycle ------------------------------------------------------------------------

void TDatabaze1Dialog::FormCreate()
{
    // Films 1 to 5 start with empty distribution segments: width 0 at their designed height.
    for (int film = 1; film <= 5; ++film)
        Segment(film)->resize(0, Segment(film)->height());
    SetClientHeight(ClientHeight);
    SetClientWidth(ClientWidth);
}

void TDatabaze1Dialog::FormShow()
{
    // FormShow and FormActivate turn indicator 10 on; closeEvent turns it off.
    SetIndicator(10, true);
}

void TDatabaze1Dialog::FormActivate()
{
    // The popup, and with it the scope of its keys, follows the loan card: PopupMenu2 while the
    // card is shown.
    SetPopupMenu(LoanCardShown() ? PopupMenu2 : PopupMenu1);
    SetIndicator(10, true);
    emit activated();
}

void TDatabaze1Dialog::FormDeactivate()
{
    emit deactivated();
}

void TDatabaze1Dialog::SubWindowActivated(QMdiSubWindow *window)
{
    // Another top-level window taking the focus activates no other child:
    // only a change of the active child counts, as between MDI children.
    if (!window || m_released)
        return;
    // True only when this window's frame is the newly active child; a switch between two other
    // children leaves it false.
    const bool active = window == SubWindow();
    // Only a change runs a handler, so FormActivate does not repeat while this window stays
    // active.
    if (active == m_active)
        return;
    m_active = active;
    RunHandler(active ? "FormActivate" : "FormDeactivate");
    RequestRefresh();
}

void TDatabaze1Dialog::showEvent(QShowEvent *event)
{
    QScrollArea::showEvent(event);
    // A spontaneous show, sent by the window system, does not run FormShow; only shows made by the
    // program do.
    if (!event->spontaneous())
        RunHandler("FormShow");
}

void TDatabaze1Dialog::closeEvent(QCloseEvent *event)
{
    // FormClose. A window that edits a record or a loan card stays, minimised
    // in its state, while the question or the notice is shown; the question's
    // answers close it again.
    event->ignore();
    errorboundary::Run([&] {
        SetIndicator(10, false);
        // The question's Kontrola label receives this catalogue's number text.
        const QString number = m_catalogue.numberText.toString();
        if (EditMode()) {
            if (QWidget *question = FindForm<QWidget>(u"DotazKonecDialog")) {
                SetLabelText(question, "Kontrola", number);
                PlaceBubbleBesideAssistant(question, placement::BubbleKind::Question);
            }
            // Minimised instead of closed; the question's answers close it later.
            Minimise();
            return;
        }
        if (LoanCardEditing()) {
            if (QWidget *notice = FindForm<QWidget>(u"DotazVypujckaDialog")) {
                SetLabelText(notice, "Kontrola", number);
                PlaceBubbleBesideAssistant(notice, placement::BubbleKind::LoanNotice);
            }
            Minimise();
            return;
        }
        // A failure inside Release skips the accept, and the window stays open.
        Release();
        event->accept();
    });
}

void TDatabaze1Dialog::Minimise()
{
    if (QMdiSubWindow *sub = SubWindow())
        sub->showMinimized();
    else
        showMinimized();
}

void TDatabaze1Dialog::Release()
{
    try {
        // Writes "0" under this catalogue's key in OtevreniSection of the product's settings.
        IniFile::product().writeString(OtevreniSection.toString(), m_catalogue.iniKey.toString(),
                                       QStringLiteral("0"));
    } catch (const dbase::Error &) {
        // Another copy keeps the settings changing: the mark stays, and it
        // counts for nothing once the table below no longer holds its file.
    }
    if (dbase::Table *table = Table())
        table->close();
    // A blank card left pending is not stored.
    m_loan->close();
    // Set before the registry and the released signal, so refresh requests made in their handlers
    // are ignored.
    m_released = true;
    CatalogueRegistry::Instance().MarkReleased(Number(), this);
    emit released();
    // Both of the question's check labels go back to "0".
    QWidget *question = FindForm<QWidget>(u"DotazKonecDialog");
    SetLabelText(question, "Kontrola", QStringLiteral("0"));
    SetLabelText(question, "Kontrola2", QStringLiteral("0"));
    Timer1->stop();
}

bool TDatabaze1Dialog::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::EnabledChange:
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
        // Only the followed controls ask a refresh on these events; the text fields also filtered
        // here are passed over.
        if (m_followed.contains(watched))
            RequestRefresh();
        break;
    default:
        break;
    }
    if (event->type() == QEvent::FocusIn) {
        auto *field = static_cast<QWidget *>(watched);
        // TextFieldEnter is given the field itself; the other data fields share C1Enter, which
        // reads the focus widget.
        if (m_textFields.contains(field))
            errorboundary::Run([&] { TextFieldEnter(field); });
        else if (m_otherFields.contains(field))
            RunHandler("C1Enter");
    } else if (watched == RXLabel1 && event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // A click counts only when the left button is released inside the label, so dragging out
        // of it cancels the click.
        if (mouse->button() == Qt::LeftButton &&
            RXLabel1->rect().contains(mouse->position().toPoint()))
            RunHandler("RxLabel1Click");
    }
    // The event always goes on; the filter never consumes it.
    return QScrollArea::eventFilter(watched, event);
}

// Lookup -----------------------------------------------------------------------------

TDatabaze1Dialog *RecordWindow(int number)
{
    // The registry keeps the window as a CatalogueWindow; the cast gives nullptr for any other
    // class.
    return qobject_cast<TDatabaze1Dialog *>(CatalogueRegistry::Instance().Window(number));
}

void RegisterRecordWindows()
{
    // From here on the registry makes a TDatabaze1Dialog of the catalogue's number for each
    // catalogue it opens.
    CatalogueRegistry::Instance().SetWindowFactory(
        [](int number) -> CatalogueWindow * { return new TDatabaze1Dialog(number); });
}
