// The test switches are obeyed by this build (the tests are built with KV744_TEST_HOOKS).
#include "platform/runtime/TestHooks.h"

#include <gtest/gtest.h>

TEST(InterruptoresDePrueba, LaConstruccionDePruebasLosObedece)
{
    qputenv("KV744_VERSION_HOST", "http://127.0.0.1:9");
    EXPECT_TRUE(rt::TestHooksBuilt());
    EXPECT_EQ(rt::TestSetting("KV744_VERSION_HOST"), QStringLiteral("http://127.0.0.1:9"));
    qunsetenv("KV744_VERSION_HOST");
    EXPECT_TRUE(rt::TestSetting("KV744_VERSION_HOST").isEmpty());
}
