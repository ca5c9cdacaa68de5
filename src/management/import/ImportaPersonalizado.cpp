#include "management/import/ImportaPersonalizado.h"

#include "installer/TablasModulo.h"
#include "shell/AppState.h"
#include "shell/BloqueoDeclaracion.h"
#include "shell/ComponenteUtilitario.h"
#include "shell/ModGen.h"

#include "platform/db/Amounts.h"
#include "platform/db/Params.h"
#include "platform/db/Statement.h"
#include "platform/runtime/Codec.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Strings.h"

#include <QByteArray>
#include <QHash>
#include <QStringList>
#include <QVarLengthArray>

#include <initializer_list>
#include <memory>
#include <tuple>
#include <vector>
#include <optional>

namespace {

const QString kMascaraMonto = QStringLiteral("#########0.#0");

// The members: box, validation group, work table (nullptr for none).
struct Miembro {
    const char* casilla;
    int grupo;
    int tipo; // income type that selects it for writing (0: never written)
};
constexpr Miembro kMiembro[kMiembros + 1] = {
    {"", 0, 0},
    {"133", 1, 1},
    {"350", 8, 3},
    {"107", 3, 2},
    {"108", 2, 2},
    {"111", 2, 2},
    {"522", 2, 2},
    {"358", 0, 3},
    {"127", 4, 2},
    {"359", 2, 3},
    {"130", 2, 2},
    {"131", 2, 2},
    {"128", 1, 2},
    {"152", 0, 0},
    {"367", 7, 0},
};

// A column list of a module table, each name checked against the table's fields.
bool tablaDelModulo(const QString& tabla, const QStringList& columnas)
{
    const TablaModulo* t = BuscaTablaModulo(tabla);
    if (!t)
        return false;
    for (const QString& c : columnas) {
        bool esta = false;
        for (const Campo& campo : t->campos)
            esta = esta || c.compare(QLatin1String(campo.nombre), Qt::CaseInsensitive) == 0;
        if (!esta)
            return false;
    }
    return true;
}

// A text as the work tables tell texts apart (their text columns compare as SQLite's NOCASE): letters
// without case, and two texts of one length in bytes equal when they agree up to a NUL in both,
// whatever follows it. Texts equal here are one agent for the table's key and for its lookup.
QString comoLaTabla(const QString& texto)
{
    const qsizetype nul = texto.indexOf(QChar(0));
    const qsizetype n = nul < 0 ? texto.size() : nul;
    bool minuscula = false;
    for (qsizetype i = 0; i < n && !minuscula; ++i)
        minuscula = texto[i] >= QLatin1Char('a') && texto[i] <= QLatin1Char('z');
    if (nul < 0 && !minuscula)
        return texto; // the usual case: the fields are upper-cased already
    QString r = texto.left(n);
    for (QChar& c : r)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    if (nul >= 0)
        r += QChar(0) + QString::number(texto.toUtf8().size());
    return r;
}

// Characters a text column of a module table takes (0 when unknown).
int anchoDe(const QString& tabla, const char* columna)
{
    if (const TablaModulo* t = BuscaTablaModulo(tabla))
        for (const Campo& c : t->campos)
            if (qstricmp(c.nombre, columna) == 0)
                return c.ancho;
    return 0;
}

QString insercion(const QString& tabla, const QStringList& columnas)
{
    QStringList marcas;
    for (qsizetype i = 0; i < columnas.size(); ++i)
        marcas << QStringLiteral("?");
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabla, columnas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
}

QString conMascara(const rt::Decimal& v)
{
    return rt::Format(v, kMascaraMonto);
}

// The text an imported amount is recorded as in TMP_F0735DIFCAS: whole units.
QString montoImportado(const QString& texto)
{
    return rt::Format(rt::AmountOf(texto), QStringLiteral("#########0"));
}

// A value fits a box of `cifras` whole digits (0: any number of them) once rounded to whole units,
// as the box shows it.
bool cabeEnCasilla(const rt::Decimal& v, int cifras)
{
    if (v.atLimit())
        return false;
    if (cifras <= 0 || cifras > 18)
        return true;
    qint64 limite = 1;
    for (int i = 0; i < cifras; ++i)
        limite *= 10;
    return v.round(0).abs() < rt::Decimal(limite);
}

// A total its box or its column cannot hold.
db::DbError desbordaCasilla(int casilla)
{
    return db::DbError::make(db::jet::NumericOverflow, QStringLiteral("casilla %1").arg(casilla));
}

// A sum of a work table's amounts as box 107 shows it: blank without rows, "0" when negative.
QString textoSuma(const std::optional<rt::Decimal>& suma)
{
    if (!suma)
        return QString();
    if (suma->isNegative())
        return QStringLiteral("0");
    return rt::Format(*suma, QStringLiteral("###,###,###,##0"));
}

// The boxes of a load checked without a window: all blank.
class CasillasEnBlanco : public CasillasImporta {
public:
    QString Texto(int) const override { return QString(); }
    void PonTexto(int, const QString&) override {}
    rt::Decimal Vale(int) const override { return rt::Decimal(); }
};

// yyyymmdd as a date, given as the text the database layer stores a date as (what it would make of
// the QDate, without formatting it through a pattern for every record).
QVariant fechaDe(const QString& t)
{
    const QDate d(t.left(4).toInt(), t.mid(4, 2).toInt(), t.mid(6, 2).toInt());
    if (!d.isValid())
        return QVariant(t);
    if (d.year() >= 1000 && d.year() <= 9999)
        return QVariant(rt::ToIsoDate(d));
    return QVariant(d);
}

// A field as an integer for an integer column; a text that is no number goes as it is (the column
// then refuses it).
QVariant enteroDe(const QString& t)
{
    bool ok = false;
    const int v = rt::Trim(t).toInt(&ok);
    return ok ? QVariant(v) : QVariant(t);
}

// One value of a row to write. A text is bound as its UTF-8 bytes, which is what the database layer
// makes of a QString, without the round through a QVariantList for every record; any other value
// (a number, a date, Null) takes the layer's own rule.
class Valor {
public:
    Valor(const QString& texto) : texto_(&texto) {}
    Valor(const QVariant& v)
    {
        if (v.metaType().id() == QMetaType::QString)
            texto_ = static_cast<const QString*>(v.constData());
        else
            otro_ = v;
    }
    Valor(const QDate& fecha) : otro_(fecha) {}

