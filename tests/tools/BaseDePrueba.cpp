#include "BaseDePrueba.h"

#include <gtest/gtest.h>

namespace {

int contador = 0;

const char* kTablas[] = {
    "CREATE TABLE IF NOT EXISTS CAB (tip_doc_d INTEGER, DOC_ID_D TEXT COLLATE NOCASE, periodo TEXT COLLATE NOCASE, "
    "Formulario TEXT COLLATE NOCASE, Semana INTEGER, fec_pro TEXT, bcolibrad TEXT, nrocheque TEXT, cheque TEXT, "
    "efectivo TEXT, rectifica TEXT, estado INTEGER, control TEXT, cNumero TEXT)",
    "CREATE TABLE IF NOT EXISTS DET (tip_doc_d INTEGER, DOC_ID_D TEXT COLLATE NOCASE, periodo TEXT COLLATE NOCASE, "
    "Formulario TEXT COLLATE NOCASE, Semana INTEGER, CASILLA TEXT COLLATE NOCASE, I_VALOR TEXT, idcasilla TEXT, "
    "estado INTEGER, cNumero TEXT)",
    "CREATE TABLE IF NOT EXISTS CONT (Tip_doc_d INTEGER, Doc_id_d TEXT COLLATE NOCASE, Nombre TEXT, "
    "Tipo_Ingreso INTEGER, Apellido_p TEXT, Apellido_m TEXT, Nombre_1 TEXT, nombre_2 TEXT, Usuario TEXT)",
    "CREATE TABLE IF NOT EXISTS PARAM (Numero TEXT COLLATE NOCASE, Argumento TEXT COLLATE NOCASE, Funcion TEXT, "
    "Correl_Param TEXT)",
    "CREATE TABLE IF NOT EXISTS SPOOL (CodRep TEXT COLLATE NOCASE, Secuencia TEXT, Archivo TEXT PRIMARY KEY, "
    "Fecha TEXT, Usuario TEXT, tip_doc_d INTEGER, DOC_ID_D TEXT, UNIQUE (CodRep, Secuencia))",
};

const char* kDetalles[][2] = {
    {"F0735RETCAB", "mto_total"},
    {"F0741RETCAB", "mto_total"},
    {"F0731FEXT", "mto_retenido"},
    {"F0731NORMAS", "mto_retenido"},
    {"F0731PAGOS", "mto_trib"},
    {"F0731PAGCTA", "mto_trib"},
    {"F0741DETRTA", "mto_retenido"},
    {"F0731RETDET", "mto_imp_cp"},
    {"F0731DETRTA", "mto_retenido"},
};

} // namespace

void CreaTablasMinimas(db::Database& base)
{
    for (const char* sql : kTablas)
        ASSERT_TRUE(base.execute(QString::fromLatin1(sql)).ok()) << sql;
    for (const auto& t : kDetalles) {
        const QString sql = QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (tip_doc_d INTEGER, doc_id_d TEXT COLLATE "
                                           "NOCASE, periodo TEXT, formulario TEXT, casilla TEXT, %2 TEXT)")
                                .arg(QString::fromLatin1(t[0]), QString::fromLatin1(t[1]));
        ASSERT_TRUE(base.execute(sql).ok()) << sql.toStdString();
    }
    ASSERT_TRUE(base.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS F0735DIFCAS (tip_doc_d INTEGER, doc_id_d TEXT, "
                                            "periodo TEXT, formulario TEXT, Casilla TEXT, Mto_importa TEXT, "
                                            "Mto_declar TEXT, Ind_diferen TEXT, cnumero TEXT)"))
                    .ok());
}

BaseDePrueba::BaseDePrueba()
{
    db::DbError error;
    base = db::Database::create(dir.filePath(QStringLiteral("prueba%1.db").arg(++contador)), &error);
    EXPECT_TRUE(base) << error.description.toStdString();
    if (base)
        CreaTablasMinimas(*base);
}

void BaseDePrueba::Ejecuta(const QString& sql, const QVariantList& valores)
{
    const db::DbError e = base->execute(sql, valores);
    ASSERT_TRUE(e.ok()) << sql.toStdString() << ": " << e.description.toStdString();
}

void BaseDePrueba::Casilla(int casilla, const QString& valor, const QString& ruc)
{
    Ejecuta(QStringLiteral("INSERT INTO DET (tip_doc_d, DOC_ID_D, periodo, Formulario, Semana, CASILLA, I_VALOR, "
                           "idcasilla, estado, cNumero) VALUES (6, ?, '2012', '0744', 0, ?, ?, '01', 0, '000000')"),
            {ruc, QStringLiteral("%1").arg(casilla, 3, 10, QLatin1Char('0')), valor});
}

void BaseDePrueba::Detalle(const QString& tabla, const QString& campo, int casilla, const QVariant& importe,
                           const QString& ruc)
{
    Ejecuta(QStringLiteral("INSERT INTO %1 (tip_doc_d, doc_id_d, periodo, formulario, casilla, %2) "
                           "VALUES (6, ?, '2012', '0744', ?, ?)")
                .arg(tabla, campo),
            {ruc, QStringLiteral("%1").arg(casilla, 3, 10, QLatin1Char('0')), importe});
}
