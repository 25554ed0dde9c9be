#include "app/Sound.h"

#include "app/AppPath.h"
#include "app/FindFile.h"
#include "widgets/SoundPlayer.h"

void PlaySoundIfPresent(const QString &name)
{
    const QString folder = GetPath() + QStringLiteral("Zvuky");
    if (FindFile(name, folder).isEmpty())
        return;
    // The program never changes its current folder: the file is named in full.
    widgets::SoundPlayer::play(FilePathNoCase(folder, name));
}
