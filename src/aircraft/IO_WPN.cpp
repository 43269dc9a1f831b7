// IO_WPN.cpp -- the weapon file: finding it, reading the current and the older version into an
// attachment's weapon record, converting it to SI about the weapon's centre of gravity, measuring
// its body, the report of a weapon of the user's aircraft, and writing a record.
// Runs: main thread, at aircraft load and from the weight-and-weapons screen.
// Reads: veh[p].path, app_path, wpn_path, con.  Writes: veh[p].wpn[en] (and notes aircraft p's held
// weapon slots after a read), old_wpn, rev_inf_bin, ouf, cyc, xer.
//
// Both versions are mapped once and their header checked in place; an 'a' record is copied and its
// words reversed before the field reader sees it, and its fin airfoil names reversed back.

#include "aircraft/IO_WPN.h"

#include <bit>
#include <cmath>
#include <algorithm>
#include <cstring>
#include <iomanip>
#include <sstream>
#include <utility>
#include <vector>

#include "aircraft/INITPLN.h"
#include "core/IO_UTILS.h"
#include "core/acf_body.h"
#include "core/hl_text.h"
#include "core/hl_types.h"
#include "core/mem_map.h"
#include "core/hl_alert.h"
#include "flightmodel/hl_inline.h"

static_assert(std::endian::native == std::endian::little, "the older record is taken as a block");

constexpr int    WPN_VERSION     = 800;
constexpr int    WPN_VERSION_OLD = 1;
constexpr size_t WPN_HEADER      = 5;    // 'i' or 'a', then the int32 version
constexpr size_t AFL_REV_BYTES   = 156;  // fin airfoil names restored after a word reversal: all but the last group

OLD_wpn_struct old_wpn;

static bool wpn_slot_ok(int p, int en, const char* who) {
  if (p >= 0 && p < VEH_SLOTS && en >= 0 && en < VEH_WPN && (size_t)en < veh[p].wpn.size()) return true;
  __MACIBM_alert(0, std::string(who) + ": weapon " + std::to_string(en) + " of aircraft slot " + std::to_string(p) +
                        " out of range",
                 "", "", "", ALERT_FATAL, "IO_WPN", __LINE__);
  return false;
}

static void wpn_reverse_words(uint8_t* b, size_t n) {
  for (size_t i = 0; i + 4 <= n; i += 4) {
    std::swap(b[i], b[i + 3]);
    std::swap(b[i + 1], b[i + 2]);
  }
}

// The file at 'path' when its header is that of a weapon file of 'version'; sets rev_inf_bin.
// Null begin when it is not.
// A weapon file holds the header and one record (WPNB_SIZE bytes now, the
// older record less); 64 times that is room for any file a weapon tool
// writes, and a larger one is refused from its size before it is mapped.
constexpr size_t WPN_MAX_FILE_BYTES = 64 * (WPN_HEADER + WPNB_SIZE);

struct WpnFile {
  unsigned char* begin = nullptr;
  TolvMappedFile file;
  size_t         body  = 0;  // bytes after the header

  WpnFile(const std::string& path, const char* version)
      : file(path.empty() ? nullptr : SYS_map_path(path.c_str()).c_str(), &begin, WPN_MAX_FILE_BYTES) {
    if (file.too_large()) IO_log_too_large("IO_wpn", path, (long long)file.too_large(), (long long)WPN_MAX_FILE_BYTES);
    if (!begin) return;
    int c_use = 0, c_max = 0;
    if (!MAP_check_file(FTYPE_WPN, &file, begin, &c_use, &c_max, version)) {
      begin = nullptr;
      return;
    }
    body = file.size() - WPN_HEADER;
  }
  const uint8_t* data() const { return begin + WPN_HEADER; }
};

// [SECTION] Finding the file

void get_wpn_path(int p, const std::string& name, std::string* path) {
  if (p < 0 || p >= VEH_SLOTS) {
    *path = wpn_path + name;
    return;
  }
  // The aircraft's folder: up to its last separator after the first character.
  const std::string acf(veh[p].path, TEXT_len(veh[p].path));
  size_t            cut = 0;
  for (size_t i = acf.size(); i-- > 1;)
    if (acf[i] == '/' || acf[i] == ':' || acf[i] == '\\') {
      cut = i + 1;
      break;
    }
  const std::string own = acf.substr(0, cut) + "Weapons:" + name;
  if (WpnFile(own, "1").begin || WpnFile(own, "800").begin) {
    *path = own;
    return;
  }
  *path = wpn_path + name;
}

// [SECTION] The older version

