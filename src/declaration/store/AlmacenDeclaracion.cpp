#include "declaration/store/AlmacenDeclaracion.h"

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

namespace {

const QString kFormularioDeclaracion = QString::fromLatin1(kFormulario);
// The form as the statements compare it: the program's constant, never input.
const QString kFormularioSql = QLatin1Char('\'') + kFormularioDeclaracion + QLatin1Char('\'');
const QString kCondicionClave =
    QStringLiteral(" WHERE tip_doc_d=6 AND doc_id_d=? AND periodo=? AND formulario=%1").arg(kFormularioSql);

// Reports a data error met while the declaration is being written; false for the caller to return.
bool FallaAlGrabar(const db::DbError& error)
{
    bool grabando = true;
    ManejaErrorDatos(error, grabando);
    return false;
}

QString cita(const QString& identificador)
{
    QString s = identificador;
    return QLatin1Char('"') + s.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

QString numeroCasilla(int n) { return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')); }

// Boxes stored exactly as typed.
bool comoTexto(int n)
{
    switch (n) {
    case 5:
    case 12:
    case 15:
    case 25:
    case 171:
    case 208:
    case 209:
    case 211:
    case 215:
    case 217:
    case 218:
    case 219:
    case 229:
    case 230:
    case 234:
    case 236:
    case 302:
    case 721:
    case 790:
    case 871:
        return true;
    default:
        return (n >= 815 && n <= 835) || (n >= 400 && n <= 499);
    }
}

// Sets a flag for as long as it lives.
class Durante {
public:
    explicit Durante(bool& bandera) : bandera_(bandera) { bandera_ = true; }
    ~Durante() { bandera_ = false; }
    Durante(const Durante&) = delete;
    Durante& operator=(const Durante&) = delete;

private:
    bool& bandera_;
};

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
            previo_->show(r);
        pendientes_.clear();
    }

private:
    rt::MessageService* previo_;
    QList<rt::MessageRequest> pendientes_;
    bool activo_ = true;
};

} // namespace

AlmacenDeclaracion::AlmacenDeclaracion(EstadoAplicacion& estado, VentanaDeclaracion& ventana)
    : estado_(estado), base_(*estado.dbBase), v_(ventana)
{
}

AlmacenDeclaracion::~AlmacenDeclaracion() = default;

QVariantList AlmacenDeclaracion::clave() const { return {estado_.sRucDeclarante, estado_.sEjercicio}; }

void AlmacenDeclaracion::exige(const db::DbError& e) const
{
    if (!e.ok())
        throw Fallo{e};
}

QVariant AlmacenDeclaracion::leeValor(const QString& sql, const QVariantList& valores)
{
    db::DbError e;
    const QVariant v = base_.scalar(sql, valores, &e);
    if (!e.ok() && grabando_)
        throw Fallo{e};
    return e.ok() ? v : QVariant();
}

long long AlmacenDeclaracion::cuenta(const QString& sql, const QVariantList& valores)
{
    return leeValor(sql, valores).toLongLong();
}

void AlmacenDeclaracion::paso(const QString& nombre)
{
    if (antesDePaso)
        exige(antesDePaso(nombre));
}

void AlmacenDeclaracion::ejecuta(const QString& sql, const QVariantList& valores, int* cambios)
{
    db::Statement s(base_, sql);
    exige(s.error());
    exige(s.run(valores, cambios));
}

// Record control code of a row given in table order (the cNumero slot last); date columns are
// read as dates.
QString AlmacenDeclaracion::codigoFila(const QString& tabla, const QVariantList& valores, int n) const
{
    const auto campos = base_.tableDefs().fields(tabla);
    QVariantList vals = valores;
    for (int i = 0; i < vals.size() && i < campos.size(); ++i)
        if (campos.at(i).type == db::FieldType::Date && vals.at(i).typeId() == QMetaType::QString)
            vals[i] = rt::FromIsoDate(vals.at(i).toString());
    return NumeroControlRegistro(vals, n);
}

// ---------------------------------------------------------------------------------------------
// Opening

bool AlmacenDeclaracion::BorraTemporal()
{
    db::Transaction t(base_);
    for (const QString& tabla : TablasTemporales()) {
        db::DbError e = base_.execute(QStringLiteral("DELETE FROM ") + cita(tabla));
        if (!e.ok()) {
            return FallaAlGrabar(e);
        }
    }
    const db::DbError e = t.commit();
    if (!e.ok()) {
        return FallaAlGrabar(e);
    }
    return true;
}

bool AlmacenDeclaracion::CargaTemporal()
{
    if (estado_.bEnviada)
        return true;
    const db::DbError e = base_.execute(
        QStringLiteral("INSERT INTO TMP_F0731IMPORTA (tip_doc_d, doc_id_d, periodo, formulario) "
                       "SELECT 6, ?, ?, %1 FROM F0731IMPORTA")
                .arg(kFormularioSql)
            + kCondicionClave,
        {estado_.sRucDeclarante, estado_.sEjercicio, estado_.sRucDeclarante, estado_.sEjercicio});
    if (!e.ok()) {
        return FallaAlGrabar(e);
    }
    return true;
}

