// capturasimporta744: a picture of the import window for the documentation. Runs on a host folder already
// installed (scripts/screenshots prepares one and runs this program under a virtual display): for the host's
// first demo declarant, opens the window on a folder that holds a year folder and the file the window
// expects, and saves frmSombra.png into the folder given.
//
//   capturasimporta744 FOLDER

#include "management/import/ArchivoPersonalizado.h"
#include "management/import/ui/frmSombra.h"

#include "shell/AppState.h"
#include "shell/ComponenteUtilitario.h"
#include "shell/ModGen.h"

#include "platform/runtime/MessageService.h"
#include "platform/ui/Appearance.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

namespace {

// The demo declarant of a fresh host folder (velquora init).
const QString kRucMuestra = QStringLiteral("10123456781");

// A declaration window with every income type ticked and no amounts: the window only reads it.
class DeclaracionVacia : public DeclaracionImporta {
public:
    QString Texto(int) const override { return {}; }
    void PonTexto(int, const QString&) override {}
    rt::Decimal Vale(int) const override { return {}; }
    bool Concepto(int) const override { return true; }
    bool NoRectifica() const override { return true; }
    void BloqueaPersonalizado(bool) override {}
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ui::installWindowLook();
    QTextStream err(stderr);
    if (argc < 2) {
        err << "use: capturasimporta744 FOLDER\n";
        return 2;
    }
    const QString carpeta = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    if (!QDir().mkpath(carpeta)) {
        err << "capturasimporta744: cannot create " << carpeta << '\n';
        return 1;
    }
    // Nobody answers on a virtual display: messages are recorded.
    rt::ScriptedMessageService mensajes;
    rt::setMessageService(&mensajes);
    EstadoAplicacion estado;
    LeeConfiguracion(estado);
    if (!AbreBaseDatos(estado)) {
        err << "capturasimporta744: the host database did not open\n";
        return 1;
    }
    estado.sRucDeclarante = kRucMuestra;

    // The folder the window opens on: a year folder beside the file of the expected name.
    QTemporaryDir origen;
    QFile archivo(origen.filePath(NombreArchivoEsperado(*estado.objUtilitario, kRucMuestra)));
    if (!origen.isValid() || !QDir(origen.path()).mkdir(QString::fromLatin1(kEjercicio))
        || !archivo.open(QIODevice::WriteOnly)) {
        err << "capturasimporta744: cannot prepare the folder to show\n";
        return 1;
    }
    archivo.close();

    DeclaracionVacia declaracion;
    frmSombra w(EntornoDesdeEstado(estado), declaracion);
    if (!w.CambiaCarpeta(origen.path())) {
        err << "capturasimporta744: the window did not open the folder\n";
        return 1;
    }
    w.show();
    if (!QTest::qWaitForWindowExposed(&w)) {
        err << "capturasimporta744: the window was not shown\n";
        return 1;
    }
    QApplication::processEvents();
    const QString destino = carpeta + QStringLiteral("/frmSombra.png");
    if (!w.grab().save(destino)) {
        err << "capturasimporta744: cannot write " << destino << '\n';
        return 1;
    }
    return 0;
}
