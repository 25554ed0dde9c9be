#pragma once

#include <QString>
#include <QStringList>

// Starts a program directly, never through a shell: the file is executed
// with exactly the arguments given, in the working folder given, with the
// environment this program was started with. The program runs detached: it
// is not waited for or tracked, and it outlives this program. Returns 0 once
// the program has started, else the system's error number of why it could
// not start (unrunnable format, missing interpreter, no right to run it,
// working folder gone).
int StartDetached(const QString &program, const QStringList &arguments, const QString &folder);

// The reason for an error number of StartDetached, as a sentence for the user.
QString StartFailureReason(int error);
