// The slot voices on the loopback device: pitch, level (the same on both
// sides), looping, stopping, many voices at once, slots sharing the buffer of
// the same samples, refused formats, and the silent device standing in when
// no device opens.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/sys_audio.h"
#include "platform/sys_platform.h"
#include "platform/sys_speech.h"
#include "platform/sys_test_seams.h"
#include "support/test_support.h"

namespace {

constexpr int    SLOTS = 223;
constexpr int    MIX   = 44100;
constexpr double PI    = 3.14159265358979323846;

// A sine as PCM: 16-bit signed little-endian or 8-bit unsigned, one or two
// channels (the right one silent when 'right_silent').
std::vector<uint8_t> sine(double hz, int rate, double seconds, double amp, int channels, int bits,
                          bool right_silent = false) {
  const int            frames = (int)(rate * seconds);
  std::vector<uint8_t> out;
  for (int f = 0; f < frames; f++) {
    const double v = amp * std::sin(2 * PI * hz * f / rate);
    for (int c = 0; c < channels; c++) {
      const double s = (c == 1 && right_silent) ? 0.0 : v;
      if (bits == 8) {
        out.push_back((uint8_t)std::lround(128 + 127 * s));
      } else {
        const int16_t i = (int16_t)std::lround(32767 * s);
        out.push_back((uint8_t)(i & 0xff));
        out.push_back((uint8_t)((i >> 8) & 0xff));
      }
    }
  }
  return out;
}

bool load(int slot, const std::vector<uint8_t>& pcm, int rate, int channels, int bits) {
  return SYS_audio_load(slot, pcm.data(), pcm.size(), channels, bits, rate);
}

std::vector<float> render(double seconds) {
  std::vector<float> out(2 * (size_t)(seconds * MIX));
  EXPECT_TRUE(SYS_audio_render(out.data(), (int)(out.size() / 2)));
  return out;
}

double rms(const std::vector<float>& mix, int side, double from_s = 0, double to_s = 1e9) {
  const size_t n  = mix.size() / 2;
  const size_t a  = std::min(n, (size_t)(from_s * MIX));
  const size_t b  = std::min(n, (size_t)(to_s * MIX));
  double       sq = 0;
  for (size_t i = a; i < b; i++) sq += (double)mix[2 * i + side] * mix[2 * i + side];
  return b > a ? std::sqrt(sq / (b - a)) : 0.0;
}

// Frequency of the left side from its sign changes.
double frequency(const std::vector<float>& mix) {
  int          crossings = 0;
  const size_t n         = mix.size() / 2;
  for (size_t i = 1; i < n; i++)
    if ((mix[2 * i - 2] < 0) != (mix[2 * i] < 0)) crossings++;
  return crossings / 2.0 / ((double)n / MIX);
}

struct LoopbackFixture : ::testing::Test {
  void SetUp() override { ASSERT_TRUE(SYS_audio_open_loopback(SLOTS, MIX)); }
  void TearDown() override { SYS_audio_close(); }
};

using SlotVoice = LoopbackFixture;

}  // namespace

TEST_F(SlotVoice, OpensWithEverySlot) {
  EXPECT_EQ(SYS_audio_device(), SYS_AUDIO_LOOPBACK);
  EXPECT_EQ(SYS_audio_slot_count(), SLOTS);
  EXPECT_EQ(SYS_audio_mix_rate(), MIX);
  // Every slot holds a sound and plays at the same time as all the others.
  const auto pcm = sine(441, 22050, 0.5, 0.5, 1, 16);
  for (int s = 0; s < SLOTS; s++) ASSERT_TRUE(load(s, pcm, 22050, 1, 16)) << s;
  for (int s = 0; s < SLOTS; s++) SYS_audio_play(s, true);
  render(0.1);
  for (int s = 0; s < SLOTS; s++) EXPECT_TRUE(SYS_audio_playing(s)) << s;
  EXPECT_EQ(SYS_audio_buffers_held(), 1);  // one sound, held once
}

