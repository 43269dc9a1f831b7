// The environment, navigation, logbook, text, network and scene records: the
// unit factors and the bounded text copy into their fixed fields (their
// state before the entry point: test_start_state.cpp).

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "core/hl_text.h"
#include "core/hl_types_env.h"
#include "core/hl_types_msc.h"
#include "core/hl_types_nav.h"
#include "core/hl_types_net.h"

// ---------------------------------------------------------------------------
// Unit factors
// ---------------------------------------------------------------------------

// Each factor against its stated value, or against the arithmetic of its
// definition done by hand in double (knots are 1.6878098 ft/s, a foot
// 0.3048 m, a pound 0.4535925 kg, the program's g 9.7982788 m/s^2).
TEST(UnitFactors, StatedAndDerivedValues) {
  set_unit_factors();
  struct Case {
    const char* name;
    float       got;
    double      want;
  } cases[] = {
      {"pi", con.pi, 3.14159274},
      {"pim2", con.pim2, 6.28318548},
      {"pid2", con.pid2, 1.57079637},
      {"R", con.R, 287.0},
      {"c", con.c, 299792448.0},
      {"g", con.g, 9.79827881},
      {"lb_per_gallon_prp", con.lb_per_gallon_prp, 6.0},
      {"lb_per_gallon_jet", con.lb_per_gallon_jet, 6.8},
      {"lbstokgs", con.lbstokgs, 0.453592509},
      {"fttomtrs", con.fttomtrs, 0.3048},
      {"hptowatt", con.hptowatt, 745.7},
      {"ktstofps", con.ktstofps, 1.68780982},
      {"pasto_hg", con.pasto_hg, 0.000295287435},
      {"milto_hg", con.milto_hg, 0.0295287445},
      {"nm_to_sm", con.nm_to_sm, 1.15077949},
      {"radtodeg", con.radtodeg, 57.2957795},        // 180 / pi
      {"degtorad", con.degtorad, 0.0174532925},      // pi / 180
      {"ktstomsc", con.ktstomsc, 0.514444427},       // 1.6878098 * 0.3048
      {"rpmtorsc", con.rpmtorsc, 0.104719755},       // 2 pi / 60
      {"fpmtomsc", con.fpmtomsc, 0.00508},           // 0.3048 / 60
      {"nmtomtrs", con.nmtomtrs, 1852.0},            // 0.3048 * 6076.1155
      {"sftosmtr", con.sftosmtr, 0.09290304},        // 0.3048^2
      {"lbstontn", con.lbstontn, 4.444426},          // not the 4.448 of standard gravity
      {"ftlbtonm", con.ftlbtonm, 1.35466098},        // 4.444426 * 0.3048
      {"endtomed", con.endtomed, 514.939026},        // 9.7982788 * 0.4535925 / 0.3048^4
      {"enptomep", con.enptomep, 47.8394009},        // 4.444426 / 0.09290304
      {"enItomtI", con.enItomtI, 0.0421401222},      // 0.09290304 * 0.4535925
      {"lbhtokgs", con.lbhtokgs, 0.000125997917},    // 0.4535925 / 3600
      {"kgstolbs", con.kgstolbs, 2.20462199},        // 1 / 0.4535925
      {"mtrstoft", con.mtrstoft, 3.2808399},         // 1 / 0.3048
      {"mtrstonm", con.mtrstonm, 1.0 / 1852.0},
      {"msctokts", con.msctokts, 1.94384456},        // 1 / 0.514444427
      {"hg_topas", con.hg_topas, 3386.53082},        // 1 / 0.000295287435
  };
  for (const Case& c : cases) EXPECT_NEAR(c.got, c.want, std::fabs(c.want) * 1e-6) << c.name;

  // The float the factor is stored in, exactly: these are what the files and
  // the flight model see.
  EXPECT_EQ(con.nmtomtrs, 1852.0f);
  EXPECT_EQ(con.fttomtrs, 0.3048f);
}

