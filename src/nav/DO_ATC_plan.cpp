// DO_ATC_plan.cpp -- the IFR flight-plan conversation, one phase at a time on atc.plan_phase.
// Runs: main thread; once a second while a plan is on file and activated, and at each check-in.
// Reads: flt[0], fpl, atc, msc.loc_apt_wrl, atm, con, mnw, vec_apt, vec_nav.
// Writes: atc, fpl, stl (speech).

#include "nav/DO_ATC.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "core/0_math_utils.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "core/hl_types_flt.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_msc.h"
#include "core/hl_types_net.h"
#include "nav/DO_ATC_local.h"
#include "nav/io_apt_nav.h"
#include "platform/sys_platform.h"

using namespace do_atc;

// ===========================================================================
// [SECTION] IFR flight-plan phases
// ===========================================================================
namespace {

// When the departure hands the flight to the centre (9.9e9 outside phase 4),
// when the centre next looks at the flight, and whether its last filler call
// vectored the user.
float handoff_time    = 9.9e9f;
float time_next_trans = 9.9e9f;
int   on_random       = 0;

// A random controller frequency, 118.00 to 134.95 MHz.
void app_plan_freq(std::string* out) {
  const int mhz = atc_rand_int(118, 134);
  app_freq(out, mhz, 5 * atc_rand_int(0, 19));
}

// "H M" of the UTC day second s, the hour taken round the clock.
void app_zulu(std::string* out, int s) {
  const int h = s / 3600;
  app_int(out, h % 24);
  *out += ' ';
  app_int(out, s / 60 - 60 * h);
}

void close_plan() {
  fpl.onfile    = 0;
  fpl.activated = 0;
}

// The user's phrase, ready for the controller's words.
std::string plan_reply() {
  std::string t;
  start_command_string(&t, 1);
  return t;
}

// Phase 0: the clearance.
void plan_clearance() {
  const vec_apt_struct* here  = apt_at(msc.loc_apt_wrl);  // outside vec_apt: elevation 0, no tower
  const float           ele_m = here ? here->ele_mtrs : 0.0f;
  // 1. Initial altitude 2000 ft above the field, cruise to 500 ft, the
  // initial at least 500 ft below the cruise.
  int init = inttrunc((float)((double)intround((float)(intround(ele_m * con.mtrstoft) + 2000.0) / 500.0f) * 500.0));
  const int cruise = inttrunc((float)((double)intround((float)fpl.cruise_alt / 500.0f) * 500.0));
  fpl.cruise_alt   = cruise;
  if ((int64_t)init > (int64_t)cruise - 500) init = inttrunc(lim((float)((double)cruise - 500.0), 1000.0f, 10000.0f));
  fpl.init_alt = init;

  std::string t = plan_reply();
  if (flt[0].onground_all && here && here->atc_twr) {
    // 2. A towered field: departure after take-off.
    if (fpl.ifr) {
      t += "cleared as filed maintain at or below ";
      app_int(&t, init);
      t += " expect ";
      app_int(&t, cruise);
      t += " 10 minutes after departure. Departure will be on ";
    } else {
      t += "you are cleared as filed maintain at or below ";
      app_int(&t, init);
      t += " initially, expect higher after that. Departure will be on ";
    }
    app_plan_freq(&t);
    t += " squawk ";
    app_squawk(&t);
    t += ", advise when ready to taxi.";
    atc.plan_phase = 3;
  } else if (flt[0].onground_all) {
    // 3. No tower: the centre once airborne, the clearance void in 10 min.
    if (fpl.ifr) {
      t += "cleared as filed maintain at or below ";
      app_int(&t, init);
      t += " expect ";
      app_int(&t, cruise);
      t += " 10 minutes after that. Contact center on ";
      app_plan_freq(&t);
      t += " when airborne, squawk ";
      app_squawk(&t);
      t += ", time now ";
      app_zulu(&t, inttrunc(mnw.zulu_time));
      t += " Z, clearance void if not off by ";
      app_zulu(&t, inttrunc(mnw.zulu_time + 600.0f));
      t += " Z.";
    } else {
      t += "cleared as filed. Contact center on ";
      app_plan_freq(&t);
      t += " when airborne. Squawk ";
      app_squawk(&t);
      t += ".";
    }
    atc.waiting_new_frq = 1;
    atc.plan_phase      = 5;
  } else {
    // 4. Airborne.
    t += "cleared as filed squawk ";
    app_squawk(&t);
    t += ", contact center ";
    app_plan_freq(&t);
    t += ".";
    atc.waiting_new_frq = 1;
    atc.plan_phase      = 5;
  }
  speak(t);
}

// Phase 5 without a check-in: the next centre transmission.
void plan_centre() {
  const flt_struct&     f    = flt[0];
  const vec_apt_struct* dest = apt_at(atc.plan_apt_wrl);
  // Hand-off to approach 20 nm out on the ground, 100 nm at 30000 ft.
  if (dest && !dest->rwy.empty()) {
    double ax, ay, az;
    xdob_xyz_with_latlonel(&ax, &ay, &az, dest->rwy[0].lat, dest->rwy[0].lon, 0.0);
    const double dx = ax - f.dob_x, dz = az - f.dob_z;
    const double D  = 20.0 * con.nmtomtrs + 80.0 * con.nmtomtrs * f.dob_y / (30000.0 * con.fttomtrs);
    if (std::sqrt(dx * dx + dz * dz) < D) {
      std::string t = plan_reply();
      t += "contact ";
      t += dest->apt_name;
      t += " approach on ";
      app_plan_freq(&t);
      atc.waiting_new_frq = 1;
      atc.plan_phase      = 6;
      speak(t);
      return;
    }
  }
  // The filed altitude; flight levels above 18000 ft are pressure altitudes.
  const int cruise = fpl.cruise_alt;
  const int target = cruise >= 18000 ? inttrunc((float)(cruise + (con.sl_P_pas * con.pasto_hg - 29.92) * 1000.0))
                                     : cruise;
  const int acft   = intround((float)(f.dob_ele * con.mtrstoft));
  if (((int64_t)acft > (int64_t)target + 200 && f.Vh_fpm > -400.0f) ||
      ((int64_t)acft < (int64_t)target - 200 && f.Vh_fpm < 400.0f)) {
    std::string t = plan_reply();
    t += "your flight plan calls for ";
    app_int(&t, target);
    if (fpl.mr) t += " feet while enroute, Sir. I will need you to ";
    if (fpl.mrs) t += " feet while enroute, Madam. I will need you to ";
    if (!fpl.mr && !fpl.mrs) t += " feet while enroute. I will need you to ";
    t += acft < target ? "climb" : "descend";
    t += " and maintain that altitude. You may amend your plan if you want a different altitude.";
    speak(t);
    return;
  }
  if (f.AV_sig_kts > 250.0f && f.dob_y * con.mtrstoft < 10000.0) {
    speak(plan_reply() + "I will need you to stay below 2 5 0 knots while below ten thousand feet.");
    return;
  }
  // Otherwise a call to someone, and back on course after a vector.
  if (on_random == 1) {
    on_random = 0;
    speak(plan_reply() + "proceed back on course to " + (dest ? dest->apt_name : std::string()));
  } else {
    on_random = make_random_call(1, 1);
  }
}

}  // namespace

