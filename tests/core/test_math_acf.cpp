// clear_acf and clear_all_acf: the reset of one aircraft design slot, and of all ten.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/hl_types_veh.h"
#include "support/test_support.h"

namespace {

// Fills every byte of a record with a seed-specific pattern that has no zero byte.
template <class T>
void pattern(T& rec, uint8_t seed) {
  uint8_t* b = (uint8_t*)&rec;
  for (size_t i = 0; i < sizeof(T); ++i) b[i] = (uint8_t)(1 + (seed + i * 7) % 255);
}

template <class T, class A>
void pattern_seq(std::vector<T, A>& seq, size_t n, uint8_t seed) {
  seq.assign(n, T{});
  for (T& r : seq) pattern(r, seed);
}

// A record as a load could leave it: every stored byte set, end_of_data set, and sequences of
// the wrong lengths (too short, too long, empty) holding non-zero records.
void dirty(veh_struct& v, uint8_t seed) {
  pattern(static_cast<veh_stored_struct&>(v), seed);
  v.end_of_data = (int8_t)(0x50 + seed);
  pattern_seq(v.engn, 3, seed);
  pattern_seq(v.wing, 60, seed);
  pattern_seq(v.part, 1, seed);
  pattern_seq(v.gear, 10, seed);
  pattern_seq(v.door, 0, seed);
  pattern_seq(v.sbrk, 7, seed);
  pattern_seq(v.watt, 24, seed);
  pattern_seq(v.afl, 2, seed);
  pattern_seq(v.wpn, 30, seed);
}

template <class T>
bool all_zero(const T& rec) {
  const uint8_t* b = (const uint8_t*)&rec;
  for (size_t i = 0; i < sizeof(T); ++i)
    if (b[i]) return false;
  return true;
}

template <class T, class A>
void expect_zero_seq(const std::vector<T, A>& seq, size_t n, const char* name) {
  EXPECT_EQ(seq.size(), n) << name;
  for (size_t i = 0; i < seq.size(); ++i) EXPECT_TRUE(all_zero(seq[i])) << name << "[" << i << "]";
}

// A slot as clear_acf leaves it: the stored part zero and every sequence at its fixed count of
// zero records.
void expect_cleared(const veh_struct& v) {
  EXPECT_TRUE(all_zero(static_cast<const veh_stored_struct&>(v)));
  EXPECT_EQ(v.num_engines, 0);
  EXPECT_EQ(v.ins_type[0], 0) << "cleared panel slots read 0, not -1";
  EXPECT_EQ(v.name[0], 0);
  EXPECT_EQ(v.xflt_overflow[4872], 0.0f);
  expect_zero_seq(v.engn, 8, "engn");
  expect_zero_seq(v.wing, 56, "wing");
  expect_zero_seq(v.part, 95, "part");
  expect_zero_seq(v.gear, 10, "gear");
  expect_zero_seq(v.door, 20, "door");
  expect_zero_seq(v.sbrk, 4, "sbrk");
  expect_zero_seq(v.watt, 24, "watt");
  expect_zero_seq(v.afl, 56, "afl");
  expect_zero_seq(v.wpn, 25, "wpn");
}

template <class T, class A>
void expect_same_seq(const std::vector<T, A>& got, const std::vector<T, A>& want, const char* name) {
  ASSERT_EQ(got.size(), want.size()) << name;
  if (!got.empty()) {
    EXPECT_EQ(std::memcmp(got.data(), want.data(), got.size() * sizeof(T)), 0) << name;
  }
}

void expect_same(const veh_struct& got, const veh_struct& want) {
  EXPECT_EQ(std::memcmp(static_cast<const veh_stored_struct*>(&got), static_cast<const veh_stored_struct*>(&want),
                        sizeof(veh_stored_struct)),
            0);
  EXPECT_EQ(got.end_of_data, want.end_of_data);
  expect_same_seq(got.engn, want.engn, "engn");
  expect_same_seq(got.wing, want.wing, "wing");
  expect_same_seq(got.part, want.part, "part");
  expect_same_seq(got.gear, want.gear, "gear");
  expect_same_seq(got.door, want.door, "door");
  expect_same_seq(got.sbrk, want.sbrk, "sbrk");
  expect_same_seq(got.watt, want.watt, "watt");
  expect_same_seq(got.afl, want.afl, "afl");
  expect_same_seq(got.wpn, want.wpn, "wpn");
}

}  // namespace

// Slot 3 loses exactly its stored part and gets its fixed counts of zero records; end_of_data
// and the neighbouring slots 2 and 4 keep every byte (under ASan a write past the stored part or
// the slot shows up here too).
TEST(ClearAcf, ZeroesOneSlotsStoredPartAndResizesItsSequences) {
  for (int p = 2; p <= 4; ++p) dirty(veh[p], (uint8_t)(p * 40));
  auto want2 = std::make_unique<veh_struct>();
  auto want4 = std::make_unique<veh_struct>();
  dirty(*want2, 80);
  dirty(*want4, 160);

  clear_acf(3);

  expect_cleared(veh[3]);
  EXPECT_EQ(veh[3].end_of_data, (int8_t)(0x50 + 120)) << "end_of_data lies past the stored part";

  expect_same(veh[2], *want2);
  expect_same(veh[4], *want4);
}

// Clearing a cleared slot again keeps its storage: the sequences are refilled in place.
TEST(ClearAcf, ClearingAgainReusesTheStorage) {
  clear_acf(0);
  const veh_part_struct* parts = veh[0].part.data();
  veh[0].part[94].s_dim        = 7;
  int64_t before               = test_alloc_count();
  clear_acf(0);
  if (before >= 0) {
    EXPECT_EQ(test_alloc_count(), before);
  }
  EXPECT_EQ(veh[0].part.data(), parts);
  EXPECT_EQ(veh[0].part[94].s_dim, 0);
}

// The start-up's reset of all ten slots at once leaves each as clear_acf leaves it: slots whose
// sequences have the wrong lengths, and slots whose kept zeroed sequences hold records at their
// fixed counts (zeroed in place with the stored parts, their storage kept).
TEST(ClearAcf, AllTenSlotsAtOnceAreEachLeftAsClearAcfLeavesThem) {
  for (int p = 0; p < VEH_SLOTS; ++p) clear_acf(p);
  const veh_part_struct* kept_parts[VEH_SLOTS];
  for (int p = 0; p < VEH_SLOTS; ++p) {
    if (p % 2) {
      dirty(veh[p], (uint8_t)(p * 20));
    } else {
      pattern(static_cast<veh_stored_struct&>(veh[p]), (uint8_t)(p * 20));
      for (veh_part_struct& r : veh[p].part) pattern(r, (uint8_t)(p * 20 + 1));
      for (veh_wing_struct& r : veh[p].wing) pattern(r, (uint8_t)(p * 20 + 2));
    }
    kept_parts[p] = veh[p].part.data();
  }

  clear_all_acf();

  for (int p = 0; p < VEH_SLOTS; ++p) {
    SCOPED_TRACE("slot " + std::to_string(p));
    expect_cleared(veh[p]);
    if (p % 2 == 0) {
      EXPECT_EQ(veh[p].part.data(), kept_parts[p]) << "a sequence at its count is zeroed in place";
    }
  }
}

TEST(ClearAcf, SlotOutsideTheTenIsFatal) {
  for (int p : {-1, 10, 1000}) {
    const AlertRecord a = expect_fatal_alert([&] { clear_acf(p); });
    EXPECT_EQ(a.kind, ALERT_FATAL);
    EXPECT_NE(a.l1.find(std::to_string(p)), std::string::npos) << a.l1;
  }
}
