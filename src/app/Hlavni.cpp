/*
 * Builds the main window from row tables: menus and popup menus, toolbars on two docks, Outlook
 * pages with their buttons, and the status bar with its panels and pictures around the MDI client
 * area. Each component gets an object name, so handlers and other forms can find it by name. Every
 * command reaches its slot through RunHandler by the handler's name, inside the error boundary.
 * Timer1 gathers requests from activation, focus, resizes and toolbar changes so that Timer1Timer
 * runs once for many. FormCreate restores bar visibility from the product ini during construction;
 * FormShow runs once after the first programmatic show.
 */
#include "app/Hlavni.h"

#include "app/HlavniTables.h"
#include "app/Manual.h"
#include "app/Uvitani.h"
#include "art/Art.h"
#include "core/AppPath.h"
#include "core/Data.h"
#include "core/FindFile.h"
#include "core/GenreSymbols.h"
#include "core/IniFile.h"
#include "shell/DialogRule.h"
#include "shell/ErrorBoundary.h"
#include "shell/EventRefresh.h"
#include "shell/FormEnabled.h"
#include "shell/Forms.h"
#include "shell/MenuKeys.h"
#include "shell/Sounds.h"
#include "widgets/Colors.h"
#include "widgets/DBEdit.h"
#include "widgets/Fonts.h"
#include "widgets/Hint.h"
#include "widgets/LookOut.h"
#include "widgets/MDIImage.h"
#include "widgets/NStatusBar.h"
#include "widgets/Toolbar97.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>

using namespace hlavni;

namespace {

// The tables hold captions and hints as UTF-8 byte strings, while names, keys and handler names
// are read as Latin-1 where they are used.
QString U(const char *text)
{
    return QString::fromUtf8(text);
}

// Section of the product ini shared by the bar settings (FormCreate, ToggleBar, CloseBar) and by
// FormShow's Tipy key.
const QString kZobrazit = QStringLiteral("Zobrazit");

} // namespace

// The genre filter starts at AllGenresCaption, so the alphabetical list shows every film until a
// genre item is chosen.
THlavniDialog::THlavniDialog(QWidget *parent)
    : QMainWindow(parent), m_genreFilter(AllGenresCaption.toString())
{
    setObjectName(QStringLiteral("HlavniDialog"));
    setWindowTitle(QStringLiteral("Kazetovna 2000"));
    setWindowIcon(art::programIcon());
    setFont(widgets::formFont());
    widgets::setHint(this, U(kDefaultHint));

    // All five builders must run before the layout below, which places DockListy, DockTipy,
    // LookOut1, MdiArea and StavovyRadek; BuildMenus fills m_items and m_menus, which the later
    // lookups read.
    BuildMenus();
    BuildClientArea();
    BuildDocks();
    BuildLookOut();
    BuildStatusBar();

    // Top to bottom: both docks, a 3-pixel strip, the middle row, another strip, then the status
    // bar. In the middle row, 3-pixel spacers flank the Outlook bar and the MDI area. Only the MDI
    // area has a stretch factor, so it takes any extra width, and the middle row takes any extra
    // height.
    auto *central = new QWidget(this);
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(DockListy);
    column->addWidget(DockTipy);
    PanelHorni = new QWidget(central);
    PanelHorni->setFixedHeight(3);
    column->addWidget(PanelHorni);
    auto *middle = new QHBoxLayout;
    middle->setSpacing(0);
    PanelLevy = new QWidget(central);
    PanelLevy->setFixedWidth(3);
    PanelStredni = new QWidget(central);
    PanelStredni->setFixedWidth(3);
    PanelPravy = new QWidget(central);
    PanelPravy->setFixedWidth(3);
    middle->addWidget(PanelLevy);
    middle->addWidget(LookOut1);
    middle->addWidget(PanelStredni);
    middle->addWidget(MdiArea, 1);
    middle->addWidget(PanelPravy);
    column->addLayout(middle, 1);
    PanelDolni = new QWidget(central);
    PanelDolni->setFixedHeight(3);
    column->addWidget(PanelDolni);
    column->addWidget(StavovyRadek);
    setCentralWidget(central);
    PanelHorni->setObjectName(QStringLiteral("PanelHorni"));
    PanelDolni->setObjectName(QStringLiteral("PanelDolni"));
    PanelLevy->setObjectName(QStringLiteral("PanelLevy"));
    PanelStredni->setObjectName(QStringLiteral("PanelStredni"));
    PanelPravy->setObjectName(QStringLiteral("PanelPravy"));

    // The main window's own popup menu stands wherever no control has one.
    setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in window coordinates and is mapped to the screen before the popup
    // opens.
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu2->popup(mapToGlobal(at)); });

    // Restored, the window is 607 x 416 and centred; it is shown maximised.
    resize(607, 416);
    // The restored position is computed from the screen size and the 607 x 416 size set just
    // above, so resize must come first.
    move(placement::CentredOnScreen(ScreenSize(), size()));

    // Each hint change is written into status panel 0 by DisplayHint.
    m_hints = new widgets::HintTracker(this);
    connect(m_hints, &widgets::HintTracker::hintChanged, this, &THlavniDialog::DisplayHint);

    // Timer1 must exist before FollowCommandStates, which uses it as the context object of its
    // connections. Its deletion in the destructor therefore cuts those connections too.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    eventrefresh::SetUp(Timer1, [this] { Timer1Timer(); });
    FollowCommandStates();

    // Registration uses the object name set at the top, so other forms find this window as
    // "HlavniDialog". FormCreate comes last because SetBarShown needs the menu items and bars
    // built above.
    RegisterForm(this);
    FormCreate();
}

