// The global records as they stand before the entry point: zero-filled,
// their containers and strings empty. The checks are taken before the first
// test of the process runs, so they hold whatever runs before these tests.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "support/start_snapshot.h"

#include "core/hl_types.h"
#include "flightmodel/wind.h"
#include "render/lightning-stars.h"
#include "render/skycons.h"

namespace {

template <class T>
bool all_bytes_zero(const T& v) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(&v);
  for (size_t i = 0; i < sizeof(T); i++)
    if (p[i] != 0) return false;
  return true;
}

// Every plain record starts zero-filled; nothing before the entry point
// writes them. The recorder's snapshots read as zero and its vectors are
// empty, and so are the text record's strings. Both are taken before the
// first test of the process runs.
void take_plain_records(StartChecks& out) {
  struct Case {
    const char* name;
    bool        zero;
  } cases[] = {
      {"stg", all_bytes_zero(stg)},           {"mnw", all_bytes_zero(mnw)},
      {"ren", all_bytes_zero(ren)},           {"env", all_bytes_zero(env)},
      {"atm", all_bytes_zero(atm)},           {"con", all_bytes_zero(con)},
      {"nav", all_bytes_zero(nav)},           {"msc", all_bytes_zero(msc)},
      {"net", all_bytes_zero(net)},           {"plg", all_bytes_zero(plg)},
      {"scn", all_bytes_zero(scn)},           {"atc", all_bytes_zero(atc)},
      {"fpl", all_bytes_zero(fpl)},           {"net_snap", all_bytes_zero(net_snap)},
      {"wind", all_bytes_zero(wind)},         {"ligt", all_bytes_zero(ligt)},
      {"skyc", all_bytes_zero(skyc)},         {"g_file_type", all_bytes_zero(g_file_type)},
      {"apt_lcl_to_wrl", all_bytes_zero(apt_lcl_to_wrl)}, {"fix_lcl_to_wrl", all_bytes_zero(fix_lcl_to_wrl)},
      {"col_rgb", all_bytes_zero(col_rgb)},   {"lookup_sin", all_bytes_zero(lookup_sin)},
  };
  for (const Case& c : cases) out.push_back({c.name, c.zero});
  for (int s = 0; s < FLT_SLOT_COUNT; s++)
    out.push_back({"flt slot " + std::to_string(s), all_bytes_zero(static_cast<const flt_data_struct&>(flt[s]))});
}

void take_recorder_and_text(StartChecks& out) {
  out.push_back({"pat.got_file", pat.got_file == 0});
  out.push_back({"pat.cntr_record", pat.cntr_record == 0});
  bool snaps = true;
  for (const snap_struct& s : pat.snap) snaps = snaps && all_bytes_zero(s);
  out.push_back({"pat.snap", snaps});
  out.push_back({"pat vectors", pat.warn.empty() && pat.text.empty() && pat.mark.empty() && pat.evnt.empty()});
  out.push_back({"stl.win_name", stl.win_name.empty()});
  bool texts = true;
  for (const std::string& t : stl.text) texts = texts && t.empty();
  for (const std::string& t : stl.buff_checklist) texts = texts && t.empty();
  out.push_back({"stl.text, stl.buff_checklist", texts});
  out.push_back({"stl.verbal_timeout", stl.verbal_timeout == 0.0f});
  out.push_back({"stl.ins_descrip_*",
                 stl.ins_descrip_str.empty() && stl.ins_descrip_x1.empty() && stl.ins_descrip_y2.empty()});
}

const StartChecks* const plain_records    = start_snapshot(take_plain_records);
const StartChecks* const recorder_and_text = start_snapshot(take_recorder_and_text);

}  // namespace

TEST(StartState, PlainRecordsStartZero) {
  expect_start_checks(plain_records);
  // Readers of the local airport list assume 1200 entries; 300 are filled.
  EXPECT_EQ(sizeof apt_lcl_to_wrl / sizeof apt_lcl_to_wrl[0], 1200u);
}

TEST(StartState, RecorderAndTextRecordsStartEmpty) { expect_start_checks(recorder_and_text); }
