/*
 * Pins the data the installer carries: table definitions, the list of text fields per table from
 * CadenaVacia.h, and the parameter rows. The tests read these lists in memory and compare counts,
 * names, positions and widths, so an edit to the data must be matched here. The helper tabla finds
 * one definition by name for tests that examine particular tables, while others walk a whole list.
 * The last test ties the table definitions to the amount rules of the database layer.
 */
#include "installer/CadenaVacia.h"
#include "installer/Parametros.h"
#include "installer/TablasModulo.h"

#include "platform/db/Amounts.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

const TablaModulo& tabla(const char* nombre)
{
    const TablaModulo* t = BuscaTablaModulo(QLatin1String(nombre));
    EXPECT_TRUE(t != nullptr) << nombre;
    return *t;
}

// Keeps the column order and the exact case of the names, so a lookup in the result is case
// sensitive unless the caller asks otherwise.
QStringList nombres(const TablaModulo& t)
{
    QStringList out;
    for (const Campo& c : t.campos)
        out << QLatin1String(c.nombre);
    return out;
}

TEST(TablasModulo, FiftyEightTablesWhoseKeysNameTheirOwnFields)
{
    const QList<TablaModulo>& tablas = TablasModulo();
    ASSERT_EQ(tablas.size(), 58);
    EXPECT_STREQ(tablas.first().nombre, "F0724DIVIDEND");
    EXPECT_STREQ(tablas.last().nombre, "HF0741RETCAB");
    // Collects the names met so far, so a table defined twice fails at its second appearance.
    QSet<QString> vistos;
    for (const TablaModulo& t : tablas) {
        EXPECT_FALSE(vistos.contains(QLatin1String(t.nombre))) << t.nombre;
        vistos.insert(QLatin1String(t.nombre));
        const QStringList campos = nombres(t);
        for (const QString& k : t.camposClave)
            EXPECT_TRUE(campos.contains(k)) << t.nombre << " " << k.toStdString();
        // A width above zero goes with text columns and with no other type, so a text column
        // without a width fails just as a number with one does.
        for (const Campo& c : t.campos)
            EXPECT_EQ(c.tipo == Tipo::Text, c.ancho > 0) << t.nombre << "." << c.nombre;
    }
}

