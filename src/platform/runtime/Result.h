#pragma once

// A value, or the reason it could not be had, for failures that have no database number: a file, an
// archive member, a printer, a spool line, the command line. The reason is a text for the user. It
// reads as db::Result does (platform/db/Result.h): a function that gives a value and can fail gives
// this (never a value that stands for a failure, nor a reason argument the caller may leave out), the
// caller has to look at ok() before it takes the value, and taking the value of a failure ends the
// program, in every build. A step that gives nothing back returns an rt::Status.
//
// A failure is made with rt::Fail(reason), so that a Result<QString> is never unsure of which it holds.

#include <QString>
#include <QtGlobal>

#include <utility>

namespace rt {

// The reason of a failure, on its way into a Result or a Status.
struct Failure {
    QString reason;
};

[[nodiscard]] inline Failure Fail(QString reason) { return Failure{std::move(reason)}; }

template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {}
    Result(Failure failure) : reason_(std::move(failure.reason)), ok_(false) {}

    [[nodiscard]] bool ok() const { return ok_; }
    // Why it failed; empty when ok().
    [[nodiscard]] const QString& reason() const { return reason_; }
    // The value; only when ok().
    [[nodiscard]] const T& value() const
    {
        if (!ok_)
            qFatal("rt::Result: the value of a failure (%s)", qUtf8Printable(reason_));
        return value_;
    }
    const T& operator*() const { return value(); }
    const T* operator->() const { return &value(); }
    // Moves the value out, for a value that owns what it holds (an open file); only when ok().
    [[nodiscard]] T take()
    {
        (void)value();
        return std::move(value_);
    }
    // The value, or `fallback` on a failure: only for a caller that has nothing to do with the
    // reason, which says so where it calls.
    [[nodiscard]] T valueOr(const T& fallback) const { return ok_ ? value_ : fallback; }

private:
    T value_{};
    QString reason_;
    bool ok_ = true;
};

// A step that gives nothing back: done, or the reason it was not.
template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Failure failure) : reason_(std::move(failure.reason)), ok_(false) {}

    [[nodiscard]] bool ok() const { return ok_; }
    [[nodiscard]] const QString& reason() const { return reason_; }

private:
    QString reason_;
    bool ok_ = true;
};

using Status = Result<void>;

} // namespace rt
