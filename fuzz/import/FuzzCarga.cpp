// Fuzz target: one member of the personalised file loaded into the work tables of a scratch database
// with every income type ticked, then posted (Salir): the shape test, the splitter, the validation, the
// row values, the agent rows and the totals. The first byte chooses the member (1..14), as for the
// member target, whose corpus this one shares; the other thirteen members are empty.
//
// Besides the sanitizers, it checks what the import promises: a load on a sound database is rolled
// back only for a total its box cannot hold or an amount its column's rule refuses, each named, and
// then leaves no row behind; otherwise the rows written add up to the member's total, detail rows and
// agent rows alike.

#include "management/import/ArchivoPersonalizado.h"
#include "management/import/ImportaPersonalizado.h"
#include "management/import/ValidaImporta.h"

#include "hoststub/HostTables.h"
#include "installer/DefinicionTabla.h"
#include "installer/TablasModulo.h"
#include "shell/ComponenteUtilitario.h"

#include "platform/db/Database.h"
#include "platform/runtime/Strings.h"

#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>

namespace {

struct Escenario {
    QTemporaryDir dir;
    std::unique_ptr<db::Database> base;
    ComponenteUtilitario util;
    EntornoImporta entorno;
    ReglasImporta reglas; // the validation's view of the same declaration

