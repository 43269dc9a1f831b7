// sound.h -- sounds and speech.
// Runs: main thread. Placeholder: the global instance soun takes its place
// among the global instances; the sound engine fills the class.
#pragma once

class soun_class {};
