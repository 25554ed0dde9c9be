// The main menu's commands that open the catalogues and arrange their
// windows: the open-database command, the tools menu's enabled states, the
// genre filter, the window menu and the window list.
#include "app/Hlavni.h"
#include "core/Arrangement.h"
#include "core/CatalogueRegistry.h"
#include "core/Catalogues.h"
#include "core/FindFile.h"
#include "core/OldData.h"
#include "records/Databaze1.h"
#include "shell/DialogRule.h"
#include "shell/Forms.h"
#include "shell/MenuKeys.h"
#include "shell/Shapes.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

// The record windows among the main window's child windows, in the order of
// the given list.
QList<QMdiSubWindow *> RecordSubWindows(const QMdiArea *area, QMdiArea::WindowOrder order)
{
    QList<QMdiSubWindow *> windows;
    for (QMdiSubWindow *sub : area->subWindowList(order))
        if (auto *window = qobject_cast<TDatabaze1Dialog *>(sub->widget()))
            if (!window->Released())
                windows.append(sub);
    return windows;
}

void PlaceDialog(const char16_t *name, placement::BubbleKind kind)
{
    if (QWidget *dialog = FindForm<QWidget>(QStringView(name)))
        PlaceBubbleBesideAssistant(dialog, kind);
}

void ShowCentredDialog(const char16_t *name)
{
    if (QWidget *dialog = FindForm<QWidget>(QStringView(name)))
        ShowCentred(dialog);
}

void OpenConversion(const QString &title)
{
    for (const char16_t *name : {u"PrevodVyberDialog", u"PrevodDialog"})
        SetLabelText(FindForm<QWidget>(QStringView(name)), "Label1", title);
    PlaceDialog(u"PrevodDialog", placement::BubbleKind::WorkDialog);
}

// Lays the record windows that are not minimised out as strips or columns,
// leaving the icons of the minimised ones their rows at the bottom.
void TileRecordWindows(QMdiArea *area, bool strips)
{
    QList<QMdiSubWindow *> shown;
    QList<QMdiSubWindow *> icons;
    for (QMdiSubWindow *sub : RecordSubWindows(area, QMdiArea::CreationOrder))
        (sub->isMinimized() ? icons : shown).append(sub);
    if (shown.isEmpty())
        return;
    QRect room = area->viewport()->rect();
    if (!icons.isEmpty())
        room.setBottom(room.bottom() -
                       arrangement::IconRows(room, icons.first()->size(), int(icons.size())));
    const QList<QRect> rects = strips ? arrangement::Strips(room, int(shown.size()))
                                      : arrangement::Columns(room, int(shown.size()));
    for (int i = 0; i < shown.size(); ++i) {
        if (shown[i]->isMaximized())
            shown[i]->showNormal();
        shown[i]->setGeometry(rects[i]);
    }
}

// Cascades the record windows that are not minimised from the area's top
// left, each one title bar lower and further right than the one before, in
// their stacking order with the active window last: it ends in front, and
// every other window's title bar shows above it. Icons keep their places.
// Returns the windows cascaded.
QList<QMdiSubWindow *> CascadeRecordWindows(QMdiArea *area)
{
    QMdiSubWindow *active = area->currentSubWindow();
    QList<QMdiSubWindow *> cascaded;
    for (QMdiSubWindow *sub : RecordSubWindows(area, QMdiArea::StackingOrder))
        if (!sub->isMinimized() && sub != active)
            cascaded.append(sub);
    if (active && !active->isMinimized() &&
        RecordSubWindows(area, QMdiArea::CreationOrder).contains(active))
        cascaded.append(active);
    QPoint at;
    for (QMdiSubWindow *sub : std::as_const(cascaded)) {
        if (sub->isMaximized())
            sub->showNormal();
        sub->move(at);
        sub->raise();
        // The next one stands below this one's title bar.
        const int step = sub->contentsMargins().top();
        at += QPoint(step, step);
    }
    if (!cascaded.isEmpty())
        area->setActiveSubWindow(cascaded.last());
    return cascaded;
}

} // namespace