    Escenario()
    {
        auto creada = db::Database::create(dir.path() + QStringLiteral("/KV000.db"));
        if (!creada.ok())
            falla("database");
        base = creada.take();
        (void)base->execute(QStringLiteral("PRAGMA synchronous=OFF"));
        (void)base->execute(QStringLiteral("PRAGMA journal_mode=MEMORY"));
        (void)base->execute(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"));
        db::Transaction tx(*base);
        for (const db::TableDef& d : hoststub::HostTables())
            if (!base->tableDefs().createTable(d).ok())
                falla("host table");
        for (const TablaModulo& t : TablasModulo())
            if (!base->tableDefs().createTable(DefinicionTabla(t, true)).ok())
                falla("module table");
        for (const char* fuente : {"01", "02", "03"})
            (void)base->execute(QStringLiteral("INSERT INTO PARAM (Numero, Argumento, Funcion, Correl_Param) VALUES ('680', ?, 'x', '000')"),
                                {QString::fromLatin1(fuente)});
        if (!tx.commit().ok())
            falla("tables");
        entorno.db = base.get();
        entorno.util = &util;
        entorno.sRucDeclarante = QStringLiteral("10123456789");
        entorno.sRutaTmp = dir.path() + QStringLiteral("/TMP"); // the holds' work folder, made by the first load
        entorno.hoy = QDate(2013, 3, 1);
        reglas.util = &util;
        reglas.sRucDeclarante = entorno.sRucDeclarante;
        reglas.hoy = entorno.hoy;
        reglas.existeFuente = [](const QString& f) { return f == QLatin1String("01") || f == QLatin1String("02") || f == QLatin1String("03"); };
    }

    [[noreturn]] static void falla(const char* que)
    {
        std::fprintf(stderr, "fuzz_import_carga: %s\n", que);
        __builtin_trap();
    }

    rt::Decimal suma(const QString& sql)
    {
        rt::Decimal total;
        const db::Result<std::unique_ptr<db::Recordset>> leidas = base->openRecordset(sql);
        db::Recordset* rs = leidas.ok() ? leidas->get() : nullptr;
        for (; rs && !rs->Eof(); rs->MoveNext()) {
            QString t = rs->Fields(0).toString();
            rt::Decimal v;
            if (rt::ParseNumber(t, &v))
                total += v;
        }
        return total;
    }
};

// The boxes of a declaration window, as texts.
class Casillas : public CasillasImporta {
public:
    std::map<int, QString> texto;
    QString Texto(int n) const override { return texto.count(n) ? texto.at(n) : QString(); }
    void PonTexto(int n, const QString& t) override { texto[n] = t; }
    rt::Decimal Vale(int) const override { return rt::Decimal(); }
};

// The amount column the rows of member m carry, and where their agent rows are.
struct Destino {
    const char* detalle; // "SELECT amount FROM table WHERE casilla = box"
    const char* agentes; // "" for none
};
const std::map<int, Destino> kDestinos = {
    {1, {"SELECT mto_gravado FROM TMP_F0731PAGOS WHERE casilla = '133'", ""}},
    {2, {"SELECT mto_retenido FROM TMPF0741DETRTA WHERE casilla = '350'", "SELECT mto_total FROM TMPF0741RETCAB WHERE casilla = '350'"}},
    {3, {"SELECT mto_imp_cp FROM TMP_F0731RETDET WHERE casilla = '107'", "SELECT mto_total FROM TMP_F0735RETCAB WHERE casilla = '107'"}},
    {4, {"SELECT mto_retenido FROM TMP_F0731DETRTA WHERE casilla = '108'", "SELECT mto_total FROM TMP_F0735RETCAB WHERE casilla = '108'"}},
    {5, {"SELECT mto_retenido FROM TMP_F0731DETRTA WHERE casilla = '111'", "SELECT mto_total FROM TMP_F0735RETCAB WHERE casilla = '111'"}},
    {6, {"SELECT mto_total FROM TMP_F0735RETCAB WHERE casilla = '522'", ""}},
    {8, {"SELECT mto_trib FROM TMP_F0731PAGCTA WHERE casilla = '127'", ""}},
    {9, {"SELECT mto_retenido FROM TMP_F0731DETRTA WHERE casilla = '359'", "SELECT mto_total FROM TMP_F0735RETCAB WHERE casilla = '359'"}},
    {10, {"SELECT mto_retenido FROM TMP_F0731DETRTA WHERE casilla = '130'", "SELECT mto_total FROM TMP_F0735RETCAB WHERE casilla = '130'"}},
    {11, {"SELECT mto_retenido FROM TMP_F0731DETRTA WHERE casilla = '131'", "SELECT mto_total FROM TMP_F0735RETCAB WHERE casilla = '131'"}},
    {12, {"SELECT mto_trib FROM TMP_F0731PAGOS WHERE casilla = '128'", ""}},
};

// The scratch database, made once and kept for the whole run.
Escenario* escenario()
{
    static Escenario* e = new Escenario;
    return e;
}

} // namespace

// libFuzzer calls it before the first input, so that making the database does not count against the
// first input's time limit (the corpus replay of the normal build makes it on its first input).
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    escenario();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    Escenario* e = escenario();
    const int m = data[0] % kMiembros + 1;
    if (GrupoMiembro(m) == 0)
        return 0; // never loaded
    std::array<QByteArray, kMiembros> datos;
    for (QByteArray& d : datos)
        d = QByteArray("");
    datos[m - 1] = QByteArray(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const MiembrosPersonalizado miembros = PruebaMiembros(datos);
    if (!miembros.correcto())
        return 0;
    // A member none of whose records passes the validation reaches nothing beyond what the member
    // target reaches: only one with a valid record goes to the database (the load is the slow part).
    bool valido = false;
    CamposImporta campos;
    for (const QString& linea : LineasMiembro(miembros.datos[m - 1])) {
        if (rt::Trim(linea).isEmpty() || !DivideRegistro(linea, campos))
            break;
        CamposImporta copia = campos;
        if (ValImporta(GrupoMiembro(m), CasillaMiembro(m), copia, e->reglas)) {
            valido = true;
            break;
        }
    }
    if (!valido)
        return 0;

    // Whatever this input writes is rolled back at the end, which leaves the scratch database as it
    // was for the next input at the cost of one rollback (the import's own transaction becomes a
    // savepoint inside this one).
    db::Transaction vuelta(*e->base);
    if (!vuelta.beginError().ok())
        Escenario::falla("begin");
    ImportaPersonalizado imp(e->entorno);
    const db::Result<Importacion> r = imp.Transferencia(miembros, QStringLiteral("111"));
    // A member whose total its (blank) box cannot hold is refused, naming the box, and one with an
    // amount its column's rule refuses is refused naming the member; nothing of either stays.
    const bool desborda = !r.ok() && r.error().number == db::jet::NumericOverflow
                          && r.error().description.contains(QLatin1String("(casilla "));
    const bool rehusado = !r.ok() && (r.error().number == db::jet::NumericOverflow || r.error().number == db::jet::TypeConversion)
                          && r.error().description.contains(QLatin1String("(miembro ."));
    if (desborda || rehusado) {
        const auto it = kDestinos.find(m);
        if (it != kDestinos.end() && e->suma(QString::fromLatin1(it->second.detalle)) != rt::Decimal())
            Escenario::falla("a refused load left rows behind");
        return 0;
    }
    if (!r.ok() || *r != Importacion::Hecha) {
        std::fprintf(stderr, "%s\n", qPrintable(AvisoDeImportacion(r, miembros).texto));
        Escenario::falla("a load on a sound database was rolled back");
    }
    const auto it = kDestinos.find(m);
    if (it != kDestinos.end()) {
        rt::Decimal total;
        (void)rt::ParseNumber(imp.aTotales[m][2], &total); // an empty total is 0
        if (e->suma(QString::fromLatin1(it->second.detalle)) != total)
            Escenario::falla("the detail rows do not add up to the member's total");
        if (*it->second.agentes && e->suma(QString::fromLatin1(it->second.agentes)) != total)
            Escenario::falla("the agent rows do not add up to the member's total");
        if (m == 1) {
            rt::Decimal tributo;
            (void)rt::ParseNumber(imp.aTotales[15][2], &tributo); // an empty total is 0
            if (e->suma(QStringLiteral("SELECT mto_trib FROM TMP_F0731PAGOS WHERE casilla = '133'")) != tributo)
                Escenario::falla("the tax paid does not add up");
        }
    }
    Casillas casillas;
    if (const db::DbError error = imp.Salir(casillas); !error.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(error.description));
        Escenario::falla("the imported amounts were not recorded");
    }
    return 0;
}
