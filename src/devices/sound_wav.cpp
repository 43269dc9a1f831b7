// sound_wav.cpp -- sound files: finding a slot's WAV file (the aircraft's own
// "sounds:" folder first), reading it as RIFF WAVE and loading its samples
// into the slot's voice.
// Runs: main thread, when the user's aircraft loads (slots 0 to 72 and 222),
// at start-up (radio chatter, 73 to 120) and while flying (network and
// recorder sounds, 121 to 221).
// Reads: veh[0].path, veh[0].name, app_path, wav_path.  Writes: soun (the
// slot's tables), inf_snd, the progress screen.
//
// The reader does not walk chunks by their sizes: it scans the bytes for the
// tags "RIFF", "WAVE" and "fmt " in turn, reads the fmt body, scans on for
// "data" and takes that many sample bytes. Whatever lies before and between
// the tags is skipped, so "data" inside a LIST chunk is taken as the data
// tag. The file is mapped, and the samples go from the mapping straight to
// the voice; no read ever passes the file's end.

#include <cstring>

#include "core/IO_UTILS.h"
#include "core/hl_string.h"
#include "core/hl_text.h"
#include "core/hl_types.h"
#include "devices/sound.h"
#include "devices/sound_local.h"
#include "platform/sys_audio.h"
#include "platform/sys_platform.h"
#include "core/hl_alert.h"

// ---------------------------------------------------------------------------
// inf_snd
// ---------------------------------------------------------------------------

snd_in_class inf_snd;

snd_in_class::snd_in_class() : mMap(nullptr, nullptr) {}

// The sounds are PCM at 22050 Hz, at most some 88 kB a second (16-bit
// stereo): 64 MiB is over 12 minutes of sound, far past any engine loop or
// chatter file. A larger file is refused from its size before it is mapped.
static constexpr size_t WAV_FILE_MAX_BYTES = 64u << 20;

// Inside a SoundLoadBatch the files go into one range: 16 MiB holds every
// sound file of the aircraft and the chatter (a batch that reads more starts
// the range again when it is full; a larger file is mapped on its own).
static int              s_wav_batches = 0;
static SysMapArena      s_wav_arena;
static constexpr size_t WAV_ARENA_BYTES = 16u << 20;

SoundLoadBatch::SoundLoadBatch() { ++s_wav_batches; }
SoundLoadBatch::~SoundLoadBatch() {
  if (--s_wav_batches != 0) return;
  // A file still open (none after a slot's load) keeps the range mapped
  // until the next batch's end.
  SYS_map_arena_release(&s_wav_arena);
}

void snd_in_class::open(const std::string& sys_path) {
  close();
  const unsigned char* b = s_wav_batches ? mMap.retry_in(&s_wav_arena, WAV_ARENA_BYTES, sys_path.c_str(), WAV_FILE_MAX_BYTES)
                                         : mMap.retry(sys_path.c_str(), WAV_FILE_MAX_BYTES);
  if (b) {
    mAt  = b;
    mEnd = mMap.end();
  } else if (mMap.too_large()) {
    IO_log_too_large("inf_snd", sys_path, (long long)mMap.too_large(), (long long)WAV_FILE_MAX_BYTES);
    return;  // the stream stays failed
  } else if (!SYS_is_file(sys_path.c_str())) {
    return;  // missing, or a folder: the stream stays failed
  }
  // (An empty file maps to nothing but opens: it has no bytes to read.)
  mOpen = mGood = true;
}

void snd_in_class::open_memory(const uint8_t* data, size_t size) {
  close();
  mAt   = data;
  mEnd  = data ? data + size : data;
  mOpen = mGood = true;
}

void snd_in_class::close() {
  mMap.retry(nullptr);
  mAt = mEnd = nullptr;
  mOpen = mGood = false;
}

bool snd_in_class::get(uint8_t* c) {
  if (!mGood || mAt == mEnd) {
    mGood = false;
    return false;
  }
  *c = *mAt++;
  return true;
}

const uint8_t* snd_in_class::take(size_t n) {
  if (!mGood || (size_t)(mEnd - mAt) < n) {
    mGood = false;
    return nullptr;
  }
  const uint8_t* p = mAt;
  mAt += n;
  return p;
}

// ---------------------------------------------------------------------------
// Finding the file
// ---------------------------------------------------------------------------

bool UTIL_find4(char c1, char c2, char c3, char c4) {
  // The last four bytes read, oldest first.
  uint8_t r[4] = {0, 0, 0, 0};
  const uint8_t want[4] = {(uint8_t)c1, (uint8_t)c2, (uint8_t)c3, (uint8_t)c4};
  while (std::memcmp(r, want, 4) != 0 && inf_snd.good()) {
    r[0] = r[1];
    r[1] = r[2];
    r[2] = r[3];
    if (!inf_snd.get(&r[3])) return false;
  }
  return inf_snd.good() && std::memcmp(r, want, 4) == 0;
}

