/*
 * Gives printing tests a ready database, environment and declarant, and turns a set of print
 * options into spool bytes they can compare. SetUp loads the code rows and then points entorno at
 * the database, the report folder and the fixture's own fields. A test adds the boxes it needs
 * with Casilla or DeclaracionCompleta and then calls Spool, which loads the boxes afresh and
 * prints them into memory. Lineas cuts those bytes into lines, while Registrados looks at jobs
 * that left rows and files behind.
 */
#pragma once

// A scratch host database with the host tables and the module's tables (tests/support), a few
// parameter rows, a spool folder and the print environment over them; scripted message boxes.

#include "printing/ConsultasImpresion.h"
#include "printing/DeclaracionMuestra.h"
#include "printing/EntornoImpresion.h"
#include "printing/ImpRep.h"
#include "printing/LectorSpool.h"
#include "printing/TrabajoImpresion.h"

#include "declaration/model/Casillas.h"

#include "support/Database.h"
#include "support/Host.h"
#include "support/Messages.h"
#include "support/DeclaranteDemo.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

class BaseImpresion : public ::testing::Test {
public:
    // Every spool line ends in CRLF, so splitting leaves an empty piece after the last one, which
    // is dropped: "a\r\nb\r\n" gives a and b. Empty input gives an empty list, and a last line
    // without its CRLF is kept.
    static QStringList Lineas(const QByteArray& datos)
    {
        QStringList l = QString::fromUtf8(datos).split(QStringLiteral("\r\n"));
        if (!l.isEmpty() && l.last().isEmpty())
            l.removeLast();
        return l;
    }

protected:
    void SetUp() override
    {
        // Stops SetUp when the database could not be made, before anything below uses it.
        ASSERT_TRUE(base);
        Parametros();
        QDir(dir.path()).mkpath(QStringLiteral("RPT"));
        entorno.db = &base.db();
        entorno.sRutaRpt = dir.path() + QStringLiteral("/RPT");
        entorno.sSysUser = QStringLiteral("ANA");
        // Both functions capture this and look at the field when they are called, so a test can
        // change tipoUsuario or uit after SetUp and the environment follows.
        entorno.tipoUsuario = [this] { return db::Result<QString>(tipoUsuario); };
        entorno.uitDelEjercicio = [this]() -> db::Result<rt::Decimal> {
            // A test that empties uit gets the error of a missing row, as if the year had no value
            // in the table.
            if (!uit)
                return db::DbError::make(db::jet::NoCurrentRecord, QStringLiteral("PARAM 404, ejercicio 2012"));
            return *uit;
        };
        entorno.excedeCasilla = casillas::ExcedeCasilla;
        declaracion.ruc = kRuc;
        declaracion.razonSocial = QStringLiteral("QUISPE MAMANI ROSA ELENA");
    }