    // Binds the value as parameter n; a text's bytes go into `utf8`, which the statement reads until it has
    // run.
    db::DbError enlaza(db::Statement& st, int n, QByteArray& utf8) const
    {
        if (!texto_)
            return st.bind(n, otro_);
        utf8 = texto_->toUtf8();
        return st.bindText(n, utf8.constData(), int(utf8.size()));
    }

private:
    const QString* texto_ = nullptr; // the text, alive for the statement's run
    QVariant otro_;
};

// Binds the values in order and runs the statement (the values live until the call ends). The texts'
// bytes are bound where they are, each in its own buffer, which lives until the run.
db::DbError corre(db::Statement& st, std::initializer_list<Valor> valores)
{
    if (!st.ok())
        return st.error();
    QVarLengthArray<QByteArray, 16> utf8(qsizetype(valores.size()));
    int n = 0;
    for (const Valor& v : valores) {
        if (db::DbError e = v.enlaza(st, n + 1, utf8[n]); !e.ok())
            return e;
        ++n;
    }
    return st.runBound();
}

// Empty or only blanks (what rt::Trim empties), without making the trimmed copy.
bool blanco(const QString& linea)
{
    for (QChar c : linea)
        if (c != QLatin1Char(' '))
            return false;
    return true;
}

enum class Clase { Registro,
                   Miembro,
                   Importa };

// What a write failure does: a key refusal drops the record, a value the table cannot take ends the
// member, anything else ends the import.
Clase claseDe(const db::DbError& e)
{
    switch (e.number) {
    case db::jet::DuplicateKey:
    case db::jet::NullInKey:
    case db::jet::ZeroLengthRefused:
        return Clase::Registro;
    case db::jet::TextTooLong:
    case db::jet::NumericOverflow:
    case db::jet::TypeConversion:
    case db::jet::RequiredNull:
    case db::jet::ValidationRule:
        return Clase::Miembro;
    default:
        return Clase::Importa;
    }
}

} // namespace

int CasillasImporta::Cifras(int) const
{
    return 12;
}

QString CasillaMiembro(int m)
{
    return m >= 1 && m <= kMiembros ? QLatin1String(kMiembro[m].casilla) : QString();
}

int GrupoMiembro(int m)
{
    return m >= 1 && m <= kMiembros ? kMiembro[m].grupo : 0;
}

QString MascaraTipos(bool primera, bool trabajo, bool segunda)
{
    QString s = QStringLiteral("000");
    if (primera)
        s = QStringLiteral("100");
    if (trabajo)
        s = s.left(1) + QStringLiteral("10");
    if (segunda)
        s = s.left(2) + QStringLiteral("1");
    return s;
}

EntornoImporta EntornoDesdeEstado(EstadoAplicacion& estado)
{
    EntornoImporta e;
    static_cast<ContextoDeclaracion&>(e) = ContextoDe(estado);
    e.util = estado.objUtilitario.get();
    e.sRutaTmp = estado.sRutaTmp;
    e.iSemana = estado.iSemana;
    return e;
}

// One load: the statements prepared once and run per record inside the import's transaction.
struct ImportaPersonalizado::Carga {
    ImportaPersonalizado& w;
    db::Database& base;
    ReglasImporta reglas;
    db::DbError fallo; // a failure that ends the import

    std::unique_ptr<db::Statement> pagos, pagcta, detrta, detrta741, retdet, retcab522;
    std::unique_ptr<db::Statement> buscaRetcab, insertaRetcab, actualizaRetcab;
    std::unique_ptr<db::Statement> buscaRetcab741, insertaRetcab741, actualizaRetcab741;

    std::array<QString, kMiembros + 1> casilla; // the box of each member, made once

    // The rule of the amounts of member .014, which no register column stores: they go into boxes 367 and
    // 167, held as an amount the register entries take (ten whole digits and cents, no sign).
    static constexpr db::RegisterAmountKind kImporteCasilla{"", "", "", 10, 2};
    const db::RegisterAmountReader lectorImporte{kImporteCasilla};

    // The rule of each column the import writes, made once for all its rows.
    std::vector<std::tuple<QByteArray, QByteArray, std::unique_ptr<db::RegisterAmountReader>>> lectores;
    const db::RegisterAmountReader& lector(const char* tabla, const char* columna)
    {
        for (const auto& [t, c, l] : lectores)
            if (t == tabla && c == columna)
                return *l;
        lectores.emplace_back(tabla, columna,
                              std::make_unique<db::RegisterAmountReader>(QLatin1String(tabla), QLatin1String(columna)));
        return *std::get<2>(lectores.back());
    }

    Carga(ImportaPersonalizado& dueno, db::Database& b) : w(dueno), base(b)
    {
        for (int m = 1; m <= kMiembros; ++m)
            casilla[m] = QLatin1String(kMiembro[m].casilla);
    }

    bool prepara(std::unique_ptr<db::Statement>& st, const QString& tabla, const QStringList& columnas,
                 const QString& sql)
    {
        if (!tablaDelModulo(tabla, columnas)) {
            fallo = db::DbError::make(db::jet::TableNotFound, tabla);
            return false;
        }
        st = std::make_unique<db::Statement>(base, sql);
        if (!st->ok()) {
            fallo = st->error();
            return false;
        }
        return true;
    }

    bool preparaInsercion(std::unique_ptr<db::Statement>& st, const QString& tabla, const QStringList& columnas)
    {
        return prepara(st, tabla, columnas, insercion(tabla, columnas));
    }

