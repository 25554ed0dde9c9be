// Building the record window from its design (Databaze1Layout.cpp): every
// control, its binding, look and part in edit mode, and the popup menus.
#include "records/Databaze1.h"

#include "art/Art.h"
#include "core/Data.h"
#include "core/GenreSymbols.h"
#include "records/Databaze1Layout.h"
#include "shell/MenuKeys.h"
#include "widgets/Colors.h"
#include "widgets/DBComboBox.h"
#include "widgets/DBEdit.h"
#include "widgets/DBMemo.h"
#include "widgets/DBRadioGroup.h"
#include "widgets/DBText.h"
#include "widgets/Fonts.h"
#include "widgets/Hint.h"
#include "widgets/Toolbar97.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QProxyStyle>
#include <QTabBar>
#include <QTabWidget>

using namespace recordlayout;

namespace {

// Maps the design's font kinds to the program's fonts; every kind not listed, Font::Data among
// them, takes timesFont's defaults.
QFont FontOf(Font font)
{
    switch (font) {
    case Font::Window:
        return widgets::formFont();
    case Font::Bold12:
        return widgets::timesFont(12, true);
    case Font::Title:
        return widgets::timesFont(24, true);
    case Font::Bold:
        return widgets::timesFont(13, true);
    default:
        return widgets::timesFont();
    }
}

// The item lists of combos and radio groups come from the shared data; Items::None gives an empty
// list.
QStringList ItemsOf(Items items)
{
    switch (items) {
    case Items::Genres:
        return GenreCaptions();
    case Items::Sounds:
        return SoundItems();
    case Items::Subtitles:
        return SubtitleItems();
    case Items::Speeds:
        return SpeedItems();
    case Items::None:
        break;
    }
    return {};
}

// A plain panel in the face colour: it hides what lies under it.
QWidget *FacePanel(QWidget *parent)
{
    auto *panel = new QWidget(parent);
    panel->setAutoFillBackground(true);
    return panel;
}

QFrame *Frame(QWidget *parent, int shape, int shadow)
{
    auto *frame = new QFrame(parent);
    // Shape and shadow are combined into one style, such as a sunken panel for Kind::Frame.
    frame->setFrameStyle(shape | shadow);
    frame->setLineWidth(1);
    return frame;
}

template <class T> void Bind(T *control, const Control &row, dbase::DataSource *source)
{
    // Every data-bound control takes the same pair: the source chosen in MakeControl and the row's
    // field name.
    control->setDataSource(source);
    control->setDataField(row.field);
}

// All eight tabs side by side in the page control's width, as designed:
// the style's own padding would push the last ones out of sight.
class CompactTabs : public QProxyStyle
{
public:
    // Parented to the tab bar so that it goes with the tab bar; setStyle does not take ownership
    // of a style.
    explicit CompactTabs(QObject *owner) { setParent(owner); }
    int pixelMetric(PixelMetric metric, const QStyleOption *option,
                    const QWidget *widget) const override
    {
        // 12 pixels of horizontal space for each tab, in place of the style's own padding.
        if (metric == PM_TabBarTabHSpace)
            return 12;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

} // namespace

// Building ------------------------------------------------------------------------

QWidget *TDatabaze1Dialog::MakeControl(const Control &row, QWidget *parent)
{
    // The card's controls show the window's own cursor on the loan table.
    dbase::DataSource *source = row.source == Source::Catalogue ? DataSource()
                                : row.source == Source::Loan    ? m_loanSource
                                                                : nullptr;
    // Tool spacers make no widget and return nullptr, which Build skips.
    QWidget *widget = nullptr;
    switch (row.kind) {
    case Kind::Label:
    case Kind::PlainText: {
        auto *label = new QLabel(row.text, parent);
        // Plain text, so a caption shows exactly as written and is never taken as rich text.
        label->setTextFormat(Qt::PlainText);
        widget = label;
        break;
    }
    case Kind::Edit: {
        auto *edit = new widgets::TDBEdit(parent);
        Bind(edit, row, source);
        // A limit of 0 leaves the edit's own maximum length.
        if (row.limit)
            edit->setMaxLength(row.limit);
        widget = edit;
        break;
    }
    case Kind::Combo: {
        auto *combo = new widgets::TDBComboBox(parent);
        Bind(combo, row, source);
        combo->setItems(ItemsOf(row.items));
        widget = combo;
        break;
    }
    case Kind::Memo: {
        auto *memo = new widgets::TDBMemo(parent);
        Bind(memo, row, source);
        widget = memo;
        break;
    }
    case Kind::Radio: {
        auto *radio = new widgets::TDBRadioGroup(parent);
        Bind(radio, row, source);
        // Each caption is paired with the entry of SpeedValues at the same place.
        radio->setItems(ItemsOf(row.items), SpeedValues());
        widget = radio;
        break;
    }
    case Kind::DataText: {
        auto *text = new widgets::TDBText(parent);
        Bind(text, row, source);
        widget = text;
        break;
    }
    case Kind::PlainEdit:
        // Bound to no field; Build still turns its own context menu off, as for the data controls.
        widget = new QLineEdit(parent);
        break;
    case Kind::Group:
        // Opaque: the speed box covers the speed choice beneath it.
        widget = new QGroupBox(parent);
        widget->setAutoFillBackground(true);
        break;
    case Kind::Check:
        widget = new QCheckBox(row.text, parent);
        break;
    case Kind::Frame:
        widget = Frame(parent, QFrame::Panel, QFrame::Sunken);
        break;
    case Kind::Line:
        widget = Frame(parent, QFrame::HLine, QFrame::Sunken);
        break;
    case Kind::Swatch:
        widget = new QWidget(parent);
        widget->setAutoFillBackground(true);
        widgets::setBackgroundColor(widget, widgets::tcolor(row.color));
        break;
    case Kind::Panel:
        widget = FacePanel(parent);
        break;
    case Kind::Raised:
        widget = Frame(parent, QFrame::Panel, QFrame::Raised);
        widget->setAutoFillBackground(true);
        break;
    case Kind::Pages:
        // Kept in Zalozky at once, since every Page row adds its tab there; the design lists the
        // page control before its pages.
        Zalozky = new QTabWidget(parent);
        Zalozky->tabBar()->setStyle(new CompactTabs(Zalozky->tabBar()));
        widget = Zalozky;
        break;
    case Kind::Page:
        // In the face colour, as the panels and group boxes on it.
        widget = new QWidget;
        widget->setAutoFillBackground(true);
        Zalozky->addTab(widget, row.text);
        break;
    case Kind::Dock: {
        // The dock takes its geometry here, and the toolbar fills it; Build sets no geometry for
        // Dock rows.
        auto *dock = new widgets::TDock97(parent);
        dock->setObjectName(QStringLiteral("Dock971"));
        dock->setGeometry(row.rect);
        DatabazeL = new widgets::TToolbar97(row.text, dock);
        DatabazeL->setDragHandle(false);
        DatabazeL->setFullSize(true);
        widget = DatabazeL;
        break;
    }
    case Kind::ToolButton: {
        // A negative picture index gives a button without an image.
        auto *button =
            DatabazeL->addButton(row.picture >= 0 ? art::imageList2(row.picture) : QPixmap());
        if (!row.text.isEmpty()) {
            button->setCaption(row.text);
            button->setFont(FontOf(Font::Data));
        }
        button->setFixedWidth(row.rect.width());
        // The handler name is copied into a QByteArray that the lambda holds, so the lambda keeps
        // its own copy of the name.
        const QByteArray handler = row.handler.toLatin1();
        connect(button, &QAbstractButton::clicked, this,
                [this, handler] { RunHandler(handler.constData()); });
        widget = button;
        break;
    }
    // Only space in the toolbar: no widget, so nothing is named or registered.
    case Kind::ToolSpacer:
        DatabazeL->addSpacer(row.rect.width());
        break;
    }
    return widget;
}

void TDatabaze1Dialog::Build()
{
    setFont(FontOf(Font::Window));
    // The rows come in design order, and each row's parent is looked up among the components
    // already made, so a parent must come before its children.
    for (const Control &row : Controls()) {
        QWidget *parent = row.parent.isEmpty() ? m_contents : m_components.value(row.parent);
        QWidget *widget = MakeControl(row, parent);
        if (!widget)
            continue;
        if (!row.name.isEmpty()) {
            widget->setObjectName(row.name);
            m_components.insert(row.name, widget);
        }
        // Pages, the dock and tool buttons are placed by their tab widget or toolbar; every other
        // control takes its font and place from the row.
        if (row.kind != Kind::Page && row.kind != Kind::Dock && row.kind != Kind::ToolButton) {
            widget->setFont(FontOf(row.font));
            // An empty size means the control sizes itself, as a label to its text, and only its
            // top-left corner comes from the design.
            if (row.rect.size().isEmpty()) {
                widget->adjustSize();
                widget->move(row.rect.topLeft());
            } else {
                widget->setGeometry(row.rect);
            }
        }
        if (row.kind == Kind::Page)
            widget->setFont(FontOf(Font::Data));
        // A swatch's colour is its background, so only other controls take the row's colour as
        // their text colour.
        if (row.color >= 0 && row.kind != Kind::Swatch)
            widgets::setTextColor(widget, widgets::tcolor(row.color));
        if (!row.hint.isEmpty())
            widgets::setHint(widget, row.hint);
        if (row.has(HandCursor))
            widget->setCursor(Qt::PointingHandCursor);
        if (row.has(Hidden))
            widget->hide();
        // The window starts in browse mode.
        if (row.has(Disabled) || row.has(EditSet))
            widget->setEnabled(false);
        // With NoContextMenu the right click goes up to the parents, so it reaches the window's
        // popup on the contents.
        if (row.source != Source::None || row.kind == Kind::PlainEdit)
            widget->setContextMenuPolicy(Qt::NoContextMenu);
        if (row.has(EditSet))
            m_editSet.append(widget);
        if (row.entry == Entry::TextField) {
            // Text fields start with mark 1, so no field is the target until one is entered; they
            // join m_textFields below, in clipboard order.
            SetTag(widget, 1);
            widget->installEventFilter(this);
        } else if (row.entry == Entry::OtherData) {
            m_otherFields.append(widget);
            // Both kinds of entry are caught in eventFilter's FocusIn case.
            widget->installEventFilter(this);
        }
    }

    C1 = Component<widgets::TDBEdit>(u"C1");
    DELKA1 = Component<widgets::TDBEdit>(u"DELKA1");
    Zbytek1 = Component<widgets::TDBEdit>(u"Zbytek1");
    Panel9 = Component(u"Panel9");
    Panel10 = Component(u"Panel10");
    Kryti = Component(u"Kryti");
    RXLabel1 = Component<QLabel>(u"RXLabel1");
    // Clicks on the lent mark go through eventFilter to RxLabel1Click.
    RXLabel1->installEventFilter(this);
    DBText1 = Component<widgets::TDBText>(u"DBText1");
    DBText2 = Component<widgets::TDBText>(u"DBText2");
    TD2 = Component<widgets::TToolbarButton97>(u"TD2");
    TD3 = Component<widgets::TToolbarButton97>(u"TD3");
    TD4 = Component<widgets::TToolbarButton97>(u"TD4");
    TD5 = Component<widgets::TToolbarButton97>(u"TD5");
    TD7 = Component<widgets::TToolbarButton97>(u"TD7");

    // The order in which the clipboard commands visit the text fields.
    for (const char *family : {"J%1", "title", "R%1", "H%1", "HA%1", "P%1"})
        for (int n = 1; n <= 7; ++n) {
            // The title family gives N1 to N5 and then NA6 and NA7; the others fill in the number,
            // so "HA%1" with 3 gives HA3; six families of seven make the 42 fields.
            const QString name =
                QLatin1String(family) == QLatin1String("title")
                    ? (n <= 5 ? QStringLiteral("N%1") : QStringLiteral("NA%1")).arg(n)
                    : QString::fromLatin1(family).arg(n);
            m_textFields.append(Component(name));
        }
}

void TDatabaze1Dialog::BuildPopupMenus()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    // Submenus add themselves here as they are made, so later rows can name them as their parent.
    QHash<QString, QMenu *> menus{{QStringLiteral("PopupMenu1"), PopupMenu1},
                                  {QStringLiteral("PopupMenu2"), PopupMenu2}};
    const QString windowHint = QString::fromUtf8(WindowHint);
    // Both lists are read in order, and a row's parent menu must be made before the row.
    for (const QList<MenuItem> *rows : {&recordlayout::PopupMenu1(), &recordlayout::PopupMenu2()})
        for (const MenuItem &row : *rows) {
            QMenu *parent = menus.value(QString::fromLatin1(row.parent));
            QAction *action = nullptr;
            if (row.separator) {
                action = parent->addSeparator();
            } else if (row.submenu) {
                auto *menu = new QMenu(QString::fromUtf8(row.caption), this);
                menu->setObjectName(QString::fromLatin1(row.name));
                menus.insert(menu->objectName(), menu);
                action = parent->addMenu(menu);
            } else {
                action = parent->addAction(QString::fromUtf8(row.caption));
                if (row.handler) {
                    const char *handler = row.handler;
                    connect(action, &QAction::triggered, this,
                            [this, handler] { RunHandler(handler); });
                }
            }
            // Every item, separators and submenus included, is named and registered for Item().
            action->setObjectName(QString::fromLatin1(row.name));
            // An item without a hint of its own shows the window's hint.
            widgets::setHint(action, row.hint ? QString::fromUtf8(row.hint) : windowHint);
            if (row.picture >= 0)
                action->setIcon(art::imageList2(row.picture));
            if (row.key)
                menukeys::SetKey(action, row.key);
            // Items start as the design sets them; SetClipboardCommandsEnabled later switches MP1
            // to MP3.
            action->setEnabled(row.enabled);
            m_items.insert(action->objectName(), action);
        }
    // The edits' own Shift+Del and Shift+Ins cut and paste as the popup's
    // Ctrl+X and Ctrl+V do: on the marked text field, and only while the
    // commands are on.
    menukeys::SetKeyAliases(Item(u"MP1"), {QKeySequence(Qt::SHIFT | Qt::Key_Delete)});
    menukeys::SetKeyAliases(Item(u"MP3"), {QKeySequence(Qt::SHIFT | Qt::Key_Insert)});
    // The window starts with the first popup; FormActivate chooses again on each activation.
    SetPopupMenu(PopupMenu1);
}
