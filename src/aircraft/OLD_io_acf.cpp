// OLD_io_acf.cpp -- aircraft files of the legacy versions 700 and 740: reading the legacy record,
// undoing a byte-reversed file, upgrading version 700, and converting the record into a slot.
// Runs: main thread, at aircraft load, inside IO_acf (whose count clamp, cockpit objects,
// automatic values and checks follow the conversion).
// Reads: the file.  Writes: old_veh, veh[p], rev_inf_bin.

#include "aircraft/OLD_io_acf.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "aircraft/IO_ACF.h"
#include "aircraft/old_ins_table_gen.h"
#include "core/hl_alert.h"
#include "core/hl_math_fun.h"
#include "core/hl_text.h"
#include "core/hl_types.h"
#include "platform/sys_platform.h"

OLD_veh_struct old_veh;

static_assert(std::size(OLD_INS_TO_NEW) == OLD_INS_LAST - OLD_INS_FIRST + 1, "one type per legacy code");

namespace {

// Legacy slot arrays: wings in 0 to 43, bodies in 0 to 66, gear in 67 to 72.
constexpr int OLD_SLOTS      = 73;
constexpr int OLD_LAST_WING  = 43;
constexpr int OLD_LAST_BODY  = 66;
constexpr int OLD_FIRST_GEAR = 67;
constexpr int OLD_BODY_FUSE  = 44;  // the fuselage's legacy slot (part 56)
constexpr int OLD_DOORS      = 10;
constexpr int OLD_WPN_ATT    = 24;
constexpr int OLD_INS_700    = 200;  // instrument slots of a version-700 file
constexpr int OLD_INS_LEGACY_GROUP_LO = 265;  // version-700 codes read as one instrument type
constexpr int OLD_INS_LEGACY_GROUP_HI = 337;
constexpr int GEAR_TYPE_SKID = 1;  // a gear that never steers

static_assert(std::size(old_veh.part_eq) == OLD_SLOTS && std::size(old_veh.gear_door_typ) == OLD_DOORS &&
                  std::size(old_veh.wpn_name) == OLD_WPN_ATT && std::size(old_veh.engn_type) == VEH_ENGN,
              "legacy array counts");
static_assert(OLD_WPN_ATT == VEH_WATT && OLD_DOORS <= VEH_DOOR && OLD_SLOTS - OLD_FIRST_GEAR <= VEH_GEAR,
              "legacy arrays fit the current ones");

const char* const DEFAULT_AIRFOIL = "NACA 0009 (symmetrical).afl";

float old_deg_to_rad(float deg) { return deg * (float)(M_PI / 180.0); }

void old_reverse_words(uint8_t* b, size_t n) {
  for (size_t i = 0; i + 4 <= n; i += 4) {
    std::swap(b[i], b[i + 3]);
    std::swap(b[i + 1], b[i + 2]);
  }
}

// Reverses back every 4-byte group of a text field but its last.
template <size_t N>
void old_rev_text(char (&field)[N]) {
  static_assert(N % 4 == 0 && N >= 4, "text fields hold whole words");
  old_reverse_words(reinterpret_cast<uint8_t*>(field), N - 4);
}

// A bounded copy of a legacy text field: reads only inside the source, cuts to the destination.
template <size_t D, size_t S>
void old_copy_text(char (&dst)[D], const char (&src)[S]) {
  TEXT_copy(dst, src, strnlen(src, S));
}

}  // namespace

// [SECTION] Reading

