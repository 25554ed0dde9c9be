#pragma once

#include <QObject>
#include <QStringView>

#include <functional>
#include <span>

// Forms are found by their names (HlavniDialog, PomocnikDialog, ...), the
// object name each form gives itself.
void RegisterForm(QObject *form);
QObject *FindForm(QStringView name);
template <class T> T *FindForm(QStringView name)
{
    return qobject_cast<T *>(FindForm(name));
}

// The order in which the program's long-lived objects are made at start,
// with the start-up bar's position before each. A row without a factory is
// a form still to be written: it keeps its place and is skipped.
struct CreationRow
{
    int bar;
    const char *name;
    QObject *(*create)();
};

std::span<const CreationRow> CreationOrder();

// Makes every object of the creation order in turn, setting the bar before
// each and to 100 after the last. The objects live until DestroyForms.
void CreateForms(const std::function<void(int)> &setBar);
// Destroys what CreateForms made, the last made first.
void DestroyForms();
