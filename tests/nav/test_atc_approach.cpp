// Approach vectors, the localizer intercept and the precision-radar
// talk-down, at an in-memory copy of KSBD's runway-06 ILS: the words of each
// step, the timers, and a point aircraft flying what it is told until it is
// cleared (with a picture of eight such flights for a person).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "atc_fixture.h"
#include "core/0_math_utils.h"
#include "nav/ksbd.h"
#include "support/picture_support.h"

namespace atc_approach_test {

const std::string CS = "Cessna one seven two sierra papa ";
constexpr double  D2R = 3.14159265358979323846 / 180.0;
constexpr float   CRS = 70.4f;  // KSBD runway 06, true

class AtcApproach : public AtcFixture {
protected:
  int    ksbd_ = -1, ils_ = -1, gs_ = -1;
  double nx_ = 0, nz_ = 0, gx_ = 0, gz_ = 0;
  float  ne_ = 0;
  void SetUp() override {
    AtcFixture::SetUp();
    env.lat_sou = 33;
    env.lon_wes = -118.5f;
    env.mag_var = 0;
    const float ele = ksbd::elev_ft * con.fttomtrs;
    add_airport("Far Field", "KFAR", {runway("09", 90, 2000, 34.6f, -116.6f)}, true, 1, 0);
    ksbd_ = add_airport(ksbd::name, ksbd::id, {runway("06", CRS, 3048, (float)ksbd::lat, (float)ksbd::lon)}, true, 1, ele);
    set_local({0, ksbd_});
    // The localizer 0.003 degrees beyond runway 24's threshold, the glide
    // slope 0.0015 degrees in from runway 06's.
    const double half = 3048.0 / 2.0 / 111120.0, c = std::cos(ksbd::lat * D2R);
    const double lla  = ksbd::lat + (half + 0.003) * std::cos(CRS * D2R);
    const double llo  = ksbd::lon + (half + 0.003) * std::sin(CRS * D2R) / c;
    const double gla  = ksbd::lat - (half - 0.0015) * std::cos(CRS * D2R);
    const double glo  = ksbd::lon - (half - 0.0015) * std::sin(CRS * D2R) / c;
    ils_ = add_aid(4, "KSBD 06 ILS", (float)lla, (float)llo, CRS);
    gs_  = add_aid(6, "KSBD 06 GS", (float)gla, (float)glo, 300070.0f);
    vec_nav[(size_t)ils_].ele_mtrs = vec_nav[(size_t)gs_].ele_mtrs = ne_ = ele;
    double y;
    xdob_xyz_with_latlonel(&nx_, &y, &nz_, vec_nav[(size_t)ils_].lat, vec_nav[(size_t)ils_].lon, ele);
    xdob_xyz_with_latlonel(&gx_, &y, &gz_, vec_nav[(size_t)gs_].lat, vec_nav[(size_t)gs_].lon, ele);
    fpl.cruise_alt     = 12000;
    mnw.totl_time      = 1000;
    mnw.real_time      = 0;
    stl.verbal_timeout = 0;
    flt[0].AV_sig_kts  = 120;
  }
  // The aircraft 'nm' from the localizer (the glide slope with 'gs') on the
  // true bearing 'radial' from it, heading 'hdg' true, at 'alt_ft'.
  void put(double nm, double radial, float hdg, float alt_ft, bool gs = false) {
    const double d = nm * con.nmtomtrs;
    flt[0].dob_x   = (gs ? gx_ : nx_) + d * std::sin(radial * D2R);
    flt[0].dob_z   = (gs ? gz_ : nz_) - d * std::cos(radial * D2R);
    flt[0].dob_ele = flt[0].dob_y = alt_ft * con.fttomtrs;
    flt[0].terrain_y_cg           = 0;
    flt[0].psi                    = hdg;
    flt[0].psi_mag_act            = hdg + env.mag_var;
  }
  // The next call: past the timer, with the speech free unless 'busy'.
  static std::string ask(const std::string& cmd, bool busy = false, std::vector<int> script = {}) {
    mnw.totl_time += 100;
    stl.verbal_string.clear();
    stl.verbal_timeout = busy ? 1e9f : 0.0f;
    if (!script.empty()) SYS_test_rand_script(script);
    controller_respond(cmd);
    return said();
  }
  static std::string again(bool busy = false, std::vector<int> script = {}) {
    return ask(atc.command_string, busy, std::move(script));
  }
};

TEST_F(AtcApproach, FirstCallVectorsAndStartsTheApproach) {
  put(25, CRS + 180, CRS, 3000);
  const std::string s = ask("request ILSKSBD 06 ILS");
  EXPECT_EQ(atc.vectors_in_progress, 1);
  EXPECT_STREQ(atc.command_string, "request ILSKSBD 06 ILS");
  ASSERT_EQ(s.rfind(CS + "turn ", 0), 0u) << s;
  EXPECT_NE(s.find(" climb and maintain 7000 feet vectors KSBD 06 ILS, if you would like another approach instead "
                   "just tell me."),
            std::string::npos)
      << s;
  // A PAR names the aid by its first 8 characters.
  SetUp();
  put(25, CRS + 180, CRS, 3000, true);
  const std::string p = ask("request PARKSBD 06 GS");
  EXPECT_NE(p.find(" vectors KSBD 06 , if you would"), std::string::npos) << p;
}

TEST_F(AtcApproach, FarOutOnTheCourseKeepsVectoringThenIntercepts) {
  put(25, CRS + 180, CRS, 3000);
  ask("request ILSKSBD 06 ILS");
  again();
  EXPECT_EQ(said().find("intercept"), std::string::npos) << said();
  EXPECT_EQ(atc.vectors_in_progress, 1);
  atc.plan_phase = 5;
  put(19.5, CRS + 180, CRS, 3000);
  EXPECT_EQ(again(), CS + "intercept localizer altimeter 2992 cleared KSBD 06 ILS contact tower.");
  EXPECT_EQ(atc.plan_phase, 7);
  EXPECT_EQ(atc.waiting_new_frq, 1);
  EXPECT_EQ(fpl.onfile, 1);
  EXPECT_EQ(fpl.activated, 1);
  EXPECT_EQ(atc.vectors_in_progress, 0);
  EXPECT_EQ(atc.plan_apt_wrl, ksbd_) << "the region's airport nearest the aid";
}

TEST_F(AtcApproach, CaptureNeedsTheHeadingWithin45Degrees) {
  struct Case {
    float radial_off, hdg_off;
    bool  captured;
  } cases[] = {{0, 46, false}, {0, -46, false}, {0, 44, true}, {7, 0, true}, {-7, 30, true}, {9, 0, false}};
  for (const Case& c : cases) {
    SetUp();
    put(15, CRS + 180 + c.radial_off, CRS, 3000);
    ask("request LOCKSBD 06 ILS");
    put(15, CRS + 180 + c.radial_off, CRS + c.hdg_off, 3000);
    const std::string s = again();
    EXPECT_EQ(s.find("intercept localizer") != std::string::npos, c.captured) << c.radial_off << " " << c.hdg_off << ": " << s;
    EXPECT_EQ(atc.vectors_in_progress, c.captured ? 0 : 1);
  }
}

TEST_F(AtcApproach, AltitudeBandsByDistance) {
  struct Case {
    float nm, ground_ft;
    int   alt;
  } cases[] = {
      {110, 0, 12000},  // the cruise, to 500 ft
      {50, 0, 11000},   // the aid's 1159 ft + 10000, to 500 ft
      {20, 0, 7000},    // + 6000
      {12, 0, 5000},    // + 4000
      {12, 4000, 5500}, // 1500 ft above the ground under the aircraft
  };
  for (const Case& c : cases) {
    SetUp();
    put(c.nm, CRS + 180, CRS, 3000);
    flt[0].terrain_y_cg = c.ground_ft * con.fttomtrs;
    const std::string s = ask("request ILSKSBD 06 ILS");
    const std::string want = " climb and maintain " + std::to_string(c.alt) + " feet vectors";
    EXPECT_NE(s.find(want), std::string::npos) << c.nm << " nm: " << s;
  }
  // Above the assigned altitude: descend.
  SetUp();
  put(12, CRS + 180, CRS, 9000);
  EXPECT_NE(ask("request ILSKSBD 06 ILS").find("descend and maintain 5000 feet"), std::string::npos);
}

TEST_F(AtcApproach, OnlyWhatIsNewIsSaid) {
  put(40, 200, 0, 11000);
  const std::string first = ask("request ILSKSBD 06 ILS");
  ASSERT_NE(first.find("maintain 11000 feet"), std::string::npos) << first;
  // Nothing new, the frequency busy: silence.
  EXPECT_EQ(again(true), "");
  // Nothing new, the frequency free: a call to someone else.
  const std::string other = again(false);
  EXPECT_FALSE(other.empty());
  EXPECT_NE(other.rfind("Cessna", 0), 0u) << other;
  // The heading 10 degrees on: not said; 15: said, alone.
  env.mag_var = 10;
  EXPECT_EQ(again(true), "");
  env.mag_var = 15;
  const std::string turn = again(true);
  EXPECT_EQ(turn.rfind(CS + "turn ", 0), 0u) << turn;
  EXPECT_EQ(turn.find("maintain"), std::string::npos) << turn;
  EXPECT_EQ(turn.back(), '.');
  // The altitude: level within 200 ft unsaid; 201 above and not descending
  // said; 201 above descending at 400 ft/min not.
  flt[0].dob_ele = 11199 * con.fttomtrs;
  EXPECT_EQ(again(true), "");
  flt[0].dob_ele = 11201 * con.fttomtrs;
  flt[0].Vh_fpm  = -401;
  EXPECT_EQ(again(true), "");
  flt[0].Vh_fpm = 0;
  EXPECT_EQ(again(true), CS + "descend and maintain 11000 feet.");
}

TEST_F(AtcApproach, Timers) {
  // ILS: 20 s after a call with the lowest draw, 40 with the highest.
  for (int top = 0; top <= 1; top++) {
    SetUp();
    put(40, 200, 0, 7000);
    SYS_test_rand_script({top ? 32767 : 0});
    stl.verbal_string.clear();
    controller_respond("request ILSKSBD 06 ILS");
    ASSERT_FALSE(said().empty());
    const float t0 = mnw.totl_time, wait = top ? 40.0f : 20.0f;
    env.mag_var    = 30;  // something new to say
    stl.verbal_string.clear();
    mnw.totl_time = t0 + wait - 0.1f;
    controller_respond(atc.command_string);
    EXPECT_EQ(said(), "") << wait;
    mnw.totl_time = t0 + wait + 0.1f;
    controller_respond(atc.command_string);
    EXPECT_NE(said(), "") << wait;
  }
  // PAR: 15 to 20 s.
  for (int top = 0; top <= 1; top++) {
    SetUp();
    put(40, 200, 0, 7000, true);
    SYS_test_rand_script({top ? 32767 : 0});
    controller_respond("request PARKSBD 06 GS");
    const float t0 = mnw.totl_time, wait = top ? 20.0f : 15.0f;
    env.mag_var    = 30;
    stl.verbal_string.clear();
    mnw.totl_time = t0 + wait - 0.1f;
    controller_respond(atc.command_string);
    EXPECT_EQ(said(), "") << wait;
    mnw.totl_time = t0 + wait + 0.1f;
    controller_respond(atc.command_string);
    EXPECT_NE(said(), "") << wait;
  }
}

TEST_F(AtcApproach, PrecisionRadarTalkDown) {
  struct Case {
    float       glide, radial_off;
    std::string text;
  } cases[] = {
      {1.9f, 0, "heading is OK, well below glide path."},
      {2.5f, 0, "heading is OK, slightly below glide path."},
      {3.0f, 0, "heading is OK, on glide path."},
      {3.3f, 0, "heading is OK, slightly above glide path."},
      {3.9f, 0, "heading is OK, slightly above glide path."},
      {4.0f, 0, "heading is OK, well above glide path."},
      // 5 degrees right of the course (seen inbound): twice that to the left.
      {3.0f, -5, "turn left heading 0 6 0, on glide path."},
      {3.0f, 5, "turn right heading 0 8 0, on glide path."},
      {3.0f, 2, "heading is OK, on glide path."},
  };
  for (const Case& c : cases) {
    SetUp();
    put(2, 250 + c.radial_off, 70, 3000, true);
    ask("request PARKSBD 06 GS");
    const double d   = 2 * con.nmtomtrs;
    flt[0].dob_ele   = (double)ne_ + d * std::tan((double)c.glide * D2R);
    EXPECT_EQ(again(), CS + c.text) << c.glide << " " << c.radial_off;
    EXPECT_EQ(atc.vectors_in_progress, 1);
  }
}

TEST_F(AtcApproach, PrecisionRadarTouchdown) {
  for (int r : {0, 32767}) {
    SetUp();
    put(0.5, 250, 70, 3000, true);
    ask("request PARKSBD 06 GS");
    atc.plan_phase       = 5;
    atc.waiting_new_frq  = 1;
    flt[0].onground_any  = flt[0].onground_all = 1;
    EXPECT_EQ(again(false, {0, r}), CS + (r ? "I have not done that in a while!" : "good job."));
    EXPECT_EQ(atc.vectors_in_progress, 0);
    EXPECT_EQ(atc.plan_phase, 8);
    EXPECT_EQ(atc.waiting_new_frq, 0);
    flt[0].onground_any = flt[0].onground_all = 0;
  }
}

TEST_F(AtcApproach, GlideSlopeCourseFromItsLastThreeDigits) {
  // The first vector for an aid stored with 'psi' equals the one for 'same'.
  struct Case {
    float psi, same;
  } cases[] = {{300070, 70},
               {std::numeric_limits<float>::quiet_NaN(), 0},
               {std::numeric_limits<float>::infinity(), 0},
               {-std::numeric_limits<float>::infinity(), 0},
               {1e12f, 184},    // 999999995904: 904, a turn past 184
               {-1e12f, -184}};
  for (const Case& c : cases) {
    std::string said_for[2];
    for (int k = 0; k < 2; k++) {
      SetUp();
      vec_nav[(size_t)gs_].psi_true = k ? c.same : c.psi;
      put(30, 200, 0, 5000, true);
      said_for[k] = ask("request PARKSBD 06 GS");
    }
    EXPECT_EQ(said_for[0], said_for[1]) << c.psi;
  }
}

// ---------------------------------------------------------------------------
// A point aircraft that flies what it is told: each assigned heading at
// 3 degrees a second, each altitude at 1000 ft/min, 120 kt.
// ---------------------------------------------------------------------------
struct Track {
  std::vector<double> x, z;          // each second
  std::vector<size_t> said_at;       // seconds with an instruction
  double              cleared_nm = -1;  // from the localizer, at the intercept
};

int parse_heading(const std::string& s) {
  const size_t k = s.find("heading ");
  if (k == std::string::npos || s.size() < k + 13) return -1;
  return (s[k + 8] - '0') * 100 + (s[k + 10] - '0') * 10 + (s[k + 12] - '0');
}
int parse_altitude(const std::string& s) {
  const size_t k = s.find("maintain ");
  return k == std::string::npos ? -1 : std::atoi(s.c_str() + k + 9);
}

class AtcApproachFlight : public AtcApproach {
protected:
  Track fly(double nm, double radial, float hdg, float alt_ft, int max_s = 1800) {
    Track t;
    put(nm, radial, hdg, alt_ft);
    float want_hdg = hdg, want_alt = alt_ft, alt = alt_ft, psi = hdg;
    controller_respond("request ILSKSBD 06 ILS");
    for (int s = 0; s < max_s; s++) {
      const std::string heard = said();
      if (heard.rfind(CS, 0) == 0) {
        t.said_at.push_back(t.x.size());
        if (heard.find("intercept localizer") != std::string::npos) {
          const double dx = flt[0].dob_x - nx_, dz = flt[0].dob_z - nz_;
          t.cleared_nm    = std::sqrt(dx * dx + dz * dz) * con.mtrstonm;
          t.x.push_back(flt[0].dob_x);
          t.z.push_back(flt[0].dob_z);
          break;
        }
        if (parse_heading(heard) >= 0) want_hdg = (float)parse_heading(heard) - env.mag_var;
        if (parse_altitude(heard) >= 0) want_alt = (float)parse_altitude(heard);
      }
      stl.verbal_string.clear();
      // One second of flight.
      float turn = want_hdg - psi;
      while (turn > 180) turn -= 360;
      while (turn < -180) turn += 360;
      psi += std::fmax(-3.0f, std::fmin(3.0f, turn));
      psi = std::fmod(psi + 360.0f, 360.0f);
      const float climb = std::fmax(-1000.0f / 60, std::fmin(1000.0f / 60, want_alt - alt));
      alt += climb;
      const double v = 120 * con.ktstomsc;
      flt[0].dob_x += v * std::sin(psi * D2R);
      flt[0].dob_z -= v * std::cos(psi * D2R);
      flt[0].dob_ele = flt[0].dob_y = alt * con.fttomtrs;
      flt[0].psi                    = psi;
      flt[0].psi_mag_act            = psi + env.mag_var;
      flt[0].Vh_fpm                 = climb * 60;
      t.x.push_back(flt[0].dob_x);
      t.z.push_back(flt[0].dob_z);
      mnw.totl_time += 1;
      mnw.real_time += 1;
      if (atc.vectors_in_progress) controller_respond(atc.command_string);
    }
    return t;
  }
};

TEST_F(AtcApproachFlight, InboundOnTheCentrelineIsClearedBeforeEighteenMiles) {
  const Track t = fly(25, CRS + 180, CRS, 3000, 900);
  EXPECT_GT(t.cleared_nm, 18.0) << "intercept at " << t.cleared_nm << " nm";
  EXPECT_LT(t.cleared_nm, 20.0);
  EXPECT_EQ(atc.plan_phase, 7);
}

TEST_F(AtcApproachFlight, EightStartsAroundKsbdPictureForAPerson) {
  // 800 x 800 pixels over 100 x 100 nm centred on the localizer, north up.
  constexpr int    W = 800;
  constexpr double PX_PER_NM = 8.0;
  Canvas           c(W, W, 24);
  auto px = [&](double x, double z, int* u, int* v) {
    *u = (int)std::lround(W / 2 + (x - nx_) * con.mtrstonm * PX_PER_NM);
    *v = (int)std::lround(W / 2 + (z - nz_) * con.mtrstonm * PX_PER_NM);
  };
  auto dot = [&](double x, double z, int r, int g, int b, int size) {
    int u, v;
    px(x, z, &u, &v);
    for (int i = -size; i <= size; i++)
      for (int j = -size; j <= size; j++) c.set(u + i, v + j, r, g, b);
  };
  // The final course: 30 nm of extended centreline in green.
  for (double nm = 0; nm < 30; nm += 0.02)
    dot(nx_ - nm * con.nmtomtrs * std::sin(CRS * D2R), nz_ + nm * con.nmtomtrs * std::cos(CRS * D2R), 0, 160, 0, 0);
  static const int colour[8][3] = {{255, 255, 255}, {80, 160, 255}, {255, 160, 60}, {200, 120, 255},
                                   {120, 255, 255}, {255, 120, 160}, {200, 200, 80}, {160, 255, 120}};
  int cleared = 0;
  for (int k = 0; k < 8; k++) {
    SetUp();
    const double nm = 15 + 25.0 * k / 7, radial = 22.5 + 45 * k;
    // Headed for the field at 6000 ft.
    const Track t = fly(nm, radial, (float)std::fmod(radial + 180, 360), 6000);
    for (size_t i = 0; i < t.x.size(); i++) dot(t.x[i], t.z[i], colour[k][0], colour[k][1], colour[k][2], 0);
    for (size_t i : t.said_at) dot(t.x[i], t.z[i], 255, 40, 40, 2);
    if (!t.x.empty()) {
      int u, v;
      px(t.x[0], t.z[0], &u, &v);
      c.text(u + 4, v - 3, std::to_string(k));
    }
    if (t.cleared_nm >= 0) {
      cleared++;
      dot(t.x.back(), t.z.back(), 255, 255, 0, 3);
    }
    std::printf("start %d: %.1f nm on radial %.1f: %zu calls, %s %.1f nm\n", k, nm, radial, t.said_at.size(),
                t.cleared_nm >= 0 ? "cleared at" : "not cleared", t.cleared_nm);
  }
  dot(nx_, nz_, 0, 255, 0, 3);
  c.text(8, 8, "KSBD ILS 06: tracks of 8 starts, red = instruction, yellow = intercept");
  EXPECT_TRUE(c.write("atc_approach_tracks.png"));
  EXPECT_EQ(cleared, 8);
}

}  // namespace atc_approach_test

