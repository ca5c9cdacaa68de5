#include "hoststub/Velquora.h"

#include "platform/hostconfig/HostConfig.h"

int main(int argc, char** argv)
{
    // The programs it starts inherit absolute configured folders.
    hostcfg::AnchorConfiguredPaths();
    return hoststub::RunVelquora(argc, argv);
}