TEST_F(SlotVoice, PlaysAtThePitchAsked) {
  struct Case {
    double tone_hz;
    int    rate, channels, bits;
    float  ratio;
    double heard_hz;
  } cases[] = {
      {441, 22050, 1, 16, 1.0f, 441},     // as recorded
      {441, 22050, 1, 16, 1.5f, 661.5},   // a fifth up
      {441, 22050, 1, 16, 0.5f, 220.5},   // an octave down
      {441, 22050, 2, 16, 2.0f, 882},     // stereo
      {441, 22050, 1, 8, 1.0f, 441},      // 8-bit
      {300, 11025, 1, 16, 1.0f, 300},     // another recording rate
      {441, 22050, 1, 16, 100000.0f / 22050, 2000},  // the highest frequency sent
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(load(5, sine(c.tone_hz, c.rate, 1.0, 0.5, c.channels, c.bits), c.rate, c.channels, c.bits));
    SYS_audio_set_pitch(5, c.ratio);
    SYS_audio_play(5, true);
    render(0.05);  // past the start
    const double hz = frequency(render(1.0));
    EXPECT_NEAR(hz, c.heard_hz, c.heard_hz * 0.01) << c.tone_hz << " Hz at " << c.ratio;
    SYS_audio_stop(5);
  }
}

TEST_F(SlotVoice, LevelFollowsTheDecibelLawOnBothSides) {
  // A sine of amplitude 0.5 has an RMS of 0.5 / sqrt(2) = 0.353553; a level
  // of v hundredths of a decibel multiplies it by 10^(v / 2000).
  struct Case {
    int    hundredths_db;
    double gain;
  } cases[] = {
      {0, 1.0},
      {-600, 0.501187},     // 10^-0.3
      {-1464, 0.185353},    // 10^-0.732: volume ratio 0.5 as the engine sends it
      {-2000, 0.1},
      {-5000, 0.00316228},  // the quietest the engine sends
      {300, 1.0},           // above full level stays full
      {-10000, 0.0},        // silence
  };
  struct Format {
    int channels, bits;
  } formats[] = {{1, 16}, {2, 16}, {1, 8}};
  for (const Format& f : formats) {
    ASSERT_TRUE(load(7, sine(441, 22050, 1.0, 0.5, f.channels, f.bits), 22050, f.channels, f.bits));
    for (const Case& c : cases) {
      SYS_audio_set_volume(7, c.hundredths_db);
      SYS_audio_play(7, true);
      const auto   mix    = render(0.5);
      const double expect = 0.353553 * c.gain;
      // 8-bit samples are coarser: allow for their rounding.
      const double tol = expect * 0.02 + (f.bits == 8 ? 0.003 : 0.0001);
      EXPECT_NEAR(rms(mix, 0, 0.05), expect, tol) << f.channels << "ch " << f.bits << "b " << c.hundredths_db;
      EXPECT_NEAR(rms(mix, 1, 0.05), expect, tol) << f.channels << "ch " << f.bits << "b " << c.hundredths_db;
    }
    SYS_audio_stop(7);
  }
}

TEST_F(SlotVoice, StereoSidesStayApart) {
  ASSERT_TRUE(load(3, sine(441, 22050, 1.0, 0.5, 2, 16, true), 22050, 2, 16));
  SYS_audio_play(3, true);
  const auto mix = render(0.5);
  EXPECT_NEAR(rms(mix, 0, 0.05), 0.353553, 0.007);
  EXPECT_LT(rms(mix, 1, 0.05), 1e-4);
}

TEST_F(SlotVoice, OneShotEndsLoopRunsStopSilences) {
  const auto tenth = sine(441, 22050, 0.1, 0.5, 1, 16);
  ASSERT_TRUE(load(40, tenth, 22050, 1, 16));
  ASSERT_TRUE(load(0, tenth, 22050, 1, 16));

  // Played once: sound for 0.1 s, then silence and the slot idle.
  SYS_audio_play(40, false);
  EXPECT_TRUE(SYS_audio_playing(40));
  auto mix = render(0.5);
  EXPECT_GT(rms(mix, 0, 0.0, 0.09), 0.3);
  EXPECT_LT(rms(mix, 0, 0.12, 0.5), 1e-4);
  EXPECT_FALSE(SYS_audio_playing(40));

  // Looping: still sounding long after its length.
  SYS_audio_play(0, true);
  mix = render(2.0);
  EXPECT_GT(rms(mix, 0, 1.8, 2.0), 0.3);
  EXPECT_TRUE(SYS_audio_playing(0));

  // Stopped: silent at once, and idle.
  SYS_audio_stop(0);
  EXPECT_FALSE(SYS_audio_playing(0));
  EXPECT_LT(rms(render(0.2), 0), 1e-4);

  // Played again it starts over; reloading silences it.
  SYS_audio_play(0, true);
  EXPECT_GT(rms(render(0.2), 0, 0.01), 0.3);
  ASSERT_TRUE(load(0, tenth, 22050, 1, 16));
  EXPECT_FALSE(SYS_audio_playing(0));
  EXPECT_LT(rms(render(0.2), 0), 1e-4);
}

