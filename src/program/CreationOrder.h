#pragma once

#include <functional>
#include <span>

class QObject;

// The order in which the program's long-lived objects are made at start,
// with the start-up bar's position before each: the one place a new form
// joins the program. A row without a factory is a form still to be
// written: it keeps its place and is skipped.
struct CreationRow
{
    int bar;
    const char *name;
    QObject *(*create)();
};

std::span<const CreationRow> CreationOrder();

// Makes every object of the creation order in turn, setting the bar before
// each and to 100 after the last, and registers each by its name
// (FindForm). The objects live until DestroyForms.
void CreateForms(const std::function<void(int)> &setBar);
// Destroys what CreateForms made, the last made first.
void DestroyForms();