void handle_plan(int flag) {
  const flt_struct&     f    = flt[0];
  const vec_apt_struct* dest = apt_at(atc.plan_apt_wrl);
  const std::string     dest_name = dest ? dest->apt_name : std::string();
  const bool            check_in  = flag == 1;
  if (atc.plan_phase != 4) handoff_time = 9.9e9f;

  switch (atc.plan_phase) {
  case 0: plan_clearance(); break;
  case 3:
    if (f.y_agl_mtr > 200.0f) {
      speak(plan_reply() + "contact departure.");
      atc.waiting_new_frq = 1;
      atc.plan_phase      = 4;
    }
    break;
  case 4:
    if (check_in) {
      std::string t = plan_reply() + "radar contact. Climb to ";
      app_int(&t, fpl.cruise_alt);
      t += " approved, proceed on course to " + dest_name + ".";
      handoff_time = mnw.totl_time + 15.0f + SYS_rand() * 30.0f / 32767.0f;
      speak(t);
    } else if (mnw.totl_time > handoff_time) {
      std::string t = plan_reply() + "contact center ";
      app_plan_freq(&t);
      t += ".";
      atc.waiting_new_frq = 1;
      atc.plan_phase      = 5;
      speak(t);
    }
    break;
  case 5:
    if (check_in) {
      std::string t = plan_reply() + "roger proceed on course to " + dest_name + " ";
      app_altimeter_string(&t, con.sl_P_pas * con.pasto_hg);
      t += ". ";
      if (rand_frac() < 0.3f) {
        t += " Reset transponder squawk ";
        app_squawk(&t);
        t += ".";
      }
      time_next_trans = mnw.totl_time + 15.0f + SYS_rand() * 30.0f / 32767.0f;
      speak(t);
    } else if (!atc.waiting_new_frq && mnw.totl_time > time_next_trans) {
      time_next_trans = mnw.totl_time + 15.0f + SYS_rand() * 15.0f / 32767.0f;
      plan_centre();
    }
    break;
  case 6:
    if (atc.waiting_new_frq && !check_in) break;
    if (check_in) {
      int rwy = 0, dir = 1, ils = 0, nav_i = 0;
      get_active_rway(atc.plan_apt_wrl, &rwy, &dir, &ils, &nav_i, 1);
      const vec_nav_struct* aid = ils ? &vec_nav[(size_t)nav_i] : nullptr;
      if (fpl.ifr && aid && (aid->type == 4 || aid->type == 5)) {
        controller_respond(std::string(aid->type == 4 ? "request ILS" : "request LOC") + aid->nav_name);
      } else {
        speak(plan_reply() + (fpl.ifr ? "cleared full approach of your choice." : "cleared visual approach of your choice."));
        close_plan();
        return;  // the plan ends here: no tower hand-off on top
      }
    }
    if (!atc.vectors_in_progress && dest && dest->atc_twr && !dest->rwy.empty()) {
      const double dlat = dest->rwy[0].lat - f.dob_lat, dlon = dest->rwy[0].lon - f.dob_lon;
      if (std::sqrt(dlat * dlat + dlon * dlon) < 0.2) {
        std::string t = plan_reply() + "contact " + dest_name + " tower on ";
        app_plan_freq(&t);
        atc.waiting_new_frq = 1;
        atc.plan_phase      = 7;
        speak(t);
      }
    }
    break;
  case 7:
    if (check_in) {
      std::string t = plan_reply();
      app_set_wind(&t);
      t += ", cleared to land ";
      app_current_rway_string(&t, atc.plan_apt_wrl, 1);
      t += " " + dest_name + ".";
      atc.plan_phase = 8;
      speak(t);
    }
    break;
  case 8:
    if (f.onground_all && f.V_msc < 10.0f) {
      std::string t = plan_reply() + "make next turn-off contact ground ";
      app_freq(&t, 121, 10 * atc_rand_int(0, 9));
      t += " when clear.";
      atc.waiting_new_frq = 1;
      atc.plan_phase      = 9;
      speak(t);
    }
    break;
  case 9:
    if (check_in) {
      speak(plan_reply() + "taxi to the ramp.");
      close_plan();
    }
    break;
  default: break;
  }
}
