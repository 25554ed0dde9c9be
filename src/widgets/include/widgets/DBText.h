#pragma once

#include "widgets/FieldDataLink.h"

#include <QLabel>

namespace widgets {

// Read-only text of a field of the current row, as plain text: either
// sized to its text (AutoSize, the default) or of a fixed size and
// word-wrapped (setAutoSize(false) with setWordWrap(true)).
class TDBText : public QLabel, public DataControl
{
    Q_OBJECT
public:
    explicit TDBText(QWidget *parent = nullptr);

    void setAutoSize(bool on);
    bool autoSize() const { return m_autoSize; }

private:
    void showField();
    bool m_autoSize = true;
};

} // namespace widgets
