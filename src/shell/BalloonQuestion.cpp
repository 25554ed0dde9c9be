/*
 * Builds balloon notices and questions from a QuestionDesign. The notice constructor lays out the
 * balloon, picture, title, text, line and first button, and the question constructor adds the
 * second button after that. Keys pressed on the balloon shape reach the virtual FormKeyDown, which
 * maps Enter, Return and Escape to the button handlers by name.
 */
#include "shell/BalloonQuestion.h"

#include "shell/BalloonLook.h"
#include "shell/DialogRule.h"
#include "shell/ErrorBoundary.h"
#include "widgets/FormShape.h"
#include "widgets/Hint.h"

#include <QLabel>

using namespace balloonlook;

namespace {

widgets::TOfficeButton *MakeDesignedButton(QWidget *form, const char *name,
                                           const ButtonDesign &design)
{
    // No handlers form is passed, so the click runs the handler on this form.
    return MakeButton(form, name, design.caption.toString(), design.hint.toString(), design.at);
}

} // namespace

TBalloonNotice::TBalloonNotice(const QuestionDesign &design, QWidget *parent) : QWidget(parent)
{
    setObjectName(QLatin1String(design.name));
    FormShape1 = MakeBalloon(this, design.size.width(), design.size.height());
    // An empty hint leaves the form without one.
    if (!design.hint.isEmpty())
        widgets::setHint(this, design.hint.toString());
    // The lambda calls FormKeyDown virtually only when a key arrives, after construction, so a
    // question's override applies even though the connection is made in the notice constructor.
    connect(FormShape1, &widgets::tformshape::keyDown, this,
            [this](int key) { errorboundary::Run([&] { FormKeyDown(key); }); });

    Image1 = MakePicture(this, design.picture.toString());
    Label1 =
        MakeText(this, "Label1", QStringLiteral("Kazetovna 2000"), true, {45, design.titleTop});
    Label2 = MakeText(this, "Label2", design.text.toString(), false, design.textAt);
    // Without a text size the label stays one line as long as its text; with one it wraps inside
    // that fixed room.
    if (!design.textSize.isEmpty()) {
        Label2->setWordWrap(true);
        Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        Label2->setFixedSize(design.textSize);
    }
    Bevel1 = MakeBevel(this, "Bevel1", design.bevelAt, design.bevelWidth);
    OfficeButton1 = MakeDesignedButton(this, "OfficeButton1", design.button1);
    // Must come after the object name is set, since Install finds the dialog's row by that name.
    TDialogRule::Install(this);
}

void TBalloonNotice::FormKeyDown(int key)
{
    // A notice has one button, so all three keys answer with it.
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape)
        errorboundary::RunHandler(this, "OfficeButton1Click");
}

TBalloonQuestion::TBalloonQuestion(const QuestionDesign &design, QWidget *parent)
    : TBalloonNotice(design, parent)
{
    OfficeButton2 = MakeDesignedButton(this, "OfficeButton2", design.button2);
}

void TBalloonQuestion::FormKeyDown(int key)
{
    // Escape goes to the second button, the refusal, instead of the first.
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        errorboundary::RunHandler(this, "OfficeButton1Click");
    else if (key == Qt::Key_Escape)
        errorboundary::RunHandler(this, "OfficeButton2Click");
}
