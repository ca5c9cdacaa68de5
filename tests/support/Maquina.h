#pragma once

// What a test needs of the machine beyond the build (a virtual X server, a platform plugin). Without it the
// test is skipped on a developer's machine; CI, which installs everything (.ci/run sets KV744_CI=1), counts
// the want as a failure, so that a test cannot pass there by skipping.
//
//   if (xvfb.isEmpty()) {
//       kvtest::FaltaEnLaMaquina("Xvfb is not installed");
//       GTEST_SKIP() << "Xvfb is not installed";
//   }

#include <QByteArray>

#include <gtest/gtest.h>

#include <string>

namespace kvtest {

inline bool EnCI() { return qEnvironmentVariable("KV744_CI") == QLatin1String("1"); }

// Records a failure under CI; nothing elsewhere (the caller then skips).
inline void FaltaEnLaMaquina(const std::string& que)
{
    if (EnCI())
        ADD_FAILURE() << "CI must not skip: " << que;
}

} // namespace kvtest