    bool preparaTodo()
    {
        const QString t731pagos = QStringLiteral("TMP_F0731PAGOS"), t731pagcta = QStringLiteral("TMP_F0731PAGCTA"),
                      t731detrta = QStringLiteral("TMP_F0731DETRTA"), t741detrta = QStringLiteral("TMPF0741DETRTA"),
                      t731retdet = QStringLiteral("TMP_F0731RETDET"), t735retcab = QStringLiteral("TMP_F0735RETCAB"),
                      t741retcab = QStringLiteral("TMPF0741RETCAB");
        const QStringList retcab = {"casilla", "tip_doc_ret", "num_doc_ret", "fec_donacion", "des_razon", "des_ape_pat",
                                    "des_ape_mat", "des_nombres", "mto_total", "ind_importa"};
        const QStringList retcab741 = {"casilla", "fuente", "tip_doc_ret", "num_doc_ret", "des_razon", "mto_total",
                                       "ind_importa"};
        return preparaInsercion(pagos, t731pagos,
                                {"casilla", "per_tri", "num_for", "num_ord", "fec_pago", "mto_trib", "mto_int",
                                 "mto_tot_pag", "mto_gravado", "ind_importa"})
               && preparaInsercion(pagcta, t731pagcta,
                                   {"casilla", "per_tri", "num_for", "num_ord", "fec_pago", "mto_sal", "mto_com", "mto_otr",
                                    "mto_sin_int", "mto_trib", "mto_int", "mto_tot_pag", "ind_importa"})
               && preparaInsercion(detrta, t731detrta,
                                   {"casilla", "tip_doc_ret", "num_RUC", "per_tri", "mto_retenido", "ind_importa"})
               && preparaInsercion(detrta741, t741detrta,
                                   {"casilla", "fuente", "tip_doc_ret", "num_RUC", "per_tri", "mto_retenido", "ind_importa"})
               && preparaInsercion(retdet, t731retdet,
                                   {"casilla", "tip_doc_ret", "num_doc_ret", "per_tri", "tip_cp", "num_serie_cp", "num_cp",
                                    "fec_emision_cp", "mto_imp_cp", "ind_importa"})
               && preparaInsercion(retcab522, t735retcab, retcab)
               && preparaInsercion(insertaRetcab, t735retcab, retcab)
               && prepara(buscaRetcab, t735retcab, {"casilla", "tip_doc_ret", "num_doc_ret", "mto_total"},
                          QStringLiteral("SELECT rowid, mto_total FROM TMP_F0735RETCAB WHERE casilla = ? AND tip_doc_ret = ? "
                                         "AND num_doc_ret = ? ORDER BY rowid LIMIT 1"))
               && prepara(actualizaRetcab, t735retcab, {"mto_total"},
                          QStringLiteral("UPDATE TMP_F0735RETCAB SET mto_total = ? WHERE rowid = ?"))
               && preparaInsercion(insertaRetcab741, t741retcab, retcab741)
               && prepara(buscaRetcab741, t741retcab, {"casilla", "fuente", "tip_doc_ret", "num_doc_ret", "mto_total"},
                          QStringLiteral("SELECT rowid, mto_total FROM TMPF0741RETCAB WHERE casilla = ? AND tip_doc_ret = ? "
                                         "AND num_doc_ret = ? AND fuente = ? ORDER BY rowid LIMIT 1"))
               && prepara(actualizaRetcab741, t741retcab, {"mto_total"},
                          QStringLiteral("UPDATE TMPF0741RETCAB SET mto_total = ? WHERE rowid = ?"));
    }

    // Result of one write: ok, or the failure's class.
    enum class Paso { Bien,
                      Registro,
                      Miembro,
                      Importa };
    Paso clasifica(const db::DbError& e)
    {
        if (e.ok())
            return Paso::Bien;
        switch (claseDe(e)) {
        case Clase::Registro:
            return Paso::Registro;
        case Clase::Miembro:
            return Paso::Miembro;
        case Clase::Importa:
            break;
        }
        fallo = e;
        return Paso::Importa;
    }

    // Agent rows of the member in hand (InsertaPadron for boxes 107, 108, 111, 130, 131 and 359,
    // InsertaPadron350 for box 350, whose agents are told apart by source code too). Each agent's row
    // is looked up once, before its first record is written; the records' amounts are added up in
    // memory and the row is written once when the member ends: the same rows as one read and one
    // write per record. An agent is told apart as the table's lookup tells it (the document number
    // compared exactly).
    struct Agente {
        QString casilla, fuente, numDoc, razon;
        int tipDoc = 0;
        qint64 fila = -1;   // the agent's row already in the table; -1 for a new agent
        rt::Decimal previo; // that row's total
        rt::Decimal total;  // the records of this member
        int registros = 0;  // records of this member written for the agent
        // The last of them: its line, its amount field and that field's text.
        int linea = 0, campo = 0;
        QString texto;
    };
    QList<Agente> agentes;
    struct ClaveAgente {
        QString casilla, fuente, numDoc;
        int tipDoc = 0;
        bool operator==(const ClaveAgente& o) const
        {
            return tipDoc == o.tipDoc && numDoc == o.numDoc && casilla == o.casilla && fuente == o.fuente;
        }
        friend size_t qHash(const ClaveAgente& k, size_t semilla = 0)
        {
            return qHashMulti(semilla, k.casilla, k.fuente, k.numDoc, k.tipDoc);
        }
    };
    QHash<ClaveAgente, qsizetype> indiceAgentes;

