// sound_local.h -- what the sound engine's files share: the sound-file
// reader, the WAV parser and the tests' hooks.
// Runs: main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/mem_map.h"
#include "devices/sound.h"

// True in the outside views (and while a screen is up): the cockpit-only
// sounds fall silent there, the headset has no effect, and the sound scene
// fades and Doppler-shifts (sound.cpp).
bool SOUND_view_outside();

// ---------------------------------------------------------------------------
// The sound-file reader (sound_wav.cpp)
// ---------------------------------------------------------------------------

// inf_snd: the one sound file being read. The file is mapped whole and read
// forward; a read that would pass the end reads nothing and leaves the
// stream failed, as a file stream does at its end.
class snd_in_class {
public:
  snd_in_class();
  // Maps a file (a system path) after closing what was open; a missing file
  // or a folder leaves the stream failed. An empty file opens, with nothing
  // to read.
  void open(const std::string& sys_path);
  // Reads bytes already in memory as if they were a file's (fuzzing). The
  // bytes must outlive the reading.
  void open_memory(const uint8_t* data, size_t size);
  void close();
  void clear() { mGood = mOpen; }  // a failed read is forgotten while a file is open
  bool good() const { return mGood; }
  // One byte; false (and the stream failed) at the end.
  bool get(uint8_t* c);
  // The next 'n' bytes in place, stepping past them; null (and the stream
  // failed, nothing consumed) when fewer are left.
  const uint8_t* take(size_t n);

private:
  TolvMappedFile mMap;
  const uint8_t* mAt   = nullptr;  // next byte
  const uint8_t* mEnd  = nullptr;  // one past the last
  bool           mOpen = false;
  bool           mGood = false;
};
extern snd_in_class inf_snd;

// True when the four characters were found in inf_snd, which then stands
// just past them; false at the end of the file or on a failed read.
bool UTIL_find4(char c1, char c2, char c3, char c4);
// Builds the aircraft's own path of a sound into 'path' and opens it on
// inf_snd (failed when it is not there).
void UTIL_try_path(int en, const std::string& dir, const std::string& file, std::string& path);

// Reads the open inf_snd as RIFF WAVE: the tags "RIFF", "WAVE" and "fmt "
// in turn, the fmt body, the tag "data" and its samples. Accepts PCM at
// 22050 Hz only. Every fault is the loader's fatal alert naming 'path'.
// On return 'Format' holds the fmt fields (zero where a short body does not
// reach), '*pcm' the first sample byte inside the file and '*bytes' the
// data size, at least 1. Never reads past the file's end.
void SOUND_read_wav(const std::string& path, wave_fmt_type* Format, const uint8_t** pcm, uint32_t* bytes);

// ---------------------------------------------------------------------------
// Tests' hooks (sound.cpp)
// ---------------------------------------------------------------------------

// The next SOUND_init opens the platform's loopback device mixing at
// 'rate_hz' (sys_audio.h) in place of the default device; 0 goes back.
void SOUND_test_use_loopback(int rate_hz);

// While on, every call of SOUND_set is kept as it was made, before any gate.
struct SoundSetCall {
  int   snd_en;
  float frq_rat;
  float vol_rat;
};
void                             SOUND_test_record(bool on);  // on also forgets the calls kept so far
const std::vector<SoundSetCall>& SOUND_test_calls();
