#pragma once

#include "widgets/FieldDataLink.h"

#include <QLabel>

namespace widgets {

// Read-only text of a field of the current row, as plain text: either
// sized to its text (AutoSize, the default) or of a fixed size and
// word-wrapped (setAutoSize(false) with setWordWrap(true)).
class TDBText : public QLabel
{
    Q_OBJECT
public:
    explicit TDBText(QWidget *parent = nullptr);

    void setDataSource(dbase::DataSource *source) { m_link->setDataSource(source); }
    dbase::DataSource *dataSource() const { return m_link->dataSource(); }
    void setDataField(const QString &name) { m_link->setFieldName(name); }
    QString dataField() const { return m_link->fieldName(); }

    void setAutoSize(bool on);
    bool autoSize() const { return m_autoSize; }

private:
    void showField();
    FieldDataLink *m_link;
    bool m_autoSize = true;
};

} // namespace widgets
