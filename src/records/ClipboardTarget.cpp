#include "records/ClipboardTarget.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>

namespace clipboardtarget {

namespace {

// The clipboard's text; empty when it holds none.
QString ClipboardText()
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    return data && data->hasText() ? data->text() : QString();
}

// A one-line edit takes the text up to the first line break.
QString FirstLine(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text.at(i) == u'\n' || text.at(i) == u'\r')
            return text.left(i);
    return text;
}

template <class Edit> void Run(Edit *edit, Operation operation)
{
    switch (operation) {
    case Operation::Cut:
        edit->cut();
        break;
    case Operation::Copy:
        edit->copy();
        break;
    case Operation::Paste:
        if (!ClipboardText().isEmpty())
            edit->paste();
        break;
    }
}

// Qt's one-line edit drops its selection whenever the focus moves to
// another control of the window. The filter lets the edit handle its focus
// loss (the data-bound edit writes its value then) and gives the selection
// back when the text is still the same.
class SelectionKeeper : public QObject
{
public:
    explicit SelectionKeeper(QLineEdit *edit) : QObject(edit) { edit->installEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::FocusOut || m_inside)
            return false;
        auto *edit = static_cast<QLineEdit *>(watched);
        if (!edit->hasSelectedText())
            return false;
        const QString text = edit->text();
        const int start = edit->selectionStart();
        const int length = edit->selectionLength();
        const bool backwards = edit->cursorPosition() == start;
        m_inside = true;
        static_cast<QObject *>(edit)->event(event);
        m_inside = false;
        if (edit->text() == text &&
            (edit->selectionStart() != start || edit->selectionLength() != length)) {
            if (backwards)
                edit->setSelection(start + length, -length);
            else
                edit->setSelection(start, length);
        }
        return true;
    }

private:
    bool m_inside = false;
};

} // namespace

void Perform(QWidget *field, Operation operation)
{
    if (auto *edit = qobject_cast<QLineEdit *>(field)) {
        if (operation != Operation::Paste) {
            Run(edit, operation);
            return;
        }
        const QString text = ClipboardText();
        if (!text.isEmpty())
            edit->insert(FirstLine(text));
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(field)) {
        Run(memo, operation);
    }
}

void KeepSelection(QLineEdit *edit)
{
    if (!edit || edit->property("keepsSelection").toBool())
        return;
    edit->setProperty("keepsSelection", true);
    new SelectionKeeper(edit);
}

ActiveControl::ActiveControl(QWidget *window) : QObject(window), m_window(window)
{
    connect(qApp, &QApplication::focusChanged, this, &ActiveControl::FocusChanged);
}

void ActiveControl::FocusChanged(QWidget *old, QWidget *now)
{
    if (now && m_window->isAncestorOf(now))
        m_control = now;
    else if (old && old == m_control && (!old->isEnabled() || !old->isVisible()))
        m_control = nullptr;
}

} // namespace clipboardtarget
