// sound.h -- the sound engine: 223 numbered sound slots with their 45
// playback channels, WAV loading, the per-frame sound scene of the user's
// aircraft, and the speaking voice.
// Runs: main thread only, from the shell's start-up to its shut-down. The
// device mixes and the voice synthesizes on threads of the platform layer's
// own; nothing here waits for them.
// Reads: mnw, ren, veh[0], flt[0], stg, con, env, atm, app_path, wav_path.
// Writes: soun, stl.verbal_string, stl.verbal_timeout, the error log.
//
// Every other part of the program asks for a sound by its slot number: slot
// 2 is the engine of engine 3, slot 55 the 500-foot callout, slot 222 the
// interface click (the table in sound.cpp). A slot either loops (engines,
// wind, horns: it runs at a varying pitch and volume until SOUND_stop) or
// plays once (starters, warnings, callouts). One-shots share channels: a
// channel plays one one-shot at a time, and a request for a one-shot of a
// busy channel only sets that slot's volume and pitch.
//
// Slot n plays on the platform's slot voice n (sys_audio.h), each with a
// buffer of its own, so stopping one slot never touches another. Where no
// sound device opens, the platform's silent device stands in: everything
// runs its course, nothing is heard, and the error log says so.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/sys_audio.h"

constexpr int SOUND_SLOTS      = 223;    // slots 0 to 222
constexpr int SOUND_CHANNELS   = 45;     // channels 0 to 44
constexpr int SOUND_RATE_HZ    = 22050;  // the one sample rate a sound file may have
constexpr int SOUND_CHATTER_LO = 73;     // radio chatter: slots 73 ..
constexpr int SOUND_CHATTER_HI = 120;    // .. to 120, one file each, loaded at start-up
constexpr int SOUND_NET_LO     = 121;    // slots 121 ..
constexpr int SOUND_NET_HI     = 221;    // .. to 221 take a path relative to the program's folder
constexpr int SOUND_CLICK      = 222;    // the interface click

// The "fmt " chunk of a WAV file: 18 bytes of little-endian fields, as the
// file stores them. Only the format code and the sample rate are checked;
// the channel count and sample width go to the device as they stand.
#pragma pack(push, 1)
struct wave_fmt_type {
  uint16_t wFormatTag;       // 1: PCM, the only code accepted
  uint16_t nChannels;        // 1 or 2 play; the device refuses others
  uint32_t nSamplesPerSec;   // 22050, the only rate accepted
  uint32_t nAvgBytesPerSec;  // not used
  uint16_t nBlockAlign;      // not used
  uint16_t wBitsPerSample;   // 8 or 16 play; the device refuses others
  uint16_t cbSize;           // not used; a 16-byte body does not reach it
};
#pragma pack(pop)
static_assert(sizeof(wave_fmt_type) == 18, "fmt chunk fields");
static_assert(offsetof(wave_fmt_type, nChannels) == 2 && offsetof(wave_fmt_type, nSamplesPerSec) == 4 &&
                  offsetof(wave_fmt_type, nAvgBytesPerSec) == 8 && offsetof(wave_fmt_type, nBlockAlign) == 12 &&
                  offsetof(wave_fmt_type, wBitsPerSample) == 14 && offsetof(wave_fmt_type, cbSize) == 16,
              "fmt chunk field offsets");

// The file a fixed slot loads: a sub-folder of the sound folder and a file
// name. The aircraft loader loads slots 24 to 72 and 222 from this table
// each time the user's aircraft loads; the engine, propeller and starter
// slots 0 to 23 take the files the functions below name.
struct sound_file_struct {
  int32_t     slot;
  const char* dir;
  const char* file;
};
constexpr int SOUND_FIXED_FILES = 50;  // slots 24 to 72 and 222
extern const sound_file_struct SOUND_fixed_files[SOUND_FIXED_FILES];

// The default sounds of an engine of kind 'engn_type' (engine slots 0 to 7,
// starter slots 16 to 23) and of a propeller of kind 'prop_type'
// (propeller slots 8 to 15), in the sub-folder "engine:". Null where the
// kind has none (no starter for electric engines and rockets, nothing for
// unknown kinds): the slot then keeps what it held.
const char* SOUND_engine_file(int engn_type);
const char* SOUND_starter_file(int engn_type);
const char* SOUND_prop_file(int prop_type);

// The channel of a slot: 0 to 39 their own, 40 to 46 channel 40, 47 to 72
// channel 41, 73 to 120 channel 42, 121 to 221 channel 43, 222 channel 44.
// A slot outside 0 to 222 is the fatal "checkrange  sound  out of range!".
int snd_to_cha(int snd_en);

// While one is alive (they nest), the sound files the slots load are mapped
// one after another into one reserved range and unmapped together when the
// outermost ends, instead of one by one: each unmap of a file that was read
// stops every CPU the program's threads ran on to flush their address
// caches. Hold one around a run of slot loads on the main thread.
struct SoundLoadBatch {
  SoundLoadBatch();
  ~SoundLoadBatch();
  SoundLoadBatch(const SoundLoadBatch&)            = delete;
  SoundLoadBatch& operator=(const SoundLoadBatch&) = delete;
};

// soun_class: the one sound engine, soun. Its tables are zero until
// SOUND_init, which runs once at start-up; loaded slots stay loaded for the
// whole run. The scene factors are rewritten by SOUND_maintain each frame.
class soun_class {
public:
  soun_class();

  // -------------------------------------------------------------------------
  // Start-up and shut-down (sound.cpp)
  // -------------------------------------------------------------------------