TEST_F(SlotVoice, StoppingOneSlotLeavesAnotherPlaying) {
  ASSERT_TRUE(load(73, sine(441, 22050, 1.0, 0.4, 1, 16), 22050, 1, 16));
  ASSERT_TRUE(load(100, sine(1000, 22050, 1.0, 0.4, 1, 16), 22050, 1, 16));
  SYS_audio_play(73, true);
  SYS_audio_play(100, true);
  render(0.1);
  SYS_audio_stop(73);
  EXPECT_FALSE(SYS_audio_playing(73));
  EXPECT_TRUE(SYS_audio_playing(100));
  const auto mix = render(1.0);
  // Only slot 100's tone is left, at its own level.
  EXPECT_NEAR(frequency(mix), 1000, 10);
  EXPECT_NEAR(rms(mix, 0), 0.4 / std::sqrt(2.0), 0.01);
}

TEST_F(SlotVoice, SlotsWithTheSameSamplesShareOneBufferAndPlayApart) {
  const auto a = sine(441, 22050, 1.0, 0.4, 1, 16);
  const auto b = sine(1000, 22050, 1.0, 0.4, 1, 16);
  EXPECT_EQ(SYS_audio_buffers_held(), 0);
  for (int slot : {73, 74, 75}) ASSERT_TRUE(load(slot, a, 22050, 1, 16));
  ASSERT_TRUE(load(76, b, 22050, 1, 16));
  EXPECT_EQ(SYS_audio_buffers_held(), 2);

  // Each slot is still its own voice: one stopped, one at its own pitch.
  SYS_audio_play(73, true);
  SYS_audio_play(74, true);
  SYS_audio_set_pitch(74, 2.0f);
  render(0.1);
  SYS_audio_stop(73);
  EXPECT_TRUE(SYS_audio_playing(74));
  EXPECT_NEAR(frequency(render(1.0)), 882, 9);
  SYS_audio_stop(74);

  // One slot reloaded with other samples leaves the others' sound alone.
  ASSERT_TRUE(load(73, b, 22050, 1, 16));
  EXPECT_EQ(SYS_audio_buffers_held(), 2);
  SYS_audio_play(75, true);
  auto mix = render(1.0);
  EXPECT_NEAR(frequency(mix), 441, 5);
  EXPECT_NEAR(rms(mix, 0, 0.05), 0.4 / std::sqrt(2.0), 0.01);
  SYS_audio_stop(75);

  // The same bytes in another format or at another rate are another sound:
  // read as stereo the mono tone's samples pair up into half as many frames,
  // an octave up; at half the rate an octave down.
  struct Case {
    int    channels, rate;
    double heard_hz;
  } cases[] = {{2, 22050, 882}, {1, 11025, 220.5}, {1, 22050, 441}};
  for (const Case& c : cases) {
    ASSERT_TRUE(load(77, a, c.rate, c.channels, 16));
    SYS_audio_play(77, true);
    render(0.05);
    EXPECT_NEAR(frequency(render(1.0)), c.heard_hz, c.heard_hz * 0.01) << c.channels << " " << c.rate;
    SYS_audio_stop(77);
  }
  EXPECT_EQ(SYS_audio_buffers_held(), 2);  // slot 77 holds 'a' again

  // A refused load leaves its slot without a buffer; the last slot emptied
  // frees the sound.
  EXPECT_FALSE(SYS_audio_load(76, b.data(), b.size(), 3, 16, 22050));
  EXPECT_EQ(SYS_audio_buffers_held(), 2);
  EXPECT_FALSE(SYS_audio_load(73, b.data(), b.size(), 3, 16, 22050));
  EXPECT_EQ(SYS_audio_buffers_held(), 1);
}