void UTIL_try_path(int en, const std::string& dir, const std::string& file, std::string& path) {
  // 1. The engine, propeller and starter slots have fixed names in the
  // aircraft's folder: engn1.wav to engn8.wav, prop1.wav ..., star1.wav ...
  std::string cus_file = file;
  if (en >= 0 && en <= 23) {
    static const char* const stem[3] = {"engn", "prop", "star"};
    cus_file = std::string(stem[en / 8]) + (char)('1' + en % 8) + ".wav";
  }

  // 2. The aircraft's folder: up to its last separator (not counting the
  // first character), or only the first character when there is none.
  const std::string acf_path(veh[0].path, TEXT_len(veh[0].path));
  path.clear();
  for (size_t i = acf_path.size(); i-- > 1;) {
    const char c = acf_path[i];
    if (c == ':' || c == '/' || c == '\\') {
      path = acf_path.substr(0, i + 1);
      break;
    }
  }
  if (path.empty()) path = acf_path.substr(0, 1);

  // 3 to 5. sounds:<dir><aircraft file less its extension> <file>
  path += "sounds:";
  path += dir;
  path.append(veh[0].name, TEXT_len(veh[0].name));
  if (path.size() > 4) path.resize(path.size() - 4);
  path += " ";
  path += cus_file;

  // 6, 7.
  set_dir_chars(path);
  inf_snd.clear();
  inf_snd.open(SYS_map_path(path.c_str()));
}

// ---------------------------------------------------------------------------
// Reading the file
// ---------------------------------------------------------------------------

static uint16_t le16(const uint8_t* p) { return (uint16_t)(p[0] | (p[1] << 8)); }
static uint32_t le32(const uint8_t* p) {
  return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}

// While SOUND_fill_buffer_refusing runs, a file that breaks a rule ends its
// own load instead of the program: the fatal sites throw this.
struct wav_refused {
  std::string what;
};
static bool wav_refusing = false;

[[noreturn]] static void wav_fault(const char* what, const std::string& path, int line) {
  if (wav_refusing) throw wav_refused{what};
  __MACIBM_alert(0, what, path, "", "", ALERT_FATAL, "sound", line);
  SYS_exit_now(1);  // a fatal alert does not return
}

void SOUND_read_wav(const std::string& path, wave_fmt_type* Format, const uint8_t** pcm, uint32_t* bytes) {
  // 5 to 7.
  if (!UTIL_find4('R', 'I', 'F', 'F')) wav_fault("This is not a RIFF file.", path, __LINE__);
  if (!UTIL_find4('W', 'A', 'V', 'E')) wav_fault("This is not a WAVE file.", path, __LINE__);
  if (!UTIL_find4('f', 'm', 't', ' ')) wav_fault("WAVE file has no fmt chunk.", path, __LINE__);

  // 8, 9. The fmt body: its first 18 bytes are the record; a longer body's
  // rest is skipped, a shorter one leaves the fields it does not reach 0.
  const uint8_t* size_bytes = inf_snd.take(4);
  if (!size_bytes) wav_fault("Failed to read format size.", path, __LINE__);
  const uint32_t dwFmtSize = le32(size_bytes);
  const uint8_t* body      = inf_snd.take(dwFmtSize);
  if (!body) wav_fault("Failed to read format chunk opening sound.", path, __LINE__);
  uint8_t rec[sizeof(wave_fmt_type)] = {};
  std::memcpy(rec, body, dwFmtSize < sizeof rec ? dwFmtSize : sizeof rec);
  Format->wFormatTag      = le16(rec + offsetof(wave_fmt_type, wFormatTag));
  Format->nChannels       = le16(rec + offsetof(wave_fmt_type, nChannels));
  Format->nSamplesPerSec  = le32(rec + offsetof(wave_fmt_type, nSamplesPerSec));
  Format->nAvgBytesPerSec = le32(rec + offsetof(wave_fmt_type, nAvgBytesPerSec));
  Format->nBlockAlign     = le16(rec + offsetof(wave_fmt_type, nBlockAlign));
  Format->wBitsPerSample  = le16(rec + offsetof(wave_fmt_type, wBitsPerSample));
  Format->cbSize          = le16(rec + offsetof(wave_fmt_type, cbSize));

  // 10, 11.
  if (Format->wFormatTag != 1 && wav_refusing) wav_fault("The sound file is not a PCM file!", path, __LINE__);
  if (Format->nSamplesPerSec != (uint32_t)SOUND_RATE_HZ && wav_refusing)
    wav_fault("This sound is not saved at 22050 hz!", path, __LINE__);
  if (Format->wFormatTag != 1)
    __MACIBM_alert(0, "The sound file is not a PCM file!", "It must be!", "", path, ALERT_FATAL, "sound", __LINE__);
  if (Format->nSamplesPerSec != (uint32_t)SOUND_RATE_HZ)
    __MACIBM_alert(0,
                   "This sound is not saved at 22050 hz! WAVs must be saved at 22050 hz! Open this sound with any "
                   "sound editing program and save it with a frequency of 22050 hz!",
                   "In Windows, you can use SoundRecorder, which comes with windws and can be run from "
                   "START:PROGRAMS:ACCESSORIES. Mac users SoundEdit or SoundApp.",
                   "Notify the designer of this airplane that their sounds are not all saved at 22050 hz, like they "
                   "must be!",
                   path, ALERT_FATAL, "sound", __LINE__);

  // 12 to 14.
  if (!UTIL_find4('d', 'a', 't', 'a')) wav_fault("WAVE file has no data chunk.", path, __LINE__);
  const uint8_t* data_size = inf_snd.take(4);
  if (!data_size) wav_fault("Failed to read data size.", path, __LINE__);
  const uint32_t dwDataSize = le32(data_size);
  if (dwDataSize == 0) wav_fault("The sound-file data chunk has no data.", path, __LINE__);

  // 15, 16. The samples stay where they lie in the mapped file; a size that
  // runs past the file's end is refused without reading on.
  const uint8_t* samples = inf_snd.take(dwDataSize);
  if (!samples) wav_fault("Failed to read data chunk opening sound.", path, __LINE__);
  *pcm   = samples;
  *bytes = dwDataSize;
}

