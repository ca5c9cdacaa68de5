// Module version (parameter 856) and the address of the version check.
#include "shell/ModGen.h"

#include "platform/db/Params.h"
#include "platform/db/Database.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Strings.h"
#include "platform/runtime/TestHooks.h"

#include <QUrl>

void IniciaVersion(EstadoAplicacion& estado)
{
    // Both defaults are set before anything can return, so the two fields hold a value even with
    // no database open.
    estado.sVersion = QString::fromLatin1(kVersionPorDefecto);
    estado.sFechaVersion = QString::fromLatin1(kFechaVersionPorDefecto);
    if (!estado.dbBase)
        return;
    const db::Result<std::optional<QString>> leida = db::ReadParam(*estado.dbBase, QStringLiteral("856"), QString::fromLatin1(kFormulario));
    if (!leida.ok() || !leida->has_value())
        return; // a version that cannot be read keeps the defaults: only the About box and the version check show it
    const QString& funcion = **leida;
    // The parameter is split by position, not by a separator: three characters of version, one
    // skipped, then ten of date.
    estado.sVersion = rt::Mid(funcion, 1, 3);
    estado.sFechaVersion = rt::Mid(funcion, 5, 10);
}

QString BaseDireccionVersion()
{
    const QString base = rt::TestSetting("KV744_VERSION_HOST").trimmed();
    // The path added by DireccionVerificaVersion begins with a slash, so one trailing slash is
    // dropped here to avoid a double one.
    if (!base.isEmpty())
        return base.endsWith(QLatin1Char('/')) ? base.chopped(1) : base;
    return QStringLiteral("https://www.example.org");
}

QString DireccionVerificaVersion(const EstadoAplicacion& estado)
{
    QDate fecha;
    QString f;
    // A date that does not parse still goes into the address, only without its slashes:
    // "31/02/2012" becomes "31022012".
    if (rt::ParseDate(estado.sFechaVersion, &fecha))
        f = rt::Format(fecha, QStringLiteral("ddmmyyyy"));
    else
        f = QString(estado.sFechaVersion).remove(QLatin1Char('/'));
    // Percent-encoding keeps a character such as & or # in the stored text from ending its
    // parameter or starting the fragment early.
    const auto codifica = [](const QString& t) { return QString::fromLatin1(QUrl::toPercentEncoding(t)); };
    // The fragment must stay last and unencoded, since everything after # is no longer part of the
    // query.
    return BaseDireccionVersion() + QStringLiteral("/xdv/xdvdown/independientes/independientes.htm?p=")
           + QString::fromLatin1(kFormulario) + QStringLiteral("&v=") + codifica(estado.sVersion) + QStringLiteral("&f=")
           + codifica(f) + QStringLiteral("#p744");
}