int OLD_IO_acf(const char* path, int p) {
  if (p < 0 || p >= VEH_SLOTS || !path || !*path) return 0;
  // The legacy layout is fixed by its files; a build whose record differs would read garbage.
  if (sizeof(OLD_veh_stored_struct) != 647096)
    __MACIBM_alert(0, "Duh-oh! I changed the size of the acf struct!", "", "", "", ALERT_FATAL, "OLD_io_acf",
                   __LINE__);

  // 1. Version 700, else 740: the header's letter sets rev_inf_bin ('a' every word reversed). The
  // file is read once, straight into the legacy buffer (a mapping of it cost more than the read
  // in faults and unmapping). Folders, devices and pipes are no files (a pipe would block).
  const std::string sys_path = SYS_map_path(path);
  if (!SYS_is_file(sys_path.c_str())) return 0;
  std::FILE* f = std::fopen(sys_path.c_str(), "rb");
  if (!f) return 0;
  std::setvbuf(f, nullptr, _IONBF, 0);
  unsigned char head[OLD_ACF_HEADER];
  long          size = -1;
  if (std::fread(head, 1, sizeof head, f) == sizeof head && std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
  int version = 0;
  if (size >= 0 && (head[0] == 'i' || head[0] == 'a')) {
    rev_inf_bin      = head[0] == 'a' ? 1 : 0;
    const uint32_t u = rev_inf_bin ? (uint32_t)head[1] << 24 | (uint32_t)head[2] << 16 | (uint32_t)head[3] << 8 | head[4]
                                   : (uint32_t)head[4] << 24 | (uint32_t)head[3] << 16 | (uint32_t)head[2] << 8 | head[1];
    if ((int32_t)u == 700 || (int32_t)u == 740) version = (int32_t)u;
  }
  // A file shorter than its record gives no design (the caller logs why): reading what it holds
  // would leave the previous read's bytes in the rest.
  bool read = version && size >= (long)(OLD_ACF_HEADER + OLD_ACF_BYTES) && std::fseek(f, OLD_ACF_HEADER, SEEK_SET) == 0;
  // 3. Exactly the stored record; the bytes after it (end_of_data and its alignment) are zero.
  if (read) {
    std::memset(reinterpret_cast<char*>(&old_veh) + OLD_ACF_BYTES, 0, sizeof old_veh - OLD_ACF_BYTES);
    read = std::fread(static_cast<OLD_veh_stored_struct*>(&old_veh), 1, OLD_ACF_BYTES, f) == OLD_ACF_BYTES;
  }
  std::fclose(f);
  if (!read) return 0;

  // 4, 5, 6.
  if (rev_inf_bin) veh_OBO_to_LBO();
  if (version == 700) veh_700_to_740();
  veh_740_to_800(p);
  return 1;
}

void veh_OBO_to_LBO() {
  OLD_veh_struct& o = old_veh;
  old_reverse_words(reinterpret_cast<uint8_t*>(&o), sizeof o);
  old_rev_text(o.tailnum);
  old_rev_text(o.author);
  old_rev_text(o.descrip);
  for (int a = 0; a < OLD_SLOTS; ++a) {
    old_rev_text(o.Rafl0[a]);
    old_rev_text(o.Rafl1[a]);
    old_rev_text(o.Tafl0[a]);
    old_rev_text(o.Tafl1[a]);
  }
  for (auto& n : o.wpn_name) old_rev_text(n);
}

void veh_700_to_740() {
  OLD_veh_struct& o = old_veh;
  // 1. Gear extended; a steering flag in the file means the designer chose by hand.
  bool steer_by_hand = false;
  for (int a = OLD_FIRST_GEAR; a < OLD_SLOTS; ++a) {
    if (!o.part_eq[a]) continue;
    o.gear_deploy[a] = 1.0f;
    o.strut_comp[a]  = 0.0f;
    o.gear_latN[a]   = o.gear_latE[a];
    o.gear_lonN[a]   = o.gear_lonE[a];
    o.gear_axiN[a]   = o.gear_axiE[a];
    if (o.gear_steers[a]) steer_by_hand = true;
  }
  // 2. Where each tyre touches, along the body, in the rest attitude.
  const float the   = old_deg_to_rad(o.the_eqlbm);
  float       z_fwd = 0.0f, z_aft = 0.0f;
  for (int a = OLD_FIRST_GEAR; a < OLD_SLOTS; ++a) {
    if (!o.part_eq[a]) continue;
    const float len    = o.gear_leglen[a] - o.strut_comp[a] * (1.0f - o.gear_deploy[a]);
    const float lat    = old_deg_to_rad(o.gear_latN[a]);
    const float lon    = old_deg_to_rad(o.gear_lonN[a]);
    const float y      = o.part_y[a] - len * std::cos(lat) * std::cos(lon) -
                    o.gearstatdef[a] * o.gear_deploy[a] * std::cos(the);
    const float z      = o.part_z[a] - len * std::sin(lon);
    const float z_rest = (z - o.cgZ) * std::cos(the) + (y - o.cgY) * std::sin(the);
    z_fwd              = std::min(z_fwd, z_rest);
    z_aft              = std::max(z_aft, z_rest);
  }
  // 3. Otherwise the wheel at the light end steers: the tail wheel of a tail-dragger, else the nose.
  if (!steer_by_hand) {
    const bool tail_dragger = std::fabs(z_aft) > std::fabs(z_fwd);
    for (int a = OLD_FIRST_GEAR; a < OLD_SLOTS; ++a) {
      if (!o.part_eq[a]) continue;
      const bool behind = o.part_z[a] > o.cgZ, ahead = o.part_z[a] < o.cgZ;
      o.gear_steers[a]  = o.gear_type[a] != GEAR_TYPE_SKID && (tail_dragger ? behind : ahead) ? 1 : 0;
    }
  }
  // 4. The 200-entry instrument arrays, packed at the start of the block, moved to the 300-entry
  // ones through a copy: the two layouts overlap.
  struct {
    int32_t type[OLD_INS_700];
    float   size[OLD_INS_700], x[OLD_INS_700], y[OLD_INS_700];
  } ins;
  static_assert(sizeof ins == 3200, "four arrays of 200");
  std::memcpy(&ins, o.ins_type, sizeof ins);
  std::fill(std::begin(o.ins_type), std::end(o.ins_type), -1);
  std::memcpy(o.ins_type, ins.type, sizeof ins.type);
  std::memcpy(o.ins_size, ins.size, sizeof ins.size);
  std::memcpy(o.ins_x, ins.x, sizeof ins.x);
  std::memcpy(o.ins_y, ins.y, sizeof ins.y);
  // 5.
  if (o.has_HOOPS_HUD == 1) o.has_HOOPS_HUD = 0;
  else if (o.has_HOOPS_HUD == 2) o.has_HOOPS_HUD = 1;
  // 6.
  for (int i = 0; i < OLD_INS_700; ++i)
    if (o.ins_type[i] >= OLD_INS_LEGACY_GROUP_LO && o.ins_type[i] <= OLD_INS_LEGACY_GROUP_HI)
      o.ins_type[i] = OLD_INS_LEGACY_GROUP_LO;
}

// [SECTION] Helpers of the conversion

int oi_to_ni(int code) {
  if (code < OLD_INS_FIRST || code > OLD_INS_LAST) return -1;
  return OLD_INS_TO_NEW[code - OLD_INS_FIRST];
}

int oa_to_na(int i) { return i + (i > 27 ? 12 : 0) + (i > 52 ? 12 : 0); }

void set_door_geo(const float* xyz1, const float* xyz2, const float* xyz3, const float* xyz4, veh_door_struct& door) {
  auto between = [](float v, float a, float b) { return std::clamp(v, std::min(a, b), std::max(a, b)); };
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      for (int c = 0; c < 3; ++c) {
        const float e         = between(xyz2[c] + (xyz3[c] - xyz2[c]) * i / 3.0f, xyz2[c], xyz3[c]);
        const float m         = between(xyz1[c] + (xyz4[c] - xyz1[c]) * i / 3.0f, xyz1[c], xyz4[c]);
        door.geo[i][j][c]     = between(m + (e - m) * j / 3.0f, m, e);
      }
  // Each cell as two triangles from its corner (i, j) to its far corner, in x and y only.
  door.area = 0.0f;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      const float* p00 = door.geo[i][j];
      const float* p01 = door.geo[i][j + 1];
      const float* p10 = door.geo[i + 1][j];
      const float* p11 = door.geo[i + 1][j + 1];
      const float vx = p01[0] - p00[0], vy = p01[1] - p00[1];
      const float hx = p10[0] - p00[0], hy = p10[1] - p00[1];
      const float tx = p11[0] - p00[0], ty = p11[1] - p00[1];
      const float len_v = std::hypot(vx, vy), len_h = std::hypot(hx, hy), len_t = std::hypot(tx, ty);
      const float ang_v = std::atan2(vy, vx), ang_h = std::atan2(hy, hx), ang_t = std::atan2(ty, tx);
      door.area += 0.5f * len_t * len_v * std::fabs(std::sin(ang_t - ang_v)) +
                   0.5f * len_t * len_h * std::fabs(std::sin(ang_h - ang_t));
    }
}

