// test_vrek_aircraft.cpp -- ownership of the other aircraft through the
// built VREK.so: the count the host is told, the models put in place of
// the host's, the queue of plug-ins waiting, the ai_loc references given
// back, the owner-only calls, and the loads the library makes itself. The
// tests' own code runs as copies of the relay plug-in; the host side
// records every aircraft hook.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "vrek_harness.h"

namespace {

// What the host's aircraft hooks saw.
struct AcfHost {
  struct Load {
    int32_t     index;
    std::string fileName, path;
    int32_t     countSeen = -1;      // VREKGetNumberPlanesToHandle(6, 0) asked inside the load
    std::string nameSeen, pathSeen;  // slot 1 after VREKUpdatePlaneNameAndPath inside the load
  };
  std::vector<Load>        loads;
  std::vector<std::string> calls;  // "draw 2 full 0", "reinit 208 201", "airport KSBD", ...
  int32_t                  count = 4;  // VREKCountPlanes_f's answer
  bool                     askInsideLoad = false;
  int32_t                  aiLoc[10]     = {7, 7, 7, 7, 7, 7, 7, 7, 7, 7};
};
AcfHost gAcf;

void AcfLoadPlane(int32_t index, const char* path, const char* fileName) {
  AcfHost::Load load{index, fileName, path};
  if (gAcf.askInsideLoad) {
    load.countSeen = VREK_FN(VREKGetNumberPlanesToHandle)(6, 0);
    char name[500] = "host.acf", where[500] = "/host/host.acf";
    VREK_FN(VREKUpdatePlaneNameAndPath)(1, name, where);
    load.nameSeen = name;
    load.pathSeen = where;
  }
  gAcf.loads.push_back(load);
}
void AcfDrawPlane(int32_t index, float x, float, float, float, float, float, int32_t full, VREKPlaneDrawState_t*) {
  gAcf.calls.push_back("draw " + std::to_string(index) + " x " + std::to_string((int)x) + " full " +
                       std::to_string(full));
}
void AcfReinit(int32_t a, int32_t b) { gAcf.calls.push_back("reinit " + std::to_string(a) + " " + std::to_string(b)); }
void AcfLoadAirport(const char* id) { gAcf.calls.push_back(std::string("airport ") + id); }
int32_t AcfCount() { return gAcf.count; }
void AcfPlaneName(int32_t index, char* path, char* file) {
  std::snprintf(file, 500, "plane%d.acf", index);
  std::snprintf(path, 500, "/acf/plane%d.acf", index);
}

void AcfHooks(VREKHooks& h) {
  h.VREKLoadPlane_f     = AcfLoadPlane;
  h.VREKDrawPlane_f     = AcfDrawPlane;
  h.VREKReinitFlight_f  = AcfReinit;
  h.VREKLoadAirport_f   = AcfLoadAirport;
  h.VREKCountPlanes_f   = AcfCount;
  h.VREKGetPlaneName_f  = AcfPlaneName;
}

int32_t AiLocGet(void* r) { return *(int32_t*)r; }
void    AiLocSet(void* r, int32_t v) { *(int32_t*)r = v; }

// A run over 'relays' copies of the relay ("relay.tvk", "relay2.tvk",
// ...), ids looked up by file; the first registers the host's ai_loc
// references 0 to 9 as the simulator does.
struct AcfRun {
  explicit AcfRun(int relays) : run({}, false) {
    gAcf           = AcfHost{};
    gExtraHooks    = AcfHooks;
    for (int i = 0; i < relays; ++i) run.add("relay", name(i));
    run.start();
    for (int i = 0; i < relays; ++i)
      ids.push_back(VREK_FN(VREKFindPluginByPath)(run.pluginPath(name(i)).c_str()));
    as(0, [&] {
      for (int i = 0; i < 10; ++i) {
        char ref[64];
        std::snprintf(ref, sizeof ref, "sim/private/net_disables/ai_loc[%d]", i);
        VREK_FN(VREKRegisterDataAccessor)(ref, VREK_TYPE_INT, 1, AiLocGet, AiLocSet, nullptr, nullptr, nullptr,
                                          nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                          &gAcf.aiLoc[i], &gAcf.aiLoc[i]);
      }
    });
  }
  ~AcfRun() { gExtraHooks = nullptr; }
  static std::string name(int i) { return i == 0 ? "relay.tvk" : "relay" + std::to_string(i + 1) + ".tvk"; }
  template <class Body>
  void as(int relay, Body body) { run.as(ids[relay], body); }
  // A load of slot 'index' as the host makes it: its own choice, then the
  // manager's substitution.
  static std::pair<std::string, std::string> hostLoad(int32_t index) {
    char name[500] = "host.acf", path[500] = "/host/host.acf";
    VREK_FN(VREKUpdatePlaneNameAndPath)(index, name, path);
    return {name, path};
  }
  VrekRun              run;
  std::vector<int32_t> ids;
};

#define ACF(name) VREK_FN(name)  // NOLINT

}  // namespace

