// start_snapshot.h -- checks of the state a test process starts in, taken
// once before its first test runs, so that the tests reading them hold
// whatever ran before them in the same process.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

struct StartCheck {
  std::string name;
  bool        ok;
};

using StartChecks = std::vector<StartCheck>;

// Registers take(): it runs once, before the first test of the process (and
// not again on a repeat), and fills the list the returned pointer shows.
inline const StartChecks* start_snapshot(void (*take)(StartChecks&)) {
  class Snapshot : public ::testing::Environment {
   public:
    explicit Snapshot(void (*t)(StartChecks&)) : take_(t) {}
    void SetUp() override {
      if (taken_) return;
      taken_ = true;
      take_(checks);
    }
    StartChecks checks;

   private:
    void (*take_)(StartChecks&);
    bool taken_ = false;
  };
  auto* s = new Snapshot(take);  // owned by GoogleTest
  ::testing::AddGlobalTestEnvironment(s);
  return &s->checks;
}

// Every check of the list holds; a test reading an empty list fails, since
// the snapshot was not taken.
inline void expect_start_checks(const StartChecks* checks) {
  ASSERT_FALSE(checks->empty()) << "the start snapshot was not taken";
  for (const StartCheck& c : *checks) EXPECT_TRUE(c.ok) << c.name;
}
