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
#include <QRegularExpression>

#include <algorithm>
#include <QHash>
#include <QMap>

using rt::Trim;
using namespace almacen;

// ---------------------------------------------------------------------------------------------
// Opening

namespace {

// The work copy `tabla` as a TEMP table of this connection, made (once) from the host's own definition: the
// table, its keys and indexes, and the layer's rules (triggers). Unqualified, its name names this copy from
// then on, for every statement of the program.
db::DbError HazTemporalPropia(db::Database& base, const QString& tabla)
{
    const db::Result<QVariant> hecha = base.scalar(
        QStringLiteral("SELECT count(*) FROM temp.sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"), {tabla});
    if (!hecha.ok())
        return hecha.error();
    if (hecha->toInt() > 0)
        return {};
    db::Result<std::unique_ptr<db::Recordset>> leidas = base.openRecordset(
        QStringLiteral("SELECT type, sql FROM main.sqlite_master WHERE tbl_name = ? COLLATE NOCASE AND sql IS NOT NULL "
                       "ORDER BY type = 'table' DESC, type = 'index' DESC, rowid"),
        {tabla});
    if (!leidas.ok())
        return leidas.error();
    std::unique_ptr<db::Recordset> filas = leidas.take();
    QStringList sentencias;
    for (; !filas->Eof(); filas->MoveNext()) {
        const QString tipo = filas->Fields(0).toString();
        QString sql = filas->Fields(1).toString();
        static const QRegularExpression tablaOregla(QStringLiteral("^\\s*CREATE\\s+(TABLE|TRIGGER)\\b"),
                                                    QRegularExpression::CaseInsensitiveOption);
        if (tipo == QLatin1String("table") || tipo == QLatin1String("trigger"))
            sql.replace(tablaOregla, QStringLiteral("CREATE TEMP \\1"));
        sentencias << sql;
    }
    filas.reset();
    if (sentencias.isEmpty())
        return db::DbError::make(db::jet::TableNotFound, tabla);
    for (const QString& sql : sentencias)
        if (db::DbError e = base.execute(sql); !e.ok())
            return e;
    return {};
}

} // namespace

