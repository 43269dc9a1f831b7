// test_legacy_radio_heads.cpp -- the legacy NAV, COM and ADF heads: knob
// steps through the shared stepping rules, the GA ADF wheels, the BC digit
// cursor and transfer, the HM selector with its overlapping rows, the
// avionics gate, and every read-out against the same text drawn alone.

#include "legacy_radio_support.h"

#include <functional>

namespace legacy_radio_test {

class LegacyRadioHeads : public LegacyRadios {
protected:
  // One frame of head 'type' as the pass calls it, the mouse at (dx, dy).
  static void head(int type) {
    static const int args[8][4] = {{0, 1, 0, 0}, {1, 1, 0, 0}, {0, 0, 1, 0}, {1, 0, 1, 0},
                                   {0, 1, 1, 0}, {1, 1, 1, 0}, {2, 0, 0, 1}, {3, 0, 0, 1}};
    if (type >= 198) {
      OLD_update_navcomadf(0, 1, 1, 1, 1);
      return;
    }
    const int* a = args[(type - 177) / 2];
    OLD_update_navcomadf(a[0], a[1], a[2], a[3], (type - 177) % 2);
  }
  static void click(int type, float dx, float dy) {
    mouse(dx, dy, true);
    head(type);
    away();
  }
};

TEST_F(LegacyRadioHeads, KnobsTuneThroughTheSteppingRules) {
  struct Case {
    const char* note;
    int         type;
    float       dx, dy;         // the click, from the head's centre
    int32_t*    field;
    int32_t     before, after;
  };
  const Case cases[] = {
      {"GA NAV: ring up from 117.95 wraps to 108.95", 177, 18, -7, &nav.Nfreq[0], 11795, 10895},
      {"GA NAV: inner up from 117.95 gives 117.97", 177, 12, -13, &nav.Nfreq[0], 11795, 11797},
      {"GA NAV: inner up from 117.97 gives 117.00", 177, 12, -13, &nav.Nfreq[0], 11797, 11700},
      {"GA NAV: the diagonal of the inner knob is inert", 177, 12, -17, &nav.Nfreq[0], 11170, 11170},
      {"GA NAV 2 tunes slot 1", 179, 2, -23, &nav.Nfreq[1], 11170, 11070},
      {"GA COM: ring down from 118.00 wraps to 136.00", 181, 2, -23, &nav.Cfreq[0], 11800, 13600},
      {"BC NAV tunes the standby", 178, 17, -20, &nav.NfreqSTDBY[0], 11170, 11172},
      {"BC COM 2 tunes its standby", 184, 25, -12, &nav.CfreqSTDBY[1], 12100, 12200},
      {"NAV/COM GA: the COM knob", 185, -29, -13, &nav.Cfreq[0], 12100, 12102},
      {"NAV/COM BC: the NAV knob", 188, 46, -32, &nav.NfreqSTDBY[1], 11170, 11070},
      {"GA ADF: the tens wheel up", 189, 3, -7, &nav.Nfreq[2], 210, 220},
      {"GA ADF: the units wheel down wraps to 9", 191, 15, -13, &nav.Nfreq[3], 210, 219},
      {"GA ADF: 1250 is held to 250 in the first frame", 189, 500, 500, &nav.Nfreq[2], 1250, 250},
      {"BC ADF: the inner knob steps the hundreds", 190, 18, -19, &nav.NfreqSTDBY[2], 210, 310},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    slot(c.type, 1.5f);
    *c.field = c.before;
    click(c.type, c.dx, c.dy);
    EXPECT_EQ(*c.field, c.after);
  }
  // The active frequency of a BC head is untouched by its knob.
  EXPECT_EQ(nav.Cfreq[1], 12100);
}

TEST_F(LegacyRadioHeads, TransferSwapsAndShowsItNextFrame) {
  slot(182);
  nav.Cfreq[0] = 12100, nav.CfreqSTDBY[0] = 12435;
  const auto before = frame_of(300, 300, [] { head(182); });
  mouse(24, 20, true);
  const auto click_frame = frame_of(300, 300, [] { head(182); });
  EXPECT_EQ(nav.Cfreq[0], 12435);
  EXPECT_EQ(nav.CfreqSTDBY[0], 12100);
  EXPECT_EQ(differing(before, click_frame), 0) << "the click's frame still shows the old pair";
  away();
  const auto after = frame_of(300, 300, [] { head(182); });
  const auto want  = frame_of(300, 300, [] {
    OLD_OGL_number(44, -31, 23, 124.35f, 5, 2, 0, 113);
    OLD_OGL_number(44, -31, 13, 121.00f, 5, 2, 0, 113);
  });
  EXPECT_EQ(differing(after, want), 0);
}

TEST_F(LegacyRadioHeads, AdfDigitCursorWrapsAndMovesTheUnderscore) {
  slot(190);
  // From the hundreds: down to the units, then up through the wrap to the hundreds.
  const int  moves[] = {-1, 1};
  const char* note[] = {"units", "hundreds"};
  const float under_x[] = {-3, -15};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(note[i]);
    mouse(moves[i] > 0 ? 26 : 6, moves[i] > 0 ? -11 : -31, true);
    head(190);
    away();
    const auto got  = frame_of(300, 300, [] { head(190); });
    const auto want = frame_of(300, 300, [&] {
      OLD_OGL_number(44, -15, 23, 210, 3, 0, 0, 113);
      OLD_OGL_number(44, -15, 13, 210, 3, 0, 0, 113);
      OLD_OGL_string(44, under_x[i], 10, "_", 9999.9f, 113);
    });
    EXPECT_EQ(differing(got, want), 0);
  }
  // The inner knob now steps the hundreds of the standby only.
  mouse(18, -19, true);
  head(190);
  EXPECT_EQ(nav.NfreqSTDBY[2], 310);
  EXPECT_EQ(nav.Nfreq[2], 210);
}

