// gen_aircraft.cpp -- writes the project's own aircraft and airfoils into the app folder: every
// design file of tools/aircraft/ becomes a version-810 aircraft file, every section of
// tools/airfoils.txt a version-700 airfoil file. Run at build time.
// Usage: gen_aircraft <tools folder> <app folder>
//        gen_aircraft <tools folder> --one <design file> <aircraft file>
// The second form writes one design to the file named (a test aircraft: kept with the tests, or
// written by the build into test_content/aircraft_fixture/ beside the app folder).
//
// Everything goes through the program's own writers (IO_acf for the aircraft, IO_afl for the
// airfoils), so the files are exactly what the program reads. The output is deterministic: the
// same sources give the same bytes on every run.
//
// A design file (tools/aircraft/*.acfd) holds published facts, one per line:
//   path <aircraft path below the app folder, ':' between folders>
//   include <design file>      that file's lines first (its name relative to this file's folder)
//   panel <name of the aircraft's rows in tools/aircraft/panel_layout.txt>
//                               (every slot emptied first: a name no row has leaves them empty,
//                               for a test aircraft that places its own with ins_* fields)
//   <field> <values>            a field of the design record, filled from its first entry
//   <field>[i] <values>         filled from flat entry i (arrays are stored row by row)
//   <seq>[i].<field> <values>   a field of engine, wing, part, gear, door, sbrk or watt record i
//   <seq>[i,j,...].<field> ...  the same values into several records
//   rule <name> key=value ...   values derived by a textbook rule (below)
//   body slot=<s>[,<s>...] r_dim=<n>, then "station z halfwidth top bottom" lines, then "end"
//   legacy <name>              the design is written as a legacy (version 740) aircraft file, its
//                               slots emptied and filled from tools/aircraft/legacy_layout_<name>.txt
// Text fields take the rest of the line. Units are the file's (feet, pounds, degrees, hp, rpm).
// Field names, offsets and types come from tools/veh_layout.txt.
//
// Rules, applied in the order the design file gives them:
//   wing      a trapezoidal wing pair from span, area and taper; the right half (odd slot) is
//             the master, the left half gets the same stored length. Span and area are the
//             planform's (tip to tip across the aircraft, chords along it); the stored length
//             of a slot runs along its swept quarter-chord line, which the build-up lays at the
//             sweep angle and tilts up by the dihedral, so it is the lateral half-span over
//             cos(sweep) cos(dihedral). The tips then lie at the published span, and the
//             build-up's element areas (length x chord x cos(sweep)) are the panels' own, whose
//             projection, by cos(dihedral), is the planform area.
//   htail     horizontal tail from the tail volume coefficient V = S_h l_h / (S_w c_w), with c_w
//             the main wing's mean aerodynamic chord and l_h the arm between the quarter chords
//             of the two mean aerodynamic chords. Span and area are the planform's, as for the
//             wing.
//   fin       vertical tail from V = S_v l_v / (S_w b_w), b_w the main wing's span; its stored
//             length is its height.
//   prop      propeller blade from diameter and geometric pitch: beta = atan(P / (2 pi r)) at
//             r = 0.75 R, the customary reference station, and each element twisted to the same
//             pitch at its own radius.
//   leg       one landing-gear leg.
//   tipback   main legs placed so that the line from the aft centre-of-gravity limit to the
//             main wheels' ground contact leans the given angle (15 degrees) aft of the vertical.
//   springs   strut spring for the given static deflection under each leg's share of the
//             maximum weight (moment balance about the legs), damping at the given ratio of
//             critical.
//   eqlbm     h_eqlbm and the_eqlbm from the legs' ground contacts.
//   door      a flat gear door hinged on one edge.
//   paint     texture rectangles of every present part, door and tyre, laid out in a grid of
//             paint image 0 clear of the strut strip (s below 16/1024, t 132 to 259/1024).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "aircraft/IO_ACF.h"
#include "aircraft/IO_AFL.h"
#include "aircraft/OLD_io_acf.h"
#include "aircraft/old_ins_table_gen.h"
#include "core/hl_math_fun.h"
#include "core/hl_text.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"

