// test_vrek_datarefs.cpp -- the data-reference registry and shared data
// through the built VREK.so: lookups by name, stale and foreign handles,
// owners disabled, accessors missing, read-only references, and shared
// items made, joined, left, grown and shrunk. Registrations are made as the
// relay plug-in (id 1), which then owns them.

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "vrek_harness.h"

namespace {

// Accessors over a small record, counting their calls.
struct Box {
  int32_t i = 0;
  float   f = 0.0f;
  double  d = 0.0;
  float   arr[4] = {1, 2, 3, 4};
  int     int_get = 0, float_get = 0, double_get = 0, array_get = 0;
  int32_t last_offset = -99, last_max = -99;
  VREKPluginID caller = -99;  // the current plug-in inside the accessor
};
int32_t BoxGetI(void* r) { auto* b = (Box*)r; b->int_get++; b->caller = VREK_FN(VREKGetMyID)(); return b->i; }
void    BoxSetI(void* r, int32_t v) { ((Box*)r)->i = v; }
float   BoxGetF(void* r) { auto* b = (Box*)r; b->float_get++; return b->f; }
void    BoxSetF(void* r, float v) { ((Box*)r)->f = v; }
double  BoxGetD(void* r) { auto* b = (Box*)r; b->double_get++; return b->d; }
void    BoxSetD(void* r, double v) { ((Box*)r)->d = v; }
int32_t BoxGetVF(void* r, float* out, int32_t offset, int32_t max) {
  auto* b = (Box*)r;
  b->array_get++;
  b->last_offset = offset;
  b->last_max    = max;
  if (!out) return 4;
  int n = 0;
  for (; n < max && offset + n < 4; n++) out[n] = b->arr[offset + n];
  return n;
}

VREKDataRef RegisterBox(Box& b, const char* name, int32_t types, int32_t writable, bool setters = true) {
  return VREK_FN(VREKRegisterDataAccessor)(name, types, writable, BoxGetI, setters ? BoxSetI : nullptr, BoxGetF,
                                           setters ? BoxSetF : nullptr, BoxGetD, setters ? BoxSetD : nullptr,
                                           nullptr, nullptr, BoxGetVF, nullptr, nullptr, nullptr, &b, &b);
}

struct DataRelayRun : VrekRun {
  DataRelayRun() : VrekRun({"relay"}) {}
  // Runs 'body' as the relay plug-in.
  template <class Body>
  void relay(Body body) { as(1, body); }
};

#define V(name) VREK_FN(name)  // NOLINT

}  // namespace

TEST(VrekDataRefs, LookupsByNameFindTheFirstRegistrationOnly) {
  DataRelayRun run;
  Box      a, b;
  VREKDataRef first = nullptr, second = nullptr;
  run.relay([&] {
    first  = RegisterBox(a, "test/dup/value", 1, 1);
    second = RegisterBox(b, "test/dup/value", 1, 1);
  });
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(V(VREKFindDataRef)("test/dup/value"), first);
  // A prefix, another case, a longer name, null: nothing.
  for (const char* miss : {"test/dup/valu", "test/dup/Value", "test/dup/value2", "", "TEST/DUP/VALUE"})
    EXPECT_EQ(V(VREKFindDataRef)(miss), nullptr) << miss;
  EXPECT_EQ(V(VREKFindDataRef)(nullptr), nullptr);
  EXPECT_EQ(V(VREKUnregisterDataAccessor)(first), 1);
  EXPECT_EQ(V(VREKFindDataRef)("test/dup/value"), second);
  // A null name is refused.
  run.relay([&] { EXPECT_EQ(RegisterBox(a, nullptr, 1, 1), nullptr); });
  V(VREKUnregisterDataAccessor)(second);
}

