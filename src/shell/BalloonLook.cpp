/*
 * Builds the pieces of the balloon-style forms. Each Make function creates one child widget on the
 * given form, names it, places it at fixed pixel geometry and returns it for the caller to keep.
 * MakeBalloon turns the form into a frameless, always-on-top window and attaches the balloon
 * shape. The button and entry makers connect each click to the form's handler named after the
 * widget, run inside the error boundary. CrossOut places and shows the two lines made by
 * MakeStrikeLine according to how many lines the entry's caption shows.
 */
#include "shell/BalloonLook.h"

#include "art/Art.h"
#include "shell/ErrorBoundary.h"
#include "shell/Shapes.h"
#include "widgets/Colors.h"
#include "widgets/Fonts.h"
#include "widgets/FormShape.h"
#include "widgets/Hint.h"
#include "widgets/OfficeButton.h"
#include "widgets/OfficeLabel.h"

#include <QFrame>
#include <QLabel>
#include <QRect>

namespace balloonlook {

void MakeWindow(QWidget *form, int width, int height)
{
    // Setting window flags re-parents the widget inside Qt and hides it if it is visible, so this
    // belongs to building a form, before it is first shown.
    form->setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    form->setWindowTitle(QStringLiteral("Kazetovna 2000"));
    // The size is fixed so the form cannot be resized away from the size its balloon shape is made
    // for.
    form->setFixedSize(width, height);
    form->setFont(widgets::formFont());
}

widgets::tformshape *MakeBalloon(QWidget *form, int width, int height)
{
    MakeWindow(form, width, height);
    auto *shape = new widgets::tformshape(form);
    shape->setObjectName(QStringLiteral("FormShape1"));
    shape->setBalloonPosition(widgets::bpRightTop);
    return shape;
}

QLabel *MakePicture(QWidget *form, const QString &picture)
{
    auto *image = new QLabel(form);
    image->setObjectName(QStringLiteral("Image1"));
    image->setPixmap(art::picture(picture));
    image->setGeometry(5, 5, 35, 35);
    return image;
}

QLabel *MakeText(QWidget *form, const char *name, const QString &text, bool bold, QPoint at)
{
    auto *label = new QLabel(text, form);
    label->setObjectName(QLatin1String(name));
    // Plain text keeps a caption containing '<' from being taken as rich text, which automatic
    // detection could do.
    label->setTextFormat(Qt::PlainText);
    label->setFont(widgets::timesFont(13, bold));
    label->move(at);
    // Sizing comes after the font and text are set, so the label fits the text in Times 13; a
    // later setFixedSize, as in MakeCatalogueName, overrides it.
    label->adjustSize();
    return label;
}

QLabel *MakeCatalogueName(QWidget *form, const QRect &rect)
{
    // Made empty; the caller fills in the name later, and the fixed size below makes long names
    // wrap and cuts off lines that do not fit.
    QLabel *label = MakeText(form, "Label3", QString(), true, rect.topLeft());
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setFixedSize(rect.size());
    return label;
}

TShape *MakeBevel(QWidget *form, const char *name, QPoint at, int width)
{
    auto *bevel = new TShape(TShape::HorizontalBevel, form);
    bevel->setObjectName(QLatin1String(name));
    bevel->setGeometry(at.x(), at.y(), width, 2);
    return bevel;
}

widgets::TOfficeButton *MakeButton(QWidget *form, const char *name, const QString &caption,
                                   const QString &hint, QPoint at, QWidget *handlers)
{
    auto *button = new widgets::TOfficeButton(caption, form);
    button->setObjectName(QLatin1String(name));
    button->setRoundSize(20);
    button->setGeometry(at.x(), at.y(), 64, 20);
    widgets::setHint(button, hint);
    // With no handlers form given, the click goes to the form the button sits on.
    QWidget *target = handlers ? handlers : form;
    // The handler name is copied into a QByteArray when connecting, e.g. "OfficeButton2" gives
    // "OfficeButton2Click", so the lambda does not keep the caller's char pointer; the target as
    // context drops the connection when the target is destroyed.
    QObject::connect(button, &widgets::TOfficeButton::clicked, target,
                     [target, handler = QByteArray(name) + "Click"] {
                         errorboundary::RunHandler(target, handler.constData());
                     });
    return button;
}

QLabel *MakeHeading(QWidget *parent, const char *name, const QString &text, const QRect &rect,
                    bool wordWrap)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setFont(widgets::timesFont(13, true));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(wordWrap);
    label->setGeometry(rect);
    return label;
}

widgets::TOfficeLabel *MakeEntry(QWidget *form, const char *name, const QString &caption,
                                 const QString &hint, const QRect &rect, Qt::Alignment alignment,
                                 bool wordWrap)
{
    auto *entry = new widgets::TOfficeLabel(caption, form);
    entry->setObjectName(QLatin1String(name));
    entry->setFont(widgets::timesFont());
    entry->setWordWrap(wordWrap);
    entry->setAlignment(alignment);
    entry->setGeometry(rect);
    widgets::setHint(entry, hint);
    // Unlike buttons, entries always send their click to the form they are made on.
    QObject::connect(entry, &widgets::TOfficeLabel::clicked, form,
                     [form, handler = QByteArray(name) + "Click"] {
                         errorboundary::RunHandler(form, handler.constData());
                     });
    return entry;
}

QFrame *MakeStrikeLine(QWidget *form, const char *name, const QRect &rect)
{
    auto *line = new QFrame(form);
    line->setObjectName(QLatin1String(name));
    // The frame fills its own background, which is where the red colour set next shows.
    line->setAutoFillBackground(true);
    widgets::setBackgroundColor(line, Qt::red);
    line->setGeometry(rect);
    // Stays hidden until CrossOut shows it.
    line->hide();
    return line;
}

void CrossOut(const widgets::TOfficeLabel *entry, QFrame *const lines[2], const QRect design[2],
              bool crossed)
{
    // A caption shown on fewer than two lines counts as one line.
    const bool oneLine = entry->shownLineCount() < 2;
    QRect first = design[0];
    if (oneLine)
        first.moveTop((design[0].top() + design[1].top()) / 2);
    // The first line starts again from its design rectangle on each call, so repeated calls as the
    // caption changes do not move it further.
    lines[0]->setGeometry(first);
    lines[0]->setVisible(crossed);
    lines[1]->setVisible(crossed && !oneLine);
}

} // namespace balloonlook
