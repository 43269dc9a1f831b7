// The sound engine on the loopback device: the slot and channel tables, the
// pitch and volume a slot is heard at, loops and one-shots on their
// channels, stopping, the view and headset rules, the flange, and the slot
// check.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "sound_test_support.h"

using namespace snd_test;

namespace {

// A 441 Hz sine of amplitude 0.5 (RMS 0.353553), 16-bit mono at 22050 Hz.
const double SINE_RMS = 0.5 / std::sqrt(2.0);
std::string  tone(double seconds, double hz = 441) { return wav(sine_pcm(hz, seconds, 0.5, 1, 16)); }

using SoundEngine = SoundFixture;

}  // namespace

TEST(SoundChannels, EverySlotMapsToItsChannel) {
  struct Case {
    int slot, channel;
  } cases[] = {{0, 0},   {23, 23}, {39, 39}, {40, 40},  {46, 40},  {47, 41},  {72, 41},
               {73, 42}, {120, 42}, {121, 43}, {221, 43}, {222, 44}};
  for (const Case& c : cases) EXPECT_EQ(snd_to_cha(c.slot), c.channel) << c.slot;
  for (int bad : {-1, 223}) {
    const AlertRecord a = expect_fatal_alert([&] { snd_to_cha(bad); });
    EXPECT_EQ(a.l1, "checkrange  sound  out of range!");
    EXPECT_STREQ(a.file, "sound");
    EXPECT_EQ(a.kind, ALERT_FATAL);
  }
}

TEST_F(SoundEngine, InitSetsTheTables) {
  EXPECT_EQ(soun.ext_fac_frq, 1.0f);
  EXPECT_EQ(soun.ext_fac_vol, 1.0f);
  for (int s = 0; s < SOUND_SLOTS; s++) {
    const bool loops = s <= 15 || (s >= 24 && s <= 28) || (s >= 30 && s <= 39);
    EXPECT_EQ(soun.snd_loops[s], loops ? 1 : 0) << s;
    EXPECT_EQ(soun.buffer_flange[s], 1.0f) << s;
    EXPECT_EQ(soun.buffer_inited[s], 0) << s;
  }
  for (float t : soun.chan_expiration) EXPECT_EQ(t, 0.0f);
}

TEST_F(SoundEngine, SlotIsHeardAtThePitchAndLevelAsked) {
  load(30, tone(1.0));  // a loop with no flange
  // The volume ratio goes through the master volume and a factor 0.5, then
  // to 5000 sqrt(V) - 5000 hundredths of a decibel, truncated: the gain
  // heard is 10^(hdb / 2000). The pitch ratio times 22050 Hz is clamped to
  // 100 000 Hz.
  struct Case {
    float  frq_rat, vol_rat, master;
    double hz, gain;
    const char* note;
  } cases[] = {
      {1.0f, 1.0f, 1.0f, 441, 0.185353, "V 0.5: -1464 (5000 x 0.7071068 - 5000 = -1464.47)"},
      {1.5f, 2.0f, 1.0f, 661.5, 1.0, "V 1.0: full level"},
      {0.5f, 0.5f, 1.0f, 220.5, 0.0562341, "V 0.25: -2500"},
      {1.0f, 1.0f, 0.5f, 441, 0.0562341, "master 0.5 halves V"},
      {10.0f, 0.5f, 1.0f, 2000, 0.0562341, "220500 Hz clamped to 100000"},
      {1.0f, 0.0f, 1.0f, 441, 0.00316228, "V 0: -5000, the quietest"},
  };
  for (const Case& c : cases) {
    mnw.vol_rat = c.master;
    soun.SOUND_set(30, c.frq_rat, c.vol_rat);
    render(0.05);  // past the change
    const auto mix = render(1.0);
    EXPECT_NEAR(rms(mix, 0), SINE_RMS * c.gain, SINE_RMS * c.gain * 0.02) << c.note;
    EXPECT_NEAR(rms(mix, 1), rms(mix, 0), SINE_RMS * c.gain * 0.001) << c.note << ": the same on both sides";
    if (c.gain > 0.01) {
      EXPECT_NEAR(frequency(mix), c.hz, c.hz * 0.01) << c.note;
    }
  }
}

