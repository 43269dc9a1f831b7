// A flight played back, and kept in files, as a user meets it: the whole
// program run on an offscreen window in a fresh copy of the app folder, the
// light trainer on KSBD, a clock of 1/60 s a frame and a script run just
// before each buffer swap. The trainer takes off on the keys and flies.
// In one run the replay key (the keys file's slot for "replay on or off")
// enters the replay, the replay's rewind and play commands (as its on-screen
// controls set them) play the flight back, and the replay key leaves it.
// In another, the flight is saved as a situation and as a replay through the
// File menu and the file dialog; fresh processes of the program then open
// them the same way.
// The recorded path is read back from "Data.out", which is written while
// flying and not during a replay; the played path also from the "DATA"
// packets, which the program goes on sending while it replays.
// ctest: one process per test
// (each test starts the whole program).

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/INITGEN.h"
#include "core/IO_PRF.h"
#include "core/hl_types.h"
#include "devices/HL_NET.h"
#include "platform/sys_input.h"
#include "platform/sys_test_seams.h"
#include "platform/sys_window.h"
#include "screens/hl_dataout.h"
#include "shell/EVENT.h"
#include "shell/MENUS.h"
#include "shell/SIM_MAIN.h"
#include "scripted_run.h"
#include "shell_test_support.h"
#include "support/data_out_reader.h"
#include "support/picture_support.h"