THlavniDialog::~THlavniDialog()
{
    // The children outlive this part of the object: as they go, the MDI area
    // activates and the focus moves, and their requests must not reach it.
    delete Timer1;
    Timer1 = nullptr;
}

// The command states, the status text and the toolbars' line-up follow the
// active child, the focus, the window's width and the toolbars' places and
// sizes; the record windows ask for them on their own changes.
void THlavniDialog::FollowCommandStates()
{
    // With Timer1 as context, these lambdas stop firing once the destructor deletes Timer1, even
    // while the MDI area and the application still emit.
    connect(MdiArea, &QMdiArea::subWindowActivated, Timer1, [this] { RequestCommandStates(); });
    connect(qApp, &QApplication::focusChanged, Timer1, [this] { RequestCommandStates(); });
    // Besides the signals, this window's resizes and each main toolbar's show, hide, resize and
    // reparenting (docking or floating) also request a run.
    eventrefresh::Follow(Timer1, this, {QEvent::Resize});
    for (widgets::TToolbar97 *toolbar : {StandardniL, DatabazeL, OknaL}) {
        eventrefresh::Follow(Timer1, toolbar,
                             {QEvent::Show, QEvent::Hide, QEvent::Resize, QEvent::ParentChange});
        connect(toolbar, &widgets::TToolbar97::dockChanged, Timer1,
                [this] { RequestCommandStates(); });
    }
    // One first request, so the command states are set before any change happens.
    RequestCommandStates();
}

void THlavniDialog::RequestCommandStates()
{
    // Requests made before the timer fires share one run of Timer1Timer.
    eventrefresh::Request(Timer1);
}

void THlavniDialog::RunHandler(const char *name)
{
    errorboundary::RunHandler(this, name);
}

// Menus ---------------------------------------------------------------------

