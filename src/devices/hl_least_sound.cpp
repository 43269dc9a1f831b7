// hl_least_sound.cpp -- the least sound engine: a silent device that plays
// nothing, and no voice. Replaced when the sound engine lands.
// Runs: main thread. Writes nothing.

#include "devices/sound.h"

int  soun_class::SOUND_init() { return 1; }
int  soun_class::SPEECH_init() { return 0; }
void soun_class::SOUND_set(int, float, float) {}
void soun_class::SOUND_stop() {}
void soun_class::SOUND_close() {}
