#pragma once

#include "widgets/FieldDataLink.h"

#include <QPlainTextEdit>

namespace widgets {

// A multi-line plain-text edit of a (memo) field of the current row, with
// no length limit; Tab moves on to the next control. The cycle is
// FieldDataLink's; the record commands' keys, Enter among them, are left to
// the window (CommandKeys.h).
class TDBMemo : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit TDBMemo(QWidget *parent = nullptr);

    void setDataSource(dbase::DataSource *source) { m_link->setDataSource(source); }
    dbase::DataSource *dataSource() const { return m_link->dataSource(); }
    void setDataField(const QString &name) { m_link->setFieldName(name); }
    QString dataField() const { return m_link->fieldName(); }
    FieldDataLink *dataLink() const { return m_link; }

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    void showField();
    FieldDataLink *m_link;
    bool m_showing = false;
};

} // namespace widgets
