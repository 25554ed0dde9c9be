#pragma once

#include <QString>

// The program folder: the running executable's folder, ending with the path
// separator. Every file of the program's own folder tree is addressed from it.
class TAppPath
{
public:
    static QString GetPath();

    // Points GetPath at another folder until called again with an empty
    // text, so that tests can run the program against a folder of their own.
    static void SetPathForTesting(const QString &folder);
};

inline QString GetPath()
{
    return TAppPath::GetPath();
}