void THlavniDialog::BuildMenus()
{
    // menuBar() creates the window's menu bar on first call, so MainMenu1 is never null.
    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    // The two popups are registered first, so popup rows can name them as their parent.
    m_menus.insert(QStringLiteral("PopupMenu1"), PopupMenu1);
    m_menus.insert(QStringLiteral("PopupMenu2"), PopupMenu2);

    // Rows are built in table order, and a parent is looked up among the menus already built, so a
    // parent row must come earlier. A submenu without a parent goes onto the menu bar.
    auto build = [this](const MenuItem &row) {
        const QString name = QString::fromLatin1(row.name);
        QMenu *parentMenu = row.parent ? m_menus.value(QString::fromLatin1(row.parent)) : nullptr;
        QAction *action = nullptr;
        if (row.flags & Submenu) {
            auto *menu = new QMenu(U(row.caption), this);
            menu->setObjectName(name);
            m_menus.insert(name, menu);
            action = parentMenu ? parentMenu->addMenu(menu) : MainMenu1->addMenu(menu);
            if (row.handler) {
                const char *handler = row.handler;
                // A menu's click handler runs when it opens and before a key
                // of one of its items is honoured.
                connect(menu, &QMenu::aboutToShow, this, [this, handler] { RunHandler(handler); });
                menukeys::SetMenuClick(menu, [this, handler] { RunHandler(handler); });
            }
        } else if (row.flags & Separator) {
            action = parentMenu->addSeparator();
        } else {
            action = new QAction(U(row.caption), this);
            parentMenu->addAction(action);
            if (row.handler) {
                const char *handler = row.handler;
                connect(action, &QAction::triggered, this, [this, action, handler] {
                    // Choosing an item does not check it: its handler does.
                    if (action->isCheckable())
                        action->setChecked(!action->isChecked());
                    RunHandler(handler);
                });
            }
        }
        // A submenu's action and its QMenu share the row's name; m_items keeps the action, so
        // Item(name) of a submenu returns its menu action.
        action->setObjectName(name);
        if (row.key)
            menukeys::SetKey(action, row.key);
        // A row without a hint clears the hint rather than leaving an inherited one.
        widgets::setHint(action, row.hint ? U(row.hint) : QString());
        if (row.picture >= 0)
            action->setIcon(art::imageList2(row.picture));
        if (row.flags & Disabled)
            action->setEnabled(false);
        if (row.flags & Checked)
            menukeys::SetChecked(action, true);
        if (row.flags & Hidden)
            action->setVisible(false);
        // A repeated name replaces the earlier entry, so lookups return the last row of that name.
        m_items.insert(name, action);
    };
    // The main menu comes before the popups, whose rows hang under PopupMenu1 or PopupMenu2.
    for (const MenuItem &row : MainMenu())
        build(row);
    for (const MenuItem &row : PopupMenus())
        build(row);

    menukeys::SetMainMenu(this, MainMenu1);
}

QAction *THlavniDialog::Item(QStringView name) const
{
    // Null for an unknown name, and also for an action already deleted, since the hash holds
    // QPointers.
    return m_items.value(name.toString());
}

QMenu *THlavniDialog::Menu(QStringView name) const
{
    return m_menus.value(name.toString());
}

// A button is enabled unless its flags contain Disabled; a row without a handler gives a button
// that does nothing when clicked.
void THlavniDialog::SetUpButton(QAbstractButton *button, const char *name, const char *hint,
                                unsigned flags, const char *handler)
{
    button->setObjectName(QString::fromLatin1(name));
    widgets::setHint(button, U(hint));
    button->setEnabled(!(flags & Disabled));
    if (handler)
        connect(button, &QAbstractButton::clicked, this, [this, handler] { RunHandler(handler); });
}

// Docks and toolbars -----------------------------------------------------------

