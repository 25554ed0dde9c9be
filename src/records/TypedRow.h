#pragma once

#include "dbase/Error.h"
#include "dbase/Table.h"

#include <QStringList>

// What the user typed into a row being saved, put back in edit when the
// save was taken back: the rollback read the table again, without what the
// save had stored (a new row, its notes), so the row is started again from
// the typed values and can be saved once more.
class TypedRow
{
public:
    explicit TypedRow(dbase::Table &table)
        : m_new(table.state() == dbase::TableState::Insert), m_row(table.bookmark())
    {
        for (int i = 0; i < table.fieldCount(); ++i)
            m_values.append(table.field(i).asString());
    }

    void Restore(dbase::Table &table) const
    {
        try {
            if (m_new && table.state() == dbase::TableState::Edit)
                table.cancel(); // a row the file no longer holds
            if (table.state() == dbase::TableState::Browse) {
                if (m_new) {
                    table.insert();
                } else {
                    table.gotoBookmark(m_row);
                    table.edit();
                }
            }
            for (int i = 0; i < table.fieldCount() && i < m_values.size(); ++i) {
                if (table.field(i).asString() != m_values.at(i))
                    table.field(i).setAsString(m_values.at(i));
            }
        } catch (const dbase::Error &) {
            // the failure of the save is the one to tell
        }
    }

private:
    bool m_new;
    dbase::Bookmark m_row;
    QStringList m_values;
};
