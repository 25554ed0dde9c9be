#pragma once

#include <QObject>
#include <QStringView>

// Forms are found by their names (HlavniDialog, PomocnikDialog, ...), the
// object name each form gives itself.
void RegisterForm(QObject *form);
QObject *FindForm(QStringView name);
template <class T> T *FindForm(QStringView name)
{
    return qobject_cast<T *>(FindForm(name));
}
