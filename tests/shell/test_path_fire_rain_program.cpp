// The flight path, a forest fire and rain and snow as a user meets them: the
// whole program run once in this process on an offscreen window in a fresh
// copy of the app folder, the light trainer at KSBD with a field of view of
// 45 degrees, a clock of 1/60 s a frame and a script run before each buffer
// swap. The trainer flies a whole left-hand circuit on a virtual joystick
// and throttle: take-off from the runway, climb, crosswind, downwind, base
// and final, the recorder filling the path (the frames between the pictures
// are left undrawn, which is cheap). From an orbit camera above it on
// final, looking back along the final and the turn, the path is
// shown with drop lines, with its curtain and with a span of the recording
// marked as an event (the tube); each recorded position is projected with
// the frame's own camera and the pixels there are checked for what the
// right drawing puts there. At midnight, from the cockpit, rain and then
// snow fall with the landing light off and on. Last the
// forest-fire start puts the trainer two minutes out from the region's
// fire, seen from the chase view. Pictures are written for a person and
// checked against the frames without each part.
// ctest: one process per test
// (the test starts the whole program once).

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/0_math_utils.h"
#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_flt.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_net.h"
#include "core/hl_types_ren.h"
#include "core/hl_types_stg.h"
#include "platform/sys_input.h"
#include "platform/sys_test_seams.h"
#include "platform/sys_window.h"
#include "pluginhost/TolvPluginSeams.h"
#include "render/0_plot_utils.h"
#include "render/HLCamera.h"
#include "render/puffs.h"
#include "render/zoom.h"
#include "scripted_run.h"
#include "shell/SIM_MAIN.h"
#include "shell_test_support.h"
#include "sim/init_flt.h"
#include "support/picture_support.h"

