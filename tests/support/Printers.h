#pragma once

// How failed assertions show the Qt texts the tests compare, and lists of them (gtest finds the
// printer by the type).

#include <QString>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