bool AlmacenDeclaracion::CopiaTablasTrabajo()
{
    auto& defs = base_.tableDefs();
    for (const TablaDetalle& par : TablasDetalle()) {
        const QString tabla = estado_.bEnviada ? QStringLiteral("H") + QLatin1String(par.tabla) : QLatin1String(par.tabla);
        const int primero = estado_.bEnviada ? 5 : 4;
        const auto origen = defs.fields(tabla);
        const auto destino = defs.fields(QLatin1String(par.temporal));
        if (origen.size() < primero + par.campos || destino.size() < par.campos) {
            return FallaAlGrabar(db::DbError::make(db::jet::TableNotFound, tabla));
        }
        QStringList columnasDestino, columnasOrigen;
        for (int i = 0; i < par.campos; ++i) {
            columnasDestino << cita(destino.at(i).name);
            columnasOrigen << cita(origen.at(primero + i).name);
        }
        QString sql = QStringLiteral("INSERT INTO ") + cita(QLatin1String(par.temporal)) + QStringLiteral(" (")
                      + columnasDestino.join(QStringLiteral(", ")) + QStringLiteral(") SELECT ")
                      + columnasOrigen.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + cita(tabla)
                      + kCondicionClave;
        QVariantList valores = clave();
        if (estado_.bEnviada) {
            sql += QStringLiteral(" AND Correl=?");
            valores << estado_.sCorrel;
        }
        db::DbError e = base_.execute(sql, valores);
        if (e.ok() && QLatin1String(par.temporal) == QLatin1String("TMP_F0724EXTRA")) {
            // The names of country, role and operation; Null where the list has no name.
            auto rs = base_.openRecordset(
                QStringLiteral("SELECT des_emp_ext, ind_pais, ind_cargo, ind_operacion FROM TMP_F0724EXTRA"), {},
                db::RecordsetType::Snapshot, &e);
            while (e.ok() && rs && !rs->Eof()) {
                // A failed read of a name ends the copy like a failed write.
                auto nombre = [this, &e](const QString& lista, const QVariant& codigo, int largo) -> QVariant {
                    db::DbError lectura;
                    const QString d = LeeParametro(estado_, lista, codigo.toString(), largo, 1, &lectura);
                    if (!lectura.ok() && e.ok())
                        e = lectura;
                    return Trim(d).isEmpty() ? QVariant() : QVariant(d);
                };
                const QVariantList descripciones = {nombre(QStringLiteral("976"), rs->Fields(1), 60),
                                                    nombre(QStringLiteral("913"), rs->Fields(2), 30),
                                                    nombre(QStringLiteral("919"), rs->Fields(3), 50),
                                                    rs->Fields(0), rs->Fields(1), rs->Fields(2), rs->Fields(3)};
                if (!e.ok())
                    break;
                e = base_.execute(
                    QStringLiteral("UPDATE TMP_F0724EXTRA SET des_pais=?, des_cargo=?, des_operacion=? "
                                   "WHERE des_emp_ext=? AND ind_pais=? AND ind_cargo=? AND ind_operacion=?"),
                    descripciones);
                rs->MoveNext();
            }
        }
        if (!e.ok()) {
            return FallaAlGrabar(e);
        }
    }
    return true;
}

bool AlmacenDeclaracion::CargaDetalles()
{
    db::Transaction t(base_);
    if (!BorraTemporal() || !CargaTemporal())
        return false;
    if (estado_.iOperacion != Operacion::Nueva && !CopiaTablasTrabajo())
        return false;
    const db::DbError e = t.commit();
    if (!e.ok()) {
        return FallaAlGrabar(e);
    }
    return true;
}

bool AlmacenDeclaracion::CargarCab()
{
    QString sqlImporte = QStringLiteral("SELECT I_VALOR FROM ") + (estado_.bEnviada ? QStringLiteral("HDET") : QStringLiteral("DET"))
                         + QStringLiteral(" WHERE DOC_ID_D=? AND PERIODO=? AND FORMULARIO=%1 AND SEMANA=?").arg(kFormularioSql);
    QString sqlCabecera = QStringLiteral("SELECT * FROM ") + (estado_.bEnviada ? QStringLiteral("HCAB") : QStringLiteral("CAB"))
                          + QStringLiteral(" WHERE DOC_ID_D=? AND TIP_DOC_D=6 AND PERIODO=? AND FORMULARIO=%1 AND SEMANA=?").arg(kFormularioSql);
    QVariantList valores = {estado_.sRucDeclarante, estado_.sEjercicio, estado_.iSemana};
    if (estado_.bEnviada) {
        sqlImporte += QStringLiteral(" AND CORREL=?");
        sqlCabecera += QStringLiteral(" AND CORREL=?");
        valores << estado_.sCorrel;
    }
    sqlImporte += QStringLiteral(" AND CASILLA='598'");
    // A header that cannot be read stops the opening: a window without it would save over it.
    db::DbError error;
    const QVariant importe = base_.scalar(sqlImporte, valores, &error);
    if (!error.ok())
        return FallaAlGrabar(error);
    auto rs = base_.openRecordset(sqlCabecera, valores, db::RecordsetType::Snapshot, &error);
    if (!rs)
        return FallaAlGrabar(error);
    v_.PonImporte(importe.isNull() ? QString() : importe.toString());
    if (rs->Eof())
        return true;
    if (estado_.bEnviada) {
        const QVariant norden = rs->Fields(QStringLiteral("norden"));
        v_.PonOrden(norden.isNull() ? QStringLiteral("0") : norden.toString());
    }
    if (!(Trim(rs->Fields(QStringLiteral("cheque")).toString()).isEmpty() && Trim(v_.NumCheque()).isEmpty()))
        v_.PonFormaPago(QStringLiteral("C"));
    v_.PonBanco(Trim(rs->Fields(QStringLiteral("bcolibrad")).toString()));
    v_.PonNumCheque(Trim(rs->Fields(QStringLiteral("nrocheque")).toString()));
    return true;
}

void AlmacenDeclaracion::CargaNombre()
{
    auto rs = base_.openRecordset(
        QStringLiteral("SELECT Apellido_p, Apellido_m, Nombre_1, nombre_2 FROM CONT WHERE Doc_id_d=? AND tip_doc_d=6"),
        {estado_.sRucDeclarante});
    if (!rs || rs->Eof())
        return;
    v_.PonTexto(801, rs->Fields(0).toString());
    v_.PonTexto(802, rs->Fields(1).toString());
    v_.PonTexto(803, rs->Fields(2).toString() + QLatin1Char(' ') + rs->Fields(3).toString());
}

