/*
 * Builds the tip-of-the-day window and runs its life. FormShow looks for TipyX.dbf, opens the tip
 * table and shows either the bound tip text with its two navigation buttons or a notice that the
 * tips cannot be shown, then loads the check box from the product ini. The previous and next
 * buttons walk the table and wrap at either end. FormClose, run after a hide, gives the main
 * window and the assistant back, may chain to the welcome balloon or the assistant, and stores the
 * check box and a Kontrola mark. Esc closes the window from the window itself or from any of its
 * controls.
 */
#include "app/Tipy.h"

#include "app/Uvitani.h"
#include "art/Art.h"
#include "core/Data.h"
#include "core/FindFile.h"
#include "core/IniFile.h"
#include "shell/DialogRule.h"
#include "shell/ErrorBoundary.h"
#include "shell/FormEnabled.h"
#include "shell/FormEvents.h"
#include "shell/Forms.h"
#include "shell/Shapes.h"
#include "widgets/Colors.h"
#include "widgets/DBText.h"
#include "widgets/Fonts.h"
#include "widgets/Hint.h"

#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

// Makes a plain-text label at the given point, sized to its text; adjustSize has to follow setFont
// so that the size fits that font.
QLabel *Text(QWidget *parent, const char *name, const QString &text, const QFont &font, QPoint at)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->move(at);
    label->adjustSize();
    return label;
}

QFrame *Panel(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(QLatin1String(name));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setAutoFillBackground(true);
    panel->setGeometry(geometry);
    return panel;
}

// Null when the data module does not exist; every user of the tip table checks for that first.
dbase::Table *Tips()
{
    return DataModule1 ? DataModule1->Table6 : nullptr;
}

const QString kZobrazit = QStringLiteral("Zobrazit");
const QString kTipy = QStringLiteral("Tipy");

} // namespace

TTipyDialog::TTipyDialog(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("TipyDialog"));
    setWindowTitle(QStringLiteral("Vítejte"));
    setFixedSize(374, 188);

    Panel1 = Panel(this, "Panel1", rect());
    Panel2 = Panel(Panel1, "Panel2", {2, 2, 370, 184});
    Label1 =
        Text(Panel2, "Label1", QStringLiteral("Kazetovna"), widgets::timesFont(21, true), {8, 3});
    Label4 = Text(Panel2, "Label4", QStringLiteral("2000"), widgets::timesFont(21, true), {104, 3});
    widgets::setTextColor(Label4, Qt::white);
    Label2 =
        Text(Panel2, "Label2", QStringLiteral("vás vítá"), widgets::timesFont(19, true), {156, 5});

    // The tip area: a raised inner and a lowered outer bevel.
    Panel3 = new QFrame(Panel2);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel3->setLineWidth(2);
    Panel3->setAutoFillBackground(true);
    widgets::setBackgroundColor(Panel3, widgets::balloonColor());
    Panel3->setGeometry(8, 27, 265, 129);
    Image1 = new QLabel(Panel3);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(art::picture(QStringLiteral("Tips")));
    Image1->setGeometry(3, 3, 32, 40);
    Label3 = Text(Panel3, "Label3", QStringLiteral("Víte, že ..."), widgets::timesFont(13, true),
                  {35, 30});
    DBText1 = new widgets::TDBText(Panel3);
    DBText1->setObjectName(QStringLiteral("DBText1"));
    DBText1->setAutoSize(false);
    DBText1->setWordWrap(true);
    DBText1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    DBText1->setFont(widgets::timesFont(13, false));
    DBText1->setGeometry(35, 45, 177, 78);
    // Without a data module the text stays unbound, and FormShow then shows the notice because
    // Tips() is null.
    if (DataModule1) {
        DBText1->setDataSource(DataModule1->DataSource6);
        DBText1->setDataField(QStringLiteral("TIPDNE"));
    }
    Label5 = new QLabel(QStringLiteral("Databáze tipů pro tuto aplikaci je porušena, nebo není "
                                       "nainstalována. Z tohoto důvodu nemohou být tipy dne "
                                       "zobrazeny."),
                        Panel3);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setTextFormat(Qt::PlainText);
    Label5->setWordWrap(true);
    Label5->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label5->setFont(widgets::timesFont(13, false));
    Label5->setGeometry(35, 45, 208, 76);
    // The notice shares DBText1's top left corner at 35, 45, so ShowNotice keeps exactly one of
    // the two visible.
    Label5->hide();

    auto button = [this](const char *name, const QString &caption, const QString &hint,
                         const QRect &geometry) {
        auto *b = new QPushButton(caption, Panel2);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(geometry);
        widgets::setHint(b, hint);
        // Enter presses the focused button, as Space does.
        b->setAutoDefault(true);
        // The handler is named from the button: Button2 gives Button2Click, which moves to the
        // next tip.
        connect(b, &QPushButton::clicked, this, [this, handler = QByteArray(name) + "Click"] {
            errorboundary::RunHandler(this, handler.constData());
        });
        // Lets eventFilter see Esc pressed on the button.
        b->installEventFilter(this);
        return b;
    };
    Button3 = button("Button3", QStringLiteral("Předchozí tip"),
                     QStringLiteral("Zobrazí předchozí tip dne"), {280, 27, 81, 25});
    Button2 = button("Button2", QStringLiteral("Další tip"),
                     QStringLiteral("Zobrazí následující tip dne"), {280, 59, 81, 25});
    Bevel1 = new TShape(TShape::HorizontalBevel, Panel2);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setGeometry(280, 135, 81, 2);
    Button1 = button("Button1", QStringLiteral("Zavřít"), QStringLiteral("Uzavře dialogové okno"),
                     {280, 147, 81, 25});
    CheckBox1 =
        new QCheckBox(QStringLiteral("Zobrazovat tento dialog při každém spuštění"), Panel2);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setFont(widgets::timesFont(13, false));
    CheckBox1->move(8, 159);
    CheckBox1->adjustSize();
    // FormShow overwrites this from the ini each time it runs.
    CheckBox1->setChecked(true);
    CheckBox1->installEventFilter(this);

    setTabOrder(Button3, Button2);
    setTabOrder(Button2, Button1);
    setTabOrder(Button1, CheckBox1);
    // Focus given to the window goes to Zavřít.
    setFocusProxy(Button1);

    RegisterForm(this);
    RunFormShowOnShow(this);
    TDialogRule::Install(this);
}

