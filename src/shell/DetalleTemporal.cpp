// Work copies of the detail tables: loading, counts and sums; the box lists of the income types.
#include "shell/ModGen.h"

#include "platform/db/Database.h"
#include "platform/runtime/MessageService.h"
#include "platform/runtime/Strings.h"

#include <QRegularExpression>

namespace {

// Table and field names come from the program's own lists; anything else is refused.
bool esIdentificador(const QString& nombre)
{
    static const QRegularExpression patron(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return patron.match(nombre).hasMatch();
}

db::DbError nombreInvalido(const QString& nombre)
{
    return db::DbError::make(db::jet::TableNotFound, nombre);
}

QVariant descripcion(const EstadoAplicacion& estado, const QString& lista, const QVariant& codigo, int largo)
{
    if (codigo.isNull())
        return QVariant();
    const QString texto = LeeParametro(estado, lista, codigo.toString(), largo, 1);
    // A code without its row leaves the description empty (Null: the field takes no "").
    return texto.isEmpty() ? QVariant() : QVariant(texto);
}

// The sum of the amount texts of a field, exactly; "0" when negative or without rows.
QString sumaTextos(db::Database* base, const QString& sTabla, const QString& sCampo, const QString& filtro, const QVariantList& valores)
{
    if (!base || !esIdentificador(sTabla) || !esIdentificador(sCampo))
        return QStringLiteral("0");
    auto rs = base->openRecordset(QStringLiteral("SELECT ") + sCampo + QStringLiteral(" FROM ") + sTabla + filtro, valores);
    if (!rs)
        return QStringLiteral("0");
    rt::Decimal suma;
    bool alguno = false;
    for (; !rs->Eof(); rs->MoveNext()) {
        const QVariant v = rs->Fields(0);
        if (v.isNull())
            continue;
        alguno = true;
        suma += v.typeId() == QMetaType::Double ? rt::Decimal::fromDouble(v.toDouble()) : rt::Val(v.toString());
    }
    if (!alguno || suma.isNegative())
        return QStringLiteral("0");
    return suma.toString();
}

} // namespace

bool CopiaDetalleTemporal(EstadoAplicacion& estado, const QString& sTablaDetalle, const QString& sTablaHistorica, const QString& sTablaTemporal,
                          int iPrimerCampo, int iUltimoCampo, db::DbError* error)
{
    auto falla = [&](const db::DbError& e) {
        if (error)
            *error = e;
        return false;
    };
    if (error)
        *error = db::DbError();
    if (!estado.dbBase)
        return falla(db::DbError::make(db::jet::Generic, QStringLiteral("la base de datos no está abierta")));
    const QString origen = estado.bEnviada ? sTablaHistorica : sTablaDetalle;
    if (!esIdentificador(origen))
        return falla(nombreInvalido(origen));
    if (!esIdentificador(sTablaTemporal))
        return falla(nombreInvalido(sTablaTemporal));

    QString sSql = QStringLiteral("SELECT * FROM ") + origen
                   + QStringLiteral(" WHERE tip_doc_d=6 and doc_id_d = ? and periodo = ? and formulario = ?");
    QVariantList valores{estado.sRucDeclarante, estado.sEjercicio, QString::fromLatin1(kFormulario)};
    if (estado.bEnviada) {
        sSql += QStringLiteral(" and Correl = ? ");
        valores.append(estado.sCorrel);
    }
    db::DbError e;
    auto leido = estado.dbBase->openRecordset(sSql, valores, db::RecordsetType::Snapshot, &e);
    if (!leido)
        return falla(e);
    if (leido->Eof())
        return true;

    auto copia = estado.dbBase->openRecordset(QStringLiteral("SELECT * FROM ") + sTablaTemporal + QStringLiteral(" WHERE 1 = 0"),
                                              {}, db::RecordsetType::Dynaset, &e);
    if (!copia)
        return falla(e);
    const bool conDescripciones = sTablaTemporal.compare(QLatin1String("TMP_F0724EXTRA"), Qt::CaseInsensitive) == 0;
    for (leido->MoveFirst(); !leido->Eof(); leido->MoveNext()) {
        if (e = copia->AddNew(); !e.ok())
            return falla(e);
        for (int i = iPrimerCampo; i <= iUltimoCampo; ++i) {
            if (e = copia->setField(i - iPrimerCampo, leido->Fields(i)); !e.ok()) {
                copia->CancelUpdate();
                return falla(e);
            }
        }
        if (conDescripciones) {
            const struct {
                const char* campo;
                const char* codigo;
                const char* lista;
                int largo;
            } kDescripciones[] = {
                {"Des_pais", "ind_pais", "976", 60},
                {"Des_cargo", "ind_cargo", "913", 30},
                {"Des_operacion", "ind_operacion", "919", 50},
            };
            for (const auto& d : kDescripciones) {
                const QVariant valor = descripcion(estado, QString::fromLatin1(d.lista), leido->Fields(QString::fromLatin1(d.codigo)), d.largo);
                if (e = copia->setField(QString::fromLatin1(d.campo), valor); !e.ok()) {
                    copia->CancelUpdate();
                    return falla(e);
                }
            }
        }
        if (e = copia->Update(); !e.ok())
            return falla(e);
    }
    return true;
}

long CuentaFilas(db::Database* base, const QString& sTabla, bool)
{
    db::DbError e;
    QVariant n;
    if (!base)
        e = db::DbError::make(db::jet::Generic, QStringLiteral("la base de datos no está abierta"));
    else if (!esIdentificador(sTabla))
        e = nombreInvalido(sTabla);
    else {
        n = base->scalar(QStringLiteral("Select count(*) As nReg from ") + sTabla, {}, &e);
    }
    if (!e.ok()) {
        rt::MsgBox(QStringLiteral("Error : ") + QString::number(e.number) + QStringLiteral(" Descripción : ") + e.description
                       + QLatin1Char(' '),
                   rt::MsgButtons::Ok, rt::MsgIcon::Information, QStringLiteral("Error"));
        return 0;
    }
    const long valor = long(n.toLongLong());
    return valor > 0 ? valor : 0;
}

QString SumaCampo(db::Database* base, const QString& sTabla, const QString& sCampo, const QString& sCasilla)
{
    if (rt::Trim(sCasilla).isEmpty())
        return sumaTextos(base, sTabla, sCampo, QString(), {});
    return sumaTextos(base, sTabla, sCampo, QStringLiteral(" WHERE casilla = ?"), {sCasilla});
}

QString SumaCampoCasilla(db::Database* base, const QString& sTabla, const QString& sCampo, int iCasilla)
{
    if (iCasilla == 130 || iCasilla == 131)
        return sumaTextos(base, sTabla, sCampo, QStringLiteral(" WHERE casilla = ?"), {iCasilla});
    return sumaTextos(base, sTabla, sCampo, QString(), {});
}

void CargaListasCasillas(EstadoAplicacion& estado)
{
    auto llena = [](QStringList& lista, std::initializer_list<int> casillas) {
        lista.clear();
        for (int c : casillas)
            lista.append(QString::number(c));
        while (lista.size() < 300)
            lista.append(QString());
    };
    llena(estado.aCasillasPrimera, {100, 102, 501, 502, 503, 151, 515, 153, 150, 156, 133, 159, 160,
                                    161, 162, 163, 164, 166, 557, 558, 148, 149, 367, 368, 369, 370});
    llena(estado.aCasillasTrabajo, {107, 507, 508, 108, 509, 111, 510, 511, 512, 522, 519, 513, 115,
                                    116, 517, 120, 122, 158, 125, 127, 128, 130, 131, 132, 141, 140,
                                    142, 144, 145, 146, 168, 527, 555, 562, 563, 564, 565, 167});
    llena(estado.aCasillasSegunda, {350, 351, 352, 353, 354, 355, 356, 357, 358, 359, 360, 361, 362, 363, 364, 365, 366});
}
