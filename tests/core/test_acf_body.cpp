// The aircraft file body: field placement, byte-exact round trips, short and older files, and the
// clamp of file-supplied counts. Offsets and sizes below are the file layout's own numbers (file
// offset minus the 5-byte header), worked by hand, not taken from the code.

#include <gtest/gtest.h>

#include <bit>
#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

#include "core/acf_body.h"
#include "core/hl_types_veh.h"
#include "support/test_support.h"

namespace {

// Body offsets of the sequences in the current layout (the file offsets 157149, 158429, 283197,
// 1423577, 1424657, 1426385 and 1435425, less the header).
constexpr size_t ENGN_AT = 157144;
constexpr size_t WING_AT = 158424;
constexpr size_t PART_AT = 283192;
constexpr size_t GEAR_AT = 1423572;
constexpr size_t WATT_AT = 1424652;
constexpr size_t DOOR_AT = 1426380;
constexpr size_t SBRK_AT = 1435420;
constexpr size_t BODY    = 1437228;  // a whole file is 1,437,233 bytes
constexpr size_t BODY_OLD = 1409900;  // a whole older file is 1,409,905 bytes

// A whole file: header 'i' and version 810, then the body with every 4-byte word distinct
// (word n holds (n + 1) * 2654435761 mod 2^32, a bijection), so a field read from the wrong place,
// a byte lost or two bytes swapped changes the result. Many words are NaN or denormal patterns.
std::vector<uint8_t> patterned_file(size_t body_bytes) {
  std::vector<uint8_t> f(5 + body_bytes);
  f[0] = 'i';
  f[1] = 810 & 0xFF;
  f[2] = 810 >> 8;
  for (size_t k = 0; k < body_bytes; k += 4) {
    uint32_t w = (uint32_t)(k / 4 + 1) * 2654435761u;
    for (int b = 0; b < 4 && k + b < body_bytes; ++b) f[5 + k + b] = (uint8_t)(w >> (8 * b));
  }
  return f;
}

// The slot the tests read into, cleared first as the aircraft reader does.
veh_struct& fresh_slot(int p) {
  clear_acf(p);
  return veh[p];
}

size_t first_difference(const uint8_t* a, const uint8_t* b, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return i;
  return n;
}

}  // namespace

TEST(AcfBody, SizesOfBothLayouts) {
  EXPECT_EQ(ACFB_size(2228), BODY);
  EXPECT_EQ(ACFB_size(1740), BODY_OLD);
  EXPECT_EQ(ACFB_size(2000), 0u);
  // end_of_data is the first byte after the stored part.
  EXPECT_EQ((const char*)&veh[0].end_of_data - (const char*)&veh[0], 157144);
}

// The whole synthetic file reads into a slot and writes back byte for byte, reserves, padding
// after rev_con, NaN patterns and all; in memory the stored part and every record then hold the
// file's bytes in place (this host is little-endian, as the file is).
TEST(AcfBody, PatternedFileRoundTripsByteForByte) {
  std::vector<uint8_t> file = patterned_file(BODY);
  ASSERT_EQ(file.size(), 1437233u);
  const uint8_t* body = file.data() + 5;
  veh_struct&    v    = fresh_slot(1);
  // A mark in the byte past the stored part, which neither the slot's clear
  // nor the read touches (a case before this one in the process may have
  // left any value there).
  constexpr int8_t TAIL_MARK = 0x3C;
  v.end_of_data              = TAIL_MARK;
  ASSERT_EQ(ACFB_read(v, body, BODY, ACFB_WING_BYTES), BODY);

  std::vector<uint8_t> out;
  ACFB_write(v, out);
  ASSERT_EQ(out.size(), BODY);
  EXPECT_EQ(first_difference(out.data(), body, BODY), BODY) << "first differing body byte";

  EXPECT_EQ(std::memcmp(static_cast<veh_stored_struct*>(&v), body, 157144), 0);
  for (int i = 0; i < VEH_ENGN; ++i) EXPECT_EQ(std::memcmp(&v.engn[i], body + ENGN_AT + 160 * i, 160), 0) << i;
  for (int i = 0; i < VEH_WING; ++i) EXPECT_EQ(std::memcmp(&v.wing[i], body + WING_AT + 2228 * i, 2228), 0) << i;
  for (int i = 0; i < VEH_PART; ++i) EXPECT_EQ(std::memcmp(&v.part[i], body + PART_AT + 12004 * i, 12004), 0) << i;
  for (int i = 0; i < VEH_GEAR; ++i) EXPECT_EQ(std::memcmp(&v.gear[i], body + GEAR_AT + 108 * i, 108), 0) << i;
  for (int i = 0; i < VEH_WATT; ++i) EXPECT_EQ(std::memcmp(&v.watt[i], body + WATT_AT + 72 * i, 72), 0) << i;
  for (int i = 0; i < VEH_DOOR; ++i) EXPECT_EQ(std::memcmp(&v.door[i], body + DOOR_AT + 452 * i, 452), 0) << i;
  for (int i = 0; i < VEH_SBRK; ++i) EXPECT_EQ(std::memcmp(&v.sbrk[i], body + SBRK_AT + 452 * i, 452), 0) << i;
  // The unstored tail is left alone.
  EXPECT_EQ(v.end_of_data, TAIL_MARK);
}

