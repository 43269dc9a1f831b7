// fixture_relay.h -- how a test runs its own code as the relay plug-in:
// it sends the relay kFixtureRelayMessage with a FixtureRelayCall as the
// parameter, and the relay calls run(arg) inside its own dispatch.
#pragma once

#include <cstdint>

constexpr int32_t kFixtureRelayMessage = 0x7E1A;

struct FixtureRelayCall {
  void (*run)(void* arg);
  void* arg;
};
