#include "declaration/store/AlmacenDeclaracion.h"
#include "declaration/store/AlmacenInterno.h"

#include "shell/CodigoControl.h"
#include "declaration/model/Casillas.h"
#include "declaration/store/TablasDeclaracion.h"

#include "shell/AppState.h"
#include "shell/ComponenteUtilitario.h"
#include "shell/ModGen.h"

#include "platform/db/Statement.h"
#include "platform/db/TableDefs.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/MessageService.h"
#include "platform/runtime/Strings.h"

#include <QDate>

#include <algorithm>
#include <QHash>
#include <QMap>

using rt::Trim;
using namespace almacen;

// The save of the whole declaration (GrabarForm) and of the order number of a sent one.

namespace {

// Message boxes held back while the save's transaction is open and shown after it ends.
class MensajesDiferidos : public rt::MessageService {
public:
    MensajesDiferidos() : previo_(&rt::messages()) { rt::setMessageService(this); }
    ~MensajesDiferidos() override { termina(); }
    rt::MsgAnswer show(const rt::MessageRequest& r) override
    {
        pendientes_.append(r);
        return rt::DefaultAnswer(r);
    }
    // Puts the previous service back and shows what was held.
    void termina()
    {
        if (!activo_)
            return;
        activo_ = false;
        rt::setMessageService(previo_);
        for (const auto& r : pendientes_)
            (void)previo_->show(r);
        pendientes_.clear();
    }

private:
    rt::MessageService* previo_;
    QList<rt::MessageRequest> pendientes_;
    bool activo_ = true;
};

} // namespace

bool AlmacenDeclaracion::GrabarForm()
{
    if (estado_.bEnviada)
        return RegistraNumeroOrden();

    {
        // A finding, or a look-up that failed, has been shown.
        ReglasConsistencia identificacion(v_, Servicios());
        if (!identificacion.ValIdent(ModoValidacion::Muestra))
            return false;
    }
    // A name longer than its rows can hold is refused here, by its box, rather than cut or
    // refused by the database in the middle of the save.
    if (const int n = NombreSinCabida(); n != 0) {
        rt::MsgBox(QStringLiteral("El nombre de la casilla %1 no puede tener más de %2 caracteres.").arg(n).arg(LargoMaximoNombre(n)),
                   rt::MsgButtons::Ok, rt::MsgIcon::Critical, v_.Titulo());
        return false;
    }
    v_.CursorEspera(true);
    // The declarant of a new declaration comes from the combo, of an existing one from its RUC
    // box (the declaration in hand when the box is blank).
    const QString rucVentana = estado_.iOperacion == Operacion::Nueva ? Trim(rt::Left(v_.TextoCmbRuc(), 11)) : v_.TextoNumRuc();
    if (!Trim(rucVentana).isEmpty())
        estado_.sRucDeclarante = Trim(rucVentana);
    // Saved only by the program that holds it.
    if (!TomaDeclaracion()) {
        v_.CursorEspera(false);
        return false;
    }
    if (estado_.aCasillasPrimera.isEmpty() || estado_.aCasillasTrabajo.isEmpty() || estado_.aCasillasSegunda.isEmpty())
        CargaListasCasillas(estado_);

    // What the save changes on the window, to put back when it fails.
    QMap<int, QString> pantalla;
    for (int n = 1; n < 1000; ++n)
        if (v_.ExisteCasilla(n))
            pantalla.insert(n, v_.Texto(n));
    const QString importe = v_.Importe(); // follows boxes 166, 168 and 366

    Grabado grabado;
    QByteArray huella;
    MensajesDiferidos diferidos;
    db::Transaction t(base_);
    try {
        exige(t.beginError());
        grabado = grabaDeclaracion();
        // What this save leaves is what a break of the hold must find stored.
        const Lectura<QByteArray> leida = huellaGrabada();
        exige(leida.ok() ? db::DbError() : leida.error());
        huella = *leida;
        paso(QStringLiteral("confirmacion"));
        exige(t.commit());
    } catch (const Fallo& f) {
        t.rollback();
        diferidos.termina();
        restauraVentana(pantalla, importe);
        return FallaAlGrabar(f.error);
    }

    huellaTomada_ = huella;
    diferidos.termina();
    if (grabado.sinImportados)
        v_.EligeOpcion(Opcion::Som, 0);
    if (grabado.cabecera)
        rt::MsgBox(grabado.consistente ? QStringLiteral("Toda la información del formulario fue grabada satisfactoriamente.")
                                       : QStringLiteral("La información del formulario fue grabada con inconsistencias.\nEn "
                                                        "estas condiciones no podrá ser enviado a TAVRO."),
                   rt::MsgButtons::Ok, rt::MsgIcon::Exclamation, v_.Titulo());
    v_.CursorEspera(false);
    v_.PonCambios(false);
    finComun();
    return true;
}

