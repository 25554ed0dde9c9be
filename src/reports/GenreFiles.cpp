#include "reports/GenreFiles.h"

#include "core/FindFile.h"
#include "report/Elements.h"

#include <QDir>

namespace {

QString genreFolder(const QString &programFolder)
{
    return programFolder + GenreFolder.toString();
}

} // namespace

// The pictures may come from a Windows installation, where the letter case of
// a file name does not matter.
QString GenrePicturePath(const QString &fileName, const QString &programFolder)
{
    return FilePathNoCase(genreFolder(programFolder), fileName);
}

GenreFiles ResolveGenreFiles(const QString &programFolder)
{
    // One look at the folder for all thirty genres.
    const QStringList present =
        QDir(genreFolder(programFolder)).entryList(QDir::Files | QDir::Hidden | QDir::System);
    GenreFiles files;
    for (size_t i = 0; i < GenreSymbols.size(); ++i) {
        const QString own = GenreSymbols[i].fileName.toString();
        files[i] = present.contains(own, Qt::CaseInsensitive) ? own : FallbackGenreFile.toString();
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
