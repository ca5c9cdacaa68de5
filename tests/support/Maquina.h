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
#include <QProcessEnvironment>
#include <QString>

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

// A program started on a display of the test's own is told that there is no desktop session bus. Left to
// itself, libdbus would start one for that display (autolaunch) by forking the program at its start; a
// sanitized program forked by a thread while its other threads run has been seen to wait on that child for
// good, with no window shown.
inline void SinBusDeSesion(QProcessEnvironment& entorno, const QString& carpeta)
{
    entorno.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + carpeta + QStringLiteral("/sin-bus-de-sesion"));
}

} // namespace kvtest