// Known bytes at hand-computed offsets decode to known values.
TEST(AcfBody, DecodesLittleEndianFieldsAtTheirOffsets) {
  std::vector<uint8_t> body(BODY, 0);
  auto put = [&](size_t at, std::initializer_list<uint8_t> bytes) {
    for (uint8_t b : bytes) body[at++] = b;
  };
  put(10060, {2, 0, 0, 0});                                   // num_engines 2
  put(136324, {0x00, 0x00, 0x48, 0x41});                      // cgZ 12.5
  put(12, {'B', 'a', 'r', 'o', 'n'});                         // name "Baron"
  put(137200 + 299, {3});                                     // ins_specs[299], copilot emergency bus
  put(5260, {0xFF, 0xFF, 0xFF, 0xFF});                        // ins_type[0] -1
  put(157140, {0x00, 0x00, 0x80, 0xBF});                      // xflt_overflow[4872] -1.0
  put(ENGN_AT + 7 * 160 + 0, {5, 0, 0, 0});                   // engn[7].engn_type 5
  put(WING_AT + 3 * 2228 + 288, {0xFF, 0xA1, 0xB2, 0xC3});    // wing[3].rev_con -1 and its spare bytes
  put(WING_AT + 3 * 2228 + 292 + 4 * 9, {0, 0, 0x20, 0x41});  // wing[3].el_s[9] 10.0
  put(PART_AT + 12004 + 116, {20, 0, 0, 0});                  // part[1].s_dim 20
  put(PART_AT + 94 * 12004 + 12003, {1});                     // part[94].locked[19][17]
  put(GEAR_AT + 9 * 108 + 104, {0x00, 0x00, 0xC0, 0x3F});     // gear[9].z_nodef 1.5
  put(WATT_AT + 23 * 72, {'g', 'u', 'n'});                    // watt[23].watt_name
  put(DOOR_AT + 19 * 452 + 448, {0x00, 0x00, 0x00, 0x40});    // door[19].out_t2 2.0
  put(SBRK_AT + 3 * 452 + 448, {0x00, 0x00, 0x40, 0x40});     // sbrk[3].out_t2 3.0, the body's last word

  veh_struct& v = fresh_slot(2);
  ASSERT_EQ(ACFB_read(v, body.data(), body.size(), ACFB_WING_BYTES), BODY);
  EXPECT_EQ(v.num_engines, 2);
  EXPECT_EQ(v.cgZ, 12.5f);
  EXPECT_STREQ(v.name, "Baron");
  EXPECT_EQ(v.ins_specs[299], 3);
  EXPECT_EQ(v.ins_type[0], -1);
  EXPECT_EQ(v.xflt_overflow[4872], -1.0f);
  EXPECT_EQ(v.engn[7].engn_type, 5);
  EXPECT_EQ(v.wing[3].rev_con, -1);
  EXPECT_EQ(v.wing[3].rev_con_pad[0], 0xA1);
  EXPECT_EQ(v.wing[3].rev_con_pad[2], 0xC3);
  EXPECT_EQ(v.wing[3].el_s[9], 10.0f);
  EXPECT_EQ(v.part[1].s_dim, 20);
  EXPECT_EQ(v.part[94].locked[19][17], 1);
  EXPECT_EQ(v.gear[9].z_nodef, 1.5f);
  EXPECT_STREQ(v.watt[23].watt_name, "gun");
  EXPECT_EQ(v.door[19].out_t2, 2.0f);
  EXPECT_EQ(v.sbrk[3].out_t2, 3.0f);
}