TEST_F(SlotVoice, FortyFiveVoicesMixTogether) {
  // 45 voices of one sine, started together and so in phase, each at -33 dB:
  // the mix is 45 * 10^-1.65 = 1.00742 times one full-level voice.
  const auto pcm = sine(441, 22050, 1.0, 0.5, 1, 16);
  for (int v = 0; v < 45; v++) {
    const int slot = v * 4;  // spread over the table
    ASSERT_TRUE(load(slot, pcm, 22050, 1, 16));
    SYS_audio_set_volume(slot, -3300);
    SYS_audio_play(slot, true);
  }
  const auto mix = render(0.5);
  for (int v = 0; v < 45; v++) EXPECT_TRUE(SYS_audio_playing(v * 4)) << v * 4;
  EXPECT_NEAR(rms(mix, 0, 0.05), 0.353553 * 1.00742, 0.007);
  EXPECT_NEAR(rms(mix, 1, 0.05), 0.353553 * 1.00742, 0.007);
}

TEST_F(SlotVoice, FrameCallsAllocateNothing) {
  if (test_alloc_count() < 0) GTEST_SKIP() << "no allocation counter under sanitizers";
  ASSERT_TRUE(load(2, sine(441, 22050, 0.2, 0.5, 1, 16), 22050, 1, 16));
  ASSERT_TRUE(load(40, sine(441, 22050, 0.2, 0.5, 1, 16), 22050, 1, 16));
  std::vector<float> mix(2 * 735);  // one frame at 60 Hz
  const int64_t before = test_alloc_count();
  for (int frame = 0; frame < 120; frame++) {
    SYS_audio_set_pitch(2, 0.5f + frame / 120.0f);
    SYS_audio_set_volume(2, -frame * 10);
    if (!SYS_audio_playing(2)) SYS_audio_play(2, true);
    if (frame % 30 == 0) SYS_audio_stop(2);
    if (!SYS_audio_playing(40)) SYS_audio_play(40, false);
    SYS_audio_render(mix.data(), 735);
  }
  EXPECT_EQ(test_alloc_count(), before);
}

