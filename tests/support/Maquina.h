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

#include <sys/types.h>
#include <unistd.h>

namespace kvtest {

inline bool EnCI() { return qEnvironmentVariable("KV744_CI") == QLatin1String("1"); }

// Records a failure under CI; nothing elsewhere (the caller then skips).
inline void FaltaEnLaMaquina(const std::string& que)
{
    if (EnCI())
        ADD_FAILURE() << "CI must not skip: " << que;
}

// Account numbers of this test process's own, for a test run by root that turns processes into other accounts
// (`n` from 0 to 3): far above those systems give their accounts (and "nobody"), drawn from this process's id, so
// that no other process of the machine runs as them and two tests at once never share one. A shared account's
// programs and files are open to every process of that account: a kill of its processes by name, a file of a
// folder it owns removed or changed. Neither needs to be known to the system.
inline uid_t CuentaPropia(int n)
{
    return uid_t(0x60000000u + (unsigned(::getpid()) % 0x1000000u) * 4u + unsigned(n));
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