namespace path_fire_rain_program_test {

constexpr int W = 1024, H = 768;
namespace sr = scripted_run;

// The pictures, in the order taken, with the frame each is read on.
enum Shot {
  PATH_NONE, PATH_DROPS, PATH_CURTAIN, PATH_TUBE,
  RAIN_DARK, RAIN_LIT, SNOW_DARK, SNOW_LIT, NIGHT_CLEAR, NIGHT_LIT,
  FIRE, SHOTS
};
const char* const kShotNames[SHOTS] = {"path_none", "path_drops", "path_curtain", "path_tube",
                                       "rain_night_light_off", "rain_night_light_on", "snow_night_light_off",
                                       "snow_night_light_on", "night_clear", "night_clear_light_on", "fire_chase"};

constexpr int kSweep = 2;           // the joystick's axes swept end to end, 60 frames
constexpr int kStart = kSweep + 62;  // the trainer on the runway: throttle closed, then brakes off
constexpr int kNever = INT_MAX / 4;  // a frame no run reaches

// The frames after the circuit: set once the trainer has flown some
// seconds of its final.
int kOrbit, kPause, kPath0, kNight, kRain0, kFire, kFireShot, kEnd;
void set_timeline(int orbit) {
  kOrbit    = orbit;           // the camera moves above and behind it
  kPause    = kOrbit + 140;    // it stops: the path's frames then differ by the path alone
  kPath0    = kOrbit + 150;    // first path picture; the others 6 frames apart
  kNight    = kPath0 + 30;     // midnight, the cockpit view
  kRain0    = kNight + 60;     // first precipitation picture, 6 frames apart
  kFire     = kRain0 + 40;     // the fire start
  kFireShot = kFire + 180;
  kEnd      = kFireShot + 2;   // and a frame without the smoke
}

// The circuit, left-hand, as a flying school flies it: take-off and climb
// at the trainer's best climb speed, 70 kn, on full throttle; the turn onto
// crosswind at 500 ft over the runway, the circuit flown at 1000 ft with
// half throttle, the downwind 1 km out from the runway, the turn onto base
// 1 km behind the take-off point, a descent of about 300 ft a minute on
// base and final; every turn at 25 degrees of bank, a usual bank for a
// circuit's turns.
constexpr float kBankDeg      = 25.0f;
constexpr float kCrosswindMtr = 500.0f * 0.3048f;   // m over the runway: ft to m
constexpr float kCircuitMtr   = 1000.0f * 0.3048f;
constexpr float kDownwindMtr  = 1000.0f;  // m left of the runway's line
constexpr float kBaseMtr      = -1000.0f;  // m along the runway from the take-off point
constexpr float kDescentMsc   = -1.5f;     // m/s, about 300 ft a minute down
constexpr float kFinalSec     = 0.5f;      // s of final, rolled out, before the camera moves

int shot_frame(int s) {
  if (s <= PATH_TUBE) return kPath0 + 6 * s;
  if (s <= NIGHT_LIT) return kRain0 + 6 * (s - RAIN_DARK);
  return kFireShot;
}

// The camera a frame drew its world with, taken at drawing phase 2, with
// the scene light then (the frame floors the light for the panel after the
// world, so the script, which runs after the frame, reads the floored one).
struct FrameCamera {
  xcam_class cam;
  int        viewport[4] = {0, 0, W, H};  // window pixels: x, y, width, height
  float      psi = 0;    // degrees, the viewer's heading
  float      light = 0;  // the green scene-light multiplier
};
FrameCamera s_last_camera;
int catch_camera(int phase) {
  if (phase != 2) return 1;
  s_last_camera.cam      = xcam;
  glGetIntegerv(GL_VIEWPORT, s_last_camera.viewport);
  s_last_camera.psi      = ren.final_psi;
  s_last_camera.light    = g_manual_lighting;
  return 1;
}
// The window pixel (rows from the bottom) of local point p through a
// frame's camera; false behind the eye (the pixel then INT_MIN) or off the
// window.
bool pixel_of(const FrameCamera& c, const double p[3], int* x, int* y) {
  double e[4], q[4];
  const double *m = c.cam.mModelView, *P = c.cam.mPerspective;
  for (int r = 0; r < 4; r++) e[r] = m[r] * p[0] + m[4 + r] * p[1] + m[8 + r] * p[2] + m[12 + r];
  if (e[2] >= 0.0) {
    *x = *y = INT_MIN;
    return false;
  }
  for (int r = 0; r < 4; r++) q[r] = P[r] * e[0] + P[4 + r] * e[1] + P[8 + r] * e[2] + P[12 + r] * e[3];
  *x = (int)std::lround(c.viewport[0] + c.viewport[2] * (q[0] / q[3] + 1.0) * 0.5);
  *y = (int)std::lround(c.viewport[1] + c.viewport[3] * (q[1] / q[3] + 1.0) * 0.5);
  return *x >= 2 && *x < W - 2 && *y >= 2 && *y < H - 2;
}

// One recorded position, converted by the test (the same conversion the
// drawing is asked to make) from the ring.
struct PathPoint {
  int    slot;     // its index in the ring
  float  time;     // s of total running time when recorded
  double xyz[3];   // local frame
};

struct Seen {
  std::vector<uint8_t>   px[SHOTS];
  FrameCamera            camera[SHOTS];
  std::vector<PathPoint> path;  // in recording order
  float                  turned_deg = 0;   // heading change over the flight
  float                  max_bank   = 0;   // degrees, the steepest bank flown
  float                  min_agl    = 1e9f;  // m, the lowest over the ground
  float                  event0 = 0, event1 = 0;  // s, the event span shown as a tube
  double                 ground_y = 0;            // m, the ground under the aircraft (local y) when it stopped
  bool                   fire_start = false;
  int                    fire_on    = 0;
  int                    smoke_puffs = 0;   // the fire's smoke puffs started (code 17)
  float                  smoke_top_m = 0;   // m, the highest smoke puff over the fire then
  std::vector<uint8_t>   no_smoke;          // the fire's frame again, paused, its smoke taken away
  int                    lite_map[SHOTS] = {};  // the landing light lit the scene on each shot's frame
  float                  scroll[SHOTS]   = {};  // the panel's scroll then
};
Seen s_seen;

// The virtual joystick the pilot flies: 0 roll, 1 pitch, 3 throttle
// (reversed), the default axes.
int s_joy = -1;
// A deflection wanted, -1 to 1, through the stick's response curve (the
// fifth power and a half of the default setting) to the axis value.
int stick_axis(float want) {
  const float w = std::clamp(want, -1.0f, 1.0f);
  return (int)std::lround(std::copysign(std::pow(std::fabs(w), 1.0f / 4.5f), w) * 32767.0f);
}
// The local direction (x, z) of heading h degrees: 0 along -z, 90 along +x.
void heading_dir(float h, double* dx, double* dz) {
  *dx = std::sin(h * con.degtorad), *dz = -std::cos(h * con.degtorad);
}

// The circuit's legs, in the order flown.
enum Leg { ROLL, CLIMB_OUT, CROSSWIND, DOWNWIND, BASE, FINAL };
struct Circuit {
  Leg    leg = ROLL;
  float  rwy_psi = 0;        // degrees, the runway's heading
  double x0 = 0, z0 = 0;     // local, the take-off point
  double rwy_y = 0;          // m, local height of the aircraft on its gear there
  float  power = 0.6f;       // the throttle the descent and level flight hold, 0 to 1
  float  base_time = 0;      // s of total running time at the turn onto base
  float  turn_time = 0;      // s of total running time at the turn onto final
  float  rollout_time = 0;   // s of total running time when rolled out on final
  int    final_frame = 0;    // frame the trainer rolled out on final, 0 before
};
Circuit s_circ;
float   s_last_psi = 0;  // degrees, the heading a frame ago
float   s_rwy_psi = 0;  // degrees, the final's heading, for the checks

// The trainer's place against the runway: m along it from the take-off
// point and m left of its line.
void runway_frame(const flt_struct& a, double* along, double* left) {
  double ax, az, lx, lz;
  heading_dir(s_circ.rwy_psi, &ax, &az);
  heading_dir(s_circ.rwy_psi - 90.0f, &lx, &lz);
  const double dx = a.dob_x - s_circ.x0, dz = a.dob_z - s_circ.z0;
  *along = dx * ax + dz * az, *left = dx * lx + dz * lz;
}

// Each frame from the brakes' release: the pilot's heading, height and
// speed on the virtual joystick and throttle. The heading wanted gives a
// bank (1.5 degrees a degree, at most the circuit's 25), the roll axis
// holds the bank (the roll rate damped); on the climb the elevator holds
// 70 kn by the pitch attitude (as the first flights climb), level and on
// the descent it holds a vertical speed (a slow integral for the trim,
// the pitch rate damped). The turn onto final aims at the runway's line,
// 3 degrees a 100 m off it.
void fly_circuit() {
  Circuit&          c = s_circ;
  const flt_struct& a = flt[0];
  const int         f = sr::s_frame;
  double along, left;
  runway_frame(a, &along, &left);
  const double height = a.dob_y - c.rwy_y;
  const float  V      = std::max(std::hypot(a.vx, a.vz), 20.0f);
  const float  R      = V * V / (con.g * std::tan(kBankDeg * con.degtorad));  // m, the turn's radius
  // The legs, each begun where the last ends.
  if (c.leg == ROLL && a.ind_v_kts[0] > 55.0f) c.leg = CLIMB_OUT;
  if (c.leg == CLIMB_OUT && height > kCrosswindMtr) c.leg = CROSSWIND;
  if (c.leg == CROSSWIND && left > kDownwindMtr - R) c.leg = DOWNWIND;
  if (c.leg == DOWNWIND && along < kBaseMtr) c.leg = BASE, c.base_time = mnw.totl_time;
  if (c.leg == BASE && left < 1.2f * R) c.leg = FINAL, c.turn_time = mnw.totl_time;
  float psi_want = c.rwy_psi;
  if (c.leg == CROSSWIND) psi_want = c.rwy_psi - 90.0f;
  if (c.leg == DOWNWIND) psi_want = c.rwy_psi - 180.0f;
  if (c.leg == BASE) psi_want = c.rwy_psi - 270.0f;
  if (c.leg == FINAL) psi_want = c.rwy_psi + std::clamp(0.03f * (float)left, -30.0f, 30.0f);
  const float err = std::remainder(psi_want - a.psi, 360.0f);
  if (c.leg == FINAL && !c.final_frame && std::fabs(err) < 3.0f && std::fabs(a.phi) < 5.0f)
    c.final_frame = f, c.rollout_time = mnw.totl_time;
  const float bank = c.leg == ROLL ? 0.0f : std::clamp(1.5f * err, -kBankDeg, kBankDeg);
  SYS_test_joy_set_axis(s_joy, 0, stick_axis(std::clamp(0.03f * (bank - a.phi) - 0.02f * a.P, -0.5f, 0.5f)));
  // The rudder keeps the take-off roll on the runway's heading (the
  // propeller's torque swings the nose left), then stays central.
  const float rudder = a.y_agl_mtr < 10.0f ? std::clamp(0.05f * err - 0.05f * a.R, -0.8f, 0.8f) : 0.0f;
  SYS_test_joy_set_axis(s_joy, 2, stick_axis(rudder));
  // Pitch and throttle: the elevator holds 70 kn by the pitch attitude
  // everywhere (the first flights' climb); the throttle is full on the
  // take-off and the climb, then holds the vertical speed wanted (its
  // integral the power for it, the rate's error proportional).
  float pitch = 0.0f;
  if (c.leg != ROLL) {
    const float the_want = std::clamp(8.0f + 0.5f * (a.ind_v_kts[0] - 70.0f), -5.0f, 15.0f);
    pitch = std::clamp(0.1f + 0.04f * (the_want - a.the) - 0.03f * a.Q, -0.6f, 0.6f);
  }
  const bool climbing = c.leg == ROLL || c.leg == CLIMB_OUT || (c.leg == CROSSWIND && height < kCircuitMtr - 15.0);
  const float vy_want = c.leg == BASE || c.leg == FINAL
                            ? kDescentMsc
                            : std::clamp(0.05f * (float)(kCircuitMtr - height), -2.0f, 2.0f);
  const float dv = vy_want - a.vy;
  if (!climbing) c.power = std::clamp(c.power + 0.0005f * dv, 0.05f, 1.0f);
  const float power = climbing ? 1.0f : std::clamp(c.power + 0.1f * dv, 0.0f, 1.0f);
  SYS_test_joy_set_axis(s_joy, 1, stick_axis(pitch));
  SYS_test_joy_set_axis(s_joy, 3, (int)std::lround((1.0f - 2.0f * power) * 32767.0f));  // reversed
  if (c.leg >= CROSSWIND) {
    s_seen.max_bank = std::max(s_seen.max_bank, std::fabs(a.phi));
    s_seen.min_agl  = std::min(s_seen.min_agl, a.y_agl_mtr);
  }
  if (c.final_frame && f == c.final_frame + (int)(kFinalSec * 60.0f)) set_timeline(f);
}

// What each stretch of frames sets before the next frame draws.
void set_scene(int next) {
  // The path displays.
  if (next > kPath0 - 3 && next <= shot_frame(PATH_TUBE)) {
    const int s   = std::min((next - kPath0 + 5) / 6, (int)PATH_TUBE);
    ren.show_path = s == PATH_NONE ? 0 : s == PATH_DROPS ? 2 : s == PATH_CURTAIN ? 3 : 1;
    pat.evnt.clear();
    if (s == PATH_TUBE) pat.evnt.push_back({s_seen.event0, s_seen.event1});
  }
  if (next == kNight) {
    ren.show_path = 0;
    pat.evnt.clear();
    mnw.locl_time = 0.0f;                                   // midnight
    mnw.zulu_time = std::fmod(7.8f * 3600.0f, 86400.0f);  // KSBD's solar day runs 7.8 h behind UTC
    zoom.poke_view(1500);
  }
  // Rain, then snow, at the aircraft: the world update eases the ratios
  // toward the weather's (none), so they are set again before each frame.
  // The beacon and the strobes off: either would colour the particles on
  // some frames and not on others (the rule gives the beacon's red and a
  // strobe's flash full colour).
  if (next > kNight && next < kFire) {
    const int s  = std::clamp((next - kRain0 + 5) / 6 + RAIN_DARK, (int)RAIN_DARK, (int)NIGHT_LIT);
    const bool rain = s == RAIN_DARK || s == RAIN_LIT, snow = s == SNOW_DARK || s == SNOW_LIT;
    atm.rain_rat_acf = rain ? 1.0f : 0.0f;
    atm.snow_rat_acf = snow ? 1.0f : 0.0f;
    flt[0].lan_lite  = s == RAIN_LIT || s == SNOW_LIT || s == NIGHT_LIT;
    flt[0].tax_lite  = 0;  // the taxi light lights the scene as well
    flt[0].bea_lite = flt[0].str_lite = 0;
    // Each picture's particles where the last one's were: the drift from
    // the same place, one frame's step of the same motion (the aircraft
    // paused), so that the light's frames and the dark ones hold the same
    // particles.
    if (next == shot_frame(s)) RAIN_test_set_drift(0, 0, 0);
  }
}

int differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  int n = 0;
  for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4)
    n += std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]) > 24;
  return n;
}
int flame_coloured(const std::vector<uint8_t>& px) {
  int n = 0;
  for (size_t i = 0; i + 3 < px.size(); i += 4) n += px[i] > 200 && px[i + 1] > 60 && px[i + 1] < 200 && px[i + 2] < 90;
  return n;
}
const uint8_t* at(const std::vector<uint8_t>& px, int x, int y) { return &px[((size_t)y * W + x) * 4]; }
int sum3(const uint8_t* p) { return p[0] + p[1] + p[2]; }
int redness(const uint8_t* p) { return p[0] - std::max(p[1], p[2]); }

