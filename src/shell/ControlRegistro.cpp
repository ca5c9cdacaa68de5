// Record control code, user type, numbered messages and spool allocation.
#include "shell/ModGen.h"

#include "shell/CodigoControl.h"

#include "platform/db/Database.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Strings.h"
#include "printing/spool/RegistroSpool.h"

#include <QDateTime>

// The column order decides the code, because a value's position alone says how it is summed. With
// five values and iCampos 2, indexes 0 and 1 add to s1, 2 and 3 add their characters to s2, and 4
// is left out; with iCampos 5 or more nothing is left out.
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

// Copies the fields in recordset order and leaves the sum to the overload above, so a query passed
// here must select the code's own field last.
QString NumeroControlRegistro(const db::Recordset& rs, int iCampos)
{
    QVariantList valores;
    const int n = rs.FieldCount();
    valores.reserve(n);
    for (int i = 0; i < n; ++i)
        valores.append(rs.Fields(i));
    return NumeroControlRegistro(valores, iCampos);
}

db::DbError SinConexion()
{
    return db::DbError::make(db::jet::Generic, QStringLiteral("la base de datos no está abierta"));
}

// A failed read comes back as an error, while a null or empty Tipo counts as type "1"; callers can
// therefore tell a database failure from a user without a type.
Lectura<QString> TipoUsuario(db::Database* base, const QString& sUsuario)
{
    if (!base)
        return SinConexion();
    const db::Result<QVariant> leido = base->scalar(QStringLiteral("SELECT Tipo FROM CLAVES WHERE Usuario = ?"), {sUsuario});
    if (!leido.ok())
        return leido.error();
    const QVariant& tipo = *leido;
    if (tipo.isNull())
        return QStringLiteral("1");
    // A Tipo column that is not text goes through the same conversion the control code uses for
    // field values.
    const QString texto = tipo.typeId() == QMetaType::QString ? tipo.toString() : CodigoControl::texto(tipo);
    return texto.isEmpty() ? QStringLiteral("1") : texto;
}

Lectura<QString> DescripcionError(db::Database* base, int iNumero)
{
    if (!base)
        return SinConexion();
    // CodError is matched as zero-padded text: 7 is looked up as "0007".
    const QString codigo = rt::Format(iNumero, QStringLiteral("0000"));
    const db::Result<QVariant> texto = base->scalar(QStringLiteral("SELECT DescError FROM ERROR WHERE CodError = ?"), {codigo});
    if (!texto.ok())
        return texto.error();
    // A null description is a successful read of an empty text, not an error.
    return texto->isNull() ? QString() : texto->toString();
}

Lectura<QString> AsignaArchivoSpool(const ContextoDeclaracion& declaracion, const QString& sCodRep, int iTipDoc, const QString& sNumDoc)
{
    if (!declaracion.db)
        return SinConexion();
    PedidoSpool pedido;
    pedido.carpeta = declaracion.sRutaRpt;
    pedido.codRep = sCodRep;
    pedido.tipDoc = iTipDoc;
    pedido.docId = sNumDoc;
    pedido.usuario = declaracion.sSysUser;
    // The time is taken at this call, so two requests for the same report and document can carry
    // different moments.
    pedido.momento = QDateTime::currentDateTime();
    return RegistraArchivoSpool(*declaracion.db, pedido);
}
