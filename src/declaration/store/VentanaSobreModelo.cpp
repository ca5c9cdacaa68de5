/*
 * Translates the store's option groups and combo numbers into the model's control names, supplies
 * the blank mask for an empty birth date, and connects the model's co-owner count to a database.
 */
#include "declaration/store/VentanaSobreModelo.h"

#include "declaration/model/ControlesVentana.h"
#include "declaration/store/AperturaVentana.h"

#include "shell/ModGen.h"

#include "platform/db/Database.h"

ctl::Nombre VentanaSobreModelo::Grupo(Opcion grupo)
{
    switch (grupo) {
    case Opcion::Rectifica:
        return ctl::kOptRectifica;
    case Opcion::Som:
        return ctl::kOptSom;
    case Opcion::Condomino:
        return ctl::kOptCondomino;
    case Opcion::Por:
        return ctl::kOptPor;
    case Opcion::Elabora:
        return ctl::kOptElabora;
    case Opcion::Exonera:
        return ctl::kOptExonera;
    case Opcion::Inafecta:
        return ctl::kOptInafecta;
    case Opcion::Inmueble:
        return ctl::kOptInmueble;
    }
    // There is no default case: a new Opcion needs its own case above, because reaching this point
    // is undefined behaviour.
    Q_UNREACHABLE();
    return ctl::kOptRectifica;
}

ctl::Nombre VentanaSobreModelo::Combo(int combo)
{
    if (combo == kComboProfesion)
        return ctl::kCboProfesion;
    return ctl::Elemento(ctl::kCmbTipDoc, combo);
}

QString VentanaSobreModelo::FechaNacimiento() const
{
    const QString t = m_.control(ctl::kMkeFecNac).texto;
    return t.isEmpty() ? QStringLiteral("__/__/____") : t;
}

void VentanaSobreModelo::UsaBase(db::Database& base)
{
    // The lambda keeps this pointer, so the database must outlive every later call of
    // NumSuministros.
    db::Database* b = &base;
    m_.NumSuministros = [b]() -> Lectura<QString> {
        const Lectura<long> n = CuentaFilas(b, QString::fromLatin1(listas::kCondominos));
        // A failed count is passed on as an error, not as a count of zero.
        if (!n.ok())
            return n.error();
        return QString::number(*n);
    };
}
