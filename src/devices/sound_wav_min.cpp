// sound_wav_min.cpp -- the least sound loader: one WAV file read into a
// sound slot, checked the way the sound engine will need it.
// Runs: main thread, at start-up (radio chatter) and when an aircraft loads.
// Reads: app_path, wav_path, veh[0].path.  Writes: soun.slot.

#include "devices/sound.h"

#include <cstring>

#include "core/IO_UTILS.h"
#include "core/hl_text.h"
#include "core/hl_types.h"
#include "core/mem_map.h"
#include "platform/sys_platform.h"
#include "shell/hl_alert.h"

static uint32_t le32(const unsigned char* p) {
  return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}
static uint16_t le16(const unsigned char* p) { return (uint16_t)(p[0] | (p[1] << 8)); }

void SOUND_read_wav(const unsigned char* data, size_t size, const std::string& path, sound_slot_struct* out) {
  if (size < 12 || memcmp(data, "RIFF", 4) != 0)
    __MACIBM_alert(0, "This is not a RIFF file.", path, "", "", 3, "sound", __LINE__);
  if (memcmp(data + 8, "WAVE", 4) != 0)
    __MACIBM_alert(0, "This is not a WAVE file.", path, "", "", 3, "sound", __LINE__);

  // Walk the chunks; a chunk whose stated size runs past the file is cut at
  // its end, so nothing is read outside the data.
  const unsigned char* fmt      = nullptr;
  size_t               fmt_size = 0;
  const unsigned char* pcm      = nullptr;
  size_t               pcm_size = 0;
  size_t               at       = 12;
  while (size - at >= 8) {
    const unsigned char* id     = data + at;
    const size_t         stated = le32(data + at + 4);
    const size_t         avail  = size - at - 8;
    const size_t         body   = stated < avail ? stated : avail;
    if (!fmt && memcmp(id, "fmt ", 4) == 0) {
      fmt      = data + at + 8;
      fmt_size = body;
    } else if (!pcm && memcmp(id, "data", 4) == 0) {
      pcm      = data + at + 8;
      pcm_size = body;
    }
    if (stated >= avail) break;
    at += 8 + stated + (stated & 1);  // chunks are padded to even sizes
    if (at > size) break;
  }

  if (!fmt || fmt_size < 16)
    __MACIBM_alert(0, "WAVE file has no fmt chunk.", path, "", "", 3, "sound", __LINE__);
  if (le16(fmt) != 1)
    __MACIBM_alert(0, "The sound file is not a PCM file!", path, "", "", 3, "sound", __LINE__);
  if (le32(fmt + 4) != (uint32_t)SOUND_RATE_HZ)
    __MACIBM_alert(0,
                   "This sound is not saved at 22050 hz! WAVs must be saved at 22050 hz! Open this sound with any "
                   "sound editing program and save it with a frequency of 22050 hz!",
                   path, "", "", 3, "sound", __LINE__);
  if (!pcm) __MACIBM_alert(0, "WAVE file has no data chunk.", path, "", "", 3, "sound", __LINE__);

  out->path     = path;
  out->channels = le16(fmt + 2);
  out->bits     = le16(fmt + 14);
  out->rate_hz  = SOUND_RATE_HZ;
  out->pcm.assign(pcm, pcm + pcm_size);
}

void soun_class::SOUND_fill_buffer(int n, const std::string& folder, const std::string& name) {
  if (n < 0 || n >= SOUND_SLOTS)
    __MACIBM_alert(0, "checkrange  sound  out of range!", std::to_string(n), "", "", 3, "sound", __LINE__);

  std::string file;
  if (n >= 121 && n <= 221) {
    file = app_path + name;
  } else {
    // The user's aircraft may bring its own version of the sound, in the
    // "sounds" folder beside its aircraft file.
    if (veh[0].path[0]) {
      std::string own = std::string(veh[0].path, TEXT_len(veh[0].path));
      set_dir_chars(own);
      strip_to_path(own);
      own += "sounds/" + folder + name;
      if (SYS_is_file(SYS_map_path(own.c_str()).c_str())) file = own;
    }
    if (file.empty()) file = wav_path + folder + name;
  }
  const std::string mapped = SYS_map_path(file.c_str());

  unsigned char* begin = nullptr;
  TolvMappedFile map(mapped.c_str(), &begin);
  if (!begin) __MACIBM_alert(0, "Cannot open a certain sound file!", file, "", "", 3, "sound", __LINE__);
  SOUND_read_wav(map.begin(), map.size(), mapped, &slot[n]);
}
