#include "HostFixture.h"

#include "hoststub/HostTables.h"

#include <gtest/gtest.h>

HostFixture::HostFixture() : kvtest::HostFolder(Layout::Host)
{
    if (!ok)
        return;
    auto db = open();
    if (!db)
        return;
    for (const db::TableDef& t : hoststub::HostTables())
        EXPECT_TRUE(kvtest::Exec(*db, QStringLiteral("DELETE FROM \"%1\"").arg(t.name)));
}