TEST_F(SoundEngine, LoopRunsUntilStoppedAndRestartsAfter) {
  load(30, tone(0.1));
  soun.SOUND_set(30, 1.0f, 2.0f);
  EXPECT_EQ(soun.buffer_playing[30], 1);
  auto mix = render(1.0);
  EXPECT_GT(rms(mix, 0, 0.9, 1.0), 0.3) << "still sounding ten lengths on";

  soun.SOUND_stop();
  EXPECT_EQ(soun.buffer_playing[30], 0);
  EXPECT_EQ(soun.buffer_frq[30], -1.0f);
  EXPECT_EQ(soun.buffer_vol[30], -1.0f);
  EXPECT_FALSE(SYS_audio_playing(30));
  EXPECT_LT(rms(render(0.2), 0), 1e-5);

  // The stored -1 forces the next call to send and start again.
  soun.SOUND_set(30, 1.0f, 2.0f);
  EXPECT_EQ(soun.buffer_playing[30], 1);
  EXPECT_GT(rms(render(0.2), 0, 0.01), 0.3);
}

TEST_F(SoundEngine, SteadyLoopIsNotSentAgain) {
  load(30, tone(1.0));
  soun.SOUND_set(30, 1.0f, 1.0f);
  EXPECT_EQ(soun.buffer_frq[30], 1.0f);
  EXPECT_EQ(soun.buffer_vol[30], 0.5f);
  // Pitch and volume within 0.01 of what was sent: nothing is sent.
  soun.SOUND_set(30, 1.005f, 1.01f);
  EXPECT_EQ(soun.buffer_frq[30], 1.0f);
  EXPECT_EQ(soun.buffer_vol[30], 0.5f);
  // One of them further off: both are sent.
  soun.SOUND_set(30, 1.005f, 1.1f);
  EXPECT_FLOAT_EQ(soun.buffer_frq[30], 1.005f);
  EXPECT_FLOAT_EQ(soun.buffer_vol[30], 0.55f);

  // A loop never started, asked for at pitch and volume near 0, stays idle.
  load(31, tone(1.0));
  soun.SOUND_set(31, 0.005f, 0.005f);
  EXPECT_EQ(soun.buffer_playing[31], 0);
  EXPECT_FALSE(SYS_audio_playing(31));
}

TEST_F(SoundEngine, OneShotHoldsItsChannelForItsByteCount) {
  // 0.5 s of 16-bit mono is 22050 bytes: the channel is held for 1.0 s.
  load(53, tone(0.5), "alert:", "caut.wav");
  load(54, tone(0.5, 882), "alert:", "1000ft.wav");
  EXPECT_FLOAT_EQ(soun.sound_duration[53], 1.0f);

  mnw.real_time = 100.0f;
  soun.SOUND_set(53, 1.0f, 2.0f);
  EXPECT_FLOAT_EQ(soun.chan_expiration[41], 101.0f);
  EXPECT_TRUE(soun.SOUND_inprog(53));
  EXPECT_TRUE(soun.SOUND_inprog(54)) << "every one-shot of a busy channel counts as in progress";

  // The callout asked for while the caution holds channel 41: not started,
  // not queued; only its own voice's pitch and volume are set.
  mnw.real_time = 100.5f;
  soun.SOUND_set(54, 1.2f, 2.0f);
  EXPECT_FALSE(SYS_audio_playing(54));
  EXPECT_FLOAT_EQ(soun.buffer_frq[54], 1.2f);
  EXPECT_FLOAT_EQ(soun.chan_expiration[41], 101.0f);
  auto mix = render(0.6);
  EXPECT_GT(rms(mix, 0, 0.0, 0.45), 0.3) << "the caution sounds";
  EXPECT_LT(rms(mix, 0, 0.52, 0.6), 1e-5) << "then silence while the channel is still held";

  // Once the channel's time has passed, the next request starts it.
  mnw.real_time = 101.0f;
  EXPECT_FALSE(soun.SOUND_inprog(54));
  soun.SOUND_set(54, 1.0f, 2.0f);
  EXPECT_TRUE(SYS_audio_playing(54));
  EXPECT_FLOAT_EQ(soun.chan_expiration[41], 102.0f);
  EXPECT_NEAR(frequency(render(0.4)), 882, 9);
}

TEST_F(SoundEngine, OneShotAskedEveryFramePlaysOncePerDuration) {
  // 8-bit mono: 0.2 s of sound holds the channel 0.2 s, so it repeats back
  // to back, each start at the first frame after the channel frees.
  load(16, wav(sine_pcm(441, 0.2, 0.5, 1, 8), 1, 8), "engine:", "starter.wav");
  EXPECT_FLOAT_EQ(soun.sound_duration[16], 0.2f);
  int   starts = 0;
  float last   = 0;
  for (int frame = 0; frame < 50; frame++) {  // 1 s at 50 frames a second
    mnw.real_time = 100.0f + frame * 0.02f;
    const float before = soun.chan_expiration[16];
    soun.SOUND_set(16, 1.0f, 1.0f);
    if (soun.chan_expiration[16] != before) {
      starts++;
      last = mnw.real_time;
    }
    render(0.02);
  }
  EXPECT_EQ(starts, 5);
  EXPECT_NEAR(last, 100.8f, 0.025f);
}

