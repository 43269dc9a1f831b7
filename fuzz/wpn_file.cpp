// The weapon file reader takes files that come with downloaded aircraft.
//
// Input: a weapon file (the seeds are a missile of the current version and a gun of the older
// one, in both byte orders, and a short file). It is written to a scratch file and read into an
// attachment of slot 0 (whose weapons are measured and reported) and of slot 1, as the load
// sequence does with a given path. Checked on each read:
// - the result is 1 only when the header is a weapon file of version 800 or 1 (such a file with a
//   float that is not finite or too large is refused: 0, type 0, no such float left);
// - the release state: action_mode 0, free_flyer 0 exactly for types 1 to 4;
// - no file leaves type 0;
// - the same bytes read into slot 0 and slot 1 give the same record, byte for byte (the report of
//   slot 0 writes no field).
// Then the weapon read into slot 0 is flown: every arming switch on, the trigger pressed and
// held, 100 flight-model sub-steps of the weapon step and the weapon flight from 1000 m at
// 100 m/s; it is hung again on its attachment and drawn with OpenGL recording in feedback mode
// (nothing reaches the window).

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include <cstdlib>
#include <vector>

#include "aircraft/IO_WPN.h"
#include "core/acf_body.h"
#include "core/hl_gl.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_flt.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_stg.h"
#include "devices/Hl_JOY.h"
#include "flightmodel/WPN.h"
#include "fuzz_support.h"
#include "models/pln_plot.h"
#include "platform/sys_window.h"

static std::string wpn_scratch() { return "/tmp/kavrel_fuzz_wpn_" + std::to_string(getpid()) + ".wpn"; }

static void write_wpn(const std::string& path, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) __builtin_trap();
  if (size && std::fwrite(data, 1, size, f) != size) __builtin_trap();
  std::fclose(f);
}

// 1 when the header is 'i' or 'a' with version 800 or 1 in its byte order.
static int is_weapon_file(const uint8_t* d, size_t n) {
  if (n < 5 || (d[0] != 'i' && d[0] != 'a')) return 0;
  const uint32_t v = d[0] == 'a' ? (uint32_t)d[1] << 24 | (uint32_t)d[2] << 16 | (uint32_t)d[3] << 8 | d[4]
                                 : (uint32_t)d[4] << 24 | (uint32_t)d[3] << 16 | (uint32_t)d[2] << 8 | d[1];
  return v == 800 || v == 1;
}

static bool s_have_gl = false;  // a context to draw in (feedback mode only)

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  s_have_gl = fuzz_offscreen_window();
  return 0;
}

// The weapon of attachment 3 of slot 0 released and flown, hung again and drawn.
static void fly_and_draw() {
  static std::vector<GLfloat> feedback(1 << 16);
  stg.gun_armed = stg.roc_armed = stg.mis_armed = stg.bom_armed = 1;
  stg.fire_mode = 3;
  stg.fire_rate = 1;
  stg.num_acf   = 1;
  stg.p_targ    = 1;
  env.reg_x1_mtr = env.reg_z1_mtr = -100000.0f;
  env.reg_x2_mtr = env.reg_z2_mtr = 100000.0f;
  con.g = 9.8f, con.lcl_r_met = 1.225f, con.lcl_sig = 1.0f;
  con.sl_P_pas = 101325.0f, con.sl_T_cel = 15.0f;
  flt_struct& f = flt[0];
  f.dob_x = 0, f.dob_y = 1000, f.dob_z = 0;
  f.vx = 0, f.vy = 0, f.vz = -100;
  f.psi = f.the = f.phi = 0;
  f.sin_psi = f.sin_the = f.sin_phi = 0;
  f.cos_psi = f.cos_the = f.cos_phi = 1;
  flt[1].dob_x = 0, flt[1].dob_y = 1000, flt[1].dob_z = -3000;
  vec_bro.clear();
  WPN_test_reset();
  stop_fire();
  in_single_fire();
  attach_weapon(0, 3);
  start_fire();
  mnw.totl_time = 10.0f;
  for (int i = 0; i < 100; i++) {
    mnw.prd_FM = 1.0f / 120.0f;
    force_weapons();
    mnw.totl_time += mnw.prd_FM;
    if (i % 2 == 1) {
      mnw.prd_FM = 1.0f / 60.0f;
      integ_weapons(0);
    }
  }
  stop_fire();
  attach_weapon(0, 3);
  if (s_have_gl) {
    glFeedbackBuffer((GLsizei)feedback.size(), GL_3D, feedback.data());
    glRenderMode(GL_FEEDBACK);
    plot_weapon(0, 3);
    glRenderMode(GL_RENDER);
  }
  vec_bro.clear();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path  = wpn_scratch();
  static const bool        ready = [] {
    std::atexit([] { std::remove(wpn_scratch().c_str()); });
    set_unit_factors();
    for (int p = 0; p < 2; ++p) {
      clear_acf(p);
      clear_flt(p);
    }
    return true;
  }();
  (void)ready;

  write_wpn(path, data, size);
  const int expect = is_weapon_file(data, size);
  for (int p = 0; p < 2; ++p) {
    wpn_struct& w   = veh[p].wpn[3];
    const int   got = IO_wpn(0, p, 3, "", path, 1);
    // A weapon file is refused only for a float that is not finite or too large: nothing of it stays.
    if (got != expect && !(expect == 1 && got == 0)) __builtin_trap();
    if (expect == 1 && got == 0 && (w.type != 0 || !WPNB_bad_float(w).empty())) __builtin_trap();
    if (w.action_mode != 0) __builtin_trap();
    if (w.free_flyer != ((w.type >= 1 && w.type <= 4) ? 0 : 1)) __builtin_trap();
    if (!got && w.type != 0) __builtin_trap();
  }
  if (std::memcmp(&veh[0].wpn[3], &veh[1].wpn[3], sizeof(wpn_struct)) != 0) __builtin_trap();
  // The flight changes the record; a later input that is no weapon file leaves the attachment as
  // it was, so the record read is put back for the comparison above.
  const wpn_struct read = veh[0].wpn[3];
  fly_and_draw();
  veh[0].wpn[3] = read;
  return 0;
}
