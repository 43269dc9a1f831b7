// The cockpit's sounds: Morse identifiers (element lists, times, which
// receiver), altitude callouts, marker light patterns and tones, the horns,
// the ground-proximity voice and the background chatter with its timing.
// Sounds are read from the calls recorded before any gate of the engine.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "devices/sound_local.h"
#include "sim/cockpit_sounds.h"
#include "sim_test_support.h"
#include "support/test_support.h"

namespace {

class CockpitSounds : public ::testing::Test {
protected:
  void SetUp() override {
    sim_test::reset_sim_world();
    COCKPIT_test_reset();
    veh[0].num_engines = 1;
    stl.verbal_timeout = 0.0f;
    SOUND_test_record(true);
  }
  void TearDown() override {
    SOUND_test_record(false);
    COCKPIT_test_reset();
    sim_test::clear_world();
  }
  static std::vector<int> slots() {
    std::vector<int> out;
    for (const SoundSetCall& s : SOUND_test_calls()) out.push_back(s.snd_en);
    return out;
  }
  static void tune(int receiver, const char* id) {
    nav.nav_type[receiver] = 3;
    std::memset(nav.nav_id[receiver], 0, 8);
    std::strncpy(nav.nav_id[receiver], id, 7);
  }
};

// ---------------------------------------------------------------------------
// Morse identifier
// ---------------------------------------------------------------------------

TEST_F(CockpitSounds, MorseElementLists) {
  struct Case {
    const char*      id;
    std::vector<int> elements;
    int              end_n;
  } cases[] = {
      {"ABC", {1, 2, 0, 2, 1, 1, 1, 0, 2, 1, 2, 1, 0, 0}, 13},
      {"JQYZ", {1, 2, 2, 2, 0, 2, 2, 1, 2, 0, 2, 1, 2, 2, 0, 2, 2, 1, 1, 0}, 19},
      {"VO5", {1, 1, 1, 2, 0, 2, 2, 2, 0, 0, 0}, 10},
      {"e1", {0, 0, 0, 0}, 3},
  };
  veh[0].beacon_EQ = 1;
  for (const Case& c : cases) {
    COCKPIT_test_reset();
    tune(1, c.id);
    nav.audio_sel  = 1;
    mnw.real_time  = 10.0f;
    mors.manage();
    EXPECT_EQ(mors.end_n, c.end_n) << c.id;
    EXPECT_EQ(mors.crt_n, c.end_n + 1) << c.id;
    for (size_t k = 0; k < MORS_ELEMENTS; k++)
      EXPECT_EQ(mors.type_snd[k], k < c.elements.size() ? c.elements[k] : 0) << c.id << " element " << k;
  }
}

TEST_F(CockpitSounds, MorseTimesAndPlayOrder) {
  veh[0].beacon_EQ = 1;
  tune(0, "ABC");
  nav.audio_sel = 0;
  mnw.real_time = 100.0f;
  mors.manage();
  // A's dash 0.4 s after its dot; B's dash 0.8 + 0.6 s after A's dash.
  EXPECT_NEAR(mors.time_snd[1] - mors.time_snd[0], 0.4f, 1e-5);
  EXPECT_NEAR(mors.time_snd[3] - mors.time_snd[1], 1.4f, 1e-5);
  // Played out at 20 frames a second: the dots and dashes in order.
  SOUND_test_record(true);
  for (int i = 0; i < 200; i++) {
    mnw.real_time += 0.05f;
    mors.manage();
    if (mnw.real_time > 100.0f + 7.0f) break;  // before the next list starts
  }
  const std::vector<int> want = {65, 66, 66, 65, 65, 65, 66, 65, 66, 65};
  EXPECT_EQ(slots(), want);
}

TEST_F(CockpitSounds, MorseNeedsBeaconEquipmentAndANavReceiver) {
  struct Case {
    int beacon, audio_sel, tuned_receiver;
    bool plays;
  } cases[] = {
      {1, 0, 0, true},  {1, 5, 5, true},   {1, 2, 2, true},  {0, 0, 0, false},
      {1, 4, 4, false}, {1, 1, 0, false},  {1, 77, 0, false}, {1, -1, 0, false},
  };
  for (const Case& c : cases) {
    COCKPIT_test_reset();
    nav = {};
    veh[0].beacon_EQ = c.beacon;
    tune(c.tuned_receiver, "E");
    nav.audio_sel = c.audio_sel;
    SOUND_test_record(true);
    for (int i = 0; i < 40; i++) {
      mnw.real_time = 10.0f + 0.1f * i;
      mors.manage();
    }
    EXPECT_EQ(!slots().empty(), c.plays) << c.beacon << " " << c.audio_sel;
  }
}

// ---------------------------------------------------------------------------
// Callouts and ground-proximity voice
// ---------------------------------------------------------------------------

TEST_F(CockpitSounds, AltitudeCalloutsOnceThroughEachHeight) {
  veh[0].warn1_EQ = 1, stg.warn_bb = 1;
  struct Step {
    float h_ft;
    int   on_ground_all;
    std::vector<int> played;
  } steps[] = {
      {1200, 0, {}},
      {900, 0, {54}},      // "1000ft.wav" once
      {900, 0, {}},
      {1100, 0, {}},       // back above
      {950, 0, {54}},      // again
      {450, 0, {55}},
      {5, 1, {}},          // touchdown: silent, flags stored
      {5, 0, {}},          // go-around: nothing until a height is passed again
      {600, 0, {}},
      {300, 0, {55, 56}},  // 500 and 400 ft, highest first; exactly 300 is not below it
  };
  mnw.puff05 = 1;
  for (const Step& s : steps) {
    SOUND_test_record(true);
    flt[0].y_agl_mtr    = s.h_ft * con.fttomtrs;
    flt[0].onground_all = s.on_ground_all;
    cockpit_sounds_and_atc();
    EXPECT_EQ(slots(), s.played) << s.h_ft;
  }
}

TEST_F(CockpitSounds, GroundProximityVoiceByPriority) {
  veh[0].warn2_EQ = 1, stg.warn_bb = 1;
  flt[0].y_agl_mtr = 5000.0f;
  struct Case {
    int pull, sink, gear, puff;
    std::vector<int> played;
  } cases[] = {
      {1, 1, 1, 1, {48}}, {0, 1, 1, 1, {47}}, {0, 0, 1, 1, {49}}, {0, 0, 0, 1, {}}, {1, 0, 0, 0, {}},
  };
  for (const Case& c : cases) {
    SOUND_test_record(true);
    stg.BB_pullup = c.pull, stg.BB_sinkrate = c.sink, stg.BB_gear = c.gear, mnw.puff05 = c.puff;
    cockpit_sounds_and_atc();
    EXPECT_EQ(slots(), c.played) << c.pull << c.sink << c.gear << c.puff;
  }
}

// ---------------------------------------------------------------------------
// Marker lights
// ---------------------------------------------------------------------------

TEST_F(CockpitSounds, MarkerLightPatternsAndTones) {
  struct Case {
    int         om, mm, im;
    const char* pattern;  // tenths 0..8 of the 0.9 s cycle
    std::vector<int> tones;  // over one cycle from step 0
  } cases[] = {
      {1, 0, 0, "111110000", {67}},
      {0, 1, 0, "110111110", {68, 69}},
      {0, 0, 1, "110110110", {70, 70, 70}},
  };
  nav.marker_aud = 1;
  for (const Case& c : cases) {
    COCKPIT_test_reset();
    nav.over_OM = c.om, nav.over_MM = c.mm, nav.over_IM = c.im;
    nav.marker_audio_working = 1;
    // A frame off the marker's pattern first, so step 0 is a rise.
    mnw.totl_time = 0.8f;
    cockpit_sounds_and_atc();
    SOUND_test_record(true);
    std::string seen;
    for (int step = 0; step < 9; step++) {
      mnw.totl_time = 900.0f + 0.1f * step;
      cockpit_sounds_and_atc();
      seen += (c.om ? nav.OM_lit : c.mm ? nav.MM_lit : nav.IM_lit) ? '1' : '0';
    }
    EXPECT_EQ(seen, c.pattern);
    EXPECT_EQ(slots(), c.tones) << c.pattern;
  }
  // Muted tones (or the switch off) light the lamps silently; leaving the
  // marker restores the tone.
  COCKPIT_test_reset();
  nav.over_OM = 1, nav.over_MM = nav.over_IM = 0, nav.marker_audio_working = 0;
  SOUND_test_record(true);
  for (int step = 0; step < 18; step++) {
    mnw.totl_time = 0.1f * step;
    cockpit_sounds_and_atc();
  }
  EXPECT_TRUE(slots().empty());
  nav.over_OM = 0;
  cockpit_sounds_and_atc();
  EXPECT_EQ(nav.marker_audio_working, 1);
  EXPECT_EQ(nav.OM_lit, 0);
}

// ---------------------------------------------------------------------------
// Horns
// ---------------------------------------------------------------------------

TEST_F(CockpitSounds, GearHornAndMuting) {
  veh[0].warn_gear_EQ = 1, veh[0].gear_retract = 1;
  flt[0].gear_handle  = 0;
  flt[0].engn[0].thro_use = 1.0f;
  nav.gear_audio_working  = 1;
  struct Step {
    float flaps;
    int   mute;  // the cockpit's mute button this frame
    std::vector<float> volumes;  // calls on slot 35
  } steps[] = {
      {0.0f, 0, {}},
      {0.7f, 0, {1.0f}},  // flaps past 0.67 at full throttle: on
      {0.7f, 0, {}},      // only on change
      {0.7f, 1, {0.0f}},  // muted: off
      {0.7f, 0, {}},      // stays silent while the condition holds
      {0.5f, 0, {}},      // condition false once: the mute clears
      {0.7f, 0, {1.0f}},  // sounds again
  };
  for (const Step& s : steps) {
    SOUND_test_record(true);
    flt[0].handle_rat_req = s.flaps;
    if (s.mute) nav.gear_audio_working = 0;
    cockpit_sounds_and_atc();
    std::vector<float> vol;
    for (const SoundSetCall& c : SOUND_test_calls())
      if (c.snd_en == 35) vol.push_back(c.vol_rat);
    EXPECT_EQ(vol, s.volumes) << s.flaps << " " << s.mute;
  }
}

TEST_F(CockpitSounds, StallHornOnlyOnChange) {
  veh[0].has_stallwarn = 1;
  const int states[]   = {0, 1, 1, 1, 0, 0, 1};
  std::vector<float> vol;
  for (int s : states) {
    SOUND_test_record(true);
    flt[0].stall_warning = s;
    cockpit_sounds_and_atc();
    for (const SoundSetCall& c : SOUND_test_calls())
      if (c.snd_en == 34) vol.push_back(c.vol_rat);
  }
  EXPECT_EQ(vol, (std::vector<float>{1.0f, 0.0f, 1.0f}));
}

TEST_F(CockpitSounds, LowRotorEveryFiveSeconds) {
  veh[0].warn_lorot_EQ = 1, veh[0].RSC_mingreen_PROP = 30.0f;
  struct Case {
    float rpm_rad;
    int   puff, warn;
    std::vector<int> played;
  } cases[] = {{20, 1, 1, {53}}, {20, 0, 1, {}}, {40, 1, 0, {}}};
  for (const Case& c : cases) {
    SOUND_test_record(true);
    flt[0].engn[0].tacrad_PROP = c.rpm_rad, mnw.puff02 = c.puff;
    cockpit_sounds_and_atc();
    EXPECT_EQ(flt[0].lo_rotor_warning, c.warn);
    EXPECT_EQ(slots(), c.played);
  }
}

// ---------------------------------------------------------------------------
// Background chatter
// ---------------------------------------------------------------------------

TEST_F(CockpitSounds, ChatterOnlyOnAQuietFrequency) {
  struct Case {
    int   on, audio, planet, onfile, activated, vectors;
    float speech_until;
    bool  plays;
  } cases[] = {
      {1, 10, 0, 0, 0, 0, 0, true},  {1, 11, 0, 0, 0, 0, 0, true},  {0, 10, 0, 0, 0, 0, 0, false},
      {1, 0, 0, 0, 0, 0, 0, false},  {1, 10, 1, 0, 0, 0, 0, false}, {1, 10, 0, 1, 0, 0, 0, false},
      {1, 10, 0, 0, 1, 0, 0, false}, {1, 10, 0, 0, 0, 1, 0, false}, {1, 10, 0, 0, 0, 0, 500, false},
  };
  for (const Case& c : cases) {
    COCKPIT_test_reset();
    mnw.radio_chatter_on = c.on, nav.audio_sel = c.audio, env.planet = c.planet;
    fpl.onfile = c.onfile, fpl.activated = c.activated, atc.vectors_in_progress = c.vectors;
    stl.verbal_timeout = c.speech_until;
    SOUND_test_record(true);
    mnw.real_time = 100.0f;  // past any first call
    cockpit_sounds_and_atc();
    bool chatter = false;
    for (int s : slots()) chatter = chatter || (s >= 73 && s <= 120);
    EXPECT_EQ(chatter, c.plays) << c.on << c.audio << c.planet << c.onfile << c.activated << c.vectors;
  }
}

TEST_F(CockpitSounds, ChatterTimesAndSlots) {
  mnw.radio_chatter_on = 1, nav.audio_sel = 10;
  struct Case {
    int   first_rand;  // first call after 5 + r x 25 / 32767 s
    float first_s;
    int   slot_rand, pause_rand;
    float busy;
    int   slot;
    float pause_s;
  } cases[] = {
      {0, 5.0f, 0, 0, 0.0f, 73, 30.0f},
      {32767, 30.0f, 32767, 32767, 0.0f, 120, 120.0f},
      {0, 5.0f, 16384, 0, 1.0f, 97, 1.0f},
      {0, 5.0f, 0, 32767, 1.0f, 73, 4.0f},
  };
  for (const Case& c : cases) {
    COCKPIT_test_reset();
    msc.radio_busy_fac = c.busy;
    SYS_test_rand_script({c.first_rand, c.slot_rand, c.pause_rand});
    SOUND_test_record(true);
    mnw.real_time = 0.0f;
    cockpit_sounds_and_atc();  // arms the timer
    mnw.real_time = c.first_s - 0.01f;
    cockpit_sounds_and_atc();
    EXPECT_TRUE(slots().empty()) << c.first_rand;
    mnw.real_time = c.first_s + 0.01f;
    cockpit_sounds_and_atc();
    EXPECT_EQ(slots(), std::vector<int>{c.slot}) << c.first_rand;
    SOUND_test_record(true);
    SYS_test_rand_script({0, 0});
    mnw.real_time = c.first_s + 0.01f + c.pause_s - 0.02f;
    cockpit_sounds_and_atc();
    EXPECT_TRUE(slots().empty()) << c.pause_s;
    mnw.real_time = c.first_s + 0.01f + c.pause_s + 0.02f;
    cockpit_sounds_and_atc();
    EXPECT_EQ(slots().size(), 1u) << c.pause_s;
  }
  SYS_test_rand_reset();
}

// ---------------------------------------------------------------------------
// The sound files these steps key
// ---------------------------------------------------------------------------

// The samples of a PCM WAVE file as -1..1, and its rate; false when it is
// not one.
bool read_wave(const std::string& path, std::vector<float>* out, int* rate) {
  std::ifstream in(path, std::ios::binary);
  const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (b.size() < 12 || b.compare(0, 4, "RIFF") || b.compare(8, 4, "WAVE")) return false;
  auto u32 = [&b](size_t o) { uint32_t v; std::memcpy(&v, b.data() + o, 4); return v; };
  auto u16 = [&b](size_t o) { uint16_t v; std::memcpy(&v, b.data() + o, 2); return v; };
  int bits = 0;
  for (size_t o = 12; o + 8 <= b.size();) {
    const uint32_t n = u32(o + 4);
    if (!b.compare(o, 4, "fmt ") && o + 24 <= b.size()) *rate = (int)u32(o + 12), bits = u16(o + 22);
    if (!b.compare(o, 4, "data")) {
      const size_t end = std::min(b.size(), o + 8 + n);
      for (size_t i = o + 8; i + (bits == 16 ? 1 : 0) < end; i += bits == 16 ? 2 : 1)
        out->push_back(bits == 16 ? (int16_t)u16(i) / 32768.0f : ((uint8_t)b[i] - 128) / 128.0f);
      return bits == 8 || bits == 16;
    }
    o += 8 + n + (n & 1);
  }
  return false;
}

// Each keyed file fits the step that plays it (a file longer than its step
// would still sound when the next element or rise comes) and carries its
// tone: the identifier's 1,020 Hz, the marker beacons' 400, 1,300 and
// 3,000 Hz keying (ICAO Annex 10 Vol. I, 3.1.7.4).
TEST_F(CockpitSounds, KeyedFilesFitTheirSteps) {
  const std::string app = test_app_folder();
  ASSERT_FALSE(app.empty()) << "KAVREL_APP_DIR names no app folder";
  struct Case {
    const char* file;
    float       hz;      // 0: speech, no single tone
    float       step_s;  // time until the same or the next sound is keyed
  } cases[] = {
      {"systems/mdot.wav", 1020, 0.4f},        {"systems/mdas.wav", 1020, 0.8f},
      {"systems/dash_OUTER.WAV", 400, 0.9f},   {"systems/dot_MIDDLE.WAV", 1300, 0.3f},
      {"systems/dash_MIDDLE.WAV", 1300, 0.6f}, {"systems/dot_INNER.WAV", 3000, 0.3f},
      {"alert/1000ft.wav", 0, 2.0f},           {"alert/500ft.wav", 0, 2.0f},
      {"alert/10ft.wav", 0, 2.0f},             {"alert/glid.wav", 0, 2.0f},
  };
  for (const Case& c : cases) {
    std::vector<float> x;
    int                rate = 0;
    ASSERT_TRUE(read_wave(app + "Resources/sounds/" + c.file, &x, &rate)) << c.file;
    ASSERT_GT(rate, 0) << c.file;
    const float len_s = (float)x.size() / (float)rate;
    EXPECT_GT(len_s, 0.05f) << c.file;
    EXPECT_LE(len_s, c.step_s + 1e-3f) << c.file;
    if (c.hz == 0) continue;
    // Tone: sign changes over the keyed part, two a cycle.
    size_t first = x.size(), last = 0, crossings = 0;
    for (size_t i = 0; i < x.size(); i++)
      if (std::fabs(x[i]) > 0.02f) first = std::min(first, i), last = i;
    ASSERT_LT(first, last) << c.file;
    for (size_t i = first + 1; i <= last; i++) crossings += (x[i - 1] < 0) != (x[i] < 0);
    const float hz = crossings / 2.0f / ((float)(last - first) / rate);
    EXPECT_NEAR(hz, c.hz, 0.05f * c.hz) << c.file;
  }
}

}  // namespace
