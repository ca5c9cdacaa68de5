#pragma once

#include "platform/db/Database.h"

#include <QTemporaryDir>
#include <QString>

#include <memory>

// A small host folder for the installer: KV000.INI in its own folder (the Windows folder),
// the workgroup file and logon, and a database holding the three host tables the installer
// writes (PARAM, reportes, envio_t).
struct HostFixture {
    HostFixture();

    QTemporaryDir windir;
    QTemporaryDir host;
    QString iniPath;
    QString sysPath; // host folder with one trailing "/"
    QString dbPath;

    std::unique_ptr<db::Database> open() const;
    void writeLoadFile(const QByteArray& contents) const;
    void setSysPath(const QString& value) const;

    static const QString kUser;
    static const QString kPassword;
};

// Values of one query, first column of each row.
QStringList Column(db::Database& db, const QString& sql, const QVariantList& params = {});
int Count(db::Database& db, const QString& sql, const QVariantList& params = {});
