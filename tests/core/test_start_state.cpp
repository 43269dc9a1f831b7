// The global records as they stand before the entry point: zero-filled,
// their containers and strings empty. These tests only hold in a process
// where no other test has run yet, so this suite keeps a process of its own
// and writes nothing.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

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

}  // namespace

// Every plain record starts zero-filled; nothing before the entry point
// writes them.
TEST(StartState, PlainRecordsStartZero) {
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
  for (const Case& c : cases) EXPECT_TRUE(c.zero) << c.name;
  // Readers of the local airport list assume 1200 entries; 300 are filled.
  EXPECT_EQ(sizeof apt_lcl_to_wrl / sizeof apt_lcl_to_wrl[0], 1200u);
  for (int s = 0; s < FLT_SLOT_COUNT; s++) {
    EXPECT_TRUE(all_bytes_zero(static_cast<const flt_data_struct&>(flt[s]))) << "flt slot " << s;
  }
}

// The recorder's snapshots read as zero and its vectors are empty, and so
// are the text record's strings.
TEST(StartState, RecorderAndTextRecordsStartEmpty) {
  EXPECT_EQ(pat.got_file, 0);
  EXPECT_EQ(pat.cntr_record, 0);
  for (const snap_struct& s : pat.snap) ASSERT_TRUE(all_bytes_zero(s));
  EXPECT_TRUE(pat.warn.empty() && pat.text.empty() && pat.mark.empty() && pat.evnt.empty());

  EXPECT_TRUE(stl.win_name.empty());
  for (const std::string& t : stl.text) ASSERT_TRUE(t.empty());
  for (const std::string& t : stl.buff_checklist) ASSERT_TRUE(t.empty());
  EXPECT_EQ(stl.verbal_timeout, 0.0f);
  EXPECT_TRUE(stl.ins_descrip_str.empty() && stl.ins_descrip_x1.empty() && stl.ins_descrip_y2.empty());
}
