#pragma once

// Test environment of the shell's fixtures: KV000.INI in a temporary folder of its own (WINDIR),
// an empty host folder, a scripted message service and the application state at its start-up
// values (a state object of its own). WINDIR and the current directory are given back afterwards.

#include "shell/ModGen.h"

#include "hoststub/HostFolder.h"
#include "platform/runtime/MessageService.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

class EntornoHost : public ::testing::Test {
protected:
    void SetUp() override
    {
        estado.Reinicia();
        rt::setMessageService(&mensajes);
        anteriorWindir = qgetenv("WINDIR");
        qputenv("WINDIR", windir.path().toUtf8());
        qunsetenv("KV744_LOGON_USER");
        qunsetenv("KV744_LOGON_PASSWORD");
        anteriorDirectorio = QDir::currentPath();
    }
    void TearDown() override
    {
        QDir::setCurrent(anteriorDirectorio);
        estado.Reinicia();
        rt::setMessageService(nullptr);
        if (anteriorWindir.isNull())
            qunsetenv("WINDIR");
        else
            qputenv("WINDIR", anteriorWindir);
    }
    QString ini() const { return QDir(windir.path()).filePath(QStringLiteral("KV000.INI")); }
    // Lays out the stand-in's host folder (tables, INI keys, logon) in `host`.
    void creaHost()
    {
        const hoststub::HostResult r = hoststub::InitHostFolder(host.path());
        ASSERT_TRUE(r.ok) << r.error.toStdString();
    }

    QTemporaryDir windir;
    QTemporaryDir host;
    QByteArray anteriorWindir;
    QString anteriorDirectorio;
    rt::ScriptedMessageService mensajes;
    EstadoAplicacion estado;
};
