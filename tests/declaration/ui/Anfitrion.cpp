/*
 * Gives each window test a real host folder and a fresh database. The folder is installed once per
 * program run in a temporary directory, and a copy of its untouched database is kept aside. SetUp
 * puts that copy back, opens it and routes messages and dialogs to the fixture; TearDown undoes
 * this. The remaining functions open windows, type into them and read the messages shown.
 */
#include "Anfitrion.h"

#include "declaration/ui/Controles.h"
#include "declaration/ui/Frm0728.h"

#include "hoststub/HostFolder.h"
#include "installer/Instalador.h"
#include "platform/ini/Profile.h"
#include "shell/AppState.h"
#include "shell/ModGen.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

QString VentanaPrueba::carpeta_;

namespace {
QTemporaryDir* raiz()
{
    // Created on first use and shared by the whole run; the directory is deleted when the program
    // ends.
    static QTemporaryDir d;
    return &d;
}
QString baseOriginal() { return raiz()->path() + QStringLiteral("/KV000.orig"); }
} // namespace

void VentanaPrueba::SetUpTestSuite()
{
    // The test framework calls this once per derived suite, but the folder is built only the first
    // time.
    if (!carpeta_.isEmpty())
        return;
    rt::ScriptedMessageService silencio;
    rt::setMessageService(&silencio);
    const QString windir = raiz()->path() + QStringLiteral("/windows");
    QDir().mkpath(windir);
    qputenv("WINDIR", windir.toUtf8());
    carpeta_ = raiz()->path() + QStringLiteral("/host");
    const hoststub::HostResult r = hoststub::InitHostFolder(carpeta_);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    Instalador instalador(windir + QStringLiteral("/KV000.INI"));
    instalador.setAvisos([](const QString&) {});
    ASSERT_EQ(instalador.InicioInstalador(), Instalador::Correcto);
    // silencio dies with this function, so the service must not keep pointing to it.
    rt::setMessageService(nullptr);
    EstadoAplicacion estado;
    LeeConfiguracion(estado);
    // QFile::copy refuses to overwrite an existing file.
    QFile::remove(baseOriginal());
    ASSERT_TRUE(QFile::copy(estado.sRutaBD, baseOriginal()));
}

void VentanaPrueba::SetUp()
{
    estado.Reinicia();
    rt::setMessageService(&mensajes);
    LeeConfiguracion(estado);
    QFile::remove(estado.sRutaBD);
    // SQLite's side files belong to the previous test's database and must not be applied to the
    // fresh copy.
    QFile::remove(estado.sRutaBD + QStringLiteral("-wal"));
    QFile::remove(estado.sRutaBD + QStringLiteral("-shm"));
    ASSERT_TRUE(QFile::copy(baseOriginal(), estado.sRutaBD));
    QFile(estado.sRutaBD).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_TRUE(AbreBaseDatos(estado)) << textos().join('\n').toStdString();
    estado.sEjercicio = QStringLiteral("2012");
    estado.iOperacion = Operacion::Nueva;
    estado.bEnviada = false;
    // Dialogs are answered from the queue in order; once it is empty, each is accepted.
    FijaEjecutorDialogo([this](QDialog& d) {
        titulosDialogos << d.windowTitle();
        if (!dialogos.isEmpty())
            return dialogos.takeFirst()(d);
        d.accept();
        return int(QDialog::Accepted);
    });
}

void VentanaPrueba::TearDown()
{
    // The executor captures this fixture, so it is removed before the fixture is destroyed.
    FijaEjecutorDialogo({});
    CierraBaseDatos(estado);
    rt::setMessageService(nullptr);
    estado.Reinicia();
}

std::unique_ptr<Frm0728> VentanaPrueba::abre()
{
    auto w = std::make_unique<Frm0728>(estado);
    EXPECT_TRUE(w->Form_Load());
    return w;
}

std::unique_ptr<Frm0728> VentanaPrueba::nuevaCon(const QString& ruc)
{
    estado.iOperacion = Operacion::Nueva;
    auto w = abre();
    QComboBox* combo = w->CmbRuc();
    int indice = -1;
    // The last match wins; with none, the index stays -1 and the expectation below fails.
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i).startsWith(ruc))
            indice = i;
    EXPECT_GE(indice, 0) << ruc.toStdString();
    combo->setCurrentIndex(indice);
    // Setting the index from code does not emit activated, so the user's choice is imitated by
    // hand.
    emit combo->activated(indice);
    return w;
}

QStringList VentanaPrueba::textos() const
{
    QStringList out;
    for (const rt::MessageRequest& m : mensajes.shown)
        out << m.title + QLatin1Char('|') + m.text;
    return out;
}

bool VentanaPrueba::mostro(const QString& texto) const
{
    for (const rt::MessageRequest& m : mensajes.shown)
        if (m.text == texto)
            return true;
    return false;
}

void Teclea(QWidget* w, const QString& texto)
{
    for (QChar c : texto) {
        if (c == QLatin1Char('\r'))
            QTest::keyClick(w, Qt::Key_Return);
        else
            QTest::keyClick(w, c.toLatin1());
    }
}
