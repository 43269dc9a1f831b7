// The controller's replies as heard on the loopback device: a landing
// clearance is spoken at a talking pace and shown for its time, a second
// reply cuts the first off; three replies saved as WAV files in the build
// folder for a person to listen to (digits one by one, phonetic words,
// punctuation).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/hl_text.h"
#include "core/hl_types_msc.h"
#include "core/hl_types_net.h"
#include "nav/DO_ATC.h"
#include "nav/io_apt_nav.h"
#include "nav/ksbd.h"
#include "platform/sys_speech.h"
#include "platform/sys_test_seams.h"
#include "sound_test_support.h"

using namespace snd_test;

namespace {

struct AtcSpeech : SoundFixture {
  void SetUp() override {
    SoundFixture::SetUp();
    mnw.voice_avail = mnw.voice_on = soun.SPEECH_init();
    ASSERT_EQ(mnw.voice_avail, 1);
    stl.verbal_string.clear();
    stl.verbal_timeout = 0;
    atc                = {};
    fpl                = {};
    atm                = {};
    set_planet_specs(0);
    con.sl_P_pas = 101325.0f;
    con.sl_T_cel = 15.0f;
    atm.vis_rep  = 16000.0f;
    TEXT_copy(atc.callsign_for_us, "Cessna");
    TEXT_copy(veh[0].tailnum, "N172SP");
    // KSBD as the planet data gives it, the aircraft 8 nm south-west.
    vec_apt.clear();
    vec_nav.clear();
    vec_apt_struct a{};
    a.apt_name = ksbd::name;
    TEXT_copy(a.apt_id, ksbd::id);
    a.ele_mtrs = ksbd::elev_ft * 0.3048f;
    a.atc_twr  = 1;
    a.in_reg   = 1;
    vec_rwy_struct r{};
    r.lat      = (float)ksbd::lat;
    r.lon      = (float)ksbd::lon;
    r.psi_true = (float)ksbd::rwy_psi;
    r.len      = ksbd::rwy_len_ft * 0.3048f;
    std::memcpy(r.num_str, ksbd::rwy_num, 3);
    a.rwy.push_back(r);
    vec_apt.push_back(a);
    env.lat_sou    = 33;
    env.lon_wes    = -118.5f;
    flt[0].dob_lat = 34.0;
    flt[0].dob_lon = -117.3;
    atm.set_wind_dir_mag[0] = 240;
    atm.set_wind_spd_kts[0] = 9;
    mnw.zulu_time           = 15 * 3600;
  }
  void TearDown() override {
    vec_apt.clear();
    SoundFixture::TearDown();
  }
  static std::vector<float> render_until_quiet(double limit_s = 40) {
    std::vector<float> all;
    while (SYS_speech_busy() && all.size() < 2 * limit_s * MIX) {
      auto part = render(0.01);
      all.insert(all.end(), part.begin(), part.end());
    }
    return all;
  }
  static int words(const std::string& s) {
    std::istringstream in(s);
    std::string        w;
    int                n = 0;
    while (in >> w) n++;
    return n;
  }
  // What can be told of a saved reply without listening: it sounds (its
  // level, and speech in most 50-ms windows rather than one burst), it lasts
  // as long as its words take at a talking pace (2 to 6 a second), and no
  // sample reaches full scale (nothing clipped when written as 16 bits).
  static void check_heard(const std::string& name, const std::string& text, const std::vector<float>& mix) {
    const size_t n   = mix.size() / 2;
    const double sec = n / (double)MIX;
    ASSERT_GT(sec, 0.5) << name;
    const size_t win = MIX / 20;
    int          windows = 0, voiced = 0;
    for (size_t a = 0; a + win <= n; a += win, windows++) voiced += rms(mix, 0, a / (double)MIX, (a + win) / (double)MIX) > 0.01;
    float peak = 0;
    for (size_t i = 0; i < n; i++) peak = std::fmax(peak, std::fabs(mix[2 * i]));
    const double wps = words(text) / sec;
    EXPECT_GT(rms(mix, 0), 0.02) << name;
    EXPECT_GT(voiced, windows / 2) << name << ": " << voiced << " of " << windows << " windows voiced";
    EXPECT_GE(wps, 2.0) << name << ": " << sec << " s for " << words(text) << " words";
    EXPECT_LE(wps, 6.0) << name << ": " << sec << " s for " << words(text) << " words";
    EXPECT_LT(peak, 0.99f) << name;
    std::printf("%s: %.2f s, %d words (%.2f a second), rms %.3f, peak %.3f, %d of %d windows voiced\n", name.c_str(), sec,
                words(text), wps, rms(mix, 0), peak, voiced, windows);
  }
  // The mix's left side as a 16-bit mono WAV file in the build folder.
  static void save_wav(const std::string& name, const std::vector<float>& mix) {
    std::string pcm;
    for (size_t i = 0; i < mix.size(); i += 2) {
      const float v = std::fmax(-1.0f, std::fmin(1.0f, mix[i]));
      put16(pcm, (uint16_t)(int16_t)std::lround(v * 32767));
    }
    std::ofstream out(std::string(KAVREL_BINARY_DIR) + "/" + name, std::ios::binary);
    out << wav(pcm, 1, 16, MIX);
    ASSERT_TRUE(out.good()) << name;
  }
};

}  // namespace