    // The agent of a record about to be written (*indice), its row looked up when the agent is first
    // met. The agent's stored total is read by its column's rule: one the rule refuses ends the import
    // (Paso::Importa), naming it.
    Paso buscaPadron(const QString& numCasilla, const QString& sFuente, int iTipDoc, const QString& sNumDoc,
                     const QString& razon, qsizetype* indice)
    {
        const bool es350 = numCasilla == QLatin1String("350");
        const char* tabla = es350 ? "TMPF0741RETCAB" : "TMP_F0735RETCAB";
        const ClaveAgente clave{numCasilla, sFuente, comoLaTabla(sNumDoc), iTipDoc};
        auto it = indiceAgentes.constFind(clave);
        if (it == indiceAgentes.constEnd()) {
            Agente a;
            a.casilla = numCasilla;
            a.fuente = sFuente;
            a.numDoc = sNumDoc;
            a.razon = razon;
            a.tipDoc = iTipDoc;
            db::Statement& busca = es350 ? *buscaRetcab741 : *buscaRetcab;
            const db::DbError e = es350 ? busca.bind({numCasilla, iTipDoc, sNumDoc, sFuente})
                                        : busca.bind({numCasilla, iTipDoc, sNumDoc});
            if (!e.ok())
                return clasifica(e);
            if (busca.next()) {
                a.fila = busca.integer(0);
                // The stored total is read as every stored amount is: one the rule refuses ends the
                // import, the row left as it was.
                const QVariant guardado = busca.value(1);
                const db::Result<std::optional<rt::Decimal>> previo =
                    lector(tabla, "mto_total").read(guardado, numCasilla);
                busca.reset();
                if (!previo.ok()) {
                    rehusa(previo.error().number, lugar({}), db::RegisterAmountPlace(QLatin1String(tabla), QStringLiteral("mto_total"), guardado));
                    return Paso::Importa;
                }
                a.previo = previo->value_or(rt::Decimal());
            } else if (!busca.error().ok()) {
                return clasifica(busca.error());
            }
            it = indiceAgentes.insert(clave, agentes.size());
            agentes.append(a);
        }
        *indice = *it;
        return Paso::Bien;
    }
    Paso InsertaPadron(const QString& numCasilla, int iTipDoc, const QString& sNumDoc, const QString& razon, qsizetype* indice)
    {
        return buscaPadron(numCasilla, QString(), iTipDoc, sNumDoc, razon, indice);
    }
    Paso InsertaPadron350(const QString& numCasilla, const QString& sFuente, int iTipDoc, const QString& sNumDoc,
                          const QString& razon, qsizetype* indice)
    {
        return buscaPadron(numCasilla, sFuente, iTipDoc, sNumDoc, razon, indice);
    }
    // The record's amount (field `campo`) on its agent, once its own row is written.
    void sumaPadron(qsizetype indice, const rt::Decimal& monto, int campo)
    {
        if (indice < 0)
            return;
        Agente& a = agentes[indice];
        a.total += monto;
        ++a.registros;
        a.linea = linea;
        a.campo = campo;
        a.texto = leidos[size_t(campo)];
    }

    // Writes the agent rows of the member: a new agent's row is inserted, an agent's row already in
    // the table (typed in a register, or imported before) gets the member's amounts on top of its
    // total, its names and ind_importa left as they are. Each total is first held to its column's rule
    // for an amount given: one the rule refuses (wider than the column, or of more decimals than it
    // keeps, from a stored total of more) ends the import, naming the agent's last record. False when
    // the import must end.
    bool escribeAgentes()
    {
        bool sigue = true;
        for (const Agente& a : agentes) {
            if (a.registros == 0)
                continue; // none of its records was written
            const rt::Decimal suma = a.previo + a.total;
            const bool es350 = a.casilla == QLatin1String("350");
            const char* tabla = es350 ? "TMPF0741RETCAB" : "TMP_F0735RETCAB";
            if (const int n = lector(tabla, "mto_total").refusalGiven(suma, a.casilla); n != 0) {
                std::array<QString, 10> textos;
                textos[size_t(a.campo)] = a.texto;
                rehusa(n, lugarEn(a.linea, {a.campo}, textos), comoSeGuardaria(tabla, "mto_total", suma));
                sigue = false;
                break;
            }
            const QString total = conMascara(suma);
            Paso p;
            if (a.fila >= 0) {
                p = clasifica((es350 ? *actualizaRetcab741 : *actualizaRetcab).run({total, a.fila}));
            } else if (es350) {
                p = clasifica(insertaRetcab741->run({a.casilla, a.fuente, a.tipDoc, a.numDoc, a.razon, total, QStringLiteral("1")}));
            } else {
                QString nombre = a.razon;
                if ((a.casilla == QLatin1String("108") || a.casilla == QLatin1String("107")) && (a.tipDoc == 0 || a.tipDoc == 80)
                    && rt::UCase(rt::Trim(nombre)) == QLatin1String("NULL"))
                    nombre = QStringLiteral("SIN RUC");
                p = clasifica(insertaRetcab->run({a.casilla, a.tipDoc, a.numDoc, QDate(1899, 1, 1), nombre, QString(), QString(),
                                                  QString(), total, QStringLiteral("1")}));
            }
            if (p == Paso::Importa) {
                sigue = false;
                break;
            }
        }
        agentes.clear();
        indiceAgentes.clear();
        return sigue;
    }

    // Running totals of the member in hand, kept as numbers and written into aTotales as text when the
    // member ends (the same text as adding to the text record by record).
    std::array<std::optional<rt::Decimal>, 16> totales;
    void suma(int fila, const rt::Decimal& monto)
    {
        std::optional<rt::Decimal>& t = totales[fila];
        if (!t)
            t = rt::AmountOf(w.aTotales[fila][2]);
        *t += monto;
    }
    void escribeTotales()
    {
        for (size_t fila = 0; fila < totales.size(); ++fila)
            if (totales[fila])
                w.aTotales[fila][2] = totales[fila]->toString();
        totales.fill(std::nullopt);
    }

    // The record in hand: its member, its line in the member (1 for the first), and its fields up to the
    // last amount field (9) as the file gives them, before the validation normalises them.
    int miembro = 0, linea = 0;
    std::array<QString, 10> leidos;