// Every head's read-outs equal the same numbers drawn alone at the head's
// positions and font, at ins_size 1 (the heads add no other picture).
TEST_F(LegacyRadioHeads, ReadoutsEqualTheNumbersDrawnAlone) {
  nav.Nfreq[0] = 11170, nav.NfreqSTDBY[0] = 11390, nav.Cfreq[0] = 12100, nav.CfreqSTDBY[0] = 12435;
  nav.Nfreq[1] = 10805, nav.NfreqSTDBY[1] = 11000, nav.Cfreq[1] = 13297, nav.CfreqSTDBY[1] = 11800;
  nav.Nfreq[2] = 45, nav.NfreqSTDBY[2] = 210;
  auto mhz = [](float x, float y, int f, int font) { OLD_OGL_number(44, x, y, f / 100.0f, 5, 2, 0, font); };
  auto khz = [](float x, float y, int f, int font) { OLD_OGL_number(44, x, y, (float)f, 3, 0, 0, font); };
  struct Case {
    int                   type;
    std::function<void()> want;
  };
  const Case cases[] = {
      {177, [&] { mhz(-16, 8, 11170, 112); }},
      {180, [&] { mhz(-31, 23, 10805, 113), mhz(-31, 13, 11000, 113); }},
      {183, [&] { mhz(-16, 8, 13297, 112); }},
      {186, [&] { mhz(10, 23, 11170, 113), mhz(-70, 23, 12100, 113), mhz(10, 13, 11390, 113), mhz(-70, 13, 12435, 113); }},
      {187, [&] { mhz(25, 8, 10805, 112), mhz(-57, 8, 13297, 112); }},
      {189, [&] { khz(-10, 2, 45, 112); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    slot(c.type);
    const auto got  = frame_of(300, 300, [&] { head(c.type); });
    const auto want = frame_of(300, 300, c.want);
    EXPECT_GT(lit_pixels(want), 40);
    EXPECT_EQ(differing(got, want), 0);
  }
}

TEST_F(LegacyRadioHeads, CombinedHeadSelectsTunesAndLights) {
  // Type 199: a click in the overlap of the rows selects the second row.
  slot(199);
  click(199, -37, -5);
  click(199, 39, 2);  // inner knob up: NAV 2's standby
  EXPECT_EQ(nav.NfreqSTDBY[1], 11172);
  EXPECT_EQ(nav.NfreqSTDBY[0], 11170);
  // Type 198 in ADF 2 mode: the ring moves the cursor, the inner knob the digit.
  slot(198);
  click(198, 9, -27);        // ADF 2
  click(198, 64, -8);        // ring up: tens
  click(198, 56, -16);       // inner up: tens + 1
  EXPECT_EQ(nav.NfreqSTDBY[3], 220);
  click(198, 0, 18);         // transfer
  EXPECT_EQ(nav.Nfreq[3], 220);
  EXPECT_EQ(nav.NfreqSTDBY[3], 210);
  // Its picture: both lamps of ADF 2, the active and standby values and the
  // cursor under the tens.
  const unsigned lamp_row = region_probe("radio heads (types 198, 199); the display mode (268-272) and map mode (219-227) cells share it");
  const auto got  = frame_of(300, 300, [] { head(198); });
  const auto want = frame_of(300, 300, [] {
    ins_type = 198;
    OLD_plot_INS_handle(9, -27, 5);
    OLD_plot_INS_handle(9, -18, 15);
    OLD_OGL_number(44, -64, 15, 220, 3, 0, 0, 114);
    OLD_OGL_number(44, 20, 15, 210, 3, 0, 0, 114);
    OLD_OGL_string(44, 26, 13, "_", 9999, 114);
  });
  EXPECT_EQ(differing(got, want), 0);
  EXPECT_EQ(pixel_at(300 + 9, 300 - 27), lamp_row);
}

TEST_F(LegacyRadioHeads, AvionicsOffIsBlankAndDeaf) {
  for (int type : {177, 186, 189, 190, 198}) {
    SCOPED_TRACE(type);
    slot(type);
    ins_avio      = 0;
    nav.Nfreq[2]  = 1250;
    mouse(12, -13, true);
    EXPECT_TRUE(quads_of([type] { head(type); }).empty());
    EXPECT_EQ(nav.Nfreq[0], 11170);
    EXPECT_EQ(nav.Nfreq[2], 1250);
    EXPECT_EQ(mnw.cursor_type, 0);
  }
}

}  // namespace legacy_radio_test
