// The data groups take "DATA" records from any program on the network: a
// group index and eight values each, applied to the fields the group names.
//
// Input: byte 0 picks the aircraft's engine count and kinds, the rest is a
// payload of 36-byte records (int32 group, eight float32 values) as the
// receiver hands them over, applied one by one. Checked on each input:
// - no record crashes, reads or writes outside a field (the sanitizers);
// - a record whose eight values are all -999.0 changes no record;
// - afterwards each group still builds its outgoing record.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "fuzz_support.h"
#include "screens/hl_dataout.h"

namespace {

// The records a received value can reach, as bytes, to compare around a
// record that applies nothing.
std::vector<uint8_t> snapshot() {
  std::vector<uint8_t> s;
  auto add = [&s](const void* p, size_t n) { s.insert(s.end(), (const uint8_t*)p, (const uint8_t*)p + n); };
  add(static_cast<const flt_data_struct*>(&flt[0]), sizeof(flt_data_struct));
  add(flt[0].engn.data(), flt[0].engn.size() * sizeof(flt_engn_struct));
  add(flt[0].wing.data(), flt[0].wing.size() * sizeof(flt_wing_struct));
  add(flt[0].gear.data(), flt[0].gear.size() * sizeof(flt_gear_struct));
  add(&nav, sizeof nav);
  add(&stg, sizeof stg);
  add(&net, sizeof net);
  add(&con, sizeof con);
  add(&mnw, sizeof mnw);
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // A fresh aircraft each input: byte 0 gives 0 to 8 engines of one kind.
  clear_acf(0);
  for (int p = 0; p < FLT_SLOT_COUNT; p++) clear_flt(p);
  std::memset(&nav, 0, sizeof nav);
  std::memset(&stg, 0, sizeof stg);
  std::memset(&net, 0, sizeof net);
  veh[0].num_engines = veh[0].num_thrustpoints = data[0] % 9;
  for (int e = 0; e < 8; e++) veh[0].engn[e].engn_type = (data[0] >> 4) % ENGN_KINDS;
  con.lcl_a    = 340.29f;
  con.msctokts = 1.943844f;
  mnw.prd_FM   = 0.02f;
  mnw.track_net = 0;

  try {
    for (size_t at = 1; at + sizeof(data_struct) <= size; at += sizeof(data_struct)) {
      data_struct r;
      std::memcpy(&r, data + at, sizeof r);
      v1_global_rcv = r.data[0], v2_global_rcv = r.data[1], v3_global_rcv = r.data[2], v4_global_rcv = r.data[3];
      v5_global_rcv = r.data[4], v6_global_rcv = r.data[5], v7_global_rcv = r.data[6], v8_global_rcv = r.data[7];
      bool nothing = true;
      for (float v : r.data) nothing = nothing && std::fabs(v - DAT_NO_APPLY) < 0.01f;
      if (nothing) {
        const std::vector<uint8_t> before = snapshot();
        in_out_dat(0, r.index, 0);
        if (snapshot() != before) __builtin_trap();
      } else {
        in_out_dat(0, r.index, 0);
      }
    }
    for (int g = 0; g < DAT_GROUPS; g++) in_out_dat(1, g, g);
  } catch (const FuzzAlert&) {
    __builtin_trap();  // no received value may end the program
  }
  return 0;
}
