#pragma once

#include <QCoreApplication>
#include <QEnterEvent>
#include <QEvent>
#include <QKeyCombination>
#include <QList>
#include <QTest>
#include <QWidget>
#include <cctype>
#include <string>

namespace testing_helpers {

// Counts the paints of the widgets it watches.
class PaintCounter : public QObject
{
public:
    PaintCounter() = default;
    explicit PaintCounter(QWidget *widget) { watch(widget); }
    void watch(QWidget *widget) { widget->installEventFilter(this); }
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// The mouse arrives over a widget.
inline void enter(QWidget *widget)
{
    QEnterEvent event(QPointF(2, 2), QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)));
    QCoreApplication::sendEvent(widget, &event);
}

inline void leave(QWidget *widget)
{
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &event);
}

// A test name from a case's description.
inline std::string caseName(const char *text)
{
    std::string name = text;
    for (char &ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
}

// Types text as a user does, letter by letter (QTest::keyClicks knows only
// ASCII; Czech letters need their text in the key event).
inline void typeText(QWidget *widget, const QString &text)
{
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_A, QString(ch), Qt::NoModifier);
}

// The keys of the record commands, in one list for every key test.
inline QList<QKeyCombination> commandKeys()
{
    return {Qt::Key_Return,
            Qt::Key_Enter | Qt::KeypadModifier,
            Qt::Key_Insert,
            Qt::ControlModifier | Qt::Key_Insert,
            Qt::ShiftModifier | Qt::Key_Insert,
            Qt::ControlModifier | Qt::Key_Delete,
            Qt::Key_F5,
            Qt::Key_F6,
            Qt::Key_F7,
            Qt::Key_F8,
            Qt::ControlModifier | Qt::Key_X,
            Qt::ControlModifier | Qt::Key_C,
            Qt::ControlModifier | Qt::Key_V};
}

} // namespace testing_helpers
