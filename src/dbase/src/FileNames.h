#pragma once

#include <QString>

namespace dbase::detail {

// The folder a table names, in one form: "Data", "Data/" and "Data\" alike.
QString normaliseFolder(QString folder);

// The path of the file in 'folder' whose name matches 'name' without regard
// to letter case (tables come from Windows, where case never mattered), or
// the exact path when none does.
QString findCaseInsensitive(const QString &folder, const QString &name);

} // namespace dbase::detail
