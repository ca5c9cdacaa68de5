// Record control code, user type, numbered messages and spool allocation.
#include "shell/ModGen.h"

#include "shell/CodigoControl.h"

#include "platform/db/Database.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Strings.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

QString NumeroControlRegistro(const QVariantList& valores, int iCampos)
{
    // Fields 0..iCampos-1 are summed by value (the last one too, when iCampos reaches it); the
    // characters of the others count, but the last field's, which holds the code itself.
    const CodigoControl codigo({}, iCampos);
    CodigoControl::Suma suma = codigo.inicio();
    const int total = int(valores.size());
    for (int i = 0; i < total; ++i) {
        if (i < iCampos)
            CodigoControl::sumaNumero(CodigoControl::texto(valores[i]), &suma.s1);
        else if (i < total - 1)
            suma.s2 += CodigoControl::sumaCaracteres(CodigoControl::texto(valores[i]));
    }
    return codigo.termina(suma);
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

QString TipoUsuario(const EstadoAplicacion& estado)
{
    if (!estado.dbBase)
        return QStringLiteral("1");
    db::DbError error;
    const QVariant tipo = estado.dbBase->scalar(QStringLiteral("SELECT Tipo FROM CLAVES WHERE Usuario = ?"), {estado.sSysUser}, &error);
    if (!error.ok() || tipo.isNull())
        return QStringLiteral("1");
    const QString texto = tipo.typeId() == QMetaType::QString ? tipo.toString() : CodigoControl::texto(tipo);
    return texto.isEmpty() ? QStringLiteral("1") : texto;
}

QString DescripcionError(const EstadoAplicacion& estado, int iNumero)
{
    if (!estado.dbBase)
        return QString();
    const QString codigo = rt::Format(iNumero, QStringLiteral("0000"));
    const QVariant texto = estado.dbBase->scalar(QStringLiteral("SELECT DescError FROM ERROR WHERE CodError = ?"), {codigo});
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

QString AsignaArchivoSpool(const EstadoAplicacion& estado, const QString& sCodRep, int iTipDoc, const QString& sNumDoc, db::DbError* error)
{
    auto falla = [&](const db::DbError& e) {
        if (error)
            *error = e;
        return QString();
    };
    if (error)
        *error = db::DbError();
    if (!estado.dbBase)
        return falla(db::DbError::make(db::jet::Generic, QStringLiteral("la base de datos no está abierta")));

    // Both numbers and the new row in one immediate transaction: a second program waits for it.
    db::Transaction transaccion(*estado.dbBase);
    if (!transaccion.beginError().ok())
        return falla(transaccion.beginError());

    db::DbError e;
    const QVariant maxSecuencia = estado.dbBase->scalar(
        QStringLiteral("SELECT max(Secuencia) AS SecTipo FROM SPOOL WHERE CodRep = ?"), {sCodRep}, &e);
    if (!e.ok())
        return falla(e);
    const QVariant maxArchivo = estado.dbBase->scalar(QStringLiteral("SELECT max(substr(Archivo, 1, 8)) AS SecRep FROM SPOOL"), {}, &e);
    if (!e.ok())
        return falla(e);
    qint64 a = 0, b = 0;
    if (!leeEntero(maxSecuencia, &a) || !leeEntero(maxArchivo, &b))
        return falla(db::DbError::make(db::jet::TypeConversion, QStringLiteral("SPOOL")));

    // The file is created exclusively; a name whose file is already there is skipped.
    const QDir carpeta(estado.sRutaRpt);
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

    e = estado.dbBase->execute(QStringLiteral("INSERT INTO SPOOL (CodRep, Secuencia, Archivo, Fecha, Usuario, tip_doc_d, DOC_ID_D) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                        {sCodRep, rt::Format(a + 1, QStringLiteral("000000")), nombre, QDateTime::currentDateTime(),
                         estado.sSysUser, iTipDoc, sNumDoc});
    if (e.ok())
        e = transaccion.commit();
    if (!e.ok()) {
        QFile::remove(ruta);
        return falla(e);
    }
    return nombre;
}
