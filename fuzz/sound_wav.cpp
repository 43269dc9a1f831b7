// Sound files come from aircraft folders and network requests: any bytes
// are either refused with one of the loader's fatal alerts or read within
// the file and loaded into a slot that then plays into a finite mix.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "devices/sound_local.h"
#include "fuzz_support.h"
#include "platform/sys_audio.h"

namespace {
constexpr int WAV_FRAMES = 256;
float         s_wav_mix[2 * WAV_FRAMES];
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool s_open = SYS_audio_open_loopback(1, 44100);
  if (!s_open) return 0;
  // A copy of exactly 'size' bytes, so that any read past the end is caught.
  std::string    bytes((const char*)data, size);
  wave_fmt_type  fmt;
  const uint8_t* pcm   = nullptr;
  uint32_t       count = 0;
  inf_snd.open_memory((const uint8_t*)bytes.data(), bytes.size());
  try {
    SOUND_read_wav("fuzz.wav", &fmt, &pcm, &count);
  } catch (const FuzzAlert&) {
    inf_snd.close();
    return 0;
  }
  // What the reader hands on lies inside the file.
  if (count == 0 || pcm < (const uint8_t*)bytes.data() ||
      pcm + count > (const uint8_t*)bytes.data() + bytes.size() || fmt.wFormatTag != 1 ||
      fmt.nSamplesPerSec != 22050)
    __builtin_trap();
  if (SYS_audio_load(0, pcm, count, fmt.nChannels, fmt.wBitsPerSample, (int)fmt.nSamplesPerSec)) {
    SYS_audio_set_pitch(0, 1.5f);
    SYS_audio_set_volume(0, -600);  // half level: room for the resampler's overshoot
    SYS_audio_play(0, true);
  }
  inf_snd.close();
  SYS_audio_render(s_wav_mix, WAV_FRAMES);
  for (float v : s_wav_mix)
    if (!std::isfinite(v) || std::fabs(v) > 1.01f) __builtin_trap();
  return 0;
}
