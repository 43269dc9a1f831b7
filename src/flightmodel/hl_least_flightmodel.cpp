// hl_least_flightmodel.cpp -- the ground-effect height the propulsion asks
// for, until the ground-effect model provides it.
// Runs: main thread. Reads veh[0], flt[0].

#include "flightmodel/hl_least_flightmodel.h"

#include "core/hl_types.h"
#include "core/hl_types_flt.h"
#include "core/hl_types_veh.h"
#include "flightmodel/FLTUTIL.h"

float ret_ge_hgt_mtrs(int en) {
  if (en < 0 || en >= FLT_WING_COUNT) return 0.0f;
  const veh_struct& v = veh[0];
  const flt_struct& f = flt[0];
  float             X, Y, Z;
  if (en < VEH_ENGN) {
    const flt_engn_struct& fe = f.engn[en];
    if (!(fe.vert_disc_cyclic > 45.0f && flt_abs(fe.side_disc_cyclic) < 45.0f)) return 0.0f;
    X = v.part[en].part_x;
    Y = v.part[en].part_y;
    Z = v.part[en].part_z;
  } else {
    const veh_wing_struct& vw = v.wing[en];
    if (!(flt_abs(vw.dihednow) < 45.0f)) return 0.0f;
    const flt_wing_struct& fw = f.wing[en];
    const float            s  = (float)vw.els * 0.5f * vw.element_len;
    X                         = v.part[en].part_x + vw.lat_sign * fw.cos_act_dihed * s * fw.cos_act_sweep;
    Y                         = v.part[en].part_y + fw.sin_act_dihed * s * fw.cos_act_sweep;
    Z                         = v.part[en].part_z + s * fw.sin_act_sweep;
  }
  return (Y * f.cos_phi - X * f.sin_phi) * f.cos_the - Z * f.sin_the + (float)f.dob_y - f.terrain_y_cg;
}
