#include "declaration/store/VentanaSobreModelo.h"

#include "platform/db/Database.h"

QString VentanaSobreModelo::Grupo(Opcion grupo)
{
    switch (grupo) {
    case Opcion::Rectifica:
        return QStringLiteral("OptRectifica");
    case Opcion::Som:
        return QStringLiteral("optSom");
    case Opcion::Condomino:
        return QStringLiteral("optCondomino");
    case Opcion::Por:
        return QStringLiteral("optPor");
    case Opcion::Elabora:
        return QStringLiteral("OptElabora");
    case Opcion::Exonera:
        return QStringLiteral("optExonera");
    case Opcion::Inafecta:
        return QStringLiteral("optInafecta");
    case Opcion::Inmueble:
        return QStringLiteral("optInmueble");
    }
    return {};
}

QString VentanaSobreModelo::Combo(int combo)
{
    if (combo == kComboProfesion)
        return QStringLiteral("cboProfesion");
    return QStringLiteral("cmbtipdoc(%1)").arg(combo);
}

QString VentanaSobreModelo::FechaNacimiento() const
{
    const QString t = m_.control(QStringLiteral("MkeFecNac")).texto;
    return t.isEmpty() ? QStringLiteral("__/__/____") : t;
}

void VentanaSobreModelo::UsaBase(db::Database& base)
{
    db::Database* b = &base;
    m_.NumSuministros = [b] {
        return QString::number(b->scalar(QStringLiteral("SELECT count(*) FROM TMP_F0731CONDOMI")).toLongLong());
    };
}
