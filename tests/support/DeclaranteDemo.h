#pragma once

// The demo declarant of the host folder the host stand-in lays out.

#include <QString>

inline const QString kRuc = QStringLiteral("10123456781");
