#pragma once

#include <QByteArray>
#include <QString>

namespace rt {

// Text from outside: UTF-8 when the bytes are valid UTF-8 (a BOM is dropped), else Windows-1252.
[[nodiscard]] QString DecodeExternal(const QByteArray& bytes);
[[nodiscard]] QString DecodeWindows1252(const QByteArray& bytes);
[[nodiscard]] bool IsValidUtf8(const QByteArray& bytes);

} // namespace rt
