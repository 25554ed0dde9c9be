#include "records/Databaze1.h"

#include "app/Hlavni.h"
#include "art/Art.h"
#include "core/IniFile.h"
#include "dbase/DataSource.h"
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
#include "widgets/LookOut.h"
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

namespace {

THlavniDialog *Main()
{
    return FindForm<THlavniDialog>(u"HlavniDialog");
}

// The main window's record commands, which a closing window switches off.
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

} // namespace

TDatabaze1Dialog::TDatabaze1Dialog(int number)
    : QScrollArea(nullptr), m_catalogue(*FindCatalogue(number))
{
    setObjectName(m_catalogue.form.toString());
    setWindowTitle(number == 1 ? StandardCaption.toString()
                               : QStringLiteral("Volitelná databáze %1").arg(number - 1));
    setWindowIcon(art::recordIcon());
    widgets::setHint(this, QString::fromUtf8(WindowHint));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);

    m_contents = new QWidget;
    m_contents->setObjectName(QStringLiteral("Contents"));
    m_contents->setFixedSize(ClientWidth, ClientHeight);
    m_contents->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_contents, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { m_popup->popup(m_contents->mapToGlobal(at)); });
    MakeLoanCursor();
    Build();
    BuildPopupMenus();
    setWidget(m_contents);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    eventrefresh::SetUp(Timer1, [this] { Timer1Timer(); });

    RegisterForm(this);
    CatalogueRegistry::Instance().MarkOpen(number, this);
    QMdiSubWindow *sub = nullptr;
    if (THlavniDialog *main = Main()) {
        sub = main->AddRecordWindow(this);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        connect(main->ClientArea(), &QMdiArea::subWindowActivated, this,
                &TDatabaze1Dialog::SubWindowActivated);
    }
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
    errorboundary::RunHandler(this, name);
}

// What the tape refresh and the main window's command states read changes
// only with the row, the table's state, the edit mode (C1 enabled), the loan
// card (shown, edited), the length typed, the focus and the title.
void TDatabaze1Dialog::FollowState()
{
    if (dbase::DataSource *source = DataSource()) {
        connect(source, &dbase::DataSource::dataChanged, Timer1, [this] { RequestRefresh(); });
        connect(source, &dbase::DataSource::stateChanged, Timer1, [this] { RequestRefresh(); });
        connect(source, &dbase::DataSource::fieldChanged, Timer1, [this] { RequestRefresh(); });
    }
    connect(DELKA1, &QLineEdit::textChanged, Timer1, [this] { RequestRefresh(); });
    connect(qApp, &QApplication::focusChanged, Timer1, [this] { RequestRefresh(); });
    for (QWidget *watched :
         {static_cast<QWidget *>(C1), Component(u"DBEdit1"), static_cast<QWidget *>(TD5), Panel10})
        FollowEvents(watched, {QEvent::EnabledChange, QEvent::ShowToParent, QEvent::HideToParent});
    FollowEvents(this, {QEvent::WindowTitleChange});
    RequestRefresh();
}

void TDatabaze1Dialog::FollowEvents(QObject *watched, std::initializer_list<QEvent::Type> events)
{
    eventrefresh::Follow(Timer1, watched, events);
    if (THlavniDialog *main = Main())
        eventrefresh::Follow(main->Timer1, watched, events);
}

void TDatabaze1Dialog::RequestRefresh()
{
    if (m_released)
        return;
    eventrefresh::Request(Timer1);
    if (THlavniDialog *main = Main())
        main->RequestCommandStates();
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
    for (int film = 1; film <= 7; ++film)
        SpeedBox(film)->hide();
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
    if (QMdiSubWindow *sub = SubWindow()) {
        const QMargins frame = sub->contentsMargins();
        sub->resize(sub->width(), height + frame.top() + frame.bottom());
    }
    resize(width(), height);
}

void TDatabaze1Dialog::SetClientWidth(int width)
{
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
    if (QMdiArea *area = sub->mdiArea())
        area->setActiveSubWindow(sub);
}

// Life cycle ------------------------------------------------------------------------

void TDatabaze1Dialog::FormCreate()
{
    const QString item = m_catalogue.windowItem.toString();
    if (THlavniDialog *main = Main()) {
        main->Item(u"N10")->setVisible(true);
        QAction *listItem = main->Item(item);
        listItem->setText(MenuText(CatalogueRegistry::Instance().DisplayName(Number())));
        listItem->setVisible(true);
    }
    for (int film = 1; film <= 5; ++film)
        Segment(film)->resize(0, Segment(film)->height());
    SetClientHeight(ClientHeight);
    SetClientWidth(ClientWidth);
}

void TDatabaze1Dialog::FormShow()
{
    SetIndicator(10, true);
}

