#include "BaseShell.h"

#include "shell/CodigoControl.h"

#include <QDir>
#include <QFile>

namespace {
QVariantList ejemploDet()
{
    return {6, QStringLiteral("12345678901"), QStringLiteral("2012"), QStringLiteral("0744"), 0,
            QStringLiteral("100"), QStringLiteral("1500"), QStringLiteral("01"), 0, QStringLiteral("999999")};
}
} // namespace

TEST(NumeroControlRegistro, WorkedExampleAndValueKinds)
{
    EXPECT_EQ(NumeroControlRegistro(ejemploDet(), 6), QStringLiteral("763685"));

    // A key field that is not a number adds 0; Null adds nothing; n + 1 fields leave s2 empty.
    EXPECT_EQ(NumeroControlRegistro(QVariantList{QStringLiteral("ABC"), 7, QVariant(), QStringLiteral("x")}, 3),
              QStringLiteral("007000"));
    // Reals: 12.5 reads "12.5" (sum 13 after rounding); a date reads yyyymmdd.
    EXPECT_EQ(NumeroControlRegistro(QVariantList{12.5, QDate(2012, 1, 2), QString()}, 1), QStringLiteral("013")
                                                                                              + QStringLiteral("%1").arg((1 * '2' + 2 * '0' + 3 * '1' + 4 * '2' + 5 * '0' + 6 * '1' + 7 * '0' + 8 * '2') % 1000, 3, 10, QLatin1Char('0')));
    // A number below one reads ".041": position 1 is the point.
    EXPECT_EQ(NumeroControlRegistro(QVariantList{0, 0.041, QString()}, 1).right(3),
              QStringLiteral("%1").arg(1 * '.' + 2 * '0' + 3 * '4' + 4 * '1', 3, 10, QLatin1Char('0')));
    // Text fields are trimmed; Booleans read as empty.
    EXPECT_EQ(NumeroControlRegistro(QVariantList{0, QStringLiteral("  A  "), true, QString()}, 1),
              QStringLiteral("000065"));
}

TEST(NumeroControlRegistro, LongTextsDoNotOverflow)
{
    // 300 characters "ñ" (code 241): products reach 300 × 241, beyond 16 bits.
    const QString largo(300, QChar(0xF1));
    qint64 s2 = 0;
    for (int j = 1; j <= 300; ++j)
        s2 += qint64(j) * 241;
    EXPECT_EQ(NumeroControlRegistro(QVariantList{0, largo, QString()}, 1),
              QStringLiteral("000") + QStringLiteral("%1").arg(s2 % 1000, 3, 10, QLatin1Char('0')));
    // Characters outside the code page count as "?"; the euro sign has its code 128.
    EXPECT_EQ(NumeroControlRegistro(QVariantList{0, QString(QChar(0x20AC)), QString()}, 1), QStringLiteral("000128"));
}

TEST(NumeroControlRegistro, DigitsPastTheSixthDecimalAreDropped)
{
    // Dropped, not rounded: a key of 2.4999995 stays below 2.5, so its unit is 2, as in the bulk code.
    const QVariantList fila{QStringLiteral("2.4999995"), QString()};
    EXPECT_EQ(NumeroControlRegistro(fila, 1), QStringLiteral("002000"));
    EXPECT_EQ(CodigoControl({}, 1).codigo(fila.mid(0, 1)), NumeroControlRegistro(fila, 1));
}

class ControlRegistro : public BaseShell {};

TEST_F(ControlRegistro, OverARecordsetRow)
{
    sql(QStringLiteral("INSERT INTO DET VALUES (6, '12345678901', '2012', '0744', 0, '100', '1500', '01', 0, NULL)"));
    sql(QStringLiteral("INSERT INTO DET VALUES (6, '12345678901', '2012', '0744', 0, '101', '1600', '01', 0, NULL)"));
    auto rs = estado.dbBase->openRecordset(QStringLiteral("SELECT * FROM DET ORDER BY CASILLA")).take();
    ASSERT_TRUE(rs && !rs->Eof());
    EXPECT_EQ(NumeroControlRegistro(*rs, 6), QStringLiteral("763685"));
    // The current row is what counts.
    rs->MoveNext();
    ASSERT_FALSE(rs->Eof());
    EXPECT_NE(NumeroControlRegistro(*rs, 6), QStringLiteral("763685"));
}

TEST_F(ControlRegistro, TipoUsuario)
{
    EXPECT_EQ(TipoUsuario(estado.dbBase.get(), estado.sSysUser).value(), QStringLiteral("1")); // no row
    sql(QStringLiteral("INSERT INTO CLAVES VALUES ('ADMIN', '0')"));
    EXPECT_EQ(TipoUsuario(estado.dbBase.get(), estado.sSysUser).value(), QStringLiteral("0"));
    estado.sSysUser = QStringLiteral("O'BRIEN");
    sql(QStringLiteral("INSERT INTO CLAVES VALUES (?, '')"), {estado.sSysUser});
    EXPECT_EQ(TipoUsuario(estado.dbBase.get(), estado.sSysUser).value(), QStringLiteral("1")); // empty Tipo restricts; a quote in the name is data
}