    // Where an amount comes from: the member, line `enLinea` and the fields `campos` with their texts.
    QString lugarEn(int enLinea, std::initializer_list<int> campos, const std::array<QString, 10>& textos) const
    {
        QString r = QStringLiteral("miembro .%1, línea %2").arg(miembro, 3, 10, QLatin1Char('0')).arg(enLinea);
        for (int k : campos)
            r += QStringLiteral(", campo %1 = \"").arg(k) + textos[size_t(k)] + QLatin1Char('"');
        return r;
    }
    // The same for the record in hand.
    QString lugar(std::initializer_list<int> campos) const { return lugarEn(linea, campos, leidos); }
    // An amount its rule refuses: the import ends with the rule's error (`numero`), naming where the amount
    // comes from (`donde`) and where it would go (`destino`). Always false.
    bool rehusa(int numero, const QString& donde, const QString& destino)
    {
        fallo = db::DbError::make(numero, donde + QStringLiteral(": ") + destino);
        return false;
    }
    // A column and the text a value would be stored as in it: through the mask when the value has no more
    // than cents, else in full ("1.005"), which the mask would round.
    static QString comoSeGuardaria(const char* tabla, const char* columna, const rt::Decimal& v)
    {
        return db::RegisterAmountPlace(QLatin1String(tabla), QLatin1String(columna), v.round(2) == v ? conMascara(v) : v.toString());
    }
    // A value worked out from amounts read (a total, a base), named from fields `campos`, held to the rule
    // of its column for an amount given (`fila`: the row's value of the field that tells the column's kinds
    // apart); its text through the mask, which rounds nothing the rule let through.
    bool cabe(const rt::Decimal& v, std::initializer_list<int> campos, const char* tabla, const char* columna, QString* texto,
              const QVariant& fila = {})
    {
        if (const int n = lector(tabla, columna).refusalGiven(v, fila); n != 0)
            return rehusa(n, lugar(campos), comoSeGuardaria(tabla, columna, v));
        *texto = conMascara(v);
        return true;
    }
    // Field k as the amount written into a column, read once by the column's rule for an amount given (a
    // blank field is none and writes ""): its text through the mask, which then rounds nothing, so that the
    // amount stored is the amount read and every total summed from it. A credit note's (`negativo`) is read
    // from the field as the file gives it and stored negative, held to the rule as such. False when the rule
    // refuses it: named with the text the column would hold, or the field's text when it is no number.
    bool monto(int k, const char* tabla, const char* columna, rt::Decimal* v, QString* texto, const QVariant& fila = {},
               bool negativo = false)
    {
        const QString& campo = negativo ? leidos[size_t(k)] : w.aCampos[size_t(k)];
        const db::Result<std::optional<rt::Decimal>> r = lector(tabla, columna).readGiven(campo, fila);
        if (!r.ok()) {
            rt::Decimal leido;
            if (r.error().number != db::jet::NumericOverflow || !rt::ParseNumber(campo, &leido) || leido.atLimit())
                return rehusa(r.error().number, lugar({k}),
                              db::RegisterAmountPlace(QLatin1String(tabla), QLatin1String(columna), leidos[size_t(k)]));
            return rehusa(r.error().number, lugar({k}), comoSeGuardaria(tabla, columna, negativo ? -leido.abs() : leido));
        }
        if (!r->has_value()) {
            *v = rt::Decimal();
            texto->clear();
            return true;
        }
        *v = negativo ? -(**r).abs() : **r;
        if (negativo)
            return cabe(*v, {k}, tabla, columna, texto, fila);
        *texto = conMascara(*v);
        return true;
    }

