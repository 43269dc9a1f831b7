// The default sounds of the app folder (made at build time by
// tools/gen_sounds): every file a fixed slot loads is there, loads, and is
// fit to hear: not silent, not clipped, loops without a click at the seam,
// and keyed signals that free their channel when their gap ends.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "sound_test_support.h"

using namespace snd_test;

namespace {

struct DefaultSounds : SoundFixture {
  void SetUp() override {
    SoundFixture::SetUp();
    // The app folder lies beside the tests' folder in the build.
    const char*       env = std::getenv("KAVREL_APP_DIR");
    const std::string app = env ? std::string(env) + "/" : std::string(SYS_app_path()) + "../app/";
    if (!SYS_is_dir((app + "Resources/sounds/engine").c_str())) TEST_SKIP_OR_FAIL_IN_CI("no app folder in this build");
    wav_path = app + "Resources/sounds/";
  }
};

struct Sample {
  std::vector<double> x;  // -1 to 1
  int                 bits = 0;
};

// The samples of a default sound, read as the loader reads them.
Sample samples_of(const std::string& dir, const std::string& file) {
  std::string path = wav_path + dir + file;
  set_dir_chars(path);
  inf_snd.open(SYS_map_path(path.c_str()));
  wave_fmt_type  fmt;
  const uint8_t* pcm   = nullptr;
  uint32_t       bytes = 0;
  SOUND_read_wav(path, &fmt, &pcm, &bytes);
  Sample s;
  s.bits = fmt.wBitsPerSample;
  EXPECT_EQ(fmt.nChannels, 1) << file;
  for (uint32_t i = 0; i + fmt.wBitsPerSample / 8 <= bytes; i += fmt.wBitsPerSample / 8)
    s.x.push_back(s.bits == 8 ? (pcm[i] - 128) / 128.0 : (int16_t)(pcm[i] | (pcm[i + 1] << 8)) / 32768.0);
  inf_snd.close();
  return s;
}

struct Entry {
  int         slot;
  std::string dir, file;
};

std::vector<Entry> every_default_sound() {
  std::vector<Entry> all;
  for (const sound_file_struct& f : SOUND_fixed_files) all.push_back({f.slot, f.dir, f.file});
  for (int kind = 0; kind <= 8; kind++) {
    if (const char* f = SOUND_engine_file(kind)) all.push_back({0, "engine:", f});
    if (const char* f = SOUND_starter_file(kind)) all.push_back({16, "engine:", f});
    if (const char* f = SOUND_prop_file(kind)) all.push_back({8, "engine:", f});
  }
  return all;
}

}  // namespace

TEST_F(DefaultSounds, EverySlotsFileLoads) {
  for (const Entry& e : every_default_sound()) {
    soun.SOUND_fill_buffer(e.slot, e.dir, e.file);
    EXPECT_EQ(soun.buffer_inited[e.slot], 1) << e.file;
    EXPECT_GT(soun.sound_duration[e.slot], 0.0f) << e.file;
  }
}

TEST_F(DefaultSounds, FitToHear) {
  for (const Entry& e : every_default_sound()) {
    const Sample s = samples_of(e.dir, e.file);
    ASSERT_FALSE(s.x.empty()) << e.file;
    double sq = 0, pk = 0, step_max = 0;
    for (size_t i = 0; i < s.x.size(); i++) {
      sq += s.x[i] * s.x[i];
      pk = std::max(pk, std::fabs(s.x[i]));
      if (i) step_max = std::max(step_max, std::fabs(s.x[i] - s.x[i - 1]));
    }
    const double rms_db = 10 * std::log10(sq / s.x.size());
    EXPECT_GT(rms_db, -40) << e.file << " is nearly silent";
    EXPECT_LT(pk, 0.97) << e.file << " reaches full scale";
    if (soun.snd_loops[e.slot]) {
      // Around the loop the last sample flows into the first like any other
      // pair: no click each time round.
      EXPECT_LE(std::fabs(s.x.back() - s.x.front()), step_max) << e.file << " clicks at its seam";
      EXPECT_GE(s.x.size(), 22050u) << e.file << " loops too short to hide its repeat";
    } else {
      // One-shots start and end quietly.
      EXPECT_LT(std::fabs(s.x.front()), 0.05) << e.file;
      EXPECT_LT(std::fabs(s.x.back()), 0.05) << e.file;
    }
  }
}

TEST_F(DefaultSounds, KeyedSignalsRepeatOnTime) {
  // A one-shot holds its channel for its byte count over 22050 s: the keyed
  // signals are 8-bit, so that time is their length, gap included.
  struct Case {
    const char* file;
    double      period_s;  // tone and gap
    double      tone_s;
  } cases[] = {
      {"mdot.wav", 0.2, 0.1},       {"mdas.wav", 0.4, 0.3},         {"dash_OUTER.WAV", 0.5, 0.375},
      {"dot_INNER.WAV", 0.167, 0.083}, {"dot_MIDDLE.WAV", 0.16, 0.1}, {"dash_MIDDLE.WAV", 0.36, 0.3},
  };
  for (const Case& c : cases) {
    soun.SOUND_fill_buffer(65, "systems:", c.file);
    EXPECT_NEAR(soun.sound_duration[65], c.period_s, 0.001) << c.file;
    const Sample s = samples_of("systems:", c.file);
    EXPECT_EQ(s.bits, 8) << c.file;
    size_t last_loud = 0;
    for (size_t i = 0; i < s.x.size(); i++)
      if (std::fabs(s.x[i]) > 0.05) last_loud = i;
    EXPECT_NEAR(last_loud / 22050.0, c.tone_s, 0.005) << c.file;
  }
  // The piston starter repeats back to back while engaged.
  soun.SOUND_fill_buffer(16, "engine:", "STARTER_RECIP.WAV");
  EXPECT_EQ(samples_of("engine:", "STARTER_RECIP.WAV").bits, 8);
}