// ---------------------------------------------------------------------------
// Loading a slot
// ---------------------------------------------------------------------------

void soun_class::SOUND_fill_buffer(int snd_en, const std::string& dir, const std::string& file) {
  // 1, 2.
  if (snd_en % 50 == 0) MACIBM_showinit("Loading sound " + file + ".");
  snd_to_cha(snd_en);  // the slot check

  // 3, 4. Find and open the file; 'path' is the last path tried.
  std::string path;
  if (snd_en >= SOUND_NET_LO && snd_en <= SOUND_NET_HI) {
    path = app_path + file;
    // A name a peer sent that, after the program's folder, is too long for a
    // path is refused as a missing file is: the path's copy would raise its
    // fatal alert and end the program.
    if (wav_refusing && path.size() >= (size_t)C_TO_C_FIELD)
      wav_fault("Cannot open a certain sound file!", path, __LINE__);
    set_dir_chars(path);
    // The name comes from a network peer or a recorder file: one that leaves
    // the program's folder ("..", an absolute path) is not opened, and ends
    // the load as a missing file does.
    if (IO_check_rel_path(app_path.c_str(), file.c_str(), nullptr, 0)) {
      inf_snd.clear();
      inf_snd.open(SYS_map_path(path.c_str()));
    } else {
      inf_snd.close();
    }
  } else {
    UTIL_try_path(snd_en, dir, file, path);
    if (!inf_snd.good()) UTIL_try_path(snd_en, "", file, path);
    if (!inf_snd.good()) {
      path = wav_path + dir + file;
      set_dir_chars(path);
      inf_snd.clear();
      inf_snd.open(SYS_map_path(path.c_str()));
    }
  }
  if (!inf_snd.good()) wav_fault("Cannot open a certain sound file!", path, __LINE__);

  // 5 to 16.
  wave_fmt_type  Format;
  const uint8_t* pcm        = nullptr;
  uint32_t       dwDataSize = 0;
  SOUND_read_wav(path, &Format, &pcm, &dwDataSize);
  snd_buf[snd_en] = pcm;

  // 18 to 24. The samples go to the slot's voice, which replaces (and
  // silences) what the slot held; the channel count and sample width are the
  // file's. With no device at all there is no voice to fill, and the slot
  // only keeps its bookkeeping.
  if (ds_obj8 != SYS_AUDIO_CLOSED &&
      !SYS_audio_load(snd_en, pcm, dwDataSize, Format.nChannels, Format.wBitsPerSample, (int)Format.nSamplesPerSec)) {
    snd_buf[snd_en] = nullptr;
    inf_snd.close();
    if (wav_refusing) wav_fault("Direct Sound Buffer Creation Failed", path, __LINE__);
    __MACIBM_alert(0, "Direct Sound Buffer Creation Failed", "", "", "", ALERT_FATAL, "sound", __LINE__);
  }
  snd_buf[snd_en] = nullptr;
  inf_snd.close();  // 17, after the copy: the samples were read in place

  // 25, 26. A one-shot holds its channel for its byte count over the rate.
  buffer_inited[snd_en]  = 1;
  sound_duration[snd_en] = (float)dwDataSize / (float)Format.nSamplesPerSec;
}

bool soun_class::SOUND_fill_buffer_refusing(int snd_en, const std::string& file) {
  wav_refusing = true;
  bool ok      = true;
  try {
    SOUND_fill_buffer(snd_en, "", file);
  } catch (const wav_refused& r) {
    xer << "SOUND_fill_buffer_refusing: '" << file << "' is no sound we can play: " << r.what << "\n";
    xer.flush();
    inf_snd.close();
    ok = false;
  }
  wav_refusing = false;
  return ok;
}
