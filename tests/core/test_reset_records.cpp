// The tests' reset of the global records (test_reset_records): every record
// written from its first byte to its last, every slot included, comes back
// as a value-initialised copy of it, as the entry point finds it, or as
// clear_acf and clear_flt leave a slot; and a reset after a reset brings in
// no page.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "core/log_repeat.h"
#include "render/clouds.h"
#include "render/lightning-stars.h"
#include "render/skycons.h"
#include "support/test_support.h"

namespace {

constexpr unsigned char RR_DIRT = 0xA5;

bool rr_all_zero(const void* p, size_t bytes) {
  const unsigned char* b = static_cast<const unsigned char*>(p);
  for (size_t i = 0; i < bytes; i++)
    if (b[i] != 0) return false;
  return true;
}

// A plain record: dirtied byte by byte, compared byte by byte with a
// value-initialised copy (zero padding included: no record here has a
// constructor of its own, so value-initialising zeroes it first).
struct RrPlain {
  const char*                                   name;
  void*                                         rec;
  size_t                                        bytes;
  std::function<std::shared_ptr<const void>()> fresh;
};
template <class T>
RrPlain rr_plain(const char* name, T& rec) {
  static_assert(std::is_trivially_copyable_v<T>);
  return {name, static_cast<void*>(&rec), sizeof rec, [] { return std::shared_ptr<const void>(std::make_shared<T>()); }};
}

long rr_page_faults() {
  struct rusage u;
  getrusage(RUSAGE_SELF, &u);
  return u.ru_minflt + u.ru_majflt;
}

}  // namespace

TEST(ResetRecords, PlainRecordsComeBackValueInitialised) {
  const RrPlain cases[] = {
      rr_plain("stg", stg), rr_plain("mnw", mnw), rr_plain("ren", ren),   rr_plain("env", env),
      rr_plain("atm", atm), rr_plain("con", con), rr_plain("nav", nav),   rr_plain("msc", msc),
      rr_plain("net", net), rr_plain("plg", plg), rr_plain("scn", scn),   rr_plain("atc", atc),
      rr_plain("fpl", fpl), rr_plain("skyc", skyc), rr_plain("clou", clou), rr_plain("ligt", ligt),
      // The start-up tables.
      rr_plain("lookup_sin", lookup_sin), rr_plain("lookup_cos", lookup_cos),
      rr_plain("win_gamma", win_gamma), rr_plain("col_rgb", col_rgb),
  };
  for (const RrPlain& c : cases) std::memset(c.rec, RR_DIRT, c.bytes);
  // The cloud grid whole, and every bucket.
  std::memset(clou_class::parcel_rho, RR_DIRT, sizeof clou_class::parcel_rho);
  for (auto& column : puff_buck)
    for (puff_buck_struct& b : column) {
      b.puff_number = b.p1 = b.p2 = 3;
      b.puff.resize(2, zero_puff);
      b.view_index.assign(2, 1);
      b.shad_index.assign(2, 1);
    }

  test_reset_records();

  for (const RrPlain& c : cases) {
    const std::shared_ptr<const void> want = c.fresh();
    EXPECT_EQ(std::memcmp(c.rec, want.get(), c.bytes), 0) << c.name;
  }
  EXPECT_TRUE(rr_all_zero(clou_class::parcel_rho, sizeof clou_class::parcel_rho));
  for (const auto& column : puff_buck)
    for (const puff_buck_struct& b : column) {
      EXPECT_EQ(b.puff_number | b.p1 | b.p2, 0);
      EXPECT_TRUE(b.puff.empty() && b.view_index.empty() && b.shad_index.empty());
    }
}

// The text and recorder records: every string and vector filled (past the
// strings' inner buffer), every plain member dirtied; they come back empty
// and as a value-initialised record.
TEST(ResetRecords, TextAndRecorderRecordsComeBackEmpty) {
  const std::string long_text(100, 'x');
  auto each_string = [](stl_struct& s, const std::function<void(std::string&)>& f) {
    f(s.win_name), f(s.help_message), f(s.verbal_string), f(s.buff_text_disp);
    for (std::string& t : s.text) f(t);
    for (std::string& t : s.buff_checklist) f(t);
    for (std::string& t : s.nav_name) f(t);
  };
  each_string(stl, [&](std::string& s) { s = long_text; });
  stl.verbal_timeout = 3.0f;
  stl.has_text_disp = stl.show_text_disp = stl.has_checklist = stl.show_checklist = 1;
  stl.ins_descrip_str.assign(5, long_text);
  stl.ins_descrip_x1.assign(5, 1.0f), stl.ins_descrip_x2.assign(5, 1.0f);
  stl.ins_descrip_y1.assign(5, 1.0f), stl.ins_descrip_y2.assign(5, 1.0f);
  // path_struct: its plain members, got_file to the, then the four vectors.
  const size_t pat_plain = offsetof(path_struct, warn);
  std::memset(static_cast<void*>(&pat), RR_DIRT, pat_plain);
  pat.warn.assign(3, warn_struct{1.0f, 2});
  pat.text.assign(3, text_struct{1.0f, long_text});
  pat.mark.assign(3, mark_struct{1.0f, long_text});
  pat.evnt.assign(3, evnt_struct{1.0f, 2.0f});

  test_reset_records();

  const auto fresh_stl = std::make_unique<stl_struct>();
  each_string(stl, [](std::string& s) { EXPECT_TRUE(s.empty()) << s; });
  EXPECT_EQ(stl.verbal_timeout, fresh_stl->verbal_timeout);
  EXPECT_EQ(stl.has_text_disp, fresh_stl->has_text_disp);
  EXPECT_EQ(stl.show_text_disp, fresh_stl->show_text_disp);
  EXPECT_EQ(stl.has_checklist, fresh_stl->has_checklist);
  EXPECT_EQ(stl.show_checklist, fresh_stl->show_checklist);
  EXPECT_TRUE(stl.ins_descrip_str.empty() && stl.ins_descrip_x1.empty() && stl.ins_descrip_x2.empty() &&
              stl.ins_descrip_y1.empty() && stl.ins_descrip_y2.empty());
  const auto fresh_pat = std::make_unique<path_struct>();
  EXPECT_EQ(std::memcmp(static_cast<const void*>(&pat), static_cast<const void*>(fresh_pat.get()), pat_plain), 0);
  EXPECT_TRUE(pat.warn.empty() && pat.text.empty() && pat.mark.empty() && pat.evnt.empty());
}

