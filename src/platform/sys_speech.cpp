// sys_speech.cpp -- the speaking voice over espeak-ng, played on an OpenAL
// source of its own.
// Runs: the calls on the main thread; synthesis on this module's thread,
// which also queues the sound it makes on the voice's source.
// Reads and writes no global record.
//
// A text is synthesized in pieces of about a fifth of a second, each queued
// on the source as soon as it is made, so that speech starts before the
// whole text is synthesized. Every text gets a new generation number; a
// piece of an older generation is thrown away, and synthesis of an older
// text stops at its next piece. The lock below guards the shared fields and
// every call on the voice's source, so the main thread can silence the voice
// at once while the thread queues.

#include "platform/sys_speech.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/sys_audio.h"
#include "platform/sys_sound_local.h"
#include "platform/sys_test_seams.h"

namespace {

// Frames of one piece queued on the source (at the synthesizer's rate).
constexpr int PIECE_FRAMES = 4096;
// How much sound the synthesizer hands over per callback, milliseconds.
constexpr int SYNTH_BLOCK_MS = 50;
// The voice: espeak-ng's American English, at its normal rate.
constexpr const char* VOICE_NAME          = "en-us";
constexpr const char* VOICE_NAME_FALLBACK = "en";

// Lives from SYS_speech_open to SYS_speech_close.
struct SpeechState {
  bool        ready = false;
  std::thread worker;

  std::mutex              lock;
  std::condition_variable wake;  // the thread waits for a text or the end
  std::condition_variable idle;  // tests wait for synthesis to finish
  // Guarded by 'lock':
  std::string         pending;             // UTF-8 text not yet started
  bool                has_pending  = false;
  bool                synthesizing = false;
  bool                quit         = false;
  ALuint              source       = 0;
  std::vector<ALuint> spare;               // buffers not on the source
  std::deque<ALuint>  queued;              // buffers on the source, oldest first
  std::vector<ALuint> buffers;             // every buffer made, for the end
  int64_t             frames_queued = 0;   // of the current text
  bool                test_hold     = false;  // tests: the thread waits after each piece

  std::atomic<uint32_t> generation{0};