int AlmacenDeclaracion::NombreSinCabida() const
{
    for (int n = 811; n <= 890; ++n) {
        const int largo = LargoMaximoNombre(n);
        if (largo > 0 && v_.Texto(n).size() > largo)
            return n;
    }
    return 0;
}

AlmacenDeclaracion::Grabado AlmacenDeclaracion::grabaDeclaracion()
{
    Grabado g;
    paso(QStringLiteral("cabecera"));
    grabaCabecera();
    paso(QStringLiteral("casillas"));
    grabaCasillasVentana();
    paso(QStringLiteral("seudocasillas"));
    grabaSeudoCasillas();
    paso(QStringLiteral("comparacion"));
    const int som = v_.OpcionElegida(Opcion::Som);
    grabaComparacion(som);
    paso(QStringLiteral("copias"));
    grabaCopias(0, 4);
    paso(QStringLiteral("tipos de renta"));
    borraTiposNoDeclarados();
    paso(QStringLiteral("copias finales"));
    grabaCopias(4, int(TablasDetalle().size()));
    paso(QStringLiteral("condominos"));
    Grabo_cas_condomino();
    paso(QStringLiteral("archivo personalizado"));
    Grabo_Importa();
    if (som == 1)
        g.sinImportados = quitaMarcasSinDiferencias();
    paso(QStringLiteral("estado"));
    ReglasConsistencia reglas(v_, Servicios());
    g.consistente = reglas.ValidaTodo(ModoValidacion::Silencio);
    // A look-up of the rules that failed ends the save as a failed write does.
    exige(reglas.ErrorLectura());
    g.cabecera = grabaEstado(g.consistente);
    return g;
}

void AlmacenDeclaracion::grabaCasillasVentana()
{
    ejecuta(QStringLiteral("DELETE FROM DET WHERE DOC_ID_D=? AND PERIODO=? AND FORMULARIO=%1 AND SEMANA=? AND "
                           "TIP_DOC_D=6")
                .arg(kFormularioSql),
            {estado_.sRucDeclarante, estado_.sEjercicio, estado_.iSemana});
    // The stored boxes in the window's list order; a box listed twice is written twice, with the same text.
    for (int n : casillas::ListaCasillas())
        GrabarCasilla(NumeroCasilla(n), Trim(v_.Texto(n)), estado_.sRucDeclarante, estado_.sEjercicio);
}

// The boxes compared with the personalised file (box 170: 1 when none differs) and its mark, box 554.
void AlmacenDeclaracion::grabaComparacion(int som)
{
    if (som == 1) {
        struct {
            int casilla;
            int concepto;
        } comparadas[] = {
            {100, 1}, {133, 1}, {350, 3}, {107, 2}, {108, 2}, {111, 2}, {522, 2}, {358, 3}, {127, 2}, {359, 3}, {130, 2}, {131, 2}, {128, 2}, {167, 2}, {367, 1}};
        bool diferencias = false;
        for (const auto& c : comparadas)
            if (v_.Concepto(c.concepto) && ComparaMontos(NumeroCasilla(c.casilla), v_.Texto(c.casilla)))
                diferencias = true;
        GrabarCasillasImportadas();
        GrabarCasilla(QStringLiteral("554"), QStringLiteral("1"), estado_.sRucDeclarante, estado_.sEjercicio);
        GrabarCasilla(QStringLiteral("170"), diferencias ? QStringLiteral("0") : QStringLiteral("1"),
                      estado_.sRucDeclarante, estado_.sEjercicio);
    } else if (som == 0) {
        GrabarCasilla(QStringLiteral("554"), QStringLiteral("0"), estado_.sRucDeclarante, estado_.sEjercicio);
    }
}

