#pragma once

class QObject;

// A measuring aid for the start-up benchmark (bench/start). When the
// environment variable KAZETOVNA_STARTUP_PROBE holds the steady clock's time
// in nanoseconds at which the launcher executed the program, the first paint
// of the given window (its whole tree painted and flushed) prints
// "first-paint-ms <milliseconds since that time> cpu-ms <the process's
// processor time>" to standard output and quits the event loop. Without the
// variable it does nothing.
void InstallStartupProbe(QObject *window);