// A short body: reading stops at the first number that does not fit whole; what was not read
// keeps the cleared value.
TEST(AcfBody, ShortBodyStopsAtTheLastWholeField) {
  std::vector<uint8_t> file = patterned_file(BODY);
  const uint8_t*       body = file.data() + 5;
  struct Case {
    const char* note;
    size_t      size;
    size_t      taken;
  } cases[] = {
      {"empty", 0, 0},
      {"three bytes of is_hm", 3, 0},
      {"inside name, byte-wise text", 100, 100},
      {"last word of the stored part cut", 157143, 157140},
      {"into engine 2's first word", ENGN_AT + 2 * 160 + 2, ENGN_AT + 2 * 160},
      {"wing 0 cut after rev_con and one spare byte", WING_AT + 290, WING_AT + 290},
      {"all but the last byte", BODY - 1, BODY - 4},
  };
  for (const Case& c : cases) {
    veh_struct& v = fresh_slot(3);
    EXPECT_EQ(ACFB_read(v, body, c.size, ACFB_WING_BYTES), c.taken) << c.note;
  }
  // The field cut in the middle stays zero, as does everything after it.
  veh_struct& v = fresh_slot(3);
  ACFB_read(v, body, ENGN_AT + 2 * 160 + 2, ACFB_WING_BYTES);
  EXPECT_NE(v.engn[1].bladesweep[9], 0.0f);
  EXPECT_EQ(v.engn[2].engn_type, 0);
  EXPECT_EQ(v.wing[0].is_left, 0);
  EXPECT_EQ(v.sbrk[3].out_t2, 0.0f);
  // Cut inside an array: its whole elements are read, the cut one and the rest stay zero.
  const size_t sweep_at = ENGN_AT + 2 * 160 + offsetof(veh_engn_struct, bladesweep);
  veh_struct&  w        = fresh_slot(3);
  ASSERT_EQ(ACFB_read(w, body, sweep_at + 3 * 4 + 2, ACFB_WING_BYTES), sweep_at + 3 * 4);
  for (int i = 0; i < 3; ++i) {
    const uint8_t* b    = body + sweep_at + 4 * i;
    const uint32_t word = (uint32_t)b[0] | (uint32_t)b[1] << 8 | (uint32_t)b[2] << 16 | (uint32_t)b[3] << 24;
    EXPECT_EQ(std::bit_cast<uint32_t>(w.engn[2].bladesweep[i]), word) << i;
  }
  EXPECT_EQ(std::bit_cast<uint32_t>(w.engn[2].bladesweep[3]), 0u);
  EXPECT_EQ(std::bit_cast<uint32_t>(w.engn[2].bladesweep[9]), 0u);
  // A body that ends exactly after the stored part leaves every sequence at zero.
  ASSERT_EQ(ACFB_read(fresh_slot(3), body, ENGN_AT, ACFB_WING_BYTES), ENGN_AT);
  EXPECT_EQ(veh[3].engn[0].engn_type, 0);
}

// Older files: 1740-byte wing records end before inc_elv2; the elevator-2 fields and the reserve
// stay zero, the bodies begin at file offset 255869, and a write gives the current layout.
TEST(AcfBody, OlderWingRecordsLeaveTheirTailZero) {
  std::vector<uint8_t> file = patterned_file(BODY_OLD);
  ASSERT_EQ(file.size(), 1409905u);
  const uint8_t* body = file.data() + 5;
  veh_struct&    v    = fresh_slot(4);
  ASSERT_EQ(ACFB_read(v, body, BODY_OLD, ACFB_WING_BYTES_OLD), BODY_OLD);

  for (int i = 0; i < VEH_WING; ++i) {
    const veh_wing_struct& w = v.wing[i];
    EXPECT_EQ(std::memcmp(&w, body + WING_AT + 1740 * i, 1740), 0) << i;
    const uint8_t* tail = (const uint8_t*)&w + 1740;
    EXPECT_EQ(first_difference(tail, std::vector<uint8_t>(488, 0).data(), 488), 488u) << i;
  }
  EXPECT_EQ(std::memcmp(&v.part[0], file.data() + 255869, 12004), 0);
  EXPECT_EQ(std::memcmp(&v.sbrk[3], file.data() + 1409905 - 452, 452), 0);

  std::vector<uint8_t> out;
  ACFB_write(v, out);
  ASSERT_EQ(out.size(), BODY);
  EXPECT_EQ(std::memcmp(out.data(), body, WING_AT), 0);
  EXPECT_EQ(std::memcmp(out.data() + WING_AT + 55 * 2228, body + WING_AT + 55 * 1740, 1740), 0);
  EXPECT_EQ(std::memcmp(out.data() + PART_AT, file.data() + 255869, BODY - PART_AT), 0);

  // Cut inside the last older wing: the reader stops there, with the bodies untouched.
  veh_struct& s = fresh_slot(4);
  EXPECT_EQ(ACFB_read(s, body, WING_AT + 55 * 1740 + 1000, ACFB_WING_BYTES_OLD), WING_AT + 55 * 1740 + 1000);
  EXPECT_EQ(s.part[0].part_eq, 0);
  EXPECT_EQ(ACFB_read(fresh_slot(4), body, BODY_OLD, 2000), 0u) << "unknown wing size";
}