TEST_F(ControlRegistro, DescripcionError)
{
    sql(QStringLiteral("INSERT INTO ERROR VALUES ('0007', 'Siete')"));
    EXPECT_EQ(DescripcionError(estado.dbBase.get(), 7).value(), QStringLiteral("Siete"));
    EXPECT_EQ(DescripcionError(estado.dbBase.get(), 9).value(), QString());
}

TEST_F(ControlRegistro, SpoolAllocation)
{
    estado.sRutaRpt = base.dir.filePath(QStringLiteral("RPT"));
    ASSERT_TRUE(QDir().mkpath(estado.sRutaRpt));

    EXPECT_EQ(AsignaArchivoSpool(ContextoDe(estado), QStringLiteral("RP0026"), 6, QStringLiteral("10123456781")).value(), QStringLiteral("00000001.PRN"));
    auto rs = estado.dbBase->openRecordset(QStringLiteral("SELECT CodRep, Secuencia, Archivo, Usuario, tip_doc_d, DOC_ID_D FROM SPOOL")).take();
    ASSERT_TRUE(rs && !rs->Eof());
    EXPECT_EQ(rs->Fields(1).toString(), QStringLiteral("000001"));
    EXPECT_EQ(rs->Fields(3).toString(), QStringLiteral("ADMIN"));
    EXPECT_EQ(rs->Fields(4).toInt(), 6);
    EXPECT_TRUE(QFile::exists(QDir(estado.sRutaRpt).filePath(QStringLiteral("00000001.PRN"))));

    // Highest file 41 under another code, highest sequence 3 of RP0026.
    sql(QStringLiteral("DELETE FROM SPOOL"));
    sql(QStringLiteral("INSERT INTO SPOOL VALUES ('RP0027', '000009', '00000041.PRN', NULL, 'ADMIN', 6, 'x')"));
    sql(QStringLiteral("INSERT INTO SPOOL VALUES ('RP0026', '000003', '00000007.PRN', NULL, 'ADMIN', 6, 'x')"));
    EXPECT_EQ(AsignaArchivoSpool(ContextoDe(estado), QStringLiteral("RP0026"), 6, QStringLiteral("x")).value(), QStringLiteral("00000042.PRN"));
    EXPECT_EQ(estado.dbBase->scalar(QStringLiteral("SELECT Secuencia FROM SPOOL WHERE Archivo = '00000042.PRN'")).value().toString(),
              QStringLiteral("000004"));

    // A file left in the folder under the next name is never reused.
    QFile resto(QDir(estado.sRutaRpt).filePath(QStringLiteral("00000043.PRN")));
    ASSERT_TRUE(resto.open(QIODevice::WriteOnly));
    resto.write("ajeno");
    resto.close();
    EXPECT_EQ(AsignaArchivoSpool(ContextoDe(estado), QStringLiteral("RP0026"), 6, QStringLiteral("x")).value(), QStringLiteral("00000044.PRN"));
    ASSERT_TRUE(resto.open(QIODevice::ReadOnly));
    EXPECT_EQ(resto.readAll(), QByteArray("ajeno"));
}

TEST_F(ControlRegistro, SpoolAllocationFailuresLeaveNoRow)
{
    estado.sRutaRpt = base.dir.filePath(QStringLiteral("no-existe"));
    EXPECT_FALSE(AsignaArchivoSpool(ContextoDe(estado), QStringLiteral("RP0026"), 6, QStringLiteral("x")).ok());
    EXPECT_EQ(estado.dbBase->scalar(QStringLiteral("SELECT count(*) FROM SPOOL")).value().toInt(), 0);

    estado.sRutaRpt = base.dir.path();
    // A row of a form the allocation never writes (a Secuencia that is no six-digit number) is left out of the
    // numbering, neither stopping it nor restarting it.
    sql(QStringLiteral("INSERT INTO SPOOL VALUES ('RP0026', 'ABC', '00000001.PRN', NULL, 'ADMIN', 6, 'x')"));
    const Lectura<QString> asignado = AsignaArchivoSpool(ContextoDe(estado), QStringLiteral("RP0026"), 6, QStringLiteral("x"));
    ASSERT_TRUE(asignado.ok());
    EXPECT_FALSE(asignado->isEmpty());
    EXPECT_EQ(estado.dbBase->scalar(QStringLiteral("SELECT count(*) FROM SPOOL")).value().toInt(), 2);
}
