#include "reports/GenreFiles.h"

#include "report/Elements.h"

#include <QFileInfo>

QString GenrePicturePath(const QString &fileName, const QString &programFolder)
{
    return programFolder + GenreFolder.toString() + QLatin1Char('/') + fileName;
}

GenreFiles ResolveGenreFiles(const QString &programFolder)
{
    GenreFiles files;
    for (size_t i = 0; i < GenreSymbols.size(); ++i) {
        const QString own = GenreSymbols[i].fileName.toString();
        files[i] = QFileInfo::exists(GenrePicturePath(own, programFolder))
                       ? own
                       : FallbackGenreFile.toString();
    }
    return files;
}

void LoadGenreSymbol(const QString &genreText, report::Image *picture, const GenreFiles &files,
                     const QString &programFolder)
{
    // A text that is no caption gets the fallback too: keeping the picture
    // would print another film's symbol.
    const int genre = GenreNumber(genreText);
    const QString file = genre > 0 ? files[genre - 1] : FallbackGenreFile.toString();
    picture->loadFromFile(GenrePicturePath(file, programFolder));
}
