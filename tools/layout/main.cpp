#include "ProgramFolder.h"

#include <QCoreApplication>
#include <cstdio>

// kazetovna_layout <program folder>: lays out the program folder; run by
// every build.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: kazetovna_layout <program folder>\n");
        return 2;
    }
    QStringList problems;
    const bool done = programfolder::layOut(args.at(1), &problems);
    for (const QString &problem : problems)
        std::fprintf(stderr, "kazetovna_layout: %s\n", qPrintable(problem));
    return done ? 0 : 1;
}
