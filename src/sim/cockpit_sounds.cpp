// cockpit_sounds.cpp -- Morse identifiers, background radio chatter, ATC
// pacing, ground-proximity voice, altitude callouts, marker lights and
// tones, stall and gear horns, low-rotor warning.
// Runs: main thread, once a frame at the end of the user aircraft's step,
// only with the avionics switch on and bus 0 powered.
// Reads: veh[0], flt[0], nav, stg, mnw, msc, stl, atc, fpl, env, con.
// Writes: nav.OM_lit, MM_lit, IM_lit, marker_audio_working,
// gear_audio_working, flt[0].lo_rotor_warning, mors; plays sound slots.

#include "sim/cockpit_sounds.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_flt.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_msc.h"
#include "core/hl_types_net.h"
#include "core/hl_types_stg.h"
#include "core/hl_types_veh.h"
#include "devices/sound.h"
#include "nav/DO_ATC.h"
#include "platform/sys_platform.h"

mors_class mors;

namespace {

// Sound slots (the aircraft loader fills them from the "alert:" and
// "systems:" folders, start-up the chatter slots).
constexpr int SND_STALL = 34, SND_GEAR_HORN = 35, SND_SINK = 47, SND_PULL = 48, SND_GEAR_VOICE = 49,
              SND_LO_ROTOR = 53, SND_CALLOUT0 = 54, SND_MORSE_DOT = 65, SND_MORSE_DASH = 66, SND_OUTER = 67,
              SND_MIDDLE_DOT = 68, SND_MIDDLE_DASH = 69, SND_INNER = 70, SND_CHATTER_LO = 73,
              SND_CHATTER_COUNT = 48;

// International Morse code (ITU-R M.1677-1), A to Z: '.' dot, '-' dash.
constexpr const char* kMorse[26] = {".-",   "-...", "-.-.", "-..",  ".",    "..-.", "--.",  "....", "..",
                                    ".---", "-.-",  ".-..", "--",   "-.",   "---",  ".--.", "--.-", ".-.",
                                    "...",  "-",    "..-",  "...-", ".--",  "-..-", "-.--", "--.."};
// Spacing of the keyed identifier: after a dot, after a dash, after a
// character (s).
constexpr float kAfterDot = 0.4f, kAfterDash = 0.8f, kAfterChar = 0.6f;

// Callout heights, highest first; slot SND_CALLOUT0 + i calls out kCallFt[i].
constexpr float kCallFt[] = {1000, 500, 400, 300, 200, 100, 50, 40, 30, 20, 10};
constexpr int   kCalls    = (int)(sizeof kCallFt / sizeof kCallFt[0]);
static_assert(kCalls == 11, "callout slots 54 to 64");

struct cockpit_state {
  float next_time     = 0.0f;  // s of mnw.real_time: next chatter
  int   chatter_armed = 0;
  int   o_blo[kCalls]{};  // below that height at the last check
  int   old_OM_lit = 0, old_MM_lit = 0, old_IM_lit = 0;
  int   o_stal_warn = 0, o_gear_warn = 0;
};
cockpit_state s_c;

// Appends one element to the list being built; its follower plays dt later.
// The time after the twentieth element is not stored.
void mors_append(mors_class& m, int type, float dt) {
  if (m.crt_n < 0 || m.crt_n >= MORS_ELEMENTS) return;
  m.type_snd[m.crt_n] = type;
  if (m.crt_n + 1 < MORS_ELEMENTS) m.time_snd[m.crt_n + 1] = m.time_snd[m.crt_n] + dt;
  m.crt_n++;
}

}  // namespace

void mors_class::manage() {
  if (end_n < 0 || end_n >= MORS_ELEMENTS) end_n = 0;
  if (veh[0].beacon_EQ && mnw.real_time > time_snd[end_n] + 3.0f) {
    for (int i = 0; i < NAV_RECEIVERS; i++) {
      if (i == NAV_GPS || nav.nav_type[i] == 0 || i != nav.audio_sel) continue;
      crt_n = 0;
      end_n = 0;
      std::memset(type_snd, 0, sizeof type_snd);
      time_snd[0] = mnw.real_time;
      for (int c = 0; c < 4; c++) {
        const char ch = nav.nav_id[i][c];
        if (ch >= 'A' && ch <= 'Z')
          for (const char* e = kMorse[ch - 'A']; *e; e++)
            mors_append(*this, *e == '.' ? 1 : 2, *e == '.' ? kAfterDot : kAfterDash);
        mors_append(*this, 0, kAfterChar);
      }
      end_n = crt_n - 1;
    }
  }
  for (int k = 0; k < MORS_ELEMENTS; k++) {
    if (type_snd[k] == 0 || !(mnw.real_time > time_snd[k])) continue;
    soun.SOUND_set(type_snd[k] == 1 ? SND_MORSE_DOT : SND_MORSE_DASH, 1.0f, 1.0f);
    type_snd[k] = 0;
  }
}