TEST(VrekDataRefs, AStaleHandleAnswersNothingAndIsNeverReused) {
  DataRelayRun run;
  Box      b;
  b.i = 5;
  VREKDataRef h = nullptr;
  run.relay([&] { h = RegisterBox(b, "test/stale", 7, 1); });
  EXPECT_EQ(V(VREKGetDatai)(h), 5);
  EXPECT_EQ(V(VREKUnregisterDataAccessor)(h), 1);
  EXPECT_EQ(V(VREKUnregisterDataAccessor)(h), 0);
  EXPECT_EQ(V(VREKIsDataRefGood)(h), 0);
  EXPECT_EQ(V(VREKCanWriteDataRef)(h), 0);
  EXPECT_EQ(V(VREKGetDataRefTypes)(h), 0);
  EXPECT_EQ(V(VREKGetDatai)(h), 0);
  EXPECT_EQ(V(VREKGetDataf)(h), 0.0f);
  EXPECT_EQ(V(VREKGetDatad)(h), 0.0);
  float buf[4];
  EXPECT_EQ(V(VREKGetDatavf)(h, buf, 0, 4), 0);
  EXPECT_EQ(V(VREKGetDatavf)(h, nullptr, 0, 0), 0);
  V(VREKSetDatai)(h, 9);
  V(VREKSetDataf)(h, 9.0f);
  V(VREKSetDatad)(h, 9.0);
  EXPECT_EQ(b.i, 5);
  EXPECT_EQ(b.f, 0.0f);
  EXPECT_EQ(b.d, 0.0);
  EXPECT_EQ(b.int_get, 1);
  // Later registrations never take the old address; a foreign pointer is no handle.
  std::vector<Box> more(50);
  run.relay([&] {
    for (Box& m : more) EXPECT_NE(RegisterBox(m, "test/stale", 1, 1), h);
  });
  int32_t not_a_record = 0;
  EXPECT_EQ(V(VREKIsDataRefGood)(&not_a_record), 0);
  EXPECT_EQ(V(VREKGetDatai)(&not_a_record), 0);
  EXPECT_EQ(V(VREKIsDataRefGood)(nullptr), 0);
}

TEST(VrekDataRefs, AccessorsByTypeMissingSettersAndReadOnly) {
  DataRelayRun run;
  Box      both, ro, nosetter;
  both.f = 1.5f;
  both.d = 2.25;
  both.i = 7;
  VREKDataRef h6 = nullptr, h_ro = nullptr, h_ns = nullptr;
  run.relay([&] {
    h6 = V(VREKRegisterDataAccessor)("test/six", 6, 1, nullptr, nullptr, BoxGetF, BoxSetF, BoxGetD, BoxSetD,
                                     nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &both, &both);
    h_ro = RegisterBox(ro, "test/readonly", 7, 0);
    h_ns = RegisterBox(nosetter, "test/nosetter", 7, 1, false);
  });
  // The float read calls the float getter, the double read the double
  // getter; no int accessor: 0, and no other getter stands in.
  EXPECT_EQ(V(VREKGetDataf)(h6), 1.5f);
  EXPECT_EQ(both.float_get, 1);
  EXPECT_EQ(both.double_get, 0);
  EXPECT_EQ(V(VREKGetDatad)(h6), 2.25);
  EXPECT_EQ(both.double_get, 1);
  EXPECT_EQ(V(VREKGetDatai)(h6), 0);
  EXPECT_EQ(both.float_get + both.double_get + both.int_get, 2);
  EXPECT_EQ(V(VREKGetDataRefTypes)(h6), 6);
  // Writable 0 ignores writes though setters are there; writable 1 without
  // the setter ignores them too.
  EXPECT_EQ(V(VREKCanWriteDataRef)(h_ro), 0);
  V(VREKSetDatai)(h_ro, 3);
  V(VREKSetDataf)(h_ro, 3.0f);
  EXPECT_EQ(ro.i, 0);
  EXPECT_EQ(ro.f, 0.0f);
  EXPECT_EQ(V(VREKCanWriteDataRef)(h_ns), 1);
  V(VREKSetDatai)(h_ns, 3);
  V(VREKSetDatad)(h_ns, 3.0);
  EXPECT_EQ(nosetter.i, 0);
  EXPECT_EQ(nosetter.d, 0.0);
  // Array arguments reach the getter unchanged, a null buffer included.
  EXPECT_EQ(V(VREKGetDatavf)(h_ns, nullptr, 3, -2), 4);
  EXPECT_EQ(nosetter.last_offset, 3);
  EXPECT_EQ(nosetter.last_max, -2);
  float out[4] = {};
  EXPECT_EQ(V(VREKGetDatavf)(h_ns, out, 1, 2), 2);
  EXPECT_EQ(out[0], 2.0f);
  EXPECT_EQ(out[1], 3.0f);
  // The accessor runs as its owner.
  V(VREKGetDatai)(h_ro);
  EXPECT_EQ(ro.caller, 1);
  for (VREKDataRef h : {h6, h_ro, h_ns}) V(VREKUnregisterDataAccessor)(h);
}