bool AlmacenDeclaracion::BorraTemporal()
{
    db::Transaction t(base_);
    if (!t.beginError().ok())
        return FallaAlGrabar(t.beginError());
    for (const QString& tabla : TablasTemporales()) {
        const db::DbError e = HazTemporalPropia(base_, tabla);
        if (e.number == db::jet::TableNotFound) {
            // The module's tables are not in the host's database: TAB744 has not run on it.
            rt::MsgBox(QStringLiteral("Las tablas del módulo no están instaladas en la base de datos %1 (falta la tabla %2): "
                                      "ejecute TAB744 y vuelva a intentarlo.")
                           .arg(estado_.sRutaBD, tabla),
                       rt::MsgButtons::Ok, rt::MsgIcon::Critical, QStringLiteral("Mensaje"));
            return false;
        }
        if (!e.ok())
            return FallaAlGrabar(e);
    }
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
            const db::Result<std::unique_ptr<db::Recordset>> leidas =
                base_.openRecordset(QStringLiteral("SELECT des_emp_ext, ind_pais, ind_cargo, ind_operacion FROM TMP_F0724EXTRA"));
            if (!leidas.ok())
                e = leidas.error();
            db::Recordset* rs = leidas.ok() ? leidas->get() : nullptr;
            while (e.ok() && rs && !rs->Eof()) {
                // A failed read of a name ends the copy like a failed write.
                auto nombre = [this, &e](const QString& lista, const QVariant& codigo, int largo) -> QVariant {
                    const Lectura<QString> d = LeeParametro(estado_, lista, codigo.toString(), largo, 1);
                    if (!d.ok()) {
                        if (e.ok())
                            e = d.error();
                        return QVariant();
                    }
                    return Trim(*d).isEmpty() ? QVariant() : QVariant(*d);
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
    // A working declaration another program holds is not opened: its work would be saved over.
    if (estado_.iOperacion != Operacion::Nueva && !TomaDeclaracion())
        return false;
    db::Transaction t(base_);
    if (!t.beginError().ok())
        return FallaAlGrabar(t.beginError());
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
    const db::Result<QVariant> leido = base_.scalar(sqlImporte, valores);
    if (!leido.ok())
        return FallaAlGrabar(leido.error());
    const QVariant& importe = *leido;
    const db::Result<std::unique_ptr<db::Recordset>> cabecera = base_.openRecordset(sqlCabecera, valores);
    if (!cabecera.ok())
        return FallaAlGrabar(cabecera.error());
    db::Recordset* rs = cabecera->get();
    // Shown as the computation shows it, not as the header stores it; an amount beyond the range,
    // or a text that is no number, as it is stored, reported as the boxes are.
    // One the box rule refuses (wider than the sum of the amounts to pay reaches, or negative) is shown
    // as it is stored too, never in another form.
    const db::Result<std::optional<rt::Decimal>> monto = db::ReadAmount(importe);
    if (!monto.ok() && monto.error().number != db::jet::NumericOverflow) {
        v_.PonImporte(Trim(importe.toString()));
        MuestraErrorTecnico(CasillasSinNumero({598}));
    } else if (casillas::ExcedeCasilla(598, importe.toString())) {
        v_.PonImporte(Trim(importe.toString()));
        MuestraErrorTecnico(DesbordamientoCasillas({598}));
    } else {
        v_.PonImporte(importe.isNull() ? QString() : casillas::FormatoImporte(importe.toString()));
    }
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

db::DbError AlmacenDeclaracion::CargaNombre()
{
    const db::Result<std::unique_ptr<db::Recordset>> leido = base_.openRecordset(
        QStringLiteral("SELECT Apellido_p, Apellido_m, Nombre_1, nombre_2 FROM CONT WHERE Doc_id_d=? AND tip_doc_d=6"),
        {estado_.sRucDeclarante});
    if (!leido.ok())
        return leido.error();
    db::Recordset* rs = leido->get();
    if (rs->Eof())
        return {};
    v_.PonTexto(801, rs->Fields(0).toString());
    v_.PonTexto(802, rs->Fields(1).toString());
    v_.PonTexto(803, rs->Fields(2).toString() + QLatin1Char(' ') + rs->Fields(3).toString());
    return {};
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
    const db::Result<std::unique_ptr<db::Recordset>> filas = base_.openRecordset(sql, valores);
    if (!filas.ok())
        return FallaAlGrabar(filas.error());
    db::Recordset* rs = filas->get();

    // Writes a stored amount (read as db::ReadAmount reads it) as its plain number and gives it its
    // display form; none, or a box the window does not have, is passed over. An amount beyond the
    // range, and a text that is no number, go in as they are stored, to be reported; an amount wider
    // than its box (casillas::ExcedeCasilla) goes in as its plain number, reported as one beyond the
    // range.
    QList<int> fueraDeRango;
    QList<int> sinNumero;
    auto comoMonto = [this, &fueraDeRango, &sinNumero](int n, const QVariant& guardado) {
        if (!v_.ExisteCasilla(n))
            return false;
        const db::Result<std::optional<rt::Decimal>> leido = db::ReadAmount(guardado);
        if (!leido.ok()) {
            const bool desborda = leido.error().number == db::jet::NumericOverflow;
            if (!desborda && casillas::SeGuardaComoTexto(n))
                return false;
            (desborda ? fueraDeRango : sinNumero) << n;
            v_.PonTexto(n, Trim(guardado.toString()));
            if (!desborda)
                v_.MarcaSinNumero(n);
            return true;
        }
        if (!*leido)
            return false;
        const rt::Decimal d = **leido;
        v_.PonTexto(n, d.toString());
        if (casillas::ExcedeCasilla(n, d.toString())) {
            fueraDeRango << n;
            return true;
        }
        v_.Forma(n);
        // A credit stored with its list's plain sign shows between parentheses, as its list left it.
        if (casillas::SignoDeLista(n) > 0 && !d.round(0).isZero())
            v_.PonTexto(n, rt::Format(d.abs(), QStringLiteral("(###,###,###,##0)")));
        return true;
    };
    auto comoTextoGuardado = [this](int n, const QString& valor) {
        if (v_.ExisteCasilla(n))
            v_.PonTexto(n, valor);
    };

    for (; !rs->Eof(); rs->MoveNext()) {
        const QString casilla = rs->Fields(0).toString();
        const QVariant guardado = rs->Fields(1);
        const QString valor = guardado.toString();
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
            if (comoMonto(n, guardado))
                for (int c : {507, 508, 509, 510, 511, 512})
                    v_.Calcular(c);
        } else if ((n >= 580 && n <= 582) || (n >= 400 && n <= 499) || n == 790 || n == 170) {
            // not shown
        } else {
            comoMonto(n, guardado);
        }
    }
    // The declaration opens with them, and neither the rules nor the save take them until they are
    // typed again.
    if (!fueraDeRango.isEmpty())
        MuestraErrorTecnico(DesbordamientoCasillas(fueraDeRango));
    if (!sinNumero.isEmpty())
        MuestraErrorTecnico(CasillasSinNumero(sinNumero));
    return true;
}

namespace {

// Lines of a box in a work copy whose payer header no longer exists are deleted, all in one
// transaction: any failure (a read, a delete, the COMMIT) is shown and leaves the work copy as it was.
void borraLineasSinCabecera(db::Database& base, const QString& tabla, const QString& campoNumero, const QString& sCasilla)
{
    auto falla = [](const db::DbError& e) {
        bool grabando = false;
        ManejaErrorDatos(e, grabando);
    };
    QList<QPair<QVariant, QVariant>> lineas;
    {
        db::Statement lee(base, QStringLiteral("SELECT tip_doc_ret, ") + campoNumero + QStringLiteral(" FROM ") + tabla
                                    + QStringLiteral(" WHERE casilla=?"));
        if (db::DbError e = lee.bind({sCasilla}); !e.ok())
            return falla(e);
        while (lee.next())
            lineas.append({lee.stored(0), lee.stored(1)});
        if (!lee.error().ok())
            return falla(lee.error());
    }
    db::Transaction t(base);
    if (!t.beginError().ok())
        return falla(t.beginError());
    db::Statement cuenta(base, QStringLiteral("SELECT count(*) FROM TMP_F0735RETCAB WHERE casilla=? AND tip_doc_ret=? "
                                              "AND num_doc_ret=?"));
    db::Statement borra(base, QStringLiteral("DELETE FROM ") + tabla + QStringLiteral(" WHERE casilla=? AND tip_doc_ret=? AND ")
                                  + campoNumero + QStringLiteral("=?"));
    for (const auto& [tipo, numero] : lineas) {
        if (db::DbError e = cuenta.bind({sCasilla, tipo, numero}); !e.ok())
            return falla(e);
        const bool hay = cuenta.next();
        if (!cuenta.error().ok())
            return falla(cuenta.error());
        if (hay && cuenta.stored(0).toLongLong() != 0)
            continue;
        if (db::DbError e = borra.run({sCasilla, tipo, numero}); !e.ok())
            return falla(e);
    }
    if (db::DbError e = t.commit(); !e.ok())
        return falla(e);
}

} // namespace

void AlmacenDeclaracion::BorroDetSinCab(const QString& sCasilla)
{
    borraLineasSinCabecera(base_, QStringLiteral("TMP_F0731RETDET"), QStringLiteral("num_doc_ret"), sCasilla);
}

void AlmacenDeclaracion::BorroDetSinCab108(const QString& sCasilla)
{
    borraLineasSinCabecera(base_, QStringLiteral("TMP_F0731DETRTA"), QStringLiteral("num_ruc"), sCasilla);
}
