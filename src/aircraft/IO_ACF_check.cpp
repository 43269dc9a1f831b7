// IO_ACF_check.cpp -- the design checks: refuses, with a fatal alert to the designer, a design
// that cannot be flown.
// Runs: main thread, at aircraft load, right after the automatic design values.
// Reads: veh[p], flt[p].fail_stat (presence tests), stl.text.  Writes nothing.
//
// The values are still in the aircraft file's units. The checks run in a fixed order and the
// first one that fails ends the program; each limit is a strict comparison of the stored
// single-precision value with the constant as written.

#include <string>

#include "aircraft/FUNCT.h"
#include "aircraft/IO_ACF.h"
#include "core/hl_text.h"
#include "core/hl_types.h"
#include "flightmodel/FLTUTIL.h"
#include "flightmodel/hl_inline.h"
#include "core/hl_alert.h"

namespace {

// Body slots share this block of names: wing slot 8 reads text 1208 and the first body checked,
// slot 56, reads text 1256. The airfoil lookup adds the same 1200 to its slot to name the wing in
// its own alert, so the two must agree.
constexpr int TEXT_SLOT_NAMES = 1200;  // language text 1200 + w names wing slot w
// The refusal text spells out "at most 100 blades" as a literal, so a change here has to be made
// there too.
constexpr int MAX_BLADES      = 100;   // every blade and tip flame is drawn each frame

// Source lines of the checks beyond the root chord, which follow it.
enum {
  // The numbers count up by one from 741, so LINE_MAX_CHT is 742 and LINE_GNEG is 750. A new entry
  // belongs at the end, because one put in the middle would renumber the alerts after it.
  LINE_ELEMENTS = 741,
  LINE_MAX_CHT,
  LINE_ROTOR_MI,
  LINE_GEAR_RAT,
  LINE_INERTIA,
  LINE_IDLE,
  LINE_FLAP_DETENT,
  LINE_BODY_POINTS,
  LINE_BLADES,
  LINE_GNEG,
};

struct Refusal {
  const veh_struct& v;
  std::string       l4;

  // The callers write "return refuse(...)", which is legal since both functions return void, and
  // which keeps a later check from running on a design already refused.
  void operator()(const std::string& l1, const std::string& l2, const std::string& l3, int line) const {
    // The number is handed in by the caller rather than taken from __LINE__, so an alert keeps its
    // number when the code around it moves.
    __MACIBM_alert(0, l1, l2, l3, l4, ALERT_FATAL, "IO_ACF", line);
  }
};

const char* const GLIDER_HINT = "This is not good. To fly a glider, enter a number of engines of ZERO.";
const char* const PHYSICS     = "Please do not defy the immutable laws of physics!";

// True for an empty field and for one holding nothing but spaces. The scan ends at the terminator
// or after n characters, so a field filled to its last byte is not read past its end.
bool blank_text(const char* s, size_t n) {
  for (size_t i = 0; i < n && s[i]; ++i)
    if (s[i] != ' ') return false;
  return true;
}

// The design half of has_this_thru(p, e, 6): the thrust point carries blades, failures and
// disc tilt aside.
bool has_blades(const veh_struct& v, int p, int e) {
  // The order of the tests decides the result. With 2 engines and 3 thrust points, point 2 has no
  // engine and counts as bladed, point 3 is out of range and does not, and points 0 and 1 depend
  // on the kind of their engine.
  if (e >= v.num_thrustpoints) return false;
  if (e >= v.num_engines) return true;
  return en_is_prop(p, e) || en_is_tip(p, e);
}

// A flap set is there when a present wing carries it on one of its elements.
bool has_flap_set(int p, int set) {
  const veh_struct& v = veh[p];
  // These are the same slots that the root chord check covers; the element check goes over every
  // wing slot from 0.
  for (int w = 8; w <= 39; ++w) {
    if (!has_this_wing(p, w)) continue;
    const veh_wing_struct& g = v.wing[w];
    // The element count is used here as a loop bound without a test of its own. ACF_check must
    // therefore have passed its element check, which holds els between 1 and VEH_ELS, before it
    // asks for a flap set.
    for (int el = 0; el < g.els; ++el)
      if ((set == 1 ? g.fla1[el] : g.fla2[el]) != 0) return true;
  }
  return false;
}

}  // namespace

