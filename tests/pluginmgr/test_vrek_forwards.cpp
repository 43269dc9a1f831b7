// test_vrek_forwards.cpp -- the exports that pass a plug-in's call to one
// host callback: every row against a recording slot. Arguments must
// arrive bit for bit (negative zero, NaN payloads, 1e308), in order, the
// slot's answer must come back unchanged, the mouse read alone gets a
// third argument 1, and inside the slot the current plug-in is still the
// caller.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "vrek_harness.h"

namespace {

// One slot call: its number, each argument's bits, and who was current.
struct FwdCall {
  int                   slot;
  std::vector<uint64_t> bits;
  VREKPluginID          caller;
  // All three fields must agree, so a wrong slot, an argument in the wrong place and a changed
  // current plug-in each fail the same comparison.
  bool operator==(const FwdCall& o) const { return slot == o.slot && bits == o.bits && caller == o.caller; }
};
std::vector<FwdCall> gFwd;

// The bytes are copied, not converted: compared as numbers, -0.0 would equal 0.0 and a NaN would
// differ even from itself. Here -0.0 becomes 0x8000000000000000.
uint64_t FwdBits(double v) { uint64_t b; std::memcpy(&b, &v, 8); return b; }
uint64_t FwdBits(float v) { uint32_t b; std::memcpy(&b, &v, 4); return b; }
// Going through uint32_t leaves the upper half zero instead of extending the sign, so -12 becomes
// 0xFFFFFFF4.
uint64_t FwdBits(int32_t v) { return (uint32_t)v; }
// Pointers are compared by address, and what they lead to is not looked at. A bare nullptr does
// not match T*, so the expected rows have to cast theirs to a pointer type.
template <class T>
uint64_t FwdBits(T* p) { return (uint64_t)(uintptr_t)p; }

// Arguments are taken by value, so arrays such as rgb and ids decay to the same pointers the slot
// receives; with no arguments the list of bits is empty. Recorded calls and expected rows are both
// built here and so are encoded alike.
template <class... A>
FwdCall FwdOf(int slot, VREKPluginID caller, A... a) { return {slot, {FwdBits(a)...}, caller}; }
// The current plug-in is asked for while the host callback is still running. Outside any dispatch
// the answer would be -1, which would not match the expected caller.
template <class... A>
void FwdNote(int slot, A... a) { gFwd.push_back(FwdOf(slot, VREK_FN(VREKGetMyID)(), a...)); }

// Each slot records and answers a value made from its slot number.
constexpr int32_t kAnswer = 0x5A000000;
// In these functions the number given to FwdNote must match the one in the function's name. They
// write nothing through their pointers, so the caller's variables still hold the values they were
// passed with when the expected rows are built.
void    S0(int32_t* w, int32_t* h) { FwdNote(0, w, h); }
void    S1(int32_t* x, int32_t* y, int32_t f) { FwdNote(1, x, y, f); }
void    S2(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g) { FwdNote(2, a, b, c, d, e, f, g); }
void    S3(int32_t a, int32_t b) { FwdNote(3, a, b); }
void    S4(int32_t* a, int32_t b) { FwdNote(4, a, b); }
int32_t S5(int32_t a) { FwdNote(5, a); return kAnswer + 5; }
void    S6(double a, double b, double c, double* x, double* y, double* z) { FwdNote(6, a, b, c, x, y, z); }
void    S7(double a, double b, double c, double* x, double* y, double* z) { FwdNote(7, a, b, c, x, y, z); }
void    S8(int32_t a, int32_t b, int32_t c, int32_t d) { FwdNote(8, a, b, c, d); }
void    S9(float* c, int32_t x, int32_t y, const char* t, int32_t* w, int32_t f) { FwdNote(9, c, x, y, t, w, f); }
void    S10(float* c, int32_t x, int32_t y, double v, int32_t d, int32_t dec, int32_t s, int32_t f) {
  FwdNote(10, c, x, y, v, d, dec, s, f);
}
void    S11(int32_t f, int32_t* w, int32_t* h, int32_t* d) { FwdNote(11, f, w, h, d); }
int32_t S34() { FwdNote(34); return kAnswer + 34; }
int32_t S35(int32_t a) { FwdNote(35, a); return kAnswer + 35; }
int32_t S36(int32_t a) { FwdNote(36, a); return kAnswer + 36; }
int32_t S37(int32_t a) { FwdNote(37, a); return kAnswer + 37; }
int32_t S38(const char* n, const char* i, float* la, float* lo, int32_t* f, int32_t t) {
  FwdNote(38, n, i, la, lo, f, t);
  return kAnswer + 38;
}
void S39(int32_t r, int32_t* t, float* la, float* lo, float* h, int32_t* f, float* hd, char* id, char* n, char* g) {
  FwdNote(39, r, t, la, lo, h, f, hd, id, n, g);
}
int32_t S40() { FwdNote(40); return kAnswer + 40; }
int32_t S41() { FwdNote(41); return kAnswer + 41; }
int32_t S42() { FwdNote(42); return kAnswer + 42; }
void    S43(int32_t a) { FwdNote(43, a); }
void    S44(int32_t a) { FwdNote(44, a); }
void    S45(int32_t i, int32_t* t, char* id, int32_t* r, int32_t* a, float* la, float* lo) { FwdNote(45, i, t, id, r, a, la, lo); }
void    S46(int32_t i, int32_t r, int32_t a) { FwdNote(46, i, r, a); }
void    S47(int32_t i, float la, float lo, int32_t a) { FwdNote(47, i, la, lo, a); }
void    S48(int32_t a) { FwdNote(48, a); }
int32_t S49() { FwdNote(49); return kAnswer + 49; }
int32_t S50() { FwdNote(50); return kAnswer + 50; }

// Several slots share one signature, S35 to S37 for instance, so the compiler accepts a swapped
// pair, and it is the recorded number that tells them apart.
void FwdHooks(VREKHooks& h) {
  h.VREKGetScreenSize_f = S0;
  h.VREKGetMouseLocation_f = S1;
  h.VREKSetGraphicsState_f = S2;
  h.VREKBindTexture2d_f = S3;
  h.VREKGenerateTextureIDs_f = S4;
  h.VREKGetTexture_f = S5;
  h.VREKWorldToLocal_f = S6;
  h.VREKLocalToWorld_f = S7;
  h.VREKDrawTranslucentDarkBox_f = S8;
  h.VREKDrawString_f = S9;
  h.VREKDrawNumber_f = S10;
  h.VREKGetFontDimensions_f = S11;
  h.VREKGetFirstNavAid_f = S34;
  h.VREKGetNextNavAid_f = S35;
  h.VREKFindFirstNavAidOfType_f = S36;
  h.VREKFindLastNavAidOfType_f = S37;
  h.VREKFindNavAid_f = S38;
  h.VREKGetNavAidInfo_f = S39;
  h.VREKCountFMSEntries_f = S40;
  h.VREKGetDisplayedFMSEntry_f = S41;
  h.VREKGetDestinationFMSEntry_f = S42;
  h.VREKSetDisplayedFMSEntry_f = S43;
  h.VREKSetDestinationFMSEntry_f = S44;
  h.VREKGetFMSEntryInfo_f = S45;
  h.VREKSetFMSEntryInfo_f = S46;
  h.VREKSetFMSEntryLatLon_f = S47;
  h.VREKClearFMSEntry_f = S48;
  h.VREKGetGPSDestinationType_f = S49;
  h.VREKGetGPSDestination_f = S50;
}

#define FWD(name) VREK_FN(name)  // NOLINT

}  // namespace

