// TolvHost_aircraft.cpp -- host callbacks of the plug-in manager's table for
// the aircraft slots: drawing a slot's model where and as a plug-in says
// (slot 14), loading and naming a slot's aircraft file (15, 16), the count
// of aircraft (17) and restarting the user's flight (32).
// Runs: main thread, inside the manager's calls; TolvDrawPlane inside the
// frame's drawing with the GL context current (a plug-in's draw callback).
// Reads and writes: flt[p], veh[p] (the drawing puts back everything but
// the propeller angles and the part deflections), stg.num_acf.

#include <cmath>
#include <cstring>

#include "aircraft/INITPLN.h"
#include "core/hl_gl.h"
#include "core/hl_string.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "models/pln_movecons.h"
#include "models/pln_plot.h"
#include "pluginhost/TolvCallbacks.h"
#include "shell/hl_mnw.h"
#include "sim/init_flt.h"

namespace {

constexpr int kSlots = 10;  // aircraft slots 0-9

bool SlotValid(int32_t p) { return p >= 0 && p < kSlots; }

// Writes a new value into a variable for the length of a scope and puts the
// old one back when the scope ends; swaps made in one scope are undone in
// the reverse order of their making. Never copied.
template <class T>
class StSwapValue {
 public:
  StSwapValue(T& var, T value) : mVar(var), mData(var) { mVar = value; }
  ~StSwapValue() { mVar = mData; }
  StSwapValue(const StSwapValue&)            = delete;
  StSwapValue& operator=(const StSwapValue&) = delete;

 private:
  T& mVar;
  T  mData;
};

// The propeller speed the drawing shows, rad/s: above the 15 rad/s at which
// the drawing stops showing blades turning and shows the disc.
constexpr float kDrawnPropRadPerSec = 20.0f;
// The turn a frame shows for a disc, degrees per second.
constexpr float kDiscDegPerSec = 180.0f;

// Brings a propeller angle into 0..360 as adding or taking 360 at a time
// does; a huge angle takes the remainder at once and a non-finite one
// becomes 0.
float WrapPropAngle(float a) {
  if (!std::isfinite(a)) return 0.0f;
  if (a < -720.0f || a > 1080.0f) {
    a = std::fmod(a, 360.0f);
    if (a < 0.0f) a += 360.0f;
    return a;
  }
  while (a < 0.0f) a += 360.0f;
  while (a > 360.0f) a -= 360.0f;
  return a;
}

// A plug-in's appearance record over the defaults: the first structSize
// bytes (0..44) of the caller's record.
VREKPlaneDrawState_t StateCopy(const VREKPlaneDrawState_t* state) {
  VREKPlaneDrawState_t copy{};
  copy.structSize = sizeof(VREKPlaneDrawState_t);
  copy.thrust     = 0.3f;
  if (!state) return copy;
  int32_t n = state->structSize;
  if (n < 0) n = 0;
  if (n > static_cast<int32_t>(sizeof copy)) n = sizeof copy;
  std::memcpy(&copy, state, static_cast<size_t>(n));
  return copy;
}

}  // namespace

