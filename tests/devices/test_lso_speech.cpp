// One carrier pass of the landing-signal officer as heard on the loopback
// device: the ball call, "Power" low on the glide path, "Wave Off!" close in;
// saved as one WAV file in the build folder for a person to listen to.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "core/hl_types_msc.h"
#include "core/hl_types_net.h"
#include "nav/DO_ATC.h"
#include "platform/sys_speech.h"
#include "platform/sys_test_seams.h"
#include "sound_test_support.h"

using namespace snd_test;

namespace lso_speech_test {

struct LsoSpeech : SoundFixture {
  void SetUp() override {
    SoundFixture::SetUp();
    mnw.voice_avail = mnw.voice_on = soun.SPEECH_init();
    ASSERT_EQ(mnw.voice_avail, 1);
    stl.verbal_string.clear();
    stl.verbal_timeout = 0;
    atc                = {};
    env.reg_x1_mtr = env.reg_z1_mtr = -50000;
    env.reg_x2_mtr = env.reg_z2_mtr = 50000;
    env.boat_x[0] = env.boat_z[0] = 0;
    env.boat_psi[0]               = 98;  // the angled deck on 090
    veh[0].collective_EQ          = 0;
    flt[0].psi                    = 90;
    flt[0].alpha                  = 8;
  }
  // The aircraft 'nm' west of the carrier (on the deck's line), 'elev'
  // degrees above it.
  static void at(float nm, float elev) {
    const float d    = nm * con.nmtomtrs;
    atc.carr_dxyz[0] = -d;
    atc.carr_dxyz[2] = 0;
    atc.carr_dxyz[1] = d * std::tan(elev * (float)(PI / 180));
  }
  static std::vector<float> speak_out() {
    EXPECT_TRUE(SYS_test_speech_wait_synthesized(10000));
    std::vector<float> all;
    while (SYS_speech_busy() && all.size() < 2u * 10 * MIX) {
      auto part = render(0.01);
      all.insert(all.end(), part.begin(), part.end());
    }
    // Half a second between calls, as the five-second checks leave more.
    all.resize(all.size() + (size_t)MIX, 0.0f);
    return all;
  }
};

TEST_F(LsoSpeech, OneCarrierPassSavedForAPerson) {
  struct Step {
    float       nm, elev;
    std::string said;
  } pass[] = {{2.0f, 4.0f, "Call the ball, I L S 1 0 8 point 1 0, heading 0 9 0"},
              {1.0f, 1.5f, "Power"},
              {0.2f, 7.0f, "Wave Off!"}};
  std::vector<float> mix;
  for (const Step& s : pass) {
    at(s.nm, s.elev);
    stl.verbal_string.clear();
    LSO_respond();
    ASSERT_EQ(stl.verbal_string, s.said);
    const auto part = speak_out();
    EXPECT_GT(rms(part, 0), 0.01) << s.said;
    mix.insert(mix.end(), part.begin(), part.end());
  }
  std::string pcm;
  for (size_t i = 0; i < mix.size(); i += 2)
    put16(pcm, (uint16_t)(int16_t)std::lround(std::fmax(-1.0f, std::fmin(1.0f, mix[i])) * 32767));
  std::ofstream out(std::string(KAVREL_BINARY_DIR) + "/lso_carrier_pass.wav", std::ios::binary);
  out << wav(pcm, 1, 16, MIX);
  ASSERT_TRUE(out.good());
  std::printf("lso_carrier_pass.wav: %.2f s\n", mix.size() / 2.0 / MIX);
}

}  // namespace lso_speech_test