// Reading a record whose sequences were never sized gives them their counts first; writing one
// is refused with the fatal alert.
TEST(AcfBody, SequencesGetTheirCountsBeforeReading) {
  auto v = std::make_unique<veh_struct>();
  std::vector<uint8_t> out;
  EXPECT_THROW(ACFB_write(*v, out), TestAlert);

  std::vector<uint8_t> file = patterned_file(BODY);
  EXPECT_EQ(ACFB_read(*v, file.data() + 5, BODY, ACFB_WING_BYTES), BODY);
  EXPECT_EQ(v->engn.size(), 8u);
  EXPECT_EQ(v->wing.size(), 56u);
  EXPECT_EQ(v->part.size(), 95u);
  EXPECT_EQ(v->gear.size(), 10u);
  EXPECT_EQ(v->door.size(), 20u);
  EXPECT_EQ(v->sbrk.size(), 4u);
  EXPECT_EQ(v->watt.size(), 24u);
  EXPECT_EQ(v->afl.size(), 56u);
  EXPECT_EQ(v->wpn.size(), 25u);
  ACFB_write(*v, out);
  EXPECT_EQ(std::memcmp(out.data(), file.data() + 5, BODY), 0);
}

// Counts from a file are limited to what the arrays they index hold.
TEST(AcfBody, ClampCountsToTheirArrays) {
  struct Case {
    const char* field;
    int32_t     value;
    int32_t     expect;
  } cases[] = {
      {"num_engines", 8, 8},          {"num_engines", 9, 8},          {"num_engines", -1, 0},
      {"num_engines", INT32_MIN, 0},  {"num_thrustpoints", 100, 8},   {"num_thrustpoints", 3, 3},
      {"num_tanks", 3, 3},            {"num_tanks", 4, 3},            {"flap_detents", 9, 9},
      {"flap_detents", 10, 9},        {"flap_detents", -5, 0},        {"els", 10, 10},
      {"els", 11, 10},                {"s_dim", 20, 20},              {"s_dim", 21, 20},
      {"r_dim", 18, 18},              {"r_dim", 19, 18},              {"r_dim", INT32_MAX, 18},
  };
  for (const Case& c : cases) {
    veh_struct& v = fresh_slot(6);
    std::string f = c.field;
    // Wings and bodies: the first and the last record each get the value.
    int32_t* targets[2] = {nullptr, nullptr};
    if (f == "num_engines") targets[0] = &v.num_engines;
    if (f == "num_thrustpoints") targets[0] = &v.num_thrustpoints;
    if (f == "num_tanks") targets[0] = &v.num_tanks;
    if (f == "flap_detents") targets[0] = &v.flap_detents;
    if (f == "els") targets[0] = &v.wing[0].els, targets[1] = &v.wing[55].els;
    if (f == "s_dim") targets[0] = &v.part[0].s_dim, targets[1] = &v.part[94].s_dim;
    if (f == "r_dim") targets[0] = &v.part[0].r_dim, targets[1] = &v.part[94].r_dim;
    for (int32_t* t : targets)
      if (t) *t = c.value;
    ACFB_clamp_counts(v);
    for (int32_t* t : targets) {
      if (t) {
        EXPECT_EQ(*t, c.expect) << c.field << " = " << c.value;
      }
    }
  }
}
