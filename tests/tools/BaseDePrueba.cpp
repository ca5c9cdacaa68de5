/*
 * Puts rows into a test's database: Casilla writes one into DET, Detalle one into a table named by
 * the caller, and both hand their SQL and bound values to Ejecuta. A failed statement fails the
 * test but returns only from Ejecuta, so the caller's code goes on.
 */
#include "BaseDePrueba.h"

#include <QDate>

#include <gtest/gtest.h>

void BaseDePrueba::Ejecuta(const QString& sql, const QVariantList& valores)
{
    ASSERT_TRUE(kvtest::Exec(db(), sql, valores));
}

void BaseDePrueba::Casilla(int casilla, const QString& valor, const QString& ruc)
{
    // The box number is stored as text padded to three digits: 7 becomes "007".
    Ejecuta(QStringLiteral("INSERT INTO DET (tip_doc_d, DOC_ID_D, periodo, Formulario, Semana, CASILLA, I_VALOR, "
                           "idcasilla, estado, cNumero) VALUES (6, ?, '2012', '0744', 0, ?, ?, '01', 0, '000000')"),
            {ruc, QStringLiteral("%1").arg(casilla, 3, 10, QLatin1Char('0')), valor});
}

void BaseDePrueba::Detalle(const QString& tabla, const QString& campo, int casilla, const QVariant& importe,
                           const QString& ruc)
{
    // Counts the rows so that each gets key values of its own.
    ++filas_;
    QStringList columnas = {QStringLiteral("tip_doc_d"), QStringLiteral("doc_id_d"), QStringLiteral("periodo"),
                            QStringLiteral("formulario"), QStringLiteral("casilla"), campo};
    QVariantList valores = {6, ruc, QStringLiteral("2012"), QStringLiteral("0744"),
                            QStringLiteral("%1").arg(casilla, 3, 10, QLatin1Char('0')), importe};
    const QList<db::FieldDef> campos = db().tableDefs().fields(tabla);
    for (const QString& clave : db().tableDefs().primaryKey(tabla)) {
        // Key columns already given keep their value; the others are filled in below by type.
        if (columnas.contains(clave, Qt::CaseInsensitive))
            continue;
        for (const db::FieldDef& f : campos) {
            if (f.name.compare(clave, Qt::CaseInsensitive) != 0)
                continue;
            columnas << f.name;
            // With filas_ at 3, a date key is 2012-01-04, a text key "3" and another type the
            // number 3.
            if (f.type == db::FieldType::Date)
                valores << QDate(2012, 1, 1).addDays(filas_);
            else if (f.type == db::FieldType::Text)
                valores << QString::number(filas_);
            else
                valores << filas_;
        }
    }
    QStringList marcas;
    for (int i = 0; i < columnas.size(); ++i)
        marcas << QStringLiteral("?");
    Ejecuta(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabla, columnas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
            valores);
}