    // The ASSERT leaves only this helper. A failed statement marks the test as failed, but the
    // caller goes on with its next line.
    void Ejecuta(const QString& sql, const QVariantList& valores = {}) { ASSERT_TRUE(kvtest::Exec(base.db(), sql, valores)); }
    void Param(const char* numero, const char* argumento, const QString& funcion)
    {
        Ejecuta(QStringLiteral("INSERT INTO PARAM (Numero, Argumento, Funcion, Correl_Param) VALUES (?, ?, ?, '000')"),
                {QString::fromLatin1(numero), QString::fromLatin1(argumento), funcion});
    }
    // Code lists the pages and listings look up.
    void Parametros()
    {
        // Builds a fixed-width row: the long name in 31 columns, the short one in the next 11,
        // then the tail. leftJustified pads but does not cut, so a long name over 31 characters
        // would push the short one out of place; the first two names fill the 31 exactly.
        auto doc = [](const char* largo, const char* corto) {
            return QString::fromUtf8(largo).leftJustified(31) + QString::fromUtf8(corto).leftJustified(11) + QStringLiteral("   11");
        };
        Param("044", "1", doc("DOCUMENTO NACIONAL DE IDENTIDAD", "DNI"));
        Param("044", "6", doc("REGISTRO UNICO DE CONTRIBUYENTE", "RUC"));
        Param("044", "99", doc("SIN DOCUMENTO", "S/D"));
        Param("004", "02", QStringLiteral("BANCO ANDINO DEL SUR").leftJustified(36) + QStringLiteral(" B. ANDINO   15 1 2"));
        Param("979", "07", QStringLiteral("CONTADOR"));
        Param("976", "9249", QStringLiteral("ESTADOS UNIDOS DE AMERICA"));
        Param("833", "1", QStringLiteral("LEY"));
        Param("233", "01", QStringLiteral("RECIBO POR HONORARIOS"));
        Param("680", "1", QStringLiteral("BOLSA DE VALORES DE LIMA"));
        Param("678", "1", QStringLiteral("DINERO"));
        Param("678", "7", QStringLiteral("OTROS"));
        Param("679", "2", QStringLiteral("DE GARANTIA"));
    }
    void Casilla(int casilla, const QString& valor, const QString& tabla = QStringLiteral("DET"))
    {
        // HDET rows carry a Correl as well, fixed here at '001'. Any other table name falls
        // through to DET.
        if (tabla == QLatin1String("HDET"))
            Ejecuta(QStringLiteral("INSERT INTO HDET (tip_doc_d, DOC_ID_D, periodo, Formulario, Correl, Semana, CASILLA, "
                                   "I_VALOR, estado) VALUES (6, ?, '2012', '0744', '001', 0, ?, ?, 0)"),
                    {kRuc, rt_Format3(casilla), valor});
        else
            Ejecuta(QStringLiteral("INSERT INTO DET (tip_doc_d, DOC_ID_D, periodo, Formulario, Semana, CASILLA, I_VALOR, estado) "
                                   "VALUES (6, ?, '2012', '0744', 0, ?, ?, 0)"),
                    {kRuc, rt_Format3(casilla), valor});
    }
    // The spool files the jobs registered: the SPOOL rows, each naming a file in the report folder.
    int Registrados()
    {
        // Counts the rows and also fails the test for each row whose file is not in the folder, so
        // a matching count alone is not enough.
        const QStringList archivos = kvtest::Column(base.db(), QStringLiteral("SELECT Archivo FROM SPOOL"));
        for (const QString& a : archivos)
            EXPECT_TRUE(QFileInfo::exists(QDir(entorno.sRutaRpt).filePath(a))) << a.toStdString();
        return int(archivos.size());
    }
    // Box numbers are stored as text with leading zeros: 7 becomes "007". A number of four digits
    // or more is left whole.
    static QString rt_Format3(int n) { return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')); }

    // Every box that pages 1 to 3 print, with amounts of both signs and the texts of page 3.
    void DeclaracionCompleta() { ASSERT_TRUE(EscribeDeclaracionDeMuestra(base.db(), kRuc).ok()); }
    // The job written into memory; fails the test on an error.
    QByteArray Spool(const OpcionesImpresion& opciones, int* hojas = nullptr)
    {
        ConsultasImpresion consultas(entorno, declaracion);
        // The boxes are read at this moment, so rows have to be inserted before Spool is called.
        const CasillasImpresion casillas = consultas.CargarCasillas();
        // uit goes in directly here, besides the function in entorno, so emptying it affects both
        // ways of reaching the value.
        ImpRep rep(consultas, casillas, opciones, uit);
        QBuffer b;
        b.open(QIODevice::WriteOnly);
        rep.ImprimeDeclaracion(&b);
        if (hojas)
            *hojas = rep.iNroHojas();
        return b.data();
    }
    kvtest::TableDatabase base;
    // A reference into base, which therefore has to be declared before it: members are built in
    // the order they are declared.
    QTemporaryDir& dir = base.dir; // the spool folder RPT/ and the tests' files
    EntornoImpresion entorno;
    DeclaracionImpresa declaracion;
    // Holds a value by default; reset it to test printing without one.
    std::optional<rt::Decimal> uit = rt::Decimal(3650);
    QString tipoUsuario = QStringLiteral("1");
    kvtest::ScriptedMessages mensajes;
};
