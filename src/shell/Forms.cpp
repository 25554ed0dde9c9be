/*
 * Keeps a name-to-form map that RegisterForm fills and FindForm reads.
 */
#include "shell/Forms.h"

#include <QHash>
#include <QPointer>
#include <QString>

namespace {

QHash<QString, QPointer<QObject>> &Registry()
{
    static QHash<QString, QPointer<QObject>> forms;
    return forms;
}

} // namespace

void RegisterForm(QObject *form)
{
    if (!form || form->objectName().isEmpty())
        return;
    // A later form with the same name replaces the earlier one; QPointer makes a destroyed form
    // read as null.
    Registry().insert(form->objectName(), form);
}

QObject *FindForm(QStringView name)
{
    const auto it = Registry().constFind(name.toString());
    return it == Registry().constEnd() ? nullptr : it.value().data();
}
