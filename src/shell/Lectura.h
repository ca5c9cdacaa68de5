#pragma once

// A value read from the database, or the error that kept it from being read (db::Result): a failed
// read is never taken for a value (a count of 0, an empty sum). The caller shows the error and writes
// nothing on it. Taking the value of a failed read is a fault of the program and ends it, in every
// build.

#include "platform/db/Result.h"

#include <QtGlobal>

#include <utility>

// Ends the program with the text when the condition does not hold (in every build).
#define KV_VERIFICA(condicion, texto)             \
    do {                                          \
        if (!(condicion))                         \
            qFatal("%s: %s", Q_FUNC_INFO, texto); \
    } while (false)

// The shell's name for the one result type of the database layer.
template <class T>
using Lectura = db::Result<T>;