namespace {

// 1. Background chatter on the COM audio, only on a quiet Earth frequency
// with nothing filed, no vectors and no speech under way.
void radio_chatter() {
  if (!mnw.radio_chatter_on || (nav.audio_sel != 10 && nav.audio_sel != 11) || env.planet != 0) return;
  if (!(mnw.real_time > stl.verbal_timeout) || fpl.onfile || fpl.activated || atc.vectors_in_progress) return;
  if (!s_c.chatter_armed) {
    s_c.next_time     = 5.0f + SYS_rand() * 25.0f / 32767.0f;
    s_c.chatter_armed = 1;
  }
  if (mnw.real_time > s_c.next_time) {
    const int slot = SND_CHATTER_LO + SYS_rand() * SND_CHATTER_COUNT / 32768;
    // Pauses of 30 to 120 s on a quiet frequency, 1 to 4 s on the busiest.
    s_c.next_time = mnw.real_time + (0.5f + SYS_rand() * 1.5f / 32767.0f) * (60.0f - 58.0f * msc.radio_busy_fac);
    soun.SOUND_set(slot, 1.0f, 1.0f);
  }
}

// 2, 3. The controller once a second, the landing-signal officer every 5 s.
void atc_pacing() {
  if (mnw.puff1) {
    if (fpl.onfile && fpl.activated) handle_plan(0);
    if (atc.vectors_in_progress) {
      atc.command_string[sizeof atc.command_string - 1] = 0;
      controller_respond(std::string(atc.command_string));
    }
  }
  if (mnw.puff02) LSO_respond();
}

// 4. Ground-proximity voice and altitude callouts, every 2 s.
void gpws_and_callouts() {
  if (!mnw.puff05 || !(veh[0].warn1_EQ || veh[0].warn2_EQ) || !stg.warn_bb) return;
  if (stg.BB_pullup)
    soun.SOUND_set(SND_PULL, 1.0f, 1.0f);
  else if (stg.BB_sinkrate)
    soun.SOUND_set(SND_SINK, 1.0f, 1.0f);
  else if (stg.BB_gear)
    soun.SOUND_set(SND_GEAR_VOICE, 1.0f, 1.0f);
  const float h_ft = (flt[0].y_agl_mtr - veh[0].h_eqlbm) * con.mtrstoft;
  for (int i = 0; i < kCalls; i++) {
    const int below = h_ft < kCallFt[i] ? 1 : 0;
    if (!flt[0].onground_all && below && !s_c.o_blo[i]) soun.SOUND_set(SND_CALLOUT0 + i, 1.0f, 1.0f);
    s_c.o_blo[i] = below;
  }
}

// 5. Marker lights keyed on a 0.9 s cycle of tenths: outer dash, middle
// dot-dash, inner three dots; a tone on each rise of a light.
void marker_lights() {
  int step = intround(10.0f * mnw.totl_time) % 9;
  if (step < 0) step += 9;
  nav.OM_lit = nav.MM_lit = nav.IM_lit = 0;
  const bool tones = nav.marker_aud && nav.marker_audio_working;
  if (nav.over_OM) {
    nav.OM_lit = step <= 4;
    if (nav.OM_lit && !s_c.old_OM_lit && tones) soun.SOUND_set(SND_OUTER, 1.0f, 1.0f);
  }
  if (nav.over_MM) {
    nav.MM_lit = step <= 1 || (step >= 3 && step <= 7);
    if (nav.MM_lit && !s_c.old_MM_lit && tones) soun.SOUND_set(step <= 1 ? SND_MIDDLE_DOT : SND_MIDDLE_DASH, 1.0f, 1.0f);
  }
  if (nav.over_IM) {
    nav.IM_lit = step <= 1 || step == 3 || step == 4 || step == 6 || step == 7;
    if (nav.IM_lit && !s_c.old_IM_lit && tones) soun.SOUND_set(SND_INNER, 1.0f, 1.0f);
  }
  if (!nav.over_OM && !nav.over_MM && !nav.over_IM) nav.marker_audio_working = 1;
  s_c.old_OM_lit = nav.OM_lit, s_c.old_MM_lit = nav.MM_lit, s_c.old_IM_lit = nav.IM_lit;
}

// 6, 7. Horns, switched only when their condition changes. A muted gear
// horn (gear_audio_working cleared) stays silent until its condition has
// once been false.
void horns() {
  const flt_struct& f  = flt[0];
  const veh_struct& v  = veh[0];
  const int stall      = v.has_stallwarn && f.stall_warning ? 1 : 0;
  if (stall != s_c.o_stal_warn) soun.SOUND_set(SND_STALL, 1.0f, stall ? 1.0f : 0.0f);
  s_c.o_stal_warn = stall;

  bool idle = false;
  const int engines = std::clamp(v.num_engines, 0, (int)f.engn.size());
  for (int e = 0; e < engines; e++) idle = idle || f.engn[e].thro_use < 0.01f;
  const bool cond = v.warn_gear_EQ && v.gear_retract && f.gear_handle == 0 && (idle || f.handle_rat_req > 0.67f);
  const int  gear = cond && nav.gear_audio_working ? 1 : 0;
  if (!cond) nav.gear_audio_working = 1;
  if (gear != s_c.o_gear_warn) soun.SOUND_set(SND_GEAR_HORN, 1.0f, gear ? 1.0f : 0.0f);
  s_c.o_gear_warn = gear;
}

// 8. Low rotor speed, every 5 s.
void low_rotor() {
  if (!mnw.puff02 || !veh[0].warn_lorot_EQ || flt[0].engn.empty()) return;
  flt[0].lo_rotor_warning = flt[0].engn[0].tacrad_PROP < veh[0].RSC_mingreen_PROP;
  if (flt[0].lo_rotor_warning) soun.SOUND_set(SND_LO_ROTOR, 1.0f, 1.0f);
}

}  // namespace

void cockpit_sounds_and_atc() {
  // The station's identifier on the audio panel.
  mors.manage();
  // Chatter fills quiet air; the controller speaks over it.
  radio_chatter();
  atc_pacing();
  // Aural warnings and marker lights, most urgent first.
  gpws_and_callouts();
  marker_lights();
  horns();
  low_rotor();
}

void COCKPIT_test_reset() {
  s_c  = cockpit_state{};
  mors = mors_class{};
}