  // The thread's own:
  uint32_t             synth_generation = 0;
  std::vector<int16_t> piece;  // stereo, interleaved
};

// Never destroyed: a process that ends without SYS_speech_close must not
// destroy a running thread.
SpeechState& g_speech = *new SpeechState;

// The sound library (the device's, taken when the voice starts on it) and
// the synthesizer (taken by its load). Each is written before the threads
// that read it start, or before they are joined.
const SysOpenAl* g_speech_al = nullptr;
const SysEspeak* g_speech_es = nullptr;

// The synthesizer is loaded once per process and kept: espeak-ng does not
// come back from being shut down and started again within one process.
bool s_synth_loaded = false;
int  s_synth_rate   = 0;

// Under the lock: stops the source and takes every buffer off it.
void silence_locked() {
  if (!g_speech.source) return;
  g_speech_al->alSourceStop(g_speech.source);
  g_speech_al->alSourcei(g_speech.source, AL_BUFFER, 0);
  for (ALuint b : g_speech.queued) g_speech.spare.push_back(b);
  g_speech.queued.clear();
  g_speech_al->alGetError();
}

// Queues the thread's piece on the source. False when a newer text has come
// (the piece is dropped and synthesis should stop).
bool queue_piece() {
  std::unique_lock<std::mutex> l(g_speech.lock);
  if (g_speech.generation.load() != g_speech.synth_generation) {
    g_speech.piece.clear();
    return false;
  }
  if (g_speech.piece.empty()) return true;

  // Take back what has played. A source that ran dry has played all it
  // held, and must lose it before it starts again or it would replay it.
  ALint done = 0;
  g_speech_al->alGetSourcei(g_speech.source, AL_BUFFERS_PROCESSED, &done);
  for (ALint i = 0; i < done && !g_speech.queued.empty(); i++) {
    ALuint b = g_speech.queued.front();
    g_speech_al->alSourceUnqueueBuffers(g_speech.source, 1, &b);
    g_speech.queued.pop_front();
    g_speech.spare.push_back(b);
  }
  ALuint buf = 0;
  if (!g_speech.spare.empty()) {
    buf = g_speech.spare.back();
    g_speech.spare.pop_back();
  } else {
    g_speech_al->alGetError();
    g_speech_al->alGenBuffers(1, &buf);
    if (g_speech_al->alGetError() != AL_NO_ERROR) {
      g_speech.piece.clear();
      return true;  // out of buffers: this piece goes unheard
    }
    g_speech.buffers.push_back(buf);
  }
  g_speech_al->alBufferData(buf, AL_FORMAT_STEREO16, g_speech.piece.data(), (ALsizei)(g_speech.piece.size() * 2),
               s_synth_rate);
  g_speech_al->alSourceQueueBuffers(g_speech.source, 1, &buf);
  g_speech.queued.push_back(buf);
  g_speech.frames_queued += (int64_t)g_speech.piece.size() / 2;
  ALint state = AL_STOPPED;
  g_speech_al->alGetSourcei(g_speech.source, AL_SOURCE_STATE, &state);
  if (state != AL_PLAYING) g_speech_al->alSourcePlay(g_speech.source);
  g_speech_al->alGetError();
  g_speech.piece.clear();
  g_speech.wake.wait(l, [] { return !g_speech.test_hold || g_speech.quit; });
  return true;
}

// espeak-ng hands over each block of samples it makes (mono); a non-zero
// answer stops the synthesis.
int synth_callback(short* wav, int count, espeak_EVENT* events) {
  (void)events;
  if (g_speech.generation.load() != g_speech.synth_generation) return 1;
  if (!wav || count <= 0) return 0;
  for (int i = 0; i < count; i++) {
    g_speech.piece.push_back(wav[i]);  // the same on both sides
    g_speech.piece.push_back(wav[i]);
  }
  if ((int)g_speech.piece.size() >= 2 * PIECE_FRAMES && !queue_piece()) return 1;
  return 0;
}

void worker_main() {
  std::unique_lock<std::mutex> l(g_speech.lock);
  for (;;) {
    g_speech.wake.wait(l, [] { return g_speech.quit || g_speech.has_pending; });
    if (g_speech.quit) break;
    std::string text          = std::move(g_speech.pending);
    g_speech.pending.clear();
    g_speech.has_pending      = false;
    g_speech.synthesizing     = true;
    g_speech.synth_generation = g_speech.generation.load();
    g_speech.frames_queued    = 0;
    l.unlock();

    g_speech.piece.clear();
    g_speech_es->espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
    queue_piece();  // the last, short piece

    l.lock();
    g_speech.synthesizing = false;
    g_speech.idle.notify_all();
  }
}

bool load_synth() {
  if (s_synth_loaded) return true;
  std::string why;
  g_speech_es = SYS_espeak_load(&why);
  if (!g_speech_es) {
    std::fprintf(stderr, "SYS_speech_open: %s\n", why.c_str());
    return false;
  }
  g_speech_es->espeak_ng_InitializePath(nullptr);
  espeak_ng_ERROR_CONTEXT context = nullptr;
  if (g_speech_es->espeak_ng_Initialize(&context) != ENS_OK) {
    g_speech_es->espeak_ng_ClearErrorContext(&context);
    return false;
  }
  if (g_speech_es->espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, SYNTH_BLOCK_MS, nullptr) != ENS_OK)
    return false;
  if (g_speech_es->espeak_ng_SetVoiceByName(VOICE_NAME) != ENS_OK &&
      g_speech_es->espeak_ng_SetVoiceByName(VOICE_NAME_FALLBACK) != ENS_OK)
    return false;
  g_speech_es->espeak_SetSynthCallback(synth_callback);
  s_synth_rate = g_speech_es->espeak_ng_GetSampleRate();
  if (s_synth_rate <= 0) return false;
  s_synth_loaded = true;
  return true;
}

// A load begun ahead (SYS_speech_load_ahead) runs load_synth on a thread of
// its own; the synthesizer's state is the main thread's again once it is
// joined. Only the main thread reads or changes this handle.
std::thread s_synth_ahead;
bool        s_synth_ahead_failed = false;  // the load ahead was this open's try, and failed

// Joins a load begun ahead; true when there was one.
bool settle_synth_ahead() {
  if (!s_synth_ahead.joinable()) return false;
  s_synth_ahead.join();
  return true;
}
void settle_synth_ahead_at_exit() { settle_synth_ahead(); }

// Texts come as ISO 8859-1 bytes; the synthesizer reads UTF-8.
std::string latin1_to_utf8(const char* text) {
  std::string out;
  for (const unsigned char* p = (const unsigned char*)text; *p; p++) {
    if (*p < 0x80) {
      out += (char)*p;
    } else {
      out += (char)(0xC0 | (*p >> 6));
      out += (char)(0x80 | (*p & 0x3F));
    }
  }
  return out;
}

}  // namespace