void wpn_OBO_to_LBO() {
  uint8_t* b = reinterpret_cast<uint8_t*>(&old_wpn);
  wpn_reverse_words(b, sizeof old_wpn);
  wpn_reverse_words(reinterpret_cast<uint8_t*>(old_wpn.mis_afl), AFL_REV_BYTES);
}

// A fin airfoil name, at most its field's size less one, copied up to its first zero.
static void copy_afl(char (&dst)[40], const char (&src)[40]) {
  const size_t n = TEXT_len(src);
  TEXT_copy(dst, src, n < sizeof dst ? n : sizeof dst - 1);
}

void wpn_001_to_800(int p, int en) {
  if (!wpn_slot_ok(p, en, "wpn_001_to_800")) return;
  wpn_struct&           w = veh[p].wpn[en];
  const OLD_wpn_struct& o = old_wpn;
  w.type                  = o.type;
  w.free_flyer            = o.free_flyer;
  w.action_mode           = o.action_mode;
  w.cgY                   = o.cgY;
  w.cgZ                   = o.cgZ;
  w.las_range             = o.las_range;
  w.conv_range            = o.conv_range;
  w.bul_rounds_per_sec    = o.bul_rounds_per_sec;
  w.bul_rounds            = o.bul_rounds;
  w.bul_muzzle_speed      = o.bul_muzzle_speed;
  w.bul_area              = o.bul_area;
  w.added_mass            = o.added_mass;
  w.total_weapon_mass_max = o.total_weapon_mass_max;
  w.fuel_warhead_mass_max = o.fuel_warhead_mass_max;
  w.warhead_type          = o.warhead_type;
  w.mis_drag_chute_S      = o.mis_drag_chute_S;
  w.mis_cone_width        = o.mis_cone_width;
  w.mis_crat_per_deg_bore = o.mis_crat_per_deg_bore;
  w.mis_crat_per_degpersec_bore = o.mis_crat_per_degpersec_bore;
  w.mis_crat_per_degpersec      = o.mis_crat_per_degpersec;
  w.gun_del_psi_deg_max         = o.gun_del_psi_deg_max;
  w.gun_del_the_deg_max         = o.gun_del_the_deg_max;
  for (int s = 0; s < 3; ++s) {
    w.mis_thrust[s]   = o.mis_thrust[s];
    w.mis_duration[s] = o.mis_duration[s];
  }
  for (int f = 0; f < 4; ++f) {
    copy_afl(w.mis_afl[f], o.mis_afl[f]);
    w.mis_fin_z[f]        = o.mis_fin_z[f];
    w.mis_fin_cr[f]       = o.mis_fin_cr[f];
    w.mis_fin_ct[f]       = o.mis_fin_ct[f];
    w.mis_fin_semilen[f]  = o.mis_fin_semilen[f];
    w.mis_fin_sweep[f]    = o.mis_fin_sweep[f];
    w.mis_fin_conrat[f]   = o.mis_fin_conrat[f];
    w.mis_fin_steer[f]    = o.mis_fin_steer[f];
    w.mis_fin_dihed[f][0] = o.mis_fin_dihed[f][0];
    w.mis_fin_dihed[f][1] = o.mis_fin_dihed[f][1];
  }

  veh_part_struct& b = w.part;
  b.part_x           = o.x_wpn_att;
  b.part_y           = o.y_wpn_att;
  b.part_z           = o.z_wpn_att;
  b.cd               = o.mis_drag_co;
  b.part_r           = o.part_r;
  for (int s = 0; s < 20; ++s)
    for (int r = 0; r < 18; ++r) {
      b.geo_xyz[s][r][0] = o.body_x[s][r];
      b.geo_xyz[s][r][1] = o.body_y[s][r];
      b.geo_xyz[s][r][2] = o.body_z[s][r];
    }
  b.s_dim  = 12;
  b.r_dim  = 18;
  b.top_s1 = 0.0f;
  b.top_s2 = 0.5078125f;
  b.top_t1 = 0.5f;
  b.top_t2 = 1.0f;
  b.bot_s1 = 0.0f;
  b.bot_s2 = 0.5078125f;
  b.bot_t1 = 0.0f;
  b.bot_t2 = 0.5f;
}

// Takes a mapped version-1 file into old_wpn and converts it.
static void read_wpn_001(const WpnFile& f, int p, int en) {
  // A short file fills what it holds; the rest of the older record is 0.
  std::memset(&old_wpn, 0, sizeof old_wpn);
  std::memcpy(&old_wpn, f.data(), f.body < sizeof old_wpn ? f.body : sizeof old_wpn);
  if (rev_inf_bin) wpn_OBO_to_LBO();
  wpn_001_to_800(p, en);
}

