#pragma once

#include <QString>

// Plays a wave file of the program folder's Zvuky asynchronously, only when
// it is there; a new sound replaces the one playing. Silence otherwise.
void PlaySoundIfPresent(const QString &name);