void THlavniDialog::BuildDocks()
{
    DockListy = new widgets::TDock97(this);
    DockListy->setObjectName(QStringLiteral("DockListy"));
    DockTipy = new widgets::TDock97(this);
    DockTipy->setObjectName(QStringLiteral("DockTipy"));
    // Both docks open PopupMenu1 on a right click; the window's own popup is PopupMenu2.
    for (widgets::TDock97 *dock : {DockListy, DockTipy}) {
        dock->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(dock, &QWidget::customContextMenuRequested, this,
                [this, dock](const QPoint &at) { PopupMenu1->popup(dock->mapToGlobal(at)); });
    }

    QHash<QString, widgets::TToolbar97 *> toolbars;
    for (const hlavni::Toolbar &row : Toolbars()) {
        // Any dock name other than DockTipy places the toolbar on DockListy.
        widgets::TDock97 *dock =
            QLatin1String(row.dock) == QLatin1String("DockTipy") ? DockTipy : DockListy;
        auto *toolbar = new widgets::TToolbar97(U(row.caption), dock);
        toolbar->setObjectName(QString::fromLatin1(row.name));
        toolbar->setDockPos(row.position);
        toolbars.insert(toolbar->objectName(), toolbar);
    }
    // The four members are read back by name from the toolbar table; TipyDneL is filled right away
    // below.
    StandardniL = toolbars.value(QStringLiteral("StandardniL"));
    DatabazeL = toolbars.value(QStringLiteral("DatabazeL"));
    OknaL = toolbars.value(QStringLiteral("OknaL"));
    TipyDneL = toolbars.value(QStringLiteral("TipyDneL"));

    // The tips toolbar: the tip of the day before its buttons.
    TipyDneL->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(TipyDneL, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(TipyDneL->mapToGlobal(at)); });
    // The label and the edit go in before the table's buttons, which ToolButtons appends after
    // them.
    Label1 = new QLabel(QStringLiteral(" Víte že ...  "), TipyDneL);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    Label1->setFont(widgets::timesFont());
    Label1->setFixedWidth(56);
    TipyDneL->addWidget(Label1);
    TipyDneL->addSeparator();
    DBEdit1 = new widgets::TDBEdit(TipyDneL);
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    DBEdit1->setReadOnly(true);
    // The data module may not exist yet when this window is built; the edit then stays unbound and
    // shows nothing.
    if (DataModule1) {
        DBEdit1->setDataSource(DataModule1->DataSource6);
        DBEdit1->setDataField(QStringLiteral("TIPDNE"));
    }
    // Click focus only, so Tab never stops on the read-only tip.
    DBEdit1->setFocusPolicy(Qt::ClickFocus);
    DBEdit1->setFixedHeight(21);
    widgets::setBackgroundColor(DBEdit1, widgets::balloonColor());
    widgets::setHint(DBEdit1, QStringLiteral("Tipy dne"));
    TipyDneL->addWidget(DBEdit1);

    for (const ToolButton &row : ToolButtons()) {
        widgets::TToolbar97 *toolbar = toolbars.value(QString::fromLatin1(row.toolbar));
        // A row without a name is a separator on its toolbar.
        if (!row.name) {
            toolbar->addSeparator();
            continue;
        }
        SetUpButton(toolbar->addButton(art::imageList2(row.picture)), row.name, row.hint, row.flags,
                    row.handler);
    }

    // Each toolbar's close button and dock change run handlers named after it.
    // Floating, a toolbar's window answers the main menu's keys.
    for (widgets::TToolbar97 *toolbar : toolbars) {
        menukeys::ShareMainMenu(toolbar, this);
        // Handler names are formed from the object name; "StandardniL", for example, gives
        // "StandardniLClose" and "StandardniLDockChanged", which match the slots. Each lambda
        // holds its own QByteArray, so constData stays valid at every call.
        const QByteArray name = toolbar->objectName().toLatin1();
        connect(toolbar, &widgets::TToolbar97::closed, this,
                [this, handler = name + "Close"] { RunHandler(handler.constData()); });
        connect(toolbar, &widgets::TToolbar97::dockChanged, this,
                [this, handler = name + "DockChanged"] { RunHandler(handler.constData()); });
    }
}

widgets::TToolbarButton97 *THlavniDialog::Button(QStringView name) const
{
    // On the window's own toolbars: a record window's loan card has buttons
    // of the same names, and it comes first among this window's children
    // when a toolbar floats in a window of its own.
    for (const widgets::TToolbar97 *toolbar : {StandardniL, DatabazeL, OknaL, TipyDneL})
        if (auto *button = toolbar->findChild<widgets::TToolbarButton97 *>(name.toString()))
            return button;
    // Null when none of the four toolbars has a button of that name.
    return nullptr;
}

widgets::TToolbar97 *THlavniDialog::Toolbar(QStringView name) const
{
    // By the window's own members: a record window's loan card has a toolbar
    // of the same name.
    return Component<widgets::TToolbar97>(name);
}

// The Outlook bar ----------------------------------------------------------------