// Every aircraft slot, its stored part and each of its sequences dirtied;
// three slots' sequences at another count (fewer, none with no storage,
// more). Each comes back as clear_acf leaves it: the stored part zero, every
// sequence at its fixed count of zero records.
TEST(ResetRecords, EveryAircraftSlotComesBackAsClearAcfLeavesIt) {
  for (int p = 0; p < VEH_SLOTS; p++) {
    veh_struct& v = veh[p];
    std::memset(static_cast<veh_stored_struct*>(&v), RR_DIRT, sizeof(veh_stored_struct));
    veh_each_sequence(v, [](auto& seq, int count) {
      seq.resize((size_t)count);
      std::memset(static_cast<void*>(seq.data()), RR_DIRT, sizeof seq[0] * seq.size());
    });
  }
  veh[1].wing.resize(3);
  veh[2].afl.clear(), veh[2].afl.shrink_to_fit();
  veh[3].gear.resize(VEH_GEAR + 5);

  test_reset_records();

  for (int p = 0; p < VEH_SLOTS; p++) {
    veh_struct& v = veh[p];
    EXPECT_TRUE(rr_all_zero(static_cast<veh_stored_struct*>(&v), sizeof(veh_stored_struct))) << "slot " << p;
    int seq_number = 0;
    veh_each_sequence(v, [&](auto& seq, int count) {
      EXPECT_EQ(seq.size(), (size_t)count) << "slot " << p << " sequence " << seq_number;
      EXPECT_TRUE(rr_all_zero(seq.data(), sizeof seq[0] * seq.size())) << "slot " << p << " sequence " << seq_number;
      seq_number++;
    });
  }
}

// Every flight slot the same way, against what clear_flt leaves.
TEST(ResetRecords, EveryFlightSlotComesBackAsClearFltLeavesIt) {
  for (int s = 0; s < FLT_SLOT_COUNT; s++) {
    flt_struct& f = flt[s];
    std::memset(static_cast<flt_data_struct*>(&f), RR_DIRT, sizeof(flt_data_struct));
    f.engn.resize(FLT_ENGN_COUNT), f.wing.resize(FLT_WING_COUNT), f.gear.resize(FLT_GEAR_COUNT);
    std::memset(static_cast<void*>(f.engn.data()), RR_DIRT, sizeof f.engn[0] * f.engn.size());
    std::memset(static_cast<void*>(f.wing.data()), RR_DIRT, sizeof f.wing[0] * f.wing.size());
    std::memset(static_cast<void*>(f.gear.data()), RR_DIRT, sizeof f.gear[0] * f.gear.size());
  }
  flt[4].wing.resize(2);

  test_reset_records();

  for (int s = 0; s < FLT_SLOT_COUNT; s++) {
    const flt_struct& f = flt[s];
    EXPECT_TRUE(rr_all_zero(static_cast<const flt_data_struct*>(&f), sizeof(flt_data_struct))) << "slot " << s;
    EXPECT_EQ(f.engn.size(), (size_t)FLT_ENGN_COUNT) << "slot " << s;
    EXPECT_EQ(f.wing.size(), (size_t)FLT_WING_COUNT) << "slot " << s;
    EXPECT_EQ(f.gear.size(), (size_t)FLT_GEAR_COUNT) << "slot " << s;
    EXPECT_TRUE(rr_all_zero(f.engn.data(), sizeof f.engn[0] * f.engn.size())) << "slot " << s;
    EXPECT_TRUE(rr_all_zero(f.wing.data(), sizeof f.wing[0] * f.wing.size())) << "slot " << s;
    EXPECT_TRUE(rr_all_zero(f.gear.data(), sizeof f.gear[0] * f.gear.size())) << "slot " << s;
  }
}

// The informing alerts are forgotten, and a repeating condition logs again.
TEST(ResetRecords, AlertsAndRepeatedLogsForgotten) {
  test_alerts().push_back(AlertRecord{0, "a", "", "", "", 0, "test", 1});
  std::ostringstream log;
  EXPECT_TRUE(LOG_repeat_first(log, "test", 1, 0, "a condition"));
  EXPECT_FALSE(LOG_repeat_first(log, "test", 1, 0, "a condition"));

  test_reset_records();

  EXPECT_TRUE(test_alerts().empty());
  EXPECT_TRUE(LOG_repeat_first(log, "test", 1, 0, "a condition"));
}

// A reset right after a reset reads and writes no page it has not already:
// the untouched pages of the records (most of the ten aircraft slots' 34 MB
// and of the cloud grid's 16 MB) stay untouched, and the touched ones are
// zero and only compared.
TEST(ResetRecords, AResetAfterAResetBringsInNoPage) {
  if (access("/proc/self/pagemap", R_OK) != 0)
    TEST_SKIP_OR_FAIL_IN_CI("/proc/self/pagemap cannot be read: every page of the records is read");
  test_reset_records();
  const long before = rr_page_faults();
  test_reset_records();
  EXPECT_LE(rr_page_faults() - before, 4);
}