void set_base_st(int p, int flag) {
  if (p < 0 || p >= VEH_SLOTS || flag != 1) return;
  veh_struct& v = veh[p];
  // Pixels of the 1024-pixel paint texture, stored as fractions of it.
  constexpr float PIX = 1.0f / 1024.0f;
  // 1. Tyres.
  v.wheel_tire_s1[0] = v.wheel_tire_s1[1] = 0.0f;
  v.wheel_tire_s2[0] = v.wheel_tire_s2[1] = 10 * PIX;
  v.wheel_tire_t1[0] = 0.0f;
  v.wheel_tire_t1[1] = 40 * PIX;
  v.wheel_tire_t2[0] = 10 * PIX;
  v.wheel_tire_t2[1] = 80 * PIX;
  // 2. Doors and speed brakes, both sides alike.
  auto door_st = [](veh_door_struct& d, float s2, float t1, float t2) {
    d.inn_s1 = d.out_s1 = 0.0f;
    d.inn_s2 = d.out_s2 = s2;
    d.inn_t1 = d.out_t1 = t1;
    d.inn_t2 = d.out_t2 = t2;
  };
  for (veh_door_struct& d : v.door) door_st(d, 16 * PIX, 393 * PIX, 520 * PIX);
  for (veh_door_struct& d : v.sbrk) door_st(d, 16 * PIX, 0.0f, 129 * PIX);
  // 3. The weapons' bodies: the top half of the texture above, the bottom half below.
  for (int w = 0; w < VEH_WATT && w < (int)v.wpn.size(); ++w) {
    veh_part_struct& b = v.wpn[w].part;
    b.top_s1 = b.bot_s1 = 0.0f;
    b.top_s2 = b.bot_s2 = 520 * PIX;
    b.top_t1            = 0.5f;
    b.top_t2            = 1.0f;
    b.bot_t1            = 0.0f;
    b.bot_t2            = 0.5f;
  }
  // 4. Parts, in pixels; parts with part_tex 1 measure t on a 256-pixel texture.
  struct Row {
    int first, last, s1, s2, t1, t2, s_step;  // s_step: s moves by 128 per part of the row
  };
  static const Row rows[] = {
      {0, 7, 16, 0, 262, 389, 0},        {8, 9, 774, 1024, 0, 393, 0},     {10, 11, 522, 772, 0, 259, 0},
      {12, 13, 522, 646, 262, 393, 0},   {14, 15, 648, 772, 262, 393, 0},  {16, 17, 774, 1024, 522, 772, 0},
      {18, 18, 18, 268, 0, 259, 0},      {19, 19, 18, 268, 261, 520, 0},   {20, 27, 0, 128, 129, 256, 128},
      {28, 39, 895, 1024, 129, 256, 0},  {40, 47, 774, 1024, 458, 520, 0}, {48, 55, 774, 1024, 395, 456, 0},
      {56, 56, 0, 772, 774, 1024, 0},    {57, 58, 522, 772, 395, 520, 0},  {59, 63, 255, 384, 0, 127, 128},
      {64, 76, 895, 1024, 0, 127, 0},    {77, 84, 774, 1024, 900, 1024, 0}, {85, 94, 648, 771, 262, 303, 0},
  };
  for (const Row& r : rows)
    for (int n = r.first; n <= r.last && n < (int)v.part.size(); ++n) {
      veh_part_struct& b  = v.part[n];
      const int        k  = n - r.first;
      b.part_tex          = (n >= 20 && n <= 39) || (n >= 59 && n <= 76) ? 1 : 0;
      const float t_scale = b.part_tex ? 1.0f / 256.0f : PIX;
      // The first part of the 20-27 row starts at 0, the others one pixel before their cell.
      const int s1 = r.s1 + r.s_step * k - (r.first == 20 && k > 0 ? 1 : 0);
      const int s2 = r.s2 + r.s_step * k;
      b.top_s1 = b.bot_s1 = s1 * PIX;
      b.top_s2 = b.bot_s2 = s2 * PIX;
      b.top_t1 = b.bot_t1 = r.t1 * t_scale;
      b.top_t2 = b.bot_t2 = r.t2 * t_scale;
    }
  // 5. Bottom rectangles moved: the fins right, the fuselage and the nacelles up the texture.
  for (int n : {18, 19}) {
    v.part[n].bot_s1 += 252 * PIX;
    v.part[n].bot_s2 += 252 * PIX;
  }
  auto lower_bottom = [&](int n, int pixels) {
    veh_part_struct& b     = v.part[n];
    const float      scale = b.part_tex ? 1.0f / 256.0f : PIX;
    b.bot_t1 -= pixels * scale;
    b.bot_t2 -= pixels * scale;
  };
  lower_bottom(56, 252);
  for (int n = 77; n <= 84; ++n) lower_bottom(n, 126);
}