TEST_F(SoundEngine, StoppingOneSlotLeavesAnotherPlaying) {
  // Radio chatter: slot 100 plays on channel 42, slot 73 is loaded too.
  load(73, tone(2.0, 441), "radio chatter:", "a.wav");
  load(100, tone(2.0, 1000), "radio chatter:", "b.wav");
  soun.SOUND_set(100, 1.0f, 2.0f);
  render(0.1);
  soun.SOUND_stop();
  // The lowest loaded slot of the channel is the one stopped; that frees the
  // channel, and slot 100 plays on to its end.
  EXPECT_EQ(soun.chan_expiration[42], 0.0f);
  EXPECT_EQ(soun.buffer_frq[73], -1.0f);
  EXPECT_NE(soun.buffer_frq[100], -1.0f);
  EXPECT_TRUE(SYS_audio_playing(100));
  const auto mix = render(1.0);
  EXPECT_NEAR(frequency(mix), 1000, 10);
  EXPECT_NEAR(rms(mix, 0), SINE_RMS, SINE_RMS * 0.02);
}

TEST_F(SoundEngine, FortyFiveChannelsPlayAtOnce) {
  // One slot on each channel, all one tone started together and so in
  // phase, each at volume ratio 0.2312: V = 0.1156, sqrt(V) = 0.34, -3300
  // hundredths of a decibel, gain 10^-1.65 = 0.0223872. The 45 add up to
  // 45 x 0.0223872 = 1.00742 times one voice at full level.
  int slots[SOUND_CHANNELS];
  int n = 0;
  for (int s = 0; s <= 39; s++) slots[n++] = s;
  for (int s : {40, 47, 73, 121, 222}) slots[n++] = s;
  ASSERT_EQ(n, SOUND_CHANNELS);
  dir.write("net.wav", tone(1.0));
  for (int s : slots) {
    if (s == 121)
      soun.SOUND_fill_buffer(121, "", "net.wav");
    else
      load(s, tone(1.0));
  }
  for (int s : slots) soun.SOUND_set(s, 1.0f, 0.2312f);
  const auto mix = render(0.5);
  for (int s : slots) {
    EXPECT_TRUE(soun.SOUND_inprog(s)) << s;
    EXPECT_TRUE(SYS_audio_playing(s)) << s;
  }
  EXPECT_NEAR(rms(mix, 0, 0.05), SINE_RMS * 1.00742, SINE_RMS * 0.02);
  EXPECT_NEAR(rms(mix, 1, 0.05), SINE_RMS * 1.00742, SINE_RMS * 0.02);
}

TEST_F(SoundEngine, UnloadedSlotAndSoundOffChangeNothing) {
  // Never loaded: no alert, no table entry touched.
  soun.SOUND_set(5, 1.0f, 1.0f);
  soun.SOUND_set(60, 1.0f, 1.0f);
  EXPECT_EQ(soun.buffer_frq[5], 0.0f);
  EXPECT_EQ(soun.buffer_flange[5], 1.0f);
  EXPECT_EQ(soun.buffer_playing[5], 0);
  EXPECT_EQ(soun.chan_expiration[41], 0.0f);
  EXPECT_FALSE(soun.SOUND_inprog(5));

  // Sound switched off: SOUND_set and SOUND_stop leave a running loop alone.
  load(30, tone(1.0));
  soun.SOUND_set(30, 1.0f, 1.0f);
  mnw.sound_on = 0;
  soun.SOUND_set(30, 2.0f, 2.0f);
  soun.SOUND_stop();
  EXPECT_EQ(soun.buffer_frq[30], 1.0f);
  EXPECT_EQ(soun.buffer_playing[30], 1);
  EXPECT_TRUE(SYS_audio_playing(30));
  mnw.sound_on = 1;

  // Sound unavailable: nothing is in progress.
  mnw.sound_avail = 0;
  EXPECT_FALSE(soun.SOUND_inprog(30));
  mnw.sound_avail = 1;
}