TEST(VrekDataRefs, ADisabledOwnersReferenceIsGoodButSilent) {
  DataRelayRun run;
  Box      b;
  b.i = 11;
  VREKDataRef h = nullptr;
  run.relay([&] { h = RegisterBox(b, "test/owner", 7, 1); });
  V(VREKDisablePlugin)(1);
  EXPECT_EQ(V(VREKIsDataRefGood)(h), 1);
  EXPECT_EQ(V(VREKGetDataRefTypes)(h), 7);
  EXPECT_EQ(V(VREKCanWriteDataRef)(h), 1);
  EXPECT_EQ(V(VREKGetDatai)(h), 0);
  V(VREKSetDatai)(h, 12);
  EXPECT_EQ(b.i, 11);
  EXPECT_EQ(b.int_get, 0);
  EXPECT_EQ(V(VREKEnablePlugin)(1), 1);
  EXPECT_EQ(V(VREKGetDatai)(h), 11);
  V(VREKSetDatai)(h, 12);
  EXPECT_EQ(b.i, 12);
  V(VREKUnregisterDataAccessor)(h);
}

// Outside any plug-in's call the owner is -1: the warning line, and a
// reference no read or write reaches.
TEST(VrekDataRefs, RegisteredOutsideAnyPluginReachesNothing) {
  DataRelayRun run;
  Box      b;
  b.i = 3;
  gHost.log.clear();
  VREKDataRef h = RegisterBox(b, "test/nobody", 1, 1);
  EXPECT_NE(gHost.log.find("WARNING: dispatched plugin requested without pointing to a plugin."), std::string::npos);
  EXPECT_EQ(V(VREKIsDataRefGood)(h), 1);
  EXPECT_EQ(V(VREKGetDatai)(h), 0);
  V(VREKSetDatai)(h, 4);
  EXPECT_EQ(b.i, 3);
  V(VREKUnregisterDataAccessor)(h);
}

// ---------------------------------------------------------------------------
// Shared data
// ---------------------------------------------------------------------------
namespace {
std::vector<std::string> gChanged;
void ChangedA(void* refcon) { gChanged.push_back(std::string("A") + (const char*)refcon); }
void ChangedB(void* refcon) { gChanged.push_back(std::string("B") + (const char*)refcon); }
// Reads the item it watches while the write runs.
void ChangedReads(void*) {
  gChanged.push_back("reads " + std::to_string(V(VREKGetDatai)(V(VREKFindDataRef)("test/shared/int"))));
}
}  // namespace

TEST(VrekSharedData, SharersOfOneNameShareOneItemAndHearEveryWrite) {
  DataRelayRun run;
  gChanged.clear();
  static char one[] = "1", two[] = "2";
  run.relay([&] {
    EXPECT_EQ(V(VREKShareData)("test/shared/int", 1, ChangedA, one), 1);
    EXPECT_EQ(V(VREKShareData)("test/shared/int", 1, ChangedB, two), 1);
    EXPECT_EQ(V(VREKShareData)("test/shared/int", 1, ChangedReads, nullptr), 1);
    EXPECT_EQ(V(VREKShareData)("test/shared/int", 2, ChangedA, one), 0);  // another type
  });
  VREKDataRef h = V(VREKFindDataRef)("test/shared/int");
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(V(VREKGetDataRefTypes)(h), 1);
  EXPECT_EQ(V(VREKCanWriteDataRef)(h), 1);
  EXPECT_EQ(V(VREKGetDatai)(h), 0);  // a new item reads 0
  V(VREKSetDatai)(h, 42);
  EXPECT_EQ(gChanged, (std::vector<std::string>{"A1", "B2", "reads 42"}));
  V(VREKSetDatai)(h, 42);  // the same value notifies again
  EXPECT_EQ(gChanged.size(), 6u);
  // Leaving: the type must match; the item stays after the last leaves.
  run.relay([&] {
    EXPECT_EQ(V(VREKUnshareData)("test/shared/int", 2, ChangedA, one), 0);
    EXPECT_EQ(V(VREKUnshareData)("test/shared/int", 1, ChangedA, two), 0);  // another refcon
    EXPECT_EQ(V(VREKUnshareData)("test/shared/int", 1, nullptr, one), 0);
    EXPECT_EQ(V(VREKUnshareData)("test/shared/int", 1, ChangedA, one), 1);
    EXPECT_EQ(V(VREKUnshareData)("test/shared/int", 1, ChangedA, one), 0);
    EXPECT_EQ(V(VREKUnshareData)("test/shared/int", 1, ChangedB, two), 1);
    EXPECT_EQ(V(VREKUnshareData)("test/shared/int", 1, ChangedReads, nullptr), 1);
  });
  gChanged.clear();
  V(VREKSetDatai)(h, -5);
  EXPECT_EQ(V(VREKGetDatai)(V(VREKFindDataRef)("test/shared/int")), -5);
  EXPECT_TRUE(gChanged.empty());
  // The item's reference belongs to its creator.
  V(VREKDisablePlugin)(1);
  EXPECT_EQ(V(VREKGetDatai)(h), 0);
  V(VREKEnablePlugin)(1);
  EXPECT_EQ(V(VREKGetDatai)(h), -5);
}