// [SECTION] The conversion

// 1. Values a legacy file leaves at zero or out of range before they are copied.
static void repair_old(OLD_veh_struct& o) {
  auto zero_default = [](float& f, float value) {
    if (f == 0.0f) f = value;
  };
  zero_default(o.fuel_intro_time_prop, 5.0f);
  zero_default(o.fuel_intro_time_jet, 10.0f);
  zero_default(o.throt_time_prop, 1.0f);
  zero_default(o.throt_time_jet, 1.0f);
  zero_default(o.inertia_rat_prop, 1.0f);
  zero_default(o.spool_time_jet, 1.0f);
  zero_default(o.elev_trim_speedrat, 1.0f);
  zero_default(o.ailn_trim_speedrat, 1.0f);
  zero_default(o.rudd_trim_speedrat, 1.0f);
  zero_default(o.max_ITT, 680.0f);
  zero_default(o.max_EGT, 1450.0f);
  zero_default(o.max_CHT, 500.0f);
  zero_default(o.max_OILT, 245.0f);
  zero_default(o.max_OILP, 115.0f);

  float* trims[] = {&o.min_trim_elev, &o.max_trim_elev, &o.min_trim_ailn,
                    &o.max_trim_ailn, &o.min_trim_rudd, &o.max_trim_rudd};
  if (std::all_of(std::begin(trims), std::end(trims), [](const float* f) { return *f < 0.005f; })) {
    o.min_trim_elev = o.max_trim_elev = 0.5f;
    o.min_trim_ailn = o.max_trim_ailn = o.min_trim_rudd = o.max_trim_rudd = 0.25f;
  }
  for (float* f : trims) *f = std::max(*f, 0.001f);

  // The fuselage's rear sections run aft: a point not behind the one before moves just behind it.
  const int b = OLD_BODY_FUSE;
  for (int s = 12; s < VEH_SECTIONS; ++s)
    for (int r = 0; r < VEH_SECT_PTS; ++r)
      if (!(o.body_Z[b][s][r] > o.body_Z[b][s - 1][r])) {
        o.body_X[b][s][r] = o.body_X[b][s - 1][r];
        o.body_Y[b][s][r] = o.body_Y[b][s - 1][r];
        o.body_Z[b][s][r] = o.body_Z[b][s - 1][r] + 0.001f;
      }

  if (o.HUD_ctr_y_OLD != 0.0f && o.HUD_ctr_y[0] == 0.0f) {
    o.HUD_ctr_y[0]  = o.HUD_ctr_y_OLD;
    o.HUD_ctr_y_OLD = 0.0f;
    for (int i = 1; i <= 7; ++i) o.HUD_ctr_y[i] = 555.0f;
  }
  for (float* f : {&o.ail1_vmax, &o.ail2_vmax, &o.spo1_vmax, &o.spo2_vmax})
    if (*f < 0.01f) *f = 9999.0f;
  if (o.vect_min_nace == 0.0f && o.vect_max_nace == 0.0f) {
    o.vect_min_nace = o.vect_min_disc;
    o.vect_max_nace = o.vect_max_disc;
  }
  if (o.flap_deftime < 0.1f) o.flap_deftime = 1.0f;
  for (float& t : o.gear_cyctim)
    if (t < 0.1f) t = 1.0f;
}