// The work copies of the detail tables from `desde` to before `hasta`, in TablasDetalle's order.
void AlmacenDeclaracion::grabaCopias(int desde, int hasta)
{
    const auto& tablas = TablasDetalle();
    for (int i = desde; i < hasta; ++i)
        Graba_Patrimonial(QLatin1String(tablas.at(i).tabla), QLatin1String(tablas.at(i).temporal),
                          tablas.at(i).indice, 0, tablas.at(i).campos - 1);
}

// The boxes and detail rows of the income types not declared are deleted.
void AlmacenDeclaracion::borraTiposNoDeclarados()
{
    const QStringList* listas[] = {&estado_.aCasillasPrimera, &estado_.aCasillasTrabajo, &estado_.aCasillasSegunda};
    const int conceptos[] = {1, 2, 3};
    for (int i = 0; i < 3; ++i) {
        if (v_.Concepto(conceptos[i]))
            continue;
        BorrarCas_Rectificatoria(*listas[i]);
        BorrarDetCas_Rectificatoria(*listas[i]);
        if (conceptos[i] == 2) {
            // Box 518 as recomputed once the work boxes are cleared; no row when it is empty.
            if (!GrabarCasilla(QStringLiteral("518"), Trim(v_.Texto(518)), estado_.sRucDeclarante, estado_.sEjercicio))
                ejecuta(QStringLiteral("DELETE FROM DET WHERE DOC_ID_D=? AND PERIODO=? AND FORMULARIO=%1 AND "
                                       "SEMANA=? AND TIP_DOC_D=6 AND CASILLA='518'")
                            .arg(kFormularioSql),
                        {estado_.sRucDeclarante, estado_.sEjercicio, estado_.iSemana});
        }
    }
}

bool AlmacenDeclaracion::quitaMarcasSinDiferencias()
{
    if (cuenta(QStringLiteral("SELECT count(*) FROM F0735DIFCAS") + kCondicionClave, clave()) != 0)
        return false;
    GrabarCasilla(QStringLiteral("554"), QStringLiteral("0"), estado_.sRucDeclarante, estado_.sEjercicio);
    ejecuta(QStringLiteral("DELETE FROM DET WHERE DOC_ID_D=? AND PERIODO=? AND FORMULARIO=%1 AND "
                           "SEMANA=? AND TIP_DOC_D=6 AND CASILLA='170'")
                .arg(kFormularioSql),
            {estado_.sRucDeclarante, estado_.sEjercicio, estado_.iSemana});
    return true;
}

bool AlmacenDeclaracion::grabaEstado(bool consistente)
{
    const QString condicion =
        QStringLiteral(" WHERE DOC_ID_D=? AND periodo=? AND Formulario=%1 AND Semana=? AND tip_doc_d=6").arg(kFormularioSql);
    const auto campos = base_.tableDefs().fields(QStringLiteral("CAB"));
    db::Statement lee(base_, QStringLiteral("SELECT * FROM CAB") + condicion);
    exige(lee.bind({estado_.sRucDeclarante, estado_.sEjercicio, estado_.iSemana}));
    // The header found by the upsert may carry another document type: then its state is
    // left as it is and the save ends without a message.
    const bool cabecera = lee.next();
    exige(lee.error());
    if (!cabecera)
        return false;
    const int estado = int(consistente ? EstadoConsistencia::Consistente : EstadoConsistencia::Inconsistente);
    QVariantMap fila;
    for (int i = 0; i < lee.columnCount(); ++i)
        fila.insert(lee.columnName(i).toLower(), lee.stored(i));
    fila.insert(QStringLiteral("estado"), estado);
    QVariantList valores;
    for (const auto& c : campos)
        valores << fila.value(c.name.toLower());
    const QString codigo = codigoFila(QStringLiteral("CAB"), valores, 5);
    ejecuta(QStringLiteral("UPDATE CAB SET estado=?, cNumero=?") + condicion,
            {estado, codigo, estado_.sRucDeclarante, estado_.sEjercicio, estado_.iSemana});
    return true;
}

