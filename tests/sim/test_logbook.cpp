// The pilot's logbook: the entry of each flight start, the file's text
// form, reading it back strictly, the names a logbook may have, and writing
// it so that a failure or a killed process never leaves a cut file.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/hl_text.h"
#include "core/hl_types.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_msc.h"
#include "core/hl_types_veh.h"
#include "nav/io_apt_nav.h"
#include "platform/sys_test_seams.h"
#include "platform/sys_write_file.h"
#include "sim/logbook.h"
#include "support/test_support.h"

namespace {

// Fixture that works on the program's global records (msc, mnw, veh, vec_apt) and on a logbook
// folder inside a temporary directory. SetUp leaves an empty logbook, a known date, one aircraft
// and one airport, so a test needs to set only what it varies.
class Logbook : public ::testing::Test {
protected:
  void SetUp() override {
    test_reset_records();
    logbook_test_reset();
    // Kept before log_path is redirected, because TearDown puts the global back for whatever test
    // runs next in this process.
    saved_log_path_ = log_path;
    log_path        = dir_.path() + "logbooks/";
    TEXT_copy(msc.log_pilot, sizeof msc.log_pilot, "Tolvik Pilot.txt");
    // log_index is the index of the last entry, so the logbook holds log_index + 1 entries and -1
    // means empty.
    msc.log_index  = -1;
    mnw.real_year  = 26;
    mnw.real_month = 12;
    mnw.real_day   = 13;
    TEXT_copy(veh[0].name, sizeof veh[0].name, "Trainer.acf");
    TEXT_copy(veh[0].tailnum, sizeof veh[0].tailnum, "N172SP");
    vec_apt.clear();
    // One airport at index 0, which loc_apt_wrl selects below. Index 0 is therefore valid, while
    // -1 and anything from 1 up name no airport.
    vec_apt.emplace_back();
    TEXT_copy(vec_apt[0].apt_id, sizeof vec_apt[0].apt_id, "KSBD");
    msc.loc_apt_wrl = 0;
  }
  void TearDown() override {
    // Disarms a write failure that a test may have left behind when it stopped early; otherwise it
    // would strike the next writer in the process.
    SYS_test_fail_writes(-1, 0);
    vec_apt.clear();
    logbook_test_reset();
    log_path = saved_log_path_;
  }
  // Built from dir_ and a fixed name, not from log_path and msc.log_pilot, so it still names the
  // expected file when the code under test changes those. It has to agree with the values SetUp
  // gives them.
  std::string file() const { return dir_.path() + "logbooks/Tolvik Pilot.txt"; }
  // Reads an image through the parser: the reason, empty when it read.
  static std::string parse(const std::string& s, int* line = nullptr, int* entries = nullptr) {
    int         l = 0;
    const char* why;
    // why holds no value before this call and is read only after a refusal, so the parser must set
    // it whenever it returns false.
    const bool  ok = logbook_parse((const unsigned char*)s.data(), s.size(), &l, &why, entries);
    if (line) *line = l;
    return ok ? std::string() : std::string(why);
  }
  // A logbook of n entries, each telling itself apart by its numbers.
  static void fill(int n) {
    msc.log_index = n - 1;
    for (int i = 0; i < n; ++i) {
      // The day stays between 1 and 28, which is valid in any month: i = 27 gives 60128 and i = 28
      // is back at 60101. Dates repeat every 28 entries and flight times every 50, so the pair
      // first repeats after 700, well beyond the 300 entries that the round trip compares.
      msc.log_date[i]      = 60101 + i % 28;
      msc.log_numb_land[i] = i % 7;
      // Whole tenths from 0.0 to 4.9, because the text form keeps one decimal. A finer value would
      // not read back equal.
      msc.log_flit_time[i] = (float)(i % 50) / 10.0f;
      msc.log_nigt_time[i] = 0.1f;
      msc.log_inst_time[i] = 0.0f;
      msc.log_xcnt_time[i] = 1.2f;
      TEXT_copy(msc.log_depa[i], APT_ID_CHARS, "KSBD");
      // Entries with an even index get no destination, so half of them go through the "-" that the
      // text form writes for an empty field.
      TEXT_copy(msc.log_dest[i], APT_ID_CHARS, i % 2 ? "KLAX" : "");
      TEXT_copy(msc.log_tail[i], LOG_TAIL_CHARS, "N172SP");
      TEXT_copy(msc.log_acft[i], LOG_ACFT_CHARS, "Trainer");
    }
  }
  TestTempDir dir_;
  std::string saved_log_path_;
};

std::string header() { return "I\r\n1 version\r\n"; }
// The aircraft name comes last and contains a blank, so it has to be read up to the end of the
// line. A reader that stopped at the blank would find the final 2 where it expects the next entry
// to begin.
const char* kLine = "2  60315    KSBD    KLAX   1   1.3   0.2   0.0   1.3  N172SP  Trainer 2\r\n";

// ---------------------------------------------------------------------------
// The entry of a flight start
// ---------------------------------------------------------------------------

TEST_F(Logbook, FlightStartReusesAShortFlightsEntryAndOpensOneAfterALongerFlight) {
  struct Case {
    float       hours;      // flown on the current entry before the next start
    int         index;      // entry of the next flight
    const char* note;
  } cases[] = {
      {0.0f, 0, "two starts without flying share an entry"},
      {0.04f, 0, "0.04 h is reused"},
      {0.0499f, 0, "just under 0.05 h is reused"},
      {0.05f, 1, "0.05 h as a float lies just above the double 0.05: moved on"},
      {0.06f, 1, "0.06 h opens a new entry"},
      {1.3f, 1, "a long flight opens a new entry"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    // Back to an empty logbook, so the first start has to open entry 0 whatever the case before
    // left behind.
    msc.log_index = -1;
    logbook_entry();
    ASSERT_EQ(msc.log_index, 0);
    // Stands in for the flight itself: the hours on the current entry are what the second start
    // looks at when it chooses between reusing and moving on.
    msc.log_flit_time[0] = c.hours;
    logbook_entry();
    EXPECT_EQ(msc.log_index, c.index);
    // Holds for a reused entry too. In the 0.04 h case the index stays 0 and the short flight's
    // time is wiped, not added to the next one.
    EXPECT_EQ(msc.log_flit_time[msc.log_index], 0.0f);
  }
  EXPECT_TRUE(test_alerts().empty());
}

// The last four characters of the file name are dropped whatever they are, so "abcd" leaves an
// empty name, while "abc" is too short to have an extension and stays whole.
TEST_F(Logbook, EntryTakesDateTailAircraftAndAirportCutToTheirFields) {
  struct Case {
    int         y, m, d;
    const char* name;
    const char* tail;
    int         apt;  // msc.loc_apt_wrl
    int         date;
    const char* acft;
    const char* tail_kept;
    const char* depa;
  } cases[] = {
      {6, 3, 15, "Trainer.acf", "N172SP", 0, 60315, "Trainer", "N172SP", "KSBD"},
      {26, 12, 31, "abc", "N1", 0, 261231, "abc", "N1", "KSBD"},  // under four characters: whole
      {26, 1, 1, "abcd", "N1", 0, 260101, "", "N1", "KSBD"},      // four: all extension
      {26, 1, 1, "A name of the aircraft file much longer than fits.acf", "ABCDEFGHIJ", -1, 260101,
       "A name of the aircraft file much longer", "ABCDEF", ""},  // 38 and 6 kept; no airport
      {26, 1, 1, "B.acf", "", 5, 260101, "B", "", ""},             // an airport index past the list
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    msc.log_index  = -1;
    // The date is packed as year * 10000 + month * 100 + day with a two-digit year: 6, 3, 15 gives
    // 60315, which has only five digits since a leading zero cannot exist in an integer.
    mnw.real_year  = c.y, mnw.real_month = c.m, mnw.real_day = c.d;
    TEXT_copy(veh[0].name, sizeof veh[0].name, c.name);
    TEXT_copy(veh[0].tailnum, sizeof veh[0].tailnum, c.tail);
    // vec_apt holds one airport, so both -1 and 5 must be caught before the list is indexed, and
    // the airport fields then stay empty.
    msc.loc_apt_wrl = c.apt;
    logbook_entry();
    EXPECT_EQ(msc.log_date[0], c.date);
    // The long name in the table has 39 characters, one more than an entry keeps. The cut to 38
    // makes the expected text end in "much longe".
    EXPECT_STREQ(msc.log_acft[0], std::string(c.acft).substr(0, 38).c_str());
    EXPECT_STREQ(msc.log_tail[0], c.tail_kept);
    EXPECT_STREQ(msc.log_depa[0], c.depa);
    // The destination starts out equal to the departure, so a flight that has not landed elsewhere
    // already has a complete entry.
    EXPECT_STREQ(msc.log_dest[0], c.depa);
  }
}

// ---------------------------------------------------------------------------
// The text form
// ---------------------------------------------------------------------------

TEST_F(Logbook, WritesFieldsRightAlignedInTheirWidths) {
  // The expected lines fix the widths as minimums. Each time is two blanks and at least four
  // characters, so 123.4 takes five and shifts the rest of its line one column to the right. Text
  // must therefore be split at separators, not at fixed columns.
  struct Case {
    int         date;
    const char *depa, *dest, *tail, *acft;
    int         land;
    // 1.25 is exact in binary, so printing it with one decimal is a true tie, which goes to the
    // even digit and gives 1.2.
    float       t[4];
    const char* line;
  } cases[] = {
      {60315, "KSBD", "KLAX", "N172SP", "Trainer", 1, {1.3f, 0.2f, 0.0f, 1.25f},
       "2  60315    KSBD    KLAX   1   1.3   0.2   0.0   1.2  N172SP  Trainer"},
      {-991231, "K1", "", "", "", 12, {10.0f, 0, 0, 0},
       "2      0      K1       -  12  10.0   0.0   0.0   0.0       -  "},  // clamp below, "-" for empty
      {12345678, "", "EGLL", "N 1 2", "Jet Liner", 0, {123.4f, 0, 0, 0},
       "2 999999       -    EGLL   0  123.4   0.0   0.0   0.0   N_1_2  Jet Liner"},  // clamp above, blanks as '_'
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    msc.log_index        = 0;
    msc.log_date[0]      = c.date;
    msc.log_numb_land[0] = c.land;
    TEXT_copy(msc.log_depa[0], APT_ID_CHARS, c.depa);
    TEXT_copy(msc.log_dest[0], APT_ID_CHARS, c.dest);
    TEXT_copy(msc.log_tail[0], LOG_TAIL_CHARS, c.tail);
    TEXT_copy(msc.log_acft[0], LOG_ACFT_CHARS, c.acft);
    msc.log_flit_time[0] = c.t[0], msc.log_nigt_time[0] = c.t[1];
    msc.log_inst_time[0] = c.t[2], msc.log_xcnt_time[0] = c.t[3];
    // Compares the complete image, so the header, the CR LF line ends and the closing 99 are
    // checked along with the fields.
    EXPECT_EQ(logbook_image(), header() + c.line + "\r\n99\r\n");
  }
  msc.log_index = -1;
  // An empty logbook is still written as a valid file, header and end mark, which the reading test
  // below accepts as zero entries.
  EXPECT_EQ(logbook_image(), header() + "99\r\n");
}

TEST_F(Logbook, ReadsEntriesStrictlyAndNamesTheLineOfAFault) {
  struct Case {
    std::string text;
    int         entries;  // -1: refused
    int         line;     // of the fault
    const char* note;
  } cases[] = {
      {header() + kLine + kLine + "99\r\n", 2, 0, "closed by 99"},
      {header() + kLine, 1, 0, "the end of the file after an entry"},
      {header() + kLine + "99\r\nanything after the end\r\n", 1, 0, "nothing after 99 is read"},
      {header() + "99\r\n", 0, 0, "empty logbook"},
      {"I\n1 version\n2\t60315,KSBD\tKLAX 1 1.3 0.2 0.0 1.3 N172SP\tTrainer\n99\n", 1, 0, "tabs, commas, LF ends"},
      {"I\r\n2 version\r\n" + std::string(kLine), -1, 2, "another version"},
      {"X\r\n1 version\r\n99\r\n", -1, 1, "not a logbook"},
      {header() + kLine + "2  60315    KSBD    KLAX   x   1.3   0.2   0.0   1.3  N1  T\r\n", -1, 4, "junk for landings"},
      {header() + "2  60315    KSBD    KLAX   1   1.3   0.2   1e3   1.3  N1  T\r\n", -1, 3, "a time with an exponent"},
      {header() + "2  60315    KSBD    KLAX   1   1.3   0.2   nan   1.3  N1  T\r\n", -1, 3, "not a number"},
      {header() + kLine + "2  60315    KSBD    KLAX   1   1.3", -1, 4, "the file ends inside an entry"},
      {header() + kLine + "hello\r\n", -1, 4, "junk where an entry begins"},
      {header() + kLine + "98\r\n", -1, 4, "a number other than 2 or 99"},
      {header() + "2 99999999999 KSBD KLAX 1 1 1 1 1 N1 T\r\n", -1, 3, "a date past int32"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    int line = 0, entries = 0;
    const std::string why = parse(c.text, &line, &entries);
    if (c.entries < 0) {
      EXPECT_FALSE(why.empty());
      EXPECT_EQ(line, c.line);
      // A refusal leaves no partial logbook, even where a good entry came before the fault. The
      // case with tabs and commas leaves log_index at 0, so the refusal that follows it shows that
      // the parser resets the index itself.
      EXPECT_EQ(msc.log_index, -1);
    } else {
      EXPECT_EQ(why, "");
      EXPECT_EQ(msc.log_index, c.entries - 1);
      // With no entries, slot 0 lies outside the logbook and may still hold what an earlier case
      // put there, so it is not compared.
      if (c.entries) {
        EXPECT_EQ(msc.log_date[0], 60315);
        EXPECT_STREQ(msc.log_dest[0], "KLAX");
        EXPECT_EQ(msc.log_numb_land[0], 1);
        EXPECT_FLOAT_EQ(msc.log_xcnt_time[0], 1.3f);
        EXPECT_STREQ(msc.log_tail[0], "N172SP");
      }
    }
  }
}

// Identifiers of 4 characters, a tail of 6 and an aircraft of 38 are what
// an entry holds: read whole. One character more is refused at reading,
// naming the entry's line, for written back it would come out shortened.
TEST_F(Logbook, ReaderKeepsFieldsWholeOrRefusesTheEntry) {
  const std::string a38 = std::string(38, 'a');
  const struct {
    std::string depa, tail, acft;
    const char* why;  // empty: read
  } cases[] = {
      {"KSBD", "N1_234", a38, ""},
      {"KSBDX", "N1_234", a38, "an airport identifier is longer than the 4 characters an entry holds"},
      {"KSBD", "N1_2345", a38, "a tail number is longer than the 6 characters an entry holds"},
      {"KSBD", "N1_234", a38 + "b", "an aircraft name is longer than the 38 characters an entry holds, or holds a NUL"},
      {"KSBD", "N1_234", std::string(300, 'c'), "an aircraft name is longer than the 38 characters an entry holds, or holds a NUL"},
      {"KSBD", "N1_234", std::string("Train\0er", 8), "an aircraft name is longer than the 38 characters an entry holds, or holds a NUL"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.acft.size());
    const std::string text = header() + kLine + "2 60315 " + c.depa + " - 0 0 0 0 0 " + c.tail + "   " + c.acft +
                             "\r\n" + kLine + "99\r\n";
    int line = 0;
    EXPECT_EQ(parse(text, &line), c.why) << c.depa << " " << c.tail;
    // An empty reason marks the accepted case. A refusal ends here, because there are no entries
    // to compare afterwards.
    if (*c.why) {
      EXPECT_EQ(line, 4) << "the entry's line";
      EXPECT_EQ(msc.log_index, -1);
      continue;
    }
    EXPECT_STREQ(msc.log_depa[1], "KSBD");
    // The "-" in the text stands for an empty field and must not come back as an identifier.
    EXPECT_STREQ(msc.log_dest[1], "");
    // The underscore in the text comes back as a blank, the reverse of what the writer does. This
    // keeps a tail number with blanks in one piece between separators.
    EXPECT_STREQ(msc.log_tail[1], "N1 234");
    EXPECT_EQ(std::string(msc.log_acft[1]), a38);
  }
}

TEST_F(Logbook, AWrittenFileReadsBackToTheSameEntries) {
  fill(300);
  // Entries 7 to 10 get the values that the text form has to treat specially: an empty tail, a
  // tail with a blank, an empty departure, and an aircraft name of the full 38 characters.
  TEXT_copy(msc.log_tail[7], LOG_TAIL_CHARS, "");
  TEXT_copy(msc.log_tail[8], LOG_TAIL_CHARS, "N 12");
  TEXT_copy(msc.log_depa[9], APT_ID_CHARS, "");
  TEXT_copy(msc.log_acft[10], LOG_ACFT_CHARS, std::string(38, 'z').c_str());
  logbook_write();
  ASSERT_TRUE(test_alerts().empty());
  // A copy of the whole record, because logbook_read puts its entries into the same msc arrays
  // that the file was written from.
  const msc_struct  want = msc;
  logbook_read();
  ASSERT_EQ(msc.log_index, 299);
  for (int i = 0; i < 300; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(msc.log_date[i], want.log_date[i]);
    EXPECT_STREQ(msc.log_depa[i], want.log_depa[i]);
    EXPECT_STREQ(msc.log_dest[i], want.log_dest[i]);
    EXPECT_STREQ(msc.log_tail[i], want.log_tail[i]);
    EXPECT_STREQ(msc.log_acft[i], want.log_acft[i]);
    EXPECT_EQ(msc.log_numb_land[i], want.log_numb_land[i]);
    EXPECT_FLOAT_EQ(msc.log_flit_time[i], want.log_flit_time[i]);
    EXPECT_FLOAT_EQ(msc.log_xcnt_time[i], want.log_xcnt_time[i]);
  }
  EXPECT_TRUE(test_alerts().empty());
}

// ---------------------------------------------------------------------------
// Files that do not read cleanly, and the 5000-entry limit
// ---------------------------------------------------------------------------

std::string entries_text(int n) {
  std::string s = header();
  for (int i = 0; i < n; ++i) s += kLine;
  return s + "99\r\n";
}

TEST_F(Logbook, AFileThatDoesNotReadIsKeptWholeAndTheLogbookStartsEmpty) {
  struct Case {
    std::string text;
    int         index;  // log_index after the read
    int         line;   // of the alert
    // True where the memory does not hold everything the file does. From 5001 entries only 5000
    // are loaded, so saving would lose one; a file of exactly 5000 raises the same alert but is
    // held in full and may be rewritten.
    bool        kept;   // a later save leaves the file alone
    const char* note;
  } cases[] = {
      {"I\r\n2 version\r\n" + std::string(kLine) + "99\r\n", -1, 0, true, "wrong version"},
      {header() + kLine + "2 60315 KSBD KLAX 1 junk\r\n99\r\n", -1, 0, true, "junk inside an entry"},
      {header() + kLine + "2 60315 KSBD", -1, 0, true, "cut inside an entry"},
      {std::string("\x01\xff\x7fgarbage\0bytes", 17), -1, 0, true, "random bytes"},
      {[] {
         // 50 entries with aircraft names of 39 to 88 characters.
         std::string t = header();
         // The names run from 39 to 88 characters, so even the shortest is one over the limit and
         // the first entry is already refused.
         for (int i = 0; i < 50; ++i)
           t += "2  60315    KSBD    KLAX   1   1.3   0.2   0.0   1.3  N172SP  " + std::string(39 + i, 'L') + "\r\n";
         return t + "99\r\n";
       }(),
       -1, 0, true, "50 entries with long aircraft names"},
      {entries_text(5001), 4999, 256, true, "5001 entries"},
      {entries_text(5000), 4999, 256, false, "5000 entries"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    // Each case starts from a reset logbook, so a file protected in one case does not hold back
    // the save in the next.
    logbook_test_reset();
    test_alerts().clear();
    dir_.write("logbooks/Tolvik Pilot.txt", c.text);
    logbook_read();
    EXPECT_EQ(msc.log_index, c.index);
    // Has to stop the test on a mismatch, since the checks below index the first alert.
    ASSERT_EQ(test_alerts().size(), 1u);
    EXPECT_EQ(test_alerts()[0].kind, ALERT_INFORM2);
    EXPECT_STREQ(test_alerts()[0].file, "FUNCT");
    if (c.line) {
      EXPECT_EQ(test_alerts()[0].line, c.line);
      EXPECT_EQ(test_alerts()[0].l1, "Too many logbook entries! (Tolvik allows 5000).");
    } else {
      EXPECT_EQ(test_alerts()[0].l2, file());
      EXPECT_NE(test_alerts()[0].l3.find("Line "), std::string::npos);
    }
    // A flight start and a save.
    logbook_entry();
    logbook_write();
    // Both ways of saving are tried, because the one at exit could otherwise still overwrite a
    // file that the ordinary save spared.
    logbook_write_at_exit();
    if (c.kept) {
      EXPECT_EQ(test_read_file(file()), c.text);
      EXPECT_NE(test_alerts().back().l4.find("new-logbook button"), std::string::npos);
    } else {
      // The flight start took over entry 4999 with today's date and aircraft, so a save that
      // really happened must change the text.
      EXPECT_NE(test_read_file(file()), c.text);
    }
  }
}

// With 4999 entries and 1.0 h on the last, the next start opens index 4999, the final slot, and
// already raises the alert. The start after that has no slot left, so it clears entry 4999 despite
// its 2.0 h and alerts again.
TEST_F(Logbook, TheFifthThousandthEntryIsReusedWithTheStartAlert) {
  fill(4999);
  msc.log_flit_time[4998] = 1.0f;
  logbook_entry();
  EXPECT_EQ(msc.log_index, 4999);
  ASSERT_EQ(test_alerts().size(), 1u);
  EXPECT_EQ(test_alerts()[0].line, 179);
  // Not the same text as the alert raised on reading: here the full stop stands inside the
  // bracket, there it follows it. The comparison is exact, so the two strings cannot be merged.
  EXPECT_EQ(test_alerts()[0].l1, "Too many logbook entries! (Tolvik allows 5000.)");
  EXPECT_EQ(test_alerts()[0].l2, "Throw away your logbook file in your logbook folder!");
  msc.log_flit_time[4999] = 2.0f;
  logbook_entry();
  EXPECT_EQ(msc.log_index, 4999);
  EXPECT_EQ(msc.log_flit_time[4999], 0.0f);
  EXPECT_EQ(test_alerts().size(), 2u);
}

TEST_F(Logbook, AMissingFileIsAnEmptyLogbookWithoutAMessage) {
  // Entries are put in first so that the -1 below proves the read emptied the logbook, and did not
  // merely find it empty.
  fill(3);
  logbook_read();
  EXPECT_EQ(msc.log_index, -1);
  EXPECT_TRUE(test_alerts().empty());
  // Clearing does not leave the logbook at -1. It opens a first entry at the current airport and
  // keeps the pilot's file name.
  logbook_clear();
  EXPECT_EQ(msc.log_index, 0);
  EXPECT_STREQ(msc.log_depa[0], "KSBD");
  EXPECT_STREQ(msc.log_pilot, "Tolvik Pilot.txt");
}

// ---------------------------------------------------------------------------
// Names
// ---------------------------------------------------------------------------

TEST_F(Logbook, ANameMustNameAFileInTheLogbookFolder) {
  struct Case {
    // The name must fit LOG_PILOT_CHARS, 40 with the terminator, so 39 characters is the longest
    // accepted. Only "." and ".." are special as folder names; "..." is an ordinary file name and
    // passes.
    std::string name;
    bool        ok;
  } cases[] = {
      {"Tolvik Pilot.txt", true}, {std::string(39, 'n'), true}, {"", false},       {".", false},
      {"..", false},              {"a/b.txt", false},           {"a:b", false},    {"a\\b", false},
      {"tab\there", false},       {"...", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(logbook_name_ok(c.name.c_str()), c.ok);
  }
  char full[LOG_PILOT_CHARS];
  std::memset(full, 'n', sizeof full);  // 40 characters and no terminator, as a preference file may give it
  EXPECT_FALSE(logbook_name_ok(full));
  // Copied as raw bytes because the source has no terminator at which a string copy could stop.
  std::memcpy(msc.log_pilot, full, sizeof full);
  logbook_read();
  // A name that is refused is replaced by the default before any path is built from it.
  EXPECT_STREQ(msc.log_pilot, "Tolvik Pilot.txt");
  TEXT_copy(msc.log_pilot, sizeof msc.log_pilot, "../escape");
  logbook_read();
  EXPECT_STREQ(msc.log_pilot, "Tolvik Pilot.txt");
}

// ---------------------------------------------------------------------------
// Safe writing
// ---------------------------------------------------------------------------

TEST_F(Logbook, AFailedWriteLeavesTheOldFileWholeAndSaysSo) {
  fill(5000);
  const std::string old_image = logbook_image();
  struct Case {
    // Each entry of fill makes a 71-byte line, so the 4001 entries saved below come to about
    // 284,000 bytes and a failure after 200,000 falls inside the file.
    long long   after;     // bytes written before the failure; -1 none
    int         err;
    bool        at_close;
    bool        block_tmp;  // a folder where the temporary goes
    const char* note;
  } cases[] = {
      {0, ENOSPC, false, false, "no space at the first byte"},
      {4096, ENOSPC, false, false, "no space after 4 KB"},
      {200000, EIO, false, false, "an I/O error late in the file"},
      {-1, EIO, true, false, "the close fails"},
      {-1, 0, false, true, "the temporary cannot be made"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    fill(5000);
    test_alerts().clear();
    dir_.write("logbooks/Tolvik Pilot.txt", old_image);
    // Fewer entries than the file on disk, so a writer that touched the old file in place would
    // show up as different content.
    msc.log_index = 4000;  // the new image is shorter
    // A folder under the temporary's name cannot be opened as a file, and the file inside it keeps
    // it from being removed as an empty folder.
    if (c.block_tmp) dir_.write("logbooks/Tolvik Pilot.txt.tmp/x", "x");
    // The last case arms nothing, because there the blocked temporary is itself the failure.
    if (c.after >= 0 || c.at_close) SYS_test_fail_writes(c.at_close ? 0 : c.after, c.err, c.at_close);
    logbook_write();
    // Disarmed before the checks, so that the next case can write its files normally.
    SYS_test_fail_writes(-1, 0);
    EXPECT_EQ(test_read_file(file()), old_image);
    struct stat st;
    // In the blocked case the path exists because the test made it, so its presence says nothing
    // about the writer.
    if (!c.block_tmp) {
      EXPECT_NE(stat((file() + ".tmp").c_str(), &st), 0) << "the temporary stays";
    }
    ASSERT_EQ(test_alerts().size(), 1u);
    EXPECT_EQ(test_alerts()[0].l1, "I could not save your logbook!");
    EXPECT_EQ(test_alerts()[0].l2, file());
    if (c.err) {
      EXPECT_NE(test_alerts()[0].l3.find(strerror(c.err)), std::string::npos) << test_alerts()[0].l3;
    }
    if (c.block_tmp) {
      // The file has to go first, since rmdir removes only an empty folder. The final save below
      // needs this path free.
      std::remove((file() + ".tmp/x").c_str());
      rmdir((file() + ".tmp").c_str());
    }
  }
  // Nothing in the way: the new image replaces the old.
  logbook_write();
  EXPECT_EQ(test_read_file(file()), logbook_image());
}

TEST_F(Logbook, AKilledWriterLeavesTheOldOrTheNewFile) {
  fill(5000);
  const std::string image_a = logbook_image();
  msc.log_index             = 4000;
  // fill gives landings from 0 to 6, so with 9 every entry line of B differs from A. Together with
  // the different length, a cut or mixed file cannot equal either image.
  for (int i = 0; i <= 4000; ++i) msc.log_numb_land[i] = 9;
  const std::string image_b = logbook_image();
  dir_.write("logbooks/Tolvik Pilot.txt", image_a);
  const std::string path = file();

  // A fixed seed gives the same series of delays in each run, though what the child is doing at
  // the kill still varies.
  std::mt19937 rng(85);
  const int    kills = 200 / TEST_SANITIZED_SHARE;
  int          saw_b = 0;
  for (int k = 0; k < kills; ++k) {
    // The child says through the pipe when its first write starts, and the
    // kill comes 0 to 30 ms after that: a writer in the middle of its work,
    // however long the fork and the child's start took on a loaded machine.
    int started[2];
    ASSERT_EQ(pipe2(started, O_CLOEXEC), 0) << strerror(errno);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // The child rewrites the logbook as fast as it can, B and A in turn,
      // through the writer's own replace; no lock another thread of this
      // process may hold at the fork is taken.
      close(started[0]);
      const char go = 1;
      // _exit ends the child without running the exit handlers and stream flushes it inherited
      // from the test process.
      if (write(started[1], &go, 1) != 1) _exit(4);
      for (int n = 0;; ++n) {
        // The first replacement writes B over the A on disk, so finding B later proves that at
        // least one replacement was completed.
        const std::string& image = n % 2 ? image_a : image_b;
        if (!SYS_write_file_replace(path.c_str(), image.data(), image.size(), nullptr)) _exit(3);
      }
    }
    // The parent must give up its own writing end. Otherwise the read below would wait forever if
    // the child died before sending its byte, instead of returning 0.
    close(started[1]);
    char    go = 0;
    ssize_t got;
    while ((got = read(started[0], &go, 1)) < 0 && errno == EINTR) {
    }
    close(started[0]);
    if (got == 1) usleep(std::uniform_int_distribution<int>(0, 30000)(rng));
    // SIGKILL cannot be caught, so the child gets no chance to tidy up. A temporary may stay
    // behind, and the next round's writer has to cope with it.
    kill(pid, SIGKILL);
    int status = 0;
    // Waits until the child is gone before the file is read, so no replacement can happen during
    // the comparison. The assertions come after it so that a failure leaves no child running.
    waitpid(pid, &status, 0);
    ASSERT_EQ(got, 1) << "the writer ended before its first write";
    // A child that ended by itself, with code 3 or 4, was not signalled, which means a replacement
    // or the pipe write failed.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer failed";
    const std::string now = test_read_file(file());
    ASSERT_TRUE(now == image_a || now == image_b) << "kill " << k << ": a file of " << now.size() << " bytes";
    saw_b += now == image_b;
  }
  // Without this the test would also pass if no replacement ever finished, since the file would
  // simply stay at A.
  EXPECT_GT(saw_b, 0) << "the child never finished a write";
}

}  // namespace
