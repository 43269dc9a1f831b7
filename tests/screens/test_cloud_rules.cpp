// test_cloud_rules.cpp -- the cloud-layer type rules: the least thickness
// of a layer by its type, and how precipitation and thunderstorms give way
// to the types (or the lower type to them).

#include <gtest/gtest.h>

#include "core/hl_types.h"
#include "screens/WINDOWS.h"
#include "support/test_support.h"

namespace {

// Sets cloud types and ratios in the shared atm record, calls a rule and checks the result.
// limit_cloud_typ_rat works in place on that record, while ret_min_layer_thick_mtrs returns a
// thickness for one layer index. The fixture resets the records around each test, so no setting
// reaches the next.
class CloudRules : public ::testing::Test {
protected:
  void SetUp() override { test_reset_records(); }
  void TearDown() override { test_reset_records(); }
};

// The larger of the two types decides: 4 to 6 leaves everything as set. Otherwise mode 1 zeroes
// the ratios, and mode 0 raises the lower type by one for rain alone or by two with thunderstorms,
// held within 0 to 6: 9 + 2 comes back to 6, -3 + 1 to 0.
TEST_F(CloudRules, TypesAndRatios) {
  const struct {
    int         lower, upper;
    float       rain, tstm;
    int         mode;
    int         want_lower;
    float       want_rain, want_tstm;
    const char* note;
  } cases[] = {
      {3, 3, 0.5f, 0.0f, 1, 3, 0.0f, 0.0f, "thin layers: the ratios give way"},
      {3, 3, 0.5f, 0.5f, 1, 3, 0.0f, 0.0f, "thin layers: thunderstorms too"},
      {3, 3, 0.5f, 0.0f, 0, 4, 0.5f, 0.0f, "thin layers: the lower type gives way"},
      {3, 3, 0.5f, 0.5f, 0, 5, 0.5f, 0.5f, "with thunderstorms: two types up"},
      {3, 3, 0.0f, 0.0f, 0, 3, 0.0f, 0.0f, "nothing to allow"},
      {0, 4, 1.0f, 1.0f, 0, 0, 1.0f, 1.0f, "an upper type 4 allows everything"},
      {4, 0, 1.0f, 1.0f, 1, 4, 1.0f, 1.0f, "a lower type 4 allows everything"},
      {6, 6, 1.0f, 1.0f, 0, 6, 1.0f, 1.0f, "overcast is never raised"},
      {7, 5, 0.5f, 0.5f, 1, 7, 0.0f, 0.0f, "a type beyond 6 allows nothing, beside a type 5 too"},
      {5, 9, 0.5f, 0.0f, 1, 5, 0.0f, 0.0f, "the larger type decides, even beyond 6"},
      {9, 3, 0.5f, 0.5f, 0, 6, 0.5f, 0.5f, "a type beyond 6 raised comes back to 6"},
      {-3, 2, 0.5f, 0.0f, 0, 0, 0.5f, 0.0f, "a negative type raised comes to 0"},
      {-3, 5, 0.5f, 0.5f, 0, -3, 0.5f, 0.5f, "beside a type 5, a negative type is left"},
  };
  for (const auto& c : cases) {
    atm.cld_type[0] = c.lower, atm.cld_type[1] = c.upper;
    atm.rain_set = c.rain, atm.tstm_set = c.tstm;
    limit_cloud_typ_rat(c.mode);
    EXPECT_EQ(atm.cld_type[0], c.want_lower) << c.note;
    EXPECT_EQ(atm.cld_type[1], c.upper) << c.note;
    // Exact comparison works because the expected ratio is either the one set or 0, never a scaled
    // value.
    EXPECT_EQ(atm.rain_set, c.want_rain) << c.note;
    EXPECT_EQ(atm.tstm_set, c.want_tstm) << c.note;
  }
}

TEST_F(CloudRules, LeastThickness) {
  const struct {
    int   type;
    float want_mtrs;
  } cases[] = {{-1, 0.0f}, {0, 0.0f}, {3, 0.0f}, {4, 914.4f}, {5, 914.4f}, {6, 914.4f}, {7, 0.0f}, {1000, 0.0f}};
  for (const auto& c : cases)
    for (int layer = 0; layer < 2; layer++) {
      // Both layers are cleared first, so for types 4 to 6 a thickness read from the wrong layer
      // fails the checks.
      atm.cld_type[0] = atm.cld_type[1] = 0;
      atm.cld_type[layer]                = c.type;
      EXPECT_EQ(ret_min_layer_thick_mtrs(layer), c.want_mtrs) << "type " << c.type << " layer " << layer;
      EXPECT_EQ(ret_min_layer_thick_mtrs(1 - layer), 0.0f) << "the other layer";
    }
  EXPECT_EQ(ret_min_layer_thick_mtrs(2), 0.0f) << "no third layer";
}

}  // namespace
