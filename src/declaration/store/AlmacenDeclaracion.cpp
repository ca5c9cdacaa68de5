/*
 * Takes and rechecks the lock on the declaration, runs statements for the save, and binds the
 * look-ups the consistency rules call. TomaDeclaracion locks first and digests the stored rows
 * second; a later call for the same declaration goes to sigueTomada, which needs that digest only
 * after the hold was broken. Errors travel in two ways: exige, cuenta and ejecuta throw Fallo and
 * so must run under a catch for it, while look-ups for the window and the rules return a Lectura
 * holding the value or the error. FallaAlGrabar reports an error and yields false for methods that
 * return a bool.
 */
#include "declaration/store/AlmacenDeclaracion.h"
#include "declaration/store/AlmacenInterno.h"

#include "shell/CodigoControl.h"
#include "declaration/model/Casillas.h"
#include "declaration/store/TablasDeclaracion.h"

#include "shell/AppState.h"
#include "shell/ComponenteUtilitario.h"
#include "shell/ModGen.h"

#include "platform/db/Amounts.h"
#include "platform/db/Statement.h"
#include "platform/db/TableDefs.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/MessageService.h"
#include "platform/runtime/Strings.h"

#include <QDate>

#include <algorithm>
#include <utility>
#include <QHash>
#include <QMap>

using rt::Trim;
using namespace almacen;

// The store of the declaration in hand: its shared steps, the rule services and the look-ups of the window.