bool AlmacenDeclaracion::ColocaValores()
{
    QString sql = QStringLiteral("SELECT CASILLA, I_VALOR FROM ") + (estado_.bEnviada ? QStringLiteral("HDET") : QStringLiteral("DET"))
                  + QStringLiteral(" WHERE DOC_ID_D=? AND PERIODO=? AND FORMULARIO=%1 AND SEMANA=?").arg(kFormularioSql);
    QVariantList valores = {estado_.sRucDeclarante, estado_.sEjercicio, estado_.iSemana};
    if (estado_.bEnviada) {
        sql += QStringLiteral(" AND Correl=?");
        valores << estado_.sCorrel;
    }
    sql += QStringLiteral(" ORDER BY CASILLA");
    // Box rows that cannot be read stop the opening: an empty window would save over them.
    db::DbError error;
    auto rs = base_.openRecordset(sql, valores, db::RecordsetType::Snapshot, &error);
    if (!rs)
        return FallaAlGrabar(error);

    // Writes a stored amount as its plain number and gives it its display form; a value that
    // is not a number, or a box the window does not have, is passed over.
    auto comoMonto = [this](int n, const QString& valor) {
        rt::Decimal d;
        if (!v_.ExisteCasilla(n) || !rt::ParseNumber(valor, &d))
            return false;
        v_.PonTexto(n, d.toString());
        v_.Forma(n);
        return true;
    };
    auto comoTextoGuardado = [this](int n, const QString& valor) {
        if (v_.ExisteCasilla(n))
            v_.PonTexto(n, valor);
    };

    for (; !rs->Eof(); rs->MoveNext()) {
        const QString casilla = rs->Fields(0).toString();
        const QString valor = rs->Fields(1).toString();
        bool esNumero = false;
        const int n = Trim(casilla).toInt(&esNumero);
        if (!esNumero)
            continue;
        if (n == 2) {
            v_.PonNumRuc(valor);
        } else if (n == 5 || n == 12 || (n >= 371 && n <= 384 && n != 373) || n == 28) {
            // shown elsewhere or not at all
        } else if (n == 25) {
            v_.SeleccionaEnCombo(kComboProfesion, rt::Format(valor, QStringLiteral("00")), 2);
        } else if ((n >= 811 && n <= 815) || n == 890 || (n >= 817 && n <= 825)) {
            comoTextoGuardado(n, valor);
        } else if (n >= 827 && n <= 835) {
            if (v_.ExisteCasilla(n - 10))
                v_.PonTexto(n - 10, v_.Texto(n - 10) + valor);
        } else if (n == 891 || n == 892) {
            const int caja = n == 891 ? 818 : 820;
            v_.PonTexto(caja, rt::Left(v_.Texto(caja), 15) + valor);
        } else if ((n >= 204 && n <= 206) || (n >= 224 && n <= 227) || n == 301 || n == 235) {
            v_.SeleccionaEnCombo(n, rt::Format(valor, QStringLiteral("0#")), 2);
        } else if (n == 234) {
            QDate fecha;
            if (rt::ParseDate(Trim(valor), &fecha))
                v_.PonFechaNacimiento(rt::ShowDate(fecha));
        } else if (n == 599) {
            v_.PonFormaPago(valor);
        } else if (n == 553 || n == 721 || n == 722 || n == 7 || n == 15 || n == 598) {
            // restored by other steps
        } else if (n == 260 || n == 261 || n == 871 || n == 873 || n == 874 || n == 875 || n == 27 || n == 552
                   || n == 554 || n == 556 || n == 559 || n == 560 || n == 561 || n == 171) {
            v_.ActivaBotonesForm(casilla, valor);
        } else if ((n >= 801 && n <= 803) || n == 302 || n == 236 || n == 208 || n == 209 || n == 211 || n == 229
                   || n == 230 || n == 215 || n == 217 || n == 218 || n == 219) {
            comoTextoGuardado(n, valor);
        } else if (n == 107 || n == 507 || n == 510 || n == 108 || n == 110 || n == 111 || n == 511) {
            if (comoMonto(n, valor))
                for (int c : {507, 508, 509, 510, 511, 512})
                    v_.Calcular(c);
        } else if ((n >= 580 && n <= 582) || (n >= 400 && n <= 499) || n == 790 || n == 170) {
            // not shown
        } else {
            comoMonto(n, valor);
        }
    }
    return true;
}

long AlmacenDeclaracion::TotDet(const QString& sCasilla, int iTipo, const QString& numRuc)
{
    const QVariant v = base_.scalar(
        QStringLiteral("SELECT count(*) FROM TMP_F0735RETCAB WHERE casilla=? AND tip_doc_ret=? AND num_doc_ret=?"),
        {sCasilla, iTipo, numRuc});
    return v.isNull() ? 0 : long(v.toLongLong());
}

namespace {

// Lines of a box in a work copy whose payer header no longer exists are deleted; any error ends
// the clean-up of that box without a message (a refused delete is reported by EjecutaSQL and the
// clean-up goes on). One transaction holds the whole clean-up of a box.
void borraLineasSinCabecera(EstadoAplicacion& estado, db::Database& base, const QString& tabla, const QString& campoNumero,
                            const QString& sCasilla)
{
    QList<QPair<QVariant, QVariant>> lineas;
    {
        db::Statement lee(base, QStringLiteral("SELECT tip_doc_ret, ") + campoNumero + QStringLiteral(" FROM ") + tabla
                                    + QStringLiteral(" WHERE casilla=?"));
        if (!lee.bind({sCasilla}).ok())
            return;
        while (lee.next())
            lineas.append({lee.stored(0), lee.stored(1)});
        if (!lee.error().ok())
            return;
    }
    db::Transaction t(base);
    db::Statement cuenta(base, QStringLiteral("SELECT count(*) FROM TMP_F0735RETCAB WHERE casilla=? AND tip_doc_ret=? "
                                              "AND num_doc_ret=?"));
    for (const auto& [tipo, numero] : lineas) {
        if (!cuenta.bind({sCasilla, tipo, numero}).ok())
            break;
        const bool hay = cuenta.next();
        if (!cuenta.error().ok())
            break;
        if (hay && cuenta.stored(0).toLongLong() != 0)
            continue;
        EjecutaSQL(estado.dbBase.get(), QStringLiteral("DELETE FROM ") + tabla + QStringLiteral(" WHERE casilla=? AND tip_doc_ret=? AND ") + campoNumero + QStringLiteral("=?"),
                   {sCasilla, tipo, numero});
    }
    t.commit();
}

} // namespace

