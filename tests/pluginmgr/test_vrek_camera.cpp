// Camera control through the loaded manager: the relay plug-ins take the
// camera and the host's per-frame hook asks for its position; control ends
// by the callback, by a view change for a how-long-1 controller, by another
// plug-in taking over, by giving it up and by disabling the owner.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "vrek_harness.h"

namespace {

// Handed to the callback as its refcon, so control must have ended before the record goes out of
// scope. Locals are destroyed in reverse order, which takes it before the manager run declared
// above it; that is why a test still in control at its end calls VREKDontControlCamera last.
struct CameraCalls {
  int32_t answer  = 1;      // what the callback returns
  float   dheading = 10.0f; // added to the heading
  bool    poison   = false; // leave x non-finite
  struct Call {
    bool    had_position;
    int32_t losing;
  };
  std::vector<Call> calls;
};

// Logs the call before acting on it. A null pos comes with losing 1 and means control has been
// taken away. The heading is changed even when the answer is 0, so a test can tell whether a
// refused position leaked through to the host.
int32_t Camera(VREKCameraPosition_t* pos, int32_t losing, void* refcon) {
  auto* c = static_cast<CameraCalls*>(refcon);
  c->calls.push_back({pos != nullptr, losing});
  if (pos) {
    pos->heading += c->dheading;
    if (c->poison) pos->x = NAN;
  }
  return c->answer;
}

// The host's seven values.
struct HostCamera {
  // The hook reads and writes these in place, so a second call on the same object starts from what
  // the first one left.
  float x = 1, y = 2, z = 3, pitch = 4, heading = 90, roll = 6, zoom = 1;
  // Gives 1 when the host's own values stand and 0 when the controller's position was written over
  // them.
  int32_t hook() {
    return VREK_FN(VREKCameraHook)(&x, &y, &z, &pitch, &heading, &roll, &zoom);
  }
};

// The start is held back until both copies are added. Ids are looked up by file, so no test
// depends on the load order.
struct TwoRelays : VrekRun {
  TwoRelays() : VrekRun({}, false) {
    add("relay");
    add("relay", "relay2.tvk");
    start();
    one = VREK_FN(VREKFindPluginByPath)(pluginPath("relay.tvk").c_str());
    two = VREK_FN(VREKFindPluginByPath)(pluginPath("relay2.tvk").c_str());
  }
  // Runs as the given plug-in, which makes it the owner that a later disable is matched against.
  void take(VREKPluginID id, int32_t how_long, CameraCalls& c) {
    as(id, [&] { VREK_FN(VREKControlCamera)(how_long, Camera, &c); });
  }
  void view_changed() { VREK_FN(VREKEventHook)(1, 0.0f, 0.0f, 0, 0); }
  VREKPluginID one = -1, two = -1;
};

}  // namespace

TEST(VrekCamera, FreeCameraLeavesTheHostAlone) {
  TwoRelays  run;
  HostCamera host;
  EXPECT_EQ(host.hook(), 1);
  EXPECT_EQ(host.heading, 90.0f);
  EXPECT_EQ(host.x, 1.0f);
  // An arbitrary marker: with nobody in control the output must be left as it was.
  int32_t how_long = 77;
  EXPECT_EQ(VREK_FN(VREKIsCameraBeingControlled)(&how_long), 0);
  EXPECT_EQ(how_long, 77);
}

TEST(VrekCamera, ControllerMovesTheCameraEveryFrame) {
  TwoRelays   run;
  CameraCalls c;
  run.take(run.one, 2, c);
  int32_t how_long = 0;
  EXPECT_EQ(VREK_FN(VREKIsCameraBeingControlled)(&how_long), 1);
  EXPECT_EQ(how_long, 2);
  EXPECT_EQ(VREK_FN(VREKIsCameraBeingControlled)(nullptr), 1);
  HostCamera host;
  EXPECT_EQ(host.hook(), 0);
  EXPECT_EQ(host.heading, 100.0f);
  EXPECT_EQ(host.hook(), 0);
  // 90 + 10 gave 100 in the first frame, and the second adds 10 to that.
  EXPECT_EQ(host.heading, 110.0f);
  EXPECT_EQ(host.y, 2.0f);
  EXPECT_EQ(c.calls.size(), 2u);
  for (auto& call : c.calls) EXPECT_TRUE(call.had_position && call.losing == 0);
  // how-long 2 survives a view change, without being told
  run.view_changed();
  EXPECT_EQ(VREK_FN(VREKIsCameraBeingControlled)(nullptr), 1);
  EXPECT_EQ(c.calls.size(), 2u);
  VREK_FN(VREKDontControlCamera)();
}

