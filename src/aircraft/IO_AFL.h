// IO_AFL.h -- airfoil files: the angle grid of the airfoil tables, reading and
// writing one table, finding a wing slot's airfoils, and the section model
// that fills the tables of older files.
// Runs: at aircraft load, main thread (the shared file streams).
// Reads: veh[p].path, veh[p].name, afl_path, stl.text, con.degtorad.
// Writes: veh[p].afl, inf, ouf.
#pragma once

#include <cstddef>
#include <string>

#include "core/hl_text.h"
#include "core/hl_types_veh.h"

// ---------------------------------------------------------------------------
// The angle grid
// ---------------------------------------------------------------------------
// Row i (0 to AFL_ROWS - 1) of every table holds the coefficient at the
// angle of attack AFL_alpha(i), in degrees: 1-degree rows from -180 to -21
// (rows 0 to 159), 0.1-degree rows from -20 to +20 (rows 160 to 560, row 360
// at 0), 1-degree rows from +21 to +180 (rows 561 to 720). Rows 0 and 720 are
// both the reversed flow.
float AFL_alpha(int row);

// ---------------------------------------------------------------------------
// Airfoil files
// ---------------------------------------------------------------------------
// IO_type 0 reads the airfoil file at 'path' (':' between folders) into table
// [RT][Re] of 'afl', with the per-end t_rat[RT], mach_div[RT] and the shared
// section coefficients; files of versions 700, 650 and 641 carry the table,
// 613 and 363 only the section model, from which the table is generated.
// IO_type 1 writes table [RT][Re] as a version-700 file. Returns the version
// read or written; 0 for a file that opens under none of the versions (the
// record is then unchanged), one that cannot be written, any other IO_type,
// or RT, Re outside 0 and 1. A file of a known version without its 1234 line,
// or with a token that is not a number, ends the program with an alert.
int IO_afl(int IO_type, afl_struct* afl, int RT, int Re, const std::string& path);

// Loads table [RT][Re] of veh[p].afl[en] (p 0 to 9, en the wing slot 0 to
// 55, RT 0 root or 1 tip, Re 0 or 1) from the airfoil file 'foil_name':
// first from the "airfoils" folder beside the aircraft file, then from the
// common folder afl_path. Returns only with a table the flight model can use;
// a file found in neither folder, a table holding a NaN, an infinite or a
// huge value (beyond +-1e10), a negative drag, or a section model with a
// lift slope of 0 ends the program with an alert. A name that climbs out of
// its folder ("..") or starts at the root is not looked up.
void load_foil_for_part(const std::string& foil_name, int p, int en, int RT, int Re);

// The same for a name taken from a fixed field of the design (Rafl0 ...,
// 40 bytes that need not hold a terminator): never read past the field.
template <size_t N>
inline void load_foil_for_part(const char (&foil_field)[N], int p, int en, int RT, int Re) {
  char name[N + 1];
  TEXT_copy(name, foil_field, TEXT_len(foil_field));
  load_foil_for_part(std::string(name), p, en, RT, Re);
}

// ---------------------------------------------------------------------------
// The section model of table [RT][Re] (its clM, clB, almin, almax and the
// shared coefficients), single precision, angles in degrees.
// ---------------------------------------------------------------------------
// Lift coefficient between -20 and +20 degrees (0 outside): linear within
// +-Llinrange, rising to Lstall at almax (dropping by Ldrop1 just beyond),
// mirrored about clB on the negative side.
float ret_cl(float al, afl_struct* afl, int RT, int Re);
// Drag coefficient: Dmin where the lift is DminCL, Dal10 at 10 degrees, less
// the low-drag bucket when Bwidth, Bdepth and Bpower are all above 0.
float ret_cd(float al, afl_struct* afl, int RT, int Re);
// Moment coefficient between -20 and +20 degrees: the broken line through
// (-20, cm1), (cmal2, cm2), (cmal3, cm3), (20, cm4); 0 outside.
float ret_cm(float al, afl_struct* afl);

// Fills all rows of cl, cd, cm [RT][Re] from the section model, joined to the
// post-stall, flat-plate and reversed-flow curves over the rest of the
// circle. A row that comes out NaN, infinite or beyond +-1e10 (a model that
// divides by zero: clM 0, almin -20 or -Llinrange, almax Llinrange or 20)
// ends the program with an alert.
void gen_cl_cd_cm(afl_struct* afl, int RT, int Re);
