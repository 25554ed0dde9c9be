#include "widgets/FieldDataLink.h"

#include "dbase/Error.h"
#include "dbase/Table.h"
#include "widgets/ErrorReport.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMdiSubWindow>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>

namespace widgets {

namespace {

// The window the control is part of: its top-level window, or the form an
// MDI frame holds (the frame hides it when minimised).
const QWidget *FormOf(const QWidget *control)
{
    for (const QWidget *w = control; w; w = w->parentWidget())
        if (w->isWindow() || qobject_cast<const QMdiSubWindow *>(w->parentWidget()))
            return w;
    return nullptr;
}

// Shows every page of tabs or stack the control lies on.
void BringIntoSight(QWidget *control)
{
    for (QWidget *page = control; page && !page->isWindow(); page = page->parentWidget()) {
        QWidget *holder = page->parentWidget();
        if (auto *stack = qobject_cast<QStackedWidget *>(holder)) {
            if (auto *tabs = qobject_cast<QTabWidget *>(stack->parentWidget()))
                tabs->setCurrentWidget(page);
            else
                stack->setCurrentWidget(page);
        }
    }
}

} // namespace

FieldDataLink::FieldDataLink(QWidget *control, std::function<void()> show,
                             std::function<void()> write)
    : QObject(control), m_control(control), m_show(std::move(show)), m_write(std::move(write))
{
    m_control->installEventFilter(this);
}

bool FieldDataLink::eventFilter(QObject *watched, QEvent *event)
{
    // A part of the window hiding the control (a page switched away) leaves
    // it, whether or not it had the focus: the same field shown elsewhere in
    // the window must show what was typed. The whole window going out of
    // sight (minimised, closed; the system hiding it) does not: the value is
    // written before a post anyway, and a value the field refuses is
    // reported once, by that post.
    if (watched == m_control && event->type() == QEvent::Hide && !event->spontaneous() &&
        m_modified) {
        const QWidget *form = FormOf(m_control);
        if (form && form->isVisible())
            leave();
    }
    return QObject::eventFilter(watched, event);
}

void FieldDataLink::setDataSource(dbase::DataSource *source)
{
    if (source == m_source)
        return;
    m_source = source;
    connectSource();
    reset();
}

void FieldDataLink::setFieldName(const QString &name)
{
    if (name == m_fieldName)
        return;
    m_fieldName = name;
    reset();
}

void FieldDataLink::connectSource()
{
    for (const auto &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    if (!m_source)
        return;
    m_connections << connect(m_source, &dbase::DataSource::dataChanged, this, [this] {
        if (!m_editing)
            reset();
    });
    m_connections << connect(m_source, &dbase::DataSource::stateChanged, this, [this] {
        if (!m_editing && !m_modified)
            show();
    });
    m_connections << connect(m_source, &dbase::DataSource::fieldChanged, this,
                             &FieldDataLink::onFieldChanged);
    m_connections << connect(m_source, &dbase::DataSource::updateData, this,
                             &FieldDataLink::updateRecord);
    m_connections << connect(m_source, &QObject::destroyed, this, [this] { reset(); });
}

void FieldDataLink::onFieldChanged(dbase::Field *changed)
{
    // Our own write shows itself when it is done; an unwritten change of
    // ours is not overwritten.
    if (m_editing || m_writing || m_modified || changed != field())
        return;
    show();
}

dbase::Field *FieldDataLink::field() const
{
    if (m_unreadable || !m_source || m_fieldName.isEmpty() || !m_source->isLive() ||
        !m_source->dataSet())
        return nullptr;
    return m_source->dataSet()->findField(m_fieldName);
}

bool FieldDataLink::isLive() const
{
    return field() != nullptr;
}

QString FieldDataLink::text() const
{
    const dbase::Field *f = field();
    return f ? f->asString() : QString();
}

bool FieldDataLink::userChanged()
{
    if (m_showing)
        return false;
    if (m_modified)
        return true;
    bool editing = false;
    if (field()) {
        try {
            const QScopedValueRollback inEdit(m_editing, true);
            editing = m_source->edit();
        } catch (const dbase::Error &error) {
            reset();
            reportError(m_control, error.message());
            return false;
        }
    }
    if (!editing) {
        reset();
        return false;
    }
    m_modified = true;
    return true;
}

void FieldDataLink::updateRecord()
{
    if (!m_modified)
        return;
    if (!field()) {
        m_modified = false;
        return;
    }
    {
        const QScopedValueRollback writing(m_writing, true);
        m_write();
    }
    m_modified = false;
    show(); // the field's own form of the value ("090" becomes "90")
}

void FieldDataLink::controlLeft(const QFocusEvent *event)
{
    // Another window taking the focus (a menu, a dialog) does not leave the
    // control, nor does its window's frame taking it for a click on a part
    // that takes none (a toolbar button): its value is written before a post
    // anyway, and a value the field refuses is reported once, by that post.
    // A control going out of sight is left, or not, as its hiding says.
    if (!m_modified || event->reason() == Qt::ActiveWindowFocusReason ||
        event->reason() == Qt::PopupFocusReason || !m_control->isVisible())
        return;
    if (const QWidget *now = QApplication::focusWidget(); now && now->isAncestorOf(m_control))
        return;
    leave();
}

void FieldDataLink::leave()
{
    try {
        updateRecord();
    } catch (const dbase::Error &error) {
        // Back to the control, which keeps its text, after the focus change
        // or page switch in progress has settled; its page comes back.
        const QPointer<QWidget> control = m_control;
        const QString message = error.message();
        QTimer::singleShot(0, m_control, [control, message] {
            if (!control)
                return;
            BringIntoSight(control);
            control->setFocus(Qt::OtherFocusReason);
            reportError(control, message);
        });
    }
}

void FieldDataLink::reset()
{
    m_modified = false;
    show();
}

void FieldDataLink::show()
{
    const QScopedValueRollback showing(m_showing, true);
    try {
        m_show();
    } catch (const dbase::Error &error) {
        // A field that cannot be read (a note past the end of a damaged memo
        // file) shows empty; every other control still shows the row.
        {
            const QScopedValueRollback blank(m_unreadable, true);
            m_show();
        }
        reportErrorLater(m_control, error.message());
    }
}

} // namespace widgets