int OLD_IO_wpn(const std::string& path, int p, int en) {
  if (!wpn_slot_ok(p, en, "OLD_IO_wpn")) return 0;
  WpnFile f(path, "1");
  if (!f.begin) return 0;
  read_wpn_001(f, p, en);
  return 1;
}

// [SECTION] The current version

// Reads a mapped version-800 file into the cleared record.
static void read_wpn_800(const WpnFile& f, wpn_struct& w) {
  if (rev_inf_bin) {
    std::vector<uint8_t> swapped(f.data(), f.data() + (f.body < WPNB_SIZE ? f.body : WPNB_SIZE));
    wpn_reverse_words(swapped.data(), swapped.size());
    WPNB_read(w, swapped.data(), swapped.size());
    wpn_reverse_words(reinterpret_cast<uint8_t*>(w.mis_afl), AFL_REV_BYTES);
  } else {
    WPNB_read(w, f.data(), f.body);
  }
}

// The file's English units to SI, with every length about the weapon's centre of gravity.
static void convert_wpn(wpn_struct& w) {
  veh_part_struct& b = w.part;
  // A bomb-like store (type 3) balances at its body's position.
  if (w.type == 3) {
    w.cgY = b.part_y;
    w.cgZ = b.part_z;
  }
  w.cgY *= con.fttomtrs;
  w.cgZ *= con.fttomtrs;
  b.part_x *= con.fttomtrs;
  b.part_y *= con.fttomtrs;
  b.part_y -= w.cgY;
  b.part_z *= con.fttomtrs;
  b.part_z -= w.cgZ;
  w.las_range *= con.fttomtrs;
  w.conv_range *= con.fttomtrs;
  w.bul_muzzle_speed *= con.fpmtomsc * 60.0f;
  w.bul_area *= con.sftosmtr / 144.0f;
  w.added_mass *= con.lbstokgs;
  w.total_weapon_mass_max *= con.lbstokgs;
  w.fuel_warhead_mass_max *= con.lbstokgs;
  w.total_weapon_mass_now = w.total_weapon_mass_max;
  w.fuel_warhead_mass_now = w.fuel_warhead_mass_max;
  w.mis_drag_chute_S *= con.sftosmtr;
  for (float& t : w.mis_thrust) t *= con.lbstontn;
  for (int f = 0; f < 4; ++f) {
    w.mis_fin_z[f] = w.mis_fin_z[f] * con.fttomtrs - w.cgZ;
    w.mis_fin_cr[f] *= con.fttomtrs;
    w.mis_fin_ct[f] *= con.fttomtrs;
    w.mis_fin_semilen[f] *= con.fttomtrs;
  }
  for (auto& section : b.geo_xyz)
    for (float(&pt)[3] : section) {
      pt[0] = pt[0] * con.fttomtrs;
      pt[1] = pt[1] * con.fttomtrs - w.cgY;
      pt[2] = pt[2] * con.fttomtrs - w.cgZ;
    }
}

// Areas, centroid and radii of gyration of the weapon's body; a body without wetted area has
// no inertia.
static void measure_wpn(int p, int en, wpn_struct& w) {
  w.Jxx_unitmass = w.Jyy_unitmass = w.Jzz_unitmass = 0.0f;
  if (w.type == 3) return;
  // The file may hold areas of an earlier measure: this one starts from 0.
  w.s_frn = w.s_sid = w.s_top = 0.0f;
  float swet_tot              = 0.0f;
  get_MI_S_body(p, en, 1, 0.0f, 0.0f, 0.0f, &w.s_frn, &w.s_sid, &w.s_top, &w.part.aero_x_os, &w.part.aero_y_os,
                &w.part.aero_z_os, &swet_tot, &w.Jxx_unitmass, &w.Jyy_unitmass, &w.Jzz_unitmass);
  if (swet_tot > 0.0f) {
    w.Jxx_unitmass /= swet_tot;
    w.Jyy_unitmass /= swet_tot;
    w.Jzz_unitmass /= swet_tot;
  } else {
    w.Jxx_unitmass = w.Jyy_unitmass = w.Jzz_unitmass = 0.0f;
  }
}

