// sound.h -- sounds and speech.
// Runs: main thread. The global instance soun takes its place among the
// global instances. Until the sound engine fills this class it holds the
// least the start-up needs: the sound slots and the loader that reads one
// WAV file into a slot (sound_wav_min.cpp). Nothing is played.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr int SOUND_SLOTS      = 224;    // slots 0 to 223
constexpr int SOUND_CHATTER_LO = 73;     // radio chatter fills slots 73 ..
constexpr int SOUND_CHATTER_HI = 120;    // .. 120
constexpr int SOUND_RATE_HZ    = 22050;  // the one sample rate the program plays

// One loaded sound: the PCM samples as the file stores them.
struct sound_slot_struct {
  std::string          path;      // system path the samples came from; empty while the slot is unloaded
  int32_t              channels;  // 1 mono, 2 stereo
  int32_t              bits;      // bits per sample
  int32_t              rate_hz;   // always SOUND_RATE_HZ once loaded
  std::vector<uint8_t> pcm;       // the data chunk, little-endian samples
};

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
  // Shows the text on screen and speaks it when a voice is available and on;
  // 'can_write' 1 keeps it on screen for a while.
  void SPEECH_speakstring(std::string stl_string, int can_write);
  // Loads a WAV file into sound slot 'slot' and returns once it is loaded.
  // Slots 121 to 221 read the program's folder followed by 'name'; every
  // other slot reads the user's aircraft's own copy from the "sounds:"
  // folder beside its aircraft file when there is one, else wav_path
  // followed by 'folder' and 'name'. Every failure is a fatal alert: a slot
  // outside 0..223, a file that cannot be opened, a file that is not RIFF
  // WAVE PCM at 22050 Hz with a format and a data chunk.
  void SOUND_fill_buffer(int slot, const std::string& folder, const std::string& name);

  sound_slot_struct slot[SOUND_SLOTS];
};

// Checks the bytes of a WAV file and takes its samples into 'out'. Raises
// the loader's fatal alerts, naming 'path'. Safe on a worker: touches no
// global record (an alert there throws).
void SOUND_read_wav(const unsigned char* data, size_t size, const std::string& path, sound_slot_struct* out);
