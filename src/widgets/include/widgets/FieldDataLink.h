#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

#include "dbase/DataSource.h"
#include "dbase/Field.h"

class QFocusEvent;
class QWidget;

namespace widgets {

// The tie of one data-bound control to one field of its data source's
// table. It tells the control when to show the field again, starts editing
// the row when the user changes the control, and writes the control's
// value into the field when the control is left and before a post.
//
// Cycle: the current row's value is shown (nothing while the source is
// disabled or its table closed). The first change by the user calls
// DataSource::edit(); when that refuses, the control shows the field again.
// A changed control is "modified" until its value is written: when focus
// leaves it for another control of the window or a part of the window hides
// it, a page switched away (a value the field cannot take is reported with
// the engine's message and the focus comes back, its page brought to the
// front again; a container of the control taking the focus, or the whole
// window going out of sight, is no leaving), or when the table posts (then
// the engine's error ends the post). Every control bound to the field shows
// the value once it is written. A value that cannot be read shows as
// nothing; its error is reported once the whole window shows the row.
class FieldDataLink : public QObject
{
    Q_OBJECT
public:
    // `show` puts text() into the control; `write` puts the control's
    // value into field() (and may throw dbase::Error). The control calls
    // userChanged() on every change of its value.
    FieldDataLink(QWidget *control, std::function<void()> show, std::function<void()> write);

    void setDataSource(dbase::DataSource *source);
    dbase::DataSource *dataSource() const { return m_source; }
    void setFieldName(const QString &name);
    QString fieldName() const { return m_fieldName; }

    // The bound field, when the source is live and the table has it.
    dbase::Field *field() const;
    bool isLive() const;
    // The text the control shows: the field's value, or nothing.
    QString text() const;

    // For the control, whenever its value changed: starts editing the row.
    // False when the row cannot be edited; the field is then shown again.
    // A change the control makes while the link shows the field is no
    // user's: it is ignored (false).
    bool userChanged();
    bool isModified() const { return m_modified; }

    // Writes a modified value now; throws dbase::Error when the field
    // refuses it (the control stays modified).
    void updateRecord();
    // For the control's focusOutEvent: writes a modified value when the
    // focus went to another control of the window. (A control hidden within
    // its window is left by its hiding.)
    void controlLeft(const QFocusEvent *event);

    // Shows the field again, dropping an unwritten change.
    void reset();
    // Shows the field again (for a control whose look of it changed).
    void show();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Writes a modified value as the control is left; a value the field
    // refuses is reported and the control given the focus back.
    void leave();
    void connectSource();
    void onFieldChanged(dbase::Field *changed);

    QWidget *m_control;
    std::function<void()> m_show;
    std::function<void()> m_write;
    QPointer<dbase::DataSource> m_source;
    QString m_fieldName;
    bool m_modified = false;
    bool m_editing = false; // inside DataSource::edit(): the row may be re-shown
    bool m_writing = false;
    bool m_showing = false;    // inside show(): the control's changes are not the user's
    bool m_unreadable = false; // showing a field whose value cannot be read: as no field
    QList<QMetaObject::Connection> m_connections;
};

// The data properties every data-bound control has (DataSource, DataField)
// and its link. The control creates m_link in its constructor.
class DataControl
{
public:
    void setDataSource(dbase::DataSource *source) { m_link->setDataSource(source); }
    dbase::DataSource *dataSource() const { return m_link->dataSource(); }
    void setDataField(const QString &name) { m_link->setFieldName(name); }
    QString dataField() const { return m_link->fieldName(); }
    FieldDataLink *dataLink() const { return m_link; }

protected:
    ~DataControl() = default;
    FieldDataLink *m_link = nullptr;
};

} // namespace widgets