void AlmacenDeclaracion::BorroDetSinCab(const QString& sCasilla)
{
    borraLineasSinCabecera(estado_, base_, QStringLiteral("TMP_F0731RETDET"), QStringLiteral("num_doc_ret"), sCasilla);
}

void AlmacenDeclaracion::BorroDetSinCab108(const QString& sCasilla)
{
    borraLineasSinCabecera(estado_, base_, QStringLiteral("TMP_F0731DETRTA"), QStringLiteral("num_ruc"), sCasilla);
}

bool AlmacenDeclaracion::AbrirDeclaracion()
{
    if (!CargaDetalles())
        return false;
    if (estado_.iOperacion != Operacion::Nueva) {
        const bool cargando = v_.Cargando();
        v_.PonCargando(true);
        const bool leida = CargarCab() && ColocaValores();
        v_.PonCargando(cargando);
        if (!leida)
            return false;
    }
    if (estado_.iOperacion == Operacion::Modifica) {
        BorroDetSinCab(QStringLiteral("107"));
        BorroDetSinCab108(QStringLiteral("108"));
    }
    return true;
}

int AlmacenDeclaracion::NumSuministros()
{
    return int(cuenta(QStringLiteral("SELECT count(*) FROM TMP_F0731CONDOMI"), {}));
}