void ACF_check(int p, int) {
  const veh_struct& v = veh[p];
  // The length comes from TEXT_len, so the string is built without counting on a terminator in the
  // path field. This text becomes the fourth line of every refusal.
  const Refusal     refuse{
      v, "Fix this problem in Corvix. The plane in question is: " + std::string(v.path, TEXT_len(v.path))};

  // 1 to 5: identity, speed and weight.
  if (blank_text(v.tailnum, sizeof(v.tailnum)))
    return refuse("This plane has no tail number!", "You must have a tail number!",
                  "This is needed for ATC, logbooks, etc.", 684);
  // A negative speed falls under this limit as well as zero.
  if (v.Vne_kts < 0.01f)
    return refuse("You entered a Vne of zero!",
                  "You need to change this or the plane will over-stress just sitting there!", "", 689);
  if (v.m_empty < 0.01f)
    return refuse("You have entered an empty weight of zero!", "This defies the immutable laws of physics!", PHYSICS,
                  690);
  if (v.m_max < 0.01f)
    return refuse("You have entered a maximum weight of zero!", "This defies the immutable laws of physics!", PHYSICS,
                  691);
  // Equal weights pass: 1000 empty and 1000 maximum is accepted, 1001 empty is not.
  if (v.m_empty > v.m_max)
    return refuse("You have selected an empty weight that is greater than the maximum weight for this airplane!",
                  "I know some planes cannot carry much, but this is out of control!", "", 692);

  // 6 to 15: the engine limits that the engines' kinds call for.
  for (int e = 0; e < v.num_engines; ++e) {
    const bool rocket = en_is_roc(p, e), jet = en_is_jet(p, e), prop = en_is_prop(p, e), recip = en_is_recip(p, e);
    // The throttle limits belong to the whole aircraft but are tested inside the engine loop, so a
    // glider with no engines is never refused for them.
    if (v.rev_thrust_EQ && v.throt_max_REV < 0.001f)
      return refuse("This aircraft has reverse-thrust capability as decided in the ENGINES screen.",
                    "But there is a problem: The max THROTTLE available for reverse thrust as decided in the ENGINES "
                    "screen is ZERO PERCENT! OOPS!",
                    "We won't get much reverse thrust when the maximum allowable throttle while in reverse is zero "
                    "percent!",
                    696);
    if (v.throt_max_FWD < 0.001f)
      return refuse("Problem: The max THROTTLE available as decided in Corvix is ZERO PERCENT! OOPS!",
                    "Fix this in the ENGINES screen in Corvix.",
                    "If you are trying to make a glider, enter a number of engines of zero.", 697);
    const char* const no_rocket =
        "You requested a rocket engine in the ENGINES screen, but have entered an engine thrust of zero!";
    // All three rocket thrusts must be filled in. They share one message, so only the number at
    // the end tells which of them was zero.
    if (rocket && v.rock_max_sl < 0.001f) return refuse(no_rocket, GLIDER_HINT, "", 698);
    if (rocket && v.rock_max_opt < 0.001f) return refuse(no_rocket, GLIDER_HINT, "", 699);
    if (rocket && v.rock_max_vac < 0.001f) return refuse(no_rocket, GLIDER_HINT, "", 700);
    if (jet && v.thrust_max < 0.001f)
      return refuse("You requested a jet engine in the ENGINES screen, but have entered an engine thrust of zero!",
                    "This is not good. To fly a glider, enter a number of engines of ZERO. To fly a prop plane, enter "
                    "that as the engine type.",
                    "", 701);
    if (prop && v.power_max < 0.001f)
      return refuse(
          "You requested a reciprocating or turbine engine in the ENGINES screen, but have entered an engine "
          "power of zero!",
          "This is not good. To fly a glider, enter a number of engines of ZERO. To fly a jet, enter that as "
          "the engine type.",
          "", 702);
    // Only reciprocating engines need a manifold pressure; another engine that drives a propeller
    // may leave it at zero.
    if (recip && v.MP_max < 0.001f)
      return refuse("You have entered a maximum manifold pressure in the ENGINES screen of 0!",
                    "It is not possible for a reciprocating engine to operate at full power with zero manifold "
                    "pressure!",
                    "Enter a correct maximum manifold pressure in the ENGINES screen... probably 29.92 for "
                    "normally-aspirated engines.",
                    703);
    if (jet && v.face_jet < 0.001f)
      return refuse("Do not enter zero as a compressor area for a jet engine!",
                    "You are asking for thrust from zero area!",
                    "I hate it when my users try to break the laws of physics!", 704);
    if (prop && (v.RSC_redline_ENGN < 1.0f || v.RSC_maxgreen_ENGN < 1.0f))
      return refuse("You have entered zero for some of the engine RPM parameters in the ENGINES screen!",
                    "Do not tell me the props turn at zero rpm in flight!", "", 709);
    // An idle speed equal to the redline passes. The check before this one has already turned away
    // a redline below 1.
    if (prop && v.RSC_idlespeed_ENGN > v.RSC_redline_ENGN)
      return refuse("You entered an idle rpm greater then the maximum engine rpm in the ENGINES screen!",
                    "That is not possible.", "You must fix this.", 712);
  }

  // 16, 17: the propeller of engine 0, once any propeller engine is among the thrust points.
  for (int e = 0; e < v.num_thrustpoints; ++e) {
    if (!en_is_prop(p, e)) continue;
    const veh_engn_struct& e0         = v.engn[0];
    const int              kind       = e0.prop_type;
    const bool             adjustable = kind == 1 || kind == 2 || kind == 3 || kind == 4 || kind == 7;
    // The difference is signed, so pitches entered the wrong way round are refused too: a maximum
    // of 10 and a minimum of 20 give -10, which is below 0.01.
    if (adjustable && e0.max_pitch - e0.min_pitch < 0.01f)
      return refuse("This design is either a helicopter or a plane with a variable-pitch prop.",
                    "The problem is, you have entered the same coarse and fine pitch!",
                    "This will make prop or rotor control impossible!", 722);
    if (kind == 0 && e0.max_pitch - e0.min_pitch > 0.01f)
      return refuse(
          "This design has a fixed-pitch prop, but you entered different fine and coarse pitches in the "
          "props screen!",
          "Duh-OH!", "", 723);
  }

  // 18: the fuel split.
  if (v.m_fuel_tot > 0.0f) {
    float sum = 0.0f;
    for (int t = 0; t < v.num_tanks && t < VEH_TANKS; ++t) sum += v.tank_rat[t];
    // The sum may be off by half a percent to allow for rounded entries: three tanks at 0.333 give
    // 0.999 and pass, three at 0.33 give 0.99 and are refused. The condition is negated so that a
    // NaN sum, which fails both comparisons, is refused as well.
    if (!(sum >= 0.995f && sum <= 1.005f))
      return refuse("Look at the WEIGHT AND BALANCE window. Then look at the RATIO of fuel in each fuel tank.",
                    "Those numbers indicate the fraction of your total fuel in each tank. Those ratios must all add "
                    "up to 1.00... right now they do not!",
                    "Your fuel must be 100% distributed across the fuel tanks!", 731);
  }

  // 19: wings of no chord.
  for (int w = 8; w <= 39; ++w)
    if (has_this_wing(p, w) && v.wing[w].Croot < 0.01f)
      return refuse(
          "Oops!", "You entered a wing with a root chord of zero! You cannot have a wing with zero chord! The wing is:",
          stl.text[TEXT_SLOT_NAMES + w], 738);

  // What the build-up and the flight model divide by or loop over.
  for (int w = 0; w < VEH_WING; ++w)
    if (has_this_wing(p, w) && (v.wing[w].els < 1 || v.wing[w].els > VEH_ELS))
      return refuse("A wing or propeller in this design has " + std::to_string(v.wing[w].els) + " elements (els).",
                    "Every wing present needs 1 to 10 elements. The wing is:", stl.text[TEXT_SLOT_NAMES + w],
                    LINE_ELEMENTS);
  // The negated comparison catches NaN along with zero and negative values. A design without
  // engines skips it.
  if (v.num_engines > 0 && !(v.max_CHT > 0.0f))
    return refuse("You have entered a maximum cylinder-head temperature (max_CHT) of zero in the ENGINES screen!",
                  "The engine temperatures are shown as a ratio of it.", "Enter the engine's real limit.",
                  LINE_MAX_CHT);
  for (int e = 0; e < v.num_engines; ++e) {
    if (!en_is_prop(p, e)) continue;
    const std::string which = "Engine " + std::to_string(e + 1) + " turns a propeller or rotor.";
    if (!(v.rotor_mi_rat > 0.0f))
      return refuse(which, "But its rotor moment-of-inertia ratio (rotor_mi_rat) is zero or less!",
                    "Enter a ratio above zero in the props screen.", LINE_ROTOR_MI);
    // Only an exact zero is refused, as this value serves as a divisor; a negative ratio passes,
    // unlike the moment-of-inertia ratio above.
    if (v.engn[e].prop_gear_rat == 0.0f)
      return refuse(which, "But its propeller gear ratio (prop_gear_rat) is zero!",
                    "Enter the engine rpm per propeller rpm in the props screen.", LINE_GEAR_RAT);
    if (v.inertia_rat_prop == 0.0f)
      return refuse(which, "But the engine inertia ratio (inertia_rat_prop) is zero!",
                    "Enter a ratio other than zero in the ENGINES screen.", LINE_INERTIA);
    // Together with the earlier comparison against the redline, this leaves the idle speed above
    // zero and no higher than the redline.
    if (!(v.RSC_idlespeed_ENGN > 0.0f))
      return refuse(which, "But its idle rpm (RSC_idlespeed_ENGN) is zero or less!",
                    "Enter the idle rpm in the ENGINES screen.", LINE_IDLE);
  }
  for (int set = 1; set <= 2; ++set) {
    if (!has_flap_set(p, set)) continue;
    const float* dn = set == 1 ? v.fla1_dn : v.fla2_dn;
    // The detent count itself is the index of the last entry, detent 0 being the first: with 3
    // detents the full deflection is dn[3].
    if (dn[v.flap_detents] == 0.0f)
      return refuse("This design has flap " + std::to_string(set) + " on its wings, but its full deflection (fla" +
                        std::to_string(set) + "_dn at the last detent, " + std::to_string(v.flap_detents) +
                        ") is zero!",
                    "The flap setting is worked as a ratio of it.",
                    "Enter the full flap deflection in the flaps screen.", LINE_FLAP_DETENT);
  }
  // Bodies start at slot 56, directly after the wing slots.
  for (int b = 56; b < VEH_PART; ++b)
    if (has_this_body(p, b) && v.part[b].r_dim < 8)
      return refuse("A body in this design has " + std::to_string(v.part[b].r_dim) +
                        " points around its cross-sections (r_dim); it needs at least 8.",
                    "The body's areas are worked from those points. The body is:", stl.text[TEXT_SLOT_NAMES + b],
                    LINE_BODY_POINTS);
  for (int e = 0; e < VEH_ENGN; ++e) {
    // The loop covers every engine slot, and this test drops those that are not thrust points, so
    // leftover blade counts in unused slots cannot refuse a design.
    if (!has_blades(v, p, e)) continue;
    const float n = v.engn[e].num_blades;
    // The count is a float, so the limits apply to fractions too: 100 passes and 100.5 does not.
    // NaN fails both comparisons and is refused.
    if (!(n > 0.0f && n <= (float)MAX_BLADES))
      return refuse("The propeller or rotor of engine " + std::to_string(e + 1) + " has " + std::to_string(n) +
                        " blades (num_blades).",
                    "Every propeller or rotor needs more than 0 and at most 100 blades.",
                    "Fix this in the props screen.", LINE_BLADES);
  }
  // The limit is stored as a positive magnitude, so 3 passes while -3 is refused, as is NaN.
  if (!(v.Gneg >= 0.01f))
    return refuse("You entered a negative load limit (Gneg) of zero or less!",
                  "You need to change this or the plane will over-stress in level flight!",
                  "Enter the limit as a positive number of g.", LINE_GNEG);
}
