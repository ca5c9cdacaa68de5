#pragma once

// An amount written in a test as text: "3000.50" read by rt::Decimal's own reader. A text it refuses fails the
// test that wrote it and stands for zero.

#include "platform/runtime/Decimal.h"

#include <QString>

#include <gtest/gtest.h>

#include <optional>

namespace kvtest {

inline rt::Decimal Dec(const char* text)
{
    const std::optional<rt::Decimal> d = rt::Decimal::parse(QString::fromLatin1(text));
    EXPECT_TRUE(d.has_value()) << text;
    return d.value_or(rt::Decimal());
}

} // namespace kvtest
