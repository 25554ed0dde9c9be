// The sound module's one entry point, which SoundPlayer resolves at the
// first sound.
#include "QtSoundOutput.h"

extern "C" Q_DECL_EXPORT widgets::SoundOutput *kazetovna_make_sound_output()
{
    return new widgets::QtSoundOutput;
}
