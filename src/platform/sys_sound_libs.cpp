// sys_sound_libs.cpp -- opens the sound library and the speech synthesizer
// at run time and takes their entries.
// Runs: any thread (see sys_sound_local.h). Reads and writes no global record.
//
// Linked, the two libraries and the five that only they bring (libsndio,
// libpcaudio, libsonic, libpulse-simple, libdl) were 7 of the 65 libraries
// loaded before main, 450 of its 7,647 symbol relocations and 3,376 of its
// 40,856 relative ones (LD_DEBUG=statistics); an empty program linked with
// the program's libraries took about 8 ms more CPU and 58 more page faults
// to start with them than without (300 alternated starts each, a loaded
// 8-core machine). The others they need (PulseAudio, ALSA, libsndfile and
// its codecs) come with SDL and are loaded before main all the same.

#include "platform/sys_sound_local.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdlib>
#include <mutex>

#include "platform/sys_test_seams.h"

namespace {

// The libraries by the names of the interface the headers describe (their
// ABI versions); the development files' pkg-config checks stand behind the
// headers at build time.
constexpr const char* OPENAL_LIBRARY = "libopenal.so.1";
constexpr const char* ESPEAK_LIBRARY = "libespeak-ng.so.1";

// One library's table and the outcome of its one open.
template <class Table>
struct SoundLib {
  std::once_flag    once;
  std::atomic<bool> ok{false};
  Table             table{};
  std::string       why;  // when not ok
  const char*       name = nullptr;  // tests: in place of the shipped name
};

// Never destroyed: a thread may still ask for a table while the process
// ends.
SoundLib<SysOpenAl>& g_openal = *new SoundLib<SysOpenAl>;
SoundLib<SysEspeak>& g_espeak = *new SoundLib<SysEspeak>;

// Takes one entry; false (and 'why' says which) when the library lacks it.
template <class F>
bool take(void* lib, const char* library, const char* entry, F* out, std::string* why) {
  *out = reinterpret_cast<F>(dlsym(lib, entry));
  if (*out) return true;
  *why = std::string("the library ") + library + " has no entry " + entry;
  return false;
}

// Opens the library; null (and 'why' says why) when it does not load. It is
// never closed: its threads and its teardown run to the end of the process.
void* open_library(const char* library, std::string* why) {
  void* lib = dlopen(library, RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    const char* err = dlerror();
    *why = std::string("the library ") + library + " did not load" + (err ? std::string(": ") + err : "");
  }
  return lib;
}

void open_openal(void (*at_exit)()) {
  SoundLib<SysOpenAl>& l = g_openal;
  const char* library = l.name ? l.name : OPENAL_LIBRARY;
  void* lib = open_library(library, &l.why);
  if (!lib) return;
  SysOpenAl& t = l.table;
  std::string* why = &l.why;
#define SYS_TAKE_AL(entry) take(lib, library, #entry, &t.entry, why)
  const bool all =
      SYS_TAKE_AL(alGetError) && SYS_TAKE_AL(alIsExtensionPresent) && SYS_TAKE_AL(alGetProcAddress) &&
      SYS_TAKE_AL(alGetInteger) && SYS_TAKE_AL(alDistanceModel) && SYS_TAKE_AL(alGenSources) &&
      SYS_TAKE_AL(alDeleteSources) && SYS_TAKE_AL(alGenBuffers) && SYS_TAKE_AL(alDeleteBuffers) &&
      SYS_TAKE_AL(alBufferData) && SYS_TAKE_AL(alSourcei) && SYS_TAKE_AL(alSourcef) && SYS_TAKE_AL(alSource3f) &&
      SYS_TAKE_AL(alGetSourcei) && SYS_TAKE_AL(alSourcePlay) && SYS_TAKE_AL(alSourceStop) &&
      SYS_TAKE_AL(alSourceQueueBuffers) && SYS_TAKE_AL(alSourceUnqueueBuffers) && SYS_TAKE_AL(alcOpenDevice) &&
      SYS_TAKE_AL(alcCloseDevice) && SYS_TAKE_AL(alcCreateContext) && SYS_TAKE_AL(alcDestroyContext) &&
      SYS_TAKE_AL(alcMakeContextCurrent) && SYS_TAKE_AL(alcGetString) && SYS_TAKE_AL(alcGetIntegerv) &&
      SYS_TAKE_AL(alcGetProcAddress);
#undef SYS_TAKE_AL
  if (!all) return;
  // Registered after the library's own teardown (its static objects'
  // destructors, registered as it loaded), so it runs before it.
  if (at_exit) std::atexit(at_exit);
  l.ok.store(true, std::memory_order_release);
}

void open_espeak() {
  SoundLib<SysEspeak>& l = g_espeak;
  const char* library = l.name ? l.name : ESPEAK_LIBRARY;
  void* lib = open_library(library, &l.why);
  if (!lib) return;
  SysEspeak& t = l.table;
  std::string* why = &l.why;
#define SYS_TAKE_ES(entry) take(lib, library, #entry, &t.entry, why)
  const bool all = SYS_TAKE_ES(espeak_ng_InitializePath) && SYS_TAKE_ES(espeak_ng_Initialize) &&
                   SYS_TAKE_ES(espeak_ng_ClearErrorContext) && SYS_TAKE_ES(espeak_ng_InitializeOutput) &&
                   SYS_TAKE_ES(espeak_ng_SetVoiceByName) && SYS_TAKE_ES(espeak_ng_GetSampleRate) &&
                   SYS_TAKE_ES(espeak_SetSynthCallback) && SYS_TAKE_ES(espeak_Synth);
#undef SYS_TAKE_ES
  if (all) l.ok.store(true, std::memory_order_release);
}

}  // namespace

const SysOpenAl* SYS_openal_load(std::string* why, void (*at_exit)()) {
  std::call_once(g_openal.once, open_openal, at_exit);
  if (g_openal.ok.load(std::memory_order_acquire)) return &g_openal.table;
  if (why) *why = g_openal.why;
  return nullptr;
}

const SysOpenAl* SYS_openal() {
  return g_openal.ok.load(std::memory_order_acquire) ? &g_openal.table : nullptr;
}

const SysEspeak* SYS_espeak_load(std::string* why) {
  std::call_once(g_espeak.once, open_espeak);
  if (g_espeak.ok.load(std::memory_order_acquire)) return &g_espeak.table;
  if (why) *why = g_espeak.why;
  return nullptr;
}

// ---------------------------------------------------------------------------
// Test seams
// ---------------------------------------------------------------------------

void SYS_test_set_sound_library_names(const char* openal, const char* espeak) {
  g_openal.name = openal;
  g_espeak.name = espeak;
}
