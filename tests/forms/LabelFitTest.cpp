// Every text the program itself gives is read whole at the program's fonts:
// the walk goes over every form and balloon as the program makes them, as
// their openers show them, and over the record windows and the progress
// windows of the runs, and names each text that its control, a panel it
// lies on or its balloon's outline cuts.
#include "ShellFixture.h"

#include "app/Hlavni.h"
#include "app/Kopie.h"
#include "app/Napoveda.h"
#include "app/NapovedaTopics.h"
#include "app/Spusteni.h"
#include "core/CatalogueRegistry.h"
#include "core/Catalogues.h"
#include "core/Layouts.h"
#include "data/InfoPrevod.h"
#include "data/InfoPropojit.h"
#include "data/Otevreni.h"
#include "program/CreationOrder.h"
#include "records/Databaze1.h"
#include "search/InfoNajit.h"
#include "shell/ErrorBoundary.h"
#include "shell/Forms.h"
#include "shell/Shapes.h"
#include "widgets/DBText.h"
#include "widgets/Fonts.h"
#include "widgets/FormShape.h"
#include "widgets/OfficeButton.h"
#include "widgets/OfficeLabel.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTest>

namespace {

// Blanks after a left-aligned text take room nobody sees.
QString Seen(const QString &text, Qt::Alignment alignment)
{
    QString seen = text;
    if (!(alignment & (Qt::AlignHCenter | Qt::AlignRight)))
        while (!seen.isEmpty() && seen.back().isSpace())
            seen.chop(1);
    return seen;
}

// The form a control belongs to: the nearest window, or the record window
// inside the main window.
QString FormName(const QWidget *control)
{
    for (const QWidget *w = control; w; w = w->parentWidget())
        if (qobject_cast<const TDatabaze1Dialog *>(w) || w->isWindow())
            return w->objectName();
    return {};
}

// Where a text must be seen whole: its control's area for text, every panel
// it lies on, and its window's outline. Returns what cuts it, or nothing.
QString Cut(const QWidget *control, const QString &text, const QFont &font, const QRect &area,
            Qt::Alignment alignment, bool wraps)
{
    const QString seen = Seen(text, alignment);
    if (seen.trimmed().isEmpty())
        return {};
    const int flags = Qt::AlignLeft | Qt::AlignTop | (wraps ? Qt::TextWordWrap : 0);
    const QSize needs =
        QFontMetrics(font)
            .boundingRect(QRect(0, 0, wraps ? area.width() : 1 << 20, 1 << 20), flags, seen)
            .size();
    const QRect drawn = QStyle::alignedRect(control->layoutDirection(), alignment, needs, area);
    const QString what = QStringLiteral("%1.%2 \"%3\" (%4 x %5)")
                             .arg(FormName(control), control->objectName(), text)
                             .arg(needs.width())
                             .arg(needs.height());
    if (!area.contains(drawn))
        return what + QStringLiteral(" in %1 x %2").arg(area.width()).arg(area.height());
    const QWidget *window = control->window();
    const QRect inWindow = drawn.translated(control->mapTo(window, QPoint()));
    for (const QWidget *panel = control->parentWidget(); panel != window;
         panel = panel->parentWidget()) {
        if (!QRect(panel->mapTo(window, QPoint()), panel->size()).contains(inWindow))
            return what + QStringLiteral(" beyond %1").arg(panel->objectName());
    }
    if (!window->rect().contains(inWindow))
        return what + QStringLiteral(" beyond the window");
    if (const auto *shape =
            window->findChild<widgets::tformshape *>(QString(), Qt::FindDirectChildrenOnly))
        if (shape->region().intersected(inWindow) != QRegion(inWindow))
            return what + QStringLiteral(" beyond the balloon's outline");
    return {};
}

// The invisible labels through which forms hand each other parameters.
const QStringList Parameters = {"Kontrola",  "Kontrola2", "Kontrola3", "Kontrola4",
                                "kontrola2", "K1",        "K2",        "Ver"};

QRect TextArea(const QLabel *label)
{
    const int m = label->margin();
    return label->contentsRect().adjusted(m, m, -m, -m);
}

// The caption of a check box, a radio button or a push button, in the
// room the style gives it.
QString ButtonCut(const QAbstractButton *button)
{
    QStyle::SubElement contents;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    if (qobject_cast<const QCheckBox *>(button)) {
        contents = QStyle::SE_CheckBoxContents;
    } else if (qobject_cast<const QRadioButton *>(button)) {
        contents = QStyle::SE_RadioButtonContents;
    } else if (qobject_cast<const QPushButton *>(button)) {
        contents = QStyle::SE_PushButtonContents;
        alignment = Qt::AlignCenter;
    } else {
        return {}; // tool buttons show pictures, the Outlook bar's take their text's room
    }
    QStyleOptionButton option;
    option.initFrom(button);
    return Cut(button, button->text(), button->font(),
               button->style()->subElementRect(contents, &option, button), alignment, false);
}

// Every fixed text of a form: labels and clickable labels, captions of
// buttons, check boxes and radio buttons, and titles of group boxes. The
// values of data-bound texts are the user's.
QStringList CutTexts(QWidget *form)
{
    // Controls in layouts are placed when they are first shown; a hidden
    // page is placed now as it will be then.
    for (QLayout *layout : form->findChildren<QLayout *>())
        layout->activate();
    QStringList cut;
    auto add = [&](const QString &found) {
        if (!found.isEmpty())
            cut << found;
    };
    for (const QWidget *w : form->findChildren<QWidget *>()) {
        if (qobject_cast<const widgets::TDBText *>(w))
            continue;
        if (const auto *label = qobject_cast<const QLabel *>(w)) {
            if (label->isHidden() && Parameters.contains(label->objectName()))
                continue;
            add(Cut(label, label->text(), label->font(), TextArea(label), label->alignment(),
                    label->wordWrap()));
        } else if (const auto *button = qobject_cast<const widgets::TOfficeButton *>(w)) {
            add(Cut(button, button->text(), button->font(), button->rect(), Qt::AlignCenter,
                    false));
        } else if (const auto *button = qobject_cast<const QAbstractButton *>(w)) {
            add(ButtonCut(button));
        } else if (const auto *group = qobject_cast<const QGroupBox *>(w)) {
            add(Cut(group, group->title(), group->font(), group->rect(),
                    group->alignment() | Qt::AlignTop, false));
        }
    }
    return cut;
}

// Walks every window when it is shown and when it is hidden, so that the
// messages a run sets into its progress window are seen too.
class WalkOnShow : public QObject
{
public:
    explicit WalkOnShow(QStringList *cut) : m_cut(cut) { qApp->installEventFilter(this); }
    ~WalkOnShow() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if ((event->type() == QEvent::Show || event->type() == QEvent::Hide) &&
            watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow())
            *m_cut += CutTexts(static_cast<QWidget *>(watched));
        return false;
    }

private:
    QStringList *m_cut;
};

} // namespace

class LabelFitTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
        widgets::useProgramFonts();
        for (const CatalogueInfo &catalogue : Catalogues) {
            dbase::Table table;
            CreateDataTable(table, catalogue.baseName.toString() + QStringLiteral(".dbf"),
                            layout::cassette());
            table.append();
            table.fieldByName(QStringLiteral("CISLO")).setAsInteger(1);
            table.fieldByName(QStringLiteral("FILM1")).setAsString(QStringLiteral("Film"));
            table.post();
        }
        dbase::Table::create(DataPath(QStringLiteral("Pujcovna.dbf")), layout::loan());
        QDir(folder.path()).mkpath(QStringLiteral("Data/Zaloha"));
        dbase::Table::create(DataPath(QStringLiteral("Zaloha/VideoI.dbf")), layout::auxiliary());
        for (const char *key : {"Data1", "Data2", "Data3"})
            Product().writeString(QStringLiteral("Volitelne"), QLatin1String(key),
                                  QStringLiteral("Filmy"));
        CreateForms([](int) {});
    }

    void TearDown() override
    {
        DestroyForms();
        ShellFixture::TearDown();
    }

    template <class T> T *Form(const char *name) { return FindForm<T>(QString::fromLatin1(name)); }
};

TEST_F(LabelFitTest, EveryFixedTextIsSeenWhole)
{
    QStringList cut;
    WalkOnShow walk(&cut);

    // The forms as made.
    for (const CreationRow &row : CreationOrder())
        if (auto *form = Form<QWidget>(row.name))
            cut += CutTexts(form);
    for (QWidget *made : std::initializer_list<QWidget *>{
             new TSpusteniDialog, new TKopieDialog, new TInfoOtevritDialog, new TInfoPropojitDialog,
             new TInfoPrevodDialog, new TInfoNajitDialog}) {
        cut += CutTexts(made);
        delete made;
    }

    auto *main = Form<THlavniDialog>("HlavniDialog");
    main->resize(1000, 800);
    main->show();

    // The record windows of the four catalogues, opened as the user opens
    // them (the progress window shows each one's name).
    auto *otevreni = Form<TOtevreniDialog>("OtevreniDialog");
    for (int number = 1; number <= 4; ++number) {
        main->MS2Click();
        QTest::mouseClick(otevreni->Entry(number), Qt::LeftButton);
        TDatabaze1Dialog *window = RecordWindow(number);
        ASSERT_TRUE(window) << number;
        cut += CutTexts(window);
    }

    // Every dialog as its opener shows it for the standard database.
    for (const CreationRow &row : CreationOrder()) {
        auto *form = Form<QWidget>(row.name);
        if (!form || form == main)
            continue;
        SetLabelText(form, "Kontrola", QStringLiteral("1"));
        form->show();
        QCoreApplication::processEvents();
        form->close();
    }

    // The loan notice names an optional database by the name the open
    // dialog last showed, a long one as users give them.
    CatalogueRegistry::Instance().SetDisplayName(
        4, QStringLiteral("Čtvrtá sbírka filmů rodiny Novákových z Velkého Meziříčí a okolí"));
    auto *notice = Form<QWidget>("DotazVypujckaDialog");
    SetLabelText(notice, "Kontrola", QStringLiteral("4"));
    notice->show();
    cut += CutTexts(notice);
    notice->close();

    // Shown without their openers' tables, some of them fail; the ways below
    // open them as the user does.
    failures.clear();

    // The help balloon's topics.
    auto *help = Form<TNapovedaDialog>("NapovedaDialog");
    help->ShowList();
    for (const napoveda::Topic &topic : napoveda::Topics()) {
        help->ShowTopic(QString::fromLatin1(topic.label));
        cut += CutTexts(help);
    }
    help->close();

    // The texts openers write into the dialogs they open, along the user's
    // ways: each way's handlers run in turn, and the windows they show are
    // walked when shown and when closed again.
    const std::vector<std::vector<std::pair<const char *, const char *>>> ways = {
        {{"HlavniDialog", "MS4Click"}, {"NahledDialog", "OfficeLabel2Click"}},
        {{"HlavniDialog", "MS5Click"}, {"NahledDialog", "OfficeLabel3Click"}},
        {{"HlavniDialog", "MN3Click"}, {"PrevodDialog", "OfficeLabel3Click"}},
        {{"HlavniDialog", "MN6Click"}, {"PrevodDialog", "OfficeLabel2Click"}},
        {{"HlavniDialog", "MS1Click"},
         {"NovyDialog", "OfficeLabel2Click"},
         {"EditaceDialog", "OfficeLabel1Click"}},
        {{"NajitDialog", "OfficeLabel1Click"}},
        {{"NajitDialog", "OfficeLabel4Click"}},
        {{"NajitDialog", "OfficeLabel5Click"}},
        {{"NajitDialog", "OfficeLabel6Click"}},
        {{"NajitDialog", "OfficeLabel2Click"},
         {"PomocnaDialog", "OfficeLabel1Click"},
         {"PomocnaDialog", "OfficeLabel2Click"}},
        {{"NajitDialog", "OfficeLabel3Click"}},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(std::string(way.back().first) + "." + way.back().second);
        for (const auto &[form, handler] : way) {
            auto *target = Form<QWidget>(form);
            if (target != main && target->isHidden()) {
                SetLabelText(target, "Kontrola", QStringLiteral("1"));
                target->show();
            }
            errorboundary::RunHandler(target, handler);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window != main && window->isVisible())
                window->close();
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('\n')).toStdString();

    cut.removeDuplicates();
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
}
