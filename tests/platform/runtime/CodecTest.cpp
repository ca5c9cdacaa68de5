/*
 * Checks that outside bytes are read as UTF-8 when the whole input is valid and as Windows-1252
 * otherwise.
 */
#include "platform/runtime/Codec.h"

#include <gtest/gtest.h>

using namespace rt;

TEST(Codec, Windows1252HighRange)
{
    // 0x81 and 0x8d have no Windows-1252 character and are expected as the control codes of the
    // same number.
    const QByteArray bytes("\x80\x81\x8a\x8d\x91\x92\x93\x94\x96\x97\x99\x9f\xa0\xd1\xe9\xff", 16);
    const QString expected = QString::fromUtf16(
        u"\u20ac\u0081\u0160\u008d\u2018\u2019\u201c\u201d\u2013\u2014\u2122\u0178\u00a0\u00d1\u00e9\u00ff");
    EXPECT_EQ(DecodeWindows1252(bytes), expected);
    EXPECT_EQ(DecodeExternal(bytes), expected);
}

TEST(Codec, Utf8WhenValidElse1252)
{
    // The literal is split because a hex escape would swallow the following "a" as another digit.
    EXPECT_EQ(DecodeExternal(QByteArray("Pe\xc3\xb1"
                                        "a")),
              QStringLiteral("Peña"));
    // The leading byte order mark is dropped from the text.
    EXPECT_EQ(DecodeExternal(QByteArray("\xef\xbb\xbf"
                                        "A\xc3\xa9")),
              QStringLiteral("Aé"));
    // 0xf1 opens a four-byte sequence, but "a" cannot continue it.
    EXPECT_EQ(DecodeExternal(QByteArray("Pe\xf1"
                                        "a")),
              QStringLiteral("Peña"));
    // A lone lead byte, an overlong form and an encoded surrogate are not UTF-8.
    EXPECT_EQ(DecodeExternal(QByteArray("\xc3(")), QStringLiteral("Ã("));
    EXPECT_FALSE(IsValidUtf8(QByteArray("\xc0\xaf")));
    EXPECT_FALSE(IsValidUtf8(QByteArray("\xed\xa0\x80")));
    EXPECT_FALSE(IsValidUtf8(QByteArray("\xe2\x82")));
    EXPECT_TRUE(IsValidUtf8(QByteArray("\xe2\x82\xac \xf0\x9f\x98\x80")));
    EXPECT_EQ(DecodeExternal(QByteArray()), QString());
}