    // One record of member m; false when the member ends here (and the import, when `fallo` is set).
    // Every amount the record writes, and every total written from it, is held to the rule of its column
    // before it is written: an amount the rule refuses ends the import, nothing of it kept.
    bool registro(int m, int iCargo, const QString& sTipo)
    {
        CamposImporta& c = w.aCampos;
        const QString& cas = casilla[m];
        ++w.cuentas.leidos;
        for (size_t k = 1; k < leidos.size(); ++k)
            leidos[k] = c[k];
        if (!ValImporta(kMiembro[m].grupo, cas, c, reglas)) {
            ++w.cuentas.rechazados;
            return true;
        }
        const QString uno = QStringLiteral("1");
        auto escribe = [&](db::Statement& st, std::initializer_list<Valor> valores) -> Paso {
            if (iCargo != 1)
                return Paso::Bien;
            const Paso p = clasifica(corre(st, valores));
            if (p == Paso::Bien)
                ++w.cuentas.grabados;
            else if (p == Paso::Registro)
                ++w.cuentas.rechazados;
            return p;
        };
        // The record's agent, when the member's rows are written: looked up before the record's row.
        qsizetype padron = -1;
        Paso p = Paso::Bien;
        switch (m) {
        case 1:
        case 12: {
            const char* t = "TMP_F0731PAGOS";
            rt::Decimal trib, interes;
            QString textoTrib, textoInt;
            if (!monto(5, t, "mto_trib", &trib, &textoTrib) || !monto(6, t, "mto_int", &interes, &textoInt))
                return false;
            QString totPag;
            if (!cabe(trib + interes, {5, 6}, t, "mto_tot_pag", &totPag))
                return false;
            QVariant gravado;
            rt::Decimal imponible;
            if (m == 1) {
                const QString forma = c[2];
                if (forma == QLatin1String("5712") || forma == QLatin1String("5751")) {
                    // The taxable base of the payment form, as the file gives it (an empty one stays empty).
                    if (!monto(7, t, "mto_gravado", &imponible, &c[8]))
                        return false;
                } else {
                    // The base of a 5% tax, stored as it is worked out: one the column would round is refused.
                    imponible = trib / rt::Decimal::parse(QStringLiteral("0.05")).value();
                    if (!cabe(imponible, {5}, t, "mto_gravado", &c[8]))
                        return false;
                }
                gravado = c[8];
            }
            p = escribe(*pagos, {cas, c[1], c[2], rt::Val(c[3]).toString(), fechaDe(c[4]), textoTrib, textoInt, totPag, gravado, uno});
            if (p != Paso::Bien)
                break;
            if (m == 1) {
                suma(1, imponible);
                suma(15, trib);
            } else {
                suma(12, trib);
            }
            break;
        }
        // The amounts below passed the validation, which lets no blank one through: each is read once.
        case 2: {
            rt::Decimal v;
            QString texto;
            if (!monto(6, "TMPF0741DETRTA", "mto_retenido", &v, &texto))
                return false;
            if (iCargo == 1
                && (p = InsertaPadron350(cas, c[1], rt::Val(c[2]).toInt64(), c[3], c[4], &padron)) != Paso::Bien)
                break;
            p = escribe(*detrta741, {cas, c[1], enteroDe(c[2]), c[3], c[5], texto, uno});
            if (p != Paso::Bien)
                break;
            suma(2, v);
            sumaPadron(padron, v, 6);
            break;
        }
        case 3: {
            // A credit note's amount is stored negative, whatever its sign in the file.
            const bool notaDeCredito = rt::Val(c[5]) == rt::Decimal(7);
            const QVariant tipo = enteroDe(c[5]);
            rt::Decimal v;
            QString texto;
            if (!monto(9, "TMP_F0731RETDET", "mto_imp_cp", &v, &texto, tipo, notaDeCredito))
                return false;
            if (notaDeCredito)
                c[9] = v.toString();
            if (iCargo == 1 && (p = InsertaPadron(cas, rt::Val(c[1]).toInt64(), c[2], c[3], &padron)) != Paso::Bien)
                break;
            p = escribe(*retdet, {cas, enteroDe(c[1]), c[2], c[4], tipo, c[6].rightJustified(4, QLatin1Char('0')),
                                  c[7].rightJustified(8, QLatin1Char('0')), fechaDe(c[8]), texto, uno});
            if (p != Paso::Bien)
                break;
            suma(3, v);
            sumaPadron(padron, v, 9);
            break;
        }
        case 4:
        case 5:
        case 9:
        case 10:
        case 11: {
            rt::Decimal v;
            QString texto;
            if (!monto(5, "TMP_F0731DETRTA", "mto_retenido", &v, &texto))
                return false;
            if (iCargo == 1 && (p = InsertaPadron(cas, rt::Val(c[1]).toInt64(), c[2], c[3], &padron)) != Paso::Bien)
                break;
            p = escribe(*detrta, {cas, enteroDe(c[1]), c[2], c[4], texto, uno});
            if (p != Paso::Bien)
                break;
            suma(m, v);
            sumaPadron(padron, v, 5);
            break;
        }
        case 6: {
            // The header of box 522 is the record itself.
            rt::Decimal v;
            QString texto;
            if (!monto(5, "TMP_F0735RETCAB", "mto_total", &v, &texto, cas))
                return false;
            p = escribe(*retcab522, {cas, enteroDe(c[1]), c[2], QDate(1899, 1, 1), c[3], QString(), QString(), QString(), texto, uno});
            if (p != Paso::Bien)
                break;
            suma(6, v);
            break;
        }
        case 8: {
            const char* t = "TMP_F0731PAGCTA";
            std::array<rt::Decimal, 4> v;
            std::array<QString, 4> texto;
            if (!monto(5, t, "mto_sal", &v[0], &texto[0]) || !monto(6, t, "mto_com", &v[1], &texto[1])
                || !monto(7, t, "mto_otr", &v[2], &texto[2]) || !monto(8, t, "mto_sin_int", &v[3], &texto[3]))
                return false;
            const rt::Decimal aplicado = v[0] + v[1] + v[2] + v[3];
            if (!cabe(aplicado, {5, 6, 7, 8}, t, "mto_trib", &c[10]) || !cabe(aplicado, {5, 6, 7, 8}, t, "mto_tot_pag", &c[10]))
                return false;
            p = escribe(*pagcta, {cas, c[1], c[2], rt::Val(c[3]).toString(), fechaDe(c[4]), texto[0], texto[1], texto[2], texto[3],
                                  c[10], conMascara(rt::Decimal(0)), c[10], uno});
            if (p != Paso::Bien)
                break;
            suma(8, aplicado);
            break;
        }
        case 14: {
            // An amount for box 367 (code 3072) or 167 (3073), read once by the rule of an amount the entries
            // take: one the rule refuses ends the import, naming the box.
            const QString codigo = rt::Trim(c[2]);
            const db::Result<std::optional<rt::Decimal>> leido = lectorImporte.readGiven(c[1]);
            if (!leido.ok())
                return rehusa(leido.error().number, lugar({1}),
                              QStringLiteral("casilla %1").arg(codigo == QLatin1String("3072") ? 367 : 167));
            const rt::Decimal monto = leido->value_or(rt::Decimal());
            if (codigo == QLatin1String("3072")) {
                w.dImporte3072 = monto;
                if (sTipo.left(1) == QLatin1String("0"))
                    w.bCargar367 = false;
                w.aTotales[14][2] = monto.toString();
            } else if (codigo == QLatin1String("3073")) {
                w.dImporte3073 = monto;
                if (sTipo.mid(1, 1) == QLatin1String("0"))
                    w.bCargar167 = false;
                w.aTotales[14][2] = monto.toString();
            }
            break;
        }
        default:
            break;
        }
        return p != Paso::Miembro && p != Paso::Importa;
    }

    // One member (TraDatos). False when the import must end.
    bool TraDatos(int m, const QByteArray& datos, int iCargo, const QString& sTipo)
    {
        for (int k = 1; k <= 15; ++k)
            w.aCampos[k].clear();
        for (int k = 1; k <= kMiembros; ++k)
            w.aTotales[k][1] = QLatin1String(kMiembro[k].casilla);
        if (m == 7)
            return true;
        miembro = m;
        linea = 0;
        for (const QString& texto : LineasMiembro(datos)) {
            ++linea;
            if (w.entreRegistros)
                w.entreRegistros();
            if (blanco(texto))
                break;
            if (!DivideRegistro(texto, w.aCampos))
                break;
            if (!registro(m, iCargo, sTipo))
                break;
        }
        escribeTotales();
        if (fallo.ok())
            escribeAgentes();
        return fallo.ok();
    }
};

struct ImportaPersonalizado::Pases {
    struct Pase {
        int casilla = 0;
        QString texto;
        bool condominios = false; // the co-owner controls are enabled once the box is posted
    };
    struct Monto {
        QString casilla, monto;
    };
    QList<Pase> casillas; // in the order they are posted
    QList<Monto> montos;
    bool con107 = false; // box 107 takes the sum of its agents (texto107)
    QString texto107;
};

ImportaPersonalizado::ImportaPersonalizado(const EntornoImporta& entorno) : e_(entorno) {}
ImportaPersonalizado::~ImportaPersonalizado() = default;

