#pragma once

#include <QString>

// The switches that the tests, the benchmarks and the fuzzing set in the environment of the programs they
// run: KV744_FAIL_AT_STATEMENT and KV744_STATEMENT_COUNT_FILE (platform/db/FailureHook.h),
// KV744_PASSWORD_COST=minimum (accounts written at the key derivation's lowest cost) and KV744_VERSION_HOST
// (the version-check address). Only a build configured with -DKV744_TEST_HOOKS=ON obeys them (scripts/build
// turns it on, so the test, CI, fuzz and benchmark builds have them); the shipped build, configured without
// it, reads none of them.
namespace rt {

// True in a build that obeys the test switches.
[[nodiscard]] bool TestHooksBuilt();
// The value of the test switch `name` in such a build; empty in the shipped build, whatever is set.
[[nodiscard]] QString TestSetting(const char* name);

} // namespace rt
