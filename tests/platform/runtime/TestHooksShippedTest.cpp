// The shipped build: TestHooks.cpp compiled as a build without KV744_TEST_HOOKS compiles it, so every switch
// set in the environment is ignored.
#include "platform/runtime/TestHooks.h"

#include <gtest/gtest.h>

TEST(InterruptoresDePrueba, LaConstruccionDistribuidaLosIgnora)
{
    EXPECT_FALSE(rt::TestHooksBuilt());
    for (const char* nombre : {"KV744_FAIL_AT_STATEMENT", "KV744_STATEMENT_COUNT_FILE", "KV744_PASSWORD_COST",
                               "KV744_VERSION_HOST"}) {
        qputenv(nombre, "1");
        EXPECT_TRUE(rt::TestSetting(nombre).isEmpty()) << nombre;
        qunsetenv(nombre);
    }
}
