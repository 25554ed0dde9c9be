#pragma once

#include <QColor>
#include <QWidget>

// A painted shape on a form: a filled circle or rectangle with an outline,
// or a bevel line. Paints only; takes no input.
class TShape : public QWidget
{
    Q_OBJECT
public:
    enum Kind { Circle, Rectangle, HorizontalBevel };

    TShape(Kind kind, QWidget *parent);
    void setBrushColor(const QColor &color);
    void setPenColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Kind m_kind;
    QColor m_brush = Qt::white;
    QColor m_pen = Qt::black;
};

// An invisible label through which a caller hands a parameter to a form
// (Kontrola, Kontrola2, K1, Ver, ...): it keeps its text between uses.
class QLabel;
QLabel *MakeParameterLabel(QWidget *form, const char *name, const QString &caption);
// Writes the text of a form's label found by name (a parameter label or a
// visible one); nothing when the form or the label is not there.
void SetLabelText(QWidget *form, const char *name, const QString &text);

// A plain panel of one colour.
QWidget *MakePanel(QWidget *parent, const QColor &color, const QRect &geometry);
