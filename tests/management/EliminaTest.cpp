/*
 * Checks that deleting one declaration removes its rows from the listed tables and leaves other
 * data alone. SetUp writes and sends declarations that differ in one part of the key, and
 * borraYComprueba compares the rows before and after a deletion. The parameterised suite repeats
 * the deletion with a failure injected one statement later each time, until none fires. The last
 * test needs no database: it compares the deletion lists with the installer's table definitions.
 */
#include "HostGestion.h"

#include "management/EliminaDeclaracion.h"

#include "declaration/store/TablasDeclaracion.h"
#include "installer/TablasModulo.h"

namespace {

class EliminaTest : public HostGestion {
protected:
    void SetUp() override
    {
        // The base class opens the database, so this must come before any row is written.
        HostGestion::SetUp();
        // The declaration to delete, sent twice; then other declarations that must stay: another
        // declarant, another period, another week (header and boxes).
        declaracion(kRuc);
        // Each sending adds a version: these two give Correl 001 and 002, so deleting 001 can be
        // checked against a sibling that must stay.
        envia(kRuc);
        envia(kRuc);
        declaracion(kOtroRuc);
        envia(kOtroRuc);
        declaracion(kRuc, QStringLiteral("2011"), 0, QStringLiteral("B"));
        fila(QStringLiteral("CAB"), kRuc, QStringLiteral("2012"), 1, QStringLiteral("S"));
        fila(QStringLiteral("DET"), kRuc, QStringLiteral("2012"), 1, QStringLiteral("S"),
             {{QStringLiteral("CASILLA"), QStringLiteral("100")}});
    }

    // Week 0, form 0744 and period 2012 match what declaracion writes by default. correl stays
    // empty for a working declaration and names one version for a sent one.
    ClaveDeclaracion clave(const QString& correl = {}) const
    {
        return ClaveDeclaracion{kRuc, QStringLiteral("0744"), QStringLiteral("2012"), 0, correl};
    }

    // The rows of `tabla` that belong to the key, and those that do not.
    QPair<QStringList, QStringList> partes(const QString& tabla, bool historia, const QString& correl)
    {
        // The document type 6 and form 0744 are the values fila writes in each row, so the
        // declarant, period, week and version tell the rows apart.
        QString cond = QStringLiteral("doc_id_d = ? AND periodo = '2012' AND formulario = '0744' AND tip_doc_d = 6");
        QVariantList v = {kRuc};
        const QString t = tabla.toUpper();
        // The week is compared in header and box tables alone; there the week 1 rows of SetUp land
        // among those that must stay.
        if (t == "CAB" || t == "DET" || t == "HCAB" || t == "HDET")
            cond += QStringLiteral(" AND semana = 0");
        // For history the version is part of the key, so with correl 001 the rows of version 002
        // count as rows to keep.
        if (historia) {
            cond += QStringLiteral(" AND correl = ?");
            v << correl;
        }
        // Both queries use the same condition, once plain and once negated, so the same bound
        // values fit both. Ordering by rowid lets the lists be compared element by element.
        return {filas(QStringLiteral("SELECT * FROM %1 WHERE %2 ORDER BY rowid").arg(tabla, cond), v),
                filas(QStringLiteral("SELECT * FROM %1 WHERE NOT (%2) ORDER BY rowid").arg(tabla, cond), v)};
    }

