#include "installer/Instalador.h"

#include "installer/CadenaVacia.h"
#include "installer/CatalogoEnvio.h"
#include "installer/DefinicionTabla.h"
#include "installer/Parametros.h"
#include "installer/TablasModulo.h"
#include "platform/db/OneSave.h"
#include "platform/hostconfig/HostConfig.h"
#include "platform/runtime/Formulario.h"
#include "platform/runtime/MessageService.h"
#include "platform/runtime/SafeFile.h"
#include "platform/runtime/Strings.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>

namespace {

const QString sFormulario = QString::fromLatin1(kFormulario);
const QString kTitulo = QStringLiteral("Mensaje");

bool esSeparador(QChar c) { return c == QLatin1Char('/') || c == QLatin1Char('\\'); }

// A statement as its failure names it: its text, followed by the values bound to it (the row it writes).
QString Nombra(const QString& sql, const QVariantList& valores)
{
    if (valores.isEmpty())
        return sql;
    QStringList textos;
    for (const QVariant& v : valores) {
        const bool numero = v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Double;
        textos << (numero ? v.toString() : QLatin1Char('\'') + v.toString() + QLatin1Char('\''));
    }
    return sql + QStringLiteral(" con (") + textos.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// The box of a refused statement: its number and description, then the statement, so that each one refused is
// told apart from the others (a database replaced during the run refuses every statement with the same error).
QString TextoError(const db::DbError& e, const QString& sentencia)
{
    return QStringLiteral("Error Número : %1\n%2\nSentencia: %3").arg(e.number).arg(e.description, sentencia);
}

} // namespace

Instalador::Instalador(QString iniPath)
    : iniPath_(std::move(iniPath)), avisos_([](const QString& texto) { std::fprintf(stderr, "%s\n", qUtf8Printable(texto)); })
{
}

void Instalador::usaBaseDatos(std::unique_ptr<db::Database> db, const QString& rutaSistema)
{
    dbDatos_ = std::move(db);
    sRutaSistema_ = rutaSistema;
}

int Instalador::InicioInstalador()
{
    try {
        if (iniPath_.isEmpty())
            iniPath_ = hostcfg::IniPath();
        // An INI that cannot be read, is not there or has no [Options] is named with what is wrong.
        if (const QString rechazo = hostcfg::IniWithoutOptions(iniPath_); !rechazo.isEmpty()) {
            rt::MsgBox(rechazo, rt::MsgButtons::Ok, rt::MsgIcon::Critical, kTitulo);
            return Terminado;
        }
        QString ruta = hostcfg::ReadOption(iniPath_, hostcfg::key::SysPath);
        if (rt::Trim(ruta).isEmpty()) {
            rt::MsgBox(QStringLiteral("Debe instalar primero el XDV "), rt::MsgButtons::Ok, rt::MsgIcon::Information,
                       kTitulo);
            return Terminado;
        }
        if (ruta.size() >= 2 && esSeparador(ruta.at(ruta.size() - 1)) && esSeparador(ruta.at(ruta.size() - 2)))
            ruta.chop(1);
        sRutaSistema_ = ruta;

        ConectaBaseDatos(sRutaSistema_);
        InstalaModulo();
        ConectaBaseDatos(sRutaSistema_);
        dbDatos_.reset();
        return fallidas_ > 0 ? ConErrores : Correcto;
    } catch (const FinPrograma& fin) {
        dbDatos_.reset();
        return fin.salida;
    }
}

void Instalador::ConectaBaseDatos(const QString& rutaSistema)
{
    const QString iniPath = iniPath_.isEmpty() ? hostcfg::IniPath() : iniPath_;
    const QString dbName = hostcfg::ReadOption(iniPath, hostcfg::key::DBName);

    dbDatos_.reset();
    auto conexion = hostcfg::Connect(iniPath, rutaSistema + dbName, hostcfg::WorkgroupFile(rutaSistema));
    if (conexion.ok()) {
        dbDatos_ = conexion.take();
        return;
    }
    rt::MsgBox(hostcfg::ConnectionMessage(conexion.error(), QStringLiteral("- La Base de datos esta bloqueda")),
               rt::MsgButtons::Ok, rt::MsgIcon::None, QStringLiteral("Error de Conección"));
    throw FinPrograma{Terminado};
}

void Instalador::InstalaModulo()
{
    {
        // One save in the user's eyes: the log is emptied once, at its end, failed or not.
        const db::OneSave instalacion(*dbDatos_);
        BorraTemporales();
        CreaTablas();
        for (const QString& tabla : TablasCadenaVacia()) {
            if (!renovadas_.contains(tabla))
                PermiteCadenaVacia(tabla);
        }
        CargaDatosModulo();
    }
    dbDatos_.reset();
}

void Instalador::BorraTemporales()
{
    // Each work table found is dropped and made again, with its grants, in one transaction: another program
    // never finds it missing or without its grants, and a failure leaves the table as it was. One not found is
    // made in its turn with the rest.
    renovadas_.clear();
    db::TableDefs& defs = dbDatos_->tableDefs();
    for (const QString& tabla : TablasTemporalesBorradas()) {
        db::Transaction tx(*dbDatos_);
        db::DbError e = tx.beginError();
        if (e.ok() && !ExisteTabla(tabla))
            continue;
        if (e.ok())
            e = defs.dropTable(tabla);
        const TablaModulo* t = BuscaTablaModulo(tabla);
        if (e.ok() && t)
            e = defs.createTable(DefinicionTabla(*t, true));
        if (e.ok())
            e = tx.commit();
        if (!e.ok()) {
            tx.rollback();
            TrataError(e, tabla, QStringLiteral("renovación de la tabla %1 (DROP TABLE y CREATE TABLE)").arg(tabla));
            continue;
        }
        renovadas_ << tabla;
    }
}

bool Instalador::ExisteTabla(const QString& nombre)
{
    const QStringList tablas = dbDatos_->tableDefs().tableNames();
    for (const QString& t : tablas) {
        if (t.toUpper() == nombre)
            return true;
    }
    return false;
}

void Instalador::EjecutaSentencia(const QString& sql, const QVariantList& valores)
{
    const db::DbError e = dbDatos_->execute(sql, valores);
    if (e.ok())
        return;
    static const QRegularExpression creacion(QStringLiteral("^\\s*CREATE\\s+TABLE\\s+\\[?([A-Za-z0-9_]+)"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = creacion.match(sql);
    TrataError(e, m.hasMatch() ? m.captured(1) : sql, Nombra(sql, valores));
}

void Instalador::TrataError(const db::DbError& e, const QString& tabla, const QString& sentencia)
{
    switch (e.number) {
    case db::jet::TableExists:
        // The table is kept as it stands; nothing to ask.
        avisos_(QStringLiteral("La tabla %1 ya existe; se conserva como está.").arg(tabla));
        return;
    case db::jet::PrimaryKeyExists:
        return;
    default:
        ++fallidas_;
        rt::MsgBox(TextoError(e, sentencia), rt::MsgButtons::Ok, rt::MsgIcon::Critical,
                   QStringLiteral("Error al Ejecutar Sentencia SQL"));
    }
}

void Instalador::ErrorNoControlado(const db::DbError& e, const QString& sentencia)
{
    Termina(QStringLiteral("Error %1: %2\nSentencia: %3").arg(e.number).arg(e.description, sentencia));
}

void Instalador::Termina(const QString& texto)
{
    rt::MsgBox(texto, rt::MsgButtons::Ok, rt::MsgIcon::Critical, QStringLiteral("TAB744"));
    throw FinPrograma{Terminado};
}

void Instalador::CreaTablas()
{
    db::TableDefs& defs = dbDatos_->tableDefs();
    for (const TablaModulo& t : TablasModulo()) {
        const QString nombre = QLatin1String(t.nombre);
        if (renovadas_.contains(nombre))
            continue; // made anew with its rules a moment ago
        if (ExisteTabla(nombre)) {
            // Kept as found; only the field rules are made sure of (a text field refuses "" unless
            // granted, a grant made earlier stays).
            const db::DbError e = defs.applyRules(defs.storedName(nombre), false);
            if (!e.ok())
                TrataError(e, nombre, QStringLiteral("reglas de los campos de la tabla %1").arg(nombre));
            continue;
        }
        // Made with the empty-string grants of its fields: the step that grants them finds nothing left to do,
        // instead of writing the table's rules once a field (each write makes SQLite read the schema anew).
        const db::DbError e = defs.createTable(DefinicionTabla(t, true));
        if (!e.ok())
            TrataError(e, nombre, QStringLiteral("CREATE TABLE %1").arg(nombre));
    }
}

void Instalador::PermiteCadenaVacia(const QString& tabla)
{
    db::TableDefs& defs = dbDatos_->tableDefs();
    const QString guardada = defs.storedName(tabla);
    if (guardada.isEmpty())
        return;
    const QStringList campos = CamposCadenaVacia(tabla);
    if (campos.isEmpty())
        return;
    const QList<db::FieldDef> existentes = defs.fields(guardada);
    for (const QString& campo : campos) {
        const bool hay = std::any_of(existentes.begin(), existentes.end(), [&](const db::FieldDef& f) {
            return f.name.compare(campo, Qt::CaseInsensitive) == 0;
        });
        if (!hay)
            continue;
        // A refusal leaves this field as it was and is reported like any refused statement.
        const db::DbError e = defs.setAllowZeroLength(guardada, campo, true);
        if (!e.ok())
            TrataError(e, tabla, QStringLiteral("cadena vacía permitida en %1.%2").arg(tabla, campo));
    }
}

bool Instalador::HayParametro(const QString& numero, const QString& argumento)
{
    const QString sql = QStringLiteral("SELECT * FROM Param WHERE Numero = ? AND Argumento = ?");
    const db::Result<std::unique_ptr<db::Recordset>> rs = dbDatos_->openRecordset(sql, {numero, argumento});
    if (!rs.ok())
        ErrorNoControlado(rs.error(), Nombra(sql, {numero, argumento}));
    return !(*rs)->Eof();
}

void Instalador::GrabaParametro(const QString& numero, const QString& argumento, const QString& funcion,
                                const QString& correlParam)
{
    if (HayParametro(numero, argumento)) {
        EjecutaSentencia(QStringLiteral("UPDATE Param SET Funcion = ?, Correl_Param = ? WHERE Numero = ? AND Argumento = ?"),
                         {funcion, correlParam, numero, argumento});
    } else {
        EjecutaSentencia(QStringLiteral("INSERT INTO Param VALUES (?, ?, ?, ?)"), {numero, argumento, funcion, correlParam});
    }
}

void Instalador::ActualizaParametro(const QString& numero, const QString& argumento, const QString& funcion,
                                    const QString& correlParam)
{
    if (HayParametro(numero, argumento)) {
        EjecutaSentencia(QStringLiteral("UPDATE Param SET Funcion = ?, Correl_Param = ? WHERE Numero = ? AND Argumento = ?"),
                         {funcion, correlParam, numero, argumento});
    }
}

void Instalador::GrabaFilasParametro()
{
    // Each row is looked for and written under one write lock, so that installers run at once never both
    // find a row missing and both add it.
    db::Transaction tx(*dbDatos_);
    if (!tx.beginError().ok())
        ErrorNoControlado(tx.beginError(), QStringLiteral("BEGIN (filas de Param)"));
    for (const FilaParametro& p : FilasParametro()) {
        const QString numero = QString::fromUtf8(p.numero);
        const QString argumento = QString::fromUtf8(p.argumento);
        const QString funcion = QString::fromUtf8(p.funcion);
        const QString correl = QString::fromUtf8(p.correlParam);
        if (p.soloActualiza)
            ActualizaParametro(numero, argumento, funcion, correl);
        else
            GrabaParametro(numero, argumento, funcion, correl);
    }
    const db::DbError e = tx.commit();
    if (!e.ok())
        TrataError(e, QStringLiteral("Param"), QStringLiteral("COMMIT (filas de Param)"));
}

void Instalador::CargaDatosModulo()
{
    GrabaFilasParametro();
    {
        db::Transaction tx(*dbDatos_); // each code's row replaced under one write lock, as the parameters
        if (!tx.beginError().ok())
            ErrorNoControlado(tx.beginError(), QStringLiteral("BEGIN (filas de reportes)"));
        for (const CodigoReporte& r : CodigosReporte()) {
            const QString codigo = QString::fromUtf8(r.codrep);
            EjecutaSentencia(QStringLiteral("DELETE FROM reportes WHERE codrep = ?"), {codigo});
            EjecutaSentencia(QStringLiteral("INSERT INTO reportes VALUES (?, ?, ?)"),
                             {codigo, QString::fromUtf8(r.descripcion), r.tipo});
        }
        const db::DbError e = tx.commit();
        if (!e.ok())
            TrataError(e, QStringLiteral("reportes"), QStringLiteral("COMMIT (filas de reportes)"));
    }
    CargaCatalogoEnvio();
}

bool Instalador::ExisteEnvio(const QString& tablaO)
{
    const QString sql = QStringLiteral("SELECT * FROM envio_t WHERE formulario = ? AND tabla_o = ?");
    const db::Result<std::unique_ptr<db::Recordset>> rs = dbDatos_->openRecordset(sql, {sFormulario, tablaO});
    if (!rs.ok())
        ErrorNoControlado(rs.error(), Nombra(sql, {sFormulario, tablaO})); // an open transaction rolls back
    return !(*rs)->Eof();
}

void Instalador::CargaCatalogoEnvio()
{
    // The whole file is read and checked first; the form's rows are then replaced in one
    // transaction, so a bad or missing file leaves the catalogue as it was.
    const QString ruta = hostcfg::JoinPath(hostcfg::JoinPath(sRutaSistema_, hostcfg::kLoadFolder), QStringLiteral("env744.txt"));
    const QString intacto = QStringLiteral(" El catálogo de envío queda como estaba.");
    // Only a regular file of a sane size: a FIFO or a link to a device would hang or exhaust the run.
    QByteArray contenido;
    switch (rt::ReadRegularFile(ruta, kMaxArchivoEnvio, &contenido)) {
    case rt::FileRead::Ok:
        break;
    case rt::FileRead::NotRegular:
        Termina(QStringLiteral("El archivo %1 no es un archivo común.").arg(ruta) + intacto);
    case rt::FileRead::TooLarge:
        Termina(QStringLiteral("El archivo %1 pasa de %2 bytes.").arg(ruta).arg(kMaxArchivoEnvio) + intacto);
    case rt::FileRead::Missing:
    case rt::FileRead::Failed:
        Termina(QStringLiteral("No se puede abrir el archivo %1.").arg(ruta) + intacto);
    }
    const rt::Result<QList<FilaEnvio>> lectura = LeeCatalogoEnvio(contenido, ruta);
    if (!lectura.ok())
        Termina(lectura.reason() + intacto);

    db::Transaction tx(*dbDatos_);
    if (!tx.beginError().ok())
        ErrorNoControlado(tx.beginError(), QStringLiteral("BEGIN (catálogo de envío)"));

    auto falla = [&](const db::DbError& e, const QString& sentencia) {
        tx.rollback();
        ++fallidas_;
        rt::MsgBox(TextoError(e, sentencia), rt::MsgButtons::Ok, rt::MsgIcon::Critical,
                   QStringLiteral("Error al Ejecutar Sentencia SQL"));
        Termina(QStringLiteral("No se pudo cargar el catálogo de envío.") + intacto);
    };
    // Runs one statement of the load; a refusal ends it.
    auto ejecuta = [&](const QString& sql, const QVariantList& valores) {
        const db::DbError e = dbDatos_->execute(sql, valores);
        if (!e.ok())
            falla(e, Nombra(sql, valores));
    };

    ejecuta(QStringLiteral("DELETE FROM envio_t WHERE formulario = ?"), {sFormulario});
    for (const FilaEnvio& f : lectura.value()) {
        if (ExisteEnvio(f.tablaO)) {
            ejecuta(QStringLiteral("UPDATE envio_t SET tabla_d = ?, tabla_ext = ?, indice = ?, obliga = ?, c_tip_doc_d = ?, "
                                   "c_doc_id_d = ?, c_Formulario = ?, c_periodo = ?, c_estado = ?, c_envio = ?, c_semana = ? "
                                   "WHERE formulario = ? AND tabla_o = ?"),
                    {f.tablaD, f.tablaExt, f.indice, f.obliga, f.cTipDocD, f.cDocIdD, f.cFormulario, f.cPeriodo, f.cEstado,
                     f.cEnvio, f.cSemana, sFormulario, f.tablaO});
        } else {
            ejecuta(QStringLiteral("INSERT INTO envio_t VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {sFormulario, f.tablaO, f.tablaD, f.tablaExt, f.indice, f.obliga, f.cTipDocD, f.cDocIdD,
                     f.cFormulario, f.cPeriodo, f.cEstado, f.cEnvio, f.cSemana});
        }
    }
    const db::DbError e = tx.commit();
    if (!e.ok())
        falla(e, QStringLiteral("COMMIT (catálogo de envío)"));
}