void AlmacenDeclaracion::restauraVentana(const QMap<int, QString>& pantalla, const QString& importe)
{
    const bool cargando = v_.Cargando();
    v_.PonCargando(true);
    for (auto it = pantalla.cbegin(); it != pantalla.cend(); ++it)
        if (v_.Texto(it.key()) != it.value())
            v_.PonTexto(it.key(), it.value());
    v_.PonImporte(importe);
    v_.PonCargando(cargando);
    v_.CursorEspera(false);
}

void AlmacenDeclaracion::finComun()
{
    if (v_.CerrarAlGrabar()) {
        estado_.sEjercicio.clear();
        v_.CierraVentana();
        return;
    }
    estado_.iOperacion = Operacion::Modifica;
    v_.CargaIdent();
    v_.HabilitaFraRenta(v_.OpcionElegida(Opcion::Rectifica) != 0);
    v_.PonCambios(false);
}

bool AlmacenDeclaracion::RegistraNumeroOrden()
{
    const QString orden = v_.TextoOrden();
    auto rechaza = [this](const QString& texto) {
        rt::MsgBox(texto, rt::MsgButtons::Ok, rt::MsgIcon::Critical, v_.Titulo());
        v_.FocoVerifica();
        return false;
    };
    if (orden.size() < 8 || orden.size() > AnchoNumeroOrden())
        return rechaza(QStringLiteral("     El número de orden no es válido"));
    if (orden.startsWith(QLatin1Char('0')))
        return rechaza(QStringLiteral("El número de orden no puede empezar con cero"));
    // The control number is kept as the verifier reads it.
    estado_.sNroControl = NumeroDelDigito(estado_.sNroControl);
    if (!ValidaVerificador(estado_.sNroControl, orden, v_.TextoVerifica()))
        return rechaza(QStringLiteral("     El dígito Verificador es incorrecto"));

    const QString condicion = QStringLiteral(
                                  " WHERE DOC_ID_D=? AND TIP_DOC_D=6 AND PERIODO=? AND FORMULARIO=%1 AND CORREL=? AND SEMANA=?")
                                  .arg(kFormularioSql);
    const QVariantList donde = {estado_.sRucDeclarante, estado_.sEjercicio, estado_.sCorrel, estado_.iSemana};
    db::Transaction t(base_);
    bool grabado = false;
    try {
        exige(t.beginError());
        const auto campos = base_.tableDefs().fields(QStringLiteral("HCAB"));
        db::Statement lee(base_, QStringLiteral("SELECT * FROM HCAB") + condicion);
        exige(lee.bind(donde));
        if (lee.next()) {
            QVariantMap fila;
            for (int i = 0; i < lee.columnCount(); ++i)
                fila.insert(lee.columnName(i).toLower(), lee.stored(i));
            fila.insert(QStringLiteral("norden"), orden);
            QVariantList valores;
            for (const auto& c : campos)
                valores << fila.value(c.name.toLower());
            const QString codigo = codigoFila(QStringLiteral("HCAB"), valores, 6);
            int cambios = 0;
            QVariantList todo = {orden, codigo};
            todo += donde;
            ejecuta(QStringLiteral("UPDATE HCAB SET norden=?, cNumero=?") + condicion, todo, &cambios);
            grabado = cambios > 0;
        }
        exige(lee.error());
        exige(t.commit());
    } catch (const Fallo& f) {
        t.rollback();
        return FallaAlGrabar(f.error);
    }
    if (!grabado) {
        rt::MsgBox(QStringLiteral("No se encontró la declaración enviada; el número de orden no fue grabado."),
                   rt::MsgButtons::Ok, rt::MsgIcon::Critical, v_.Titulo());
        return false;
    }
    rt::MsgBox(QStringLiteral("El número de orden y el dígito verificador fueron grabados satisfactoriamente."),
               rt::MsgButtons::Ok, rt::MsgIcon::Exclamation, v_.Titulo());
    estado_.bOrdenModificado = false;
    finComun();
    return true;
}