TEST(UnitFactors, ReciprocalPairsMultiplyToOne) {
  set_unit_factors();
  struct Pair {
    const char* name;
    float       a, b;
  } pairs[] = {
      {"lbs/kgs", con.lbstokgs, con.kgstolbs}, {"ft/mtrs", con.fttomtrs, con.mtrstoft},
      {"hp/watt", con.hptowatt, con.watttohp}, {"rad/deg", con.radtodeg, con.degtorad},
      {"kts/fps", con.ktstofps, con.fpstokts}, {"kts/msc", con.ktstomsc, con.msctokts},
      {"rpm/rsc", con.rpmtorsc, con.rsctorpm}, {"fpm/msc", con.fpmtomsc, con.msctofpm},
      {"nm/mtrs", con.nmtomtrs, con.mtrstonm}, {"sf/smtr", con.sftosmtr, con.smtrtosf},
      {"lbs/ntn", con.lbstontn, con.ntntolbs}, {"ftlb/nm", con.ftlbtonm, con.nmtoftlb},
      {"end/med", con.endtomed, con.medtoend}, {"enp/mep", con.enptomep, con.meptoenp},
      {"enI/mtI", con.enItomtI, con.mtltoenl}, {"nm/sm", con.nm_to_sm, con.sm_to_nm},
      {"pas/hg", con.pasto_hg, con.hg_topas},  {"mil/hg", con.milto_hg, con.hg_tomil},
      {"lbh/kgs", con.lbhtokgs, con.kgstolbh},
  };
  for (const Pair& p : pairs) {
    EXPECT_NE(p.a, 0.0f) << p.name;
    EXPECT_NEAR((double)p.a * (double)p.b, 1.0, 3e-7) << p.name;
  }
  // One revolution per minute is 2 pi / 60 rad/s.
  EXPECT_NEAR((double)con.rpmtorsc * 60.0 / (2.0 * (double)con.pi), 1.0, 3e-7);
}

// The factors are filled once at start-up into a zeroed record: the planet
// constants, local atmosphere and display choices are someone else's.
TEST(UnitFactors, LeaveTheOtherFieldsAlone) {
  std::memset(&con, 0, sizeof(con));
  con.planet_rad   = 123.0f;
  con.lcl_a        = 340.0f;
  con.metric_press = 1;
  set_unit_factors();
  EXPECT_EQ(con.planet_rad, 123.0f);
  EXPECT_EQ(con.planet_deg_mtrs, 0.0f);
  EXPECT_EQ(con.sl_P_pas, 0.0f);
  EXPECT_EQ(con.lcl_a, 340.0f);
  EXPECT_EQ(con.metric_temp, 0);
  EXPECT_EQ(con.metric_press, 1);
}

// ---------------------------------------------------------------------------
// Bounded copy into fixed text fields
// ---------------------------------------------------------------------------

// Every field size the records use, with texts that fit, fill the field
// exactly, and overflow it; a guard after the field catches any write past
// it, and the bytes after the text must all be zero.
TEST(TextCopy, EveryFieldSizeKeepsItsTerminatorAndItsNeighbour) {
  const size_t sizes[] = {5, 6, 7, 16, 40, 150, 500};
  for (size_t n : sizes) {
    struct Case {
      size_t len;
      bool   fits;
    } cases[] = {{0, true}, {1, true}, {n - 1, true}, {n, false}, {n + 1, false}, {3 * n, false}};
    for (const Case& c : cases) {
      std::string src(c.len, 'a');
      for (size_t i = 0; i < c.len; ++i) src[i] = (char)('A' + i % 26);
      std::string buf(n + 8, '\x5A');
      // Stale bytes in the field, as a record reused from an earlier text.
      std::memset(&buf[0], 'x', n);
      bool ok = TEXT_copy(&buf[0], n, src.c_str());
      size_t kept = c.len < n ? c.len : n - 1;
      EXPECT_EQ(ok, c.fits) << "size " << n << " len " << c.len;
      EXPECT_EQ(std::string(buf.data(), kept), src.substr(0, kept)) << "size " << n << " len " << c.len;
      for (size_t i = kept; i < n; ++i) ASSERT_EQ(buf[i], 0) << "size " << n << " len " << c.len << " byte " << i;
      for (size_t i = n; i < n + 8; ++i) ASSERT_EQ(buf[i], '\x5A') << "size " << n << " wrote past the field";
    }
  }
}

// Packet and file fields have a fixed width and need not be terminated: the
// copy takes at most the width given and stops at a zero byte inside it.
TEST(TextCopy, SourceOfFixedWidth) {
  struct Case {
    const char* note;
    size_t      width;  // of the destination field
    std::string src;    // exactly the bytes the packet holds
    const char* want;
    bool        fits;
  } cases[] = {
      {"address terminated inside", NET_IP_CHARS, std::string("10.0.0.1\0junk", 13), "10.0.0.1", true},
      {"address cut at the port field", NET_PORT_CHARS, std::string("10.0.0.1\0junk", 13), "10.0.", false},
      {"no terminator, fits", NET_PORT_CHARS, "49000", "49000", true},
      {"no terminator, too long", NET_PORT_CHARS, "490001", "49000", false},
      {"empty", NET_PORT_CHARS, std::string("\0\0\0", 3), "", true},
  };
  for (const Case& c : cases) {
    char field[NET_IP_CHARS + 2];
    std::memset(field, 'x', sizeof(field));
    // Two bytes after the field are a guard.
    bool ok = TEXT_copy(field, c.width, c.src.data(), c.src.size());
    EXPECT_EQ(ok, c.fits) << c.note;
    EXPECT_STREQ(field, c.want) << c.note;
    EXPECT_EQ(field[c.width], 'x') << c.note;
    EXPECT_EQ(field[c.width + 1], 'x') << c.note;
  }
  // A source that is not terminated is never read past its width.
  char        dst[16];
  const char  raw[4] = {'a', 'b', 'c', 'd'};
  EXPECT_TRUE(TEXT_copy(dst, raw, sizeof(raw)));
  EXPECT_STREQ(dst, "abcd");
}