TEST(VrekCamera, ViewChangeEndsAnUntilViewChangesController) {
  TwoRelays   run;
  CameraCalls c;
  run.take(run.one, 1, c);
  run.view_changed();
  ASSERT_EQ(c.calls.size(), 1u);
  EXPECT_FALSE(c.calls[0].had_position);
  EXPECT_EQ(c.calls[0].losing, 1);
  EXPECT_EQ(VREK_FN(VREKIsCameraBeingControlled)(nullptr), 0);
  HostCamera host;
  EXPECT_EQ(host.hook(), 1);
  EXPECT_EQ(host.heading, 90.0f);
  // The count is still the one losing call, so the frame after it did not reach the callback.
  EXPECT_EQ(c.calls.size(), 1u);
}

TEST(VrekCamera, CallbackGivingUpEndsControlWithoutBeingTold) {
  TwoRelays   run;
  CameraCalls c;
  c.answer = 0;
  run.take(run.one, 1, c);
  HostCamera host;
  EXPECT_EQ(host.hook(), 1);
  EXPECT_EQ(host.heading, 90.0f);  // the position it left is not used
  EXPECT_EQ(VREK_FN(VREKIsCameraBeingControlled)(nullptr), 0);
  // With how-long 1, a controller still in place would get a losing call here; the count below
  // stays at one.
  run.view_changed();
  EXPECT_EQ(host.hook(), 1);
  ASSERT_EQ(c.calls.size(), 1u);
  EXPECT_EQ(c.calls[0].losing, 0);
}

TEST(VrekCamera, SecondPluginTakesOverSilently) {
  TwoRelays   run;
  CameraCalls first, second;
  second.dheading = -5.0f;
  run.take(run.one, 1, first);
  run.take(run.two, 1, second);
  HostCamera host;
  EXPECT_EQ(host.hook(), 0);
  // 90 - 5: only the second callback ran, as both together would give 95.
  EXPECT_EQ(host.heading, 85.0f);
  EXPECT_TRUE(first.calls.empty());
  // disabling the former controller tells nobody
  VREK_FN(VREKDisablePlugin)(run.one);
  EXPECT_TRUE(first.calls.empty());
  EXPECT_EQ(second.calls.size(), 1u);
  EXPECT_EQ(VREK_FN(VREKIsCameraBeingControlled)(nullptr), 1);
  VREK_FN(VREKDontControlCamera)();
}

TEST(VrekCamera, GivingUpThenDisablingCallsNothing) {
  TwoRelays   run;
  CameraCalls c;
  run.take(run.one, 2, c);
  // Must come before the disable, which would otherwise make a losing call to the owner.
  VREK_FN(VREKDontControlCamera)();
  VREK_FN(VREKDisablePlugin)(run.one);
  EXPECT_TRUE(c.calls.empty());
  HostCamera host;
  EXPECT_EQ(host.hook(), 1);
}

TEST(VrekCamera, DisablingTheOwnerTellsItFirst) {
  TwoRelays   run;
  CameraCalls c;
  run.take(run.one, 2, c);
  VREK_FN(VREKDisablePlugin)(run.one);
  ASSERT_EQ(c.calls.size(), 1u);  // called while still enabled
  EXPECT_FALSE(c.calls[0].had_position);
  EXPECT_EQ(c.calls[0].losing, 1);
  EXPECT_EQ(VREK_FN(VREKIsCameraBeingControlled)(nullptr), 0);
}

TEST(VrekCamera, NonFinitePositionKeepsTheHostsValuesForThatFrame) {
  TwoRelays   run;
  CameraCalls c;
  c.poison = true;
  run.take(run.one, 2, c);
  HostCamera host;
  EXPECT_EQ(host.hook(), 1);
  // The callback had made the heading 100, a finite value, yet one bad field discards the whole
  // position.
  EXPECT_EQ(host.heading, 90.0f);
  EXPECT_EQ(host.x, 1.0f);
  EXPECT_EQ(VREK_FN(VREKIsCameraBeingControlled)(nullptr), 1);
  c.poison = false;
  EXPECT_EQ(host.hook(), 0);
  // 100 and not 110, since the rejected frame's addition was dropped while control was kept.
  EXPECT_EQ(host.heading, 100.0f);
  VREK_FN(VREKDontControlCamera)();
}

TEST(VrekCamera, ControlOutsideAnyPluginEndsSilentlyAtTheNextFrame) {
  TwoRelays   run;
  CameraCalls c;
  // Called without as(), so no plug-in is current and the control has no owner to run the callback
  // as.
  VREK_FN(VREKControlCamera)(2, Camera, &c);
  HostCamera host;
  EXPECT_EQ(host.hook(), 1);
  EXPECT_TRUE(c.calls.empty());
  EXPECT_EQ(VREK_FN(VREKIsCameraBeingControlled)(nullptr), 0);
}