// Field i of a work copy is field i + 4 of its working table and i + 5 of its twin.
TEST(TablasModulo, TwinsAndWorkCopiesLineUpByPosition)
{
    // Each row is working table, history twin, work copy. The names are spelled out because the
    // work copy's cannot be built from the others: some are shortened, as TMP_F0724DIVID, and two
    // have no underscore after TMP.
    const char* familias[][3] = {
        {"F0724DIVIDEND", "HF0724DIVIDEND", "TMP_F0724DIVID"},
        {"F0724EXTRANJ", "HF0724EXTRANJ", "TMP_F0724EXTRA"},
        {"F0724FIDEICOM", "HF0724FIDEICOM", "TMP_F0724FIDEI"},
        {"F0728ITF", "HF0728ITF", "TMP_F0728ITF"},
        {"F0728RET", "HF0728RET", "TMP_F0728RET"},
        {"F0731FIDEI", "HF0731FIDEI", "TMP_F0731FIDEI"},
        {"F0731DETRTA", "HF0731DETRTA", "TMP_F0731DETRTA"},
        {"F0731CONDOMI", "HF0731CONDOMI", "TMP_F0731CONDOMI"},
        {"F0731FEXT", "HF0731FEXT", "TMP_F0731FEXT"},
        {"F0731NORMAS", "HF0731NORMAS", "TMP_F0731NORMAS"},
        {"F0731PAGCTA", "HF0731PAGCTA", "TMP_F0731PAGCTA"},
        {"F0731PAGOS", "HF0731PAGOS", "TMP_F0731PAGOS"},
        {"F0735RETCAB", "HF0735RETCAB", "TMP_F0735RETCAB"},
        {"F0731RETDET", "HF0731RETDET", "TMP_F0731RETDET"},
        {"F0741RETCAB", "HF0741RETCAB", "TMPF0741RETCAB"},
        {"F0741DETRTA", "HF0741DETRTA", "TMPF0741DETRTA"},
        {"F0735CORREL", "HF0735CORREL", "TMP_F0735CORREL"},
        {"F0735DIFCAS", "HF0735DIFCAS", "TMP_F0735DIFCAS"},
    };
    for (const auto& f : familias) {
        const TablaModulo& w = tabla(f[0]);
        const TablaModulo& h = tabla(f[1]);
        const TablaModulo& tmp = tabla(f[2]);
        // The twin has exactly one column more, Correl at position 4, which is why its later
        // columns sit one place further on than in the working table.
        ASSERT_EQ(h.campos.size(), w.campos.size() + 1) << f[1];
        EXPECT_STREQ(h.campos[4].nombre, "Correl");
        EXPECT_STREQ(w.campos.last().nombre, "cnumero");
        // Stops before cnumero, the last column of the working table, which is not compared with
        // the work copy. With 10 columns, i runs from 0 to 4 and compares working columns 4 to 8
        // with twin columns 5 to 9.
        for (int i = 0; i + 4 < w.campos.size() - 1; ++i) {
            // Must come before campos[i] is read: a work copy that is too short ends the test here
            // instead of being indexed past its end.
            ASSERT_LT(i, tmp.campos.size()) << f[2];
            const Campo& cw = w.campos[i + 4];
            const Campo& ch = h.campos[i + 5];
            const Campo& ct = tmp.campos[i];
            EXPECT_STREQ(cw.nombre, ch.nombre);
            EXPECT_EQ(cw.ancho, ch.ancho) << f[1] << "." << cw.nombre;
            // Work copies may write a column in another case, such as NUM_CORREL, so this
            // comparison ignores case while the one with the twin does not. Widths are compared
            // with the twin alone, because a work copy may differ.
            EXPECT_EQ(QString::fromLatin1(cw.nombre).compare(QLatin1String(ct.nombre), Qt::CaseInsensitive), 0);
            EXPECT_EQ(cw.tipo, ct.tipo);
        }
    }
    // Position 5 here and position 9 in the working table are the same column by the offset of 4,
    // yet the widths are 70 and 40. Making them equal would break this expectation.
    EXPECT_EQ(tabla("TMP_F0724FIDEI").campos[5].ancho, 70); // des_razon_fde
    EXPECT_EQ(tabla("F0724FIDEICOM").campos[9].ancho, 40);
}

TEST(TablasModulo, KeysThatDepartFromThePattern)
{
    struct Caso {
        const char* tabla;
        const char* clave;
        QStringList campos;
    };
    // A key's name cannot be derived from its table: F0731RETDET uses PK_F0731RETCAB, and
    // HF0731FIDEI has a key without the H. The column lists are compared in order, so moving a
    // column within a key fails as well.
    const Caso casos[] = {
        {"HF0731FIDEI", "PK_F0731FIDEI", {"tip_doc_d", "doc_id_d", "periodo", "Correl", "tip_doc_fiduciario", "num_doc_fiduciario", "tip_doc_fideicomitente", "num_doc_fideicomitente", "tip_patrimonio", "tip_fideicomiso"}},
        {"F0731RETDET", "PK_F0731RETCAB", {"tip_doc_d", "doc_id_d", "casilla", "tip_doc_ret", "num_doc_ret", "per_tri", "tip_cp", "num_serie_cp", "num_cp", "fec_emision_cp"}},
        {"TMP_F0731IMPORTA", "PK_F0731IMPORTA", {"tip_doc_d", "doc_id_d", "periodo", "formulario"}},
        {"F0741RETCAB", "PK_F0741RETCAB", {"tip_doc_d", "fuente", "doc_id_d", "periodo", "formulario", "casilla", "tip_doc_ret", "num_doc_ret"}},
        {"HF0724FIDEICOM", "PK_HF0724FIDEICOM", {"doc_id_d", "periodo", "Correl", "tip_doc_fde", "num_doc_fde", "tip_empre_fdu", "des_empre_fdu", "tip_doc_ben", "num_doc_ben", "tip_patri_fdei"}},
        {"TMP_F0735CORREL", "PK_TMP_F0735CORREL", {"casilla"}},
    };
    for (const Caso& c : casos) {
        const TablaModulo& t = tabla(c.tabla);
        EXPECT_STREQ(t.nombreClave, c.clave);
        EXPECT_EQ(t.camposClave, c.campos) << c.tabla;
    }
    EXPECT_STREQ(tabla("TMP_F0735CORREL").campos[1].nombre, "NUM_CORREL");
}

