// sound_test_support.h -- what the sound tests share: WAV files made in
// memory, the sound engine on the loopback device (deterministic, faster
// than real time), and measures of the mix.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/IO_UTILS.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_veh.h"
#include "devices/sound.h"
#include "devices/sound_local.h"
#include "platform/sys_audio.h"
#include "platform/sys_platform.h"
#include "support/test_support.h"

namespace snd_test {

constexpr int    MIX = 44100;  // the loopback device's mix rate
constexpr double PI  = 3.14159265358979323846;

inline void put16(std::string& s, uint32_t v) {
  s += (char)(v & 0xff);
  s += (char)((v >> 8) & 0xff);
}
inline void put32(std::string& s, uint32_t v) {
  put16(s, v & 0xffff);
  put16(s, v >> 16);
}

// PCM samples of a sine: 16-bit signed or 8-bit unsigned, 1 or 2 channels.
inline std::string sine_pcm(double hz, double seconds, double amp, int channels, int bits, int rate = 22050) {
  std::string out;
  const int   frames = (int)std::lround(rate * seconds);
  for (int f = 0; f < frames; f++) {
    const double v = amp * std::sin(2 * PI * hz * f / rate);
    for (int c = 0; c < channels; c++) {
      if (bits == 8)
        out += (char)(uint8_t)std::lround(128 + 127 * v);
      else
        put16(out, (uint16_t)(int16_t)std::lround(32767 * v));
    }
  }
  return out;
}

// A RIFF WAVE file: the 16-byte fmt body, then any 'between' bytes (other
// chunks), then the data chunk.
inline std::string wav(const std::string& pcm, int channels = 1, int bits = 16, uint32_t rate = 22050,
                       uint16_t tag = 1, const std::string& between = "") {
  std::string fmt;
  put16(fmt, tag);
  put16(fmt, channels);
  put32(fmt, rate);
  put32(fmt, rate * channels * bits / 8);
  put16(fmt, channels * bits / 8);
  put16(fmt, bits);
  std::string f = "RIFF";
  put32(f, (uint32_t)(4 + 8 + fmt.size() + between.size() + 8 + pcm.size()));
  f += "WAVEfmt ";
  put32(f, (uint32_t)fmt.size());
  f += fmt;
  f += between;
  f += "data";
  put32(f, (uint32_t)pcm.size());
  f += pcm;
  return f;
}

// The mix of the next 'seconds', interleaved stereo.
inline std::vector<float> render(double seconds) {
  std::vector<float> out(2 * (size_t)std::lround(seconds * MIX));
  EXPECT_TRUE(SYS_audio_render(out.data(), (int)(out.size() / 2)));
  return out;
}

inline double rms(const std::vector<float>& mix, int side, double from_s = 0, double to_s = 1e9) {
  const size_t n = mix.size() / 2;
  const size_t a = std::min(n, (size_t)(from_s * MIX)), b = std::min(n, (size_t)(to_s * MIX));
  double       sq = 0;
  for (size_t i = a; i < b; i++) sq += (double)mix[2 * i + side] * mix[2 * i + side];
  return b > a ? std::sqrt(sq / (b - a)) : 0.0;
}

// Frequency of the left side from its sign changes.
inline double frequency(const std::vector<float>& mix) {
  int          crossings = 0;
  const size_t n         = mix.size() / 2;
  for (size_t i = 1; i < n; i++)
    if ((mix[2 * i - 2] < 0) != (mix[2 * i] < 0)) crossings++;
  return crossings / 2.0 / ((double)n / MIX);
}

// The engine on the loopback device, flying in the cockpit view: sound and
// speech switches on, master volume 1, no headset, a 50 Hz frame. The
// program's folder is a fresh temporary folder.
struct SoundFixture : ::testing::Test {
  TestTempDir dir;

  void SetUp() override {
    set_resource_paths(dir.path().c_str());
    set_unit_factors();
    clear_acf(0);
    clear_flt(0);
    mnw.top_win       = 0;
    mnw.paused        = 0;
    mnw.headset_on    = 0;
    mnw.vol_rat       = 1.0f;
    mnw.prd_FM        = 0.02f;
    mnw.real_time     = 100.0f;
    mnw.totl_time     = 100.0f;
    ren.view_type_act = 1500;  // the forward cockpit view
    ren.wpn_to_track  = -1;
    SOUND_test_use_loopback(MIX);
    mnw.sound_avail = mnw.sound_on = soun.SOUND_init();
    ASSERT_EQ(mnw.sound_avail, 1);
    ASSERT_EQ(SYS_audio_device(), SYS_AUDIO_LOOPBACK);
  }
  void TearDown() override {
    SOUND_test_record(false);
    soun.SOUND_stop();
    soun.SOUND_close();
    SOUND_test_use_loopback(0);
    mnw.sound_avail = mnw.sound_on = mnw.voice_avail = mnw.voice_on = 0;
  }

  // Writes 'bytes' as the default sound folder's <dir>/<file> and loads it
  // into 'slot'.
  void load(int slot, const std::string& bytes, const std::string& dir = "systems:",
            const std::string& file = "test.wav") {
    std::string sub = dir;
    for (char& c : sub)
      if (c == ':') c = '/';
    this->dir.write("Resources/sounds/" + sub + file, bytes);
    soun.SOUND_fill_buffer(slot, dir, file);
  }
};

}  // namespace snd_test