void TDatabaze1Dialog::FormActivate()
{
    THlavniDialog *main = Main();
    if (LoanCardShown()) {
        SetPopupMenu(PopupMenu2);
        SetMainBarsEnabled(false);
    } else {
        SetPopupMenu(PopupMenu1);
        SetMainBarsEnabled(true);
    }
    SetIndicator(10, true);
    if (!main)
        return;
    for (const CatalogueInfo &catalogue : Catalogues) {
        menukeys::SetChecked(main->Item(catalogue.windowItem.toString()),
                             catalogue.number == Number());
        main->Catalogue(catalogue.indicator)->setVisible(catalogue.number == Number());
    }
}

void TDatabaze1Dialog::FormDeactivate()
{
    if (THlavniDialog *main = Main()) {
        main->Item(u"N10")->setVisible(false);
        menukeys::SetChecked(main->Item(m_catalogue.windowItem.toString()), false);
    }
}

void TDatabaze1Dialog::SetMainBarsEnabled(bool enabled)
{
    THlavniDialog *main = Main();
    if (!main)
        return;
    main->StandardniL->setEnabled(enabled);
    main->DatabazeL->setEnabled(enabled);
    main->LookOutPage(u"LookOutPage1")->setEnabled(enabled);
    main->LookOutPage(u"LookOutPage2")->setEnabled(enabled);
    main->Item(u"Soubor")->setEnabled(enabled);
    main->Item(u"Upravy")->setEnabled(enabled);
}

void TDatabaze1Dialog::SubWindowActivated(QMdiSubWindow *window)
{
    // Another top-level window taking the focus activates no other child:
    // only a change of the active child counts, as between MDI children.
    if (!window || m_released)
        return;
    const bool active = window == SubWindow();
    if (active == m_active)
        return;
    m_active = active;
    RunHandler(active ? "FormActivate" : "FormDeactivate");
    RequestRefresh();
}

void TDatabaze1Dialog::showEvent(QShowEvent *event)
{
    QScrollArea::showEvent(event);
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
        const QString number = m_catalogue.numberText.toString();
        if (EditMode()) {
            if (QWidget *question = FindForm<QWidget>(u"DotazKonecDialog")) {
                SetLabelText(question, "Kontrola", number);
                PlaceBubbleBesideAssistant(question, placement::BubbleKind::Question);
            }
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
    IniFile::product().writeString(OtevreniSection.toString(), m_catalogue.iniKey.toString(),
                                   QStringLiteral("0"));
    if (dbase::Table *table = Table())
        table->close();
    // A blank card left pending is not stored.
    m_loan->close();
    m_released = true;
    CatalogueRegistry::Instance().MarkReleased(Number(), this);
    if (THlavniDialog *main = Main()) {
        for (const char *name : kRecordItems)
            main->Item(QString::fromLatin1(name))->setEnabled(false);
        for (const char *name : kRecordButtons)
            main->Button(QString::fromLatin1(name))->setEnabled(false);
        for (const char *name : kRecordOutlook)
            main->LookOutButton(QString::fromLatin1(name))->setEnabled(false);
        // The card disabled the main window's bars; closing it gives them back.
        if (LoanCardShown())
            SetMainBarsEnabled(true);
        main->Item(u"N10")->setVisible(false);
        QAction *item = main->Item(m_catalogue.windowItem.toString());
        item->setText(QString());
        item->setVisible(false);
        menukeys::SetChecked(item, false);
        main->Catalogue(m_catalogue.indicator)->setVisible(false);
        main->SetPanelText(2, QString());
        main->RequestCommandStates();
    }
    QWidget *question = FindForm<QWidget>(u"DotazKonecDialog");
    SetLabelText(question, "Kontrola", QStringLiteral("0"));
    SetLabelText(question, "Kontrola2", QStringLiteral("0"));
    Timer1->stop();
}

bool TDatabaze1Dialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        auto *field = static_cast<QWidget *>(watched);
        if (m_textFields.contains(field))
            errorboundary::Run([&] { TextFieldEnter(field); });
        else if (m_otherFields.contains(field))
            RunHandler("C1Enter");
    } else if (watched == RXLabel1 && event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton &&
            RXLabel1->rect().contains(mouse->position().toPoint()))
            RunHandler("RxLabel1Click");
    }
    return QScrollArea::eventFilter(watched, event);
}

// Lookup -----------------------------------------------------------------------------

TDatabaze1Dialog *RecordWindow(int number)
{
    return qobject_cast<TDatabaze1Dialog *>(CatalogueRegistry::Instance().Window(number));
}

void RegisterRecordWindows()
{
    CatalogueRegistry::Instance().SetWindowFactory(
        [](int number) -> CatalogueWindow * { return new TDatabaze1Dialog(number); });
}
