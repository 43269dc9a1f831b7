// sound.h -- sounds and speech.
// Runs: main thread. Placeholder: the global instance soun takes its place
// among the global instances; the sound engine fills the class.
#pragma once

class soun_class {
public:
  // 1 when sound output started (a silent device counts: the program runs
  // on machines without a sound card), 0 otherwise.
  int SOUND_init();
  // 1 when a speech voice is available.
  int SPEECH_init();
  // Starts sound slot 'sound' (222 is the click).
  void SOUND_set(int sound, float volume, float pitch);
  void SOUND_stop();   // stops every playing sound
  void SOUND_close();  // releases the sound system
};
