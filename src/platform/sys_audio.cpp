// sys_audio.cpp -- the playback device and the slot voices over OpenAL Soft.
// Runs: main thread; the silent device's pacing thread only renders.
// Reads and writes no global record.
//
// Every slot is one OpenAL source. Sounds are kept as stereo and played with
// direct channels: OpenAL Soft pans a mono source to the front centre at
// about -4.5 dB on each side of a stereo output, while a stereo buffer played
// on direct channels reaches left and right unchanged. A mono sound is
// therefore stored twice, once per side, so that its level on each side is
// exactly the level asked for.
//
// Slots that load the same samples in the same format share one buffer (the
// radio chatter's slots draw from a handful of files, and each engine of an
// aircraft loads the same file): the library holds each sound once. The
// buffers are a pool as large as the slots, so a load always finds one free.

#include "platform/sys_audio.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/sys_sound_local.h"
#include "platform/sys_speech.h"

namespace {

struct AudioSlot {
  ALuint source = 0;
  int    sound  = -1;  // the pool entry attached to the source, -1 none
  bool   loaded = false;
};

// What a buffer holds: the samples' two hashes, their byte count and format.
struct AudioSoundKey {
  uint64_t hash_a = 0, hash_b = 0;
  size_t   bytes    = 0;
  int      channels = 0, bits = 0, rate_hz = 0;
  bool operator==(const AudioSoundKey& o) const {
    return hash_a == o.hash_a && hash_b == o.hash_b && bytes == o.bytes && channels == o.channels &&
           bits == o.bits && rate_hz == o.rate_hz;
  }
};

// One buffer of the pool. A buffer no slot uses keeps its samples until a
// load needs the buffer, so that a slot reloading the sound it held does not
// upload it again.
struct AudioSound {
  ALuint        buffer = 0;
  int           users  = 0;      // slots whose source has the buffer attached
  bool          filled = false;  // holds the samples of 'key'
  AudioSoundKey key;
};

// Lives from SYS_audio_open to SYS_audio_close; wiped by each.
struct AudioState {
  SysAudioDevice         kind = SYS_AUDIO_CLOSED;
  ALCdevice*             device = nullptr;
  ALCcontext*            context = nullptr;
  std::string            describe;
  int                    rate_hz = 0;
  std::vector<AudioSlot> slots;
  std::vector<AudioSound> sounds;  // the buffer pool, one per slot
  LPALCRENDERSAMPLESSOFT render = nullptr;
  // The silent device: a thread that mixes into 'pace_mix' in real time.
  std::thread            pacer;
  std::atomic<bool>      pacer_quit{false};
  std::vector<float>     pace_mix;
};

// Never destroyed: a process that ends without SYS_audio_close must not
// destroy the silent device's running thread.
AudioState& g_audio = *new AudioState;

// The sound library, from the first open that loaded it; null before, and
// for good when it is missing (every open then fails). Written by the
// thread that opens the device, read by the main thread after joining it.
const SysOpenAl* g_audio_al = nullptr;

void close_at_exit();

// Takes the sound library for an open; false (and 'why' says why) when it
// is missing or incomplete.
bool load_library(std::string* why) {
  g_audio_al = SYS_openal_load(why, close_at_exit);
  return g_audio_al != nullptr;
}

// The silent device mixes at this rate, 50 ms at a time. Nothing hears its
// mix, so the rate and the block only set how finely a sound's course is
// kept in real time (a sound ends within a block of its length). Its thread
// runs beside every run without a sound device (each whole-program test
// here): at 44,100 Hz in 10 ms blocks it took 0.33-0.46 CPU-s of every
// 10 s of a headless first flight, at 11,025 Hz in 50 ms blocks 0.07-0.11
// (three runs each, alternated, on a busy 8-core machine).
constexpr int SILENT_RATE_HZ   = 11025;
constexpr int SILENT_BLOCK     = SILENT_RATE_HZ / 20;
// Voices beyond the slots: the speech voice and a few to spare.
constexpr int EXTRA_SOURCES    = 4;
// OpenAL Soft's name for its null driver's one device.
constexpr const char* NULL_DRIVER_DEVICE = "No Output";

bool slot_ok(int slot) {
  return g_audio.kind != SYS_AUDIO_CLOSED && slot >= 0 && slot < (int)g_audio.slots.size();
}

// The resampler for pitched playback: the shortest windowed sinc that the
// library offers (band-limited, so an engine sped up fourfold does not
// alias), or the library's default when it names none.
ALint pick_resampler() {
  if (!g_audio_al->alIsExtensionPresent("AL_SOFT_source_resampler")) return -1;
  auto get_stringi = (LPALGETSTRINGISOFT)g_audio_al->alGetProcAddress("alGetStringiSOFT");
  if (!get_stringi) return -1;
  ALint count = g_audio_al->alGetInteger(AL_NUM_RESAMPLERS_SOFT);
  for (ALint i = 0; i < count; i++) {
    const ALchar* name = get_stringi(AL_RESAMPLER_NAME_SOFT, i);
    if (name && std::strstr(name, "Sinc")) return i;
  }
  return -1;
}

// Makes the context current and one source and buffer per slot. False when
// the device runs out of sources before all are made.
bool make_slots(int slots, std::string* why) {
  g_audio_al->alcMakeContextCurrent(g_audio.context);
  g_audio_al->alDistanceModel(AL_NONE);
  g_audio_al->alGetError();
  const ALint resampler   = pick_resampler();
  const bool  spatialize  = g_audio_al->alIsExtensionPresent("AL_SOFT_source_spatialize");
  const bool  direct      = g_audio_al->alIsExtensionPresent("AL_SOFT_direct_channels");
  g_audio.slots.assign(slots, AudioSlot{});
  g_audio.sounds.assign(slots, AudioSound{});
  for (int i = 0; i < slots; i++) {
    AudioSlot& s = g_audio.slots[i];
    g_audio_al->alGenSources(1, &s.source);
    if (g_audio_al->alGetError() != AL_NO_ERROR) {
      s.source = 0;
      *why = "the device gives " + std::to_string(i) + " voices of " + std::to_string(slots);
      return false;
    }
    AudioSound& b = g_audio.sounds[i];
    g_audio_al->alGenBuffers(1, &b.buffer);
    if (g_audio_al->alGetError() != AL_NO_ERROR) {
      b.buffer = 0;
      *why = "the device refused a sound buffer";
      return false;
    }
    g_audio_al->alSourcei(s.source, AL_SOURCE_RELATIVE, AL_TRUE);
    g_audio_al->alSource3f(s.source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    g_audio_al->alSourcef(s.source, AL_ROLLOFF_FACTOR, 0.0f);
    if (direct) g_audio_al->alSourcei(s.source, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
    if (spatialize) g_audio_al->alSourcei(s.source, AL_SOURCE_SPATIALIZE_SOFT, AL_FALSE);
    if (resampler >= 0) g_audio_al->alSourcei(s.source, AL_SOURCE_RESAMPLER_SOFT, resampler);
    g_audio_al->alGetError();
  }
  return true;
}

void release_slots() {
  if (!g_audio_al) return;  // no library, so nothing was made
  for (AudioSlot& s : g_audio.slots) {
    if (s.source) {
      g_audio_al->alSourceStop(s.source);
      g_audio_al->alSourcei(s.source, AL_BUFFER, 0);
      g_audio_al->alDeleteSources(1, &s.source);
    }
  }
  for (AudioSound& b : g_audio.sounds)
    if (b.buffer) g_audio_al->alDeleteBuffers(1, &b.buffer);
  g_audio.slots.clear();
  g_audio.sounds.clear();
  g_audio_al->alGetError();
}

void release_device() {
  release_slots();
  if (g_audio_al) {
    g_audio_al->alcMakeContextCurrent(nullptr);
    if (g_audio.context) g_audio_al->alcDestroyContext(g_audio.context);
    if (g_audio.device) g_audio_al->alcCloseDevice(g_audio.device);
  }
  g_audio.context = nullptr;
  g_audio.device  = nullptr;
  g_audio.render  = nullptr;
  g_audio.rate_hz = 0;
  g_audio.kind    = SYS_AUDIO_CLOSED;
}

// A loopback device mixing stereo floats at 'rate_hz', with its context.
// The output limiter stays off so that levels add up linearly.
bool open_loopback(int slots, int rate_hz, std::string* why) {
  if (!load_library(why)) return false;
  auto open_lb = (LPALCLOOPBACKOPENDEVICESOFT)g_audio_al->alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT");
  auto supported =
      (LPALCISRENDERFORMATSUPPORTEDSOFT)g_audio_al->alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT");
  g_audio.render = (LPALCRENDERSAMPLESSOFT)g_audio_al->alcGetProcAddress(nullptr, "alcRenderSamplesSOFT");
  if (!open_lb || !supported || !g_audio.render) {
    *why = "the sound library has no loopback device";
    return false;
  }
  g_audio.device = open_lb(nullptr);
  if (!g_audio.device) {
    *why = "the loopback device did not open";
    return false;
  }
  if (!supported(g_audio.device, rate_hz, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
    *why = "the loopback device cannot mix at " + std::to_string(rate_hz) + " Hz";
    return false;
  }
  const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT,
                          ALC_FORMAT_TYPE_SOFT,     ALC_FLOAT_SOFT,
                          ALC_FREQUENCY,            rate_hz,
                          ALC_HRTF_SOFT,            ALC_FALSE,
                          ALC_OUTPUT_LIMITER_SOFT,  ALC_FALSE,
                          ALC_MONO_SOURCES,         EXTRA_SOURCES,
                          ALC_STEREO_SOURCES,       slots + 1,
                          0};
  g_audio.context = g_audio_al->alcCreateContext(g_audio.device, attrs);
  if (!g_audio.context) {
    *why = "the loopback device refused a context";
    return false;
  }
  g_audio.rate_hz = rate_hz;
  return make_slots(slots, why);
}

// The default playback device with HRTF off (the slots are plain stereo).
bool open_speakers(int slots, std::string* why) {
  if (!load_library(why)) return false;
  g_audio.device = g_audio_al->alcOpenDevice(nullptr);
  if (!g_audio.device) {
    *why = "the default playback device did not open";
    return false;
  }
  const ALCint attrs[] = {ALC_HRTF_SOFT,      ALC_FALSE,
                          ALC_MONO_SOURCES,   EXTRA_SOURCES,
                          ALC_STEREO_SOURCES, slots + 1,
                          0};
  g_audio.context = g_audio_al->alcCreateContext(g_audio.device, attrs);
  if (!g_audio.context) {
    *why = "the default playback device refused a context";
    return false;
  }
  ALCint rate = 0;
  g_audio_al->alcGetIntegerv(g_audio.device, ALC_FREQUENCY, 1, &rate);
  g_audio.rate_hz = rate;
  return make_slots(slots, why);
}

void pacer_main() {
  using clock = std::chrono::steady_clock;
  const auto block = std::chrono::microseconds(1000000LL * SILENT_BLOCK / SILENT_RATE_HZ);
  auto       next  = clock::now();
  while (!g_audio.pacer_quit.load(std::memory_order_relaxed)) {
    g_audio.render(g_audio.device, g_audio.pace_mix.data(), SILENT_BLOCK);
    next += block;
    const auto now = clock::now();
    // After a stall (a suspended process) go on from now rather than race.
    if (now - next > std::chrono::milliseconds(200)) next = now;
    std::this_thread::sleep_until(next);
  }
}

// A process that ends while the device is open closes it before the sound
// library tears itself down, so that no thread of ours (speech, the silent
// device) calls into the library after that.
void close_at_exit() { SYS_audio_close(); }

void close_at_exit_once() {
  static const bool registered = (std::atexit(close_at_exit), true);
  (void)registered;
}

// The default device opened with its slots, or the silent device in its
// place (SYS_audio_open's work, on whichever thread runs it).
bool open_default(int slots);

// An open begun ahead (SYS_audio_open_ahead) runs on a thread of its own,
// which alone touches the device's state until the main thread joins it:
// every call below joins it first. Only the main thread reads or changes
// this record.
struct AudioAhead {
  std::thread thread;
  int         slots  = 0;
  bool        result = false;
};
AudioAhead g_ahead;

// Joins an open begun ahead; false when none was pending.
bool settle_ahead() {
  if (!g_ahead.thread.joinable()) return false;
  g_ahead.thread.join();
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Device
// ---------------------------------------------------------------------------

void SYS_audio_open_ahead(int slots) {
  if (slots < 0) slots = 0;
  if (g_ahead.thread.joinable()) return;
  SYS_audio_close();
  close_at_exit_once();
  g_ahead.slots  = slots;
  g_ahead.result = false;
  g_ahead.thread = std::thread([slots] { g_ahead.result = open_default(slots); });
}

bool SYS_audio_open(int slots) {
  if (slots < 0) slots = 0;
  // The open begun ahead for the same slots is this open: its device, or its
  // silent one, is taken as it came.
  if (settle_ahead() && g_ahead.slots == slots) return g_ahead.result;
  SYS_audio_close();
  close_at_exit_once();
  return open_default(slots);
}

namespace {
bool open_default(int slots) {
  std::string why;
  if (open_speakers(slots, &why)) {
    const ALCchar* name = g_audio_al->alcGetString(g_audio.device, ALC_ALL_DEVICES_SPECIFIER);
    if (!name) name = g_audio_al->alcGetString(g_audio.device, ALC_DEVICE_SPECIFIER);
    g_audio.describe = name ? name : "default playback device";
    // The null driver (ALSOFT_DRIVERS=null) opens like a device but plays
    // into nothing: say so.
    if (g_audio.describe == NULL_DRIVER_DEVICE) {
      g_audio.kind     = SYS_AUDIO_SILENT;
      g_audio.describe = "silent: the null driver (" + g_audio.describe + ")";
    } else {
      g_audio.kind = SYS_AUDIO_SPEAKERS;
    }
    return true;
  }
  release_device();

  // No device: mix in real time into nothing, so that sounds still run their
  // course and speech still ends.
  std::string why_silent;
  if (!open_loopback(slots, SILENT_RATE_HZ, &why_silent)) {
    release_device();
    g_audio.describe.clear();
    // Without the library there is no mixer either; say why once per open
    // (the program's own log says that sound is not heard).
    if (!g_audio_al) std::fprintf(stderr, "SYS_audio_open: %s\n", why.c_str());
    return false;
  }
  g_audio.kind     = SYS_AUDIO_SILENT;
  g_audio.describe = "silent: " + why;
  g_audio.pace_mix.assign(2 * SILENT_BLOCK, 0.0f);
  g_audio.pacer_quit = false;
  g_audio.pacer      = std::thread(pacer_main);
  return true;
}
}  // namespace

bool SYS_audio_open_loopback(int slots, int rate_hz) {
  SYS_audio_close();
  close_at_exit_once();
  if (slots < 0) slots = 0;
  std::string why;
  if (!open_loopback(slots, rate_hz, &why)) {
    release_device();
    return false;
  }
  g_audio.kind     = SYS_AUDIO_LOOPBACK;
  g_audio.describe = "loopback at " + std::to_string(rate_hz) + " Hz";
  return true;
}

void SYS_audio_close() {
  settle_ahead();
  if (g_audio.kind == SYS_AUDIO_CLOSED && !g_audio.device) return;
  SYS_speech_close();
  if (g_audio.pacer.joinable()) {
    g_audio.pacer_quit = true;
    g_audio.pacer.join();
  }
  g_audio.pace_mix.clear();
  release_device();
  g_audio.describe.clear();
}

SysAudioDevice SYS_audio_device() { return settle_ahead(), g_audio.kind; }
const char*    SYS_audio_describe() { return settle_ahead(), g_audio.describe.c_str(); }
int            SYS_audio_slot_count() { return settle_ahead(), (int)g_audio.slots.size(); }
int            SYS_audio_mix_rate() { return settle_ahead(), g_audio.rate_hz; }

bool SYS_audio_render(float* out, int frames) {
  settle_ahead();
  if (g_audio.kind != SYS_AUDIO_LOOPBACK || frames < 0) return false;
  if (frames > 0) g_audio.render(g_audio.device, out, frames);
  return true;
}

// ---------------------------------------------------------------------------
// Slot voices
// ---------------------------------------------------------------------------

namespace {

// Two 64-bit hashes of the samples, eight bytes at a time (the last word
// zero-padded): a load is taken for a sound already held only when both
// agree and so do the byte count and the format.
void hash_samples(const uint8_t* p, size_t n, uint64_t* a, uint64_t* b) {
  uint64_t ha = 0xcbf29ce484222325ull, hb = 0x9e3779b97f4a7c15ull ^ n;
  for (size_t i = 0; i < n; i += 8) {
    uint64_t w = 0;
    std::memcpy(&w, p + i, n - i < 8 ? n - i : 8);
    ha = (ha ^ w) * 0x100000001b3ull;
    hb ^= w * 0xc2b2ae3d27d4eb4full;
    hb = ((hb << 31) | (hb >> 33)) * 0x9e3779b97f4a7c15ull;
  }
  *a = ha;
  *b = hb ^ (hb >> 29);
}

// Detaches the slot's buffer from its source (the source stopped first).
void drop_sound(AudioSlot& s) {
  g_audio_al->alSourceStop(s.source);
  g_audio_al->alSourcei(s.source, AL_BUFFER, 0);
  if (s.sound >= 0) --g_audio.sounds[(size_t)s.sound].users;
  s.sound  = -1;
  s.loaded = false;
}

// The pool entry holding these samples, or -1.
int find_sound(const AudioSoundKey& key) {
  for (size_t i = 0; i < g_audio.sounds.size(); i++)
    if (g_audio.sounds[i].filled && g_audio.sounds[i].key == key) return (int)i;
  return -1;
}

// A buffer no slot uses, one with samples first (refilling it frees them);
// there is always one, as no more slots than buffers hold a sound.
int free_sound() {
  int empty = -1;
  for (size_t i = 0; i < g_audio.sounds.size(); i++) {
    const AudioSound& b = g_audio.sounds[i];
    if (b.users != 0) continue;
    if (b.filled) return (int)i;
    if (empty < 0) empty = (int)i;
  }
  return empty;
}

// Fills the buffer with the samples as stereo: each side gets its own
// channel, or the one channel twice. False when the library refuses them.
bool fill_sound(ALuint buffer, const uint8_t* in, size_t frames, int channels, int bits, int rate_hz) {
  const size_t in_frame = (size_t)channels * (bits / 8);
  ALenum format;
  // Every byte is written below: the buffer is not cleared first.
  const size_t                     stereo_bytes = frames * (bits == 8 ? 2 : 4);
  const std::unique_ptr<uint8_t[]> stereo(new uint8_t[stereo_bytes]);
  if (bits == 8) {
    format = AL_FORMAT_STEREO8;
    for (size_t f = 0; f < frames; f++) {
      stereo[2 * f]     = in[f * channels];
      stereo[2 * f + 1] = in[f * channels + channels - 1];
    }
  } else {
    format = AL_FORMAT_STEREO16;
    int16_t* out = (int16_t*)stereo.get();
    for (size_t f = 0; f < frames; f++) {
      const uint8_t* l = in + f * in_frame;
      const uint8_t* r = l + (channels - 1) * 2;
      out[2 * f]       = (int16_t)(uint16_t)(l[0] | (l[1] << 8));
      out[2 * f + 1]   = (int16_t)(uint16_t)(r[0] | (r[1] << 8));
    }
  }
  g_audio_al->alGetError();
  g_audio_al->alBufferData(buffer, format, stereo.get(), (ALsizei)stereo_bytes, rate_hz);
  return g_audio_al->alGetError() == AL_NO_ERROR;
}

}  // namespace

bool SYS_audio_load(int slot, const void* pcm, size_t bytes, int channels, int bits, int rate_hz) {
  settle_ahead();
  if (!slot_ok(slot)) return false;
  AudioSlot& s = g_audio.slots[slot];
  // Reloading silences the slot, and a buffer in use cannot be refilled.
  drop_sound(s);

  if ((channels != 1 && channels != 2) || (bits != 8 && bits != 16) || rate_hz < 1 || rate_hz > 192000 ||
      (!pcm && bytes))
    return false;
  const size_t in_frame = (size_t)channels * (bits / 8);
  const size_t frames   = bytes / in_frame;
  // One buffer must fit the library's int sizes.
  if (frames == 0 || frames > (size_t)INT32_MAX / 4) return false;

  // The same samples already held are attached as they are; others fill a
  // free buffer.
  const uint8_t* in = (const uint8_t*)pcm;
  AudioSoundKey  key;
  key.bytes    = frames * in_frame;
  key.channels = channels;
  key.bits     = bits;
  key.rate_hz  = rate_hz;
  hash_samples(in, key.bytes, &key.hash_a, &key.hash_b);
  int at = find_sound(key);
  if (at < 0) {
    at = free_sound();
    if (at < 0) return false;
    AudioSound& b = g_audio.sounds[(size_t)at];
    b.filled      = false;
    if (!fill_sound(b.buffer, in, frames, channels, bits, rate_hz)) return false;
    b.key    = key;
    b.filled = true;
  }
  AudioSound& b = g_audio.sounds[(size_t)at];
  g_audio_al->alGetError();
  g_audio_al->alSourcei(s.source, AL_BUFFER, (ALint)b.buffer);
  if (g_audio_al->alGetError() != AL_NO_ERROR) return false;
  ++b.users;
  s.sound  = at;
  s.loaded = true;
  return true;
}

int SYS_audio_buffers_held() {
  settle_ahead();
  int n = 0;
  for (const AudioSound& b : g_audio.sounds) n += b.users > 0 ? 1 : 0;
  return n;
}

bool SYS_audio_loaded(int slot) { return settle_ahead(), slot_ok(slot) && g_audio.slots[slot].loaded; }

void SYS_audio_play(int slot, bool loop) {
  settle_ahead();
  if (!slot_ok(slot) || !g_audio.slots[slot].loaded) return;
  const ALuint src = g_audio.slots[slot].source;
  g_audio_al->alSourcei(src, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  g_audio_al->alSourcePlay(src);
}

void SYS_audio_stop(int slot) {
  settle_ahead();
  if (!slot_ok(slot)) return;
  g_audio_al->alSourceStop(g_audio.slots[slot].source);
}

bool SYS_audio_playing(int slot) {
  settle_ahead();
  if (!slot_ok(slot) || !g_audio.slots[slot].loaded) return false;
  ALint state = AL_STOPPED;
  g_audio_al->alGetSourcei(g_audio.slots[slot].source, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

void SYS_audio_set_volume(int slot, int hundredths_db) {
  settle_ahead();
  if (!slot_ok(slot)) return;
  float gain;
  if (hundredths_db >= 0)
    gain = 1.0f;
  else if (hundredths_db <= -10000)
    gain = 0.0f;
  else
    gain = (float)std::pow(10.0, hundredths_db / 2000.0);
  g_audio_al->alSourcef(g_audio.slots[slot].source, AL_GAIN, gain);
}

void SYS_audio_set_pitch(int slot, float ratio) {
  settle_ahead();
  if (!slot_ok(slot)) return;
  if (!(ratio > 0.0f)) ratio = 0.0f;  // also NaN
  if (ratio > 16.0f) ratio = 16.0f;
  g_audio_al->alSourcef(g_audio.slots[slot].source, AL_PITCH, ratio);
}
