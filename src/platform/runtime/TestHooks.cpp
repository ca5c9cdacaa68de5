/*
 * Reads switches from the environment only when compiled with the hook macro, otherwise returning
 * empty.
 */
#include "platform/runtime/TestHooks.h"

namespace rt {

bool TestHooksBuilt()
{
#ifdef KV744_TEST_HOOKS
    return true;
#else
    return false;
#endif
}

QString TestSetting(const char* name)
{
    if (!TestHooksBuilt())
        return {};
    return qEnvironmentVariable(name);
}

} // namespace rt