void THlavniDialog::BuildLookOut()
{
    LookOut1 = new widgets::TLookOut(this);
    LookOut1->setObjectName(QStringLiteral("LookOut1"));
    // The Outlook bar keeps a fixed width of 126; the MDI area beside it takes the rest.
    LookOut1->setFixedWidth(126);
    LookOut1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(LookOut1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(LookOut1->mapToGlobal(at)); });

    QHash<QString, widgets::TLookOutPage *> pages;
    for (const hlavni::LookOutPage &row : LookOutPages()) {
        widgets::TLookOutPage *page = LookOut1->addPage(U(row.caption));
        page->setObjectName(QString::fromLatin1(row.name));
        widgets::setHint(page, U(row.hint));
        // Every page's click runs the same handler, LookOutPage1Click, which only plays the bar's
        // sound.
        connect(page, &widgets::TLookOutPage::clicked, this,
                [this] { RunHandler("LookOutPage1Click"); });
        pages.insert(page->objectName(), page);
    }
    for (const hlavni::LookOutButton &row : LookOutButtons()) {
        // A button's page must appear in LookOutPages, since it is looked up among the pages just
        // made.
        widgets::TLookOutPage *page = pages.value(QString::fromLatin1(row.page));
        widgets::TLookOutButton *button =
            page->addButton(U(row.caption), art::imageList2(row.picture));
        button->setFont(widgets::timesFont());
        SetUpButton(button, row.name, row.hint, row.flags, row.handler);
    }
}

widgets::TLookOutButton *THlavniDialog::LookOutButton(QStringView name) const
{
    // Searches all descendants and returns the first match, unlike Button, which keeps to the
    // window's own toolbars.
    return findChild<widgets::TLookOutButton *>(name.toString());
}

widgets::TLookOutPage *THlavniDialog::LookOutPage(QStringView name) const
{
    return findChild<widgets::TLookOutPage *>(name.toString());
}

// The client area ------------------------------------------------------------------

void THlavniDialog::BuildClientArea()
{
    MdiArea = new QMdiArea(this);
    // Named ClientArea, which is also the name Component answers with MdiArea.
    MdiArea->setObjectName(QStringLiteral("ClientArea"));
    OB1 = new widgets::TMDIImage(MdiArea);
    OB1->setObjectName(QStringLiteral("OB1"));
    OB1->setPicture(art::picture(QStringLiteral("OB1")));
    // The picture sits in the client area's background, 3 pixels in from its top-left corner.
    OB1->setOffset(QPoint(3, 3));
}

namespace {

// The child window's frame menu as a Czech system has it. Qt's own items
// keep their work and their enabled states and take Czech captions; "Stay on
// Top" goes, and "Další" activates the next child.
void CzechFrameMenu(QMdiSubWindow *sub, QMdiArea *area)
{
    // Without a frame menu, or with a layout other than the expected eight items, the menu is left
    // as Qt made it.
    QMenu *menu = sub->systemMenu();
    if (!menu)
        return;
    const QList<QAction *> items = menu->actions();
    // Qt's order: restore, move, size, minimise, maximise, stay on top, a
    // separator, close.
    if (items.size() != 8)
        return;
    const char *const captions[] = {"&Obnovit", "&Přesunout", "&Velikost", "Mi&nimalizovat",
                                    "Ma&ximalizovat"};
    // Only the texts change; the actions keep their connections and their enabled states.
    for (int i = 0; i < 5; ++i)
        items[i]->setText(QString::fromUtf8(captions[i]));
    menu->removeAction(items[5]);
    QAction *close = items[7];
    // The close item's own shortcut is removed, so "Ctrl+F4" in its text is only a label;
    // AddRecordWindow binds that key through SetScopeKey.
    close->setShortcuts({});
    close->setText(QStringLiteral("&Zavřít\tCtrl+F4"));
    menu->addSeparator();
    QAction *next = menu->addAction(QStringLiteral("Da&lší\tCtrl+F6"));
    next->setObjectName(QStringLiteral("Dalsi"));
    QObject::connect(next, &QAction::triggered, area, &QMdiArea::activateNextSubWindow);
    // The menu item "Další" has no shortcut; this separate action on the child makes Ctrl+F6 work
    // whenever the focus is in the child or its widgets.
    auto *key = new QAction(sub);
    key->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F6));
    key->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(key, &QAction::triggered, area, &QMdiArea::activateNextSubWindow);
    sub->addAction(key);
}

} // namespace