TEST_F(SlotVoice, RefusesWhatItCannotPlay) {
  const auto pcm = sine(441, 22050, 0.1, 0.5, 1, 16);
  struct Case {
    size_t bytes;
    int    channels, bits, rate;
    const char* note;
  } cases[] = {
      {pcm.size(), 3, 16, 22050, "three channels"},
      {pcm.size(), 0, 16, 22050, "no channels"},
      {pcm.size(), 1, 24, 22050, "24-bit"},
      {pcm.size(), 1, 16, 0, "no rate"},
      {pcm.size(), 1, 16, 400000, "rate too high"},
      {1, 1, 16, 22050, "less than one sample frame"},
      {3, 2, 16, 22050, "less than one stereo frame"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(load(9, pcm, 22050, 1, 16));
    SYS_audio_play(9, true);
    EXPECT_FALSE(SYS_audio_load(9, pcm.data(), c.bytes, c.channels, c.bits, c.rate)) << c.note;
    EXPECT_FALSE(SYS_audio_loaded(9)) << c.note;
    EXPECT_FALSE(SYS_audio_playing(9)) << c.note;
    SYS_audio_play(9, false);
    EXPECT_FALSE(SYS_audio_playing(9)) << c.note;
  }
  // A trailing half frame is dropped, the rest plays.
  EXPECT_TRUE(SYS_audio_load(9, pcm.data(), pcm.size() - 1, 1, 16, 22050));
  // Slot numbers outside the table do nothing.
  for (int slot : {-1, SLOTS, 1 << 30}) {
    EXPECT_FALSE(load(slot, pcm, 22050, 1, 16));
    SYS_audio_play(slot, true);
    SYS_audio_set_volume(slot, 0);
    SYS_audio_set_pitch(slot, 1);
    SYS_audio_stop(slot);
    EXPECT_FALSE(SYS_audio_playing(slot));
  }
}

TEST(AudioDevice, ClosedDoesNothing) {
  SYS_audio_close();
  EXPECT_EQ(SYS_audio_device(), SYS_AUDIO_CLOSED);
  EXPECT_EQ(SYS_audio_slot_count(), 0);
  EXPECT_STREQ(SYS_audio_describe(), "");
  const uint8_t pcm[4] = {};
  EXPECT_FALSE(SYS_audio_load(0, pcm, 4, 1, 16, 22050));
  SYS_audio_play(0, true);
  EXPECT_FALSE(SYS_audio_playing(0));
  float out[2];
  EXPECT_FALSE(SYS_audio_render(out, 1));
}

// ---------------------------------------------------------------------------
// The silent device. The sound library picks its driver once per process
// from ALSOFT_DRIVERS, so each case runs this test program again in a child
// process with that variable set, and the child reports through a file.
// ---------------------------------------------------------------------------

namespace {

std::string run_child(const std::string& drivers, const std::string& report, const std::string& ahead = "") {
  const std::string cmd = "ALSOFT_DRIVERS='" + drivers + "' KAVREL_AUDIO_REPORT='" + report + "' " +
                          (ahead.empty() ? "" : "KAVREL_AUDIO_AHEAD='" + ahead + "' ") + "'" +
                          SYS_app_path() +
                          "test_platform' --gtest_also_run_disabled_tests "
                          "--gtest_filter=AudioChild.DISABLED_OpenDefault >/dev/null 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  return test_read_file(report);
}

}  // namespace

// Run by the two tests below, never on its own.
TEST(AudioChild, DISABLED_OpenDefault) {
  const char* report = std::getenv("KAVREL_AUDIO_REPORT");
  ASSERT_NE(report, nullptr);
  // "N": an open of N slots begun ahead; "N,query": and the device asked for
  // before the open, which waits for it.
  std::string out;
  if (const char* ahead = std::getenv("KAVREL_AUDIO_AHEAD")) {
    SYS_audio_open_ahead(std::atoi(ahead));
    if (std::strstr(ahead, "query"))
      out += "ahead " + std::to_string((int)SYS_audio_device()) + " " + std::to_string(SYS_audio_slot_count()) + "|";
  }
  ASSERT_TRUE(SYS_audio_open(SLOTS));
  out += std::to_string((int)SYS_audio_device()) + "|" + SYS_audio_describe() + "|" +
                    std::to_string(SYS_audio_slot_count()) + "|";
  // The silent device runs in real time: a 0.2 s sound ends within a moment
  // of 0.2 s of wall time, not at once and not never.
  const auto pcm = sine(441, 22050, 0.2, 0.5, 1, 16);
  SYS_audio_load(1, pcm.data(), pcm.size(), 1, 16, 22050);
  SYS_audio_play(1, false);
  const double t0 = SYS_clock_sec();
  bool played = SYS_audio_playing(1);
  while (SYS_audio_playing(1) && SYS_clock_sec() - t0 < 5) SYS_sleep_ms(5);
  const double took = SYS_clock_sec() - t0;
  out += (played && took > 0.15 && took < 1.0) ? "realtime" : "took " + std::to_string(took);
  SYS_audio_close();
  FILE* f = std::fopen(report, "wb");
  ASSERT_NE(f, nullptr);
  std::fputs(out.c_str(), f);
  std::fclose(f);
}

TEST(AudioDevice, SilentDeviceStandsInWhenNoDeviceOpens) {
  TestTempDir dir;
  const std::string got = run_child("no_such_driver", dir.file("report"));
  EXPECT_EQ(got.substr(0, 2), std::to_string((int)SYS_AUDIO_SILENT) + "|") << got;
  EXPECT_NE(got.find("silent: the default playback device did not open"), std::string::npos) << got;
  EXPECT_NE(got.find("|223|realtime"), std::string::npos) << got;
}

// An open begun ahead is the next open's when the slots agree, and is
// replaced by it when they do not; a call made while it runs waits for it.
TEST(AudioDevice, AnOpenBegunAheadEndsAsTheOpenItself) {
  const std::string silent = std::to_string((int)SYS_AUDIO_SILENT);
  const struct {
    const char* ahead;
    std::string prefix;  // of the report
  } cases[] = {
      {"223", silent + "|"},
      {"5", silent + "|"},
      {"223,query", "ahead " + silent + " 223|" + silent + "|"},
      {"5,query", "ahead " + silent + " 5|" + silent + "|"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ahead);
    TestTempDir       dir;
    const std::string got = run_child("no_such_driver", dir.file("report"), c.ahead);
    EXPECT_EQ(got.substr(0, c.prefix.size()), c.prefix) << got;
    EXPECT_NE(got.find("silent: the default playback device did not open"), std::string::npos) << got;
    EXPECT_NE(got.find("|223|realtime"), std::string::npos) << got;
  }
}

TEST(AudioDevice, NullDriverCountsAsSilent) {
  TestTempDir dir;
  const std::string got = run_child("null", dir.file("report"));
  EXPECT_EQ(got.substr(0, 2), std::to_string((int)SYS_AUDIO_SILENT) + "|") << got;
  EXPECT_NE(got.find("null driver"), std::string::npos) << got;
  EXPECT_NE(got.find("|223|realtime"), std::string::npos) << got;
}

// ---------------------------------------------------------------------------
// Without the libraries. The sound library and the synthesizer are opened
// once per process, so each case runs a child as above, told by
// KAVREL_SOUND_LIBS ("<sound library>|<synthesizer>", empty for the shipped
// one) which file names to open them by; the child opens the device and the
// voice the way the program's start does and reports what it got.
// ---------------------------------------------------------------------------

// Run by the test below, never on its own.
TEST(AudioChild, DISABLED_OpenWithLibraries) {
  const char* report = std::getenv("KAVREL_AUDIO_REPORT");
  const char* libs   = std::getenv("KAVREL_SOUND_LIBS");
  ASSERT_NE(report, nullptr);
  ASSERT_NE(libs, nullptr);
  const std::string names  = libs;
  const size_t      bar    = names.find('|');
  static std::string openal = names.substr(0, bar);
  static std::string espeak = bar == std::string::npos ? "" : names.substr(bar + 1);
  SYS_test_set_sound_library_names(openal.empty() ? nullptr : openal.c_str(),
                                   espeak.empty() ? nullptr : espeak.c_str());
  SYS_audio_open_ahead(SLOTS);
  SYS_speech_load_ahead();
  const bool opened = SYS_audio_open(SLOTS);
  std::string out = std::string(opened ? "open" : "closed") + "|" + std::to_string((int)SYS_audio_device()) + "|" +
                    SYS_audio_describe() + "|" + std::to_string(SYS_audio_slot_count()) + "|";
  out += SYS_speech_open() ? "voice|" : "no voice|";
  // Whatever opened, the calls of a flight are safe.
  const auto pcm = sine(441, 22050, 0.05, 0.5, 1, 16);
  const bool loaded = SYS_audio_load(1, pcm.data(), pcm.size(), 1, 16, 22050);
  SYS_audio_play(1, false);
  out += std::string(loaded ? "loaded" : "not loaded") + (SYS_audio_playing(1) ? " playing" : "");
  SYS_speech_say("Runway two five.");
  SYS_speech_stop();
  SYS_audio_close();
  FILE* f = std::fopen(report, "wb");
  ASSERT_NE(f, nullptr);
  std::fputs(out.c_str(), f);
  std::fclose(f);
}

// A missing library, or one that lacks an entry, is a machine without the
// device or the voice: the open fails as it would without them, the error
// output says which library and why, and the process ends cleanly.
TEST(AudioDevice, MissingSoundLibrariesRunWithoutSoundOrVoice) {
  const std::string closed = std::to_string((int)SYS_AUDIO_CLOSED);
  const std::string silent = std::to_string((int)SYS_AUDIO_SILENT);
  const struct {
    const char* libs;
    std::string report;   // the child's whole report
    const char* message;  // a line of its error output
  } cases[] = {
      {"libkavrel_no_such_sound.so.1|", "closed|" + closed + "||0|no voice|not loaded",
       "SYS_audio_open: the library libkavrel_no_such_sound.so.1 did not load: "},
      // A library that loads but is not the sound library.
      {"libz.so.1|", "closed|" + closed + "||0|no voice|not loaded",
       "SYS_audio_open: the library libz.so.1 has no entry alGetError"},
      {"|libkavrel_no_such_voice.so.1",
       "open|" + silent + "|silent: the default playback device did not open|223|no voice|loaded playing",
       "SYS_speech_open: the library libkavrel_no_such_voice.so.1 did not load: "},
      {"|libz.so.1", "open|" + silent + "|silent: the default playback device did not open|223|no voice|loaded playing",
       "SYS_speech_open: the library libz.so.1 has no entry espeak_ng_InitializePath"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.libs);
    TestTempDir       dir;
    const std::string report = dir.file("report"), errors = dir.file("errors");
    const std::string cmd = "ALSOFT_DRIVERS=no_such_driver KAVREL_AUDIO_REPORT='" + report +
                            "' KAVREL_SOUND_LIBS='" + c.libs + "' '" + SYS_app_path() +
                            "test_platform' --gtest_also_run_disabled_tests "
                            "--gtest_filter=AudioChild.DISABLED_OpenWithLibraries >/dev/null 2>'" + errors + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd << "\n" << test_read_file(errors);
    EXPECT_EQ(test_read_file(report), c.report);
    EXPECT_NE(test_read_file(errors).find(c.message), std::string::npos) << test_read_file(errors);
  }
}