    // Deletes and checks: every row of the key gone from the list's tables, every other row of
    // every table as it was.
    void borraYComprueba(bool historia, const QString& correl)
    {
        QStringList tablas = TablasEliminacion(historia);
        QMap<QString, QStringList> otras;
        QStringList resto;
        for (const QString& t : base().tableDefs().tableNames()) {
            // The catalogue's spelling of a name may differ in case from the list's, hence the
            // insensitive match.
            if (tablas.contains(t, Qt::CaseInsensitive)) {
                const auto p = partes(t, historia, correl);
                // Without a row to delete in each listed table, finding it empty afterwards would
                // prove nothing.
                EXPECT_FALSE(p.first.isEmpty()) << t.toStdString();
                otras[t] = p.second;
            } else {
                resto << t;
            }
        }
        // The contents of the unlisted tables must be read before the deletion runs, as they are
        // the reference for the last loop.
        QMap<QString, QStringList> antes;
        for (const QString& t : resto)
            antes[t] = filas(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(t));

        ASSERT_TRUE(EliminaDeclaracion(base(), clave(correl), historia).ok());

        for (auto it = otras.begin(); it != otras.end(); ++it) {
            const auto p = partes(it.key(), historia, correl);
            EXPECT_TRUE(p.first.isEmpty()) << it.key().toStdString();
            EXPECT_EQ(p.second, it.value()) << it.key().toStdString();
        }
        for (const QString& t : resto)
            EXPECT_EQ(filas(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(t)), antes[t]) << t.toStdString();
    }
};

TEST_F(EliminaTest, WorkingDeletionClearsTheKeyFromTheTwentyOneTablesOnly)
{
    ASSERT_EQ(TablasEliminacion(false).size(), 21);
    borraYComprueba(false, QString());
}

TEST_F(EliminaTest, SentDeletionClearsOneVersionFromTheTwentyHistoryTablesOnly)
{
    const QStringList h = TablasEliminacion(true);
    ASSERT_EQ(h.size(), 20);
    // Being absent from the list, this table falls among the rest in borraYComprueba and must come
    // through unchanged.
    EXPECT_FALSE(h.contains(QStringLiteral("HF0731IMPORTA")));
    borraYComprueba(true, QStringLiteral("001"));
    // Shows that a second version really existed and kept its box rows, so the check above was not
    // made on a single version.
    EXPECT_GT(cuenta(QStringLiteral("HDET"), QStringLiteral("correl = '002' AND doc_id_d = ?"), {kRuc}), 0);
}

TEST_F(EliminaTest, TableOutsideTheListIsRefused)
{
    const int antes = cuenta(QStringLiteral("CONT"));
    // The history flag follows the initial H: false for the first two names, true for
    // HF0731IMPORTA, which is refused even as a history table.
    for (const QString& t : {QStringLiteral("CONT"), QStringLiteral("CAB; DROP TABLE CONT"), QStringLiteral("HF0731IMPORTA")})
        EXPECT_EQ(Borra(base(), t, t.startsWith(u'H'), clave(QStringLiteral("001"))).number, db::jet::TableNotFound);
    EXPECT_EQ(Borra(base(), QStringLiteral("TMP_F0731PAGOS"), false, clave()).number, db::jet::TableNotFound);
    EXPECT_EQ(cuenta(QStringLiteral("CONT")), antes);
}

TEST_F(EliminaTest, ValuesTakenFromTheGridAreBoundNotSpliced)
{
    ClaveDeclaracion c = clave();
    // Bound as a parameter, the whole text, quotes included, is compared with doc_id_d and equals
    // none stored. Deleting zero rows still counts as success.
    c.ruc = QStringLiteral("x' OR '1'='1");
    ASSERT_TRUE(EliminaDeclaracion(base(), c, false).ok());
    EXPECT_GT(cuenta(QStringLiteral("DET")), 0);
    EXPECT_GT(cuenta(QStringLiteral("CAB")), 0);
}

struct CasoFallo {
    db::failure::Phase fase;
    bool historia;
};

// "Step", "StepWithHistory", ...
std::string NombreCaso(const CasoFallo& c) { return std::string(db::failure::NombreFase(c.fase)) + (c.historia ? "WithHistory" : ""); }
// GoogleTest finds this by argument lookup and shows the case name in failures instead of the
// bytes of the struct.
void PrintTo(const CasoFallo& c, std::ostream* os) { *os << NombreCaso(c); }

class EliminaFallaTest : public EliminaTest, public ::testing::WithParamInterface<CasoFallo> {};

// All or nothing: whichever statement fails, the deletion must return the error and undo what it
// had done. Since each failed round leaves the database as it was, one SetUp serves the whole
// loop.
TEST_P(EliminaFallaTest, FailureAtAnyStatementLeavesEveryTableAsItWas)
{
    const CasoFallo caso = GetParam();
    const QString antes = volcado();
    int fallos = 0;
    // There is no upper bound because the number of statements is not fixed here; the loop ends at
    // the first n that the deletion never reaches.
    for (long long n = 1;; ++n) {
        db::failure::failAt(n, caso.fase);
        const db::DbError e = EliminaDeclaracion(base(), clave(QStringLiteral("001")), caso.historia);
        // Read before reset, and reset before the checks below, whose own statements must not meet
        // an armed failure.
        const bool disparo = db::failure::fired();
        db::failure::reset();
        if (!disparo) {
            ASSERT_TRUE(e.ok()); // past the last statement: the deletion went through
            break;
        }
        ++fallos;
        ASSERT_EQ(e.number, db::jet::DiskError) << "sentencia " << n;
        ASSERT_EQ(volcado(), antes) << "sentencia " << n;
        ASSERT_EQ(integridad(), QStringLiteral("ok"));
        // A transaction left open would make the next round start inside it.
        ASSERT_FALSE(base().inTransaction());
    }
    // Guards against a loop that ends at once. Twenty is the length of the shorter list, so at
    // least one statement per table must have failed; for Commit a single failure is enough.
    EXPECT_GE(fallos, caso.fase == db::failure::Phase::Commit ? 1 : 20);
}

// Three phases by two lists give six cases. The generator names them, for example
// PrepareWithHistory, and GoogleTest requires those names to be unique.
INSTANTIATE_TEST_SUITE_P(Fases, EliminaFallaTest,
                         ::testing::Values(CasoFallo{db::failure::Phase::Step, false}, CasoFallo{db::failure::Phase::Step, true},
                                           CasoFallo{db::failure::Phase::Prepare, false},
                                           CasoFallo{db::failure::Phase::Prepare, true},
                                           CasoFallo{db::failure::Phase::Commit, false},
                                           CasoFallo{db::failure::Phase::Commit, true}),
                         [](const ::testing::TestParamInfo<CasoFallo>& i) { return NombreCaso(i.param); });

// Every table the installer creates with the declaration's key fields (RUC, period, form) is in the
// list that deletes a declaration: a working table in the working list, a history twin (Correl) in
// the history list; a work copy is among those emptied when a declaration opens instead. The control
// table EFCONTROLNS is filled outside the module and is no table of a declaration.
TEST(TablasDeLaDeclaracion, EveryInstallerTableKeyedByTheDeclarationIsInTheListThatDeletesIt)
{
    const QStringList trabajo = TablasEliminacion(false);
    const QStringList historia = TablasEliminacion(true);
    QStringList sinBorrar;
    // Counts the tables that pass the filter, so that a filter matching nothing cannot pass as an
    // empty sinBorrar.
    int vistas = 0;
    for (const TablaModulo& t : TablasModulo()) {
        QSet<QString> campos;
        // Names are lowered here because the lookups below use lower case.
        for (const Campo& c : t.campos)
            campos.insert(QString::fromLatin1(c.nombre).toLower());
        const QString nombre = QString::fromLatin1(t.nombre);
        if (!campos.contains(QStringLiteral("doc_id_d")) || !campos.contains(QStringLiteral("periodo"))
            || !campos.contains(QStringLiteral("formulario")) || nombre == QLatin1String("EFCONTROLNS"))
            continue;
        ++vistas;
        // The TMP prefix is tested first, so a work copy that also has a correl field is still
        // looked up among the temporary tables and not in the history list.
        const QStringList& lista = nombre.startsWith(QLatin1String("TMP"))     ? TablasTemporales()
                                   : campos.contains(QStringLiteral("correl")) ? historia
                                                                               : trabajo;
        if (!lista.contains(nombre, Qt::CaseInsensitive))
            sinBorrar << nombre;
    }
    EXPECT_GT(vistas, 30);
    EXPECT_TRUE(sinBorrar.isEmpty()) << sinBorrar.join(QLatin1Char(' ')).toStdString();
    // And the other way round: every table the deletion names is one the installer creates (CAB and
    // DET belong to the host).
    const QStringList delHost = {QStringLiteral("CAB"), QStringLiteral("DET"), QStringLiteral("HCAB"), QStringLiteral("HDET")};
    // Catches a misspelt or dropped table name in either list, which the first loop cannot see
    // because it starts from the installer's tables.
    for (const QStringList& lista : {trabajo, historia}) {
        for (const QString& tabla : lista) {
            if (!delHost.contains(tabla)) {
                EXPECT_NE(BuscaTablaModulo(tabla), nullptr) << tabla.toStdString();
            }
        }
    }
}

} // namespace
