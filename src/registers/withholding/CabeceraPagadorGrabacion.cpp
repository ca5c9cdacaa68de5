// The payer header's checks, counts, totals and saves (the load, the choices and the buttons are in
// CabeceraPagador.cpp).

#include "registers/withholding/CabeceraPagador.h"
#include "registers/withholding/NombresRetencion.h"

#include "registers/withholding/SentenciasRegistro.h"

#include "shell/ComponenteUtilitario.h"
#include "shell/ModGen.h"
#include "shell/Ayudas.h"

#include "platform/db/Amounts.h"
#include "platform/db/Params.h"
#include "platform/db/Database.h"
#include "platform/db/Identifier.h"
#include "platform/db/Statement.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/MessageService.h"
#include "platform/runtime/Strings.h"

using rt::Trim;

namespace {

// The end of a save made in one transaction: committed when every write went well; otherwise (or when the
// commit fails) rolled back, so the stored rows stay as they were, and the error shown.
bool TerminaGrabacion(db::Transaction& t, db::DbError e)
{
    // The commit runs only after writes that all went well, and its result replaces e, so a failed
    // commit takes the same path below as a failed write.
    if (e.ok())
        e = t.commit();
    if (e.ok())
        return true;
    t.rollback();
    bool grabando = true;
    ManejaErrorDatos(e, grabando);
    return false;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Generated numbers, checks, counts

Lectura<QString> CabeceraPagador::GeneraNumeroDeDocumento(bool bGraba)
{
    // The counter holds the last number handed out for the box. With 41 stored, the first
    // candidate is C0000042, and if a header already has it, C0000043 is tried. A null reading
    // starts from 0, so the first candidate is C0000001.
    db::Database& base = contexto().base();
    const db::Result<QVariant> lectura = base.scalar(QStringLiteral("SELECT NUM_CORREL FROM TMP_F0735CORREL WHERE casilla=?"), {sCasilla()});
    if (!lectura.ok())
        return lectura.error();
    const QVariant& fila = *lectura;
    qint64 n = fila.isNull() ? 0 : fila.toLongLong();
    // A number already held by a header of the box (an imported one) is skipped; a count that fails
    // is no answer to whether the number is free.
    QString generado;
    for (;;) {
        ++n;
        generado = QStringLiteral("C") + QStringLiteral("%1").arg(n, 7, 10, QLatin1Char('0'));
        const Lectura<long> tomados = CuentaFilasDonde(contexto(), tablaCab(),
                                                       {{QStringLiteral("casilla"), sCasilla()}, {QStringLiteral("num_doc_ret"), generado}});
        if (!tomados.ok())
            return tomados.error();
        if (*tomados == 0)
            break;
    }
    // Without bGraba the number is a preview: the stored counter stays as it was, and a second
    // call gives the same number while the headers do not change. The null reading above also
    // decides here between inserting the counter row and updating it.
    if (bGraba) {
        const db::DbError e = fila.isNull()
                                  ? base.execute(QStringLiteral("INSERT INTO TMP_F0735CORREL (casilla, NUM_CORREL) VALUES (?, ?)"),
                                                 {sCasilla(), n})
                                  : base.execute(QStringLiteral("UPDATE TMP_F0735CORREL SET NUM_CORREL=? WHERE casilla=?"),
                                                 {n, sCasilla()});
        if (!e.ok())
            return e;
    }
    return generado;
}

bool CabeceraPagador::ValidaCab(bool NuevoDecla)
{
    // The checks apply to a new header; an existing one passes without looking at the controls.
    if (!NuevoDecla)
        return true;
    auto falla = [this](const QString& mensaje, ctl::Nombre campo) {
        MensajeError(mensaje, titulo);
        pideFoco(campo);
        return false;
    };
    // The checks run in a fixed order and stop at the first failure, which shows one message and
    // puts the focus on the field at fault. In a box with sources an empty code is reported as a
    // missing source, before the general message about the type.
    const QString codigo = codigoTipo();
    if (ConFuente(casilla()) && codigo.isEmpty())
        return falla(QStringLiteral("Debe seleccionar la fuente de la renta"), ctl::ret::kCboFuente);
    if (codigo.isEmpty())
        return falla(QStringLiteral("Debe seleccionar el tipo de documento"), ctl::ret::kCboTipo);
    // Types 80 and 99 are accepted here with no check of number or name, so code that follows must
    // not count on either being filled in.
    if (codigo == QLatin1String("80") || codigo == QLatin1String("99"))
        return true;
    const QString num = Trim(texto(ctl::ret::kTxtrucdes));
    if (codigo == QLatin1String("06") && texto(ctl::ret::kTxtrucdes) == contexto().sRucDeclarante)
        return falla(QStringLiteral("El RUC es igual al del declarante"), ctl::ret::kTxtrucdes);
    // A rule that could not be read is reported as a read error, apart from a number that was read
    // and found invalid.
    const Lectura<bool> valido = ValidaNumeroDocumento(contexto().aplicacion(), codigo, num);
    if (!valido.ok())
        return FallaLectura(*this, valido.error(), ctl::ret::kTxtrucdes);
    if (!*valido)
        return falla(codigo == QLatin1String("06") ? QStringLiteral("La longitud del RUC no es válida")
                                                   : QStringLiteral("La longitud del documento  no es válida"),
                     ctl::ret::kTxtrucdes);
    // The RUC's own check comes after the length check, so a number of the wrong length gets the
    // length message and not this one.
    if (codigo == QLatin1String("06") && !util().ValidaRuc(num))
        return falla(QStringLiteral("El número de RUC no es válido"), ctl::ret::kTxtrucdes);
    // Types 06 and 00, and any type in a box with sources, need the razón social, element 3. The
    // others need the given names, element 2, and at least one of the two surnames, elements 0 and
    // 1: an empty paterno with a filled materno passes, both empty do not.
    if (codigo == QLatin1String("06") || codigo == QLatin1String("00") || ConFuente(casilla())) {
        if (Trim(texto(nombre(3))).isEmpty())
            return falla(QStringLiteral("Debe ingresar la razón social"), nombre(3));
    } else if (Trim(texto(nombre(0))).isEmpty() && Trim(texto(nombre(1))).isEmpty()) {
        return falla(QStringLiteral("Debe ingresar el apellido paterno o el apellido materno"), nombre(0));
    } else if (Trim(texto(nombre(2))).isEmpty()) {
        return falla(QStringLiteral("Debe ingresar los nombres"), nombre(2));
    }
    return true;
}

Lectura<bool> CabeceraPagador::leeRepetido(bool mensaje)
{
    const Condiciones clave{{QStringLiteral("casilla"), sCasilla()}, {QStringLiteral("tip_doc_ret"), tipo()}, {QStringLiteral("num_doc_ret"), numero()}};
    const Lectura<long> n = CuentaFilasDonde(contexto(), tablaCab(), clave);
    // The error is shown here and also returned, so a caller can tell an unread count from an
    // absent header without showing it again.
    if (!n.ok()) {
        MuestraErrorTecnico(n.error());
        return n.error();
    }
    if (*n == 0)
        return false;
    if (mensaje)
        util().MuestraMensaje(QStringLiteral("Ya se ingresó este tipo y número de documento"), titulo, 1);
    return true;
}

bool CabeceraPagador::Repetido(bool Mensaje)
{
    // An unread count is answered with true so that a payer whose absence is not proved is not
    // taken for a new one.
    const Lectura<bool> r = leeRepetido(Mensaje);
    return !r.ok() || *r;
}

Lectura<long> CabeceraPagador::CanDet(int iTipDoc, QString& NumRuc)
{
    // NumRuc is changed in the caller too: an empty number of type 99 becomes "0", the value under
    // which such lines are looked up.
    if (Trim(NumRuc).isEmpty() && iTipDoc == 99)
        NumRuc = QStringLiteral("0");
    Condiciones donde;
    if (ConFuente(casilla()))
        donde << qMakePair(QStringLiteral("fuente"), QVariant(codigoFuente()));
    // The number column has a different name depending on the box, so it is taken from the box's
    // data instead of being written here.
    donde << qMakePair(QStringLiteral("casilla"), QVariant(sCasilla())) << qMakePair(QStringLiteral("tip_doc_ret"), QVariant(iTipDoc))
          << qMakePair(QString::fromLatin1(lista_.datosCasilla().campoNumLin), QVariant(NumRuc));
    Lectura<long> n = CuentaFilasDonde(contexto(), tablaLin(), donde);
    if (!n.ok()) {
        // The label keeps the last count read.
        MuestraErrorTecnico(n.error());
        return n;
    }
    setTexto(ctl::ret::kLblnumcom, QStringLiteral("Cantidad de registros : ") + QString::number(*n));
    return n;
}

Condiciones CabeceraPagador::claveLineas(int iTipDoc, const QString& NumRuc) const
{
    // Type 99 is keyed by "0" whatever number is passed in. The source below is read from the form
    // at the moment of the call, so the same arguments can give another key after another source
    // is chosen.
    const QString numero = iTipDoc == 99 ? QStringLiteral("0") : NumRuc;
    Condiciones donde{{QStringLiteral("casilla"), sCasilla()}, {QStringLiteral("tip_doc_ret"), iTipDoc}, {QString::fromLatin1(lista_.datosCasilla().campoNumLin), numero}};
    if (ConFuente(casilla()))
        donde << qMakePair(QStringLiteral("fuente"), QVariant(codigoFuente()));
    return donde;
}

void CabeceraPagador::copiaLineas()
{
    // The flag stays false until the whole read has succeeded. Together with errorCopia_ it gives
    // restauraLineas three cases: a complete copy, a failed copy, and no copy made yet.
    copiadas_ = false;
    // The key is kept with the copy, so a later restore deletes under the same type, number and
    // source that were read here, whatever the form says by then.
    claveCopia_ = claveLineas(tipo(), numero());
    camposCopia_.clear();
    filasCopia_.clear();
    QVariantList valores;
    db::Statement st(contexto().base(), QStringLiteral("SELECT * FROM ") + db::Identifier(tablaLin()) + ClausulaWhere(claveCopia_, &valores));
    errorCopia_ = st.bind(valores);
    if (!errorCopia_.ok()) {
        MuestraErrorTecnico(errorCopia_);
        return;
    }
    while (st.next()) {
        // The column names come from the statement itself, taken at the first row, so the insert
        // of restauraLineas names the same columns in the same order as the stored values. With no
        // rows the list stays empty, and no insert is run.
        if (camposCopia_.isEmpty())
            for (int i = 0; i < st.columnCount(); ++i)
                camposCopia_ << db::Identifier(st.columnName(i));
        QVariantList fila;
        for (int i = 0; i < st.columnCount(); ++i)
            fila << st.stored(i);
        filasCopia_ << fila;
    }
    // The loop ends both at the last row and on a failure; the statement's error tells them apart.
    errorCopia_ = st.error();
    if (!errorCopia_.ok()) {
        // Without the copy, a No to keeping the changes has nothing to put back and the window stays.
        MuestraErrorTecnico(errorCopia_);
        // Rows read before the failure are dropped, since a partial copy put back would lose the
        // remaining lines.
        filasCopia_.clear();
        return;
    }
    copiadas_ = true;
}

bool CabeceraPagador::restauraLineas()
{
    // With no copy and no error there is nothing to undo, which counts as success. A failed copy
    // must return false, because deleting the present lines with nothing to replace them would
    // lose them.
    if (!copiadas_) {
        if (errorCopia_.ok())
            return true;
        MuestraErrorTecnico(errorCopia_);
        return false;
    }
    db::Database& base = contexto().base();
    QVariantList valores;
    const QString borra = QStringLiteral("DELETE FROM ") + db::Identifier(tablaLin()) + ClausulaWhere(claveCopia_, &valores);
    QStringList marcas;
    for (int i = 0; i < camposCopia_.size(); ++i)
        marcas << QStringLiteral("?");
    const QString inserta = QStringLiteral("INSERT INTO ") + db::Identifier(tablaLin()) + QStringLiteral(" (") + camposCopia_.join(QLatin1Char(','))
                            + QStringLiteral(") VALUES (") + marcas.join(QLatin1Char(',')) + QLatin1Char(')');
    // The delete and the inserts share one transaction: if any of them fails, the present lines
    // remain instead of a half-restored set. An empty copy runs just the delete, which brings back
    // a payer that had no lines.
    db::Transaction t(base);
    db::DbError e = t.beginError();
    if (e.ok())
        e = base.execute(borra, valores);
    // After the first error the remaining rows are skipped, so e keeps the error that caused the
    // rollback.
    for (const QVariantList& fila : std::as_const(filasCopia_))
        if (e.ok())
            e = base.execute(inserta, fila);
    if (!TerminaGrabacion(t, e))
        return false;
    recargaLineas(tipo(), numero());
    return true;
}

void CabeceraPagador::recargaLineas(int iTipDoc, const QString& NumRuc)
{
    // Box 107 lists vouchers with series, number and issue date; the other boxes list the withheld
    // amount by period.
    const bool comprobantes = casilla() == 107;
    const Condiciones donde = claveLineas(iTipDoc, NumRuc);
    // The period is turned round for display, so a per_tri of 202403 shows as 032024. The raw
    // per_tri is selected as well because Eliminar needs the stored value to find the line.
    const QString campos = comprobantes
                               ? QStringLiteral("tip_cp, num_serie_cp, num_cp, fec_emision_cp, mto_imp_cp, "
                                                "mid(per_tri,5,2) || mid(per_tri,1,4) AS periodo, tip_doc_ret, num_doc_ret, per_tri")
                               : QStringLiteral("tip_doc_ret, num_RUC, mid(per_tri,5,2) || mid(per_tri,1,4) AS periodo, "
                                                "mto_retenido, per_tri");
    QVariantList valores;
    const QString sql = QStringLiteral("SELECT ") + campos + QStringLiteral(" FROM ") + tablaLin() + ClausulaWhere(donde, &valores);
    // Both lists are emptied before the read, so after a failure the grid shows no lines instead
    // of those of an earlier payer.
    camposLineas_.clear();
    lineas_.clear();
    const db::Result<std::unique_ptr<db::Recordset>> leidas = contexto().base().openRecordset(sql, valores);
    if (!leidas.ok()) {
        MuestraErrorTecnico(leidas.error());
    } else {
        db::Recordset* rs = leidas->get();
        for (int i = 0; i < rs->FieldCount(); ++i)
            camposLineas_ << rs->FieldName(i);
        for (; !rs->Eof(); rs->MoveNext()) {
            QVariantList fila;
            for (int i = 0; i < camposLineas_.size(); ++i)
                fila << rs->Fields(i);
            lineas_ << fila;
        }
    }
    // A reload moves the selection to the first line, or to -1 when there is none; a caller that
    // wants another line must set it afterwards. The version goes up on each reload, even when the
    // rows are the same.
    posicionLinea_ = lineas_.isEmpty() ? -1 : 0;
    ++versionLineas_;
}

// The source argument is not used: claveLineas takes the source from the form. The count shown is
// that of the rows loaded, with no second query.
void CabeceraPagador::CargoDetalle(int iTipDoc, const QString& NumRuc, const QString&)
{
    recargaLineas(iTipDoc, NumRuc);
    setTexto(ctl::ret::kLblnumcom, QStringLiteral("Cantidad de registros : ") + QString::number(lineas_.size()));
}

void CabeceraPagador::setPosicionLinea(int p)
{
    // The empty list is handled first because std::clamp needs an upper bound that is not below
    // the lower one. With five lines, 9 becomes 4 and -3 becomes 0.
    posicionLinea_ = lineas_.isEmpty() ? -1 : std::clamp(p, 0, int(lineas_.size()) - 1);
}

QVariant CabeceraPagador::valorLinea(const QString& campo) const
{
    // No selected line and an unknown column both give an invalid QVariant. Column names are
    // compared without regard to case.
    if (posicionLinea_ < 0 || posicionLinea_ >= lineas_.size())
        return {};
    for (int i = 0; i < camposLineas_.size(); ++i)
        if (camposLineas_.at(i).compare(campo, Qt::CaseInsensitive) == 0)
            return lineas_.at(posicionLinea_).at(i);
    return {};
}

QString CabeceraPagador::TextoMontoLinea(const QVariant& valor, const QVariant& tipo) const
{
    // The line's amount through its column's rule: one the rule refuses is shown exactly as stored (its entry
    // names it when the line is opened), never turned into another number.
    const db::Result<std::optional<rt::Decimal>> monto =
        db::ReadRegisterAmount(tablaLin(), QString::fromLatin1(lista_.datosCasilla().campoLinea), valor, tipo);
    if (!monto.ok())
        return valor.toString();
    // A value the rule accepts but reads as empty is treated as zero.
    const rt::Decimal v = monto->value_or(rt::Decimal());
    if (v > rt::Decimal())
        return rt::Format(v, QStringLiteral("###,###,##0.#0"));
    // The sign is dropped because the parentheses stand for it: -1234.5 shows as (1,234.50). Zero
    // takes this form too.
    return rt::Format(v.abs(), QStringLiteral("(##,###,##0.#0)"));
}

QMap<QString, QString> CabeceraPagador::CargarTipDocRet() const
{
    // The codes pass through a number, so "03" becomes the key "3" without its leading zero.
    // Descriptions are cut to 40 characters.
    QMap<QString, QString> items;
    // A list that cannot be read leaves the column's items empty.
    for (const db::ParamRow& fila : db::ReadParamList(contexto().base(), QStringLiteral("233")).valueOr({}))
        items.insert(rt::CStr(rt::Val(fila.code)), rt::Mid(fila.text, 1, 40));
    return items;
}

void CabeceraPagador::fijaIdentidad()
{
    // The lines are stored under type, number and, where the box has one, source. Changing any of
    // these once a line exists would leave that line under the old key, out of the payer's reach.
    deshabilita(ctl::ret::kTxtrucdes, colores::kBotonSistema);
    setHabilitado(ctl::ret::kCboTipo, false);
    if (ConFuente(casilla()))
        setHabilitado(ctl::ret::kCboFuente, false);
}

// ---------------------------------------------------------------------------------------------
// Totals, saves and the payer list

Lectura<QString> CabeceraPagador::SumaMontoDet()
{
    // The lines of this payer only: under another source the same payer is another header.
    Condiciones donde{{QStringLiteral("casilla"), sCasilla()}, {QStringLiteral("tip_doc_ret"), tipo()}, {QString::fromLatin1(lista_.datosCasilla().campoNumLin), numero()}};
    if (ConFuente(casilla()))
        donde << qMakePair(QStringLiteral("fuente"), QVariant(codigoFuente()));
    const Lectura<SumaMontos> suma = SumaMontosDonde(contexto(), tablaLin(), QString::fromLatin1(lista_.datosCasilla().campoLinea), donde);
    if (!suma.ok())
        return suma.error();
    // No lines gives an empty text and not "0", so a caller can tell a payer without lines from
    // one whose lines add up to zero.
    return suma->hayFilas ? suma->suma.toString() : QString();
}

bool CabeceraPagador::totalCabe(bool mensaje)
{
    // A sum that cannot be read counts as not fitting, and its error is shown even when mensaje is
    // false.
    const Lectura<QString> suma = SumaMontoDet();
    if (!suma.ok()) {
        MuestraErrorTecnico(suma.error());
        return false;
    }
    const QString t = rt::Format(rt::AmountOf(*suma), QStringLiteral("##########0.#0"));
    // The limit is on the formatted text, with point and decimals: 999999999999.99 has 15
    // characters and fits, 1000000000000.25 has 16 and is refused.
    if (t.size() < 16)
        return true;
    if (mensaje)
        MensajeError(casilla() == 107 ? QStringLiteral("La suma total de los comprobantes es demasiado grande")
                                      : QStringLiteral("La suma total es demasiado grande"),
                     titulo);
    return false;
}

bool CabeceraPagador::grabaCabecera(bool conContador, bool conTotal)
{
    db::Database& base = contexto().base();
    const QString codigo = codigoTipo();
    // This key finds the existing header and also supplies the first columns of a new one, so the
    // source has to be in it for boxes that have sources.
    Condiciones clave{{QStringLiteral("casilla"), sCasilla()}, {QStringLiteral("tip_doc_ret"), tipo()}, {QStringLiteral("num_doc_ret"), numero()}};
    if (ConFuente(casilla()))
        clave << qMakePair(QStringLiteral("fuente"), QVariant(codigoFuente()));
    // Lines that could not be read give no total to store; without conTotal none is computed.
    Condiciones datos;
    db::DbError lectura;
    if (conTotal) {
        const Lectura<QString> suma = SumaMontoDet();
        if (suma.ok())
            datos << qMakePair(QStringLiteral("mto_total"), QVariant(rt::Format(rt::AmountOf(*suma), QStringLiteral("###########0.#0"))));
        else
            lectura = suma.error();
    }
    // One set of name columns goes into datos, either the razón social or the three personal
    // names, so an update leaves the other set as stored.
    if (ConFuente(casilla()) || codigo == QLatin1String("06") || codigo == QLatin1String("80")) {
        const QString razon = Trim(texto(nombre(3)));
        // The capital-gain header table refuses an empty name: a source without one (a generated
        // number) stores none.
        datos << qMakePair(QStringLiteral("des_razon"), ConFuente(casilla()) && razon.isEmpty() ? QVariant() : QVariant(razon));
    } else {
        datos << qMakePair(QStringLiteral("des_ape_pat"), QVariant(Trim(texto(nombre(0)))))
              << qMakePair(QStringLiteral("des_ape_mat"), QVariant(Trim(texto(nombre(1)))))
              << qMakePair(QStringLiteral("des_nombres"), QVariant(Trim(texto(nombre(2)))));
    }
    datos << qMakePair(QStringLiteral("ind_importa"), QVariant(QStringLiteral("0")));

    db::Transaction t(base);
    // A failed total takes the place of the start of the transaction: nothing below is written,
    // and TerminaGrabacion shows that error.
    db::DbError e = lectura.ok() ? t.beginError() : lectura;
    if (e.ok()) {
        // The count decides between update and insert, so saving the same payer again changes its
        // row instead of adding a second one. A failed count does neither.
        const Lectura<long> existentes = CuentaFilasDonde(contexto(), tablaCab(), clave);
        QVariantList valores;
        if (!existentes.ok()) {
            e = existentes.error();
        } else if (*existentes > 0) {
            QStringList asignaciones;
            for (const auto& [campo, valor] : datos) {
                asignaciones << campo + QStringLiteral("=?");
                valores << valor;
            }
            // The order matters: the SET values are already in the list and ClausulaWhere adds the
            // key's values after them, matching the order of the question marks in the statement.
            const QString donde = ClausulaWhere(clave, &valores);
            e = base.execute(QStringLiteral("UPDATE ") + tablaCab() + QStringLiteral(" SET ") + asignaciones.join(QLatin1Char(','))
                                 + donde,
                             valores);
        } else {
            // The counter moves inside the same transaction as the insert, so a header that is not
            // stored leaves the counter where it was. The number returned is not used here; the
            // row takes the one already in the key.
            if (conContador) {
                const Lectura<QString> generado = GeneraNumeroDeDocumento(true);
                if (!generado.ok())
                    e = generado.error();
            }
            // The donation date is set when the row is created and is not among the updated
            // fields, so later saves keep what is stored. Boxes with sources do not get this
            // column.
            Condiciones fila = clave;
            if (!ConFuente(casilla()))
                fila << qMakePair(QStringLiteral("fec_donacion"), QVariant(FechaSinDonacion()));
            fila += datos;
            QStringList campos, marcas;
            // Columns, marks and values are filled in one pass so that they stay in step.
            for (const auto& [campo, valor] : fila) {
                campos << campo;
                marcas << QStringLiteral("?");
                valores << valor;
            }
            if (e.ok())
                e = base.execute(QStringLiteral("INSERT INTO ") + tablaCab() + QStringLiteral(" (") + campos.join(QLatin1Char(','))
                                     + QStringLiteral(") VALUES (") + marcas.join(QLatin1Char(',')) + QLatin1Char(')'),
                                 valores);
        }
    }
    return TerminaGrabacion(t, e);
}

bool CabeceraPagador::GrabarDet()
{
    // This save moves the number counter when it creates the row; GrabarDetSal passes false and
    // leaves the counter alone.
    if (!grabaCabecera(true))
        return false;
    util().MuestraMensaje(textos::kGrabada, titulo, 4);
    // The window is marked closed for an existing payer; for a new one it stays open after the
    // save.
    if (!bNuevoCab_)
        cerrada = true;
    return true;
}

bool CabeceraPagador::GrabarDetSal()
{
    // Same save as GrabarDet, without the counter and without the message that the data was
    // stored.
    if (!grabaCabecera(false))
        return false;
    if (!bNuevoCab_)
        cerrada = true;
    return true;
}

bool CabeceraPagador::Eliminar()
{
    if (rt::MsgBox(textos::kPreguntaEliminar, rt::MsgButtons::YesNo, rt::MsgIcon::Question, textos::kTituloEliminar)
        != rt::MsgAnswer::Yes)
        return false;
    // The line to delete is the selected one in the grid, identified by the payer's key plus its
    // period, so the selection must still be on it when the question has been answered.
    Condiciones donde;
    if (ConFuente(casilla()))
        donde << qMakePair(QStringLiteral("fuente"), QVariant(codigoFuente()));
    donde << qMakePair(QStringLiteral("casilla"), QVariant(sCasilla())) << qMakePair(QStringLiteral("tip_doc_ret"), QVariant(tipo()))
          << qMakePair(QString::fromLatin1(lista_.datosCasilla().campoNumLin), QVariant(numero()))
          << qMakePair(QStringLiteral("per_tri"), valorLinea(QStringLiteral("per_tri")));
    if (casilla() == 107) {
        const QVariant tipoCp = valorLinea(QStringLiteral("tip_cp"));
        donde << qMakePair(QStringLiteral("tip_cp"), tipoCp);
        // A voucher of type 99 is matched by payer, period and type alone; for the others series,
        // number and issue date are needed to tell one voucher from another.
        if (tipoCp.toInt() != 99)
            donde << qMakePair(QStringLiteral("num_serie_cp"), valorLinea(QStringLiteral("num_serie_cp")))
                  << qMakePair(QStringLiteral("num_cp"), valorLinea(QStringLiteral("num_cp")))
                  << qMakePair(QStringLiteral("fec_emision_cp"), valorLinea(QStringLiteral("fec_emision_cp")));
    }
    QVariantList valores;
    const QString sql = QStringLiteral("DELETE FROM ") + tablaLin() + ClausulaWhere(donde, &valores);
    const db::DbError e = contexto().base().execute(sql, valores);
    if (!e.ok()) {
        rt::MsgBox(QStringLiteral("Error Número : ") + QString::number(e.number) + QLatin1Char('\n') + e.description,
                   rt::MsgButtons::Ok, rt::MsgIcon::Critical, QStringLiteral("Error al Ejecutar Sentencia SQL"));
        // A refused question and a failed delete both return false; the failure has shown its
        // message by then.
        return false;
    }
    // The reload also puts the selection back on the first remaining line. The header's stored
    // total is not touched here.
    recargaLineas(tipo(), numero());
    return true;
}

void CabeceraPagador::SumaTotal()
{
    // The list reads stored rows, so this belongs after a save or delete has finished, not before
    // it.
    lista_.releeTrasCambio();
}

void CabeceraPagador::refrescaLista()
{
    SumaTotal();
}
