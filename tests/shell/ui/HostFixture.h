#pragma once

// A host folder of the stand-in with KV000.INI in a folder of its own (WINDIR), and a scripted
// message service.

#include "shell/ModGen.h"

#include "hoststub/HostFolder.h"
#include "platform/runtime/MessageService.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

class HostFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ReiniciaEstado();
        rt::setMessageService(&mensajes);
        anteriorWindir = qgetenv("WINDIR");
        qputenv("WINDIR", windir.path().toUtf8());
        anteriorDirectorio = QDir::currentPath();
        const hoststub::HostResult r = hoststub::InitHostFolder(host.path());
        ASSERT_TRUE(r.ok) << r.error.toStdString();
    }
    void TearDown() override
    {
        QDir::setCurrent(anteriorDirectorio);
        ReiniciaEstado();
        rt::setMessageService(nullptr);
        if (anteriorWindir.isNull())
            qunsetenv("WINDIR");
        else
            qputenv("WINDIR", anteriorWindir);
    }

    QTemporaryDir windir;
    QTemporaryDir host;
    QByteArray anteriorWindir;
    QString anteriorDirectorio;
    rt::ScriptedMessageService mensajes;
};
