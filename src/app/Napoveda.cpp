/*
 * Builds the help balloon: a title, the topic text and an information box, with a topic list panel
 * laid over them. Every clickable label dispatches by name, running the form slot named after it
 * plus Click through errorboundary::RunHandler. Each topic label's slot therefore calls ShowTopic
 * with its own name, which is looked up in napoveda::Topics to fill the three texts and hide the
 * list. ShowList shows the panel again and sets the list title.
 */
#include "app/Napoveda.h"

#include "app/NapovedaTopics.h"
#include "shell/BalloonLook.h"
#include "shell/DialogRule.h"
#include "shell/ErrorBoundary.h"
#include "shell/Forms.h"
#include "shell/Shapes.h"
#include "widgets/Colors.h"
#include "widgets/Fonts.h"
#include "widgets/FormShape.h"
#include "widgets/Hint.h"
#include "widgets/OfficeLabel.h"

#include <QLabel>

namespace {

// Plain text, centred and anchored at the top; wrap decides whether long texts break into lines
// within the given rectangle.
QLabel *Text(QWidget *form, const char *name, const QRect &geometry, const QFont &font, bool wrap)
{
    auto *label = new QLabel(form);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(wrap);
    label->setGeometry(geometry);
    return label;
}

// A command label whose click runs the form's handler named after it.
widgets::TOfficeLabel *Command(QWidget *parent, QWidget *form, const char *name,
                               const QString &caption, const QString &hint)
{
    auto *label = new widgets::TOfficeLabel(caption, parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(widgets::timesFont());
    label->setWordWrap(false);
    if (!hint.isEmpty())
        widgets::setHint(label, hint);
    QObject::connect(label, &widgets::TOfficeLabel::clicked, form,
                     [form, handler = QByteArray(name) + "Click"] {
                         errorboundary::RunHandler(form, handler.constData());
                     });
    return label;
}

const QString kListTitle = QStringLiteral("Seznam témat nápovědy");

} // namespace

TNapovedaDialog::TNapovedaDialog(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("NapovedaDialog"));
    FormShape1 = balloonlook::MakeBalloon(this, 246, 343);
    FormShape1->setBalloonPosition(widgets::bpBottomRight);
    widgets::setHint(this, QStringLiteral("Nápověda programu Kazetovna 2000"));
    // Keys reach the form through the balloon shape, and Escape is the only key FormKeyDown acts
    // on.
    connect(FormShape1, &widgets::tformshape::keyDown, this,
            [this](int key) { errorboundary::Run([&] { FormKeyDown(key); }); });

    Label1 = Text(this, "Label1", {5, 8, 233, 15}, widgets::timesFont(13, true), false);
    Label1->setText(QStringLiteral("Jméno oddílu nápovědy"));
    Label2 = Text(this, "Label2", {5, 30, 233, 131}, widgets::timesFont(), true);
    Bevel2 = balloonlook::MakeBevel(this, "Bevel2", {5, 176}, 233);
    Label4 = Text(this, "Label4", {5, 184, 233, 15}, widgets::timesFont(13, false, true), false);
    Label4->setText(QStringLiteral("Informace"));
    widgets::setTextColor(Label4, Qt::red);
    Label3 = Text(this, "Label3", {5, 208, 233, 65}, widgets::timesFont(), true);
    Bevel1 = balloonlook::MakeBevel(this, "Bevel1", {5, 280}, 233);
    OfficeLabel1 =
        Command(this, this, "OfficeLabel1", QStringLiteral("Zobrazit seznam témat nápovědy"),
                QStringLiteral("Zobrazí úplný seznam témat nápovědy"));
    OfficeLabel1->move(8, 288);
    OfficeLabel1->adjustSize();
    OfficeLabel2 = Command(this, this, "OfficeLabel2", QStringLiteral("Opustit nápovědu"),
                           QStringLiteral("Uzavře dialogové okno s nápovědou"));
    // Replaces the Times font that Command set, so the leave command is drawn in the form font,
    // unlike the show-list command above it.
    OfficeLabel2->setFont(widgets::formFont());
    OfficeLabel2->move(8, 304);
    OfficeLabel2->adjustSize();

