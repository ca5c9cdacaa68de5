// Record control code, user type, numbered messages and spool allocation.
#include "shell/ModGen.h"

#include "platform/db/Database.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Strings.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

// Windows-1252 code of a character; characters outside the code page count as "?".
int codigoAnsi(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    static const char16_t kAltos[32] = {
        0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
        0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};
    for (int i = 0; i < 32; ++i)
        if (kAltos[i] != 0 && kAltos[i] == u)
            return 0x80 + i;
    return '?';
}

// The text of a field's value as the control code reads it.
QString textoCampo(const QVariant& valor)
{
    if (!valor.isValid() || valor.isNull())
        return QString();
    switch (valor.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::SChar:
    case QMetaType::Long:
    case QMetaType::ULong:
        return rt::Trim(rt::Str(rt::Decimal(valor.toLongLong())));
    case QMetaType::Double:
    case QMetaType::Float:
        return rt::Trim(rt::Str(rt::Decimal::fromDouble(valor.toDouble())));
    case QMetaType::QDate:
        return valor.toDate().toString(QStringLiteral("yyyyMMdd"));
    case QMetaType::QDateTime:
        return valor.toDateTime().date().toString(QStringLiteral("yyyyMMdd"));
    case QMetaType::QString:
        return rt::Trim(valor.toString());
    default:
        return QString();
    }
}

// Digits with an optional sign and one decimal point.
bool esNumeroControl(const QString& t, rt::Decimal* valor)
{
    static const QRegularExpression patron(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    if (!patron.match(t).hasMatch())
        return false;
    QString limpio = t;
    if (limpio.startsWith(QLatin1Char('+')))
        limpio.remove(0, 1);
    if (limpio.endsWith(QLatin1Char('.')))
        limpio.chop(1);
    if (limpio.startsWith(QLatin1Char('.')))
        limpio.prepend(QLatin1Char('0'));
    else if (limpio.startsWith(QLatin1String("-.")))
        limpio.insert(1, QLatin1Char('0'));
    bool ok = false;
    *valor = rt::Decimal::parse(limpio, &ok);
    return ok;
}

QString tresDigitos(qint64 n)
{
    if (n < 0)
        n = -n;
    return QStringLiteral("%1").arg(n % 1000, 3, 10, QLatin1Char('0'));
}

} // namespace

QString NumeroControlRegistro(const QVariantList& valores, int iCampos)
{
    rt::Decimal s1;
    const int total = int(valores.size());
    for (int i = 0; i < iCampos && i < total; ++i) {
        rt::Decimal v;
        if (esNumeroControl(textoCampo(valores[i]), &v))
            s1 += v;
    }
    // Products and sums in 64 bits: long texts cannot overflow.
    qint64 s2 = 0;
    for (int i = std::max(iCampos, 0); i < total - 1; ++i) {
        const QString t = textoCampo(valores[i]);
        for (int j = 0; j < t.size(); ++j)
            s2 += qint64(j + 1) * codigoAnsi(t[j]);
    }
    const rt::Decimal redondeado = s1.round(0).abs();
    const qint64 entero = (redondeado - (redondeado / rt::Decimal(1000)).truncate() * rt::Decimal(1000)).toInt64();
    return tresDigitos(entero) + tresDigitos(s2);
}

QString NumeroControlRegistro(const db::Recordset& rs, int iCampos)
{
    QVariantList valores;
    const int n = rs.FieldCount();
    valores.reserve(n);
    for (int i = 0; i < n; ++i)
        valores.append(rs.Fields(i));
    return NumeroControlRegistro(valores, iCampos);
}

QString TipoUsuario()
{
    if (!dbBase)
        return QStringLiteral("1");
    db::DbError error;
    const QVariant tipo = dbBase->scalar(QStringLiteral("SELECT Tipo FROM CLAVES WHERE Usuario = ?"), {sSysUser}, &error);
    if (!error.ok() || tipo.isNull())
        return QStringLiteral("1");
    const QString texto = tipo.typeId() == QMetaType::QString ? tipo.toString() : textoCampo(tipo);
    return texto.isEmpty() ? QStringLiteral("1") : texto;
}

QString DescripcionError(int iNumero)
{
    if (!dbBase)
        return QString();
    const QString codigo = rt::Format(iNumero, QStringLiteral("0000"));
    const QVariant texto = dbBase->scalar(QStringLiteral("SELECT DescError FROM ERROR WHERE CodError = ?"), {codigo});
    return texto.isNull() ? QString() : texto.toString();
}

namespace {

bool leeEntero(const QVariant& valor, qint64* numero)
{
    if (valor.isNull()) {
        *numero = 0;
        return true;
    }
    const QString texto = rt::Trim(valor.toString());
    static const QRegularExpression digitos(QStringLiteral("^\\d+$"));
    if (!digitos.match(texto).hasMatch())
        return false;
    *numero = texto.toLongLong();
    return true;
}

} // namespace

QString AsignaArchivoSpool(const QString& sCodRep, int iTipDoc, const QString& sNumDoc, db::DbError* error)
{
    auto falla = [&](const db::DbError& e) {
        if (error)
            *error = e;
        return QString();
    };
    if (error)
        *error = db::DbError();
    if (!dbBase)
        return falla(db::DbError::make(db::jet::Generic, QStringLiteral("la base de datos no está abierta")));

    // Both numbers and the new row in one immediate transaction: a second program waits for it.
    db::Transaction transaccion(*dbBase);
    if (!transaccion.beginError().ok())
        return falla(transaccion.beginError());

    db::DbError e;
    const QVariant maxSecuencia = dbBase->scalar(
        QStringLiteral("SELECT max(Secuencia) AS SecTipo FROM SPOOL WHERE CodRep = ?"), {sCodRep}, &e);
    if (!e.ok())
        return falla(e);
    const QVariant maxArchivo = dbBase->scalar(QStringLiteral("SELECT max(substr(Archivo, 1, 8)) AS SecRep FROM SPOOL"), {}, &e);
    if (!e.ok())
        return falla(e);
    qint64 a = 0, b = 0;
    if (!leeEntero(maxSecuencia, &a) || !leeEntero(maxArchivo, &b))
        return falla(db::DbError::make(db::jet::TypeConversion, QStringLiteral("SPOOL")));

    // The file is created exclusively; a name whose file is already there is skipped.
    const QDir carpeta(sRutaRpt);
    QString nombre;
    QString ruta;
    for (int intento = 0; intento < 1000; ++intento) {
        ++b;
        nombre = rt::Format(b, QStringLiteral("00000000")) + QStringLiteral(".PRN");
        ruta = carpeta.filePath(nombre);
        QFile archivo(ruta);
        if (archivo.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            break;
        if (!archivo.exists())
            return falla(db::DbError::make(db::jet::Generic, QStringLiteral("no se pudo crear ") + ruta));
        nombre.clear();
    }
    if (nombre.isEmpty())
        return falla(db::DbError::make(db::jet::Generic, QStringLiteral("no se pudo crear el archivo de reporte")));

    e = dbBase->execute(QStringLiteral("INSERT INTO SPOOL (CodRep, Secuencia, Archivo, Fecha, Usuario, tip_doc_d, DOC_ID_D) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                        {sCodRep, rt::Format(a + 1, QStringLiteral("000000")), nombre, QDateTime::currentDateTime(),
                         sSysUser, iTipDoc, sNumDoc});
    if (e.ok())
        e = transaccion.commit();
    if (!e.ok()) {
        QFile::remove(ruta);
        return falla(e);
    }
    return nombre;
}
