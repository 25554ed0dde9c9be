/*
 * Lets the user name one of the optional databases and creates its table files when they are
 * missing. FormShow runs on every show and fills Edit1 with the caption NovyDialog shows for the
 * number in Label2. CreateOptionalDatabase first cleans the name and rejects an empty or default
 * one with a notice. It then settles pending file swaps. Next it either copies the table template
 * together with the name, or only writes the name to the ini file. The window closes only when
 * that succeeds.
 */
#include "data/Jmeno.h"

#include "core/Catalogues.h"
#include "core/Data.h"
#include "core/FindFile.h"
#include "core/IniFile.h"
#include "data/Novy.h"
#include "shell/BalloonLook.h"
#include "shell/DialogRule.h"
#include "shell/ErrorBoundary.h"
#include "shell/FormEvents.h"
#include "shell/Forms.h"
#include "shell/Shapes.h"
#include "widgets/Colors.h"
#include "widgets/Hint.h"
#include "widgets/OfficeButton.h"
#include "widgets/OfficeLabel.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

using namespace balloonlook;

TJmenoDialog::TJmenoDialog(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("JmenoDialog"));
    MakeWindow(this, 372, 92);
    widgets::setHint(this, QStringLiteral("Editace uživatelské databáze"));

    auto *outer = new QFrame(this);
    outer->setObjectName(QStringLiteral("Panel1"));
    outer->setFrameStyle(QFrame::Panel | QFrame::Raised);
    outer->setAutoFillBackground(true);
    outer->setGeometry(rect());
    Panel1 = outer;
    Panel2 = MakePanel(outer, widgets::balloonColor(), {2, 2, 368, 88});
    Panel2->setObjectName(QStringLiteral("Panel2"));

    // Both labels take the room of their texts, the number right after the
    // text, whatever room the text takes in the fonts at hand.
    Label1 = MakeText(Panel2, "Label1", QStringLiteral("Zadejte nový název volitelné databáze č. "),
                      true, {8, 7});
    Label2 = MakeText(Panel2, "Label2", QStringLiteral("1"), true, {Label1->geometry().right(), 7});
    Edit1 = new QLineEdit(Panel2);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(8, 24, 353, 21);
    Edit1->setMaxLength(32767);
    // Esc and Enter typed in the edit reach FormKeyDown, so Enter creates the database while the
    // edit has focus.
    ForwardDialogKeys(Edit1, [this](int key) { FormKeyDown(key); });
    Bevel1 = MakeBevel(Panel2, "Bevel1", {8, 50}, 353);
    OfficeButton1 =
        MakeButton(Panel2, "OfficeButton1", QStringLiteral("Ok"),
                   QStringLiteral("Vytvoří databázi a uzavře dialogové okno"), {117, 58}, this);
    OfficeButton2 =
        MakeButton(Panel2, "OfficeButton2", QStringLiteral("Storno"),
                   QStringLiteral("Uzavře dialogové okno bez vytvoření databáze"), {189, 58}, this);

    // FormShow runs on every show, so the edit is refilled from NovyDialog each time the window
    // opens.
    RunFormShowOnShow(this);
    TDialogRule::Install(this);
}

QString TJmenoDialog::CleanName(const QString &typed)
{
    QString name = typed;
    // For example, "Audio\nknihy " becomes "Audio knihy": the line break turns into a blank and
    // the trailing blank is dropped.
    for (QChar &c : name)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    return name.trimmed();
}

void TJmenoDialog::FormShow()
{
    auto *novy = FindForm<TNovyDialog>(u"NovyDialog");
    // A label text that is not a number gives 0. Entry returns null for it, so Edit1 keeps its
    // text.
    const int k = Label2->text().toInt();
    if (novy && novy->Entry(k))
        Edit1->setText(novy->Entry(k)->caption());
    // The whole text is selected so that typing replaces the old name.
    Edit1->selectAll();
    Edit1->setFocus();
}

void TJmenoDialog::keyPressEvent(QKeyEvent *event)
{
    // Keys pressed on the window itself also reach FormKeyDown, inside errorboundary::Run.
    errorboundary::Run([&] { FormKeyDown(event->key()); });
}

void TJmenoDialog::FormKeyDown(int key)
{
    if (key == Qt::Key_Escape)
        close();
    else if (key == Qt::Key_Return || key == Qt::Key_Enter)
        CreateOptionalDatabase();
}

void TJmenoDialog::OfficeButton1Click()
{
    CreateOptionalDatabase();
}

void TJmenoDialog::OfficeButton2Click()
{
    close();
}

void TJmenoDialog::CreateOptionalDatabase()
{
    const QString name = CleanName(Edit1->text());
    // The check runs on the cleaned name. A name of blanks only, or the default name with blanks
    // around it, also brings the notice.
    if (name.isEmpty() || name == OptionalDatabaseDefaultName) {
        if (QWidget *notice = FindForm<QWidget>(u"DotazJmenoDialog"))
            PlaceBubbleBesideAssistant(notice, placement::BubbleKind::Question);
        return;
    }
    // Label2 holds 1 to 3 and the catalogues are numbered one higher, so database 1 is catalogue
    // 2. A missing catalogue, or catalogue 1, the standard database, is refused without a message.
    const CatalogueInfo *catalogue = FindCatalogue(Label2->text().toInt() + 1);
    if (!catalogue || catalogue->number < 2)
        return;

    // A new database's files and its name are made in one swap, the name
    // last: either both are there or neither. An existing table is never
    // touched, so renaming keeps every cassette.
    const QString base = catalogue->baseName.toString();
    // The same change serves both branches: it is handed to the template copy, or it is written
    // directly.
    const IniChange stored{VolitelneSection.toString(), catalogue->volitelneKey.toString(), name};
    // Whether the database has files is told only once no swap of them waits:
    // an interrupted create's file may stand there.
    if (const QString refusal = SettleSwapsBeforeUse(GetPath() + QStringLiteral("Data"), {base});
        !refusal.isEmpty()) {
        errorboundary::ShowFailure(QStringLiteral("Název databáze nebyl změněn: %1").arg(refusal));
        return;
    }
    // A missing table file means a new database, so the template is copied along with the name. An
    // existing file means a rename only.
    if (FindFile(base + QStringLiteral(".dbf"), GetPath() + QStringLiteral("Data")).isEmpty()) {
        QString failure;
        if (!CopyTableTemplate(base, &failure, &stored)) {
            errorboundary::ShowFailure(
                QStringLiteral("Volitelná databáze nebyla vytvořena: %1").arg(failure));
            return;
        }
    } else {
        IniFile ini = IniFile::product();
        // A failed write keeps the window open and shows the ini's reason.
        if (!ini.writeString(stored.section, stored.key, stored.value)) {
            errorboundary::ShowFailure(
                QStringLiteral("Název databáze nebyl změněn: %1").arg(ini.failure()));
            return;
        }
    }
    // Reached only after a successful create or rename. Every failure above returns with the
    // window still open.
    close();
}