AvisoImportacion AvisoDeImportacion(const db::Result<Importacion>& r, const MiembrosPersonalizado& miembros)
{
    if (!r.ok() && (r.error().number == db::jet::CouldNotUpdateLocked || r.error().number == kBloqueoImposible))
        return {TextoErrorDatos(r.error().number, r.error().description)}; // as the declaration window says it
    if (!r.ok())
        return {QStringLiteral("Error tecnico: %1\n%2\nIntente nuevamente por favor.").arg(r.error().number).arg(r.error().description)};
    if (*r == Importacion::ArchivoRechazado)
        return {miembros.mensaje(), miembros.resultado != MiembrosPersonalizado::Resultado::Danado};
    return {QStringLiteral(
        "Su Archivo Personalizado contiene información declarada por usted y por su agente de retención. En caso no "
        "esté conforme con la información declarada por su agente de retención deberá coordinar con él para que "
        "presente la declaración rectificatoria respectiva.")};
}

db::Result<Importacion> ImportaPersonalizado::Transferencia(const MiembrosPersonalizado& miembros, const QString& sTipo,
                                                            const CasillasImporta* casillas)
{
    cargada_ = false;
    // Members written into their work tables, by income type.
    aCargar.fill(0);
    for (int m = 1; m <= kMiembros; ++m) {
        const int t = kMiembro[m].tipo;
        if ((t >= 1 && sTipo.mid(t - 1, 1) == QLatin1String("1")) || (m == 14 && (sTipo.mid(0, 1) == QLatin1String("1") || sTipo.mid(1, 1) == QLatin1String("1"))))
            aCargar[m] = 1;
    }
    if (!miembros.correcto())
        return Importacion::ArchivoRechazado;
    if (!e_.db || !e_.util)
        return db::DbError::make(db::jet::ObjectInvalid);
    for (int m = 1; m <= kMiembros; ++m)
        aTotales[m][2].clear();
    cuentas = Cuentas();

    Carga carga(*this, *e_.db);
    carga.reglas.util = e_.util;
    carga.reglas.sRucDeclarante = e_.sRucDeclarante;
    carga.reglas.hoy = e_.hoy;

    auto falla = [&](const db::DbError& e) -> db::Result<Importacion> {
        // Nothing of this import stays: no total is posted (box 107 included), no amount recorded, no
        // marker written.
        for (int m = 1; m <= 15; ++m)
            aTotales[m][2].clear();
        aCargar.fill(0);
        dImporte3072 = dImporte3073 = rt::Decimal();
        return e;
    };

    // Held from the first write to the commit: another program holding the declaration refuses the import.
    BloqueoDeclaracion bloqueo;
    if (const db::DbError e = bloqueo.Toma(e_.sRutaTmp, e_.sRucDeclarante, e_.sEjercicio, e_.iSemana); !e.ok())
        return falla(e);
    db::Transaction t(*e_.db);
    if (!t.beginError().ok())
        return falla(t.beginError());
    // The source codes of second-category income (parameter list 680), read once.
    QStringList fuentes;
    {
        const db::Result<QList<db::ParamRow>> filas = db::ReadParamList(*e_.db, QStringLiteral("680"));
        if (!filas.ok())
            return falla(filas.error());
        for (const db::ParamRow& fila : *filas)
            fuentes << fila.code;
    }
    carga.reglas.existeFuente = [fuentes](const QString& codigo) { return fuentes.contains(rt::Trim(codigo)); };
    if (!carga.preparaTodo())
        return falla(carga.fallo);

    for (int m = 1; m <= kMiembros; ++m) {
        if (progreso)
            progreso(2 * m);
        if (m == 13)
            continue;
        if (!carga.TraDatos(m, miembros.datos[m - 1], aCargar[m], sTipo))
            return falla(carga.fallo);
    }
    // The sum of box 107's agents as this load leaves it, read once: Salir posts it without a read.
    std::optional<rt::Decimal> suma107;
    if (aCargar[3] == 1) {
        const db::Result<std::optional<rt::Decimal>> suma =
            SumaColumna(QStringLiteral("TMP_F0735RETCAB"), QStringLiteral("mto_total"), QStringLiteral("107"));
        if (!suma.ok())
            return falla(suma.error());
        suma107 = *suma;
    }
    // Every total Salir will post fits its box and every amount its column, or nothing of the import
    // stays; the amounts are recorded with the load, so that Salir only posts.
    {
        const CasillasEnBlanco enBlanco;
        const db::Result<Pases> pases = PreparaPases(casillas ? *casillas : enBlanco, &suma107);
        if (!pases.ok())
            return falla(pases.error());
        for (const Pases::Monto& mo : pases->montos)
            if (db::DbError e = GrabarMontos(mo.casilla, mo.monto); !e.ok())
                return falla(e);
    }
    // The marker of a declaration filled from the personalised file; one already there stays.
    if (!tablaDelModulo(QStringLiteral("TMP_F0731IMPORTA"), {"tip_doc_d", "doc_id_d", "periodo", "formulario"}))
        return falla(db::DbError::make(db::jet::TableNotFound, QStringLiteral("TMP_F0731IMPORTA")));
    const db::DbError marca = e_.db->execute(
        QStringLiteral("INSERT INTO TMP_F0731IMPORTA (tip_doc_d, doc_id_d, periodo, formulario) VALUES (6, ?, ?, ?)"),
        {e_.sRucDeclarante, e_.sEjercicio, QString::fromLatin1(kFormulario)});
    if (!marca.ok() && marca.number != db::jet::DuplicateKey)
        return falla(marca);
    if (db::DbError e = t.commit(); !e.ok())
        return falla(e);
    cargada_ = true;
    suma107_ = suma107;
    return Importacion::Hecha;
}

