// The airport, weather and time blocks and the airport diagram over
// arbitrary airport tables, indices and stored values: the airports come
// from scenery packages' own airport files and the stored values from
// preference, situation and network records, so any index, any float
// (not-a-number, infinite, huge) and any runway record may arrive.
// Input: a screen byte (2, 4, 5 or 9 by its value mod 4), a flags byte
// (bit 0 all records, bit 1 mouse held, bit 2 the planet Mars, bits 3-4 the
// display units), the mouse x and y, then 'set' pairs of a field number and
// a float (the panel's stored values) until a byte 255, then the airport
// index (int), the diagram's rectangle (four floats), and airports: an
// elevation and a record count byte, each record lat, lon, heading, length,
// width (floats) and two number bytes. The diagram must hand back the
// region corner and the viewer bit for bit, and UTC must stay within the
// day. One offscreen context is made at start.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "fuzz_support.h"
#include "nav/1_airports.h"
#include "nav/io_apt_nav.h"
#include "screens/WINDOWS.h"

namespace {

float* airport_panel_field(uint8_t k) {
  static float sink;
  switch (k % 16) {
    case 0: return &mnw.locl_time;
    case 1: return &mnw.zulu_time;
    case 2: return &atm.vis_rep;
    case 3: return &atm.rain_set;
    case 4: return &atm.tstm_set;
    case 5: return &atm.wind_tbl;
    case 6: return &atm.burst_prob;
    case 7: return &atm.rate_change;
    case 8: return &atm.tops_h_MSL[0];
    case 9: return &atm.base_h_MSL[0];
    case 10: return &atm.tops_h_MSL[1];
    case 11: return &atm.base_h_MSL[1];
    case 12: return &con.sl_T_cel;
    case 13: return &con.sl_P_pas;
    case 14: return &mnw.real_time;
    default: return &sink;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_screen_context();
  stl.text[101] = "clear-high cirrus-cirrus-stratus-scattered-broken-overcast";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzBytes r{data, size};
  uint8_t   screen = 0, flags = 0;
  float     mx = 0, my = 0;
  if (!r.b(&screen) || !r.b(&flags) || !r.f(&mx) || !r.f(&my)) return 0;
  static const int kScreens[4] = {2, 4, 5, 9};
  mnw.mx            = mx;
  mnw.my            = my;
  mnw.mouse_clicked = 0;  // the buttons leave the screen: the switcher is no part of this
  mnw.now_dragging  = (flags >> 1) & 1;
  env.planet        = (flags >> 2) & 1;
  con.metric_temp   = (flags >> 3) & 1;
  con.metric_press  = (flags >> 4) & 1;
  while (r.n > 0 && r.p[0] != 255)
    if (!r.set_float(airport_panel_field)) break;
  if (r.n > 0) r.p++, r.n--;
  int32_t apt = 0;
  float   rect[4] = {};
  if (!r.i(&apt) || !r.f(&rect[0]) || !r.f(&rect[1]) || !r.f(&rect[2]) || !r.f(&rect[3])) return 0;
  vec_apt.clear();
  float   ele = 0;
  uint8_t count = 0;
  while (vec_apt.size() < 8 && r.f(&ele) && r.b(&count)) {
    vec_apt_struct a{};
    a.ele_mtrs = ele;
    for (int k = 0; k < count % 8; k++) {
      vec_rwy_struct w{};
      if (!r.f(&w.lat) || !r.f(&w.lon) || !r.f(&w.psi_true) || !r.f(&w.len) || !r.f(&w.width) ||
          !r.b((uint8_t*)&w.num_str[0]) || !r.b((uint8_t*)&w.num_str[1]))
        break;
      a.rwy.push_back(w);
    }
    vec_apt.push_back(a);
  }
  msc.loc_apt_wrl = apt;

  const float lat = env.lat_sou, lon = env.lon_wes;
  float       view[3];
  std::memcpy(view, ren.view_xyz, sizeof view);
  try {
    util_atm_apt_tim(kScreens[screen % 4]);
    plot_2D_apt(rect[0], rect[1], rect[2], rect[3], apt, flags & 1);
  } catch (const FuzzAlert&) {
  }
  if (std::memcmp(&lat, &env.lat_sou, sizeof lat) != 0 || std::memcmp(&lon, &env.lon_wes, sizeof lon) != 0)
    __builtin_trap();
  if (std::memcmp(view, ren.view_xyz, sizeof view) != 0 && kScreens[screen % 4] != 9) __builtin_trap();
  if (!(mnw.zulu_time >= 0.0f && mnw.zulu_time <= 86400.0f) && (kScreens[screen % 4] == 5 || kScreens[screen % 4] == 9))
    __builtin_trap();
  vec_apt.clear();
  return 0;
}
