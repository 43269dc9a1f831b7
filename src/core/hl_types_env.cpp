// hl_types_env.cpp -- the unit-conversion factors of the constants record.
// Runs: once, in the shell start-up, main thread.
// Writes: con (the factors only).

#include "core/hl_types_env.h"

void set_unit_factors() {
  // Each factor is stored as a float and later ones are derived from the
  // stored floats. Two stored factors combine in float; a literal constant
  // or a reciprocal is worked in double and then stored, which keeps
  // nmtomtrs at exactly 1852 m (float 6076.1155 would give 1852.0001) and so
  // one Earth degree at exactly 111 120 m.
  con.pi   = 3.14159274f;
  con.pim2 = 6.28318548f;
  con.pid2 = 1.57079637f;
  con.R    = 287.0f;
  con.c    = 299792448.0f;
  // The program's own gravity, not the standard 9.80665: every pound-force
  // conversion below follows it (1 lbf = 4.444426 N).
  con.g = 9.79827881f;

  con.lb_per_gallon_prp = 6.0f;
  con.lb_per_gallon_jet = 6.8f;

  con.lbstokgs = 0.453592509f;
  con.kgstolbs = 1.0 / con.lbstokgs;
  con.fttomtrs = 0.3048f;
  con.mtrstoft = 1.0 / con.fttomtrs;
  con.hptowatt = 745.7f;
  con.watttohp = 1.0 / con.hptowatt;
  con.radtodeg = 180.0 / con.pi;
  con.degtorad = 1.0 / con.radtodeg;
  con.ktstofps = 1.68780982f;
  con.fpstokts = 1.0 / con.ktstofps;
  con.ktstomsc = con.ktstofps * con.fttomtrs;
  con.msctokts = 1.0 / con.ktstomsc;
  con.rpmtorsc = con.degtorad * 6.0;  // 360 degrees per turn, 60 s per minute
  con.rsctorpm = 1.0 / con.rpmtorsc;
  con.fpmtomsc = con.fttomtrs / 60.0;
  con.msctofpm = 1.0 / con.fpmtomsc;
  con.nmtomtrs = con.fttomtrs * 6076.1155;  // 1852 m in float
  con.mtrstonm = 1.0 / con.nmtomtrs;
  con.sftosmtr = con.fttomtrs * con.fttomtrs;
  con.smtrtosf = 1.0 / con.sftosmtr;
  con.lbstontn = con.lbstokgs * con.g;
  con.ntntolbs = 1.0 / con.lbstontn;
  con.ftlbtonm = con.lbstontn * con.fttomtrs;
  con.nmtoftlb = 1.0 / con.ftlbtonm;
  // A slug is a pound-force second squared per foot: lbf per (ft/s^2), so
  // slug/ft^3 = g * lb / ft^4.
  con.endtomed = con.g * con.lbstokgs / (con.fttomtrs * con.fttomtrs * con.fttomtrs * con.fttomtrs);
  con.medtoend = 1.0 / con.endtomed;
  con.enptomep = con.lbstontn / con.sftosmtr;
  con.meptoenp = 1.0 / con.enptomep;
  con.enItomtI = con.sftosmtr * con.lbstokgs;
  con.mtltoenl = 1.0 / con.enItomtI;
  con.pasto_hg = 0.000295287435f;
  con.hg_topas = 1.0 / con.pasto_hg;
  con.milto_hg = 0.0295287445f;
  con.hg_tomil = 1.0 / con.milto_hg;
  con.nm_to_sm = 1.15077949f;
  con.sm_to_nm = 1.0 / con.nm_to_sm;
  con.lbhtokgs = con.lbstokgs / 3600.0;
  con.kgstolbh = 1.0 / con.lbhtokgs;
}
