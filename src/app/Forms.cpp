/*
 * Creates forms in the order CreationOrder lists, advancing a progress value, and records them by
 * object name for FindForm. It deletes them in reverse order through guarded pointers.
 */
#include "app/Forms.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QVector>

namespace {

QHash<QString, QPointer<QObject>> &Registry()
{
    static QHash<QString, QPointer<QObject>> forms;
    return forms;
}

QVector<QPointer<QObject>> &Created()
{
    static QVector<QPointer<QObject>> created;
    return created;
}

} // namespace

void RegisterForm(QObject *form)
{
    // Nameless forms are not registered, and a second form with the same name replaces the first.
    if (!form || form->objectName().isEmpty())
        return;
    Registry().insert(form->objectName(), form);
}

QObject *FindForm(QStringView name)
{
    const auto it = Registry().constFind(name.toString());
    // The QPointer gives null for a form already deleted.
    return it == Registry().constEnd() ? nullptr : it.value().data();
}

void CreateForms(const std::function<void(int)> &setBar)
{
    for (const CreationRow &row : CreationOrder()) {
        setBar(row.bar);
        // A row without create only moves the bar.
        if (!row.create)
            continue;
        QObject *form = row.create();
        RegisterForm(form);
        Created().append(form);
    }
    setBar(100);
}

void DestroyForms()
{
    auto &created = Created();
    while (!created.isEmpty()) {
        QPointer<QObject> form = created.takeLast();
        // Forms are deleted newest first, and deleting a null QPointer's data does nothing.
        delete form.data();
    }
}
