#include "app/Sounds.h"

#include "app/AppPath.h"
#include "widgets/SoundPlayer.h"

#include <QFileInfo>

void PlaySoundIfPresent(const QString &name)
{
    // The sound is named by its full path in the Zvuky folder; the
    // process's current folder is never changed.
    const QString path = GetPath() + QStringLiteral("Zvuky/") + name;
    if (QFileInfo(path).isFile())
        widgets::SoundPlayer::play(path);
}
