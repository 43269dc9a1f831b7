// pilot.cpp -- the fidelity tests' pilot (see pilot.h).

#include "pilot.h"

#include <algorithm>
#include <cmath>

#include "aircraft/FUNCT.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "screens/hl_dataout.h"

namespace fidelity {

namespace {

// The groups read each frame.
constexpr int kGroups[] = {dg::TIME, dg::SPEED, dg::MACH, dg::ATMO, dg::ATT, dg::AOA, dg::POS, dg::XYZ, dg::MIXT,
                           dg::HP,   dg::RPM,   dg::N1,   dg::WT,   dg::LD,  dg::PROP, dg::GEAR, dg::COEF};

float clampf(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }

}  // namespace

// Each group as the data output sends it: the frame's "DATA" records.
void Groups::read() {
  int n = 0;
  for (int g : kGroups) in_out_dat(1, g, n++);
  n = 0;
  for (int g : kGroups) {
    const data_struct& r = net_data[n++];
    for (int c = 0; c < DAT_CELLS; c++) v_[g][c] = r.data[c];
  }
}

void Pilot::reset_loops() {
  have_prev_ = false;
  the_i_ = spd_i_ = alt_i_ = yaw_i_ = roll_i_ = 0.0f;
  pwr_i_                            = throttle;
  vs_f_                             = 0.0f;
}

void Pilot::set_mixture(float m) {
  for (int e = 0; e < veh[0].num_engines && e < 8; e++) set_mixt(e, m);
}
void Pilot::set_flaps(float r) { flt[0].handle_rat_req = clampf(r, 0.0f, 1.0f); }
void Pilot::set_brakes(float r) { stg.parkbrake = r; }

void Pilot::fly_frame() {
  now_.read();
  const float dt  = h_.frame_s;
  const float the = value(dg::ATT, 1), phi = value(dg::ATT, 2), psi = value(dg::ATT, 3);
  const float ele = value(dg::POS, 3);
  if (!have_prev_) {
    prev_the_ = the, prev_phi_ = phi, prev_ele_ = ele, prev_psi_ = psi;
    spd_i_ = alt_i_ = the;
    have_prev_      = true;
  }
  const float q  = (the - prev_the_) / dt;              // deg/s
  const float p  = wrap180(phi - prev_phi_) / dt;       // deg/s
  const float vs = (ele - prev_ele_) / dt * 60.0f;      // fpm
  vs_f_ += (vs - vs_f_) * std::min(1.0f, dt / 1.0f);  // a second's smoothing
  prev_the_ = the, prev_phi_ = phi, prev_ele_ = ele;

  // Pitch: the outer loop gives the attitude, the inner loop the elevator.
  float the_cmd = pitch_deg;
  if (pitch_hold == PitchHold::Airspeed) {
    const float e = value(dg::SPEED, 2) - ias_kts;  // fast: raise the nose
    spd_i_        = clampf(spd_i_ + 0.08f * e * dt, -15.0f, 25.0f);
    the_cmd       = clampf(spd_i_ + 0.6f * e, -15.0f, 25.0f);
  } else if (pitch_hold == PitchHold::Altitude) {
    const float vs_cmd = clampf(3.0f * (alt_ft - ele), -700.0f, 700.0f);
    const float e      = vs_cmd - vs_f_;
    alt_i_             = clampf(alt_i_ + alt_gain * 0.0015f * e * dt, -15.0f, 25.0f);
    the_cmd            = clampf(alt_i_ + alt_gain * 0.004f * e, -15.0f, 25.0f);
  }
  if (pitch_hold != PitchHold::None) {
    const float e = the_cmd - the;
    the_i_        = clampf(the_i_ + 0.05f * e * dt, -1.0f, 1.0f);
    mnw.YK_ptch   = clampf(pitch_gain * (0.08f * e + the_i_ - 0.04f * q), -1.0f, 1.0f);
  }

  // Roll: wings level.
  roll_i_     = clampf(roll_i_ - 0.02f * phi * dt, -0.5f, 0.5f);
  mnw.YK_roll = clampf(roll_gain * (-0.05f * phi - 0.02f * p + roll_i_), -1.0f, 1.0f);

  // Yaw: the ball in the middle, or the heading on the ground.
  if (yaw_hold == YawHold::Ball) {
    const float b = value(dg::AOA, 8);
    // The ball reads negative when it lies to the right: step on it.
    yaw_i_        = clampf(yaw_i_ - 0.05f * b * dt, -1.0f, 1.0f);
    mnw.YK_hdng   = clampf(yaw_gain * (-0.1f * b + yaw_i_), -1.0f, 1.0f);
  } else if (yaw_hold == YawHold::Heading) {
    const float e = wrap180(heading_deg - psi);
    const float r = wrap180(psi - prev_psi_) / dt;  // deg/s
    yaw_i_        = clampf(yaw_i_ + 0.01f * e * dt, -0.5f, 0.5f);
    mnw.YK_hdng   = clampf(yaw_gain * (0.2f * e - 0.3f * r + yaw_i_), -1.0f, 1.0f);
  }

  prev_psi_ = psi;

  // Throttle.
  if (hold_power) {
    const float e = power_hp - value(dg::HP, 1);
    pwr_i_        = clampf(pwr_i_ + 0.002f * e * dt, 0.0f, 1.0f);
    throttle      = clampf(pwr_i_ + 0.005f * e, 0.0f, 1.0f);
  }
  if (hold_mach && std::isfinite(value(dg::MACH, 1))) {
    const float e = mach - value(dg::MACH, 1);
    pwr_i_        = clampf(pwr_i_ + 0.5f * e * dt, 0.0f, 1.0f);
    throttle      = clampf(pwr_i_ + 5.0f * e, 0.0f, 1.0f);
  }
  h_.throttle(throttle);
  h_.frame();
  now_.read();
}

}  // namespace fidelity