TEST_F(AtcSpeech, LandingClearanceIsSpokenAtATalkingPace) {
  mnw.real_time = 40.0f;
  controller_respond(std::string("request LAN") + ksbd::name);
  const std::string said = stl.verbal_string;
  ASSERT_EQ(said.rfind("Cessna one seven two sierra papa Wind 2 4 0 at 9, cleared to land runway", 0), 0u) << said;
  EXPECT_FLOAT_EQ(stl.verbal_timeout, 40.0f + 6.0f + 0.125f * (float)said.size());
  ASSERT_TRUE(SYS_test_speech_wait_synthesized(10000));
  const auto   mix = render_until_quiet();
  const double sec = mix.size() / 2.0 / MIX;
  const double wps = words(said) / sec;
  EXPECT_GE(wps, 2.0) << sec << " s for " << words(said) << " words";
  EXPECT_LE(wps, 6.0) << sec << " s for " << words(said) << " words";
  EXPECT_GT(rms(mix, 0), 0.02);
  check_heard("atc_request_landing.wav", said, mix);
  save_wav("atc_request_landing.wav", mix);
}

TEST_F(AtcSpeech, ASecondReplyCutsTheFirstOff) {
  get_ATIS(0);
  ASSERT_TRUE(SYS_test_speech_wait_synthesized(10000));
  const double atis_len = SYS_test_speech_queued_sec();
  EXPECT_GT(atis_len, 10.0);
  EXPECT_GT(rms(render(0.5), 0), 0.02);
  controller_respond("ALT");
  EXPECT_EQ(stl.verbal_string, "Cessna one seven two sierra papa altimeter 2992.");
  ASSERT_TRUE(SYS_test_speech_wait_synthesized(10000));
  const double alt_len = SYS_test_speech_queued_sec();
  EXPECT_LT(alt_len, atis_len / 2);
  EXPECT_NEAR(render_until_quiet().size() / 2.0 / MIX, alt_len, 0.05);
}

TEST_F(AtcSpeech, RepliesSavedForAPerson) {
  SYS_test_rand_script({8192});
  get_ATIS(0);
  ASSERT_TRUE(SYS_test_speech_wait_synthesized(10000));
  const std::string atis = stl.verbal_string;
  const auto        atis_mix = render_until_quiet();
  check_heard("atc_ksbd_atis.wav", atis, atis_mix);
  save_wav("atc_ksbd_atis.wav", atis_mix);
  // The carrier 20 km north-east, heading 090.
  env.reg_x1_mtr = env.reg_z1_mtr = -90000;
  env.reg_x2_mtr = env.reg_z2_mtr = 90000;
  env.boat_x[0]   = 14000;
  env.boat_z[0]   = -14000;
  env.boat_psi[0] = 90;
  controller_respond("CAR");
  ASSERT_NE(stl.verbal_string.find("(I L S 1 0 8 . 1 0)."), std::string::npos) << stl.verbal_string;
  ASSERT_TRUE(SYS_test_speech_wait_synthesized(10000));
  const std::string vectors = stl.verbal_string;
  const auto        vectors_mix = render_until_quiet();
  check_heard("atc_carrier_vectors.wav", vectors, vectors_mix);
  save_wav("atc_carrier_vectors.wav", vectors_mix);
}
