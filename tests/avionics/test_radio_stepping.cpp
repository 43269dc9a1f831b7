// Radio frequency and transponder code stepping: the knob, key and switch
// rules on NAV, COM, ADF and the transponder code.

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <set>

#include "avionics/p_utils.h"

namespace {

using Stepper = void (*)(int32_t*, int, int);

struct StepCase {
  const char* note;
  Stepper     fn;
  int32_t     value;
  int         step, digit;
  int32_t     want;
};

const StepCase kCases[] = {
    // NAV: the hundredths wheel never carries; the MHz wheel wraps in 108-117.
    {"NAV 117.97 channel up wraps the hundredths only", NAVinc, 11797, 2, 2, 11700},
    {"NAV 108.00 MHz down wraps to the top", NAVinc, 10800, -1, 1, 11700},
    {"NAV 108.00 +25 MHz: 133 less 10 twice", NAVinc, 10800, 25, 1, 11300},
    {"NAV -25 MHz from 108 wraps up three times", NAVinc, 10800, -25, 1, 11300},
    {"NAV channel step 0 counts as up", NAVinc, 11000, 0, 2, 11002},
    {"NAV key step +5 on the hundredths is one channel", NAVinc, 11000, 5, 2, 11002},
    {"NAV key step -5 down from .00 wraps to .97", NAVinc, 11000, -5, 2, 11097},
    {"NAV .97 down is .95", NAVinc, 11097, -1, 2, 11095},
    {"NAV .95 down is .92", NAVinc, 11095, -1, 2, 11092},
    {"NAV 99 snaps to 100 and wraps to 0 without carry", NAVinc, 11099, 1, 1, 11100},
    {"NAV 11099 on any other part becomes 11000", NAVinc, 11099, 0, 7, 11000},
    {"NAV MHz step keeps the hundredths", NAVinc, 11097, 1, 1, 11197},
    {"NAV ending 4 snaps up on part 1", NAVinc, 11004, 0, 1, 11005},
    {"NAV ending 9 snaps up on part 1", NAVinc, 11009, 0, 1, 11010},
    {"NAV ending 4 snaps up on part 3", NAVinc, 11004, 1, 3, 11005},
    {"NAV ending 9 snaps up on part 3", NAVinc, 11009, -1, 3, 11010},
    {"NAV ending 4 snaps up on part 2 up", NAVinc, 11004, 2, 2, 11005},
    {"NAV ending 9 snaps up on part 2 up", NAVinc, 11009, 2, 2, 11010},
    // Part 2 down moves first (04 - 2 = 02, 09 - 2 = 07): both already on the raster.
    {"NAV ending 4 on part 2 down lands on .02", NAVinc, 11004, -2, 2, 11002},
    {"NAV ending 9 on part 2 down lands on .07", NAVinc, 11009, -2, 2, 11007},
    {"NAV ending 1 snaps down", NAVinc, 11001, 0, 9, 11000},
    {"NAV ending 8 snaps down", NAVinc, 11018, 0, 9, 11017},
    {"NAV a part 2 step leaves an out-of-band MHz alone", NAVinc, 9900, 2, 2, 9902},
    {"NAV INT_MAX step on the MHz wraps into the band", NAVinc, 10800, INT_MAX, 1, 10800 + 100 * ((INT_MAX % 10))},
    {"NAV INT_MIN step is a channel down", NAVinc, 11000, INT_MIN, 2, 11097},
    // COM: 118-136 wraps by 19.
    {"COM 136.50 MHz up wraps to 118.50", COMinc, 13650, 1, 1, 11850},
    {"COM 118.00 MHz down wraps to 136.00", COMinc, 11800, -1, 1, 13600},
    {"COM 121.00 inner down is 121.97", COMinc, 12100, -2, 2, 12197},
    {"COM 121.97 outer up is 122.97", COMinc, 12197, 1, 1, 12297},
    {"COM NAV value brought into the band by part 1", COMinc, 11170, 0, 1, 13070},
    // ADF: three digits 0-9, no borrow or carry.
    {"ADF 1750 loses its thousands on any call", ADFinc, 1750, 1, 9, 750},
    {"ADF 210 units down is 219", ADFinc, 210, -1, 3, 219},
    {"ADF 10 hundreds down is 910", ADFinc, 10, -1, 1, 910},
    {"ADF 999 tens up is 909", ADFinc, 999, 1, 2, 909},
    {"ADF 210 hundreds up is 310", ADFinc, 210, 1, 1, 310},
    // Transponder: four octal digits, unstepped digits kept as they are.
    {"XPN 7777 units up is 7770", XPNinc, 7777, 1, 4, 7770},
    {"XPN 1200 thousands down is 0200", XPNinc, 1200, -1, 1, 200},
    {"XPN 12000 loses its leading digit", XPNinc, 12000, 1, 9, 2000},
    {"XPN an unstepped 8 or 9 is kept", XPNinc, 1289, 1, 1, 2289},
    {"XPN a stepped 8 wraps (8 + 0 is 0)", XPNinc, 1289, 0, 3, 1209},
    {"XPN a stepped 9 wraps (9 + 0 is 1)", XPNinc, 1289, 0, 4, 1281},
    {"XPN 0000 hundreds down is 0700", XPNinc, 0, -1, 2, 700},
    {"XPN tens up from 7 is 0, no carry", XPNinc, 1270, 1, 3, 1200},
};

TEST(RadioStepping, CaseTable) {
  for (const StepCase& c : kCases) {
    int32_t v = c.value;
    c.fn(&v, c.step, c.digit);
    EXPECT_EQ(v, c.want) << c.note;
  }
}

// The channel raster written out: .00 .02 .05 .07 .10 ... .97.
std::set<int> raster() {
  std::set<int> r;
  for (int tens = 0; tens < 10; tens++)
    for (int unit : {0, 2, 5, 7}) r.insert(tens * 10 + unit);
  return r;
}

// Forty channel steps either way visit every channel once and come back,
// on NAV and COM, with the inner knob's step (2) and the keys' (5).
TEST(RadioStepping, ChannelWalkVisitsEveryChannelOnce) {
  const std::set<int> all = raster();
  ASSERT_EQ(all.size(), 40u);
  struct Walk {
    const char* name;
    Stepper     fn;
    int32_t     start;
    int         step;
  } walks[] = {{"NAV up", NAVinc, 11700, 2}, {"NAV down", NAVinc, 11700, -2},
               {"COM up", COMinc, 13600, 5}, {"COM down", COMinc, 13600, -5}};
  for (const Walk& w : walks) {
    std::set<int> seen;
    int32_t       v = w.start;
    int           last = v % 100;
    for (int i = 0; i < 40; i++) {
      w.fn(&v, w.step, 2);
      EXPECT_EQ(v / 100, w.start / 100) << w.name << ": the MHz never move";
      const int h = v % 100;
      // Neighbouring channels are 2 or 3 hundredths apart (once 3 across .97/.00).
      const int gap = w.step > 0 ? (h - last + 100) % 100 : (last - h + 100) % 100;
      EXPECT_TRUE(gap == 2 || gap == 3) << w.name << " from ." << last << " to ." << h;
      seen.insert(h);
      last = h;
    }
    EXPECT_EQ(seen, all) << w.name;
    EXPECT_EQ(v, w.start) << w.name << ": forty steps come back";
  }
}

// Whatever an outside writer left in a field (plug-ins write any int), one
// call of each stepper on each part leaves the field defined and, for the
// stepped wheel or digit, within its range.
TEST(RadioStepping, AnyIntStepsWithoutFault) {
  const int32_t values[] = {INT_MIN, INT_MIN + 1, -1, 0, 99999999, INT_MAX, INT_MAX - 1, -11097};
  const int     steps[]  = {INT_MIN, -5, -1, 0, 1, 2, INT_MAX};
  const std::set<int> channels = raster();
  for (int32_t value : values) {
    for (int step : steps) {
      for (int digit = 0; digit <= 5; digit++) {
        int32_t v = value;
        NAVinc(&v, step, digit);
        if (digit == 1) {
          EXPECT_TRUE(v / 100 >= 108 && v / 100 <= 117) << value << " " << step;
        }
        // A value at the top of the int range has no room for its snapped
        // channel: it wraps (once out of every band, it stays out).
        if (digit == 2 && value >= 0 && value <= 99999999) {
          EXPECT_TRUE(channels.count(v % 100)) << value << " " << step;
        }
        v = value;
        COMinc(&v, step, digit);
        if (digit == 1) {
          EXPECT_TRUE(v / 100 >= 118 && v / 100 <= 136) << value << " " << step;
        }
        v = value;
        ADFinc(&v, step, digit);
        EXPECT_LT(v, 1000);
        EXPECT_GT(v, -1000);
        if (digit >= 1 && digit <= 3 && value >= 0) {
          EXPECT_GE(v, 0);
        }
        v = value;
        XPNinc(&v, step, digit);
        EXPECT_LT(v, 10000);
        EXPECT_GT(v, -10000);
      }
    }
  }
}

}  // namespace
