#include "shell/Sounds.h"

#include "core/AppPath.h"
#include "core/FindFile.h"
#include "widgets/SoundPlayer.h"

void PlaySoundIfPresent(const QString &name)
{
    const QString folder = GetPath() + QStringLiteral("Zvuky");
    if (FindFile(name, folder).isEmpty())
        return;
    // The sound played is the one in Zvuky, whatever the search found first;
    // the process's current folder is never changed for it. A name found
    // only in the program folder therefore plays nothing.
    widgets::SoundPlayer::play(FilePathNoCase(folder, name));
}
