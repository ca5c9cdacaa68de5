#pragma once

// The host folder of the installer's tests: a host folder of the shared test support laid out by the
// host stand-in (KV000.INI in its own folder, the workgroup file and logon, tmp/env744.txt), with the
// host tables emptied of the stand-in's demo rows, so that every row is one the test or the installer
// wrote.

#include "support/Database.h"
#include "support/Host.h"

struct HostFixture : kvtest::HostFolder {
    HostFixture();

    void setSysPath(const QString& value) const { setOption(QStringLiteral("SysPath"), value); }
};