TEST(VrekSharedData, ScalarTypesStartAtZeroAndKeepTheirValues) {
  DataRelayRun run;
  run.relay([&] {
    V(VREKShareData)("test/shared/f", 2, nullptr, nullptr);
    V(VREKShareData)("test/shared/d", 4, nullptr, nullptr);
    V(VREKShareData)("test/shared/odd", 3, nullptr, nullptr);  // no one type
  });
  VREKDataRef f = V(VREKFindDataRef)("test/shared/f"), d = V(VREKFindDataRef)("test/shared/d");
  EXPECT_EQ(V(VREKGetDataf)(f), 0.0f);
  EXPECT_EQ(V(VREKGetDatad)(d), 0.0);
  V(VREKSetDataf)(f, 2.5f);
  V(VREKSetDatad)(d, 1e300);
  EXPECT_EQ(V(VREKGetDataf)(f), 2.5f);
  EXPECT_EQ(V(VREKGetDatad)(d), 1e300);
  EXPECT_EQ(V(VREKGetDatai)(f), 0);  // only its own type
  EXPECT_EQ(V(VREKGetDataf)(d), 0.0f);
  VREKDataRef odd = V(VREKFindDataRef)("test/shared/odd");
  ASSERT_NE(odd, nullptr);
  EXPECT_EQ(V(VREKGetDataRefTypes)(odd), 3);
  V(VREKSetDatai)(odd, 1);
  EXPECT_EQ(V(VREKGetDatai)(odd), 0);
  EXPECT_EQ(V(VREKGetDataf)(odd), 0.0f);
}