// Dialog openers -------------------------------------------------------------------

void THlavniDialog::MS1Click()
{
    PlaceDialog(u"NovyDialog", placement::BubbleKind::WorkDialog);
}

void THlavniDialog::MS2Click()
{
    PlaceDialog(u"OtevreniDialog", placement::BubbleKind::WorkDialog);
}

void THlavniDialog::MN1Click()
{
    PlaceDialog(u"VymazatDialog", placement::BubbleKind::Question);
}

void THlavniDialog::MN5Click()
{
    PlaceDialog(u"IniDialog", placement::BubbleKind::Question);
}

void THlavniDialog::MN3Click()
{
    OpenConversion(QStringLiteral("Převod databází z verze 4.0"));
}

void THlavniDialog::MN6Click()
{
    OpenConversion(QStringLiteral("Převod databází z verze 3.0"));
}

void THlavniDialog::MN4Click()
{
    ShowCentredDialog(u"TipyDialog");
}

void THlavniDialog::OprogramuClick()
{
    ShowCentredDialog(u"OProgramuDialog");
}

// The tools menu --------------------------------------------------------------------

void THlavniDialog::NastrojeClick()
{
    const bool recordWindow = ActiveRecordWindow() != nullptr;
    Item(u"MN5")->setEnabled(!recordWindow);
    Item(u"MN7")->setEnabled(recordWindow);
    // The old installations' Data folders on drive C:, wherever a Wine
    // prefix or a mounted Windows disk keeps them.
    Item(u"MN3")->setEnabled(
        !FindFile(QStringLiteral("Standard.dbf"), olddata::DriveCDataFolder(4)).isEmpty());
    Item(u"MN6")->setEnabled(
        !FindFile(QStringLiteral("Video.dbf"), olddata::DriveCDataFolder(3)).isEmpty());
    // Clearing the standard database while its table is open would pull the
    // files from under its window.
    Item(u"MN1")->setEnabled(!CatalogueRegistry::Instance().IsOpen(1));
}

// The genre filter: exactly one of D0 and DR1 .. DR30 is checked, and its
// caption is the filter.
void THlavniDialog::SelectGenre(QStringView name)
{
    menukeys::SetChecked(Item(u"D0"), name == u"D0");
    for (int genre = 1; genre <= 30; ++genre) {
        const QString item = QStringLiteral("DR%1").arg(genre);
        menukeys::SetChecked(Item(item), name == item);
    }
    m_genreFilter = Item(name)->text();
}

