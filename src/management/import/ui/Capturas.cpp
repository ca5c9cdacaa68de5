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
#include "shell/ui/ProgramaCapturas.h"

#include "platform/host/WindowSystem.h"
#include "platform/ui/Appearance.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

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
    const auto app = host::startWindowedApplication(argc, argv);
    ui::installWindowLook();
    ProgramaCapturas programa("capturasimporta744");
    int salida = 0;
    if (!programa.Inicia(argc, argv, &salida))
        return salida;
    EstadoAplicacion& estado = programa.estado;
    estado.sRucDeclarante = kRucMuestra;

    // The folder the window opens on: a year folder beside the file of the expected name.
    QTemporaryDir origen;
    QFile archivo(origen.filePath(NombreArchivoEsperado(*estado.objUtilitario, kRucMuestra)));
    if (!origen.isValid() || !QDir(origen.path()).mkdir(QString::fromLatin1(kEjercicio))
        || !archivo.open(QIODevice::WriteOnly)) {
        return programa.Falla(QStringLiteral("cannot prepare the folder to show"));
    }
    archivo.close();

    DeclaracionVacia declaracion;
    frmSombra w(EntornoDesdeEstado(estado), declaracion);
    if (!w.CambiaCarpeta(origen.path())) {
        return programa.Falla(QStringLiteral("the window did not open the folder"));
    }
    w.show();
    if (!QTest::qWaitForWindowExposed(&w))
        return programa.Falla(QStringLiteral("the window was not shown"));
    return programa.Guarda(&w, QStringLiteral("frmSombra.png")) ? 0 : 1;
}