namespace {

// "Data.out": times, speeds and the position.
const int kReplayGroups[] = {1, 2, 18, 20};
// Sent in "DATA" packets to peer slot 19: times and the position.
const int kNetGroups[] = {1, 18};
constexpr int   DATA_PEER      = 19;
constexpr float DATA_RATE_HZ   = 20.0f;
constexpr int   GROUP_TIMES    = 1;   // cell 0 the total time, s
constexpr int   GROUP_POSITION = 18;  // cells 0, 1 latitude and longitude, degrees

// Keys of the shipped keys file: "replay on or off" is '`', "pause on or
// off" is 'p'.
constexpr int REPLAY_KEY = VK_OEM_3;
constexpr int PAUSE_KEY  = 'P';

// The File menu's commands.
constexpr int CMD_SAVE_SITUATION = 302, CMD_LOAD_SITUATION = 303;
constexpr int CMD_SAVE_REPLAY = 305, CMD_LOAD_REPLAY = 306;

void write_replay_prefs(const AppFolder& app) {
  write_main_prefs(app, true, kReplayGroups, std::size(kReplayGroups), [] {
    for (int g : kNetGroups) mnw.Binet[g] = 1;
    net.use_ip[DATA_PEER] = 1;
    net.data_rate         = DATA_RATE_HZ;
  });
}

namespace sr = scripted_run;

// A time and a place.
struct Sample {
  double t, lat, lon;
};

// The played path against the recorded one: each sample against the
// "Data.out" rows around its time, blended linearly. Returns the worst
// difference in degrees and counts the samples compared.
double worst_against_rows(const DataOutRecording& rec, const std::vector<Sample>& samples, int* compared) {
  *compared    = 0;
  double worst = 0.0;
  for (const Sample& s : samples) {
    for (size_t r = 1; r < rec.rows.size(); ++r) {
      const double t0 = rec.at(r - 1, "total,sec"), t1 = rec.at(r, "total,sec");
      if (!(t0 <= s.t && s.t <= t1) || t1 <= t0) continue;
      const double k   = (s.t - t0) / (t1 - t0);
      const double lat = rec.at(r - 1, "lat,deg") + k * (rec.at(r, "lat,deg") - rec.at(r - 1, "lat,deg"));
      const double lon = rec.at(r - 1, "lon,deg") + k * (rec.at(r, "lon,deg") - rec.at(r - 1, "lon,deg"));
      worst = std::max(worst, std::max(std::fabs(lat - s.lat), std::fabs(lon - s.lon)));
      ++*compared;
      break;
    }
  }
  return worst;
}

// The "DATA" packets sent since the last call, as times and places; the
// kept packets are cleared.
void take_data_packets(std::vector<Sample>* out) {
  for (const NetSentPacket& p : NET_test_sent()) {
    if (p.label != "DATA" || p.slot != DATA_PEER) continue;
    Sample s{NAN, NAN, NAN};
    for (size_t at = 0; at + sizeof(data_struct) <= p.data.size(); at += sizeof(data_struct)) {
      data_struct d;
      memcpy(&d, p.data.data() + at, sizeof d);
      if (d.index == GROUP_TIMES) s.t = d.data[0];
      if (d.index == GROUP_POSITION) s.lat = d.data[0], s.lon = d.data[1];
    }
    out->push_back(s);
  }
  NET_test_record(true);
}

// The take-off on the keys: brakes off, throttle up, a pull at 55 kt.
void take_off_on_the_keys() {
  const flt_struct& f = flt[0];
  if (sr::s_frame == 90) press_key('B');  // brakes off
  if (sr::s_frame >= 120 && sr::s_frame < 160 && sr::s_frame % 2 == 0) press_key(VK_F1 + 1);  // throttle up
  static int rotate = 0;
  if (sr::s_frame < 3) rotate = 0;
  if (!rotate && f.ind_v_kts[0] > 55.0f) rotate = sr::s_frame;
  if (rotate && sr::s_frame - rotate < 8 && (sr::s_frame - rotate) % 2 == 0) press_key(VK_NUMPAD0 + 2);  // pull
  // Then the wings held level on the roll keys, as a pilot on the keyboard
  // does: left alone, the trainer rolls off its climb into a spiral that
  // puts a wing tip into the ground within half a minute.
  if (rotate && sr::s_frame - rotate >= 8 && sr::s_frame % 10 == 0) {
    press_key(VK_NUMPAD0 + 5);  // roll centred
    const int steps = std::min(4, (int)(std::fabs(f.phi) / 5.0f));
    for (int i = 0; i < steps; i++) press_key(f.phi < 0.0f ? VK_NUMPAD0 + 6 : VK_NUMPAD0 + 4);
  }
}

// A press and release at a point of the canvas (the menu bar's units).
void click_canvas(float x, float y) {
  click_at_pixel((int)((x + mnw.win_x) * mnw.xy_scale_now), (int)(mnw.y_res_now - (y + mnw.win_y) * mnw.xy_scale_now));
}

// A press and release at window pixel (x, y), y up from the bottom as the
// replay controls count it.
void click_window(float x, float y) { click_at_pixel((int)x, (int)(mnw.y_res_now - y)); }

// A menu command chosen with the mouse and its file dialog answered with
// Return (a save takes the offered "Untitled" name, an open the entry the
// list highlights): the bar title, two frames later the item, Return on the
// dialog's third frame. Run every frame from 'start'; 'done' once the dialog
// has closed and the command has run.
struct MenuThroughDialog {
  int  code = 0, start = -1;
  int  dialog_frames = 0;
  bool found = true, opened = false, done = false;
  void begin(int command) { *this = MenuThroughDialog{}, code = command, start = sr::s_frame; }
  void run() {
    if (start < 0 || done) return;
    const int k = sr::s_frame - start;
    if (k == 0 || k == 2) {
      found = false;
      for (const menu_struct& m : menu) {
        if (m.menu_prnt != -1) continue;
        for (const item_struct& it : m.item)
          if (it.item_code == code) {
            if (k == 0) click_canvas(m.menux1 + 5.0f, m.menuy1 + 5.0f);
            else click_canvas(it.itemx1 + 20.0f, 0.5f * (it.itemy1 + it.itemy2));
            found = true;
          }
      }
    }
    if (mnw.top_win == 998 || mnw.top_win == 999) {
      opened = true;
      if (++dialog_frames == 3) press_key(VK_RETURN);
    } else if (opened) {
      done = true;
    }
  }
  // Where it stands, for a run that did not get through.
  void tell(const char* run) const {
    fprintf(stderr, "%s: command %d from frame %d: item found %d, dialog opened %d for %d frames, done %d; frame %d\n",
            run, code, start, (int)found, (int)opened, dialog_frames, (int)done, sr::s_frame);
  }
};

// The runs check paths and files, not pictures: the world is drawn in the
// first frames alone (the menus, the file dialog, the flight, the
// recorder and the replay run every frame; the replay controls' click is
// taken on drawn frames, which that run draws). What the runs compare is
// what the files saved and gave back, whatever the flight before them.
class ReplayRun : public sr::ScriptedProgramTest {
 protected:
  ReplayRun() { draw_every_ = 1 << 20; }
};

// ---------------------------------------------------------------------------
// The replay key
// ---------------------------------------------------------------------------

// What the script saw.
std::vector<Sample> s_played;              // replay clock and position while playing
std::vector<Sample> s_sent;                // the "DATA" packets while playing
double              s_in[3], s_out[3];     // local position on entering and after leaving
float               s_t_in = -1.0f;        // total time on entering
int                 s_mode_in = -1, s_mode_out = -1, s_mode_played = -1;

// Frames of the script.
constexpr int FLY_UNTIL  = 60 * 60;          // a minute of flight
constexpr int PLAY_FROM  = FLY_UNTIL + 4;    // after the rewind
constexpr int PLAY_UNTIL = PLAY_FROM + 20 * 60;

TEST_F(ReplayRun, ReplayKeyPlaysTheMinuteBackAndLeavesWhereItEntered) {
  write_replay_prefs(app_);
  s_played.clear(), s_sent.clear();
  s_t_in = -1.0f, s_mode_in = s_mode_out = s_mode_played = -1;
  sr::s_script = [] {
    const flt_struct& f = flt[0];
    // Keys only, no screen read: the world is drawn in the first frames
    // alone.
    sr::s_draw_every = 1 << 20;
    if (sr::s_frame == 1) make_sure_of_land();
    take_off_on_the_keys();
    if (sr::s_frame == FLY_UNTIL) {
      s_in[0] = f.dob_x, s_in[1] = f.dob_y, s_in[2] = f.dob_z, s_t_in = mnw.totl_time;
      press_key(REPLAY_KEY);
    }
    if (sr::s_frame == FLY_UNTIL + 1) s_mode_in = mnw.replay_mode;
    // Rewind: the first frame stops at the newest record, the second jumps
    // to the oldest; then play at real speed.
    if (sr::s_frame == FLY_UNTIL + 1 || sr::s_frame == FLY_UNTIL + 2) mnw.replay_mode = 1;
    if (sr::s_frame == PLAY_FROM - 1) {
      mnw.replay_mode = 7;
      NET_test_record(true);
    }
    if (sr::s_frame >= PLAY_FROM && sr::s_frame < PLAY_UNTIL) {
      if (sr::s_frame % 6 == 0) s_played.push_back({mnw.totl_time, f.dob_lat, f.dob_lon});
      take_data_packets(&s_sent);
    }
    if (sr::s_frame == PLAY_UNTIL) {
      s_mode_played = mnw.replay_mode;
      press_key(REPLAY_KEY);
    }
    if (sr::s_frame == PLAY_UNTIL + 1) {
      s_out[0] = f.dob_x, s_out[1] = f.dob_y, s_out[2] = f.dob_z, s_mode_out = mnw.replay_mode;
      close_window();
    }
  };
  int instance;
  EXPECT_EQ(WinMain(&instance, nullptr, "", 1), 0);
  SYS_video_shutdown();

  EXPECT_EQ(s_mode_in, 5) << "the replay key enters the replay, standing";
  EXPECT_EQ(s_mode_played, 7) << "still playing after 20 s";
  EXPECT_EQ(s_mode_out, 0) << "the replay key leaves it";
  // Leaving puts the aircraft back where it entered; the frame after has
  // flown one frame from there (under a metre at the trainer's speed).
  EXPECT_LT(std::hypot(s_out[0] - s_in[0], s_out[1] - s_in[1], s_out[2] - s_in[2]), 1.5);

  // The played positions retrace the recorded path.
  const DataOutRecording rec = data_out_last_recording(test_read_file(app_.file("Data.out")));
  ASSERT_GT(rec.rows.size(), 300u);
  for (const char* n : {"total,sec", "lat,deg", "lon,deg"}) ASSERT_GE(rec.column(n), 0) << n;
  int compared = 0;
  // "Data.out" keeps five decimals (about a metre); the replay blends the
  // 5-Hz records, the rows come each 0.1 s.
  EXPECT_LT(worst_against_rows(rec, s_played, &compared), 3e-5) << "degrees";
  EXPECT_GT(compared, 150) << "played samples inside the recorded rows";
  // The playback started at the recording's beginning, seconds after the
  // flight start, and ran forward.
  ASSERT_FALSE(s_played.empty());
  EXPECT_LT(s_played.front().t, s_t_in - 55.0);
  EXPECT_GT(s_played.back().t, s_played.front().t + 19.0);

  // The data output goes on during the replay: the "DATA" packets, 20 a
  // second, carry the replay clock and the played position (single
  // precision: a latitude of 34 degrees to 4e-6).
  EXPECT_GT(s_sent.size(), 19u * 20u) << "packets in 20 s of playback";
  for (const Sample& s : s_sent) ASSERT_TRUE(std::isfinite(s.t) && std::isfinite(s.lat) && std::isfinite(s.lon));
  EXPECT_LT(worst_against_rows(rec, s_sent, &compared), 3e-5) << "degrees";
  EXPECT_GT(compared, 300) << "packets inside the recorded rows";
}

// ---------------------------------------------------------------------------
// The time bar and its clock, by the mouse
// ---------------------------------------------------------------------------

// One gesture of the mouse on the replay's time bar, as fractions of the
// bar from the oldest record's end (0) to the newest's (1): the press at
// 'from', the release at 'to' after 'held' frames, the pointer moving there
// evenly over the frames between. 'held' 0 is a click whose press and
// release reach the program within one frame.
struct BarGesture {
  const char* note;
  float       from, to;
  int         held;
  bool        playing;  // the play button pressed first: the replay runs on from the time picked
};
const BarGesture kBarGestures[] = {
    {"a click within one frame at a quarter", 0.25f, 0.25f, 0, false},
    {"a press held for six frames at three quarters", 0.75f, 0.75f, 6, false},
    {"a drag from 0.8 to 0.35 over twelve frames", 0.8f, 0.35f, 12, false},
    {"a drag past the bar's left end stops at the oldest record", 0.5f, -0.008f, 8, false},
    {"a click at 0.6 while playing", 0.6f, 0.6f, 0, true},
};
constexpr int BAR_GESTURES     = (int)std::size(kBarGestures);
constexpr int GESTURE_FRAMES   = 40;  // frames given to each gesture
constexpr int LOOK_AFTER       = 3;   // frames from the release to the look

// What each gesture left on the screen.
struct BarSeen {
  float       picked = NAN;          // s; the time the release point maps to
  float       clock  = NAN;          // s; the replay clock, the frame looked at
  double      lat = NAN, lon = NAN;  // the aircraft then
  float       knob_x = NAN;          // mean column of the knob's ink beside the bar
  std::string label;                 // the clock label as read off the frame
};
BarSeen s_bar[BAR_GESTURES];
float   s_bar_lo = NAN, s_bar_hi = NAN;  // the recorded range in the replay

// The clock label a person should read for a replay time: minutes and
// seconds to the hundredth below the hour, hours, minutes and whole seconds
// from it on; every field in its range.
std::string clock_label(float t) {
  char      b[32];
  const int hundredths = (int)std::lround((double)t * 100.0);
  if (hundredths < 360000) {
    snprintf(b, sizeof b, "%02d:%02d.%02d", hundredths / 6000, hundredths / 100 % 60, hundredths % 100);
  } else {
    const int s = (int)std::lround((double)t);
    snprintf(b, sizeof b, "%d:%02d:%02d", s / 3600, s / 60 % 60, s % 60);
  }
  return b;
}

// Window column of a fraction of the bar: its ends A and B lie 10 and 1013
// columns in from the canvas's left edge.
int bar_column(float frac) { return (int)std::lround(mnw.extra_sx + 10.0f + frac * 1003.0f); }

// The replay's time for a press at window column x, clamped to the range.
float bar_time(int x) {
  const float r = std::clamp(((float)x - (mnw.extra_sx + 10.0f)) / 1003.0f, 0.0f, 1.0f);
  return s_bar_lo + r * (s_bar_hi - s_bar_lo);
}

void mouse_at(int x, float y_up, int kind) {
  SysInput in;
  in.x    = x;
  in.y    = (int)(mnw.y_res_now - y_up);
  in.kind = kind;
  SYS_inject_input(in);
}

// Palette 41, the replay controls' colour, within 2 a channel.
bool replay_ink(const std::vector<uint8_t>& px, int x, int y) {
  if (x < 0 || y < 0 || x >= mnw.x_res_now || y >= mnw.y_res_now) return false;
  const uint8_t* p = &px[((size_t)y * mnw.x_res_now + x) * 4];
  for (int c = 0; c < 3; c++)
    if (std::abs(p[c] - (int)std::lround(col_rgb[41][c] * 255.0f)) > 2) return false;
  return true;
}

constexpr int BAR_FLY_UNTIL = 30 * 60;              // half a minute of flight
constexpr int BAR_FROM      = BAR_FLY_UNTIL + 10;   // the first gesture
constexpr int BAR_UNTIL     = BAR_FROM + BAR_GESTURES * GESTURE_FRAMES;

TEST_F(ReplayRun, TimeBarTakesClicksAndDragsAndItsClockReadsInRange) {
  write_replay_prefs(app_);
  for (BarSeen& b : s_bar) b = BarSeen{};
  s_bar_lo = s_bar_hi = NAN;
  sr::s_script = [] {
    const int   f = sr::s_frame;
    const float Y = (float)mnw.y_res_now;
    // The replay's frames that take the mouse or are read are drawn (the
    // controls take the mouse as they draw): from entering the replay to
    // each gesture's look, not from then to the next gesture. This sets
    // the next frame's.
    const int n     = f + 1;
    bool      drawn = n >= BAR_FLY_UNTIL;
    if (n >= BAR_FROM && n < BAR_UNTIL) {
      const int k = (n - BAR_FROM) % GESTURE_FRAMES;
      drawn       = k <= 4 + kBarGestures[(n - BAR_FROM) / GESTURE_FRAMES].held + LOOK_AFTER;
    }
    sr::s_draw_every = drawn ? 1 : 1 << 20;
    if (f == 1) make_sure_of_land();
    if (f < BAR_FLY_UNTIL) take_off_on_the_keys();
    if (f == BAR_FLY_UNTIL) press_key(REPLAY_KEY);
    if (f == BAR_FROM - 1) s_bar_lo = pat.lotime, s_bar_hi = pat.hitime;
    if (f >= BAR_FROM && f < BAR_UNTIL) {
      const int         g = (f - BAR_FROM) / GESTURE_FRAMES, k = (f - BAR_FROM) % GESTURE_FRAMES;
      const BarGesture& b = kBarGestures[g];
      const float       y = Y - 56.0f;  // on the bar
      const int         x_to = bar_column(b.to);
      // Standing (the pause button) or playing (the play button) first.
      if (k == 0) {
        mouse_at((int)(mnw.x_ctr + (b.playing ? 41.0f : 0.0f)), Y - 35.0f, SYS_IN_MOUSEMOVE);
        mouse_at((int)(mnw.x_ctr + (b.playing ? 41.0f : 0.0f)), Y - 35.0f, SYS_IN_BUTTONDOWN);
        mouse_at((int)(mnw.x_ctr + (b.playing ? 41.0f : 0.0f)), Y - 35.0f, SYS_IN_BUTTONUP);
      }
      if (k == 4) {
        mouse_at(bar_column(b.from), y, SYS_IN_MOUSEMOVE);
        mouse_at(bar_column(b.from), y, SYS_IN_BUTTONDOWN);
      }
      if (k > 4 && k < 4 + b.held)
        mouse_at((int)std::lround(bar_column(b.from) + (x_to - bar_column(b.from)) * (k - 4) / (float)b.held), y,
                 SYS_IN_MOUSEMOVE);
      if (k == 4 + b.held) {
        mouse_at(x_to, y, SYS_IN_MOUSEMOVE);
        mouse_at(x_to, y, SYS_IN_BUTTONUP);
        s_bar[g].picked = bar_time(x_to);
      }
      if (k == 4 + b.held + LOOK_AFTER) {
        BarSeen& seen = s_bar[g];
        seen.clock    = mnw.totl_time;
        seen.lat = flt[0].dob_lat, seen.lon = flt[0].dob_lon;
        const std::vector<uint8_t> px = test_read_frame(mnw.x_res_now, mnw.y_res_now);
        if (g == 2) test_write_build_png("replay_time_bar_dragged.png", mnw.x_res_now, mnw.y_res_now, px);
        // The knob stands 4 rows below the bar's lower edge; nothing else of
        // the controls' colour lies on that row.
        double sum = 0;
        int    n   = 0;
        for (int x = 0; x < mnw.x_res_now; x++)
          if (replay_ink(px, x, (int)Y - 60)) sum += x, n++;
        if (n) seen.knob_x = (float)(sum / n);
        seen.label = test_read_mono_text((int)mnw.x_ctr - 60, (int)mnw.x_ctr + 60, (int)Y - 50, "0123456789:.-",
                                         [&](int x, int yy) { return replay_ink(px, x, yy); });
      }
    }
    if (f == BAR_UNTIL) press_key(REPLAY_KEY);
    if (f == BAR_UNTIL + 2) close_window();
  };
  int instance;
  EXPECT_EQ(WinMain(&instance, nullptr, "", 1), 0);
  SYS_video_shutdown();

  ASSERT_TRUE(s_bar_hi > s_bar_lo + 20.0f) << "a recording of some 30 s: " << s_bar_lo << " to " << s_bar_hi;
  const DataOutRecording rec = data_out_last_recording(test_read_file(app_.file("Data.out")));
  for (int g = 0; g < BAR_GESTURES; g++) {
    const BarGesture& b    = kBarGestures[g];
    const BarSeen&    seen = s_bar[g];
    SCOPED_TRACE(b.note);
    // Standing, the replay shows the time picked; playing, it has run on
    // from it for the frames since the release at real speed.
    const float ran = b.playing ? LOOK_AFTER / 60.0f : 0.0f;
    EXPECT_NEAR(seen.clock, seen.picked + ran, 0.05f) << "the replay's time";
    // The aircraft stands where the recording had it at that time.
    int compared = 0;
    EXPECT_LT(worst_against_rows(rec, {{seen.clock, seen.lat, seen.lon}}, &compared), 3e-5) << "degrees";
    EXPECT_EQ(compared, 1);
    // The knob shows the time on the bar.
    const float knob = mnw.extra_sx + 10.0f + (seen.clock - s_bar_lo) / (s_bar_hi - s_bar_lo) * 1003.0f;
    EXPECT_NEAR(seen.knob_x, knob, 1.5f) << "the knob's column";
    EXPECT_EQ(seen.label, clock_label(seen.clock)) << "the clock label at " << seen.clock << " s";
  }
}

// ---------------------------------------------------------------------------
// Saved and opened again, through the File menu, after restarts
// ---------------------------------------------------------------------------

// What the flying run leaves for the later runs, in a text file.
struct Saved {
  double lat = NAN, lon = NAN, ele = NAN;  // the recorder's newest record when the situation was saved
  double psi = NAN;                        // its heading, degrees
  double first_t = NAN;                    // the smallest time of the recorder's ring when the replay was saved
  // The cockpit's settings then.
  int    nav1 = 0, adf1 = 0, com1 = 0, squawk = 0;
  double obs1 = NAN, altimeter = NAN;
  bool   situation_saved = false, replay_saved = false;
};

bool write_saved(const std::string& path, const Saved& v) {
  FILE* f = fopen(path.c_str(), "w");
  if (!f) return false;
  fprintf(f, "%.17g %.17g %.17g %.17g %.17g %d %d %d %d %.17g %.17g %d %d\n", v.lat, v.lon, v.ele, v.psi, v.first_t,
          v.nav1, v.adf1, v.com1, v.squawk, v.obs1, v.altimeter, (int)v.situation_saved, (int)v.replay_saved);
  return fclose(f) == 0;
}
bool read_saved(const std::string& path, Saved* v) {
  FILE* f = fopen(path.c_str(), "r");
  if (!f) return false;
  int s = 0, r = 0;
  const int n = fscanf(f, "%lf %lf %lf %lf %lf %d %d %d %d %lf %lf %d %d", &v->lat, &v->lon, &v->ele, &v->psi,
                       &v->first_t, &v->nav1, &v->adf1, &v->com1, &v->squawk, &v->obs1, &v->altimeter, &s, &r);
  fclose(f);
  v->situation_saved = s, v->replay_saved = r;
  return n == 13;
}

// The aircraft's place and heading, and the cockpit's settings, now.
Saved observe() {
  const flt_struct& f = flt[0];
  Saved v;
  v.lat = f.dob_lat, v.lon = f.dob_lon, v.ele = f.dob_ele, v.psi = f.psi;
  v.nav1 = nav.Nfreq[0], v.adf1 = nav.Nfreq[2], v.com1 = nav.Cfreq[0], v.squawk = nav.transponder;
  v.obs1 = nav.OBS_mag[0][0], v.altimeter = nav.baro_setting_HG[0];
  return v;
}

// Metres between two places.
double metres_apart(const Saved& a, const Saved& b) {
  constexpr double R = 6378145.0, RAD = M_PI / 180.0;
  const double n = (a.lat - b.lat) * RAD * R, e = (a.lon - b.lon) * RAD * R * std::cos(a.lat * RAD);
  return std::sqrt(n * n + e * e + (a.ele - b.ele) * (a.ele - b.ele));
}

constexpr int SAVE_AT     = 40 * 60;    // the situation is saved after 40 s
constexpr int FRAME_LIMIT = 60 * 120;   // a run that got stuck closes here

// The first program: the trainer takes off, the cockpit is set, and after
// 40 s the flight is saved as a situation and then as a replay.
Saved               s_saved;
MenuThroughDialog   s_menu;

void flying_run_script() {
  static Saved prev;
  static int   last_record;
  if (sr::s_frame == 1) make_sure_of_land(), last_record = pat.cntr_record;
  take_off_on_the_keys();
  if (sr::s_frame == 100) {  // on the runway: radios, transponder, course, altimeter
    nav.Nfreq[0] = 11330, nav.Nfreq[2] = 362, nav.Cfreq[0] = 12190, nav.transponder = 4651;
    nav.OBS_mag[0][0] = 90.0f, nav.baro_setting_HG[0] = 30.12f;
  }
  if (mnw.top_win == 0 && !s_menu.opened && !s_saved.situation_saved) {
    // The recorder saves the state the frame starts from, which is the
    // state this hook saw at the end of the frame before.
    if (pat.cntr_record != last_record) {
      const Saved now = observe();
      s_saved.lat = prev.lat, s_saved.lon = prev.lon, s_saved.ele = prev.ele, s_saved.psi = prev.psi;
      s_saved.nav1 = now.nav1, s_saved.adf1 = now.adf1, s_saved.com1 = now.com1, s_saved.squawk = now.squawk;
      s_saved.obs1 = now.obs1, s_saved.altimeter = now.altimeter;
    }
    last_record = pat.cntr_record;
    prev        = observe();
  }
  if (sr::s_frame == SAVE_AT) s_menu.begin(CMD_SAVE_SITUATION);
  // Half a second after the situation, the replay.
  static int situation_done_at;
  if (s_menu.code == CMD_SAVE_SITUATION && s_menu.done && !s_saved.situation_saved)
    s_saved.situation_saved = true, situation_done_at = sr::s_frame;
  if (s_saved.situation_saved && s_menu.code == CMD_SAVE_SITUATION && sr::s_frame == situation_done_at + 30)
    s_menu.begin(CMD_SAVE_REPLAY);
  s_menu.run();
  // While its dialog is up: the ring the replay file takes.
  if (s_menu.code == CMD_SAVE_REPLAY && mnw.top_win == 999) {
    s_saved.first_t = INFINITY;
    for (const snap_struct& r : pat.snap)
      if (r.byt_dat[SNAP_BYT_VALID] && r.lcl_tot_time[1] < s_saved.first_t) s_saved.first_t = r.lcl_tot_time[1];
  }
  if (s_menu.code == CMD_SAVE_REPLAY && s_menu.done) {
    s_saved.replay_saved = true;
    close_window();
  }
  if (sr::s_frame > FRAME_LIMIT) close_window();
}

// Runs the program in a child process with a script; the child's exit code
// tells whether the program ended cleanly and 'done' held.
int run_in_child(void (*script)(), bool (*done)()) {
  const pid_t pid = fork_for_a_run();
  if (pid < 0) return -1;
  if (pid == 0) {
    sr::s_script = script;
    int instance;
    const int rc = WinMain(&instance, nullptr, "", 1);
    SYS_video_shutdown();
    const bool ok = done();
    if (!ok) s_menu.tell("child");
    _exit(rc == 0 && ok ? 0 : 3);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -2;
  return WEXITSTATUS(status);
}

std::string s_app;  // the app folder, for the children's result files

// The second program: paused at once, the cockpit set otherwise (the
// preferences the first program wrote on quitting bring its settings back),
// it opens the situation.
Saved s_before_open, s_opened;
int   s_paused_when_opened = -1;
void  situation_run_script() {
  if (sr::s_frame == 1) make_sure_of_land();
  if (sr::s_frame == 30) press_key(PAUSE_KEY);
  if (sr::s_frame == 50) {
    nav.Nfreq[0] = 10800, nav.Nfreq[2] = 200, nav.Cfreq[0] = 11800, nav.transponder = 1200;
    nav.OBS_mag[0][0] = 270.0f, nav.baro_setting_HG[0] = 29.50f;
  }
  if (sr::s_frame == 60) s_before_open = observe(), s_menu.begin(CMD_LOAD_SITUATION);
  s_menu.run();
  if (s_menu.done) {
    s_opened             = observe();
    s_paused_when_opened = mnw.paused;
    close_window();
  }
  if (sr::s_frame > FRAME_LIMIT) close_window();
}

TEST_F(ReplayRun, SituationAndReplaySavedInFlightOpenInFreshRuns) {
  write_replay_prefs(app_);
  s_app = app_.path();

  // 1. Fly and save both files.
  s_saved = Saved{}, s_menu = MenuThroughDialog{};
  ASSERT_EQ(run_in_child(flying_run_script,
                         [] { return s_saved.situation_saved && s_saved.replay_saved &&
                                     write_saved(s_app + "saved.txt", s_saved); }),
            0)
      << "the flying run saved both files and ended cleanly";
  Saved saved;
  ASSERT_TRUE(read_saved(app_.file("saved.txt"), &saved));
  EXPECT_EQ(test_read_file(app_.file("Output/situations/Untitled.sit")).size(), (size_t)PRF_SIT_BYTES);
  EXPECT_EQ(test_read_file(app_.file("Output/movies/Untitled.smo")).size(), (size_t)PRF_REPLAY_BYTES);
  // The flight as recorded, before later runs add recordings of their own.
  const DataOutRecording rec = data_out_last_recording(test_read_file(app_.file("Data.out")));
  ASSERT_GT(rec.rows.size(), (size_t)(SAVE_AT / 6 * 3 / 4)) << "rows at 10 Hz";

  // 2. A fresh program opens the situation.
  s_menu = MenuThroughDialog{};
  ASSERT_EQ(run_in_child(situation_run_script,
                         [] {
                           FILE* f = fopen((s_app + "opened.txt").c_str(), "w");
                           if (!f) return false;
                           fprintf(f, "%d\n", s_paused_when_opened);
                           fclose(f);
                           return write_saved(s_app + "before.txt", s_before_open) &&
                                  write_saved(s_app + "after.txt", s_opened);
                         }),
            0)
      << "the situation run opened it and ended cleanly";
  Saved before, after;
  ASSERT_TRUE(read_saved(app_.file("before.txt"), &before));
  ASSERT_TRUE(read_saved(app_.file("after.txt"), &after));
  EXPECT_EQ(test_read_file(app_.file("opened.txt")), "1\n") << "still paused: nothing flew after the load";
  EXPECT_GT(metres_apart(before, saved), 100.0) << "the fresh run started elsewhere";
  EXPECT_LT(metres_apart(after, saved), 0.01) << "the saved place";
  EXPECT_NEAR(after.psi, saved.psi, 360.0 / 255.0 + 1e-3) << "heading";
  const struct {
    const char* what;
    double      before, after, want, tol;
  } cockpit[] = {
      {"NAV 1", (double)before.nav1, (double)after.nav1, 11330.0, 0.0},
      {"ADF 1", (double)before.adf1, (double)after.adf1, 362.0, 0.0},
      {"COM 1", (double)before.com1, (double)after.com1, 12190.0, 0.0},
      {"transponder", (double)before.squawk, (double)after.squawk, 4651.0, 0.0},
      {"course", before.obs1, after.obs1, 90.0, 360.0 / 255.0},
      {"altimeter", before.altimeter, after.altimeter, 30.12, 1.0 / 255.0},
  };
  for (const auto& c : cockpit) {
    EXPECT_GT(std::fabs(c.before - c.want), c.tol) << c.what << ": the fresh run's own setting differs";
    EXPECT_NEAR(c.after, c.want, c.tol + 1e-4) << c.what;
  }

  // 3. Another fresh program opens the replay and plays it.
  static int               opened_mode, mode_after_click;
  static double            opened_t;
  static std::vector<Sample> played;
  opened_mode = mode_after_click = -1, opened_t = NAN, played.clear();
  s_menu      = MenuThroughDialog{};
  sr::reset();
  sr::s_script = [] {
    static int opened_at;
    if (sr::s_frame == 1) make_sure_of_land(), opened_at = 0;
    if (sr::s_frame == 300) s_menu.begin(CMD_LOAD_REPLAY);
    s_menu.run();
    if (s_menu.done && !opened_at) {
      opened_at   = sr::s_frame;
      opened_mode = mnw.replay_mode;
      opened_t    = mnw.totl_time;
      played.push_back({mnw.totl_time, flt[0].dob_lat, flt[0].dob_lon});
    }
    // Every frame drawn from the menu command until the replay controls
    // have taken the play button's click (they take clicks as they draw).
    sr::s_draw_every = sr::s_frame >= 300 && (!opened_at || sr::s_frame <= opened_at + 5) ? 1 : 1 << 20;
    // The replay controls' play button.
    if (opened_at && sr::s_frame == opened_at + 3) click_window(mnw.x_ctr + 41.0f, mnw.y_res_now - 35.0f);
    if (opened_at && sr::s_frame == opened_at + 5) mode_after_click = mnw.replay_mode;
    if (opened_at && sr::s_frame > opened_at + 5 && sr::s_frame % 6 == 0)
      played.push_back({mnw.totl_time, flt[0].dob_lat, flt[0].dob_lon});
    if ((opened_at && sr::s_frame == opened_at + 15 * 60) || sr::s_frame > FRAME_LIMIT) close_window();
  };
  int instance;
  EXPECT_EQ(WinMain(&instance, nullptr, "", 1), 0);
  SYS_video_shutdown();
  if (!s_menu.done) s_menu.tell("replay run");

  EXPECT_EQ(opened_mode, 5) << "the replay opens standing";
  EXPECT_EQ(opened_t, saved.first_t) << "at the smallest recorded time";
  EXPECT_EQ(mode_after_click, 7) << "the play button";
  int compared = 0;
  EXPECT_LT(worst_against_rows(rec, played, &compared), 3e-5) << "degrees";
  EXPECT_GT(compared, 100) << "played samples inside the recorded rows";
  ASSERT_GT(played.size(), 2u);
  EXPECT_GT(played.back().t, played.front().t + 14.0) << "played forward";
}

}  // namespace
