#pragma once

// A value read from the database, or the error that kept it from being read: a failed read is
// never taken for a value (a count of 0, an empty sum). The caller shows the error and writes
// nothing on it. Taking the value of a failed read is a fault of the program and ends it, in every
// build.

#include "platform/db/DbError.h"

#include <QtGlobal>

#include <utility>

// Ends the program with the text when the condition does not hold (in every build).
#define KV_VERIFICA(condicion, texto)             \
    do {                                          \
        if (!(condicion))                         \
            qFatal("%s: %s", Q_FUNC_INFO, texto); \
    } while (false)

template <class T>
class [[nodiscard]] Lectura {
public:
    Lectura(T valor) : valor_(std::move(valor)) {}
    Lectura(db::DbError error) : error_(std::move(error))
    {
        KV_VERIFICA(!error_.ok(), "lectura fallida sin error");
    }

    [[nodiscard]] bool ok() const { return error_.ok(); }
    const db::DbError& error() const { return error_; }
    // The value; only when ok().
    const T& valor() const
    {
        KV_VERIFICA(ok(), "valor de una lectura fallida");
        return valor_;
    }
    const T& operator*() const { return valor(); }
    const T* operator->() const { return &valor(); }
    // The value, or `siFalla` when the read failed: only for a caller that has nothing to do with
    // the error (the items of a combo that may stay empty), which says so where it calls.
    [[nodiscard]] T valorO(T siFalla) const { return ok() ? valor_ : std::move(siFalla); }

private:
    T valor_{};
    db::DbError error_;
};
