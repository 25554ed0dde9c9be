#pragma once

// Loading genre symbols into report pictures from the Obrazky folder.

#include "core/AppPath.h"
#include "core/GenreSymbols.h"

#include <QString>
#include <array>

namespace report {
class Image;
}

// For one output, the file each genre is drawn from, by genre number - 1:
// the genre's own picture when it is in the Obrazky folder, otherwise the
// fallback picture. Looked up afresh for every output.
using GenreFiles = std::array<QString, GenreSymbols.size()>;

GenreFiles ResolveGenreFiles(const QString &programFolder = GetPath());

// Loads the symbol of a genre text into a picture element: the resolved file
// of the genre whose caption equals the text, and the fallback picture for an
// empty text or any other text (never the symbol an earlier output left).
// A picture that cannot be loaded throws report::Error with the picture's own
// message ("Cannot open file <path>", "Bitmap image is not valid").
void LoadGenreSymbol(const QString &genreText, report::Image *picture, const GenreFiles &files,
                     const QString &programFolder = GetPath());

// The full path of a picture file of the Obrazky folder.
QString GenrePicturePath(const QString &fileName, const QString &programFolder = GetPath());
