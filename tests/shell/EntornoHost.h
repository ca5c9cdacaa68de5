#pragma once

// Test environment of the shell's fixtures: a host folder of the shared test support (KV000.INI in a
// folder of its own that WINDIR names; empty until laid out), scripted message boxes and the
// application state at its start-up values (a state object of its own). The current folder is given
// back afterwards.

#include "shell/ModGen.h"

#include "support/Environment.h"
#include "support/Host.h"
#include "support/Messages.h"

#include <gtest/gtest.h>

class EntornoHost : public ::testing::Test {
protected:
    using Layout = kvtest::HostFolder::Layout;

    explicit EntornoHost(Layout layout = Layout::Empty) : host(layout) {}

    void SetUp() override
    {
        ASSERT_TRUE(host.ok);
        estado.Reinicia();
    }
    void TearDown() override { estado.Reinicia(); }

    // Lays out the stand-in's host folder (tables, INI keys, logon).
    void creaHost() { ASSERT_TRUE(host.build(Layout::Host)); }

    kvtest::ScopedCurrentDir directorio;
    kvtest::HostFolder host;
    kvtest::ScriptedMessages mensajes;
    EstadoAplicacion estado;
};

// A host folder laid out by the stand-in.
class HostFixture : public EntornoHost {
protected:
    HostFixture() : EntornoHost(Layout::Host) {}
};