namespace almacen {

// Returns false in every case, so a caller can report the error and fail in one statement.
bool FallaAlGrabar(const db::DbError& error)
{
    bool grabando = true;
    ManejaErrorDatos(error, grabando);
    return false;
}

// Makes a quoted SQL identifier, since names cannot be bound as values. Inner quotes are doubled:
// a"b becomes "a""b".
QString cita(const QString& identificador)
{
    QString s = identificador;
    return QLatin1Char('"') + s.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

} // namespace almacen

namespace {

// Whether a count of rows found any, or the error of the count.
Lectura<bool> hayFilas(db::Database& base, const QString& sql, const QVariantList& valores)
{
    const db::Result<QVariant> n = base.scalar(sql, valores);
    if (!n.ok())
        return n.error();
    return n->toLongLong() > 0;
}

Lectura<long> cuentaCondominos(db::Database& base)
{
    const db::Result<QVariant> n = base.scalar(QStringLiteral("SELECT count(*) FROM TMP_F0731CONDOMI"));
    if (!n.ok())
        return n.error();
    return long(n->toLongLong());
}

} // namespace

// base_ is bound to the database object the state holds now, so dbBase must not be null here, and
// a different object put there later is not followed.
AlmacenDeclaracion::AlmacenDeclaracion(EstadoAplicacion& estado, VentanaDeclaracion& ventana)
    : estado_(estado), base_(*estado.dbBase), v_(ventana)
{
}

// Defined here because the header only forward-declares db::Statement, and the unique_ptr members
// need the complete type to delete it.
AlmacenDeclaracion::~AlmacenDeclaracion() = default;

bool AlmacenDeclaracion::TomaDeclaracion()
{
    // A sent declaration takes no lock and leaves the one held, if any, alone.
    if (estado_.bEnviada)
        return true;
    const QString clave = BloqueoDeclaracion::Archivo(estado_.sRutaTmp, estado_.sRucDeclarante, estado_.sEjercicio, estado_.iSemana);
    // The lock file's name serves as the identity of the declaration: the same name and a lock
    // still held mean a recheck, anything else means a new lock.
    if (bloqueo_.Tomada() && clave == declaracionTomada_)
        return sigueTomada();
    // Locked through a local object, so that a refusal, or a failed digest further down, returns
    // with bloqueo_, declaracionTomada_ and huellaTomada_ still describing the earlier
    // declaration.
    BloqueoDeclaracion otra;
    if (const db::DbError e = otra.Toma(estado_.sRutaTmp, estado_.sRucDeclarante, estado_.sEjercicio, estado_.iSemana); !e.ok())
        return FallaAlGrabar(e);
    // Held, nothing else changes it: what is stored now is what this window works on.
    const Lectura<QByteArray> huella = huellaGrabada();
    if (!huella.ok())
        return FallaAlGrabar(huella.error());
    // The declaration held before goes only once this one is held.
    bloqueo_ = std::move(otra);
    declaracionTomada_ = clave;
    huellaTomada_ = *huella;
    return true;
}

bool AlmacenDeclaracion::sigueTomada()
{
    const QString antes = QStringLiteral("No se grabó: mientras esta ventana tenía abierta la declaración, su archivo de "
                                         "bloqueo %1 fue borrado o reemplazado, y ")
                              .arg(bloqueo_.Archivos().value(0));
    auto rehusa = [&](const QString& texto) {
        rt::MsgBox(antes + texto, rt::MsgButtons::Ok, rt::MsgIcon::Critical, v_.Titulo());
        return false;
    };
    // A lock held elsewhere gets its own message, as the user can simply try again later; other
    // errors take the general route.
    if (const db::DbError e = bloqueo_.Comprueba(); !e.ok()) {
        if (e.number == db::jet::CouldNotUpdateLocked)
            return rehusa(QStringLiteral("otro programa la tiene tomada ahora. Grabe de nuevo cuando ese programa la deje."));
        return FallaAlGrabar(e);
    }
    // With an unbroken hold the digest is not recomputed, which spares reading all the rows on an
    // ordinary save.
    if (!bloqueo_.Interrumpida())
        return true;
    const Lectura<QByteArray> huella = huellaGrabada();
    if (!huella.ok())
        return FallaAlGrabar(huella.error());
    // The hold was broken but the stored rows are the same, so the break did no harm: the lock is
    // resumed and the save may go on.
    if (*huella == huellaTomada_) {
        bloqueo_.Reanuda();
        return true;
    }
    // The digests differ. Counting the header rows picks the message: none means the declaration
    // was deleted, one or more that it was changed. Both refuse the save.
    const Lectura<bool> cabecera = hayFilas(base_,
                                            QStringLiteral("SELECT count(*) FROM CAB WHERE DOC_ID_D=? AND periodo=? AND "
                                                           "Formulario=%1 AND Semana=?")
                                                .arg(kFormularioSql),
                                            {estado_.sRucDeclarante, estado_.sEjercicio, estado_.iSemana});
    if (!cabecera.ok())
        return FallaAlGrabar(cabecera.error());
    if (!*cabecera)
        return rehusa(QStringLiteral("otro programa la eliminó. Cierre la ventana sin grabar; si aún necesita la "
                                     "declaración, ingrésela de nuevo."));
    return rehusa(QStringLiteral("otro programa la cambió. Cierre la ventana sin grabar y ábrala de nuevo con "
                                 "Modificar para ver lo que quedó grabado."));
}

// The order matters: RUC first, then year, to match the two placeholders of kCondicionClave. The
// week is not part of this key.
QVariantList AlmacenDeclaracion::clave() const { return {estado_.sRucDeclarante, estado_.sEjercicio}; }

void AlmacenDeclaracion::exige(const db::DbError& e) const
{
    if (!e.ok())
        throw Fallo{e};
}

long long AlmacenDeclaracion::cuenta(const QString& sql, const QVariantList& valores)
{
    const db::Result<QVariant> n = base_.scalar(sql, valores);
    // Throws before the result is dereferenced on the next line, which is valid only when the read
    // succeeded.
    exige(n.ok() ? db::DbError() : n.error());
    return n->toLongLong();
}

void AlmacenDeclaracion::paso(const QString& nombre)
{
    if (antesDePaso)
        exige(antesDePaso(nombre));
}

void AlmacenDeclaracion::ejecuta(const QString& sql, const QVariantList& valores, int* cambios)
{
    db::Statement s(base_, sql);
    // A statement that could not be prepared is reported before any value is bound to it.
    exige(s.error());
    exige(s.run(valores, cambios));
}

// Record control code of a row given in table order (the cNumero slot last); date columns are
// read as dates.
QString AlmacenDeclaracion::codigoFila(const QString& tabla, const QVariantList& valores, int n) const
{
    const auto campos = base_.tableDefs().fields(tabla);
    QVariantList vals = valores;
    // Stops at the shorter of the two lists, so a row with fewer or more values than the table has
    // fields is not read past its end.
    for (int i = 0; i < vals.size() && i < campos.size(); ++i)
        if (campos.at(i).type == db::FieldType::Date && vals.at(i).typeId() == QMetaType::QString)
            vals[i] = rt::FromIsoDate(vals.at(i).toString());
    return NumeroControlRegistro(vals, n);
}

Lectura<long> AlmacenDeclaracion::NumSuministros()
{
    return cuentaCondominos(base_);
}

Lectura<long long> AlmacenDeclaracion::FilasCambiadas() const
{
    const db::Result<QVariant> n = base_.scalar(QStringLiteral("SELECT total_changes()"));
    if (!n.ok())
        return n.error();
    return n->toLongLong();
}

namespace {
// Width of a text column (a text without a width holds 255 characters).
int anchoCampo(db::Database& base, const QString& tabla, const QString& campo)
{
    // Field names are matched without regard to case. A field that is not found gives 255 as well,
    // the same as a text without a width.
    for (const db::FieldDef& f : base.tableDefs().fields(tabla))
        if (f.name.compare(campo, Qt::CaseInsensitive) == 0)
            return f.size > 0 ? f.size : 255;
    return 255;
}
} // namespace

int AlmacenDeclaracion::AnchoValorCasilla() const { return anchoCampo(base_, QStringLiteral("DET"), QStringLiteral("I_VALOR")); }

int AlmacenDeclaracion::AnchoNumeroOrden() const { return anchoCampo(base_, QStringLiteral("HCAB"), QStringLiteral("norden")); }

int AlmacenDeclaracion::LargoMaximoNombre(int n) const
{
    if (casillas::NombreEnUnaFila(n))
        return AnchoValorCasilla();
    // The smaller limit wins: with a split length of 30 and a value column of 20, the answer would
    // be 20.
    if (casillas::CasillaSegundaMitad(n) != 0)
        return std::min(casillas::kLargoNombrePartido, AnchoValorCasilla());
    return 0;
}

ServiciosReglas ServiciosDelEstado(EstadoAplicacion& estado)
{
    ServiciosReglas s;
    s.estado = &estado;
    // The lambdas copy this pointer, so the services may be copied and kept, but the state must
    // outlive them. ExisteCabecera and Importado are not set here; Servicios adds them.
    EstadoAplicacion* e = &estado;
    s.ValidaNumeroDocumento = [e](const QString& t, const QString& n) { return ValidaNumeroDocumento(*e, t, n); };
    s.ValidaRuc = [e](const QString& r) { return e->objUtilitario->ValidaRuc(r); };
    s.FechaEnRango = [e](const QString& f, const QString& d, const QString& h) {
        return e->objUtilitario->FechaEnRango(f, d, h);
    };
    s.NumSuministros = [e]() -> Lectura<long> {
        // Looked at on each call and not when the services are made, so services bound before the
        // database is open begin to work once it is.
        if (!e->dbBase)
            return db::DbError::make(db::jet::Generic, QStringLiteral("la base de datos no está abierta"));
        return cuentaCondominos(*e->dbBase);
    };
    s.MontosRehusados = [e]() -> Lectura<QList<casillas::RehusadoDeRegistro>> {
        if (!e->dbBase)
            return db::DbError::make(db::jet::Generic, QStringLiteral("la base de datos no está abierta"));
        // The work copies hold the rows of the declaration in hand only; a register the window does not copy
        // (the older trust layout) keeps the declaration's rows in its saved table.
        return casillas::MontosRehusadosDeRegistros(*e->dbBase, [e](const db::RegisterAmountKind& k) {
            // A register listed in TablasDetalle is checked in its work copy with no condition;
            // any other falls through to its saved table, narrowed by the two values bound to the
            // two placeholders.
            for (const TablaDetalle& t : TablasDetalle())
                if (qstrcmp(t.tabla, k.table) == 0)
                    return casillas::FilasDeRegistro{QString::fromLatin1(k.workTable), {}, {}};
            return casillas::FilasDeRegistro{QString::fromLatin1(k.table),
                                             QStringLiteral("tip_doc_d = 6 AND doc_id_d = ? AND periodo = ? AND formulario = ")
                                                 + kFormularioSql,
                                             {e->sRucDeclarante, e->sEjercicio}};
        });
    };
    return s;
}

ServiciosReglas AlmacenDeclaracion::Servicios()
{
    ServiciosReglas s = ServiciosDelEstado(estado_);
    // From here the look-ups run on this store's base_ and capture this, so the returned services
    // must not be called after the store is gone.
    s.NumSuministros = [this] { return NumSuministros(); };
    // The week is not in the condition, so a header of type 6 from any week of the period counts.
    s.ExisteCabecera = [this](const QString& ruc, const QString& periodo) {
        return hayFilas(base_,
                        QStringLiteral("SELECT count(*) FROM CAB WHERE DOC_ID_D=? AND PERIODO=? AND "
                                       "FORMULARIO=%1 AND TIP_DOC_D=6")
                            .arg(kFormularioSql),
                        {ruc, periodo});
    };
    s.Importado = [this](const QString& ruc, const QString& periodo) {
        return hayFilas(base_,
                        QStringLiteral("SELECT count(*) FROM TMP_F0731IMPORTA WHERE doc_id_d=? AND periodo=? "
                                       "AND formulario=%1")
                            .arg(kFormularioSql),
                        {ruc, periodo});
    };
    return s;
}
