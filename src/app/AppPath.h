#pragma once

#include <QString>

// The program folder: the running executable's folder, ending with the path
// separator. Every file of the program's own folder tree is addressed from it.
class TAppPath
{
public:
    static QString GetPath();
};

inline QString GetPath() { return TAppPath::GetPath(); }