TEST(TextCopy, NullEmptyAndZeroSizedFields) {
  char f[5] = {'a', 'b', 'c', 'd', 0};
  EXPECT_TRUE(TEXT_copy(f, (const char*)nullptr));
  EXPECT_EQ(TEXT_len(f), 0u);
  EXPECT_TRUE(TEXT_copy(f, std::string()));
  EXPECT_EQ(f[0], 0);

  char guard = 'g';
  EXPECT_TRUE(TEXT_copy(&guard, 0, ""));
  EXPECT_FALSE(TEXT_copy(&guard, 0, "x"));
  EXPECT_EQ(guard, 'g');

  // A std::string holding a zero byte copies up to it.
  EXPECT_TRUE(TEXT_copy(f, std::string("KS\0BD", 5)));
  EXPECT_STREQ(f, "KS");

  // A field read raw from a file without its terminator has a bounded length.
  char raw[6] = {'1', '2', '3', '4', '5', '6'};
  EXPECT_EQ(TEXT_len(raw), 6u);

  // Shortening a field in place.
  char p[16] = "123.456.789.012";
  EXPECT_FALSE(TEXT_copy(p, 5, p));
  EXPECT_STREQ(p, "123.");
}

// The real fields: the size comes from the field's type, so a long text is
// cut at the field and the next slot's text survives.
TEST(TextCopy, RecordFieldsHoldTheirLimits) {
  std::memset(&net, 0, sizeof(net));
  TEXT_copy(net.their_ip_str[4], "192.168.100.200");
  EXPECT_TRUE(TEXT_copy(net.their_ip_str[3], "255.255.255.255"));  // 15 characters fit
  EXPECT_FALSE(TEXT_copy(net.their_ip_str[3], "1111:2222:3333:4444:5555"));
  EXPECT_STREQ(net.their_ip_str[3], "1111:2222:3333:");
  EXPECT_STREQ(net.their_ip_str[4], "192.168.100.200");
  EXPECT_FALSE(TEXT_copy(net.their_port_str[39], "490000"));
  EXPECT_STREQ(net.their_port_str[39], "49000");

  std::memset(&msc, 0, sizeof(msc));
  EXPECT_FALSE(TEXT_copy(msc.log_tail[4999], "N12345X"));
  EXPECT_STREQ(msc.log_tail[4999], "N12345");
  EXPECT_FALSE(TEXT_copy(msc.apt_id_str_NOW, "KSBDX"));
  EXPECT_STREQ(msc.apt_id_str_NOW, "KSBD");

  std::memset(&nav, 0, sizeof(nav));
  std::string id(200, 'W');
  EXPECT_FALSE(TEXT_copy(nav.fms_idstr[99], id));
  EXPECT_EQ(TEXT_len(nav.fms_idstr[99]), 149u);
  EXPECT_FALSE(TEXT_copy(nav.fms_altstr[0], "350000"));
  EXPECT_STREQ(nav.fms_altstr[0], "35000");
  EXPECT_EQ(nav.fms_altstr[1][0], 0);
}

// The snapshot's numbers lie where the packet and the file expect them, in
// little-endian order, in a ring that packs the records 268 bytes apart (so
// most of the ring's doubles sit off their natural alignment).
TEST(StateRecords, SnapshotLayoutInTheRing) {
  unsigned char bytes[268] = {};
  const double  lat        = 47.4498889;
  const float   day        = 43200.5f;
  const uint32_t flags     = 0x20000001u;  // NAV1 has DME, master warning
  std::memcpy(bytes + 0, &day, 4);
  std::memcpy(bytes + 8, &lat, 8);
  std::memcpy(bytes + 124, &flags, 4);
  bytes[144] = 1;  // valid
  bytes[145] = 7;  // aircraft slot
  bytes[265] = 0xEE;  // last quantised byte

  std::memcpy(&pat.snap[5999], bytes, sizeof(bytes));
  snap_struct s = pat.snap[5999];
  double      got_lat = s.lat_lon_ele[0];
  EXPECT_EQ(got_lat, lat);
  EXPECT_EQ(s.lcl_tot_time[0], day);
  EXPECT_EQ(s.int_sit, flags);
  EXPECT_EQ(s.byt_dat[SNAP_BYT_VALID], 1);
  EXPECT_EQ(s.byt_dat[SNAP_BYT_SLOT], 7);
  EXPECT_EQ(s.byt_dat[SNAP_BYTES - 1], 0xEE);
  EXPECT_EQ((const unsigned char*)&pat.snap[1] - (const unsigned char*)&pat.snap[0], 268);
}
