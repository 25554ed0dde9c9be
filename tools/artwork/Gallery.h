#pragma once

#include "Catalogue.h"

#include <QList>
#include <QString>

// Sheets for judging the pictures: each at its real size on the backgrounds it
// is shown on, and enlarged without smoothing so that every pixel shows.
namespace gallery {

// Writes one PNG per group into `folder`; returns the files written.
QStringList write(const QList<catalogue::Entry> &entries, const QString &folder);

} // namespace gallery