TEST(VrekAircraft, TheCountTheHostIsTold) {
  AcfRun r(1);
  EXPECT_EQ(ACF(VREKGetNumberPlanesToHandle)(6, 0), 6);  // nobody owns them
  r.as(0, [&] {
    EXPECT_EQ(ACF(VREKAcquirePlanes)(nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(ACF(VREKGetNumberPlanesToHandle)(6, 0), 6);  // owned, no count set
    ACF(VREKSetActiveAircraftCount)(3);
  });
  const struct {
    int32_t host, wantAll, expected;
    const char* note;
  } rows[] = {
      {6, 0, 3, "the owner's count"},
      {2, 0, 2, "never more than the host has"},
      {6, 1, 6, "the host loading them all gets its full count"},
      {0, 0, 0, "none"},
  };
  for (const auto& row : rows)
    EXPECT_EQ(ACF(VREKGetNumberPlanesToHandle)(row.host, row.wantAll), row.expected) << row.note;
  int32_t total = 0, active = 0, owner = -5;
  ACF(VREKCountAircraft)(&total, &active, &owner);
  EXPECT_EQ(total, 4);
  EXPECT_EQ(active, 4);
  EXPECT_EQ(owner, r.ids[0]);
  ACF(VREKCountAircraft)(nullptr, nullptr, nullptr);  // every output optional
}

TEST(VrekAircraft, AQueuedPluginAcquiresInsideItsCallbackAndTheAiGoesBack) {
  AcfRun r(3);
  static int32_t told[3];
  static int32_t toldAgain;
  told[0] = told[1] = told[2] = toldAgain = 0;
  // Plug-in 2 owns; 1 and 3 queue. 1's callback acquires; 3 then queues again.
  r.as(1, [&] { EXPECT_EQ(ACF(VREKAcquirePlanes)(nullptr, nullptr, nullptr), 1); });
  ACF(VREKGetNumberPlanesToHandle)(6, 0);
  for (int w : {0, 2}) {
    r.as(w, [&, w] {
      const auto cb = +[](void* refcon) {
        const int who = (int)(intptr_t)refcon;
        told[who] = ACF(VREKGetMyID)();
        const auto again = +[](void*) { toldAgain = ACF(VREKGetMyID)(); };
        EXPECT_EQ(ACF(VREKAcquirePlanes)(nullptr, again, nullptr), who == 0 ? 1 : 0) << who;
      };
      EXPECT_EQ(ACF(VREKAcquirePlanes)(nullptr, cb, (void*)(intptr_t)w), 0);
    });
  }
  ACF(VREKReleasePlanes)();  // not the owner (no current plug-in): nothing
  EXPECT_EQ(told[0], 0);
  r.as(1, [&] { ACF(VREKReleasePlanes)(); });
  EXPECT_EQ(told[0], r.ids[0]);  // each callback runs as its plug-in
  EXPECT_EQ(told[2], r.ids[2]);
  int32_t owner = -5;
  ACF(VREKCountAircraft)(nullptr, nullptr, &owner);
  EXPECT_EQ(owner, r.ids[0]);
  // The last host count was 6: aircraft 1 to 5 go back to the simulator.
  const int32_t expected[10] = {7, 0, 0, 0, 0, 0, 7, 7, 7, 7};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(gAcf.aiLoc[i], expected[i]) << "ai_loc[" << i << "]";
  // Plug-in 3 was queued again by its own callback: it is told next.
  r.as(0, [&] { ACF(VREKReleasePlanes)(); });
  EXPECT_EQ(toldAgain, r.ids[2]);
}

TEST(VrekAircraft, DisablingTheOwnerTellsOnlyEnabledWaiters) {
  AcfRun r(3);
  static std::vector<int32_t> told;
  told.clear();
  const auto cb = +[](void*) { told.push_back(ACF(VREKGetMyID)()); };
  r.as(0, [&] { ACF(VREKAcquirePlanes)(nullptr, nullptr, nullptr); });
  r.as(1, [&] { ACF(VREKAcquirePlanes)(nullptr, cb, nullptr); });
  r.as(2, [&] { ACF(VREKAcquirePlanes)(nullptr, cb, nullptr); });
  ACF(VREKDisablePlugin)(r.ids[1]);
  ACF(VREKDisablePlugin)(r.ids[0]);
  EXPECT_EQ(told, std::vector<int32_t>{r.ids[2]});
  int32_t owner = -5;
  ACF(VREKCountAircraft)(nullptr, nullptr, &owner);
  EXPECT_EQ(owner, -1);
}

TEST(VrekAircraft, ModelsTakeThePlaceOfTheHostsChoice) {
  AcfRun r(2);
  char        empty[] = "", full[] = "/acf/Traffic/Jet.acf";
  char*       list[]  = {empty, full, nullptr};
  r.as(0, [&] { EXPECT_EQ(ACF(VREKAcquirePlanes)(list, nullptr, nullptr), 1); });
  const struct {
    int32_t     index;
    const char *name, *path;
    const char* note;
  } rows[] = {
      {0, "host.acf", "/host/host.acf", "the user's aircraft is never replaced"},
      {1, "Jet.acf", "/acf/Traffic/Jet.acf", "the owner's model"},
      {2, "host.acf", "/host/host.acf", "past the list"},
      {-1, "host.acf", "/host/host.acf", "no such slot"},
  };
  for (const auto& row : rows) {
    const auto [name, path] = AcfRun::hostLoad(row.index);
    EXPECT_EQ(name, row.name) << row.note;
    EXPECT_EQ(path, row.path) << row.note;
  }
  // Another plug-in's acquisition is refused and changes nothing.
  r.as(1, [&] { EXPECT_EQ(ACF(VREKAcquirePlanes)(nullptr, nullptr, nullptr), 0); });
  EXPECT_EQ(AcfRun::hostLoad(1).first, "Jet.acf");
  // A model the host's 500-byte fields cannot take stays out, with a line.
  std::string longPath = "/acf/" + std::string(600, 'x') + ".acf";
  r.as(0, [&] { ACF(VREKSetAircraftModel)(5, longPath.c_str()); });
  EXPECT_EQ(AcfRun::hostLoad(5).first, "host.acf");
  EXPECT_NE(gHost.log.find("VREKUpdatePlaneNameAndPath: the model of aircraft 5 is 609 characters"), std::string::npos);
  // Released: the host's choice stands again.
  r.as(0, [&] { ACF(VREKReleasePlanes)(); });
  EXPECT_EQ(AcfRun::hostLoad(1).first, "host.acf");
}

TEST(VrekAircraft, SettingAModelLoadsItOnlyInASlotTheHostHandles) {
  AcfRun r(2);
  r.as(0, [&] { ACF(VREKAcquirePlanes)(nullptr, nullptr, nullptr); });
  const struct {
    int32_t     lastHostCount, index;
    const char* path;
    int         loads;
    const char* note;
  } rows[] = {
      {3, 3, "/acf/a/Three.acf", 0, "slot 3 of 0..2: recorded only"},
      {4, 3, "/acf/a/Three.acf", 1, "slot 3 of 0..3: loaded at once"},
      {4, -1, "/acf/a/Neg.acf", 0, "a negative index does nothing"},
      {20, 10, "/acf/a/Ten.acf", 0, "past the host's ten slots: nothing"},
      {20, 1 << 30, "/acf/a/Huge.acf", 0, "a huge index does nothing"},
  };
  for (const auto& row : rows) {
    gAcf.loads.clear();
    ACF(VREKGetNumberPlanesToHandle)(row.lastHostCount, 0);
    r.as(0, [&] { ACF(VREKSetAircraftModel)(row.index, row.path); });
    ASSERT_EQ((int)gAcf.loads.size(), row.loads) << row.note;
    if (row.loads) {
      EXPECT_EQ(gAcf.loads[0].index, row.index);
      EXPECT_EQ(gAcf.loads[0].fileName, "Three.acf");
      EXPECT_EQ(gAcf.loads[0].path, row.path);
    }
  }
  EXPECT_EQ(AcfRun::hostLoad(3).first, "Three.acf");
  // Not the owner: nothing recorded, nothing loaded.
  gAcf.loads.clear();
  r.as(1, [&] { ACF(VREKSetAircraftModel)(2, "/acf/b/Other.acf"); });
  EXPECT_TRUE(gAcf.loads.empty());
  EXPECT_EQ(AcfRun::hostLoad(2).first, "host.acf");
}

TEST(VrekAircraft, TheLibrarysOwnLoadsReachTheHostUnchanged) {
  AcfRun r(1);
  char model1[] = "/acf/One.acf";
  char* list[] = {model1, model1, nullptr};
  r.as(0, [&] {
    ACF(VREKAcquirePlanes)(list, nullptr, nullptr);
    ACF(VREKSetActiveAircraftCount)(2);
  });
  ACF(VREKGetNumberPlanesToHandle)(6, 0);
  gAcf.askInsideLoad = true;
  r.as(0, [&] { ACF(VREKSetAircraftModel)(1, "/acf/Two.acf"); });
  ASSERT_EQ(gAcf.loads.size(), 1u);
  EXPECT_EQ(gAcf.loads[0].countSeen, 6);  // the full count, not 2
  EXPECT_EQ(gAcf.loads[0].nameSeen, "host.acf");  // not substituted
  EXPECT_EQ(gAcf.loads[0].pathSeen, "/host/host.acf");
  gAcf.askInsideLoad = false;
  EXPECT_EQ(ACF(VREKGetNumberPlanesToHandle)(6, 0), 2);  // after the load, the owner's count again
  // The user's aircraft: anyone may load it; a path without a separator is
  // its own file name.
  gAcf.loads.clear();
  ACF(VREKSetUsersAircraft)("Plain.acf");
  r.as(0, [&] { ACF(VREKSetUsersAircraft)("/acf/Trainer/Trainer.acf"); });
  ACF(VREKSetUsersAircraft)(nullptr);
  ASSERT_EQ(gAcf.loads.size(), 2u);
  EXPECT_EQ(gAcf.loads[0].index, 0);
  EXPECT_EQ(gAcf.loads[0].fileName, "Plain.acf");
  EXPECT_EQ(gAcf.loads[0].path, "Plain.acf");
  EXPECT_EQ(gAcf.loads[1].fileName, "Trainer.acf");
}

TEST(VrekAircraft, OwnerOnlyCallsAndTheHostsForwards) {
  AcfRun r(2);
  r.as(0, [&] { ACF(VREKAcquirePlanes)(nullptr, nullptr, nullptr); });
  ACF(VREKGetNumberPlanesToHandle)(4, 0);
  r.as(1, [&] {
    ACF(VREKReinitUsersPlane)();
    ACF(VREKDrawAircraft)(1, 5.0f, 0, 0, 0, 0, 0, 1, nullptr);
    ACF(VREKSetActiveAircraftCount)(1);
    ACF(VREKReleasePlanes)();
    ACF(VREKPlaceUserAtAirport)("KSBD");  // anyone
    ACF(VREKDisableAIForPlane)(2);        // anyone
  });
  EXPECT_EQ(gAcf.calls, std::vector<std::string>{"airport KSBD"});
  EXPECT_EQ(gAcf.aiLoc[2], 1);
  EXPECT_EQ(ACF(VREKGetNumberPlanesToHandle)(4, 0), 4);  // the count was not set
  r.as(0, [&] {
    ACF(VREKReinitUsersPlane)();
    ACF(VREKDrawAircraft)(1, 5.0f, 0, 0, 0, 0, 0, 0, nullptr);
    ACF(VREKDisableAIForPlane)(10);  // no such reference: nothing
    ACF(VREKDisableAIForPlane)(-1);
  });
  EXPECT_EQ(gAcf.calls, (std::vector<std::string>{"airport KSBD", "reinit 208 201", "draw 1 x 5 full 0"}));
  char file[500], path[500];
  ACF(VREKGetNthAircraftModel)(3, file, path);
  EXPECT_STREQ(file, "plane3.acf");
  EXPECT_STREQ(path, "/acf/plane3.acf");
}

TEST(VrekAircraft, ARestartNeedsTheWholeHooksTable) {
  gAcf        = AcfHost{};
  gExtraHooks = [](VREKHooks& h) {  // a table without the last-added slots
    AcfHooks(h);
    h.structSize = 212;
  };
  VrekRun run({"relay"});
  run.as(1, [&] {
    ACF(VREKAcquirePlanes)(nullptr, nullptr, nullptr);
    ACF(VREKReinitUsersPlane)();
  });
  gExtraHooks = nullptr;
  EXPECT_TRUE(gAcf.calls.empty());
}

TEST(VrekAircraft, NoCurrentPluginAcquiresNothing) {
  AcfRun r(1);
  char  model[] = "/acf/X.acf";
  char* list[]  = {model, model, nullptr};
  // Outside any dispatch the current plug-in is -1, the owner too: the
  // caller "already owns" them, and nothing changes.
  EXPECT_EQ(ACF(VREKAcquirePlanes)(list, nullptr, nullptr), 1);
  int32_t owner = -5;
  ACF(VREKCountAircraft)(nullptr, nullptr, &owner);
  EXPECT_EQ(owner, -1);
  EXPECT_EQ(AcfRun::hostLoad(1).first, "host.acf");
  r.as(0, [&] { EXPECT_EQ(ACF(VREKAcquirePlanes)(nullptr, nullptr, nullptr), 1); });
}