void TTipyDialog::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // After the dialog rule has given the main window and the assistant
    // back, so that a welcome shown here keeps them disabled.
    if (!event->spontaneous())
        errorboundary::RunHandler(this, "FormClose");
}

// True shows the notice and disables both tip buttons; false shows the tip and enables them.
// Zavřít and the check box stay usable either way.
void TTipyDialog::ShowNotice(bool notice)
{
    Button2->setEnabled(!notice);
    Button3->setEnabled(!notice);
    Label5->setVisible(notice);
    // No tip is drawn under the notice.
    DBText1->setVisible(!notice);
}

void TTipyDialog::FormShow()
{
    Button1->setFocus();
    const bool found =
        !FindFile(QStringLiteral("TipyX.dbf"), GetPath() + QStringLiteral("Data")).isEmpty();
    // A damaged table says so in the engine's words and shows the notice;
    // the check box still tells the switch.
    const bool opened = found && Tips() && errorboundary::Run([] { Tips()->open(); });
    ShowNotice(!opened);
    // A missing key reads 0 and leaves the box unchecked; only the value 1 checks it.
    CheckBox1->setChecked(IniFile::product().readInteger(kZobrazit, kTipy, 0) == 1);
}

void TTipyDialog::FormClose()
{
    // Everything that decides the chain is read before anything is written, so the Kontrola mark
    // written at the end cannot affect this close.
    const IniFile family = IniFile::family();
    const QString assistantOn =
        family.readString(QStringLiteral("Nastaveni"), QStringLiteral("Pomocnik"));
    const QString welcomeOn =
        family.readString(QStringLiteral("Nastaveni"), QStringLiteral("Uvitani"));
    IniFile product = IniFile::product();
    const QString chainRan = product.readString(QStringLiteral("Kontrola"), kTipy);
    SetFormEnabled(FindForm<QWidget>(u"HlavniDialog"), true);
    SetFormEnabled(FindForm<QWidget>(u"PomocnikDialog"), true);
    // The chain runs only while Kontrola/Tipy is not 1 and the assistant is switched on. With the
    // welcome on as well it shows the welcome; otherwise it shows just the assistant. This close
    // writes 1 at its end, so the next close skips the chain as long as the mark still reads 1.
    if (chainRan != QLatin1String("1") && assistantOn == QLatin1String("1")) {
        if (welcomeOn == QLatin1String("1"))
            ShowWelcomeAtStart();
        else if (QWidget *assistant = FindForm<QWidget>(u"PomocnikDialog"))
            ShowForm(assistant);
    }
    // Written last: another copy changing the ini stops nothing shown here.
    product.writeInteger(kZobrazit, kTipy, CheckBox1->isChecked() ? 1 : 0);
    product.writeString(QStringLiteral("Kontrola"), kTipy, QStringLiteral("1"));
}

// At the beginning of the table a press wraps to the last record; otherwise it steps back one.
// Nothing happens when the table is missing or closed, as after a failed open.
void TTipyDialog::PriorTip()
{
    dbase::Table *tips = Tips();
    if (!tips || !tips->isActive())
        return;
    if (tips->bof())
        tips->last();
    else
        tips->prior();
}

// The mirror of PriorTip: at the end of the table it wraps to the first record.
void TTipyDialog::NextTip()
{
    dbase::Table *tips = Tips();
    if (!tips || !tips->isActive())
        return;
    if (tips->eof())
        tips->first();
    else
        tips->next();
}

void TTipyDialog::Button1Click()
{
    close();
}

void TTipyDialog::Button2Click()
{
    NextTip();
}

void TTipyDialog::Button3Click()
{
    PriorTip();
}

void TTipyDialog::FormKeyDown(int key)
{
    // Only Esc closes here; Enter reaches the focused button through autoDefault instead.
    if (key == Qt::Key_Escape)
        close();
}

void TTipyDialog::keyPressEvent(QKeyEvent *event)
{
    errorboundary::Run([&] { FormKeyDown(event->key()); });
}

bool TTipyDialog::eventFilter(QObject *watched, QEvent *event)
{
    // The buttons' and the check box's keys reach the form's key handler
    // too; Esc closes from any of them.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        errorboundary::Run([&] { FormKeyDown(Qt::Key_Escape); });
        // Consumed, so the control does not also act on Esc.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