namespace atc_approach_test {

// Wild numbers through the vectors, the talk-down, the officer, the
// conversation and the chatter: glide-slope courses of +-1e12, infinite and
// NaN, positions at, beyond and exactly on the aid and the carrier, speeds
// 0 to 600 kt. Nothing may convert a value int cannot hold or read out of
// bounds (the sanitizer build runs this too).
class AtcApproachSweep : public AtcApproach {};

TEST_F(AtcApproachSweep, WildValuesThroughEveryStep) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  const float courses[] = {1e12f, -1e12f, inf, -inf, nan, 300070, 0, 359.999f, -0.4f, 2147483647.0f};
  const float wild[]    = {0, 1e9f, -1e9f, 3e38f, -3e38f, nan, inf, -inf, 0.5f, -720};
  const float speeds[]  = {0, 250, 600, nan};
  const int   plans[]   = {0, 3, 4, 5, 6, 7, 8, 9};
  int         spoken    = 0;
  for (float crs : courses)
    for (float w : wild)
      for (float kt : speeds) {
        SetUp();
        vec_nav[(size_t)gs_].psi_true  = crs;
        vec_nav[(size_t)ils_].psi_true = crs;
        vec_nav[(size_t)gs_].ele_mtrs  = w == 0.5f ? ne_ : w;
        env.mag_var                    = w == 0.5f ? 12 : w;
        env.reg_x1_mtr = env.reg_z1_mtr = -1e5f;
        env.reg_x2_mtr = env.reg_z2_mtr = 1e5f;
        fpl.cruise_alt                  = std::isfinite(kt) ? (int)(kt * 100) : 0;
        flt[0].AV_sig_kts               = kt;
        flt[0].V_msc                    = kt;
        flt[0].Vh_fpm                   = w;
        flt[0].terrain_y_cg             = w;
        flt[0].alpha                    = w;
        flt[0].y_agl_mtr                = w;
        for (int where = 0; where < 4; where++) {
          // On the aid, on the glide slope, at the region's edge, beyond it.
          const double x = where == 0 ? nx_ : where == 1 ? gx_ : where == 2 ? 1e5 : (double)w;
          const double z = where == 0 ? nz_ : where == 1 ? gz_ : where == 2 ? -1e5 : (double)-w;
          flt[0].dob_x = x;
          flt[0].dob_z = z;
          flt[0].dob_y = flt[0].dob_ele = where == 3 ? (double)w : 900.0;
          flt[0].psi = flt[0].psi_mag_act = where == 3 ? w : 70;
          flt[0].onground_any = flt[0].onground_all = where & 1;
          atc.vectors_in_progress                  = 0;
          for (const char* cmd : {"request ILSKSBD 06 ILS", "request LOCKSBD 06 ILS", "request PARKSBD 06 GS"})
            for (int k = 0; k < 2; k++) ask(cmd);
          // The carrier where the aircraft is, at the edge, anywhere.
          env.boat_x[0] = where == 2 ? 1e5f - 2500 : w;
          env.boat_z[0] = where == 2 ? -1e5f + 2500 : -w;
          env.boat_psi[0] = w;
          for (int c = 0; c < 3; c++) atc.carr_dxyz[c] = where == 0 ? 0.0f : where == 3 ? w : 100.0f * (float)c;
          LSO_respond();
          LSO_respond();
          mnw.zulu_time = w;
          fpl.mr        = where & 1;
          fpl.mrs       = where >> 1;
          for (int p : plans) {
            atc.plan_phase      = p;
            atc.waiting_new_frq = 0;
            atc.plan_apt_wrl    = where == 3 ? -5 : ksbd_;
            msc.loc_apt_wrl     = where == 3 ? 99 : ksbd_;
            mnw.totl_time += 1000;
            handle_plan(0);
            handle_plan(1);
          }
          stl.verbal_timeout = 0;
          make_random_call(1, 1);
          spoken += !said().empty();
        }
      }
  EXPECT_GT(spoken, 0);
}

}  // namespace atc_approach_test
