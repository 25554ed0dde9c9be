#pragma once

#include "dbase/FileCalls.h"

#include <QString>

namespace dbase::detail {

// Why the system refused to read or write a file or a folder, in the user's
// words, with what the user can do about it where there is something to do
// ("na disku není volné místo: uvolněte místo a akci opakujte").
QString systemReason(int error, filecalls::Place place = filecalls::Place::File);

} // namespace dbase::detail