// Around pixel (x, y), within 'r' pixels: the largest rise in redness from
// frame 'b' to frame 'a', and the smallest brightness ratio a / b.
struct Change {
  int   red_rise = -999;
  float darkest  = 9.0f;
};
Change change_near(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int x, int y, int r = 1) {
  Change c;
  for (int j = y - r; j <= y + r; j++)
    for (int i = x - r; i <= x + r; i++) {
      const uint8_t *pa = at(a, i, j), *pb = at(b, i, j);
      c.red_rise = std::max(c.red_rise, redness(pa) - redness(pb));
      c.darkest  = std::min(c.darkest, (sum3(pa) + 3.0f) / (sum3(pb) + 3.0f));
    }
  return c;
}

// The curtain's alpha for a segment of heading 'seg' seen from heading
// 'view': 0.64 edge-on, 0.01 face-on.
float curtain_alpha(float view, float seg) {
  float a = std::fabs(std::remainder(view - seg, 360.0f));
  if (a > 90.0f) a = 180.0f - a;
  const float v = std::clamp(0.8f - 0.7f * a / 90.0f, 0.1f, 0.8f);
  return v * v;
}

using PathFireRainProgram = sr::ScriptedProgramTest;

TEST_F(PathFireRainProgram, PathDisplaysRainAndSnowAtNightAndAForestFire) {
  ASSERT_NO_FATAL_FAILURE(write_main_prefs(app_, true, nullptr, 0, [] {
    set_unit_factors();
    set_clear_weather();
    ren.FOV     = 45.0f;  // the writer would store the zeroed 0, and little of the world is drawn
    mnw.joy_AXIS_use[2] = 3;  // the rudder on the stick's twist, axis 2 (the default leaves it unused)
    mnw.tex_res = 3;      // the images at a first start's resolution: at the zeroed 0 the fire's
                          // 64 x 256 frames shrink to 2 x 8 texels, a smear of orange
  }));
  s_seen = Seen{};
  set_timeline(kNever);
  s_joy  = SYS_test_joy_attach(4, 0, 4);
  ASSERT_GE(s_joy, 0);
  sr::s_script = [] {
    const int f = sr::s_frame, next = f + 1;
    // Drawn: the frames about each picture; the flight runs on every frame.
    // The fire and its smoke move in the drawn frames: the last second
    // before its picture drawn.
    bool drawn = next >= kFireShot - 60 && next <= kFireShot + 1;
    for (int s = 0; s < SHOTS; s++) drawn = drawn || (next >= shot_frame(s) - 3 && next <= shot_frame(s));
    sr::s_draw_every = drawn ? 1 : 1 << 20;
    // The camera hook only on drawn frames: a bound drawing hook has every
    // frame drawn.
    TolvP_test_bind_drawing_hook(drawn ? catch_camera : nullptr);
    if (f == 1) make_sure_of_land();
    // Each axis from one end to the other and back to the middle: the
    // program learns their ends.
    if (f >= kSweep && f < kSweep + 60) {
      const int k = f - kSweep, axis = k / 15, phase = k % 15;
      SYS_test_joy_set_axis(s_joy, axis, phase < 5 ? -32768 : phase < 10 ? 32767 : 0);
    }
    if (f == kStart) {
      mnw.locl_time = 12.0f * 3600.0f;  // local noon
      mnw.zulu_time = std::fmod(mnw.locl_time + 7.8f * 3600.0f, 86400.0f);
      // On the runway, the throttle closed, as the first flights start.
      for (int k = 0; k < 3; k++) SYS_test_joy_set_axis(s_joy, k, 0);
      SYS_test_joy_set_axis(s_joy, 3, 32767);
      s_circ         = Circuit{};
      s_circ.rwy_psi = s_rwy_psi = flt[0].psi;
      s_circ.x0 = flt[0].dob_x, s_circ.z0 = flt[0].dob_z, s_circ.rwy_y = flt[0].dob_y;
      s_seen.turned_deg = 0.0f;
      s_last_psi        = flt[0].psi;
    }
    if (f == kStart + 28) press_key('B');  // brakes off (they are on at the start)
    if (f >= kStart + 58 && f < kPause) {
      fly_circuit();
      s_seen.turned_deg += std::remainder(flt[0].psi - s_last_psi, 360.0f);
      s_last_psi = flt[0].psi;
    }
    if (f == kStart + 600 * 60 && kOrbit == kNever) close_window();  // ten minutes and no final: lost
    if (f == kOrbit) {
      // Ahead of the aircraft and to its right, 50 degrees up, 700 m out,
      // looking back over it at the final and the turn: the curtain's
      // stretches meet the view from along it (in the turn) to some 35
      // degrees off it (the final).
      zoom.poke_view(1520);
      zoom.Pcirc_dist    = 700.0f;
      zoom.Pcirc_psi_rad = (flt[0].psi + 215.0f) * con.degtorad;
      zoom.Pcirc_the_rad = 50.0f * con.degtorad;
      ZoomStatics z      = zoom_test_statics();
      z.circle_dist      = zoom.Pcirc_dist;
      z.freeview_psi_rad = std::remainder(zoom.Pcirc_psi_rad, con.pim2);
      z.freeview_the_rad = zoom.Pcirc_the_rad;
      zoom_test_set_statics(z);
    }
    if (f == kPause) {
      mnw.paused        = 1;  // the frames from here differ only by what the script changes
      s_seen.ground_y   = flt[0].dob_y - flt[0].y_agl_mtr;
      // The ring in recording order: from the entry after the one not in
      // use (the recorder keeps one free after the newest).
      int free_slot = 0;
      while (free_slot < PAT_SNAPS && pat.snap[free_slot].byt_dat[SNAP_BYT_VALID]) free_slot++;
      for (int k = 1; k <= PAT_SNAPS; k++) {
        const int i = (free_slot + k) % PAT_SNAPS;
        const snap_struct& s = pat.snap[i];
        if (!s.byt_dat[SNAP_BYT_VALID]) continue;
        PathPoint p{i, s.lcl_tot_time[1], {}};
        xdob_xyz_with_latlonel(&p.xyz[0], &p.xyz[1], &p.xyz[2], s.lat_lon_ele[0], s.lat_lon_ele[1], s.lat_lon_ele[2]);
        s_seen.path.push_back(p);
      }
      // The event: a stretch of the turn onto final, the part of it the
      // picture shows.
      const float turn = s_circ.rollout_time - s_circ.turn_time;
      s_seen.event0 = s_circ.turn_time + 0.55f * turn, s_seen.event1 = s_circ.turn_time + 0.8f * turn;
    }
    for (int s = 0; s < SHOTS; s++)
      if (f == shot_frame(s)) {
        s_seen.px[s]       = test_read_frame(W, H);
        s_seen.camera[s]   = s_last_camera;
        s_seen.lite_map[s] = flt[0].lite_map;
        s_seen.scroll[s]   = zoom.scroll_pix();
      }
    set_scene(next);
    if (f == kFire + 1) {
      // Two minutes out is 5 km: the script brings the trainer to 900 m
      // from the fire on the start's bearing, 200 m above it, heading for
      // it, so that the chase camera sees the flames.
      const float b = std::atan2((float)flt[0].dob_x - scn.firexyz[0][0], -((float)flt[0].dob_z - scn.firexyz[0][2]));
      flt[0].dob_x  = scn.firexyz[0][0] + 900.0f * std::sin(b);
      flt[0].dob_z  = scn.firexyz[0][2] - 900.0f * std::cos(b);
      flt[0].dob_y  = scn.firexyz[0][1] + 200.0f;
      flt[0].psi    = std::fmod(b * con.radtodeg + 180.0f, 360.0f);
      // Its motion turned with it, so that the chase camera, which looks
      // along the flight path, looks at the fire.
      const float v = std::hypot(flt[0].vx, flt[0].vz);
      flt[0].vx = -v * std::sin(b), flt[0].vz = v * std::cos(b);
    }
    if (f == kFire) {
      mnw.paused   = 0;
      con.sl_T_cel = std::max(con.sl_T_cel, 15.0f);
      atm.rain_set = 0.0f, atm.rain_rat_acf = atm.snow_rat_acf = 0.0f;
      flt[0].lan_lite = 0;
      mnw.locl_time = 12.0f * 3600.0f;
      mnw.zulu_time = std::fmod(mnw.locl_time + 7.8f * 3600.0f, 86400.0f);
      s_seen.fire_start = scn.fire_avail != 0;
      init_flt_0(4804, 0);
      zoom.poke_view(1519);
      for (int k = 0; k < SCN_FIRES; k++) s_seen.fire_on += scn.fire_on[k] != 0;
    }
    if (f == kFireShot - 60) PUFF_test_record(true);
    if (f == kFireShot - 1) mnw.paused = 1;  // the aircraft stops: the next two frames differ by the smoke alone
    if (f == kFireShot) {
      for (const PuffCall& c : PUFF_test_calls()) s_seen.smoke_puffs += c.color == 17;
      PUFF_test_record(false);
      for (vec_puf_struct& p : puff.vec_puf)
        if (p.in_play && p.s_color == 17) {
          s_seen.smoke_top_m = std::max(s_seen.smoke_top_m, p.s_y - scn.firexyz[0][1]);
          p.in_play = 0;
        }
    }
    if (f == kFireShot + 1) {
      s_seen.no_smoke = test_read_frame(W, H);
      mnw.paused      = 0;
    }
    if (f == kEnd) close_window();
  };
  int instance;
  EXPECT_EQ(WinMain(&instance, nullptr, "", 1), 0);
  TolvP_test_bind_drawing_hook(nullptr);
  SYS_test_joy_detach_all();
  SYS_video_shutdown();

  ASSERT_NE(kOrbit, kNever) << "the trainer never settled on final; its leg " << (int)s_circ.leg;
  for (int s = 0; s < SHOTS; s++) {
    ASSERT_EQ(s_seen.px[s].size(), (size_t)W * H * 4) << kShotNames[s];
    EXPECT_TRUE(test_write_build_png(std::string("program_") + kShotNames[s] + ".png", W, H, s_seen.px[s]));
  }
  // The circuit: off the runway, four left turns of about 90 degrees at
  // the circuit's bank, well clear of the ground from the crosswind leg
  // on, five positions a second.
  const std::vector<PathPoint>& path = s_seen.path;
  std::printf("circuit: %zu positions over %.1f s (base leg from %.1f s), turned %.0f deg, bank up to %.0f deg, "
              "lowest %.0f m over the ground from the crosswind leg\n",
              path.size(), path.empty() ? 0.0f : path.back().time - path.front().time,
              path.empty() ? 0.0f : s_circ.base_time - path.front().time, s_seen.turned_deg, s_seen.max_bank,
              s_seen.min_agl);
  ASSERT_FALSE(path.empty());
  EXPECT_GE(path.size(), (size_t)(4.5f * (path.back().time - path.front().time))) << "five a second";
  EXPECT_NEAR(s_seen.turned_deg, -360.0f, 20.0f) << "crosswind, downwind, base and final, all left";
  EXPECT_NEAR(s_seen.max_bank, kBankDeg, 8.0f);
  EXPECT_GT(s_seen.min_agl, 100.0f);

  // The path as the pictures' camera sees it (the aircraft paused, the
  // four path frames share it): each position, the ground under it (the
  // valley's, under the aircraft), which positions have drop lines (the
  // first, then each more than 1 s of recording after the last), each
  // segment's heading, and whether a segment is whole (its next position
  // the ring's next).
  const FrameCamera& cam = s_seen.camera[PATH_DROPS];
  std::printf("path camera heading %.0f, the final's %.0f\n", cam.psi, s_rwy_psi);
  for (int s = PATH_NONE; s <= PATH_TUBE; s++)
    for (int e = 0; e < 16; e++) {
      const double u = s_seen.camera[s].cam.mModelView[e], v = cam.cam.mModelView[e];
      ASSERT_LE(std::fabs(u - v), 5e-4 * (1.0 + std::fabs(v))) << kShotNames[s] << " moved its camera";  // half a pixel
    }
  const size_t n = path.size();
  struct Screen {
    int  x = 0, y = 0, gx = 0, gy = 0;  // the position's pixel and the ground's under it (on the window or off it)
    bool ok = false, ground_front = false, drop = false, whole = false;  // on the window; the ground before the eye
    float psi = 0;  // degrees, the segment from here to the next position
  };
  std::vector<Screen> scr(n);
  float next_drop = 0.0f;
  for (size_t k = 0; k < n; k++) {
    Screen& s = scr[k];
    const double* p = path[k].xyz;
    const double g[3] = {p[0], s_seen.ground_y, p[2]};
    s.ok   = pixel_of(cam, p, &s.x, &s.y);
    pixel_of(cam, g, &s.gx, &s.gy);
    s.ground_front = s.gx != INT_MIN;
    s.drop = path[k].time > next_drop;
    if (s.drop) next_drop = path[k].time + 1.0f;
    if (k + 1 < n) {
      const double* q = path[k + 1].xyz;
      s.whole = path[k + 1].slot == (path[k].slot + 1) % PAT_SNAPS;
      s.psi   = (float)(std::atan2(q[0] - p[0], -(q[2] - p[2])) * con.radtodeg);
    }
  }
  // Screen geometry: the distance of a pixel from a line's pixels, and
  // whether it lies in a segment's curtain (the quad from the segment down
  // to the ground).
  const auto dist_to = [](double px, double py, double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay, l2 = dx * dx + dy * dy;
    const double t  = l2 > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / l2, 0.0, 1.0) : 0.0;
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
  };
  const auto in_curtain = [&](size_t j, double px, double py) {
    const Screen &a = scr[j], &b = scr[j + 1];
    const double qx[4] = {(double)a.x, (double)b.x, (double)b.gx, (double)a.gx};
    const double qy[4] = {(double)a.y, (double)b.y, (double)b.gy, (double)a.gy};
    bool in = false;
    for (int i = 0, l = 3; i < 4; l = i++)
      if ((qy[i] > py) != (qy[l] > py) && px < (qx[l] - qx[i]) * (py - qy[i]) / (qy[l] - qy[i]) + qx[i]) in = !in;
    return in;
  };
  constexpr size_t kNone = (size_t)-1;
  // A pixel clear of every segment but 'own' (and its neighbours) by 3
  // pixels, of every drop line but the one of 'own_drop' (with 'drops'),
  // and of every curtain but the one of 'own' and its neighbours (with
  // 'curtains').
  const auto clear_of = [&](int px, int py, size_t own, bool drops, size_t own_drop, bool curtains) {
    for (size_t j = 0; j + 1 < n; j++) {
      const Screen &a = scr[j], &b = scr[j + 1];
      if (!a.whole) continue;
      const bool near_own = j + 1 >= own && j <= own + 1;
      if (curtains && !near_own && a.ground_front && b.ground_front && in_curtain(j, px, py)) return false;
      if (!a.ok || !b.ok) continue;
      if (!(own != kNone && near_own) && dist_to(px, py, a.x, a.y, b.x, b.y) < 3.0) return false;
    }
    if (drops)
      for (size_t j = 0; j < n; j++)
        if (scr[j].ok && scr[j].drop && j != own_drop && dist_to(px, py, scr[j].x, scr[j].y, scr[j].gx, scr[j].gy) < 3.0)
          return false;
    return true;
  };
  // The segments checked: whole, on the window, 5 pixels long at least,
  // clear of the aircraft (its body on the last few).
  // Only the base leg and the final are checked: the orbit camera looks
  // at them, and 25 m under the take-off roll is the runway itself.
  const size_t checked_end = n > 8 ? n - 8 : 0;
  size_t       first_checked = 0;
  while (first_checked < n && path[first_checked].time < s_circ.base_time) first_checked++;
  const auto checkable = [&](size_t k) {
    return k >= first_checked && k + 1 < checked_end && scr[k].ok && scr[k + 1].ok && scr[k].whole &&
           std::hypot(scr[k + 1].x - scr[k].x, scr[k + 1].y - scr[k].y) >= 5.0;
  };
  const auto mid_of = [&](size_t k, double below, int* x, int* y) {
    const double* p = path[k].xyz;
    const double* q = path[k + 1].xyz;
    const double  m[3] = {0.5 * (p[0] + q[0]), 0.5 * (p[1] + q[1]) - below, 0.5 * (p[2] + q[2])};
    return pixel_of(cam, m, x, y);
  };

  // The line, in the frame with drop lines against the one without the
  // path: at each segment's middle red where the later position's ring
  // index is a multiple of three (flat shading gives a segment its later
  // vertex's colour), else black at half alpha (darker, no redder).
  int red_ok = 0, red_n = 0, black_ok = 0, black_n = 0;
  for (size_t k = 0; k < n; k++) {
    int x, y;
    if (!checkable(k) || !mid_of(k, 0.0, &x, &y) || !clear_of(x, y, k, true, kNone, false)) continue;
    const Change c = change_near(s_seen.px[PATH_DROPS], s_seen.px[PATH_NONE], x, y);
    if (path[k + 1].slot % 3 == 0) red_n++, red_ok += c.red_rise >= 40;
    else black_n++, black_ok += c.red_rise < 20 && c.darkest < 0.85f;
  }
  std::printf("path line: %d of %d red segments red, %d of %d black ones dark\n", red_ok, red_n, black_ok, black_n);
  EXPECT_GE(red_n, 5);
  EXPECT_GE(black_n, 10);
  EXPECT_GE(red_ok, red_n * 9 / 10) << "every third segment red";
  EXPECT_GE(black_ok, black_n * 9 / 10) << "the others dark";

  // The drop lines, at least 1 s of recording apart: 25 m under a position
  // with one the ground is darker, under one two positions on (0.4 s) it
  // is not.
  int drop_ok = 0, drop_n = 0, gap_ok = 0, gap_n = 0;
  for (size_t k = first_checked; k < checked_end; k++) {
    const double p[3] = {path[k].xyz[0], path[k].xyz[1] - 25.0, path[k].xyz[2]};
    int x, y;
    if (!scr[k].ok || !pixel_of(cam, p, &x, &y)) continue;
    const bool gap = k >= 2 && scr[k - 2].drop && !scr[k].drop;
    if (!(scr[k].drop || gap) || !clear_of(x, y, kNone, true, scr[k].drop ? k : kNone, false)) continue;
    const Change c = change_near(s_seen.px[PATH_DROPS], s_seen.px[PATH_NONE], x, y);
    if (scr[k].drop) drop_n++, drop_ok += c.darkest < 0.85f;
    else gap_n++, gap_ok += c.darkest > 0.95f;
  }
  std::printf("drop lines: %d of %d under their positions, %d of %d gaps clear\n", drop_ok, drop_n, gap_ok, gap_n);
  EXPECT_GE(drop_n, 5);
  EXPECT_GE(gap_n, 5);
  EXPECT_GE(drop_ok, drop_n * 9 / 10) << "a drop line under each position a second after the last";
  EXPECT_GE(gap_ok, gap_n * 9 / 10) << "none between";

  // The curtain: 25 m under each segment's middle the ground darkened by
  // black at the curtain's alpha there (the mean of its two positions',
  // as the quad is shaded smoothly between them), which follows the
  // viewer's heading: darkest where the path runs along the view, faint
  // across it. Pixels behind another stretch of the curtain are left out.
  int curtain_ok = 0, curtain_n = 0, thick_n = 0, thin_n = 0;
  for (size_t k = 0; k + 1 < n; k++) {
    int x, y;
    if (!checkable(k) || !scr[k + 1].whole || !mid_of(k, 25.0, &x, &y) || !clear_of(x, y, k, false, kNone, true))
      continue;
    const float alpha = 0.5f * (curtain_alpha(cam.psi, scr[k].psi) + curtain_alpha(cam.psi, scr[k + 1].psi));
    const Change c    = change_near(s_seen.px[PATH_CURTAIN], s_seen.px[PATH_NONE], x, y, 0);
    curtain_n++, curtain_ok += std::fabs(c.darkest - (1.0f - alpha)) < 0.12f;
    thick_n += alpha > 0.5f, thin_n += alpha < 0.35f;
  }
  std::printf("curtain: %d of %d segments at their alpha (%d over 0.5, %d under 0.35)\n", curtain_ok, curtain_n,
              thick_n, thin_n);
  EXPECT_GE(thick_n, 3);
  EXPECT_GE(thin_n, 5);
  EXPECT_GE(curtain_ok, curtain_n * 9 / 10) << "the curtain's alpha follows the viewer's heading";

  // The tube: red about the middle of each segment whose both ends lie in
  // the event's span, black ones too; black segments outside it, and 15
  // pixels clear of it (the tube is 10 m across), stay unred.
  int in_ok = 0, in_n = 0, out_ok = 0, out_n = 0;
  const auto in_span = [&](size_t k) { return path[k].time >= s_seen.event0 && path[k + 1].time <= s_seen.event1; };
  for (size_t k = 0; k + 2 < n; k++) {
    int x, y;
    if (!checkable(k) || !scr[k + 1].whole || !mid_of(k, 0.0, &x, &y) || !clear_of(x, y, k, false, kNone, false))
      continue;
    const Change c = change_near(s_seen.px[PATH_TUBE], s_seen.px[PATH_NONE], x, y);
    if (in_span(k)) {
      in_n++, in_ok += c.red_rise >= 40;
      continue;
    }
    if (path[k + 1].slot % 3 == 0) continue;
    bool near_tube = false;
    for (size_t j = 0; j + 1 < n && !near_tube; j++)
      near_tube = in_span(j) && scr[j].ok && scr[j + 1].ok &&
                  dist_to(x, y, scr[j].x, scr[j].y, scr[j + 1].x, scr[j + 1].y) < 15.0;
    if (!near_tube) out_n++, out_ok += c.red_rise < 20;
  }
  std::printf("tube: %d of %d segments in the span red, %d of %d black ones outside not\n", in_ok, in_n, out_ok, out_n);
  EXPECT_GE(in_n, 8);
  EXPECT_GE(out_n, 10);
  EXPECT_GE(in_ok, in_n * 9 / 10) << "the event's span in a red tube";
  EXPECT_GE(out_ok, out_n * 9 / 10) << "nothing red about the rest";

  // Rain and snow at night, the same particles with the landing light off
  // and on (their drift started from the same place): the particles show
  // over the dark sky as grey points (rain) or white ones (snow); lit by
  // the landing light they have their full colour, without it each channel
  // times the scene light to the 0.4 (the rule dims them less than it dims
  // the scene), so that each particle pixel's rise over the clear night
  // without the light is that share of its rise with it.
  // (paused: the frames differ from the clear one only where particles are,
  // and where the stars twinkle: their twinkle runs on the real clock)
  const struct {
    int         dark, lit;
    float       grey;  // the colour's channels
    const char* what;
  } precip_cases[] = {{RAIN_DARK, RAIN_LIT, 0.75f, "rain"}, {SNOW_DARK, SNOW_LIT, 1.0f, "snow"}};
  const std::vector<uint8_t>&clear = s_seen.px[NIGHT_CLEAR], &clear_lit = s_seen.px[NIGHT_LIT];
  for (int s = RAIN_DARK; s <= NIGHT_LIT; s++) EXPECT_EQ(s_seen.scroll[s], s_seen.scroll[RAIN_DARK]) << kShotNames[s];
  for (const auto& c : precip_cases) {
    const std::vector<uint8_t>&dark = s_seen.px[c.dark], &lit = s_seen.px[c.lit];
    const float L = s_seen.camera[c.dark].light, share = L > 0 ? std::pow(L, 0.4f) : 0.0f;
    int lit_n = 0, seen_n = 0, neutral = 0, brightest = 0;
    std::vector<float> shares;
    for (int y = 0; y < H; y++)
      for (int x = 0; x < W; x++) {
        // The night's dark only, with and without the light: no stars,
        // lamps, panel or ground in the light's beam.
        const uint8_t *pc = at(clear, x, y), *pcl = at(clear_lit, x, y), *pd = at(dark, x, y), *pl = at(lit, x, y);
        if (sum3(pc) > 30 || sum3(pcl) > 30) continue;
        const int rise_lit = pl[1] - pcl[1], rise_dark = pd[1] - pc[1];
        if (rise_lit < 24) continue;
        lit_n++;
        seen_n += rise_dark >= 24;
        neutral += std::abs(pl[0] - pl[1]) <= 6 && std::abs(pl[2] - pl[1]) <= 6;
        brightest = std::max(brightest, (int)pl[1]);
        if (rise_lit >= 60) shares.push_back((float)rise_dark / (float)rise_lit);
      }
    std::sort(shares.begin(), shares.end());
    const float median = shares.empty() ? -1.0f : shares[shares.size() / 2];
    std::printf("%s: %d particle pixels lit, %d of them seen without the light; %d grey; brightest %d; "
                "share without the light %.2f (scene light %.3f to the 0.4: %.2f); lit map %d / %d\n",
                c.what, lit_n, seen_n, neutral, brightest, median, L, share, s_seen.lite_map[c.dark],
                s_seen.lite_map[c.lit]);
    EXPECT_EQ(s_seen.lite_map[c.dark], 0) << c.what;
    EXPECT_EQ(s_seen.lite_map[c.lit], 1) << c.what;
    EXPECT_GT(lit_n, 60) << c.what << " in the landing light";
    EXPECT_GE(neutral, lit_n * 9 / 10) << c.what << " grey or white, untinted";
    EXPECT_LE(brightest, (int)std::lround(c.grey * 255.0f) + 6) << c.what << " no brighter than its colour";
    ASSERT_GE(shares.size(), 20u) << c.what;
    EXPECT_NEAR(median, share, 0.1f) << c.what << " without the light: the scene light to the 0.4";
  }

  // The fire: its flames on the slope ahead of the chase camera.
  EXPECT_TRUE(s_seen.fire_start) << "the demo region has a fire site";
  std::printf("fire: %d flames burning, %d flame-coloured pixels\n", s_seen.fire_on,
              flame_coloured(s_seen.px[FIRE]));
  EXPECT_GT(s_seen.fire_on, 0);
  EXPECT_GT(flame_coloured(s_seen.px[FIRE]), 200) << "flames in view";

  // The smoke: ten puffs a second from the fire rise into a column over
  // the flames (the frame without them differs above the flames).
  ASSERT_EQ(s_seen.no_smoke.size(), (size_t)W * H * 4);
  EXPECT_TRUE(test_write_build_png("program_fire_chase_no_smoke.png", W, H, s_seen.no_smoke));
  long   smoke_n = 0, flame_n = 0;
  double smoke_y = 0, flame_y = 0;
  for (int y = 0; y < H; y++)
    for (int x = 0; x < W; x++) {
      const uint8_t* a = &s_seen.px[FIRE][((size_t)y * W + x) * 4];
      const uint8_t* b = &s_seen.no_smoke[((size_t)y * W + x) * 4];
      if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 24) smoke_n++, smoke_y += y;
      if (a[0] > 200 && a[1] > 60 && a[1] < 200 && a[2] < 90) flame_n++, flame_y += y;
    }
  std::printf("smoke: %d puffs started in its last second, the highest %.0f m over the fire; %ld pixels, mean row %.0f "
              "(flames %.0f, rows counted from the bottom)\n",
              s_seen.smoke_puffs, s_seen.smoke_top_m, smoke_n, smoke_n ? smoke_y / smoke_n : 0.0,
              flame_n ? flame_y / flame_n : 0.0);
  EXPECT_GE(s_seen.smoke_puffs, 9) << "ten a second";
  EXPECT_GT(s_seen.smoke_top_m, 30.0f) << "the column rises from 20 m over the fire";
  ASSERT_GT(smoke_n, 500) << "the smoke in the picture";
  ASSERT_GT(flame_n, 0);
  EXPECT_GT(smoke_y / smoke_n, flame_y / flame_n) << "the smoke above the flames";
}

}  // namespace path_fire_rain_program_test