void TolvDrawPlane(int32_t p, float x, float y, float z, float pitch, float roll, float heading, int32_t full,
                   VREKPlaneDrawState_t* state) {
  if (!SlotValid(p)) return;
  const VREKPlaneDrawState_t s = StateCopy(state);
  flt_struct&                f = flt[p];
  veh_struct&                v = veh[p];

  StSwapValue<float>  sx(f.dat_x, x), sy(f.dat_y, y), sz(f.dat_z, z);
  StSwapValue<double> dx(f.dob_x, x), dy(f.dob_y, y), dz(f.dob_z, z);
  StSwapValue<float>  sthe(f.the, pitch), sphi(f.phi, roll), spsi(f.psi, heading);
  StSwapValue<float>  g0(v.gear[0].dep_rat, s.gearPosition), g1(v.gear[1].dep_rat, s.gearPosition),
      g2(v.gear[2].dep_rat, s.gearPosition), g3(v.gear[3].dep_rat, s.gearPosition),
      g4(v.gear[4].dep_rat, s.gearPosition);
  StSwapValue<float> sfla(f.fla1_rat, s.flapRatio);
  StSwapValue<float> sspo(v.spo1_up, s.spoilerRatio);
  StSwapValue<float> ssbr(f.sbrk_rat, s.speedBrakeRatio);
  StSwapValue<float> sslt(f.slat_rat, s.slatRatio);
  StSwapValue<float> sswp(f.swdi_rat, s.wingSweep);
  StSwapValue<float> sptc(f.FC_ptch, s.yolkPitch), srol(f.FC_roll, s.yolkRoll), shdg(f.FC_hdng, s.yolkHeading);
  StSwapValue<float> t0(f.engn[0].thro_ref, s.thrust), t1(f.engn[1].thro_ref, s.thrust),
      t2(f.engn[2].thro_ref, s.thrust), t3(f.engn[3].thro_ref, s.thrust), t4(f.engn[4].thro_ref, s.thrust),
      t5(f.engn[5].thro_ref, s.thrust), t6(f.engn[6].thro_ref, s.thrust), t7(f.engn[7].thro_ref, s.thrust);
  StSwapValue<float> r0(f.engn[0].tacrad_PROP, kDrawnPropRadPerSec), r1(f.engn[1].tacrad_PROP, kDrawnPropRadPerSec),
      r2(f.engn[2].tacrad_PROP, kDrawnPropRadPerSec), r3(f.engn[3].tacrad_PROP, kDrawnPropRadPerSec),
      r4(f.engn[4].tacrad_PROP, kDrawnPropRadPerSec), r5(f.engn[5].tacrad_PROP, kDrawnPropRadPerSec),
      r6(f.engn[6].tacrad_PROP, kDrawnPropRadPerSec), r7(f.engn[7].tacrad_PROP, kDrawnPropRadPerSec);
  StSwapValue<int32_t> lnav(f.nav_lite, 1), lbea(f.bea_lite, 1), lstr(f.str_lite, 1), llan(f.lan_lite, 1),
      ltax(f.tax_lite, 1);

  // The propellers turn on (not undone): blades below 15 rad/s, the disc
  // above, which the swapped speed always is.
  for (int e = 0; e < 8; e++) {
    const float w = f.engn[e].tacrad_PROP;
    const float a = w < 15.0f ? w * con.radtodeg : kDiscDegPerSec;
    f.engn[e].prop_ang_deg = WrapPropAngle(f.engn[e].prop_ang_deg - mnw.prd_FM * a * v.engn[e].prop_dir);
  }
  update_def_angles(p);

  if (full == 0) {
    // The lights alone: plot_plane_3D places the aircraft itself in this
    // mode, so the current frame's placement is taken out first.
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glRotatef(roll, 0.0f, 0.0f, 1.0f);
    glRotatef(pitch, -1.0f, 0.0f, 0.0f);
    glRotatef(heading, 0.0f, 1.0f, 0.0f);
    glTranslatef(-x, -y, -z);
    plot_plane_3D(p, 0);
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
  } else {
    plot_plane_3D(p, 2);
  }
}

void TolvLoadPlane(int32_t p, const char* path, const char* fileName) {
  if (!SlotValid(p)) return;
  if (!path) path = "";
  if (!fileName) fileName = "";
  // The slot's fields hold 499 characters: a longer text would end the
  // program in the guarded copy, so the load is refused instead.
  if (std::strlen(path) >= C_TO_C_FIELD || std::strlen(fileName) >= C_TO_C_FIELD) {
    xer << "TolvLoadPlane: aircraft path or file name of 500 characters or more refused for slot " << p << '\n';
    xer.flush();
    return;
  }
  C_to_C(path, veh[p].path);
  C_to_C(fileName, veh[p].name);
  load_plane(p, 0);
  if (p == 0) MACIBM_update_back_texes();
}

void TolvGetPlaneName(int32_t p, char* path, char* fileName) {
  if (!SlotValid(p)) return;
  if (path) std::memcpy(path, veh[p].path, C_TO_C_FIELD);
  if (fileName) std::memcpy(fileName, veh[p].name, C_TO_C_FIELD);
}

int32_t TolvCountPlanes() { return stg.num_acf; }

void TolvReinitFlight(int32_t start, int32_t placement) { init_flt_0(start, placement); }