TEST(CadenaVacia, NinetyThreeFieldsOfTwentySevenTablesAllTextOutsideTheKey)
{
    const QStringList& orden = TablasCadenaVacia();
    ASSERT_EQ(orden.size(), 27);
    // A set drops repeats, so a size of 27 proves that no table is listed twice.
    EXPECT_EQ(QSet<QString>(orden.begin(), orden.end()).size(), 27);
    int total = 0;
    for (const QString& nombre : orden) {
        const TablaModulo& t = tabla(nombre.toLatin1().constData());
        // The name is passed in lower case to show that the lookup ignores case.
        const QStringList campos = CamposCadenaVacia(nombre.toLower());
        total += campos.size();
        for (const QString& campo : campos) {
            const auto it = std::find_if(t.campos.begin(), t.campos.end(),
                                         [&](const Campo& c) { return campo == QLatin1String(c.nombre); });
            // The iterator is dereferenced just below, so an unknown field has to end the test
            // here.
            ASSERT_NE(it, t.campos.end()) << nombre.toStdString() << "." << campo.toStdString();
            EXPECT_EQ(it->tipo, Tipo::Text);
            // Case is ignored so that a key column written in other capitals is still caught.
            EXPECT_FALSE(t.camposClave.contains(campo, Qt::CaseInsensitive));
        }
    }
    EXPECT_EQ(total, 93);
    // A table can have no such fields, and the answer is then an empty list.
    EXPECT_TRUE(CamposCadenaVacia("F0731DETRTA").isEmpty());
    EXPECT_FALSE(CamposCadenaVacia("F0731PAGCTA").contains("mto_trib"));
}

TEST(Parametros, RowsCountsAndFixedPositionWidths)
{
    const QList<FilaParametro>& filas = FilasParametro();
    int escritas = 0;
    QSet<QString> claves;
    for (const FilaParametro& p : filas) {
        // Rows marked soloActualiza are left out of this count: 167 rows less 165 leaves two of
        // them.
        escritas += p.soloActualiza ? 0 : 1;
        // A row is identified by numero and argumento together. Padding blanks are part of the
        // argument, so "1 " and "1" would be different keys.
        const QString clave = QString::fromUtf8(p.numero) + "/" + QString::fromUtf8(p.argumento);
        EXPECT_FALSE(claves.contains(clave)) << clave.toStdString();
        claves.insert(clave);
        const QString numero = QString::fromUtf8(p.numero);
        // Measured after decoding, so an accented letter counts as one position although it takes
        // two bytes in UTF-8.
        const int largo = QString::fromUtf8(p.funcion).size();
        // These parameters pack several values at fixed offsets in one text, so a blank added or
        // lost would shift what follows it. Other numbers have no width check.
        const QHash<QString, int> anchos = {{"044", 130}, {"004", 61}, {"996", 25}, {"919", 71}, {"678", 71}, {"233", 68}};
        if (anchos.contains(numero)) {
            EXPECT_EQ(largo, anchos[numero]) << clave.toStdString();
        }
    }
    EXPECT_EQ(filas.size(), 167);
    EXPECT_EQ(escritas, 165);
}