static void report_wpn(const std::string& path, const wpn_struct& w) {
  const std::string rule(100, '\xA5');
  const auto        num = [](int width, int decimals, float v) {
    cyc << std::fixed << std::setw(width) << std::setprecision(decimals) << v;
  };
  cyc << "\n" << rule << "\n";
  cyc << "Weaapon " << path << ":\n";
  cyc << rule << "\n";
  cyc << "The frontal area                is ";
  num(8, 3, w.s_frn);
  cyc << " square meters.\n";
  cyc << "The side area                   is ";
  num(8, 3, w.s_sid);
  cyc << " square meters.\n";
  cyc << "The top area                    is ";
  num(8, 3, w.s_top);
  cyc << " square meters.\n";
  cyc << "The longitudinal centroid       is ";
  num(8, 3, w.part.aero_z_os);
  cyc << " meters from the CG OF THE WEAPON.\n";
  cyc << "The lateral      centroid       is ";
  num(8, 3, w.part.aero_x_os);
  cyc << " meters from the CG OF THE WEAPON.\n";
  cyc << "The vertical     centroid       is ";
  num(8, 3, w.part.aero_y_os);
  cyc << " meters from the CG OF THE WEAPON.\n";
  cyc << "The radius of gyration in roll  is ";
  num(7, 2, std::sqrt(w.Jzz_unitmass));
  cyc << " meters.\n";
  cyc << "The radius of gyration in pitch is ";
  num(7, 2, std::sqrt(w.Jxx_unitmass));
  cyc << " meters.\n";
  cyc << "The radius of gyration in yaw   is ";
  num(7, 2, std::sqrt(w.Jyy_unitmass));
  cyc << " meters.\n\n";
}

// What every read and write leaves: released by no one, flying free unless a gun or a store.
static void set_release_state(wpn_struct& w) {
  w.action_mode = 0;
  w.free_flyer  = (w.type >= 1 && w.type <= 4) ? 0 : 1;
}

static int read_wpn(int p, int en, const std::string& file, std::string path, int use_path) {
  wpn_struct& w = veh[p].wpn[en];
  if (!use_path) {
    // Names come from the aircraft file: plain names below the weapons folders only.
    char err[200];
    if (!IO_check_rel_path(wpn_path.c_str(), file.c_str(), err, sizeof err)) {
      xer << "IO_wpn: weapon name \"" << file << "\" of " << veh[p].path << " refused: " << err << "\n";
      xer.flush();
      w.type = 0;
      set_release_state(w);
      return 0;
    }
    get_wpn_path(p, file, &path);
  }

  // A short file, and the older version, fill only what they hold: the weapon that was here
  // before must not show through, so a file found starts from a cleared record.
  int retval = 0;
  if (WpnFile f(path, "800"); f.begin) {
    std::memset(&w, 0, sizeof w);
    read_wpn_800(f, w);
    retval = 1;
  } else if (WpnFile f1(path, "1"); f1.begin) {
    std::memset(&w, 0, sizeof w);
    read_wpn_001(f1, p, en);
    retval = 1;
  }

  // Every float finite and of a size a weapon can have, before any arithmetic on it: refused as
  // a missing file is, so the attachment carries no weapon.
  if (retval) {
    const std::string bad = WPNB_bad_float(w);
    if (!bad.empty()) {
      std::ostringstream limit;
      limit << ACFB_FLOAT_LIMIT;
      xer << "IO_wpn: the weapon file " << path << " was not loaded: its field " << bad
          << " is not a finite value of size below " << limit.str() << ".\n";
      xer.flush();
      std::memset(&w, 0, sizeof w);
      retval = 0;
    }
  }

  if (retval) {
    // The body's counts index its section arrays: never past them.
    w.part.s_dim = std::clamp(w.part.s_dim, 0, (int32_t)VEH_SECTIONS);
    w.part.r_dim = std::clamp(w.part.r_dim, 0, (int32_t)VEH_SECT_PTS);
    convert_wpn(w);
    measure_wpn(p, en, w);
    if (w.type != 3 && p == 0) report_wpn(path, w);
  } else {
    w.type = 0;
  }
  set_release_state(w);
  return retval;
}

static int write_wpn(int p, int en, const std::string& path) {
  wpn_struct& w = veh[p].wpn[en];
  if (ouf_open(path, FTYPE_WPN, WPN_VERSION)) {
    std::vector<uint8_t> rec;
    WPNB_write(w, rec);
    ouf.write(reinterpret_cast<const char*>(rec.data()), (std::streamsize)rec.size());
    ouf.close();
  }
  set_release_state(w);
  return 0;
}

int IO_wpn(int IO_type, int p, int en, const std::string& file, std::string path, int use_path) {
  if (!wpn_slot_ok(p, en, "IO_wpn")) return 0;
  static_assert(WPN_VERSION == 800 && WPN_VERSION_OLD == 1, "header versions as text");
  if (IO_type == 0) {
    const int read = read_wpn(p, en, file, std::move(path), use_path);
    wpn_slots_note(p);
    return read;
  }
  if (IO_type == 1) return write_wpn(p, en, path);
  return 0;
}
