#pragma once

#include <QObject>
#include <QPointer>

namespace dbase {

class Field;
class Table;

// Connects data-bound controls to a table: relays the table's notifications
// while it is enabled; a disabled source makes its controls show nothing.
class DataSource : public QObject
{
    Q_OBJECT
public:
    explicit DataSource(QObject *parent = nullptr);

    void setDataSet(Table *table);
    Table *dataSet() const;

    void setEnabled(bool enabled);
    bool isEnabled() const;

    // With auto edit on (the default), a change made through a bound control
    // puts a browsing table into edit state.
    void setAutoEdit(bool on);
    bool autoEdit() const;

    // Whether bound controls should show the table's values now: enabled,
    // with an open table.
    bool isLive() const;
    // Called by a bound control before it changes a field: starts editing
    // when auto edit allows it; false when the field cannot be changed.
    bool edit();

signals:
    // Show the current row again (move, open, close, enable, disable).
    void dataChanged();
    void stateChanged();
    void fieldChanged(dbase::Field *field);
    // Write any unsaved value into its field now (before a post).
    void updateData();

private:
    QPointer<Table> m_table;
    bool m_enabled = true;
    bool m_autoEdit = true;
};

} // namespace dbase