TEST(Parametros, ExactTextsOfRowsOthersRead)
{
    QHash<QString, QPair<QString, QString>> por;
    // Maps each key to funcion and correlParam, in that order. A repeated key would overwrite the
    // earlier row; the test above rules that out.
    for (const FilaParametro& p : FilasParametro())
        por[QString::fromUtf8(p.numero) + "/" + QString::fromUtf8(p.argumento)] = {QString::fromUtf8(p.funcion),
                                                                                   QString::fromUtf8(p.correlParam)};
    EXPECT_EQ(por["044/1 "].first, "DOC. NACIONAL DE IDENTIDAD     DNI         2 08 111110 03 "
                                   "111111111111111111111111110111110111111111011                      1 5 1");
    EXPECT_EQ(por["004/53"].first, "HSBC BANK PERU S.A.                  HSBC        15 1 2 3 110");
    // Offsets count from zero. In the DNI row above, the description and its padding fill 0 to 30,
    // so the abbreviation starts at 31, the "08" at 45 and the 5 near the end at 127.
    EXPECT_EQ(por["044/10"].first.mid(31, 12), "AUTOGENERADO");
    EXPECT_EQ(por["044/97"].first.mid(100, 3), "0  "); // 43 context flags, then blanks
    EXPECT_EQ(por["044/6 "].first.mid(45, 2), "11");
    EXPECT_EQ(por["044/6 "].first.mid(127, 1), "5");
    EXPECT_EQ(por["404/20120101"].first, "00003650.00");
    EXPECT_EQ(por["856/0744"].first, "1.0 07/01/2013     790");
    EXPECT_EQ(por["996/352"].first, "F0731CONDOMI   R 1000   6");
    // The trailing blank belongs to the stored text, and trimming it would fail here.
    EXPECT_EQ(por["833/1"].first, "Ley ");
    EXPECT_EQ(por["678/7"].second, "\"");
    EXPECT_EQ(por["680/01"].first, QString::fromUtf8("A través de Fondos y Fideicomisos"));
    EXPECT_EQ(por["233/99"].first.right(22), "10100 0 0 OTRO 0111110");
    EXPECT_EQ(por["979/99"].first, "PROFESION U OCUPACION NO ESPECIFICADA");
    EXPECT_EQ(por["992/0744"].second, "");
}

// Every amount column of the register tables (their work copies, saved tables and history twins) has
// its kind in the register amount rule; the imported and declared amounts of the boxes (F0735DIFCAS)
// are box amounts, read by the box rule.
TEST(TablasModulo, EveryRegisterAmountColumnHasItsKind)
{
    // Gathers each column without a kind, so one run names them all in the failure message.
    QStringList sinClase;
    int columnas = 0;
    for (const TablaModulo& t : TablasModulo()) {
        const QString nombre = QString::fromLatin1(t.nombre);
        if (nombre.contains(QLatin1String("DIFCAS"), Qt::CaseInsensitive))
            continue;
        for (const Campo& c : t.campos) {
            // The prefix is matched in any case because work copies may write their columns in
            // capitals.
            if (!QString::fromLatin1(c.nombre).startsWith(QLatin1String("mto_"), Qt::CaseInsensitive))
                continue;
            ++columnas;
            if (!db::FindRegisterAmountKind(nombre, QString::fromLatin1(c.nombre)))
                sinClase << nombre + QLatin1Char('.') + QString::fromLatin1(c.nombre);
        }
    }
    // Guards against an empty pass: if the prefix or the table filter matched nothing, sinClase
    // would be empty too and the next check would succeed without testing anything.
    EXPECT_GT(columnas, 60);
    EXPECT_TRUE(sinClase.isEmpty()) << sinClase.join(QStringLiteral(", ")).toStdString();
}

} // namespace