namespace {

[[noreturn]] void die(const std::string& what) {
  std::fprintf(stderr, "gen_aircraft: %s\n", what.c_str());
  std::exit(1);
}

std::vector<std::string> split(const std::string& s) {
  std::istringstream       in(s);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

double num(const std::string& s, const std::string& where) {
  char*        end = nullptr;
  const double v   = std::strtod(s.c_str(), &end);
  if (end == s.c_str() || *end) die("not a number: '" + s + "' in " + where);
  return v;
}

// [SECTION] The record layout

struct Field {
  size_t      offset = 0;
  std::string type;
  size_t      count = 1;
};
using Record = std::map<std::string, Field>;
std::map<std::string, Record> layout;

void read_layout(const std::string& path) {
  std::ifstream in(path);
  if (!in) die("cannot read " + path);
  Record* cur = nullptr;
  for (std::string line; std::getline(in, line);) {
    const auto w = split(line.substr(0, line.find('#')));
    if (w.empty()) continue;
    if (w[0] == "record") {
      cur = &layout[w[1]];
      continue;
    }
    if (!cur || w.size() < 3) die("bad layout line: " + line);
    Field f;
    f.offset = (size_t)std::stoul(w[0]);
    f.type   = w[2];
    for (size_t i = 3; i < w.size(); ++i) f.count *= (size_t)std::stoul(w[i]);
    (*cur)[w[1]] = f;
  }
}

size_t width_of(const std::string& type) { return (type == "int32" || type == "float32") ? 4 : 1; }

// [SECTION] Setting fields by name

const char* record_of(const std::string& seq) {
  if (seq.empty()) return "veh_stored_struct";
  if (seq == "engn") return "veh_engn_struct";
  if (seq == "wing") return "veh_wing_struct";
  if (seq == "part") return "veh_part_struct";
  if (seq == "gear") return "veh_gear_struct";
  if (seq == "door" || seq == "sbrk") return "veh_door_struct";
  if (seq == "watt") return "veh_watt_struct";
  return nullptr;
}

uint8_t* base_of(veh_struct& v, const std::string& seq, int i) {
  auto at = [&](auto& vec) -> uint8_t* {
    if (i < 0 || (size_t)i >= vec.size()) die(seq + " index out of range: " + std::to_string(i));
    return reinterpret_cast<uint8_t*>(&vec[(size_t)i]);
  };
  if (seq.empty()) return reinterpret_cast<uint8_t*>(static_cast<veh_stored_struct*>(&v));
  if (seq == "engn") return at(v.engn);
  if (seq == "wing") return at(v.wing);
  if (seq == "part") return at(v.part);
  if (seq == "gear") return at(v.gear);
  if (seq == "door") return at(v.door);
  if (seq == "sbrk") return at(v.sbrk);
  if (seq == "watt") return at(v.watt);
  die("unknown record sequence " + seq);
}

// Writes 'values' (or the text 'text') into the field named by target, e.g.
// "Vne_kts", "fla1_dn[1]", "wing[8,9].Croot", "part[56].geo_xyz[12]".
void set_field(veh_struct& v, const std::string& target, const std::vector<std::string>& values,
               const std::string& text, const std::string& where) {
  std::string      seq, name = target;
  std::vector<int> recs{0};
  const size_t     dot = target.find("].");
  if (dot != std::string::npos) {
    const size_t open = target.find('[');
    seq               = target.substr(0, open);
    recs.clear();
    std::stringstream list(target.substr(open + 1, dot - open - 1));
    for (std::string item; std::getline(list, item, ',');) recs.push_back((int)num(item, where));
    name = target.substr(dot + 2);
  }
  size_t       first = 0;
  const size_t br    = name.find('[');
  if (br != std::string::npos) {
    first = (size_t)num(name.substr(br + 1, name.size() - br - 2), where);
    name  = name.substr(0, br);
  }
  const char* rec = record_of(seq);
  if (!rec) die("unknown sequence in " + where);
  const auto it = layout[rec].find(name);
  if (it == layout[rec].end()) die("no field " + name + " in " + rec + " (" + where + ")");
  const Field& f = it->second;
  for (int r : recs) {
    uint8_t* at = base_of(v, seq, r) + f.offset;
    if (f.type == "char") {
      if (text.size() + 1 > f.count) die("text too long for " + name);
      std::memset(at, 0, f.count);
      std::memcpy(at, text.data(), text.size());
      continue;
    }
    if (first + values.size() > f.count) die("too many values for " + name + " (" + where + ")");
    for (size_t k = 0; k < values.size(); ++k) {
      uint8_t*     p = at + (first + k) * width_of(f.type);
      const double d = num(values[k], where);
      if (f.type == "float32") {
        const float x = (float)d;
        std::memcpy(p, &x, 4);
      } else if (f.type == "int32") {
        const int32_t x = (int32_t)std::lround(d);
        std::memcpy(p, &x, 4);
      } else {
        *p = (uint8_t)std::lround(d);
      }
    }
  }
}

// [SECTION] Rules

using Args = std::map<std::string, std::string>;

Args args_of(const std::vector<std::string>& w, size_t from) {
  Args a;
  for (size_t i = from; i < w.size(); ++i) {
    const size_t eq = w[i].find('=');
    if (eq == std::string::npos) die("rule argument without '=': " + w[i]);
    a[w[i].substr(0, eq)] = w[i].substr(eq + 1);
  }
  return a;
}

double arg(const Args& a, const char* key, const std::string& rule) {
  const auto it = a.find(key);
  if (it == a.end()) die("rule " + rule + " needs " + key);
  return num(it->second, rule);
}
double arg_or(const Args& a, const char* key, double dflt, const std::string& rule) {
  return a.count(key) ? arg(a, key, rule) : dflt;
}

constexpr double PI  = 3.14159265358979323846;
constexpr double D2R = PI / 180.0;

// The stored length of a wing or stabiliser slot runs along its quarter-chord
// line at the sweep angle, tilted up by the dihedral; its planform half-span
// is that length's projection across the aircraft, ft, the build-up laying
// it out by cos(sweep) cos(dihedral). A fin (dihedral 90) keeps its height as
// its stored length, so its element areas are cos(sweep) of the area its rule
// gives.
bool   lies_flat(const veh_wing_struct& w) { return std::fabs(w.dihed1) < 45.0f; }
double across(const veh_wing_struct& w) { return std::cos(w.sweep1 * D2R) * std::cos(w.dihed1 * D2R); }
float  slot_span(const veh_wing_struct& w) {
  return lies_flat(w) ? (float)(w.semilen_SEG * across(w)) : w.semilen_SEG;
}
double length_for_span(const veh_wing_struct& w, double span) { return lies_flat(w) ? span / across(w) : span; }

// Half area (planform) and mean aerodynamic chord of a trapezoidal wing slot, ft.
double slot_area(const veh_wing_struct& w) { return slot_span(w) * (w.Croot + w.Ctip) / 2.0; }
double slot_mac(const veh_wing_struct& w) {
  const double cr = w.Croot, ct = w.Ctip;
  return cr + ct > 0 ? 2.0 / 3.0 * (cr * cr + cr * ct + ct * ct) / (cr + ct) : 0.0;
}

void rule_wing(veh_struct& v, const Args& a) {
  const int        s    = (int)arg(a, "slot", "wing");
  const double     span = arg(a, "span", "wing"), area = arg(a, "area", "wing"), taper = arg(a, "taper", "wing");
  const double     croot   = 2.0 * area / (span * (1.0 + taper));
  veh_wing_struct& w       = v.wing[(size_t)s];
  w.Croot                  = (float)croot;
  w.Ctip                   = (float)(croot * taper);
  w.els                    = (int)arg(a, "els", "wing");
  w.sweep1                 = (float)arg_or(a, "sweep", 0, "wing");
  w.dihed1                 = (float)arg_or(a, "dihedral", 0, "wing");
  w.semilen_SEG            = (float)length_for_span(w, span / 2.0);
  v.part[(size_t)s].part_x = (float)arg_or(a, "x", 0, "wing");
  v.part[(size_t)s].part_y = (float)arg(a, "y", "wing");
  v.part[(size_t)s].part_z = (float)arg(a, "z", "wing");
  if (s % 2 == 1 && s <= 17) v.wing[(size_t)s - 1].semilen_SEG = w.semilen_SEG;
}

// Longitudinal position of the quarter chord of a trapezoidal slot's mean
// aerodynamic chord, ft: the root's quarter chord moved back along the sweep to
// the chord's span station.
double mac_qc_z(const veh_struct& v, int slot) {
  const veh_wing_struct& w = v.wing[(size_t)slot];
  const double           t = w.Croot > 0 ? w.Ctip / w.Croot : 1.0;
  const double           y = slot_span(w) / 3.0 * (1.0 + 2.0 * t) / (1.0 + t);
  return v.part[(size_t)slot].part_z + y * std::tan(w.sweep1 * D2R);
}

// A tail surface from its volume coefficient V, aspect ratio A (of the pair for
// a stabiliser, of the one panel for a fin), taper t and sweep, its root
// quarter chord at z: the area is V S_w c / l, with c the main wing's mean
// chord (stabiliser) or span (fin) and l the arm between the two mean chords'
// quarter chords, which moves with the tail's own span: a few rounds settle it.
void rule_tail(veh_struct& v, const Args& a, const std::string& rule) {
  const int        slot = (int)arg(a, "slot", rule);
  const bool       fin  = rule == "fin";
  const double     Sw = 2.0 * slot_area(v.wing[9]), ref = fin ? 2.0 * slot_span(v.wing[9]) : slot_mac(v.wing[9]);
  const double     V = arg(a, "volume", rule), A = arg(a, "aspect", rule), t = arg(a, "taper", rule);
  veh_wing_struct& w          = v.wing[(size_t)slot];
  w.els                       = (int)arg(a, "els", rule);
  w.sweep1                    = (float)arg_or(a, "sweep", 0, rule);
  w.dihed1                    = (float)(fin ? 90.0 : arg_or(a, "dihedral", 0, rule));
  v.part[(size_t)slot].part_x = 0.0f;
  v.part[(size_t)slot].part_y = (float)arg(a, "y", rule);
  v.part[(size_t)slot].part_z = (float)arg(a, "z", rule);
  w.semilen_SEG               = 0.0f;
  for (int round = 0; round < 20; ++round) {
    const double arm  = mac_qc_z(v, slot) - mac_qc_z(v, 9);
    const double S    = V * Sw * ref / arm;
    const double span = std::sqrt(A * S);  // of the pair, or the fin's height
    const double semi = fin ? span : span / 2.0;
    const double cr   = 2.0 * (fin ? S : S / 2.0) / (semi * (1.0 + t));
    w.Croot           = (float)cr;
    w.Ctip            = (float)(cr * t);
    w.semilen_SEG     = (float)length_for_span(w, semi);
  }
  if (!fin) v.wing[(size_t)slot - 1].semilen_SEG = w.semilen_SEG;
}

void rule_prop(veh_struct& v, const Args& a) {
  const int        e    = (int)arg(a, "engine", "prop");
  const double     R    = arg(a, "diameter_in", "prop") / 24.0;  // ft
  const double     P    = arg(a, "pitch_in", "prop") / 12.0;     // ft
  const double     beta = std::atan(P / (2.0 * PI * 0.75 * R)) / D2R;
  veh_wing_struct& b    = v.wing[(size_t)e];
  b.semilen_SEG         = (float)R;
  b.Croot               = (float)arg(a, "root_chord", "prop");
  b.Ctip                = (float)arg(a, "tip_chord", "prop");
  b.els                 = (int)arg(a, "els", "prop");
  // Each element's incidence twists it to the same geometric pitch at its own radius: the
  // helix angle there less the reference station's.
  for (int el = 0; el < b.els && el < VEH_ELS; ++el) {
    const double r          = R * (el + 0.5) / b.els;
    b.incidence[(size_t)el] = (float)(std::atan(P / (2.0 * PI * r)) / D2R - beta);
  }
  v.engn[(size_t)e].num_blades = (float)arg(a, "blades", "prop");
  v.engn[(size_t)e].min_pitch  = (float)beta;
  v.engn[(size_t)e].max_pitch  = (float)beta;
}

void rule_leg(veh_struct& v, const Args& a) {
  veh_gear_struct& g = v.gear[(size_t)arg(a, "gear", "leg")];
  g.gear_type        = (int)arg(a, "type", "leg");
  g.steers           = (int)arg_or(a, "steers", 0, "leg");
  g.gear_x           = (float)arg(a, "x", "leg");
  g.gear_y           = (float)arg(a, "y", "leg");
  g.gear_z           = (float)arg_or(a, "z", 0, "leg");
  g.leg_len          = (float)arg(a, "length", "leg");
  g.tire_radius      = (float)arg(a, "tire", "leg");
  g.tire_swidth      = (float)arg(a, "width", "leg");
  g.cyc_time         = (float)arg_or(a, "cycle", 0, "leg");
  g.latR             = (float)arg_or(a, "latR", 0, "leg");
  g.lonR             = (float)arg_or(a, "lonR", 0, "leg");
  g.dep_rat          = 1.0f;
}

// Ground contact of a leg hanging straight down: the tyre's centre at the leg's
// foot, its lowest point a tyre radius below, ft.
double foot_y(const veh_gear_struct& g) { return g.gear_y - g.leg_len - g.tire_radius; }

std::vector<int> legs_of(const Args& a, const std::string& rule) {
  std::vector<int>  out;
  std::stringstream list(a.count("legs") ? a.at("legs") : "");
  for (std::string item; std::getline(list, item, ',');) out.push_back((int)num(item, rule));
  if (out.empty()) die("rule " + rule + " needs legs=");
  return out;
}

void rule_tipback(veh_struct& v, const Args& a) {
  const auto   legs  = legs_of(a, "tipback");
  const double angle = arg(a, "angle", "tipback");
  const double h     = v.cgY - foot_y(v.gear[(size_t)legs[0]]);
  const double z     = v.cgZ_aft + h * std::tan(angle * D2R);
  for (int g : legs) v.gear[(size_t)g].gear_z = (float)z;
}

void rule_springs(veh_struct& v, const Args& a) {
  const auto   legs = legs_of(a, "springs");
  const double defl = arg(a, "deflection", "springs"), zeta = arg(a, "damping", "springs");
  // Nose legs are those ahead of the reference centre of gravity, mains the
  // rest; each group carries the share of the weight the moment balance gives
  // it, split evenly among its legs.
  double zn = 0, zm = 0;
  int    nn = 0, nm = 0;
  for (int g : legs) {
    const double z = v.gear[(size_t)g].gear_z;
    if (z < v.cgZ)
      zn += z, ++nn;
    else
      zm += z, ++nm;
  }
  if (!nn || !nm) die("rule springs needs legs ahead of and behind the centre of gravity");
  zn /= nn;
  zm /= nm;
  const double W = v.m_max, share_n = W * (zm - v.cgZ) / (zm - zn), share_m = W - share_n;
  for (int g : legs) {
    veh_gear_struct& gr   = v.gear[(size_t)g];
    const double     load = gr.gear_z < v.cgZ ? share_n / nn : share_m / nm;  // lb
    const double     k    = load / defl;                                      // lb/ft
    const double     mass = load / 32.174;                                    // slug
    gr.scon               = (float)k;
    gr.damp               = (float)(2.0 * zeta * std::sqrt(k * mass));
    gr.stat_def           = 0.0f;
  }
}

void rule_eqlbm(veh_struct& v, const Args& a) {
  const auto legs = legs_of(a, "eqlbm");
  // Fore and aft ground contacts: the first leg ahead of the centre of gravity
  // and the first behind it.
  int fore = -1, aft = -1;
  for (int g : legs) {
    if (v.gear[(size_t)g].gear_z < v.cgZ && fore < 0) fore = g;
    if (v.gear[(size_t)g].gear_z >= v.cgZ && aft < 0) aft = g;
  }
  if (fore < 0 || aft < 0) die("rule eqlbm needs legs ahead of and behind the centre of gravity");
  const veh_gear_struct &f = v.gear[(size_t)fore], &m = v.gear[(size_t)aft];
  const double           yf = foot_y(f), ym = foot_y(m);
  // Nose up when the fore contact hangs lower than the aft one.
  const double the     = std::atan2(ym - yf, (double)m.gear_z - f.gear_z) / D2R;
  const double y_at_cg = yf + (ym - yf) * (v.cgZ - f.gear_z) / ((double)m.gear_z - f.gear_z);
  v.the_eqlbm          = (float)(-the);
  v.h_eqlbm            = (float)((v.cgY - y_at_cg) * std::cos(the * D2R));
}

// A gear door: a flat panel of the given width (across, from the hinge towards
// -x for side=-1, +x for side=1) and length (along z, centred on the hinge),
// its 4 x 4 points relative to the hinge; it turns about the hinge axis by
// ret_ang shut and ext_ang open.
void rule_door(veh_struct& v, const Args& a) {
  veh_door_struct& d = v.door[(size_t)arg(a, "door", "door")];
  d.type             = (int)arg(a, "type", "door");
  d.xyz[0]           = (float)arg(a, "x", "door");
  d.xyz[1]           = (float)arg(a, "y", "door");
  d.xyz[2]           = (float)arg(a, "z", "door");
  const double w = arg(a, "width", "door") * arg(a, "side", "door"), len = arg(a, "length", "door");
  d.area    = (float)std::fabs(w * len);
  d.axi_rot = (float)arg_or(a, "axis", 0, "door");
  d.ext_ang = (float)arg(a, "open", "door");
  d.ret_ang = 0.0f;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      d.geo[i][j][0] = (float)(w * j / 3.0);
      d.geo[i][j][1] = 0.0f;
      d.geo[i][j][2] = (float)(len * (i / 3.0 - 0.5));
    }
}

// Texture rectangles in a grid of cells of paint image 0, from s = 32/1024
// (clear of the strut strip) rightwards and t = 0 upwards, each cell 'cell'
// wide and high with a gap of 1/64 between.
struct Painter {
  double cell, gap = 1.0 / 64.0, s0 = 32.0 / 1024.0;
  int    n = 0, per_row = 0;
  explicit Painter(double c) : cell(c) { per_row = (int)((1.0 - s0 + gap) / (cell + gap)); }
  void next(float& s1, float& t1, float& s2, float& t2) {
    const int col = n % per_row, row = n / per_row;
    ++n;
    s1 = (float)(s0 + col * (cell + gap));
    t1 = (float)(row * (cell + gap));
    s2 = (float)(s1 + cell);
    t2 = (float)(t1 + cell);
    if (t2 > 1.0f) die("rule paint: the cells do not fit into the paint image");
  }
};

void rule_paint(veh_struct& v, const Args& a) {
  Painter pt(arg(a, "cell", "paint"));
  for (int w = 8; w < VEH_PART; ++w) {
    veh_part_struct& b       = v.part[(size_t)w];
    const bool       present = w < 56 ? (v.wing[(size_t)w].semilen_SEG > 0.05f) : (b.part_eq != 0);
    if (!present) continue;
    // A left half shares its master's rectangles (the mirror copies them).
    if (w < 18 && w % 2 == 0) continue;
    b.part_tex = 0;
    pt.next(b.top_s1, b.top_t1, b.top_s2, b.top_t2);
    pt.next(b.bot_s1, b.bot_t1, b.bot_s2, b.bot_t2);
  }
  for (auto* doors : {&v.door, &v.sbrk})
    for (veh_door_struct& d : *doors) {
      if (d.type == 0) continue;
      pt.next(d.out_s1, d.out_t1, d.out_s2, d.out_t2);
      pt.next(d.inn_s1, d.inn_t1, d.inn_s2, d.inn_t2);
    }
  for (int i = 0; i < 2; ++i) pt.next(v.wheel_tire_s1[i], v.wheel_tire_t1[i], v.wheel_tire_s2[i], v.wheel_tire_t2[i]);
}

// A body from its stations: each ring is an ellipse of the station's half
// width, its upper half reaching 'top' and its lower half 'bottom' (ft,
// relative to the part). The first half-ring runs from the top to the bottom on
// the +x side, the second half back up on -x.
struct Station {
  double z, hw, top, bot;
};
void make_body(veh_struct& v, int slot, int r_dim, const std::vector<Station>& st) {
  if (st.size() < 2 || st.size() > 20) die("a body needs 2 to 20 stations");
  if (r_dim < 8 || r_dim > 18 || r_dim % 2) die("a body needs an even r_dim from 8 to 18");
  veh_part_struct& b = v.part[(size_t)slot];
  b.part_eq          = 1;
  b.s_dim            = (int)st.size();
  b.r_dim            = r_dim;
  const int h        = r_dim / 2;
  for (size_t s = 0; s < st.size(); ++s) {
    if (s && st[s].z <= st[s - 1].z) die("body stations must run nose to tail");
    const double yc = (st[s].top + st[s].bot) / 2.0, ry = (st[s].top - st[s].bot) / 2.0;
    for (int r = 0; r < h; ++r) {
      const double th = PI * r / (h - 1);  // 0 at the top, pi at the bottom
      const double x = st[s].hw * std::sin(th), y = yc + ry * std::cos(th);
      float*       p = b.geo_xyz[s][(size_t)r];
      p[0]           = (float)(std::fabs(x) < 1e-9 ? 0.0 : x);
      p[1]           = (float)y;
      p[2]           = (float)st[s].z;
      float* q       = b.geo_xyz[s][(size_t)(r_dim - 1 - r)];
      q[0]           = -p[0];
      q[1]           = p[1];
      q[2]           = p[2];
    }
  }
}

// [SECTION] The panel table

struct PanelRow {
  std::string acf, row;
  int         slot, type;
  float       x, y, size;
};
std::map<std::string, bool> row_on;
std::vector<PanelRow>       panel_rows;

void read_panel(const std::string& path) {
  std::ifstream in(path);
  if (!in) die("cannot read " + path);
  for (std::string line; std::getline(in, line);) {
    const auto w = split(line.substr(0, line.find('#')));
    if (w.empty()) continue;
    if (w[0] == "row") {
      if (w.size() < 3 || (w[2] != "on" && w[2] != "off")) die("bad panel row line: " + line);
      row_on[w[1]] = w[2] == "on";
      continue;
    }
    if (w.size() != 7) die("bad panel line: " + line);
    PanelRow r{w[0],
               w[6],
               (int)num(w[1], line),
               (int)num(w[2], line),
               (float)num(w[3], line),
               (float)num(w[4], line),
               (float)num(w[5], line)};
    if (!row_on.count(r.row)) die("panel row not declared: " + r.row);
    panel_rows.push_back(r);
  }
}

void place_panel(veh_struct& v, const std::string& acf) {
  for (int s = 0; s < VEH_INS; ++s) v.ins_type[s] = -1;
  std::vector<bool> used(VEH_INS, false);
  for (const PanelRow& r : panel_rows) {
    if (r.acf != acf) continue;
    if (r.slot < 0 || r.slot >= VEH_INS || used[(size_t)r.slot]) die("panel slot used twice or out of range");
    used[(size_t)r.slot] = true;
    v.ins_type[r.slot]   = row_on[r.row] ? r.type : -1;
    v.ins_x[r.slot]      = r.x;
    v.ins_y[r.slot]      = r.y;
    v.ins_size[r.slot]   = r.size;
  }
}

// [SECTION] The legacy panel tables

// tools/aircraft/legacy_layout_<name>.txt: "<slot> <type> <x> <y> <size> <what>" lines, the type
// a current instrument type (the one the legacy pass draws), the slot's centre in pixels of the
// 1024 x 768 window from its lower left. "include <name> <first> <last>" takes the slots first to
// last of legacy_layout_<name>.txt (a variant of a panel that shares its lower slots). Every slot
// not named stays empty.
std::string legacy_name;  // the design's legacy panel, "" for a current file

void read_legacy_layout(veh_struct& v, const std::string& tools, const std::string& name, int first, int last,
                        std::vector<bool>& used, int depth) {
  const std::string path = tools + "aircraft/legacy_layout_" + name + ".txt";
  if (depth > 4) die("legacy layouts include each other too deeply at " + path);
  std::ifstream in(path);
  if (!in) die("cannot read " + path);
  int n = 0;
  for (std::string line; std::getline(in, line);) {
    ++n;
    const auto w = split(line.substr(0, line.find('#')));
    if (w.empty()) continue;
    const std::string where = path + ":" + std::to_string(n);
    if (w[0] == "include") {
      if (w.size() != 4) die("bad legacy layout include (include name first last) at " + where);
      const int a = (int)num(w[2], where), b = (int)num(w[3], where);
      if (a < 0 || b >= VEH_INS || a > b) die("legacy include range out of range at " + where);
      read_legacy_layout(v, tools, w[1], std::max(a, first), std::min(b, last), used, depth + 1);
      continue;
    }
    if (w.size() < 6) die("bad legacy layout line (slot type x y size what) at " + where);
    const int slot = (int)num(w[0], where), type = (int)num(w[1], where);
    if (slot < 0 || slot >= VEH_INS) die("legacy slot out of range at " + where);
    if (slot < first || slot > last) continue;
    if (used[(size_t)slot]) die("legacy slot used twice at " + where);
    used[(size_t)slot] = true;
    v.ins_type[slot]   = type;
    v.ins_x[slot]      = (float)num(w[2], where);
    v.ins_y[slot]      = (float)num(w[3], where);
    v.ins_size[slot]   = (float)num(w[4], where);
  }
}

void place_legacy_panel(veh_struct& v, const std::string& tools, const std::string& name) {
  for (int s = 0; s < VEH_INS; ++s) v.ins_type[s] = -1, v.ins_x[s] = v.ins_y[s] = 0.0f, v.ins_size[s] = 1.0f;
  std::vector<bool> used(VEH_INS, false);
  read_legacy_layout(v, tools, name, 0, VEH_INS - 1, used, 0);
}

// [SECTION] The legacy file writer
// The reader's conversion (src/aircraft/OLD_io_acf.cpp) run backwards: what it copies, moves or
// renames goes back to its legacy place, so that reading the file gives the design again in all
// the legacy record can hold.

// The legacy code of a current instrument type: the one code the reader's table turns into it.
int ni_to_oi(int type, const std::string& where) {
  if (type == -1) return -1;
  for (int c = OLD_INS_FIRST; c <= OLD_INS_LAST; ++c)
    if (OLD_INS_TO_NEW[c - OLD_INS_FIRST] == type) return c;
  die("instrument type " + std::to_string(type) + " has no legacy code (" + where + ")");
}
// The legacy slot of a current wing or part index, -1 when it has none.
int na_to_oa(int i) {
  for (int a = 0; a < 73; ++a)
    if (oa_to_na(a) == i) return a;
  return -1;
}

// Same-named fields, as tools/gen_veh_asserts.py pairs them: same name, type and count, and not
// listed as not_copied in the legacy table.
void copy_same_named_back(const veh_stored_struct& v, OLD_veh_stored_struct& o, const std::string& tools) {
  const std::string path = tools + "old_veh_layout.txt";
  std::ifstream     in(path);
  if (!in) die("cannot read " + path);
  Record                old;
  std::set<std::string> not_copied;
  bool                  in_old = false;
  for (std::string line; std::getline(in, line);) {
    const auto w = split(line.substr(0, line.find('#')));
    if (w.empty()) continue;
    if (w[0] == "record") {
      in_old = w.at(1) == "OLD_veh_stored_struct";
      continue;
    }
    if (w[0] == "not_copied") {
      not_copied.insert(w.begin() + 1, w.end());
      continue;
    }
    if (!in_old || w.size() < 3) continue;
    Field f;
    f.offset = (size_t)std::stoul(w[0]);
    f.type   = w[2];
    for (size_t i = 3; i < w.size(); ++i) f.count *= (size_t)std::stoul(w[i]);
    old[w[1]] = f;
  }
  const Record& cur = layout.at("veh_stored_struct");
  auto*         dst = reinterpret_cast<uint8_t*>(&o);
  const auto*   src = reinterpret_cast<const uint8_t*>(&v);
  for (const auto& [name, f] : old) {
    const auto c = cur.find(name);
    if (c == cur.end() || not_copied.count(name)) continue;
    if (c->second.type != f.type || c->second.count != f.count) die("legacy field of another shape: " + name);
    std::memcpy(dst + f.offset, src + c->second.offset, f.count * width_of(f.type));
  }
}

// A body's rings resampled to the legacy layout's fixed count of sections and points: the
// legacy reader gives each part slot its own s_dim and r_dim.
void legacy_body(const veh_part_struct& b, int s_out, int r_out, float (&X)[20][18], float (&Y)[20][18],
                 float (&Z)[20][18]) {
  const int s_in = std::clamp(b.s_dim, 1, VEH_SECTIONS), r_in = std::clamp(b.r_dim, 2, VEH_SECT_PTS);
  // One half-ring from the top down on +x, the other back up on -x (make_body's order).
  auto point = [&](double s, int r_half, int half, int c) {
    const int    h_in = r_in / 2, h_out = r_out / 2;
    const double u    = h_out > 1 ? (double)r_half * (h_in - 1) / (h_out - 1) : 0.0;
    auto         at   = [&](int si, double ru) {
      const int    r0 = (int)std::floor(ru), r1 = std::min(r0 + 1, h_in - 1);
      const double f  = ru - r0;
      auto         pt = [&](int r) { return b.geo_xyz[si][half ? r_in - 1 - r : r][c]; };
      return pt(r0) * (1 - f) + pt(r1) * f;
    };
    const int    s0 = (int)std::floor(s), s1 = std::min(s0 + 1, s_in - 1);
    const double g  = s - s0;
    return (float)(at(s0, u) * (1 - g) + at(s1, u) * g);
  };
  for (int s = 0; s < s_out; ++s) {
    const double si = s_out > 1 ? (double)s * (s_in - 1) / (s_out - 1) : 0.0;
    for (int r = 0; r < r_out; ++r) {
      const int half = r < r_out / 2 ? 0 : 1, rh = half ? r_out - 1 - r : r;
      X[s][r] = point(si, rh, half, 0);
      Y[s][r] = point(si, rh, half, 1);
      Z[s][r] = point(si, rh, half, 2);
    }
  }
}

template <size_t D, size_t S>
void legacy_text(char (&dst)[D], const char (&src)[S]) {
  TEXT_copy(dst, src, strnlen(src, S));
}

void write_legacy(const veh_struct& v, const std::string& tools, const std::string& out) {
  static OLD_veh_stored_struct o;
  std::memset(&o, 0, sizeof o);
  // Texts. The file keeps no name or path of its own (see write_design).
  legacy_text(o.tailnum, v.tailnum);
  legacy_text(o.author, v.author);
  legacy_text(o.descrip, v.descrip);
  legacy_text(o.ICAO, v.ICAO);
  for (int i = 0; i < VEH_WING; ++i) {
    const veh_wing_struct& w = v.wing[(size_t)i];
    const int              a = na_to_oa(i);
    if (a < 0 || a > 43) {
      if (w.semilen_SEG > 0.0f) die("wing slot " + std::to_string(i) + " has no legacy slot");
      continue;
    }
    legacy_text(o.Rafl0[a], w.Rafl0);
    legacy_text(o.Rafl1[a], w.Rafl1);
    legacy_text(o.Tafl0[a], w.Tafl0);
    legacy_text(o.Tafl1[a], w.Tafl1);
  }
  for (int a = 0; a < 24; ++a) legacy_text(o.wpn_name[a], v.watt[(size_t)a].watt_name);

  copy_same_named_back(v, o, tools);
  for (int i = 0; i < VEH_INS; ++i) o.ins_type[i] = ni_to_oi(v.ins_type[i], "slot " + std::to_string(i));

  // Fields under another name.
  o.elev_cratR = v.elv1_cratR;
  o.elev_cratT = v.elv1_cratT;
  o.elev_up    = v.elv1_up;
  o.elev_dn    = v.elv1_dn;
  o.rudd_cratR = v.rud1_cratR;
  o.rudd_cratT = v.rud1_cratT;
  o.rudd_lr    = v.rud1_lft;
  o.flap_cratR = v.fla1_cratR;
  o.flap_cratT = v.fla1_cratT;
  o.flap_type  = v.fla1_type;
  o.flap_cl    = v.fla1_cl;
  o.flap_cd    = v.fla1_cd;
  o.flap_cm    = v.fla1_cm;
  std::copy(v.fla1_dn, v.fla1_dn + std::size(o.flap_dn), o.flap_dn);
  o.flap_roll      = v.flap1_roll;
  o.flap_ptch      = v.flap1_ptch;
  o.mass_shift     = v.m_shift;
  o.mass_shift_dx  = v.m_shift_dx;
  o.mass_shift_dz  = v.m_shift_dz;
  o.ff_hydraulic   = v.hydraulic_sys;
  o.ff_stickshaker = v.stickshaker;
  o.cockpit_M      = v.cockpit_M_out;
  for (int i = 0; i < VEH_TANKS; ++i) {
    o.tank_X[i] = v.tank_xyz[i][0];
    o.tank_Y[i] = v.tank_xyz[i][1];
    o.tank_Z[i] = v.tank_xyz[i][2];
  }
  for (int e = 0; e < VEH_ENGN; ++e) o.SFC[e] = v.SFC_max[e];
  o.water_rud_Z = -v.water_rud_Z;

  // Engines.
  for (int e = 0; e < VEH_ENGN; ++e) {
    const veh_engn_struct& n = v.engn[(size_t)e];
    o.is_ducted[e]           = n.is_ducted;
    o.engn_type[e]           = n.engn_type;
    o.prop_type[e]           = n.prop_type;
    o.engn_mass[e]           = n.engn_mass;
    o.prop_clutch_EQ[e]      = n.prop_clutch_EQ;
    o.prop_gear_rat[e]       = n.prop_gear_rat;
    o.prop_dir[e]            = n.prop_dir;
    o.num_blades[e]          = n.num_blades;
    o.vert_init[e]           = n.vert_init;
    o.side_init[e]           = n.side_init;
    o.min_pitch[e]           = n.min_pitch;
    o.max_pitch[e]           = n.max_pitch;
    o.des_rpm_prp[e]         = n.des_rpm_prp;
    o.des_kts_prp[e]         = n.des_kts_prp;
    o.des_kts_acf[e]         = n.des_kts_acf;
    o.prop_mass[e]           = n.prop_mass;
    o.mi_prop_rpm[e]         = n.mi_prop_rpm;
    o.mi_engn_rpm[e]         = n.mi_engn_rpm;
    o.discarea[e]            = n.discarea;
    std::copy(std::begin(n.ringarea), std::begin(n.ringarea) + std::size(o.ringarea[e]), o.ringarea[e]);
    std::copy(std::begin(n.bladesweep), std::begin(n.bladesweep) + std::size(o.bladesweep[e]), o.bladesweep[e]);
  }

  // Doors: corners 1 to 4 of the grid, x and z the other way round, the rotation 90 degrees back.
  for (int a = 0; a < 10; ++a) {
    const veh_door_struct& d = v.door[(size_t)a];
    o.gear_door_typ[a]       = d.type;
    o.gear_door_axi_rot[a]   = std::fmod(d.axi_rot + 270.0f, 360.0f);
    o.gear_door_ext_ang[a]   = d.ext_ang;
    o.gear_door_ret_ang[a]   = d.ret_ang;
    o.gear_door_ang_now[a]   = d.ang_now;
    for (int c = 0; c < 3; ++c) o.gear_door_loc[a][c] = d.xyz[c];
    const float* corner[4] = {d.geo[0][0], d.geo[0][3], d.geo[3][3], d.geo[3][0]};
    for (int k = 0; k < 4; ++k) {
      o.gear_door_geo[a][k][0] = corner[k][2];
      o.gear_door_geo[a][k][1] = corner[k][1];
      o.gear_door_geo[a][k][2] = corner[k][0];
    }
  }
  for (int a = 10; a < VEH_DOOR; ++a)
    if (v.door[(size_t)a].type) die("door " + std::to_string(a) + " has no legacy slot");

  // Gear in legacy slots 67 to 72.
  for (int g = 0; g < VEH_GEAR; ++g) {
    const veh_gear_struct& r = v.gear[(size_t)g];
    if (g >= 6) {
      if (r.gear_type) die("gear " + std::to_string(g) + " has no legacy slot");
      continue;
    }
    const int a       = 67 + g;
    o.gear_type[a]    = r.gear_type;
    o.gear_steers[a]  = r.steers;
    o.gear_con[a]     = r.scon;
    o.gear_dmp[a]     = r.damp;
    o.gear_leglen[a]  = r.leg_len;
    o.gear_cyctim[a]  = r.cyc_time;
    o.gearstatdef[a]  = r.stat_def;
    o.strut_comp[a]   = r.strut_comp;
    o.tire_radius[a]  = r.tire_radius;
    o.tire_swidth[a]  = r.tire_swidth;
    o.tire_mi[a]      = r.tire_mi;
    o.part_x[a]       = r.gear_x;
    o.part_y[a]       = r.gear_y;
    o.part_z[a]       = r.gear_z;
    o.gear_latE[a]    = r.latE;
    o.gear_lonE[a]    = r.lonE;
    o.gear_axiE[a]    = r.axiE;
    o.gear_latR[a]    = r.latR;
    o.gear_lonR[a]    = r.lonR;
    o.gear_axiR[a]    = r.axiR;
    o.gear_latN[a]    = r.latN;
    o.gear_lonN[a]    = r.lonN;
    o.gear_axiN[a]    = r.axiN;
    o.gear_x_nodef[a] = r.x_nodef;
    o.gear_y_nodef[a] = r.y_nodef;
    o.gear_z_nodef[a] = r.z_nodef;
  }

  // Bodies in legacy slots 0 to 66, resampled to the section and point counts the reader gives
  // their current slot.
  for (int i = 0; i < VEH_PART; ++i) {
    const veh_part_struct& b = v.part[(size_t)i];
    const int              a = na_to_oa(i);
    if (a < 0 || a > 66) {
      if (b.part_eq) die("part slot " + std::to_string(i) + " has no legacy slot");
      continue;
    }
    o.part_eq[a]   = b.part_eq;
    o.part_x[a]    = b.part_x;
    o.part_y[a]    = b.part_y;
    o.part_z[a]    = b.part_z;
    o.part_psi[a]  = b.part_psi;
    o.part_the[a]  = b.part_the;
    o.part_phi[a]  = b.part_phi;
    o.aero_x_os[a] = b.aero_x_os;
    o.aero_y_os[a] = b.aero_y_os;
    o.aero_z_os[a] = b.aero_z_os;
    o.part_r[a]    = b.part_r;
    o.gear_con[a]  = b.scon;
    o.gear_dmp[a]  = b.damp;
    if (b.part_eq && b.s_dim > 0 && i >= 56) {
      const int s_out = i == 56 ? 20 : i <= 84 ? 12 : 8, r_out = i <= 84 ? 18 : 10;
      legacy_body(b, s_out, r_out, o.body_X[a], o.body_Y[a], o.body_Z[a]);
    }
  }
  o.fuse_cd = v.part[56].cd;

  // Wings in legacy slots 0 to 43.
  for (int i = 0; i < VEH_WING; ++i) {
    const veh_wing_struct& w = v.wing[(size_t)i];
    const int              a = na_to_oa(i);
    if (a < 0 || a > 43) continue;
    o.is_left[a]     = w.is_left;
    o.lat_sign[a]    = w.lat_sign;
    o.els[a]         = w.els;
    o.Croot[a]       = w.Croot;
    o.Ctip[a]        = w.Ctip;
    o.semilen_SEG[a] = w.semilen_SEG;
    o.semilen_JND[a] = w.semilen_JND;
    o.element_len[a] = w.element_len;
    o.average_mac[a] = w.average_mac;
    o.dihed1[a]      = w.dihed1;
    o.dihed2[a]      = w.dihed2;
    o.dihednow[a]    = w.dihednow;
    o.vardihed[a]    = w.vardihed;
    o.sweep1[a]      = w.sweep1;
    o.sweep2[a]      = w.sweep2;
    o.sweepnow[a]    = w.sweepnow;
    o.varsweep[a]    = w.varsweep;
    o.inc2[a]        = w.inc2;
    o.incnow[a]      = w.incnow;
    o.varinc[a]      = w.varinc;
    o.e[a]           = w.e;
    o.AR[a]          = w.AR;
    o.TR[a]          = w.TR;
    o.al_D_al0[a]    = w.al_D_al0;
    o.cl_D_cl0[a]    = w.cl_D_cl0;
    o.cm_D_cm0[a]    = w.cm_D_cm0;
    o.delta_fac[a]   = w.delta_fac;
    o.alpha_max[a]   = w.alpha_max;
    o.slat_effect[a] = w.slat_effect;
    o.spec_wash[a]   = w.spec_wash;
    o.ail1_elR[a]    = w.ail1_elR;
    o.ail1_elT[a]    = w.ail1_elT;
    o.ail2_elR[a]    = w.ail2_elR;
    o.ail2_elT[a]    = w.ail2_elT;
    o.spo1_elR[a]    = w.spo1_elR;
    o.spo1_elT[a]    = w.spo1_elT;
    o.spo2_elR[a]    = w.spo2_elR;
    o.spo2_elT[a]    = w.spo2_elT;
    o.yawb_elR[a]    = w.yawb_elR;
    o.yawb_elT[a]    = w.yawb_elT;
    o.sbrk_elR[a]    = w.sbrk_elR;
    o.sbrk_elT[a]    = w.sbrk_elT;
    o.elev_elR[a]    = w.elv1_elR;
    o.elev_elT[a]    = w.elv1_elT;
    o.rudd_elR[a]    = w.rud1_elR;
    o.rudd_elT[a]    = w.rud1_elT;
    o.flap_elR[a]    = w.fla1_elR;
    o.flap_elT[a]    = w.fla1_elT;
    for (int e = 0; e < VEH_ELS; ++e) {
      o.s[a][e]         = w.el_s[e];
      o.mac[a][e]       = w.mac[e];
      o.incidence[a][e] = w.incidence[e];
      o.ail1[a][e]      = w.ail1[e];
      o.ail2[a][e]      = w.ail2[e];
      o.spo1[a][e]      = w.spo1[e];
      o.spo2[a][e]      = w.spo2[e];
      o.yawb[a][e]      = w.yawb[e];
      o.sbrk[a][e]      = w.sbrk[e];
      o.slat[a][e]      = w.slat[e];
      o.inc_ail1[a][e]  = w.inc_ail1[e];
      o.inc_ail2[a][e]  = w.inc_ail2[e];
      o.inc_vect[a][e]  = w.inc_vect[e];
      o.inc_trim[a][e]  = w.inc_trim[e];
      o.elev[a][e]      = w.elv1[e];
      o.rudd[a][e]      = w.rud1[e];
      o.flap[a][e]      = w.fla1[e];
      o.inc_elev[a][e]  = w.inc_elv1[e];
      o.inc_rudd[a][e]  = w.inc_rud1[e];
    }
  }

  // Weapon attachments.
  for (int a = 0; a < 24; ++a) {
    const veh_watt_struct& t = v.watt[(size_t)a];
    o.x_wpn_att[a]           = t.watt_x;
    o.y_wpn_att[a]           = t.watt_y;
    o.z_wpn_att[a]           = t.watt_z;
    o.psi_wpn_att[a]         = t.watt_psi;
    o.the_wpn_att[a]         = t.watt_the;
    o.phi_wpn_att[a]         = t.watt_phi;
    o.wpn_att_prt[a]         = t.watt_prt;
    o.wpn_att_con[a]         = t.watt_con;
  }

  // The 'i' header (little-endian words) and version 740, then the record.
  std::filesystem::create_directories(std::filesystem::path(out).parent_path());
  std::FILE* f = std::fopen(out.c_str(), "wb");
  if (!f) die("cannot write " + out);
  const unsigned char head[OLD_ACF_HEADER] = {'i', 740 & 255, 740 >> 8, 0, 0};
  const bool          ok = std::fwrite(head, 1, sizeof head, f) == sizeof head &&
                  std::fwrite(&o, 1, OLD_ACF_BYTES, f) == OLD_ACF_BYTES;
  if (std::fclose(f) != 0 || !ok) die("cannot write " + out);
}

// [SECTION] A design file

std::string read_design(veh_struct& v, const std::string& file) {
  std::ifstream in(file);
  if (!in) die("cannot read " + file);
  std::string rel;
  int         n = 0;
  for (std::string line; std::getline(in, line);) {
    ++n;
    const std::string where = file + ":" + std::to_string(n);
    const std::string body  = line.substr(0, line.find('#'));
    const auto        w     = split(body);
    if (w.empty()) continue;
    if (w[0] == "include") {
      rel = read_design(v, (std::filesystem::path(file).parent_path() / w.at(1)).string());
    } else if (w[0] == "path") {
      rel = body.substr(body.find("path") + 5);
      while (!rel.empty() && (rel.back() == ' ' || rel.back() == '\r')) rel.pop_back();
    } else if (w[0] == "panel") {
      place_panel(v, w.at(1));
    } else if (w[0] == "legacy") {
      legacy_name = w.at(1);
    } else if (w[0] == "rule") {
      const Args        a    = args_of(w, 2);
      const std::string name = w.at(1);
      if (name == "wing")
        rule_wing(v, a);
      else if (name == "htail" || name == "fin")
        rule_tail(v, a, name);
      else if (name == "prop")
        rule_prop(v, a);
      else if (name == "leg")
        rule_leg(v, a);
      else if (name == "tipback")
        rule_tipback(v, a);
      else if (name == "springs")
        rule_springs(v, a);
      else if (name == "eqlbm")
        rule_eqlbm(v, a);
      else if (name == "paint")
        rule_paint(v, a);
      else if (name == "door")
        rule_door(v, a);
      else
        die("unknown rule " + name + " at " + where);
    } else if (w[0] == "body") {
      const Args           a = args_of(w, 1);
      std::vector<Station> st;
      for (std::string sl; std::getline(in, sl);) {
        ++n;
        const auto sw = split(sl.substr(0, sl.find('#')));
        if (sw.empty()) continue;
        if (sw[0] == "end") break;
        if (sw[0] != "station" || sw.size() != 5) die("bad station line at " + file + ":" + std::to_string(n));
        st.push_back({num(sw[1], where), num(sw[2], where), num(sw[3], where), num(sw[4], where)});
      }
      std::stringstream list(a.at("slot"));
      for (std::string item; std::getline(list, item, ',');)
        make_body(v, (int)num(item, where), (int)arg(a, "r_dim", "body"), st);
    } else {
      // A field: the rest of the line after the target is its values (or its
      // text).
      const size_t at   = body.find(w[0]) + w[0].size();
      std::string  text = at < body.size() ? body.substr(at) : "";
      text.erase(0, text.find_first_not_of(" \t"));
      while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.pop_back();
      set_field(v, w[0], std::vector<std::string>(w.begin() + 1, w.end()), text, where);
    }
  }
  if (rel.empty()) die(file + " names no path");
  return rel;
}

// [SECTION] Airfoils

// Past the stall the lift of a section tends to a flat plate's (Viterna and
// Corrigan, NASA CP-2230, 1982): cl = CDmax/2 sin 2a + A2 cos^2 a / sin a,
// with CDmax = 1.11 + 0.018 AR for a blade of aspect ratio AR, and A2 set so
// that the curve meets the section at its stall (a_s, cl_s):
// A2 = (cl_s - CDmax sin a_s cos a_s) sin a_s / cos^2 a_s. Each side from its
// own stall to 90 degrees, where the rule and the flat plate of the rest of
// the circle both give 0; the section model's mirror about clB cannot give a
// cambered section's two sides at once.
void viterna_lift(afl_struct* a, double aspect) {
  const double cdmax = 1.11 + 0.018 * aspect;
  const float  amax = a->almax[0][0], amin = a->almin[0][0];
  auto         a2_at = [&](double as_deg) {
    const double as = as_deg * D2R, cls = ret_cl((float)as_deg, a, 0, 0);
    return (cls - cdmax * std::sin(as) * std::cos(as)) * std::sin(as) / (std::cos(as) * std::cos(as));
  };
  const double a2_pos = a2_at(amax), a2_neg = a2_at(amin);
  for (int i = 0; i < AFL_ROWS; i++) {
    const double al = AFL_alpha(i);
    if (!((al > amax && al <= 90.0) || (al < amin && al >= -90.0))) continue;
    const double r = al * D2R, A2 = al > 0 ? a2_pos : a2_neg;
    a->cl[0][0][i] = (float)(cdmax / 2.0 * std::sin(2.0 * r) + A2 * std::cos(r) * std::cos(r) / std::sin(r));
  }
}

// tools/airfoils.txt: "airfoil <file name>" opens a section; "<coefficient>
// <value>" lines set the section model (Lpow "auto" makes the curve leave the
// linear range at its slope); "post_stall_vc <aspect ratio>" puts the lift
// past both stalls on the rule of viterna_lift; "fit" and "tolerance" lines
// are read by the tests only.
void write_airfoils(const std::string& list, const std::string& dir) {
  std::ifstream in(list);
  if (!in) die("cannot read " + list);
  std::string                   name;
  std::map<std::string, double> c;
  bool                          lpow_auto = false;
  double                        vc_aspect = 0.0;
  auto                          flush     = [&]() {
    if (name.empty()) return;
    auto need = [&](const char* k) {
      if (!c.count(k)) die("airfoil " + name + " lacks " + k);
      return (float)c[k];
    };
    afl_struct a{};
    a.re_num[0][0] = need("re_num");
    a.t_rat[0]     = need("t_rat");
    a.mach_div[0]  = need("mach_div");
    a.clM[0][0]    = need("clM");
    a.clB[0][0]    = need("clB");
    a.almin[0][0]  = need("almin");
    a.almax[0][0]  = need("almax");
    a.Llinrange    = need("Llinrange");
    a.Lstall       = need("Lstall");
    // Slope continuity where the stall curve leaves the linear range: P = m
    // (amax - L) / span.
    a.Lpow    = lpow_auto
                                                 ? a.clM[0][0] * (a.almax[0][0] - a.Llinrange) / (a.Lstall - (a.clB[0][0] + a.clM[0][0] * a.Llinrange))
                                                 : need("Lpow");
    a.Ldrop1  = need("Ldrop1");
    a.Lpowstl = need("Lpowstl");
    a.Ldrop2  = need("Ldrop2");
    a.Dmin    = need("Dmin");
    a.DminCL  = need("DminCL");
    a.Dal10   = need("Dal10");
    a.Dpow    = need("Dpow");
    a.Bloc    = need("Bloc");
    a.Bwidth  = need("Bwidth");
    a.Bdepth  = need("Bdepth");
    a.Bpower  = need("Bpower");
    a.cmal2   = need("cmal2");
    a.cmal3   = need("cmal3");
    a.cm1     = need("cm1");
    a.cm2     = need("cm2");
    a.cm3     = need("cm3");
    a.cm4     = need("cm4");
    gen_cl_cd_cm(&a, 0, 0);
    if (vc_aspect > 0.0) viterna_lift(&a, vc_aspect);
    if (IO_afl(1, &a, 0, 0, dir + name) != 700) die("could not write " + dir + name);
    c.clear();
    lpow_auto = false;
    vc_aspect = 0.0;
  };
  for (std::string line; std::getline(in, line);) {
    std::string body = line.substr(0, line.find('#'));
    while (!body.empty() && (body.back() == ' ' || body.back() == '\r')) body.pop_back();
    const auto w = split(body);
    if (w.empty()) continue;
    if (w[0] == "airfoil") {
      flush();
      name = body.substr(body.find("airfoil") + 8);
    } else if (w[0] == "fit" || w[0] == "tolerance" || w[0] == "source") {
      continue;
    } else if (w.size() == 2 && w[0] == "post_stall_vc") {
      vc_aspect = num(w[1], list);
      if (!(vc_aspect > 0.0)) die("post_stall_vc needs an aspect ratio above 0: " + line);
    } else if (w.size() == 2 && w[0] == "Lpow" && w[1] == "auto") {
      lpow_auto = true;
    } else if (w.size() == 2) {
      c[w[0]] = num(w[1], list);
    } else {
      die("bad airfoil line: " + line);
    }
  }
  flush();
}

}  // namespace