db::DbError ImportaPersonalizado::GrabarMontos(const QString& sCasilla, const QString& sMontoImporta)
{
    if (sCasilla == QLatin1String("358"))
        return {};
    if (!e_.db)
        return db::DbError::make(db::jet::ObjectInvalid);
    const QString monto = montoImportado(sMontoImporta);
    const bool fijo = sCasilla == QLatin1String("367") || sCasilla == QLatin1String("167");
    db::Statement actualiza(*e_.db, fijo ? QStringLiteral("UPDATE TMP_F0735DIFCAS SET Mto_importa = ?, Ind_diferen = '0' "
                                                          "WHERE casilla = ?")
                                         : QStringLiteral("UPDATE TMP_F0735DIFCAS SET Mto_importa = ? WHERE casilla = ?"));
    int cambios = 0;
    db::DbError e = actualiza.ok() ? actualiza.run({monto, sCasilla}, &cambios) : actualiza.error();
    if (e.ok() && cambios == 0)
        e = e_.db->execute(QStringLiteral("INSERT INTO TMP_F0735DIFCAS (casilla, Mto_importa, Ind_diferen) VALUES (?, ?, ?)"),
                           {sCasilla, monto, fijo ? QVariant(QStringLiteral("0")) : QVariant()});
    return e;
}

db::Result<std::optional<rt::Decimal>> ImportaPersonalizado::SumaColumna(const QString& sTabla, const QString& sCampoSuma,
                                                                         const QString& nCasilla)
{
    if (!e_.db || !tablaDelModulo(sTabla, {sCampoSuma, QStringLiteral("casilla")}))
        return db::DbError::make(db::jet::TableNotFound, sTabla);
    const bool porCasilla = !rt::Trim(nCasilla).isEmpty();
    const db::Result<db::AmountTotal> leido =
        db::SumRegisterAmounts(*e_.db, sTabla, sCampoSuma,
                               QStringLiteral(" FROM %1%2").arg(sTabla, porCasilla ? QStringLiteral(" WHERE casilla = ?") : QString()),
                               porCasilla ? QVariantList{nCasilla} : QVariantList{});
    if (!leido.ok())
        return leido.error();
    return leido->anyAmount ? std::optional<rt::Decimal>(leido->sum) : std::nullopt;
}

db::Result<ImportaPersonalizado::Pases> ImportaPersonalizado::PreparaPases(const CasillasImporta& casillas,
                                                                           const std::optional<rt::Decimal>* suma107)
{
    Pases p;
    const QString miles = QStringLiteral("###,###,###,##0");
    const QString parentesis = QStringLiteral("(###,###,###,##0)");
    const int anchoImporta = anchoDe(QStringLiteral("TMP_F0735DIFCAS"), "Mto_importa");
    // A box's new value, refused when the box cannot hold it.
    auto posta = [&](int n, const rt::Decimal& v, const QString& mascara) {
        if (!cabeEnCasilla(v, casillas.Cifras(n)))
            return false;
        p.casillas.append({n, rt::Format(v, mascara)});
        return true;
    };
    // An imported amount to record, refused when its column cannot hold it (box 358 records none).
    auto graba = [&](const QString& casilla, const QString& monto) {
        if (casilla != QLatin1String("358")
            && (rt::AmountOf(monto).atLimit() || (anchoImporta > 0 && montoImportado(monto).size() > anchoImporta)))
            return false;
        p.montos.append({casilla, monto});
        return true;
    };
    for (int m = 1; m <= kMiembros; ++m) {
        if (m == 13)
            continue;
        const QString b = aTotales[m][1];
        const QString t = aTotales[m][2];
        rt::Decimal total;
        if (rt::Trim(t).isEmpty() || !rt::ParseNumber(t, &total))
            continue;
        if (m == 14) {
            const QString mascara = QStringLiteral("##,####,###,##0");
            if (dImporte3072 > rt::Decimal(0)) {
                if ((bCargar367 && !posta(367, dImporte3072, mascara)) || !graba(QStringLiteral("367"), dImporte3072.toString()))
                    return desbordaCasilla(367);
            }
            if (dImporte3073 > rt::Decimal(0)) {
                if ((bCargar167 && !posta(167, dImporte3073, mascara)) || !graba(QStringLiteral("167"), dImporte3073.toString()))
                    return desbordaCasilla(167);
            }
            continue;
        }
        const int n = b.toInt();
        const int casilla = m == 1 ? 100 : n;
        static const QList<int> enParentesis = {358, 522, 127, 359, 130, 131, 128};
        if (aCargar[m] == 1) {
            if (!posta(casilla, total + casillas.Vale(casilla), enParentesis.contains(n) ? parentesis : miles))
                return desbordaCasilla(casilla);
            if (m == 1) {
                if (!posta(133, rt::AmountOf(aTotales[15][2]) + casillas.Vale(133), parentesis))
                    return desbordaCasilla(133);
                p.casillas.last().condominios = true;
            }
        }
        if (m == 1 && !graba(QStringLiteral("133"), aTotales[15][2]))
            return desbordaCasilla(133);
        if (!graba(QString::number(casilla), t))
            return desbordaCasilla(casilla);
    }
    // The sum of box 107's agents, as the load left it or read now: a sum that cannot be read ends the
    // import, nothing posted.
    if (aCargar[3] == 1) {
        const db::Result<std::optional<rt::Decimal>> suma =
            suma107 ? db::Result<std::optional<rt::Decimal>>(*suma107)
                    : SumaColumna(QStringLiteral("TMP_F0735RETCAB"), QStringLiteral("mto_total"), QStringLiteral("107"));
        if (!suma.ok())
            return suma.error();
        if (*suma && !suma->value().isNegative() && !cabeEnCasilla(suma->value(), casillas.Cifras(107)))
            return desbordaCasilla(107);
        p.con107 = true;
        p.texto107 = textoSuma(*suma);
    }
    return p;
}

db::DbError ImportaPersonalizado::Salir(CasillasImporta& casillas)
{
    // A load that committed recorded its amounts and the sum of box 107 with it: Salir writes nothing
    // and reads nothing, so it cannot leave the tables loaded and the boxes not posted. Without such a
    // load, box 107 takes the sum its agents have now.
    const db::Result<Pases> pases = PreparaPases(casillas, cargada_ ? &suma107_ : nullptr);
    if (!pases.ok())
        return pases.error(); // nothing posted
    for (const Pases::Pase& pase : pases->casillas) {
        casillas.PonTexto(pase.casilla, pase.texto);
        if (pase.condominios)
            casillas.HabilitaCondominios();
    }
    if (pases->con107)
        casillas.PonTexto(107, pases->texto107);
    return {};
}