TEST_F(SoundEngine, OutsideViewsAndTheHeadset) {
  struct Case {
    int   view, wpn, top_win, headset, slot;
    float vol_sent;  // V for a volume ratio of 1 (0.5 is the nominal)
    const char* note;
  } cases[] = {
      {1500, -1, 0, 0, 0, 0.5f, "inside: nominal"},
      {1500, -1, 0, 1, 0, 0.25f, "inside with the headset: the aircraft's noise halved"},
      {1500, -1, 0, 1, 46, 0.25f, "up to slot 46"},
      {1500, -1, 0, 1, 47, 0.5f, "the warnings are not"},
      {1516, -1, 0, 0, 34, 0.0f, "outside: the stall horn is silent"},
      {1541, -1, 0, 0, 38, 0.0f, "and the variometer"},
      {1523, -1, 0, 0, 47, 0.0f, "and the warnings"},
      {1519, -1, 0, 0, 120, 0.0f, "and the chatter"},
      {1517, -1, 0, 0, 36, 0.5f, "the flaps are heard outside"},
      {1517, -1, 0, 1, 0, 0.5f, "outside the headset changes nothing"},
      {1500, 0, 0, 0, 34, 0.0f, "following a weapon counts as outside"},
      {1500, -1, 12, 0, 34, 0.0f, "so does a screen"},
  };
  for (const Case& c : cases) {
    load(c.slot, tone(0.5));
    soun.SOUND_stop();
    ren.view_type_act = c.view;
    ren.wpn_to_track  = c.wpn;
    mnw.top_win       = c.top_win;
    mnw.headset_on    = c.headset;
    mnw.real_time += 10.0f;  // every channel free
    soun.SOUND_set(c.slot, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(soun.buffer_vol[c.slot], c.vol_sent) << c.note;
    EXPECT_TRUE(soun.SOUND_inprog(c.slot)) << c.note << ": started all the same";
  }
}

TEST_F(SoundEngine, EngineSlotsWobbleAndSettle) {
  load(3, tone(1.0), "engine:", "e.wav");
  mnw.prd_FM = 0.02f;  // h = 0.01 a call
  // The start draws a factor from 0.75 to 1.25; the pitch sent by that call
  // still uses the factor before it, 1.0.
  soun.SOUND_set(3, 1.0f, 1.0f);
  EXPECT_EQ(soun.buffer_frq[3], 1.0f);
  const float f0 = soun.buffer_flange[3];
  EXPECT_GE(f0, 0.75f);
  EXPECT_LE(f0, 1.25f);
  // From the next call on it shapes the pitch, relaxing toward 1.0 by h a
  // call: after 100 calls (2 s) the offset is 0.99^100 = 0.366 of itself.
  soun.SOUND_set(3, 1.0f, 1.5f);
  EXPECT_FLOAT_EQ(soun.buffer_frq[3], f0);
  for (int i = 1; i < 100; i++) soun.SOUND_set(3, 1.0f, 1.0f);
  EXPECT_NEAR(soun.buffer_flange[3] - 1.0f, (f0 - 1.0f) * std::pow(0.99, 100), 1e-4);

  // Slots from 24 up have no wobble.
  load(24, tone(1.0), "engine:", "ab.wav");
  soun.SOUND_set(24, 1.0f, 1.0f);
  EXPECT_EQ(soun.buffer_flange[24], 1.0f);

  // Each new start draws anew.
  float draws[4];
  for (float& d : draws) {
    soun.SOUND_stop();
    soun.SOUND_set(3, 1.0f, 1.0f);
    d = soun.buffer_flange[3];
  }
  EXPECT_FALSE(draws[0] == draws[1] && draws[1] == draws[2] && draws[2] == draws[3]);
}

TEST_F(SoundEngine, SlotOutsideTheTableIsFatal) {
  for (int bad : {-1, 223}) {
    EXPECT_THROW(soun.SOUND_set(bad, 1.0f, 1.0f), TestAlert) << bad;
    EXPECT_THROW(soun.SOUND_inprog(bad), TestAlert) << bad;
  }
  // With sound off the request ends before the check.
  mnw.sound_on = 0;
  EXPECT_NO_THROW(soun.SOUND_set(223, 1.0f, 1.0f));
  mnw.sound_on = 1;
}

TEST_F(SoundEngine, NothingOpenStillRuns) {
  // A sound library that makes no device at all: the bookkeeping goes on,
  // nothing is heard, and nothing fails.
  soun.SOUND_close();
  SYS_audio_close();
  soun.ds_obj8 = SYS_AUDIO_CLOSED;
  load(53, tone(0.5), "alert:", "caut.wav");
  soun.SOUND_set(53, 1.0f, 1.0f);
  EXPECT_TRUE(soun.SOUND_inprog(53));
  soun.SOUND_stop();
  EXPECT_FALSE(soun.SOUND_inprog(53));
}