// Writes the design in slot 1 to 'out' (a path with '/').
void write_design(const std::string& out) {
  const int   p = 1;
  veh_struct& v = veh[p];
  std::filesystem::create_directories(std::filesystem::path(out).parent_path());
  // The file keeps no name or path of its own: the reader puts the caller's
  // in their place, and a build folder's path would make the bytes differ
  // from build to build.
  ACF_keep_design(p);
  TEXT_copy(v.path, out);
  TEXT_copy(v.name, std::filesystem::path(out).filename().string());
  if (IO_acf(1, p, 1) != 1) die("could not write " + out);
}

int main(int argc, char** argv) {
  const bool one = argc == 5 && std::string(argv[2]) == "--one";
  if (argc != 3 && !one)
    die("usage: gen_aircraft <tools folder> <app folder> | <tools folder> --one <design file> <aircraft file>");
  namespace fs          = std::filesystem;
  const std::string src = std::string(argv[1]) + "/", app = std::string(argv[2]) + "/";
  set_unit_factors();
  for (int n = 1200; n < 1300; ++n) stl.text[(size_t)n] = "slot " + std::to_string(n - 1200);

  read_layout(src + "veh_layout.txt");
  read_panel(src + "aircraft/panel_layout.txt");

  // A design with a legacy panel becomes a legacy file; any other a current one.
  auto write_either = [&](const std::string& out) {
    if (legacy_name.empty()) return write_design(out);
    place_legacy_panel(veh[1], src, legacy_name);
    write_legacy(veh[1], src, out);
  };
  if (one) {
    clear_acf(1);
    ACF_forget_design(1);
    legacy_name.clear();
    read_design(veh[1], argv[3]);
    write_either(argv[4]);
    return 0;
  }

  fs::create_directories(app + "Airfoils");
  write_airfoils(src + "airfoils.txt", app + "Airfoils/");

  std::vector<fs::path> designs;
  for (const auto& e : fs::directory_iterator(src + "aircraft"))
    if (e.path().extension() == ".acfd") designs.push_back(e.path());
  std::sort(designs.begin(), designs.end());
  for (const fs::path& d : designs) {
    // Slot 1: the panel-derived equipment belongs to the user's aircraft at
    // load, not to the file.
    const int p = 1;
    clear_acf(p);
    ACF_forget_design(p);
    legacy_name.clear();
    const std::string rel = read_design(veh[p], d.string());
    std::string       out = rel;
    std::replace(out.begin(), out.end(), ':', '/');
    write_either(app + out);
  }
  return 0;
}