QMdiSubWindow *THlavniDialog::AddRecordWindow(QWidget *window)
{
    // The form is wrapped in a new subwindow of the client area, and that subwindow is returned.
    QMdiSubWindow *sub = MdiArea->addSubWindow(window);
    CzechFrameMenu(sub, MdiArea);
    // Ctrl+F4 is the windowing system's key: with the focus inside the child
    // it closes the child whatever the menus' states (a shown loan card
    // disables "Soubor", whose "Zavřít" has the key for the focus elsewhere).
    menukeys::SetScopeKey(sub, QKeySequence(Qt::CTRL | Qt::Key_F4), [sub] { sub->close(); });
    // Connects the record window's signals, so its state reaches this window's menus, bars and
    // status panel.
    FollowRecordWindow(window);
    return sub;
}

QWidget *THlavniDialog::ActiveChild() const
{
    // The current child stays current while another top-level window (a
    // dialog) is active: the commands still act on it.
    QMdiSubWindow *sub = MdiArea->currentSubWindow();
    // The form inside the current subwindow, not the subwindow frame.
    return sub ? sub->widget() : nullptr;
}

// The status bar --------------------------------------------------------------------

void THlavniDialog::BuildStatusBar()
{
    StavovyRadek = new widgets::TNStatusBar(this);
    StavovyRadek->setObjectName(QStringLiteral("StavovyRadek"));
    StavovyRadek->setFont(widgets::timesFont());
    // One panel per entry of StatusPanels, with the widths in table order.
    QList<int> widths;
    for (int width : StatusPanels())
        widths.append(width);
    StavovyRadek->setPanelWidths(widths);
    StavovyRadek->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(StavovyRadek, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(StavovyRadek->mapToGlobal(at)); });

    // Each picture's pixmap is looked up by the label's own name.
    auto picture = [this](const QString &name, QRect geometry, bool visible) {
        auto *label = new QLabel(StavovyRadek);
        label->setObjectName(name);
        label->setPixmap(art::status(name));
        label->setGeometry(geometry);
        label->setVisible(visible);
        return label;
    };
    // Image1 is the only picture shown from the start, at the left end of the bar.
    Image1 = picture(QStringLiteral("Image1"), QRect(1, 2, 18, 18), true);
    // SBO1 to SBO10 share one rectangle, as do SBD1 to SBD4; in each group the visible label is
    // the one that shows.
    for (int n = 1; n <= 10; ++n)
        picture(QStringLiteral("SBO%1").arg(n), QRect(504, 4, 15, 15), false);
    for (int n = 1; n <= 4; ++n)
        picture(QStringLiteral("SBD%1").arg(n), QRect(527, 4, 15, 15), false);
}

QString THlavniDialog::PanelText(int panel) const
{
    return StavovyRadek->panelText(panel);
}

void THlavniDialog::SetPanelText(int panel, const QString &text)
{
    StavovyRadek->setPanelText(panel, text);
}

QLabel *THlavniDialog::Indicator(int number) const
{
    // Indicator(3) finds "SBO3"; a number outside 1 to 10 gives nullptr.
    return findChild<QLabel *>(QStringLiteral("SBO%1").arg(number));
}

QLabel *THlavniDialog::Catalogue(int number) const
{
    return findChild<QLabel *>(QStringLiteral("SBD%1").arg(number));
}

QObject *THlavniDialog::Component(QStringView name) const
{
    // A fixed name table, searched in order; any other name gives nullptr, and "ClientArea"
    // answers with MdiArea.
    const std::pair<QStringView, QObject *> components[] = {
        {u"MainMenu1", MainMenu1},
        {u"PopupMenu1", PopupMenu1},
        {u"PopupMenu2", PopupMenu2},
        {u"DockListy", DockListy},
        {u"DockTipy", DockTipy},
        {u"StandardniL", StandardniL},
        {u"DatabazeL", DatabazeL},
        {u"OknaL", OknaL},
        {u"TipyDneL", TipyDneL},
        {u"Label1", Label1},
        {u"DBEdit1", DBEdit1},
        {u"LookOut1", LookOut1},
        {u"StavovyRadek", StavovyRadek},
        {u"Image1", Image1},
        {u"OB1", OB1},
        {u"ClientArea", MdiArea},
        {u"Timer1", Timer1},
        {u"PanelHorni", PanelHorni},
        {u"PanelDolni", PanelDolni},
        {u"PanelLevy", PanelLevy},
        {u"PanelStredni", PanelStredni},
        {u"PanelPravy", PanelPravy},
    };
    for (const auto &[componentName, component] : components)
        if (componentName == name)
            return component;
    return nullptr;
}

