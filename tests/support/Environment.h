#pragma once

// Process settings a test changes and must give back: environment variables and the current folder.

#include <QByteArray>
#include <QDir>
#include <QString>

namespace kvtest {

// Sets (or, with a null value, removes) an environment variable; the old value is back afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QByteArray& value) : name_(name), old_(qgetenv(name)), had_(qEnvironmentVariableIsSet(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~ScopedEnv()
    {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    QByteArray old_;
    bool had_;
};

// Keeps the current folder: a test may change it, it is back afterwards.
class ScopedCurrentDir {
public:
    ScopedCurrentDir() : old_(QDir::currentPath()) {}
    ~ScopedCurrentDir() { QDir::setCurrent(old_); }
    ScopedCurrentDir(const ScopedCurrentDir&) = delete;
    ScopedCurrentDir& operator=(const ScopedCurrentDir&) = delete;

private:
    QString old_;
};

} // namespace kvtest
