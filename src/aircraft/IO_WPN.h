// IO_WPN.h -- the weapon file: reading one weapon into an attachment of an aircraft slot (the
// current version 800 and the older version 1), finding the file, and writing a weapon.
// Runs: main thread, at aircraft load and from the weight-and-weapons screen.
// Reads: veh[p].path, wpn_path, con.  Writes: veh[p].wpn[en], old_wpn, rev_inf_bin, cyc (the
// report of a weapon of slot 0), xer (refused names and files).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// [SECTION] The older weapon record
// A version-1 weapon file: the 5-byte header, then this record (13,880 bytes). Read only, and
// converted into the current weapon record by wpn_001_to_800.
struct OLD_wpn_struct {
  int32_t type;
  int32_t free_flyer;
  int32_t action_mode;
  float   x_wpn_att;                    // body position x (becomes part.part_x)
  float   y_wpn_att;                    // body position y (becomes part.part_y)
  float   z_wpn_att;                    // body position z (becomes part.part_z)
  float   cgY;
  float   cgZ;
  float   las_range;
  float   conv_range;
  float   bul_rounds_per_sec;
  float   bul_rounds;
  float   bul_muzzle_speed;
  float   bul_area;
  float   added_mass;
  float   total_weapon_mass_max;
  float   fuel_warhead_mass_max;
  int32_t warhead_type;
  float   mis_drag_co;                  // drag coefficient (becomes part.cd)
  float   mis_drag_chute_S;
  float   mis_fin_z[4];
  float   mis_fin_cr[4];
  float   mis_fin_ct[4];
  float   mis_fin_semilen[4];
  float   mis_fin_sweep[4];
  float   mis_fin_conrat[4];
  float   mis_fin_steer[4];
  float   mis_fin_dihed[4][2];
  char    mis_afl[4][40];
  float   mis_thrust[3];
  float   mis_duration[3];
  float   mis_cone_width;
  float   mis_crat_per_deg_bore;
  float   mis_crat_per_degpersec_bore;
  float   mis_crat_per_degpersec;
  float   gun_del_psi_deg_max;
  float   gun_del_the_deg_max;
  float   psi_con, the_con, phi_con;    // run-time state, not taken over
  float   psi_acf, the_acf, phi_acf;
  float   psi_wrl, the_wrl, phi_wrl;
  float   s_frn, s_sid, s_top;
  float   aero_x_os, aero_y_os, aero_z_os;  // not taken over
  float   Jxx_unitmass, Jyy_unitmass, Jzz_unitmass;
  int32_t i, j;                         // not taken over
  int32_t target_index;
  float   targ_lat, targ_lon, targ_h;
  float   del_psi, del_the;
  float   rudd_rat, elev_rat;
  float   V_msc, AV_msc;
  float   dist_targ, dist_point, time_point;
  float   sin_the, cos_the, sin_psi, cos_psi, sin_phi, cos_phi;
  float   fx_axis, fy_axis, fz_axis;
  float   vx, vy, vz;
  float   x, y, z;
  float   L, M, N;
  float   Prad, Qrad, Rrad;
  float   q[4];
  float   next_bull_time;
  float   total_weapon_mass_now;
  float   fuel_warhead_mass_now;
  float   impact_time;
  float   chute_vector_wrl[3];
  float   xflt_overflow[966];
  int32_t xint_overflow[1000];
  char    xchr_overflow[1000];
  float   part_r;                       // body radius (becomes part.part_r)
  float   body_x[20][18];               // [section][point] body surface (becomes part.geo_xyz)
  float   body_y[20][18];
  float   body_z[20][18];
};
static_assert(sizeof(OLD_wpn_struct) == 13880, "OLD_wpn_struct: size");
static_assert(offsetof(OLD_wpn_struct, x_wpn_att) == 12 && offsetof(OLD_wpn_struct, warhead_type) == 68 &&
                  offsetof(OLD_wpn_struct, mis_drag_co) == 72 && offsetof(OLD_wpn_struct, mis_afl) == 224 &&
                  offsetof(OLD_wpn_struct, mis_thrust) == 384 && offsetof(OLD_wpn_struct, aero_x_os) == 480 &&
                  offsetof(OLD_wpn_struct, Jxx_unitmass) == 492 && offsetof(OLD_wpn_struct, i) == 504 &&
                  offsetof(OLD_wpn_struct, target_index) == 512 && offsetof(OLD_wpn_struct, q) == 648 &&
                  offsetof(OLD_wpn_struct, next_bull_time) == 664 && offsetof(OLD_wpn_struct, chute_vector_wrl) == 680 &&
                  offsetof(OLD_wpn_struct, xflt_overflow) == 692 && offsetof(OLD_wpn_struct, xint_overflow) == 4556 &&
                  offsetof(OLD_wpn_struct, xchr_overflow) == 8556 && offsetof(OLD_wpn_struct, part_r) == 9556 &&
                  offsetof(OLD_wpn_struct, body_x) == 9560 && offsetof(OLD_wpn_struct, body_y) == 11000 &&
                  offsetof(OLD_wpn_struct, body_z) == 12440,
              "OLD_wpn_struct: offsets of the version-1 file");

// The older record last read; wpn_OBO_to_LBO and wpn_001_to_800 work on it.
extern OLD_wpn_struct old_wpn;

// [SECTION] Reading and writing
// Reads (IO_type 0) weapon file 'file' into veh[p].wpn[en] (attachment en, 0 to 24). With use_path
// 0 the file is found by get_wpn_path (and 'file' must be a plain relative name: one that is not
// is refused with a log line); with use_path 1 'path' is used as it stands. A file read is 1:
// the record is cleared, filled from the file, converted to SI about the weapon's centre of
// gravity and measured (areas and inertia, except type 3), and for slot 0 reported to cyc. No
// file, or neither version: 0 and type 0. A file with a float that is not finite or not below
// ACFB_FLOAT_LIMIT in size (acf_body.h) is not taken: one log line names it and the field, the
// record is cleared, 0 and type 0. Either way action_mode becomes 0 and free_flyer 0 for
// types 1 to 4, 1 otherwise.
// IO_type 1 writes the record as it stands at 'path' (version 800) and returns 0.
int IO_wpn(int IO_type, int p, int en, const std::string& file, std::string path, int use_path);

// The weapon file 'name' for slot p: the aircraft's own "Weapons:" folder when the file there opens
// as version 1 or 800, else the common weapons folder (not checked).
void get_wpn_path(int p, const std::string& name, std::string* path);

// Reads a version-1 file at 'path' into old_wpn and converts it into veh[p].wpn[en]; 1 when read,
// 0 (nothing changed) otherwise.
int OLD_IO_wpn(const std::string& path, int p, int en);

// Reverses every 4-byte word of old_wpn, then the 4-byte groups of its fin airfoil names again,
// all but the last group of the 160-byte block.
void wpn_OBO_to_LBO();

// Fills veh[p].wpn[en] from old_wpn: the fields both records have, the body from the older
// record's body arrays and position, the body's section counts and texture rectangle. Every
// other field keeps its value.
void wpn_001_to_800(int p, int en);

