#pragma once

// A value read from the database, or the error that kept it from being read. A function that
// gives a value and can fail gives this (never a value that stands for a failure, nor an error
// argument the caller may leave out): the caller has to look at ok() before it takes the value,
// and taking the value of a failure ends the program, in every build.

#include "platform/db/DbError.h"

#include <QtGlobal>

#include <utility>

namespace db {

template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {}
    Result(DbError error) : error_(std::move(error))
    {
        if (error_.ok())
            qFatal("db::Result: a failure without an error");
    }

    [[nodiscard]] bool ok() const { return error_.ok(); }
    [[nodiscard]] const DbError& error() const { return error_; }
    // The value; only when ok().
    [[nodiscard]] const T& value() const
    {
        if (!ok())
            qFatal("db::Result: the value of a failed read (%s)", qUtf8Printable(error_.description));
        return value_;
    }
    const T& operator*() const { return value(); }
    const T* operator->() const { return &value(); }
    // Moves the value out, for a value that owns what it holds (a recordset); only when ok().
    [[nodiscard]] T take()
    {
        (void)value();
        return std::move(value_);
    }
    // The value, or `fallback` when the read failed: only for a caller that has nothing to do with
    // the error (the items of a list that may stay empty), which says so where it calls.
    [[nodiscard]] T valueOr(const T& fallback) const { return ok() ? value_ : fallback; }

private:
    T value_{};
    DbError error_;
};

} // namespace db