namespace {
// Width of a text column (a text without a width holds 255 characters).
int anchoCampo(db::Database& base, const QString& tabla, const QString& campo)
{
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
    if (casillas::CasillaSegundaMitad(n) != 0)
        return std::min(casillas::kLargoNombrePartido, AnchoValorCasilla());
    return 0;
}

ServiciosReglas ServiciosDelEstado(EstadoAplicacion& estado)
{
    ServiciosReglas s;
    s.estado = &estado;
    EstadoAplicacion* e = &estado;
    s.ValidaNumeroDocumento = [e](const QString& t, const QString& n) { return ValidaNumeroDocumento(*e, t, n); };
    s.ValidaRuc = [e](const QString& r) { return e->objUtilitario->ValidaRuc(r); };
    s.FechaEnRango = [e](const QString& f, const QString& d, const QString& h) {
        return e->objUtilitario->FechaEnRango(f, d, h);
    };
    return s;
}

ServiciosReglas AlmacenDeclaracion::Servicios()
{
    ServiciosReglas s = ServiciosDelEstado(estado_);
    s.NumSuministros = [this] { return NumSuministros(); };
    s.ExisteCabecera = [this](const QString& ruc, const QString& periodo) {
        return cuenta(QStringLiteral("SELECT count(*) FROM CAB WHERE DOC_ID_D=? AND PERIODO=? AND "
                                     "FORMULARIO=%1 AND TIP_DOC_D=6")
                          .arg(kFormularioSql),
                      {ruc, periodo})
               > 0;
    };
    s.Importado = [this](const QString& ruc, const QString& periodo) {
        return cuenta(QStringLiteral("SELECT count(*) FROM TMP_F0731IMPORTA WHERE doc_id_d=? AND periodo=? "
                                     "AND formulario=%1")
                          .arg(kFormularioSql),
                      {ruc, periodo})
               > 0;
    };
    EstadoAplicacion* e = &estado_;
    s.ValidaNumeroDocumento = [this, e](const QString& t, const QString& n) {
        db::DbError lectura;
        const bool valido = ValidaNumeroDocumento(*e, t, n, &lectura);
        if (!lectura.ok() && grabando_)
            throw Fallo{lectura};
        return valido;
    };
    return s;
}

// ---------------------------------------------------------------------------------------------
// Saving

bool AlmacenDeclaracion::GrabarCasilla(const QString& pCasilla, const QString& ps_valor, const QString& ps_numruc,
                                       const QString& ps_periodo)
{
    const QString recortado = Trim(ps_valor);
    if (recortado.isEmpty() || recortado == QLatin1String("________") || recortado == QLatin1String("__/__/____"))
        return false;
    const int n = Trim(pCasilla).toInt();
    QString valor = ps_valor;
    if (!comoTexto(n)) {
        rt::Decimal d;
        if (rt::ParseNumber(ps_valor, &d))
            valor = rt::Format(d, QStringLiteral("###########0"));
    }
    const QString idcasilla = (n == 166 || n == 168 || n == 366) ? QStringLiteral("05") : QStringLiteral("01");
    const QString ruc = Trim(ps_numruc);
    const QString periodo = Trim(ps_periodo);
    QVariantList fila = {6, ruc, periodo, kFormularioDeclaracion, estado_.iSemana, pCasilla, valor, idcasilla, 0, QVariant()};
    fila[9] = CodigoControl({}, 6).codigo(fila.mid(0, 9));

    if (!actualizaDet_) {
        actualizaDet_ = std::make_unique<db::Statement>(
            base_, QStringLiteral("UPDATE DET SET I_VALOR=?, idcasilla=?, estado=0, cNumero=? WHERE DOC_ID_D=? AND "
                                  "tip_doc_d=6 AND periodo=? AND Formulario=%1 AND Semana=? AND CASILLA=?")
                       .arg(kFormularioSql));
        insertaDet_ = std::make_unique<db::Statement>(
            base_, QStringLiteral("INSERT INTO DET (tip_doc_d, DOC_ID_D, periodo, Formulario, Semana, CASILLA, I_VALOR, "
                                  "idcasilla, estado, cNumero) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    }
    exige(actualizaDet_->error());
    exige(insertaDet_->error());
    int cambios = 0;
    exige(actualizaDet_->run({valor, idcasilla, fila[9], ruc, periodo, estado_.iSemana, pCasilla}, &cambios));
    if (cambios == 0)
        exige(insertaDet_->run(fila));
    return true;
}

void AlmacenDeclaracion::Graba_Patrimonial(const QString& sTabla, const QString& sTemporal, int iIndice,
                                           int iCampoInicial, int iCampoFinal)
{
    auto& defs = base_.tableDefs();
    const auto permanentes = defs.fields(sTabla);
    const auto temporales = defs.fields(sTemporal);
    const int k = iCampoFinal - iCampoInicial + 1;
    if (permanentes.size() < 5 + k || temporales.size() <= iCampoFinal)
        throw Fallo{db::DbError::make(db::jet::TableNotFound, sTabla)};

    const long long filas = cuenta(QStringLiteral("SELECT count(*) FROM ") + cita(sTemporal), {});
    ejecuta(QStringLiteral("DELETE FROM ") + cita(sTabla) + kCondicionClave, clave());
    if (filas <= 0)
        return;

    QStringList columnasTemporal, columnasDestino, marcas;
    for (int i = 0; i < 4; ++i)
        columnasDestino << cita(permanentes.at(i).name);
    for (int i = 0; i < k; ++i) {
        columnasTemporal << cita(temporales.at(iCampoInicial + i).name);
        columnasDestino << cita(permanentes.at(4 + i).name);
    }
    columnasDestino << cita(permanentes.last().name);
    for (int i = 0; i < columnasDestino.size(); ++i)
        marcas << QStringLiteral("?");

    db::Statement lee(base_, QStringLiteral("SELECT ") + columnasTemporal.join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
                                 + cita(sTemporal));
    exige(lee.error());
    db::Statement inserta(base_, QStringLiteral("INSERT INTO ") + cita(sTabla) + QStringLiteral(" (")
                                     + columnasDestino.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (")
                                     + marcas.join(QStringLiteral(", ")) + QLatin1Char(')'));
    exige(inserta.error());
    exige(lee.bind({}));

    // The row in table order for the control code (fields between the copied ones and cnumero,
    // if a table had any, count as Null).
    QList<bool> esFecha;
    for (int i = 0; i < k; ++i)
        esFecha << (permanentes.at(4 + i).type == db::FieldType::Date);
    const QVariantList clave = {6, estado_.sRucDeclarante, estado_.sEjercicio, kFormularioDeclaracion};
    const CodigoControl control(clave, iIndice);
    for (int i = 0; i < 4; ++i)
        exige(inserta.bind(i + 1, clave.at(i)));
    // Each work row goes over as it is stored; the control code reads the same values.
    char codigo[6];
    while (lee.next()) {
        CodigoControl::Suma suma = control.inicio();
        for (int i = 0; i < k; ++i) {
            const db::DbError e = inserta.bindColumn(5 + i, lee, i);
            if (!e.ok())
                throw Fallo{e};
            switch (lee.kind(i)) {
            case db::ValueKind::Null:
                break;
            case db::ValueKind::Integer:
                control.agregaEntero(suma, 4 + i, lee.integer(i));
                break;
            case db::ValueKind::Real:
            case db::ValueKind::Blob:
                control.agregaTexto(suma, 4 + i, CodigoControl::texto(lee.stored(i)));
                break;
            case db::ValueKind::Text: {
                int bytes = 0;
                const char* p = lee.textUtf8(i, &bytes);
                if (esFecha.at(i))
                    control.agregaFechaUtf8(suma, 4 + i, p, bytes);
                else
                    control.agregaTextoUtf8(suma, 4 + i, p, bytes);
                break;
            }
            }
        }
        control.termina(suma, codigo);
        exige(inserta.bindText(5 + k, codigo, 6));
        exige(inserta.runBound());
    }
    exige(lee.error());
}

void AlmacenDeclaracion::GrabaCasillaVersion(const QString& formulario)
{
    const QVariant funcion =
        leeValor(QStringLiteral("SELECT Funcion FROM PARAM WHERE Numero='856' AND Argumento=?"), {formulario});
    if (funcion.isNull())
        return;
    const QString f = funcion.toString();
    const QString caja = Trim(rt::Mid(f, 20, 3));
    if (!caja.isEmpty())
        GrabarCasilla(caja, rt::Mid(f, 5, 10), estado_.sRucDeclarante, estado_.sEjercicio);
}

bool AlmacenDeclaracion::ComparaMontos(const QString& sCasilla, const QString& sMonto)
{
    db::Statement busca(base_, QStringLiteral("SELECT Mto_importa FROM TMP_F0735DIFCAS WHERE CASILLA=?"));
    exige(busca.bind({sCasilla}));
    if (!busca.next()) {
        exige(busca.error());
        return false;
    }
    const QString importado = busca.stored(0).toString();
    auto absoluto = [](const QString& t) {
        return rt::Val(rt::Format(t, QStringLiteral("###########"))).abs();
    };
    const rt::Decimal imp = absoluto(importado);
    const rt::Decimal dec = absoluto(sMonto);
    const bool difiere = imp != dec;
    // An empty amount is stored as Null: the field refuses the empty text.
    const QVariant declarado = Trim(sMonto).isEmpty() ? QVariant() : QVariant(dec.toString());
    ejecuta(QStringLiteral("UPDATE TMP_F0735DIFCAS SET Mto_declar=?, Ind_diferen=? WHERE CASILLA=?"),
            {declarado, difiere ? QStringLiteral("1") : QStringLiteral("0"), sCasilla});
    return difiere;
}

void AlmacenDeclaracion::Grabo_cas_condomino()
{
    db::Statement lee(base_, QStringLiteral("SELECT tip_doc_con, num_RUC FROM TMP_F0731CONDOMI"));
    exige(lee.bind({}));
    int b = 400;
    // At most 50 co-owners: the pairs stay within boxes 400 to 499.
    while (b <= 498 && lee.next()) {
        GrabarCasilla(numeroCasilla(b), lee.stored(0).toString(), estado_.sRucDeclarante, estado_.sEjercicio);
        GrabarCasilla(numeroCasilla(b + 1), lee.stored(1).toString(), estado_.sRucDeclarante, estado_.sEjercicio);
        b += 2;
    }
    exige(lee.error());
}

bool AlmacenDeclaracion::GrabarCasillasImportadas()
{
    static const QMap<int, int> sombra = {{100, 371}, {133, 372}, {350, 374}, {358, 375}, {359, 376}, {107, 377}, {108, 378}, {111, 379}, {522, 380}, {127, 381}, {130, 382}, {131, 383}, {128, 384}};
    QList<QPair<QString, QString>> filas;
    {
        db::Statement lee(base_, QStringLiteral("SELECT casilla, Mto_importa FROM TMP_F0735DIFCAS"));
        exige(lee.bind({}));
        while (lee.next())
            filas.append({lee.stored(0).toString(), lee.stored(1).toString()});
        exige(lee.error());
    }
    for (const auto& [casilla, monto] : filas) {
        const int n = Trim(casilla).toInt();
        GrabarCasilla(sombra.contains(n) ? numeroCasilla(sombra.value(n)) : casilla, monto, estado_.sRucDeclarante,
                      estado_.sEjercicio);
    }
    return true;
}

void AlmacenDeclaracion::BorrarCas_Rectificatoria(const QStringList& aCasilla)
{
    db::Statement borra(base_, QStringLiteral("DELETE FROM DET WHERE DOC_ID_D=? AND PERIODO=? AND FORMULARIO=%1 AND "
                                              "SEMANA=? AND TIP_DOC_D=6 AND CASILLA=?")
                                   .arg(kFormularioSql));
    exige(borra.error());
    for (const QString& casilla : aCasilla) {
        if (Trim(casilla).isEmpty())
            continue;
        exige(borra.run({estado_.sRucDeclarante, estado_.sEjercicio, estado_.iSemana, casilla}));
        v_.PonTexto(Trim(casilla).toInt(), QString());
    }
}

void AlmacenDeclaracion::BorrarDetCas_Rectificatoria(const QStringList& aCasilla)
{
    for (const QString& casilla : aCasilla) {
        if (Trim(casilla).isEmpty())
            continue;
        for (const QString& tabla : TemporalesDeCasilla(Trim(casilla).toInt()))
            ejecuta(QStringLiteral("DELETE FROM ") + cita(tabla) + QStringLiteral(" WHERE CASILLA=?"), {casilla});
    }
}

void AlmacenDeclaracion::Grabo_Importa()
{
    if (estado_.bEnviada)
        return;
    ejecuta(QStringLiteral("DELETE FROM F0731IMPORTA") + kCondicionClave, clave());
    // One marker per declaration (the key of the table holds no more).
    if (cuenta(QStringLiteral("SELECT count(*) FROM TMP_F0731IMPORTA"), {}) > 0)
        ejecuta(QStringLiteral("INSERT INTO F0731IMPORTA (tip_doc_d, doc_id_d, periodo, formulario) VALUES (6, ?, ?, %1)").arg(kFormularioSql),
                clave());
}

void AlmacenDeclaracion::grabaCabecera()
{
    const QVariantList donde = {estado_.sRucDeclarante, estado_.sEjercicio, estado_.iSemana};
    const QString condicion = QStringLiteral(" WHERE DOC_ID_D=? AND periodo=? AND Formulario=%1 AND Semana=?").arg(kFormularioSql);
    auto& defs = base_.tableDefs();
    const auto campos = defs.fields(QStringLiteral("CAB"));
    if (campos.isEmpty())
        throw Fallo{db::DbError::make(db::jet::TableNotFound, QStringLiteral("CAB"))};

    // The row as it stands (or a new one), by field name.
    QVariantMap fila;
    bool existe = false;
    {
        db::Statement lee(base_, QStringLiteral("SELECT * FROM CAB") + condicion);
        exige(lee.bind(donde));
        if (lee.next()) {
            existe = true;
            for (int i = 0; i < lee.columnCount(); ++i)
                fila.insert(lee.columnName(i).toLower(), lee.stored(i));
        }
        exige(lee.error());
    }
    if (!existe) {
        fila.insert(QStringLiteral("doc_id_d"), estado_.sRucDeclarante);
        fila.insert(QStringLiteral("periodo"), estado_.sEjercicio);
        fila.insert(QStringLiteral("formulario"), kFormularioDeclaracion);
        fila.insert(QStringLiteral("semana"), estado_.iSemana);
        fila.insert(QStringLiteral("tip_doc_d"), 6);
    }
    const QString forma = v_.FormaPago();
    const bool cheque = forma == QLatin1String("C");
    const QString monto = rt::Format(v_.Importe(), QStringLiteral("###########0"));
    fila.insert(QStringLiteral("fec_pro"), rt::Format(QDate::currentDate(), QStringLiteral("dd/mm/yyyy")));
    fila.insert(QStringLiteral("bcolibrad"), cheque ? v_.Banco() : QStringLiteral(" "));
    fila.insert(QStringLiteral("nrocheque"), cheque ? v_.NumCheque() : QStringLiteral(" "));
    fila.insert(QStringLiteral("cheque"), cheque ? monto : QStringLiteral(" "));
    fila.insert(QStringLiteral("efectivo"),
                cheque ? QString() : (forma == QLatin1String("E") ? monto : QStringLiteral(" ")));
    fila.insert(QStringLiteral("rectifica"),
                v_.OpcionElegida(Opcion::Rectifica) == 0 ? QStringLiteral("0") : QStringLiteral("1"));

    QVariantList valores;
    QStringList nombres;
    for (const auto& c : campos) {
        nombres << c.name;
        valores << fila.value(c.name.toLower());
    }
    valores.last() = codigoFila(QStringLiteral("CAB"), valores, 5);
    fila.insert(campos.last().name.toLower(), valores.last());

    if (existe) {
        // The row read and no other: its document type completes the key.
        ejecuta(QStringLiteral("UPDATE CAB SET fec_pro=?, bcolibrad=?, nrocheque=?, cheque=?, efectivo=?, rectifica=?, "
                               "cNumero=?")
                    + condicion + QStringLiteral(" AND tip_doc_d=?"),
                {fila.value(QStringLiteral("fec_pro")), fila.value(QStringLiteral("bcolibrad")),
                 fila.value(QStringLiteral("nrocheque")), fila.value(QStringLiteral("cheque")),
                 fila.value(QStringLiteral("efectivo")), fila.value(QStringLiteral("rectifica")), valores.last(),
                 estado_.sRucDeclarante, estado_.sEjercicio, estado_.iSemana, fila.value(QStringLiteral("tip_doc_d"))});
    } else {
        QStringList columnas, marcas;
        for (const QString& nombre : nombres) {
            columnas << cita(nombre);
            marcas << QStringLiteral("?");
        }
        ejecuta(QStringLiteral("INSERT INTO CAB (") + columnas.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (")
                    + marcas.join(QStringLiteral(", ")) + QLatin1Char(')'),
                valores);
    }
}

void AlmacenDeclaracion::grabaSeudoCasillas()
{
    auto graba = [this](int n, const QString& valor) {
        GrabarCasilla(numeroCasilla(n), valor, estado_.sRucDeclarante, estado_.sEjercicio);
    };
    const QString forma = v_.FormaPago();
    if (forma == QLatin1String("C")) {
        graba(15, rt::Right(v_.Banco(), 2));
        graba(12, v_.NumCheque());
    }
    graba(599, forma);
    graba(2, estado_.sRucDeclarante);
    graba(7, estado_.sEjercicio);
    graba(721, QStringLiteral("1.0"));
    for (int n = 811; n <= 815; ++n)
        graba(n, v_.Texto(n));
    graba(890, v_.Texto(890));
    for (int n = 817; n <= 825; ++n) {
        const QString nombre = v_.Texto(n);
        graba(n, rt::Left(nombre, 15));
        graba(n == 818 ? 891 : (n == 820 ? 892 : n + 10), rt::Mid(nombre, 16, 15));
    }
    for (int c : {204, 205, 206, 224, 225, 226, 227, 301, 235})
        graba(c, v_.CodigoCombo(c));
    graba(25, v_.CodigoCombo(kComboProfesion));
    graba(234, v_.FechaNacimiento());
    graba(598, v_.Importe());
    GrabaCasillaVersion(kFormularioDeclaracion);
    QString conceptos;
    for (int i = 1; i <= 3; ++i)
        conceptos += v_.Concepto(i) ? QLatin1Char('1') : QLatin1Char('0');
    graba(171, conceptos);
    const bool rectifica = v_.OpcionElegida(Opcion::Rectifica) == 1;
    graba(871, rectifica ? conceptos : QStringLiteral("0"));
    graba(5, rectifica ? QStringLiteral("1") : QStringLiteral("0"));
    auto opcion = [&](int n, Opcion grupo, int a, int b) {
        const int elegida = v_.OpcionElegida(grupo);
        if (elegida == a || elegida == b)
            graba(n, QString::number(elegida));
    };
    opcion(27, Opcion::Inmueble, 1, 2);
    opcion(552, Opcion::Por, 1, 2);
    graba(553, v_.TotalFideicomiso());
    opcion(556, Opcion::Elabora, 1, 2);
    opcion(559, Opcion::Condomino, 1, 0);
    opcion(561, Opcion::Inafecta, 1, 0);
    opcion(560, Opcion::Exonera, 1, 0);
}

bool AlmacenDeclaracion::GrabarForm()
{
    if (estado_.bEnviada)
        return RegistraNumeroOrden();

    Durante enCurso(grabando_);
    try {
        ReglasConsistencia identificacion(v_, Servicios());
        if (!identificacion.ValIdent(kValidaMuestra))
            return false;
    } catch (const Fallo& f) {
        return FallaAlGrabar(f.error);
    }
    // A name longer than its rows can hold is refused here, by its box, rather than cut or
    // refused by the database in the middle of the save.
    for (int n = 811; n <= 890; ++n) {
        const int largo = LargoMaximoNombre(n);
        if (largo > 0 && v_.Texto(n).size() > largo) {
            rt::MsgBox(QStringLiteral("El nombre de la casilla %1 no puede tener más de %2 caracteres.").arg(n).arg(largo),
                       rt::MsgButtons::Ok, rt::MsgIcon::Critical, v_.Titulo());
            return false;
        }
    }
    v_.CursorEspera(true);
    // The declarant of a new declaration comes from the combo, of an existing one from its RUC
    // box (the declaration in hand when the box is blank).
    const QString rucVentana = estado_.iOperacion == Operacion::Nueva ? Trim(rt::Left(v_.TextoCmbRuc(), 11)) : v_.TextoNumRuc();
    if (!Trim(rucVentana).isEmpty())
        estado_.sRucDeclarante = Trim(rucVentana);
    if (estado_.aCasillasPrimera.isEmpty() || estado_.aCasillasTrabajo.isEmpty() || estado_.aCasillasSegunda.isEmpty())
        CargaListasCasillas(estado_);

    // What the save changes on the window, to put back when it fails.
    QMap<int, QString> pantalla;
    for (int n = 1; n < 1000; ++n)
        if (v_.ExisteCasilla(n))
            pantalla.insert(n, v_.Texto(n));
    const QString importe = v_.Importe(); // follows boxes 166, 168 and 366

    bool sinImportados = false;
    bool consistente = false;
    bool cabecera = false;
    MensajesDiferidos diferidos;
    db::Transaction t(base_);
    try {
        exige(t.beginError());
        paso(QStringLiteral("cabecera"));
        grabaCabecera();

        paso(QStringLiteral("casillas"));
        ejecuta(QStringLiteral("DELETE FROM DET WHERE DOC_ID_D=? AND PERIODO=? AND FORMULARIO=%1 AND SEMANA=? AND "
                               "TIP_DOC_D=6")
                    .arg(kFormularioSql),
                {estado_.sRucDeclarante, estado_.sEjercicio, estado_.iSemana});
        static const int lista[] = {
            100, 102, 501, 502, 503, 107, 507, 508, 108, 509, 111, 510, 511, 512, 115, 513, 519, 116, 117, 118,
            515, 120, 122, 125, 127, 128, 130, 131, 132, 133, 140, 141, 142, 144, 145, 146, 229, 230, 231, 232,
            200, 201, 203, 518, 208, 209, 211, 212, 213, 214, 215, 217, 218, 219, 220, 221, 222, 223, 302, 236,
            801, 802, 803, 522, 562, 526, 527, 528, 530, 531, 532, 533, 534, 535, 536, 537, 538, 539, 540, 555,
            557, 558, 563, 564, 565, 147, 148, 149, 150, 166, 168, 151, 515, 147, 148, 149, 150, 152, 513, 517,
            153, 155, 158, 156, 157, 160, 159, 161, 162, 163, 164, 166, 167, 168, 169, 566, 567, 386, 387, 350,
            351, 352, 353, 354, 355, 356, 357, 358, 359, 360, 361, 362, 363, 364, 365, 366, 367, 368, 369, 370,
            385, 388};
        for (int n : lista)
            GrabarCasilla(numeroCasilla(n), Trim(v_.Texto(n)), estado_.sRucDeclarante, estado_.sEjercicio);

        paso(QStringLiteral("seudocasillas"));
        grabaSeudoCasillas();

        paso(QStringLiteral("comparacion"));
        const int som = v_.OpcionElegida(Opcion::Som);
        if (som == 1) {
            struct {
                int casilla;
                int concepto;
            } comparadas[] = {
                {100, 1}, {133, 1}, {350, 3}, {107, 2}, {108, 2}, {111, 2}, {522, 2}, {358, 3}, {127, 2}, {359, 3}, {130, 2}, {131, 2}, {128, 2}, {167, 2}, {367, 1}};
            bool diferencias = false;
            for (const auto& c : comparadas)
                if (v_.Concepto(c.concepto) && ComparaMontos(numeroCasilla(c.casilla), v_.Texto(c.casilla)))
                    diferencias = true;
            GrabarCasillasImportadas();
            GrabarCasilla(QStringLiteral("554"), QStringLiteral("1"), estado_.sRucDeclarante, estado_.sEjercicio);
            GrabarCasilla(QStringLiteral("170"), diferencias ? QStringLiteral("0") : QStringLiteral("1"),
                          estado_.sRucDeclarante, estado_.sEjercicio);
        } else if (som == 0) {
            GrabarCasilla(QStringLiteral("554"), QStringLiteral("0"), estado_.sRucDeclarante, estado_.sEjercicio);
        }

        const auto& tablas = TablasDetalle();
        paso(QStringLiteral("copias"));
        for (int i = 0; i < 4; ++i)
            Graba_Patrimonial(QLatin1String(tablas.at(i).tabla), QLatin1String(tablas.at(i).temporal),
                              tablas.at(i).indice, 0, tablas.at(i).campos - 1);

        paso(QStringLiteral("tipos de renta"));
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

        paso(QStringLiteral("copias finales"));
        for (int i = 4; i < tablas.size(); ++i)
            Graba_Patrimonial(QLatin1String(tablas.at(i).tabla), QLatin1String(tablas.at(i).temporal),
                              tablas.at(i).indice, 0, tablas.at(i).campos - 1);

        paso(QStringLiteral("condominos"));
        Grabo_cas_condomino();
        paso(QStringLiteral("archivo personalizado"));
        Grabo_Importa();
        if (som == 1) {
            if (cuenta(QStringLiteral("SELECT count(*) FROM F0735DIFCAS") + kCondicionClave, clave()) == 0) {
                GrabarCasilla(QStringLiteral("554"), QStringLiteral("0"), estado_.sRucDeclarante, estado_.sEjercicio);
                ejecuta(QStringLiteral("DELETE FROM DET WHERE DOC_ID_D=? AND PERIODO=? AND FORMULARIO=%1 AND "
                                       "SEMANA=? AND TIP_DOC_D=6 AND CASILLA='170'")
                            .arg(kFormularioSql),
                        {estado_.sRucDeclarante, estado_.sEjercicio, estado_.iSemana});
                sinImportados = true;
            }
        }

        paso(QStringLiteral("estado"));
        ReglasConsistencia reglas(v_, Servicios());
        consistente = reglas.ValidaTodo(kValidaSilencio);
        {
            const QString condicion =
                QStringLiteral(" WHERE DOC_ID_D=? AND periodo=? AND Formulario=%1 AND Semana=? AND tip_doc_d=6").arg(kFormularioSql);
            const auto campos = base_.tableDefs().fields(QStringLiteral("CAB"));
            db::Statement lee(base_, QStringLiteral("SELECT * FROM CAB") + condicion);
            exige(lee.bind({estado_.sRucDeclarante, estado_.sEjercicio, estado_.iSemana}));
            // The header found by the upsert may carry another document type: then its state is
            // left as it is and the save ends without a message.
            cabecera = lee.next();
            exige(lee.error());
            if (cabecera) {
                QVariantMap fila;
                for (int i = 0; i < lee.columnCount(); ++i)
                    fila.insert(lee.columnName(i).toLower(), lee.stored(i));
                fila.insert(QStringLiteral("estado"),
                            int(consistente ? EstadoConsistencia::Consistente : EstadoConsistencia::Inconsistente));
                QVariantList valores;
                for (const auto& c : campos)
                    valores << fila.value(c.name.toLower());
                const QString codigo = codigoFila(QStringLiteral("CAB"), valores, 5);
                ejecuta(QStringLiteral("UPDATE CAB SET estado=?, cNumero=?") + condicion,
                        {int(consistente ? EstadoConsistencia::Consistente : EstadoConsistencia::Inconsistente), codigo, estado_.sRucDeclarante, estado_.sEjercicio, estado_.iSemana});
            }
        }
        paso(QStringLiteral("confirmacion"));
        exige(t.commit());
    } catch (const Fallo& f) {
        t.rollback();
        diferidos.termina();
        const bool cargando = v_.Cargando();
        v_.PonCargando(true);
        for (auto it = pantalla.cbegin(); it != pantalla.cend(); ++it)
            if (v_.Texto(it.key()) != it.value())
                v_.PonTexto(it.key(), it.value());
        v_.PonImporte(importe);
        v_.PonCargando(cargando);
        v_.CursorEspera(false);
        return FallaAlGrabar(f.error);
    }

    diferidos.termina();
    if (sinImportados)
        v_.EligeOpcion(Opcion::Som, 0);
    if (cabecera)
        rt::MsgBox(consistente ? QStringLiteral("Toda la información del formulario fue grabada satisfactoriamente.")
                               : QStringLiteral("La información del formulario fue grabada con inconsistencias.\nEn "
                                                "estas condiciones no podrá ser enviado a TAVRO."),
                   rt::MsgButtons::Ok, rt::MsgIcon::Exclamation, v_.Titulo());
    v_.CursorEspera(false);
    v_.PonCambios(false);
    finComun();
    return true;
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