    // The list lies over the topic view down to 305, so the command that
    // leaves the help stays reachable under it.
    Panel1 = MakePanel(this, widgets::balloonColor(), {5, 30, 233, 275});
    Panel1->setObjectName(QStringLiteral("Panel1"));
    // Each topic becomes a command inside the panel at its own top offset, 230 wide and 17 high;
    // its click runs the slot named after topic.label.
    for (const napoveda::Topic &topic : napoveda::Topics()) {
        widgets::TOfficeLabel *entry =
            Command(Panel1, this, topic.label, QString::fromUtf8(topic.caption), QString());
        entry->setGeometry(3, topic.top, 230, 17);
    }
    balloonlook::MakeBevel(Panel1, "Bevel3", {3, 267}, 227);
    // The panel is hidden at start, so the topic view shows first until the list is asked for.
    Panel1->hide();

    RegisterForm(this);
    TDialogRule::Install(this);
}

void TNapovedaDialog::ShowList()
{
    Panel1->show();
    // The topic texts stay in Label2 and Label3 under the panel; only the title changes.
    Label1->setText(kListTitle);
}

void TNapovedaDialog::ShowTopic(QStringView label)
{
    for (const napoveda::Topic &topic : napoveda::Topics()) {
        // Labels are compared with the topic names; an unknown label leaves every text and the
        // panel as they were.
        if (label != QLatin1String(topic.label))
            continue;
        // A topic without its own title takes its list caption as the heading.
        Label1->setText(QString::fromUtf8(topic.title ? topic.title : topic.caption));
        Label2->setText(QString::fromUtf8(topic.text));
        Label3->setText(QString::fromUtf8(topic.information));
        // Hiding the list uncovers the texts just set.
        Panel1->hide();
        return;
    }
}

void TNapovedaDialog::FormKeyDown(int key)
{
    if (key == Qt::Key_Escape)
        close();
}

void TNapovedaDialog::OfficeLabel1Click()
{
    ShowList();
}

void TNapovedaDialog::OfficeLabel2Click()
{
    close();
}

// Each of these slots passes its own object name, which must equal a Topic label for anything to
// show.
void TNapovedaDialog::OfficeLabel3Click()
{
    ShowTopic(u"OfficeLabel3");
}
void TNapovedaDialog::OfficeLabel4Click()
{
    ShowTopic(u"OfficeLabel4");
}
void TNapovedaDialog::OfficeLabel5Click()
{
    ShowTopic(u"OfficeLabel5");
}
void TNapovedaDialog::OfficeLabel6Click()
{
    ShowTopic(u"OfficeLabel6");
}
void TNapovedaDialog::OfficeLabel7Click()
{
    ShowTopic(u"OfficeLabel7");
}
void TNapovedaDialog::OfficeLabel8Click()
{
    ShowTopic(u"OfficeLabel8");
}
void TNapovedaDialog::OfficeLabel9Click()
{
    ShowTopic(u"OfficeLabel9");
}
void TNapovedaDialog::OfficeLabel10Click()
{
    ShowTopic(u"OfficeLabel10");
}
void TNapovedaDialog::OfficeLabel11Click()
{
    ShowTopic(u"OfficeLabel11");
}
void TNapovedaDialog::OfficeLabel12Click()
{
    ShowTopic(u"OfficeLabel12");
}
void TNapovedaDialog::OfficeLabel13Click()
{
    ShowTopic(u"OfficeLabel13");
}
void TNapovedaDialog::OfficeLabel14Click()
{
    ShowTopic(u"OfficeLabel14");
}
void TNapovedaDialog::OfficeLabel15Click()
{
    ShowTopic(u"OfficeLabel15");
}
void TNapovedaDialog::OfficeLabel16Click()
{
    // This is the last topic slot. A topic added to the table also needs a slot named after its
    // label, because clicks are dispatched by that name.
    ShowTopic(u"OfficeLabel16");
}