void THlavniDialog::D0Click()
{
    SelectGenre(u"D0");
}
void THlavniDialog::DR1Click()
{
    SelectGenre(u"DR1");
}
void THlavniDialog::DR2Click()
{
    SelectGenre(u"DR2");
}
void THlavniDialog::DR3Click()
{
    SelectGenre(u"DR3");
}
void THlavniDialog::DR4Click()
{
    SelectGenre(u"DR4");
}
void THlavniDialog::DR5Click()
{
    SelectGenre(u"DR5");
}
void THlavniDialog::DR6Click()
{
    SelectGenre(u"DR6");
}
void THlavniDialog::DR7Click()
{
    SelectGenre(u"DR7");
}
void THlavniDialog::DR8Click()
{
    SelectGenre(u"DR8");
}
void THlavniDialog::DR9Click()
{
    SelectGenre(u"DR9");
}
void THlavniDialog::DR10Click()
{
    SelectGenre(u"DR10");
}
void THlavniDialog::DR11Click()
{
    SelectGenre(u"DR11");
}
void THlavniDialog::DR12Click()
{
    SelectGenre(u"DR12");
}
void THlavniDialog::DR13Click()
{
    SelectGenre(u"DR13");
}
void THlavniDialog::DR14Click()
{
    SelectGenre(u"DR14");
}
void THlavniDialog::DR15Click()
{
    SelectGenre(u"DR15");
}
void THlavniDialog::DR16Click()
{
    SelectGenre(u"DR16");
}
void THlavniDialog::DR17Click()
{
    SelectGenre(u"DR17");
}
void THlavniDialog::DR18Click()
{
    SelectGenre(u"DR18");
}
void THlavniDialog::DR19Click()
{
    SelectGenre(u"DR19");
}
void THlavniDialog::DR20Click()
{
    SelectGenre(u"DR20");
}
void THlavniDialog::DR21Click()
{
    SelectGenre(u"DR21");
}
void THlavniDialog::DR22Click()
{
    SelectGenre(u"DR22");
}
void THlavniDialog::DR23Click()
{
    SelectGenre(u"DR23");
}
void THlavniDialog::DR24Click()
{
    SelectGenre(u"DR24");
}
void THlavniDialog::DR25Click()
{
    SelectGenre(u"DR25");
}
void THlavniDialog::DR26Click()
{
    SelectGenre(u"DR26");
}
void THlavniDialog::DR27Click()
{
    SelectGenre(u"DR27");
}
void THlavniDialog::DR28Click()
{
    SelectGenre(u"DR28");
}
void THlavniDialog::DR29Click()
{
    SelectGenre(u"DR29");
}
void THlavniDialog::DR30Click()
{
    SelectGenre(u"DR30");
}

// The window menu --------------------------------------------------------------------

void THlavniDialog::OknoClick()
{
    const bool recordWindow = ActiveRecordWindow() != nullptr;
    Item(u"N10")->setVisible(recordWindow);
    for (const char16_t *name : {u"MO1", u"MO2", u"MO3", u"MO4", u"MO5"})
        Item(QStringView(name))->setEnabled(recordWindow);
}

void THlavniDialog::MO1Click()
{
    TileRecordWindows(MdiArea, true);
}

void THlavniDialog::MO2Click()
{
    TileRecordWindows(MdiArea, false);
}

void THlavniDialog::MO3Click()
{
    // The cascaded windows take the designed client size; a minimised one
    // keeps its icon (sized, it would be drawn as an empty window).
    for (QMdiSubWindow *sub : CascadeRecordWindows(MdiArea))
        if (auto *window = qobject_cast<TDatabaze1Dialog *>(sub->widget())) {
            window->SetClientHeight(431);
            window->SetClientWidth(517);
        }
}

void THlavniDialog::MO4Click()
{
    // From the last of the main window's children to the first: the window
    // on top is minimised last.
    for (QMdiSubWindow *sub : RecordSubWindows(MdiArea, QMdiArea::StackingOrder))
        sub->showMinimized();
}

void THlavniDialog::MO5Click()
{
    QList<QMdiSubWindow *> icons;
    QList<QSize> sizes;
    for (QMdiSubWindow *sub : RecordSubWindows(MdiArea, QMdiArea::CreationOrder))
        if (sub->isMinimized()) {
            icons.append(sub);
            sizes.append(sub->size());
        }
    const QList<QRect> rects = arrangement::Icons(MdiArea->viewport()->rect(), sizes);
    for (int i = 0; i < icons.size(); ++i)
        icons[i]->move(rects[i].topLeft());
}

void THlavniDialog::o11Click()
{
    if (TDatabaze1Dialog *window = RecordWindow(1))
        window->ShowWindow();
}
void THlavniDialog::o21Click()
{
    if (TDatabaze1Dialog *window = RecordWindow(2))
        window->ShowWindow();
}
void THlavniDialog::o31Click()
{
    if (TDatabaze1Dialog *window = RecordWindow(3))
        window->ShowWindow();
}
void THlavniDialog::o41Click()
{
    if (TDatabaze1Dialog *window = RecordWindow(4))
        window->ShowWindow();
}