void SYS_speech_load_ahead() {
  if (s_synth_loaded || s_synth_ahead.joinable()) return;
  // A process that ends before the voice starts waits for the load on the
  // way out, before the synthesizer's library is torn down.
  static const bool registered = (std::atexit(settle_synth_ahead_at_exit), true);
  (void)registered;
  s_synth_ahead_failed = false;
  s_synth_ahead        = std::thread([] { s_synth_ahead_failed = !load_synth(); });
}

bool SYS_speech_open() {
  // A load begun ahead that failed counts as this open's load.
  if (settle_synth_ahead() && s_synth_ahead_failed) return false;
  if (g_speech.ready) return true;
  if (SYS_audio_device() == SYS_AUDIO_CLOSED) return false;
  if (!load_synth()) return false;
  // An open device has the sound library loaded.
  g_speech_al = SYS_openal();
  if (!g_speech_al) return false;

  g_speech_al->alGetError();
  ALuint source = 0;
  g_speech_al->alGenSources(1, &source);
  if (g_speech_al->alGetError() != AL_NO_ERROR) return false;
  g_speech_al->alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
  g_speech_al->alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
  g_speech_al->alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
  if (g_speech_al->alIsExtensionPresent("AL_SOFT_direct_channels"))
    g_speech_al->alSourcei(source, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
  g_speech_al->alGetError();

  g_speech.source       = source;
  g_speech.quit         = false;
  g_speech.has_pending  = false;
  g_speech.synthesizing = false;
  g_speech.worker       = std::thread(worker_main);
  g_speech.ready        = true;
  return true;
}

void SYS_speech_close() {
  settle_synth_ahead();
  if (!g_speech.ready) return;
  {
    std::lock_guard<std::mutex> l(g_speech.lock);
    g_speech.quit = true;
    g_speech.generation++;
    silence_locked();
  }
  g_speech.wake.notify_one();
  g_speech.worker.join();
  g_speech_al->alSourcei(g_speech.source, AL_BUFFER, 0);
  g_speech_al->alDeleteSources(1, &g_speech.source);
  if (!g_speech.buffers.empty())
    g_speech_al->alDeleteBuffers((ALsizei)g_speech.buffers.size(), g_speech.buffers.data());
  g_speech_al->alGetError();
  g_speech.source = 0;
  g_speech.buffers.clear();
  g_speech.spare.clear();
  g_speech.queued.clear();
  g_speech.pending.clear();
  g_speech.has_pending   = false;
  g_speech.frames_queued = 0;
  g_speech.test_hold     = false;
  g_speech.ready         = false;
}

bool SYS_speech_ready() { return g_speech.ready; }

void SYS_speech_say(const char* latin1_text) {
  if (!g_speech.ready) return;
  std::string text = latin1_to_utf8(latin1_text ? latin1_text : "");
  {
    std::lock_guard<std::mutex> l(g_speech.lock);
    g_speech.generation++;
    silence_locked();
    g_speech.has_pending = !text.empty();
    g_speech.pending     = std::move(text);
    g_speech.frames_queued = 0;
  }
  g_speech.wake.notify_one();
}

void SYS_speech_stop() {
  if (!g_speech.ready) return;
  std::lock_guard<std::mutex> l(g_speech.lock);
  g_speech.generation++;
  silence_locked();
  g_speech.has_pending = false;
  g_speech.pending.clear();
}

bool SYS_speech_busy() {
  if (!g_speech.ready) return false;
  std::lock_guard<std::mutex> l(g_speech.lock);
  if (g_speech.has_pending || g_speech.synthesizing) return true;
  ALint state = AL_STOPPED;
  g_speech_al->alGetSourcei(g_speech.source, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

// ---------------------------------------------------------------------------
// Test seams
// ---------------------------------------------------------------------------

bool SYS_test_speech_wait_synthesized(int timeout_ms) {
  if (!g_speech.ready) return true;
  std::unique_lock<std::mutex> l(g_speech.lock);
  return g_speech.idle.wait_for(l, std::chrono::milliseconds(timeout_ms),
                                [] { return !g_speech.has_pending && !g_speech.synthesizing; });
}

void SYS_test_speech_hold(bool on) {
  {
    std::lock_guard<std::mutex> l(g_speech.lock);
    g_speech.test_hold = on;
  }
  g_speech.wake.notify_all();
}

double SYS_test_speech_queued_sec() {
  if (!g_speech.ready || s_synth_rate <= 0) return 0.0;
  std::lock_guard<std::mutex> l(g_speech.lock);
  return (double)g_speech.frames_queued / s_synth_rate;
}
