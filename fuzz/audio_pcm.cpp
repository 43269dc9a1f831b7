// Sound samples come from files: loading any bytes as PCM in any declared
// format either refuses them or plays them into a finite mix.
//
// Input: byte 0 channel count, byte 1 sample width (8 or 16, else as given),
// bytes 2-3 sample rate (little-endian, times 4), byte 4 pitch (in 32nds),
// byte 5 level (negative hundredths of a decibel, times 50), byte 6 slot and
// looping flag; the rest are the samples.

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "platform/sys_audio.h"

namespace {
constexpr int SLOTS = 4;
constexpr int FRAMES = 512;
float s_mix[2 * FRAMES];
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool s_open = SYS_audio_open_loopback(SLOTS, 44100);
  if (!s_open || size < 7) return 0;
  const int  channels = data[0] % 4;
  const int  bits     = data[1] < 128 ? 8 : data[1] < 250 ? 16 : data[1] - 230;
  const int  rate     = (data[2] | (data[3] << 8)) * 4;
  const int  slot     = data[6] % SLOTS;
  const bool loop     = data[6] & 0x80;
  if (SYS_audio_load(slot, data + 7, size - 7, channels, bits, rate)) {
    SYS_audio_set_pitch(slot, data[4] / 32.0f);
    SYS_audio_set_volume(slot, -50 * data[5]);
    SYS_audio_play(slot, loop);
  }
  SYS_audio_render(s_mix, FRAMES);
  // Full-scale samples on every slot at full level add up to SLOTS; the
  // resampler's interpolation may ring past full scale on a sharp edge
  // (a full-scale square wave at a shifted pitch), so allow it twice that.
  for (float v : s_mix)
    if (!std::isfinite(v) || std::fabs(v) > 2.0f * SLOTS) __builtin_trap();
  return 0;
}
