#pragma once

// A host folder of the stand-in with KV000.INI in a folder of its own (WINDIR), and a scripted
// message service.

#include "../EntornoHost.h"

class HostFixture : public EntornoHost {
protected:
    void SetUp() override
    {
        EntornoHost::SetUp();
        creaHost();
    }
};
