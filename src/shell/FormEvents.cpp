/*
 * Installs two event filters on form widgets. One runs the form's FormShow slot when the program
 * shows the form. The other catches dialog keys in a control and passes them to a callback. Each
 * filter is a child of the widget it watches, so it lives exactly as long as that widget.
 */
#include "shell/FormEvents.h"

#include "shell/ErrorBoundary.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace {

class DialogKeyFilter : public QObject
{
public:
    DialogKeyFilter(QWidget *control, std::function<void(int)> formKeyDown)
        : QObject(control), m_formKeyDown(std::move(formKeyDown))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
                errorboundary::Run([&] { m_formKeyDown(key); });
                // The key is consumed even when the callback threw, because Run has already
                // reported the failure.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(int)> m_formKeyDown;
};

class FormShowFilter : public QObject
{
public:
    explicit FormShowFilter(QWidget *form) : QObject(form) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && !event->spontaneous())
            errorboundary::RunHandler(watched, "FormShow");
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void RunFormShowOnShow(QWidget *form)
{
    form->installEventFilter(new FormShowFilter(form));
}

void ForwardDialogKeys(QWidget *control, std::function<void(int)> formKeyDown)
{
    control->installEventFilter(new DialogKeyFilter(control, std::move(formKeyDown)));
}