// Creation and first showing ------------------------------------------------------

QWidget *THlavniDialog::Bar(const char *name) const
{
    // Looks the bar up among all descendants by its object name.
    return findChild<QWidget *>(QString::fromLatin1(name));
}

void THlavniDialog::FormCreate()
{
    const IniFile ini = IniFile::product();
    for (const BarSetting &setting : BarSettings()) {
        // An absent key shows its bar, as a fresh installation does.
        const bool shown = ini.readInteger(kZobrazit, QString::fromLatin1(setting.key), 1) == 1;
        // The row's index is its position in the range, found by subtracting the start of
        // BarSettings(); the third row, for example, gives 2.
        SetBarShown(int(&setting - BarSettings().data()), shown);
    }
}

void THlavniDialog::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Spontaneous shows come from the window system, for example when a minimised window is
    // restored. Only the first show caused by the program runs FormShow, and m_shown keeps it to
    // once.
    if (!event->spontaneous() && !m_shown) {
        m_shown = true;
        // Once the window is on the screen and every form exists.
        QTimer::singleShot(0, this, [this] { RunHandler("FormShow"); });
    }
}

void THlavniDialog::OpenTipsTable()
{
    if (DataModule1)
        DataModule1->Table6->open();
}

void THlavniDialog::closeEvent(QCloseEvent *event)
{
    bool accept = false;
    // If FormClose throws, accept stays false and the window stays open.
    errorboundary::Run([&] { accept = FormClose(); });
    event->setAccepted(accept);
    // The main window's close ends the run. Not through quit(), which would
    // first close every other window: the assistant's close handler would
    // record it as closed by the user.
    if (accept && m_endsRun)
        QCoreApplication::exit(0);
}

void THlavniDialog::FormShow()
{
    const QString path = GetPath();

    // The manual commands, for the whole run.
    const bool manual = FindManual().has_value();
    QWidget *welcome = FindForm<QWidget>(u"UvitaniDialog");
    // The manual's availability enables the menu item EM, the button EM1 and the welcome dialog's
    // OfficeLabel3 alike.
    Item(u"EM")->setEnabled(manual);
    Button(u"EM1")->setEnabled(manual);
    if (welcome)
        if (QWidget *command = welcome->findChild<QWidget *>(QStringLiteral("OfficeLabel3")))
            command->setEnabled(manual);

    const IniFile family = IniFile::family();
    const QString assistantOn =
        family.readString(QStringLiteral("Nastaveni"), QStringLiteral("Pomocnik"));
    const QString welcomeOn =
        family.readString(QStringLiteral("Nastaveni"), QStringLiteral("Uvitani"));
    // Unlike the bars, an absent Tipy key counts as 0: the tips dialog does not open at start.
    const int tips = IniFile::product().readInteger(kZobrazit, QStringLiteral("Tipy"), 0);

    QWidget *tipsDialog = FindForm<QWidget>(u"TipyDialog");
    QWidget *assistant = FindForm<QWidget>(u"PomocnikDialog");
    const bool tipsFollow = tips == 1 && tipsDialog;

    // The tips table, when its file is there.
    // A damaged tips table says so and leaves the buttons off; the rest of
    // the first showing goes on. When the tips dialog follows, it opens the
    // table again at once and says so itself, beside its notice: the
    // message comes once.
    bool tipsTable =
        !FindFile(QStringLiteral("TipyX.dbf"), path + QStringLiteral("Data")).isEmpty();
    if (tipsTable && tipsFollow) {
        try {
            OpenTipsTable();
        } catch (...) {
            tipsTable = false;
        }
    } else if (tipsTable) {
        // Run's result is true only when the table opened without an error, and it decides the two
        // buttons.
        tipsTable = errorboundary::Run([this] { OpenTipsTable(); });
    }
    Button(u"TT1")->setEnabled(tipsTable);
    Button(u"TT2")->setEnabled(tipsTable);

    // Only one dialog follows the first showing. The tips dialog comes first. Otherwise the
    // assistant needs Pomocnik = "1"; with Uvitani also "1" and the welcome form present,
    // ShowWelcomeAtStart takes over, otherwise the assistant shows alone.
    if (tipsFollow) {
        ShowCentred(tipsDialog);
        return;
    }
    if (assistantOn != QLatin1String("1") || !assistant)
        return;
    if (welcomeOn != QLatin1String("1") || !welcome) {
        ShowForm(assistant);
        return;
    }
    ShowWelcomeAtStart();
}