// A door's rotation, 90 degrees on from the legacy one, in [0, 360); a value that is not a number
// gives 0 (the reader refuses the file's other non-finite values after the conversion).
static float door_rotation(float legacy_deg) {
  const float deg = legacy_deg + 90.0f;
  if (!std::isfinite(deg)) return 0.0f;
  float r = fltwrap(deg, 0.0f, 360.0f);
  if (r >= 360.0f) r -= 360.0f;
  return r;
}

void veh_740_to_800(int p) {
  if (p < 0 || p >= VEH_SLOTS) return;
  OLD_veh_struct& o = old_veh;
  veh_struct&     v = veh[p];

  // 1.
  repair_old(o);

  // 2. Texts, each cut to its field.
  old_copy_text(v.name, o.name);
  old_copy_text(v.path, o.path);
  old_copy_text(v.tailnum, o.tailnum);
  old_copy_text(v.author, o.author);
  old_copy_text(v.descrip, o.descrip);
  old_copy_text(v.ICAO, o.ICAO);
  for (int a = 0; a <= OLD_LAST_WING; ++a) {
    veh_wing_struct& w = v.wing[oa_to_na(a)];
    old_copy_text(w.Rafl0, o.Rafl0[a]);
    old_copy_text(w.Rafl1, o.Rafl1[a]);
    old_copy_text(w.Tafl0, o.Tafl0[a]);
    old_copy_text(w.Tafl1, o.Tafl1[a]);
  }
  for (int a = 0; a < OLD_WPN_ATT; ++a) old_copy_text(v.watt[a].watt_name, o.wpn_name[a]);

  // 3. Same-named fields, then the instrument types through the code table.
  OLD_copy_same_named(o, v);
  for (int i = 0; i < VEH_INS; ++i) v.ins_type[i] = oi_to_ni(o.ins_type[i]);

  // 4. Fields under another name, transformed, or set.
  v.elv1_cratR = o.elev_cratR;
  v.elv1_cratT = o.elev_cratT;
  v.elv1_up    = o.elev_up;
  v.elv1_dn    = o.elev_dn;
  v.rud1_cratR = o.rudd_cratR;
  v.rud1_cratT = o.rudd_cratT;
  v.rud1_lft   = o.rudd_lr;
  v.rud1_rgt   = o.rudd_lr;
  v.fla1_cratR = o.flap_cratR;
  v.fla1_cratT = o.flap_cratT;
  v.fla1_type  = o.flap_type;
  v.fla1_cl    = o.flap_cl;
  v.fla1_cd    = o.flap_cd;
  v.fla1_cm    = o.flap_cm;
  static_assert(sizeof(o.flap_dn) <= sizeof(v.fla1_dn));
  std::copy(std::begin(o.flap_dn), std::end(o.flap_dn), v.fla1_dn);
  v.flap1_roll    = o.flap_roll;
  v.flap1_ptch    = o.flap_ptch;
  v.m_shift       = o.mass_shift;
  v.m_shift_dx    = o.mass_shift_dx;
  v.m_shift_dz    = o.mass_shift_dz;
  v.hydraulic_sys = o.ff_hydraulic;
  v.stickshaker   = o.ff_stickshaker;
  v.cockpit_M_out = o.cockpit_M;
  for (int i = 0; i < VEH_TANKS; ++i) {
    v.tank_xyz[i][0] = o.tank_X[i];
    v.tank_xyz[i][1] = o.tank_Y[i];
    v.tank_xyz[i][2] = o.tank_Z[i];
  }
  for (int e = 0; e < VEH_ENGN; ++e) v.SFC_max[e] = o.SFC[e];
  // The legacy files measure the water rudder's position the other way along the body.
  v.water_rud_Z = -o.water_rud_Z;
  v.max_FUELP   = 30.0f;  // psi: the legacy files have no fuel-pressure limit
  for (int i = 0; i < 3; ++i) {
    v.plot_OBJ7_cock[i] = 1;
    v.plot_outer_acf[i] = 1;
    v.plot_inner_acf[i] = 0;
  }

  // 5. Engines.
  for (int e = 0; e < VEH_ENGN; ++e) {
    veh_engn_struct& n = v.engn[e];
    n.is_ducted        = o.is_ducted[e];
    n.engn_type        = o.engn_type[e];
    n.prop_type        = o.prop_type[e];
    n.engn_mass        = o.engn_mass[e];
    n.prop_clutch_EQ   = o.prop_clutch_EQ[e];
    n.prop_gear_rat    = o.prop_gear_rat[e];
    n.prop_dir         = o.prop_dir[e];
    n.num_blades       = o.num_blades[e];
    n.vert_init        = o.vert_init[e];
    n.side_init        = o.side_init[e];
    n.min_pitch        = o.min_pitch[e];
    n.max_pitch        = o.max_pitch[e];
    n.des_rpm_prp      = o.des_rpm_prp[e];
    n.des_kts_prp      = o.des_kts_prp[e];
    n.des_kts_acf      = o.des_kts_acf[e];
    n.prop_mass        = o.prop_mass[e];
    n.mi_prop_rpm      = o.mi_prop_rpm[e];
    n.mi_engn_rpm      = o.mi_engn_rpm[e];
    n.discarea         = o.discarea[e];
    std::copy(std::begin(o.ringarea[e]), std::end(o.ringarea[e]), n.ringarea);
    std::copy(std::begin(o.bladesweep[e]), std::end(o.bladesweep[e]), n.bladesweep);
    n.SFC_idle = o.SFC[e];
  }

  // 6. Doors: the legacy corners hold x and z the other way round.
  for (int a = 0; a < OLD_DOORS; ++a) {
    veh_door_struct& d = v.door[a];
    d.type             = o.gear_door_typ[a];
    d.axi_rot          = door_rotation(o.gear_door_axi_rot[a]);
    d.ext_ang          = o.gear_door_ext_ang[a];
    d.ret_ang          = o.gear_door_ret_ang[a];
    d.ang_now          = o.gear_door_ang_now[a];
    for (int c = 0; c < 3; ++c) d.xyz[c] = o.gear_door_loc[a][c];
    for (auto& corner : o.gear_door_geo[a]) std::swap(corner[0], corner[2]);
    set_door_geo(o.gear_door_geo[a][0], o.gear_door_geo[a][1], o.gear_door_geo[a][2], o.gear_door_geo[a][3], d);
  }

  // 7. Gear.
  for (int a = OLD_FIRST_GEAR; a < OLD_SLOTS; ++a) {
    veh_gear_struct& g = v.gear[a - OLD_FIRST_GEAR];
    g.gear_type        = o.gear_type[a];
    g.steers           = o.gear_steers[a];
    g.scon             = o.gear_con[a];
    g.damp             = o.gear_dmp[a];
    g.leg_len          = o.gear_leglen[a];
    g.cyc_time         = o.gear_cyctim[a];
    g.stat_def         = o.gearstatdef[a];
    g.strut_comp       = o.strut_comp[a];
    g.tire_radius      = std::max(o.tire_radius[a], 0.01f);
    g.tire_swidth      = o.tire_swidth[a];
    g.tire_mi          = o.tire_mi[a];
    g.gear_x           = o.part_x[a];
    g.gear_y           = o.part_y[a];
    g.gear_z           = o.part_z[a];
    g.latE             = o.gear_latE[a];
    g.lonE             = o.gear_lonE[a];
    g.axiE             = o.gear_axiE[a];
    g.latR             = o.gear_latR[a];
    g.lonR             = o.gear_lonR[a];
    g.axiR             = o.gear_axiR[a];
    g.latN             = o.gear_latN[a];
    g.lonN             = o.gear_lonN[a];
    g.axiN             = o.gear_axiN[a];
    g.x_nodef          = o.gear_x_nodef[a];
    g.y_nodef          = o.gear_y_nodef[a];
    g.z_nodef          = o.gear_z_nodef[a];
  }

  // 8. Bodies. s_dim of the wings' parts stays 0: their element counts are not yet converted.
  for (int a = 0; a <= OLD_LAST_BODY; ++a) {
    const int        na = oa_to_na(a);
    veh_part_struct& b  = v.part[na];
    b.part_eq           = o.part_eq[a];
    b.part_x            = o.part_x[a];
    b.part_y            = o.part_y[a];
    b.part_z            = o.part_z[a];
    b.part_psi          = o.part_psi[a];
    b.part_the          = o.part_the[a];
    b.part_phi          = o.part_phi[a];
    b.aero_x_os         = o.aero_x_os[a];
    b.aero_y_os         = o.aero_y_os[a];
    b.aero_z_os         = o.aero_z_os[a];
    b.part_r            = o.part_r[a];
    b.scon              = o.gear_con[a];
    b.damp              = o.gear_dmp[a];
    for (int s = 0; s < VEH_SECTIONS; ++s)
      for (int r = 0; r < VEH_SECT_PTS; ++r) {
        b.geo_xyz[s][r][0] = o.body_X[a][s][r];
        b.geo_xyz[s][r][1] = o.body_Y[a][s][r];
        b.geo_xyz[s][r][2] = o.body_Z[a][s][r];
      }
    b.patt_rat = 1.0f;
    if (na == 56) {
      b.s_dim = 20;
      b.r_dim = 18;
    } else if (na >= 57 && na <= 84) {
      b.s_dim = 12;
      b.r_dim = 18;
    } else if (na >= 85) {
      b.s_dim = 8;
      b.r_dim = 10;
    } else {
      b.r_dim = 14;
    }
  }
  for (veh_part_struct& b : v.part) b.cd = o.fuse_cd;

  // 9. Wings.
  for (int a = 0; a <= OLD_LAST_WING; ++a) {
    veh_wing_struct& w = v.wing[oa_to_na(a)];
    w.is_left          = o.is_left[a];
    w.lat_sign         = o.lat_sign[a];
    w.els              = o.els[a];
    w.Croot            = std::max(o.Croot[a], 0.01f);
    w.Ctip             = o.Ctip[a];
    w.semilen_SEG      = o.semilen_SEG[a];
    w.semilen_JND      = o.semilen_JND[a];
    w.element_len      = o.element_len[a];
    w.average_mac      = o.average_mac[a];
    w.dihed1           = o.dihed1[a];
    w.dihed2           = o.dihed2[a];
    w.dihednow         = o.dihednow[a];
    w.vardihed         = o.vardihed[a];
    w.sweep1           = o.sweep1[a];
    w.sweep2           = o.sweep2[a];
    w.sweepnow         = o.sweepnow[a];
    w.varsweep         = o.varsweep[a];
    w.inc2             = o.inc2[a];
    w.incnow           = o.incnow[a];
    w.varinc           = o.varinc[a];
    w.e                = o.e[a];
    w.AR               = o.AR[a];
    w.TR               = o.TR[a];
    w.al_D_al0         = o.al_D_al0[a];
    w.cl_D_cl0         = o.cl_D_cl0[a];
    w.cm_D_cm0         = o.cm_D_cm0[a];
    w.delta_fac        = o.delta_fac[a];
    w.alpha_max        = o.alpha_max[a];
    w.slat_effect      = o.slat_effect[a];
    w.spec_wash        = o.spec_wash[a];
    w.ail1_elR         = o.ail1_elR[a];
    w.ail1_elT         = o.ail1_elT[a];
    w.ail2_elR         = o.ail2_elR[a];
    w.ail2_elT         = o.ail2_elT[a];
    w.spo1_elR         = o.spo1_elR[a];
    w.spo1_elT         = o.spo1_elT[a];
    w.spo2_elR         = o.spo2_elR[a];
    w.spo2_elT         = o.spo2_elT[a];
    w.yawb_elR         = o.yawb_elR[a];
    w.yawb_elT         = o.yawb_elT[a];
    w.sbrk_elR         = o.sbrk_elR[a];
    w.sbrk_elT         = o.sbrk_elT[a];
    w.elv1_elR         = o.elev_elR[a];
    w.elv1_elT         = o.elev_elT[a];
    w.rud1_elR         = o.rudd_elR[a];
    w.rud1_elT         = o.rudd_elT[a];
    w.fla1_elR         = o.flap_elR[a];
    w.fla1_elT         = o.flap_elT[a];
    for (int e = 0; e < VEH_ELS; ++e) {
      w.el_s[e]      = o.s[a][e];
      w.mac[e]       = o.mac[a][e];
      w.incidence[e] = o.incidence[a][e];
      w.ail1[e]      = o.ail1[a][e];
      w.ail2[e]      = o.ail2[a][e];
      w.spo1[e]      = o.spo1[a][e];
      w.spo2[e]      = o.spo2[a][e];
      w.yawb[e]      = o.yawb[a][e];
      w.sbrk[e]      = o.sbrk[a][e];
      w.slat[e]      = o.slat[a][e];
      w.inc_ail1[e]  = o.inc_ail1[a][e];
      w.inc_ail2[e]  = o.inc_ail2[a][e];
      w.inc_vect[e]  = o.inc_vect[a][e];
      w.inc_trim[e]  = o.inc_trim[a][e];
      w.elv1[e]      = o.elev[a][e];
      w.rud1[e]      = o.rudd[a][e];
      w.fla1[e]      = o.flap[a][e];
      w.inc_elv1[e]  = o.inc_elev[a][e];
      w.inc_rud1[e]  = o.inc_rudd[a][e];
    }
  }

  // 10. Weapon attachments.
  for (int a = 0; a < OLD_WPN_ATT; ++a) {
    veh_watt_struct& t = v.watt[a];
    t.watt_x           = o.x_wpn_att[a];
    t.watt_y           = o.y_wpn_att[a];
    t.watt_z           = o.z_wpn_att[a];
    t.watt_psi         = o.psi_wpn_att[a];
    t.watt_the         = o.the_wpn_att[a];
    t.watt_phi         = o.phi_wpn_att[a];
    t.watt_prt         = o.wpn_att_prt[a];
    t.watt_con         = o.wpn_att_con[a];
  }

  // 11.
  v.gear_door_size = std::max(v.gear_door_size, 1.0f);
  for (veh_wing_struct& w : v.wing) {
    w.chord_piv = 0.25f;
    for (char* name : {w.Rafl0, w.Rafl1, w.Tafl0, w.Tafl1})
      if (!name[0]) TEXT_copy(name, sizeof w.Rafl0, DEFAULT_AIRFOIL);
  }

  // 12. Slats out at every flap detent; the table holds VEH_DETENTS entries, the rest is cut.
  v.slat_dn[0]      = 0.0f;
  const int detents = std::min<int>(o.flap_detents, VEH_DETENTS - 1);
  for (int k = 1; k <= detents; ++k) v.slat_dn[k] = 1.0f;

  // 13.
  set_base_st(p, 1);
}
