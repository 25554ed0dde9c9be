#pragma once

#include <QString>

#include <optional>

class QWidget;

// The electronic manual: a program of the QP4000 family beside this one,
// "ManualQP4000" (or "ManualQP4000.exe") in the program folder, opened at
// its start page Html/Kazetovna2000/Index.htm.
struct ManualFiles
{
    QString program;   // the program's full path, as spelled on disk
    QString startPage; // relative to the program folder, as spelled on disk
};

// The manual's program and start page when both are there; the program only
// as a regular file the user may run.
std::optional<ManualFiles> FindManual();

// Starts the manual when it is there; nothing when it is not. A program the
// system refuses to start is reported over `opener`.
void StartManual(QWidget *opener);

// Starts a program file directly with one argument and the working folder
// given (the program folder when empty), detached from this program. When
// the system refuses it, a message over `parent` names the file and why.
void OpenWithShell(QWidget *parent, const QString &file, const QString &parameter,
                   const QString &folder);