  // Clears the tables and opens the sound device; when none opens, the silent
  // device stands in and the error log says why. 1 when sound can be played
  // (the silent device counts), which the shell stores in mnw.sound_avail and
  // mnw.sound_on.
  int SOUND_init();
  // Begins what SOUND_init and SPEECH_init wait on longest, each on a thread
  // of its own: the device's open and the synthesizer's load. The two then
  // take them as they came, with their messages and results as without it.
  void SOUND_begin_ahead();
  // Releases the voice (when mnw.voice_avail) and the device. Does nothing
  // unless mnw.sound_avail. The shell calls SOUND_stop first.
  void SOUND_close();

  // -------------------------------------------------------------------------
  // Playback (sound.cpp). All do nothing unless mnw.sound_on and
  // mnw.sound_avail are set; a slot outside 0 to 222 is fatal.
  // -------------------------------------------------------------------------

  // Sets a slot's pitch (1.0: as recorded) and volume (1.0: nominal) and
  // starts it when it is not in progress. A slot never loaded is ignored. A
  // loop runs until SOUND_stop (silence it with volume 0); a one-shot is not
  // restarted while its channel is busy. Applies the scene factors, the
  // master volume mnw.vol_rat, the outside-view and headset rules and the
  // clamps. Allocates nothing.
  void SOUND_set(int snd_en, float frq_rat, float vol_rat);
  // Stops every slot in progress, in slot order. On a shared channel only
  // the lowest loaded slot is stopped (that frees the channel); the others
  // play on to their end.
  void SOUND_stop();
  // Non-zero while a loop runs, or while a one-shot's channel is busy (so
  // every loaded one-shot of a busy channel counts). 0 unless mnw.sound_avail.
  int SOUND_inprog(int snd_en);

  // -------------------------------------------------------------------------
  // Loading (sound_wav.cpp)
  // -------------------------------------------------------------------------

  // Loads a RIFF WAVE file (PCM at 22050 Hz) into a slot, replacing and
  // silencing what it held. 'dir' is a sub-folder of the sound folder
  // ("engine:", "alert:", ... or empty) and 'file' the file name; slots 121
  // to 221 take 'file' as a path relative to the program's folder. Every
  // other slot looks first in the "sounds:" folder beside the user's
  // aircraft (sounds:<dir><aircraft> <file>, then sounds:<aircraft> <file>;
  // slots 0 to 23 use engn1.wav ... star8.wav there), then in the sound
  // folder. A file that is missing or breaks a rule ends the program with a
  // fatal alert naming it. Slots 0, 50, 100, 150 and 200 show "Loading
  // sound <file>." on the progress screen.
  void SOUND_fill_buffer(int snd_en, const std::string& dir, const std::string& file);
  // SOUND_fill_buffer for a network slot (121 to 221) and a path from
  // outside: a file that is missing or breaks a rule leaves the slot as it
  // was and returns false with a line in the error log, instead of the
  // fatal alert.
  bool SOUND_fill_buffer_refusing(int snd_en, const std::string& file);

  // -------------------------------------------------------------------------
  // Per-frame sound scene (sound_scene.cpp)
  // -------------------------------------------------------------------------

  // Once a frame while flying (sound on, not paused, no screen up): sets the
  // scene factors (fade and Doppler shift in outside views) and the pitch and
  // volume of the user's aircraft's continuous sounds, and starts the
  // starters. Does nothing unless mnw.sound_avail. Allocates nothing.
  void SOUND_maintain();

  // -------------------------------------------------------------------------
  // Speech (sound_speech.cpp)
  // -------------------------------------------------------------------------

  // Starts the speaking voice on the open device. 1 when it is ready; 0
  // (silently) otherwise. The shell stores the result in mnw.voice_avail and
  // mnw.voice_on.
  int SPEECH_init();
  // Keeps the text in stl.verbal_string for the text display and, with
  // can_write set, shows it until 6 s plus 0.125 s per character from now
  // (stl.verbal_timeout). Speaks it when the voice is available and on,
  // cutting off what the voice was saying. Returns at once.
  void SPEECH_speakstring(std::string stl_string, int can_write);

  // -------------------------------------------------------------------------
  // State
  // -------------------------------------------------------------------------
  float ext_fac_frq;  // pitch factor on every slot: Doppler shift in outside views, else 1.0
  float ext_fac_vol;  // volume factor on every slot: distance fade in outside views, else 1.0

  // The device and its slot voices live in the platform layer: slot n's
  // buffer is slot voice n.
  SysAudioDevice ds_obj8;     // the device SOUND_init opened; SYS_AUDIO_CLOSED before
  int32_t        cpTTSVoice;  // 1 once SPEECH_init has started the voice

  // While a slot loads, the first sample byte in the mapped file; null
  // otherwise.
  const void* snd_buf[SOUND_SLOTS];

  int32_t snd_loops[SOUND_SLOTS];             // 1 the slot loops, 0 it plays once; fixed by SOUND_init
  float   sound_duration[SOUND_SLOTS];        // s a one-shot holds its channel: data bytes / 22050 (bytes, not
                                              // sample frames: a 16-bit sound holds it twice as long as it sounds)
  int32_t buffer_inited[SOUND_SLOTS];         // 1 once loaded; never cleared
  int32_t buffer_playing[SOUND_SLOTS];        // 1 while a loop runs; one-shots leave it 0
  float   buffer_flange[SOUND_SLOTS];         // pitch wobble: 1.0 at rest; slots 0 to 23 draw 0.75 to 1.25 at
                                              // each start and relax back to 1.0
  float   chan_expiration[SOUND_CHANNELS];    // mnw.real_time until which the channel's one-shot plays; 0 idle
  float   buffer_frq[SOUND_SLOTS];            // pitch ratio last sent, after factors and clamps; -1 forces a send
  float   buffer_vol[SOUND_SLOTS];            // volume ratio last sent, after factors and clamps; -1 forces a send
};