TEST(VrekForwards, EveryRowReachesItsSlotBitForBit) {
  // The hooks have to be set before the run is built, and are cleared right after so that a later
  // run does not get the recording slots.
  gExtraHooks = FwdHooks;
  VrekRun run({"relay"});
  gExtraHooks = nullptr;
  gFwd.clear();
  // Doubles and floats whose bits a conversion would change.
  const double negZero = -0.0, big = 1e308, nanPayload = [] {
    // A quiet NaN with 0x12345 in its low bits. A NaN made anew on the way would normally lack
    // those bits, so the comparison would fail.
    uint64_t b = 0x7FF8000000012345ull;
    double   d;
    std::memcpy(&d, &b, 8);
    return d;
  }();
  const float fNan = [] {
    uint32_t b = 0x7FC01234u;
    float    f;
    std::memcpy(&f, &b, 4);
    return f;
  }();
  int32_t i1 = 0, i2 = 0, i3 = 0, ids[4];
  float   f1 = 1.5f, f2 = -0.0f, f3 = 0, rgb[3] = {1, 0.5f, 0};
  double  d1 = 0, d2 = 0, d3 = 0;
  char    id[150], name[256], reg = 0;
  int32_t wrap = 300;
  const char* text = "ABC";
  const char* fragment = "nm";
  std::vector<int32_t> answers;
  std::vector<FwdCall> expected;
  // A start value that the check for 1 below rejects, should the lambda never run.
  VREKPluginID me = -9;
  run.as(1, [&] {
    me = FWD(VREKGetMyID)();
    FWD(VREKGetScreenSize)(&i2, &i1);
    FWD(VREKGetMouseLocation)(&i1, &i2);
    FWD(VREKSetGraphicsState)(1, 2, 0, -1, 1, 0, 7);
    FWD(VREKBindTexture2d)(2147483647, 3);
    // This export and its slot differ in name: the call arrives at VREKGenerateTextureIDs_f, which
    // S4 fills.
    FWD(VREKGenerateTextureNumbers)(ids, 4);
    answers.push_back(FWD(VREKGetTexture)(-12));
    FWD(VREKWorldToLocal)(negZero, nanPayload, big, &d1, &d2, &d3);
    FWD(VREKLocalToWorld)(big, negZero, -nanPayload, &d1, &d2, &d3);
    FWD(VREKDrawTranslucentDarkBox)(-5, 768, 1024, 0);
    FWD(VREKDrawString)(rgb, 10, 20, text, &wrap, 17);
    FWD(VREKDrawNumber)(rgb, -1, 2, big, 9, 3, 1, 5);
    // A second call to slot 10, with a null colour array and the NaN as the value, so slot 10 has
    // two expected rows.
    FWD(VREKDrawNumber)(nullptr, 0, 0, nanPayload, 0, 0, 0, 0);
    FWD(VREKGetFontDimensions)(18, &i1, &i2, &i3);
    answers.push_back(FWD(VREKGetFirstNavAid)());
    answers.push_back(FWD(VREKGetNextNavAid)(0x01000005));
    answers.push_back(FWD(VREKFindFirstNavAidOfType)(512));
    answers.push_back(FWD(VREKFindLastNavAidOfType)(-3));
    answers.push_back(FWD(VREKFindNavAid)(fragment, nullptr, &f1, &f2, &i1, 513));
    FWD(VREKGetNavAidInfo)(-1, &i1, &f1, &f2, &f3, &i2, &f3, id, name, &reg);
    answers.push_back(FWD(VREKCountFMSEntries)());
    answers.push_back(FWD(VREKGetDisplayedFMSEntry)());
    answers.push_back(FWD(VREKGetDestinationFMSEntry)());
    FWD(VREKSetDisplayedFMSEntry)(-7);
    FWD(VREKSetDestinationFMSEntry)(101);
    FWD(VREKGetFMSEntryInfo)(3, &i1, id, &i2, &i3, &f1, nullptr);
    FWD(VREKSetFMSEntryInfo)(4, 0x02000027, 120000);
    FWD(VREKSetFMSEntryLatLon)(3, fNan, f2, -12);
    FWD(VREKClearFMSEntry)(99);
    answers.push_back(FWD(VREKGetGPSDestinationType)());
    answers.push_back(FWD(VREKGetGPSDestination)());
  });
  ASSERT_EQ(me, 1);
  // One row for each call above, in the same order, built after the lambda because the rows need
  // me. A call added there needs its row at the same place here.
  expected = {
      FwdOf(0, me, &i2, &i1),
      FwdOf(1, me, &i1, &i2, 1),  // the one added argument
      FwdOf(2, me, 1, 2, 0, -1, 1, 0, 7),
      FwdOf(3, me, 2147483647, 3),
      FwdOf(4, me, ids, 4),
      FwdOf(5, me, -12),
      FwdOf(6, me, negZero, nanPayload, big, &d1, &d2, &d3),
      FwdOf(7, me, big, negZero, -nanPayload, &d1, &d2, &d3),
      FwdOf(8, me, -5, 768, 1024, 0),
      FwdOf(9, me, rgb, 10, 20, text, &wrap, 17),
      FwdOf(10, me, rgb, -1, 2, big, 9, 3, 1, 5),
      FwdOf(10, me, (float*)nullptr, 0, 0, nanPayload, 0, 0, 0, 0),
      FwdOf(11, me, 18, &i1, &i2, &i3),
      FwdOf(34, me),
      FwdOf(35, me, 0x01000005),
      FwdOf(36, me, 512),
      FwdOf(37, me, -3),
      FwdOf(38, me, fragment, (const char*)nullptr, &f1, &f2, &i1, 513),
      FwdOf(39, me, -1, &i1, &f1, &f2, &f3, &i2, &f3, id, name, &reg),
      FwdOf(40, me),
      FwdOf(41, me),
      FwdOf(42, me),
      FwdOf(43, me, -7),
      FwdOf(44, me, 101),
      FwdOf(45, me, 3, &i1, id, &i2, &i3, &f1, (float*)nullptr),
      FwdOf(46, me, 4, 0x02000027, 120000),
      FwdOf(47, me, 3, fNan, f2, -12),
      FwdOf(48, me, 99),
      FwdOf(49, me),
      FwdOf(50, me),
  };
  // The loop below indexes gFwd up to the expected count, so a different number of calls has to
  // end the test first.
  ASSERT_EQ(gFwd.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_TRUE(gFwd[i] == expected[i]) << "call " << i << ", slot " << expected[i].slot;
  // Just the slots that return a value, in call order; slot 39 is absent because it answers
  // through its pointers alone.
  const std::vector<int32_t> answered = {kAnswer + 5, kAnswer + 34, kAnswer + 35, kAnswer + 36, kAnswer + 37,
                                         kAnswer + 38, kAnswer + 40, kAnswer + 41, kAnswer + 42, kAnswer + 49,
                                         kAnswer + 50};
  EXPECT_EQ(answers, answered);
}

// With no host callback behind it, an export that returns a value answers 0 and a void one simply
// returns. The empty gFwd shows that no recording slot was reached.
TEST(VrekForwards, EmptySlotsAnswerZeroAndCallNothing) {
  VrekRun run({});
  gFwd.clear();
  EXPECT_EQ(FWD(VREKGetTexture)(3), 0);
  EXPECT_EQ(FWD(VREKFindNavAid)(nullptr, nullptr, nullptr, nullptr, nullptr, 1), 0);
  FWD(VREKDrawNumber)(nullptr, 0, 0, 1.0, 1, 1, 1, 1);
  EXPECT_TRUE(gFwd.empty());
}