// Bars ---------------------------------------------------------------------------

void THlavniDialog::ToggleBar(int index)
{
    // The menu item's check decides: a checked item hides the bar and writes 0, an unchecked one
    // shows it and writes 1.
    const BarSetting &setting = BarSettings()[index];
    QAction *item = Item(QString::fromLatin1(setting.menuItem));
    const bool show = !item->isChecked();
    SetBarShown(index, show);
    IniFile::product().writeInteger(kZobrazit, QString::fromLatin1(setting.key), show ? 1 : 0);
}

void THlavniDialog::SetBarShown(int index, bool shown)
{
    const BarSetting &setting = BarSettings()[index];
    // The menu item and its popup twin are checked together, so either one stays in step with the
    // bar.
    menukeys::SetChecked(Item(QString::fromLatin1(setting.menuItem)), shown);
    menukeys::SetChecked(Item(QString::fromLatin1(setting.popupItem)), shown);
    Bar(setting.bar)->setVisible(shown);
}

// The toolbar has already closed itself, so only the two checks and the ini change here.
void THlavniDialog::CloseBar(int index)
{
    const BarSetting &setting = BarSettings()[index];
    menukeys::SetChecked(Item(QString::fromLatin1(setting.menuItem)), false);
    menukeys::SetChecked(Item(QString::fromLatin1(setting.popupItem)), false);
    IniFile::product().writeInteger(kZobrazit, QString::fromLatin1(setting.key), 0);
}

// PN1 to PN4, MZ2 and MZ3 toggle rows 0 to 5 of BarSettings.
void THlavniDialog::PN1Click()
{
    ToggleBar(0);
}
void THlavniDialog::PN2Click()
{
    ToggleBar(1);
}
void THlavniDialog::PN3Click()
{
    ToggleBar(2);
}
void THlavniDialog::PN4Click()
{
    ToggleBar(3);
}
void THlavniDialog::MZ2Click()
{
    ToggleBar(4);
}
void THlavniDialog::MZ3Click()
{
    ToggleBar(5);
}

// The close handlers pass rows 0 to 3, so those rows of BarSettings must be StandardniL,
// DatabazeL, OknaL and TipyDneL, in that order.
void THlavniDialog::StandardniLClose()
{
    CloseBar(0);
}
void THlavniDialog::DatabazeLClose()
{
    CloseBar(1);
}
void THlavniDialog::OknaLClose()
{
    CloseBar(2);
}
void THlavniDialog::TipyDneLClose()
{
    CloseBar(3);
}

void THlavniDialog::PutBackOnDock(widgets::TToolbar97 *toolbar, widgets::TDock97 *home)
{
    // Only a toolbar docked on the wrong dock goes back; a floating one stays.
    if (toolbar->dockedTo() && toolbar->dockedTo() != home)
        toolbar->setDockedTo(home);
}

// The three main toolbars belong on DockListy and the tips toolbar on DockTipy; if one is dragged
// onto the other dock, it is moved back.
void THlavniDialog::StandardniLDockChanged()
{
    PutBackOnDock(StandardniL, DockListy);
}
void THlavniDialog::DatabazeLDockChanged()
{
    PutBackOnDock(DatabazeL, DockListy);
}
void THlavniDialog::OknaLDockChanged()
{
    PutBackOnDock(OknaL, DockListy);
}
void THlavniDialog::TipyDneLDockChanged()
{
    PutBackOnDock(TipyDneL, DockTipy);
}

void THlavniDialog::LookOutPage1Click()
{
    PlaySoundIfPresent(QStringLiteral("Lista.wav"));
}

void THlavniDialog::DisplayHint()
{
    // Panel 0 shows the current hint, indented as the panel's text expects.
    SetPanelText(0, IndentedPanelText(m_hints->hint()));
}
