#pragma once

#include <QDir>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPair>

class QWidget;

namespace gallery {

class Gallery
{
public:
    explicit Gallery(const QString &folder) : m_out(folder) {}
    void save(const QString &name, const QImage &image);
    void saveSheet();
    // A shaped window as the screen shows it, on a desktop colour.
    static QImage shaped(QWidget *form);

private:
    QDir m_out;
    QList<QPair<QString, QImage>> m_shots;
};

QFont times(int pixels, bool bold);
void hover(QWidget *widget);
void dataControls(Gallery &g);

} // namespace gallery
