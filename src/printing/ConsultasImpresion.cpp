/*
 * Runs the queries of one print job and turns their rows into texts, amounts and recordsets.
 * Queries on a register table share the FROM and WHERE of DondeDeclaracion(), which picks the
 * current or the sent version of the declaration; callers append conditions and values in the same
 * order, since the placeholders are positional. Database errors pass through LanzaSiFalla() and
 * leave as ErrorSpool, so the code after that call works on a good result. Look-ups are kept in
 * cache_, which stays right while the job reads within one LecturaUnica.
 */
#include "printing/ConsultasImpresion.h"

#include "printing/ImpLinea.h"

#include "platform/db/Params.h"
#include "platform/db/Amounts.h"
#include "platform/db/Database.h"
#include "platform/db/Identifier.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Formulario.h"
#include "platform/runtime/Strings.h"

namespace {

QString Texto(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

} // namespace

void LanzaSiFalla(const db::DbError& error)
{
    if (!error.ok())
        throw ErrorSpool(error.number, error.description);
}

QString CasillaConValor(int casilla, const QString& valor)
{
    // The stored text goes in last, so a percent sign followed by a digit inside it is not taken
    // for a placeholder.
    return QStringLiteral("casilla %1 = \"%2\"").arg(casilla).arg(valor);
}

std::optional<rt::Decimal> ImporteLeido(const QVariant& valor, const QString& donde)
{
    const db::Result<std::optional<rt::Decimal>> leido = db::ReadAmount(valor);
    if (!leido.ok())
        LanzaSiFalla(db::DbError::make(leido.error().number, donde));
    return *leido;
}

std::optional<rt::Decimal> ImporteRegistroLeido(const db::Recordset& fila, const QString& tabla, const QString& campo)
{
    // For some register columns another column of the same row decides whether the amount may be
    // negative, and its value goes along with the amount. A column without one, or with no entry
    // of its own, passes a null QVariant.
    const db::RegisterAmountKind* clase = db::FindRegisterAmountColumn(tabla, campo);
    const QVariant deLaFila = clase && clase->rowColumn ? fila.Fields(QString::fromLatin1(clase->rowColumn)) : QVariant();
    const db::Result<std::optional<rt::Decimal>> leido = db::ReadRegisterAmount(tabla, campo, fila.Fields(campo), deLaFila);
    LanzaSiFalla(leido.ok() ? db::DbError() : leido.error());
    return *leido;
}

void LanzaImporteMuyAncho(const QString& donde)
{
    const db::DbError e = db::DbError::make(db::jet::NumericOverflow, donde);
    throw ErrorSpool(e.number, e.description);
}

// ---- one read for the whole job ----

LecturaUnica::LecturaUnica(db::Database& base) : base_(base)
{
    // The transaction belongs to whoever began it: propia_ stays false and the destructor leaves
    // it open.
    if (base_.inTransaction())
        return;
    // A read that could not begin is the job's error, never reads outside one snapshot.
    LanzaSiFalla(base_.execute(QStringLiteral("BEGIN DEFERRED")));
    // Set only once BEGIN has succeeded, as it lets the destructor end the transaction. In SQLite
    // a deferred BEGIN takes no lock by itself; the state seen is fixed by the first read after
    // it.
    propia_ = true;
}

LecturaUnica::~LecturaUnica()
{
    // Nothing was written: a COMMIT that fails ends the read with a ROLLBACK.
    if (propia_ && base_.inTransaction() && !base_.execute(QStringLiteral("COMMIT")).ok())
        (void)base_.execute(QStringLiteral("ROLLBACK"));
}

// ---- look-ups ----

ConsultasImpresion::ConsultasImpresion(const EntornoImpresion& entorno, const DeclaracionImpresa& declaracion)
    : entorno_(entorno), declaracion_(declaracion)
{
    // The one check of the pointer: the methods below use entorno_.db without asking. entorno_ is
    // held by reference, so the caller's object must outlive this one, while declaracion_ is a
    // copy.
    if (!entorno_.db)
        throw ErrorSpool(3420, QStringLiteral("La base de datos no está abierta"));
}

std::unique_ptr<db::Recordset> ConsultasImpresion::Consulta(const QString& sql, const QVariantList& valores)
{
    db::Result<std::unique_ptr<db::Recordset>> rs = entorno_.db->openRecordset(sql, valores);
    LanzaSiFalla(rs.ok() ? db::DbError() : rs.error());
    return rs.take();
}

QString ConsultasImpresion::Periodo() const
{
    return declaracion_.periodo.isEmpty() ? entorno_.sEjercicio : declaracion_.periodo;
}

// Overwrites *valores, so it must be called before the caller adds values of its own. A sent
// declaration is read from the table with an h in front of its name, and correl picks one version
// of it.
QString ConsultasImpresion::DondeDeclaracion(const QString& sTabla, QVariantList* valores) const
{
    const bool enviada = entorno_.bEnviada;
    QString sql = QStringLiteral(" FROM ") + (enviada ? QStringLiteral("h") : QString()) + db::Identifier(sTabla)
                  + QStringLiteral(" WHERE tip_doc_d = 6 AND doc_id_d = ? AND periodo = ? AND formulario = ?");
    *valores = {declaracion_.ruc, Periodo(), QString::fromLatin1(kFormulario)};
    if (enviada) {
        sql += QStringLiteral(" AND correl = ?");
        valores->append(declaracion_.correl);
    }
    return sql;
}

CasillasImpresion ConsultasImpresion::CargarCasillas()
{
    CasillasImpresion c;
    const bool enviada = entorno_.bEnviada;
    QVariantList valores = {declaracion_.ruc, Periodo(), QString::fromLatin1(kFormulario), declaracion_.semana};
    // Both queries below share this key and its values. Their extra TIP_DOC_D = 6 is written in
    // the SQL and takes no value, so the list fits both.
    QString clave = QStringLiteral(" WHERE DOC_ID_D = ? AND PERIODO = ? AND FORMULARIO = ? AND SEMANA = ?");
    if (enviada) {
        clave += QStringLiteral(" AND Correl = ?");
        valores.append(declaracion_.correl);
    }
    auto det = Consulta(QStringLiteral("SELECT CASILLA, I_VALOR FROM ") + (enviada ? QStringLiteral("HDET") : QStringLiteral("DET"))
                            + clave + QStringLiteral(" AND TIP_DOC_D = 6"),
                        valores);
    for (; !det->Eof(); det->MoveNext()) {
        const qint64 n = rt::Val(Texto(det->Fields(0))).round(0).toInt64();
        if (n == 721 || n == 722 || n == 790)
            continue;
        const QString valor = Texto(det->Fields(1));
        // Box 350 goes to aValorCasilla[350] and box 805 to aValorCasilla800[5], the same offsets
        // Casilla() reads with. If a box comes in more than one row, the row read last stays.
        if (n >= 1 && n <= 700)
            c.aValorCasilla[size_t(n)] = valor;
        else if (n >= 800 && n <= 999)
            c.aValorCasilla800[size_t(n - 800)] = valor;
    }
    auto cab = Consulta(QStringLiteral("SELECT bcolibrad, nrocheque, rectifica FROM ")
                            + (enviada ? QStringLiteral("HCAB") : QStringLiteral("CAB")) + clave
                            + QStringLiteral(" AND TIP_DOC_D = 6"),
                        valores);
    if (!cab->Eof()) {
        c.sBcoLibrad = Texto(cab->Fields(0));
        c.sNroCheque = Texto(cab->Fields(1));
        c.sRectifica = Texto(cab->Fields(2));
    }
    return c;
}

// The slice is part of the key, as in "L|004|38|12|" followed by the code, so two slices of one
// entry are kept apart. An unknown code is cached too, as an empty text; a failed read throws
// before anything is cached.
QString ConsultasImpresion::DescLista(const QString& sNumero, const QString& sCodigo, int desde, int largo)
{
    const QString llave = QStringLiteral("L|%1|%2|%3|").arg(sNumero).arg(desde).arg(largo) + sCodigo;
    auto it = cache_.constFind(llave);
    if (it != cache_.constEnd())
        return *it;
    const db::Result<std::optional<QString>> funcion = db::ReadParam(*entorno_.db, sNumero, sCodigo);
    LanzaSiFalla(funcion.error());
    QString r = funcion->has_value() ? rt::Trim(rt::Mid(**funcion, desde, largo)) : QString();
    cache_.insert(llave, r);
    return r;
}

QString ConsultasImpresion::DescBanco(const QString& sCodigo) { return DescLista(QStringLiteral("004"), sCodigo, 38, 12); }

QString ConsultasImpresion::DescProfesion(const QString& sCodigo)
{
    return DescLista(QStringLiteral("979"), sCodigo, 1, 36);
}

QString ConsultasImpresion::DescripcionDocumento(const QString& sTipDoc)
{
    return DescLista(QStringLiteral("044"), rt::Trim(sTipDoc), 32, 11);
}

// Keys begin with P here, with L in DescLista() and with R in NombreRetenedor(), so that one hash
// serves all three. Unlike in DescLista(), the text is cut without trimming.
QString ConsultasImpresion::DescParametro(const QString& sNumero, const QString& sArgumento)
{
    const QString llave = QStringLiteral("P|") + sNumero + QLatin1Char('|') + sArgumento;
    auto it = cache_.constFind(llave);
    if (it != cache_.constEnd())
        return *it;
    const db::Result<std::optional<QString>> funcion = db::ReadParam(*entorno_.db, sNumero, sArgumento);
    LanzaSiFalla(funcion.error());
    QString r = funcion->has_value() ? rt::Left(**funcion, 40) : QString();
    cache_.insert(llave, r);
    return r;
}

QString ConsultasImpresion::NombreRetenedor(const QString& sCasilla, int iTipDocRet, const QString& sNumDocRet)
{
    const QString llave = QStringLiteral("R|%1|%2|").arg(sCasilla).arg(iTipDocRet) + sNumDocRet;
    auto it = cache_.constFind(llave);
    if (it != cache_.constEnd())
        return *it;
    // Boxes 350 and 355 find their agents in F0741RETCAB, where one column holds the name; other
    // boxes use F0735RETCAB, where it is joined from four.
    const bool ganancias = sCasilla == QLatin1String("350") || sCasilla == QLatin1String("355");
    // The agents of a sent declaration are those of its own version.
    QVariantList valores;
    const QString donde = DondeDeclaracion(ganancias ? QStringLiteral("F0741RETCAB") : QStringLiteral("F0735RETCAB"), &valores);
    // In SQL a Null joined to a text gives Null, hence the ifnull on each part. With only
    // des_razon "X" the result is "X" and two spaces, which Trim removes; with "A", "B" and "C" in
    // the other three columns it is "A B C".
    const QString nombre = ganancias
                               ? QStringLiteral("SELECT des_razon AS describe")
                               : QStringLiteral("SELECT ifnull(des_razon, '') || ifnull(des_ape_pat, '') || ' ' || ifnull(des_ape_mat, '') || ' ' "
                                                "|| ifnull(des_nombres, '') AS describe");
    valores << sCasilla << iTipDocRet << sNumDocRet;
    auto rs = Consulta(nombre + donde + QStringLiteral(" AND casilla = ? AND tip_doc_ret = ? AND num_doc_ret = ?"), valores);
    QString r = rs->Eof() ? QString() : rt::Trim(Texto(rs->Fields(0)));
    cache_.insert(llave, r);
    return r;
}

// ---- sums ----

QString ConsultasImpresion::Suma(const QString& sTabla, const QString& sCampo, const QString& filtro, const QVariant& casilla)
{
    QVariantList valores;
    QString desde = DondeDeclaracion(sTabla, &valores);
    if (!filtro.isEmpty()) {
        desde += filtro;
        valores.append(casilla);
    }
    const db::Result<db::AmountTotal> total = db::SumRegisterAmounts(*entorno_.db, sTabla, sCampo, desde, valores);
    LanzaSiFalla(total.error());
    if (!total->anyAmount || total->sum.isNegative())
        return QStringLiteral("0");
    return total->sum.toString();
}

QString ConsultasImpresion::SumaTabla(const QString& sTabla, const QString& sCampo, int nCasillaFiltro)
{
    if (nCasillaFiltro < 0)
        return Suma(sTabla, sCampo, QString(), {});
    return Suma(sTabla, sCampo, QStringLiteral(" AND casilla = ?"), QString::number(nCasillaFiltro));
}

QString ConsultasImpresion::SumaTablaCasilla(const QString& sTabla, const QString& sCampo, const QString& sCasilla)
{
    return Suma(sTabla, sCampo, QStringLiteral(" AND casilla = ?"), sCasilla);
}

std::unique_ptr<db::Recordset> ConsultasImpresion::FilasDetalle(const QString& sTabla, const QString& sCasilla)
{
    QVariantList valores;
    QString sql = QStringLiteral("SELECT *") + DondeDeclaracion(sTabla, &valores);
    if (!rt::Trim(sCasilla).isEmpty()) {
        sql += QStringLiteral(" AND casilla = ?");
        valores.append(sCasilla);
    }
    // The rows in the order the registers wrote them.
    return Consulta(sql + QStringLiteral(" ORDER BY rowid"), valores);
}

// ---- the data types ----

bool OpcionesImpresion::AlgunAnexo() const
{
    // anexos[0] is left out: set alone, it gives false.
    for (size_t i = 1; i < anexos.size(); ++i)
        if (anexos[i])
            return true;
    return false;
}

QString CasillasImpresion::Casilla(int n) const
{
    if (n >= 1 && n <= 700)
        return aValorCasilla[size_t(n)];
    // Boxes 701 to 799 fall between the two ranges and give an empty text.
    if (n >= 800 && n <= 999)
        return aValorCasilla800[size_t(n - 800)];
    return QString();
}