TEST(VrekSharedData, ArraysEndAfterTheirLastWrite) {
  DataRelayRun run;
  run.relay([&] {
    V(VREKShareData)("test/shared/fa", 8, nullptr, nullptr);
    V(VREKShareData)("test/shared/ia", 16, nullptr, nullptr);
    V(VREKShareData)("test/shared/b", 32, nullptr, nullptr);
  });
  VREKDataRef fa = V(VREKFindDataRef)("test/shared/fa"), ia = V(VREKFindDataRef)("test/shared/ia"),
              b = V(VREKFindDataRef)("test/shared/b");
  EXPECT_EQ(V(VREKGetDatavf)(fa, nullptr, 0, 0), 1);
  EXPECT_EQ(V(VREKGetDatavi)(ia, nullptr, 0, 0), 1);
  EXPECT_EQ(V(VREKGetDatab)(b, nullptr, 0, 0), 4);
  // Three floats at offset 2: length 5, the skipped value zero.
  float three[3] = {7, 8, 9};
  V(VREKSetDatavf)(fa, three, 2, 3);
  EXPECT_EQ(V(VREKGetDatavf)(fa, nullptr, 0, 0), 5);
  float out[8];
  std::fill(out, out + 8, -1.0f);
  EXPECT_EQ(V(VREKGetDatavf)(fa, out, 0, 8), 5);
  EXPECT_EQ(std::vector<float>(out, out + 6), (std::vector<float>{0, 0, 7, 8, 9, -1}));
  EXPECT_EQ(V(VREKGetDatavf)(fa, out, 3, 1), 1);
  EXPECT_EQ(out[0], 8.0f);
  // Ten ints, then two at offset 0: the array is two long.
  int32_t ten[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  V(VREKSetDatavi)(ia, ten, 0, 10);
  EXPECT_EQ(V(VREKGetDatavi)(ia, nullptr, 0, 0), 10);
  V(VREKSetDatavi)(ia, ten + 5, 0, 2);
  int32_t iout[4] = {};
  EXPECT_EQ(V(VREKGetDatavi)(ia, iout, 0, 4), 2);
  EXPECT_EQ(iout[0], 6);
  EXPECT_EQ(iout[1], 7);
  // Bytes at an offset: counted in bytes.
  const char text[] = "wind";
  V(VREKSetDatab)(b, (void*)text, 2, 5);
  EXPECT_EQ(V(VREKGetDatab)(b, nullptr, 0, 0), 7);
  char bout[8] = {};
  EXPECT_EQ(V(VREKGetDatab)(b, bout, 2, 8), 5);
  EXPECT_STREQ(bout, "wind");
  // Offsets and counts outside the array: reads copy nothing and give 0;
  // writes change nothing (a size past the int range included).
  const struct {
    int32_t     offset, count;
    const char* note;
  } bad[] = {{-1, 2, "negative offset"}, {0, -1, "negative count"}, {INT_MIN, 1, "int minimum"},
             {INT_MAX - 1, 2, "past the int range"},  {INT_MAX, 1, "int maximum"}};
  for (const auto& c : bad) {
    V(VREKSetDatavf)(fa, three, c.offset, c.count);
    EXPECT_EQ(V(VREKGetDatavf)(fa, nullptr, 0, 0), 5) << c.note;
    V(VREKSetDatab)(b, (void*)text, c.offset, c.count);
    EXPECT_EQ(V(VREKGetDatab)(b, nullptr, 0, 0), 7) << c.note;
  }
  V(VREKSetDatavf)(fa, three, INT_MAX / 4, 2);  // 2 GB and 4 bytes: refused
  EXPECT_EQ(V(VREKGetDatavf)(fa, nullptr, 0, 0), 5);
  std::fill(out, out + 8, -1.0f);
  for (int32_t offset : {6, 100, INT_MAX, -1, INT_MIN}) EXPECT_EQ(V(VREKGetDatavf)(fa, out, offset, 4), 0) << offset;
  EXPECT_EQ(V(VREKGetDatavf)(fa, out, 5, 4), 0);  // at the end
  EXPECT_EQ(V(VREKGetDatavf)(fa, out, 0, -3), 0);
  EXPECT_EQ(out[0], -1.0f);
  V(VREKSetDatavf)(fa, nullptr, 0, 2);  // a null buffer with a count writes nothing
  EXPECT_EQ(V(VREKGetDatavf)(fa, nullptr, 0, 0), 5);
}

TEST(VrekSharedData, AnEarlierReferenceOfTheNameStaysTheOneFound) {
  DataRelayRun run;
  Box         box;
  VREKDataRef earlier = nullptr;
  run.relay([&] {
    earlier = RegisterBox(box, "test/shared/taken", 1, 1);
    EXPECT_EQ(V(VREKShareData)("test/shared/taken", 1, nullptr, nullptr), 1);
  });
  EXPECT_EQ(V(VREKFindDataRef)("test/shared/taken"), earlier);
  V(VREKUnregisterDataAccessor)(earlier);
  VREKDataRef item = V(VREKFindDataRef)("test/shared/taken");
  ASSERT_NE(item, nullptr);
  EXPECT_NE(item, earlier);
}

// The unload of all plug-ins takes every plug-in reference and every shared
// item: shared again afterwards, an item starts at its first size.
TEST(VrekSharedData, TheUnloadOfAllPluginsEmptiesTheList) {
  DataRelayRun run;
  Box      box;
  VREKDataRef plugin_ref = nullptr;
  run.relay([&] {
    plugin_ref = RegisterBox(box, "test/unload/ref", 1, 1);
    V(VREKShareData)("test/unload/arr", 8, nullptr, nullptr);
  });
  float five[5] = {1, 2, 3, 4, 5};
  V(VREKSetDatavf)(V(VREKFindDataRef)("test/unload/arr"), five, 0, 5);
  run.shutdown();
  run.start();
  EXPECT_EQ(V(VREKIsDataRefGood)(plugin_ref), 0);
  EXPECT_EQ(V(VREKFindDataRef)("test/unload/arr"), nullptr);
  run.relay([&] { V(VREKShareData)("test/unload/arr", 8, nullptr, nullptr); });
  EXPECT_EQ(V(VREKGetDatavf)(V(VREKFindDataRef)("test/unload/arr"), nullptr, 0, 0), 1);
}
