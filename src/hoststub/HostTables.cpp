/*
 * Holds the host's schema and its demo data as plain values, and computes the check digit of a
 * RUC. The small column builders feed table(), which buildTables uses for the working tables,
 * their history twins and the catalogues; HostTables keeps the result for the life of the program.
 * DemoRows lists its values by position, without column names, so the order of columns in
 * buildTables and the order of values there have to change together.
 */
#include "hoststub/HostTables.h"

namespace hoststub {

namespace {

using db::FieldDef;
using db::FieldType;
using db::TableDef;

// Text is the only column kind here with a width; the other builders pass 0.
FieldDef text(const char* name, int width) { return FieldDef{QString::fromLatin1(name), FieldType::Text, width, true, false}; }
FieldDef byte(const char* name) { return FieldDef{QString::fromLatin1(name), FieldType::Byte, 0, false, false}; }
FieldDef integer(const char* name) { return FieldDef{QString::fromLatin1(name), FieldType::Integer, 0, false, false}; }
FieldDef dbl(const char* name) { return FieldDef{QString::fromLatin1(name), FieldType::Double, 0, false, false}; }
FieldDef date(const char* name) { return FieldDef{QString::fromLatin1(name), FieldType::Date, 0, false, false}; }

TableDef table(const char* name, QList<FieldDef> fields, QStringList key)
{
    TableDef t;
    t.name = QString::fromLatin1(name);
    t.fields = std::move(fields);
    t.primaryKeyName = QStringLiteral("PrimaryKey");
    t.primaryKey = std::move(key);
    // Key columns become required here, so the field lists need not say it. The key is matched
    // without case and must already be in t, as the loop reads it from there.
    for (FieldDef& f : t.fields)
        if (t.primaryKey.contains(f.name, Qt::CaseInsensitive))
            f.required = true;
    return t;
}

// CAB and DET share their data columns with HCAB and HDET, so a column added to headerData or
// boxData reaches both twins and is copied on sending. A history table differs by Correl, placed
// before Semana, and HCAB also by norden and fec_env.
QList<TableDef> buildTables()
{
    const QList<FieldDef> headerData = {text("fec_pro", 10), text("bcolibrad", 2), text("nrocheque", 15),
                                        text("cheque", 15), text("efectivo", 15), text("rectifica", 1),
                                        byte("estado"), text("control", 8)};
    QList<FieldDef> cab = {byte("tip_doc_d"), text("DOC_ID_D", 15), text("periodo", 6), text("Formulario", 4),
                           integer("Semana")};
    cab += headerData;
    cab += text("cNumero", 6);

    QList<FieldDef> hcab = {byte("tip_doc_d"), text("DOC_ID_D", 15), text("periodo", 6), text("Formulario", 4),
                            text("Correl", 3), integer("Semana")};
    hcab += headerData;
    // cNumero has to stay last and the six key columns first: SendDeclaration reads the row in
    // this order, and RecordControlCode skips the last value and treats the first six as the key.
    hcab += {text("norden", 10), date("fec_env"), text("cNumero", 6)};

    const QList<FieldDef> boxData = {text("CASILLA", 3), text("I_VALOR", 100), text("idcasilla", 2), byte("estado"),
                                     text("cNumero", 6)};
    QList<FieldDef> det = {byte("tip_doc_d"), text("DOC_ID_D", 15), text("periodo", 6), text("Formulario", 4),
                           integer("Semana")};
    det += boxData;
    QList<FieldDef> hdet = {byte("tip_doc_d"), text("DOC_ID_D", 15), text("periodo", 6), text("Formulario", 4),
                            text("Correl", 3), integer("Semana")};
    hdet += boxData;

    return {
        table("CAB", cab, {"tip_doc_d", "DOC_ID_D", "periodo", "Formulario", "Semana"}),
        table("HCAB", hcab, {"tip_doc_d", "DOC_ID_D", "periodo", "Formulario", "Correl", "Semana"}),
        table("DET", det, {"DOC_ID_D", "tip_doc_d", "periodo", "Formulario", "Semana", "CASILLA"}),
        table("HDET", hdet, {"DOC_ID_D", "tip_doc_d", "periodo", "Formulario", "Correl", "Semana", "CASILLA"}),
        table("CONT",
              {byte("Tip_doc_d"), text("Doc_id_d", 15), text("Nombre", 100), byte("Tipo_Ingreso"),
               text("Apellido_p", 30), text("Apellido_m", 30), text("Nombre_1", 30), text("nombre_2", 30),
               text("Usuario", 20)},
              {"Tip_doc_d", "Doc_id_d"}),
        table("PARAM",
              {text("Numero", 3), text("Argumento", 15), text("Funcion", 255), text("Correl_Param", 3)},
              {"Numero", "Argumento"}),
        table("SPOOL",
              {text("CodRep", 6), text("Secuencia", 6), text("Archivo", 12), date("Fecha"), text("Usuario", 20),
               integer("tip_doc_d"), text("DOC_ID_D", 15)},
              {"Archivo"}),
        table("reportes", {text("codrep", 6), text("descripcion", 60), byte("tipo")}, {"codrep"}),
        table("envio_t",
              {text("formulario", 4), text("tabla_o", 30), text("tabla_d", 30), text("tabla_ext", 30), byte("indice"),
               byte("obliga"), byte("c_tip_doc_d"), dbl("c_doc_id_d"), dbl("c_Formulario"), dbl("c_periodo"),
               dbl("c_estado"), dbl("c_envio"), dbl("c_semana")},
              {"formulario", "tabla_o"}),
        table("CLAVES", {text("Usuario", 20), text("Tipo", 1)}, {"Usuario"}),
        table("ERROR", {text("CodError", 4), text("DescError", 255)}, {"CodError"}),
    };
}

// PARAM 976: code, name at 1-60.
QString country(const QString& name) { return name.leftJustified(60, u' '); }
// PARAM 004: name at 1-36, short name at 38-49, then the host's fixed attributes.
QString bank(const QString& name, const QString& shortName)
{
    // Pads to fixed positions: 36 for the name, one blank, 12 for the short name, so the
    // attributes start at position 50. leftJustified does not cut, so a longer name would push
    // everything after it to the right.
    return name.leftJustified(36, u' ') + u' ' + shortName.leftJustified(12, u' ') + QStringLiteral("15 1 2 3 110");
}

} // namespace

// Built on the first call and then shared. Callers may keep pointers to its entries, as the
// seeding of demo rows does.
const QList<db::TableDef>& HostTables()
{
    static const QList<db::TableDef> tables = buildTables();
    return tables;
}

// Returns -1 unless the text is exactly ten characters from '0' to '9'; digits of other scripts
// are refused too.
int RucCheckDigit(const QString& firstTen)
{
    if (firstTen.size() != 10)
        return -1;
    int sum = 0;
    // Weights run from the right as 2 to 7 and start over at 2, so ten digits get 2, 3, 4, 5, 6,
    // 7, 2, 3, 4, 5.
    int weight = 2;
    for (int i = firstTen.size() - 1; i >= 0; --i) {
        const QChar c = firstTen.at(i);
        if (c < u'0' || c > u'9')
            return -1;
        sum += (c.unicode() - u'0') * weight;
        weight = weight == 7 ? 2 : weight + 1;
    }
    // The subtraction yields 1 to 11, and the two-digit results are folded: 11 becomes 1 and 10
    // becomes 0. For 1012345678 the sum is 143, the remainder 0, so 11 turns into 1.
    int digit = 11 - sum % 11;
    if (digit == 11)
        digit = 1;
    else if (digit == 10)
        digit = 0;
    return digit;
}

// Each row needs one value for every column of its table, in table order, because the insert binds
// them by position. sysUser ends up as the Usuario of the CONT rows and as the key of the CLAVES
// row.
QList<DemoRow> DemoRows(const QString& sysUser)
{
    auto taxpayer = [&](const char* ruc, const char* p, const char* m, const char* n1, const char* n2) {
        // The full name is put together from the four parts that are also stored separately, so
        // Nombre agrees with them.
        const QString name = QStringLiteral("%1 %2 %3 %4").arg(QString::fromUtf8(p), QString::fromUtf8(m), QString::fromUtf8(n1), QString::fromUtf8(n2));
        return DemoRow{QStringLiteral("CONT"),
                       {6, QString::fromLatin1(ruc), name, 2, QString::fromUtf8(p), QString::fromUtf8(m),
                        QString::fromUtf8(n1), QString::fromUtf8(n2), sysUser}};
    };
    // Correl_Param, the fourth column, is left as a null string but still has to be supplied.
    auto param = [](const char* numero, const char* argumento, const QString& funcion) {
        return DemoRow{QStringLiteral("PARAM"),
                       {QString::fromLatin1(numero), QString::fromLatin1(argumento), funcion, QString()}};
    };
    auto error = [](const char* code, const char* textUtf8) {
        return DemoRow{QStringLiteral("ERROR"), {QString::fromLatin1(code), QString::fromUtf8(textUtf8)}};
    };

    // The four RUCs end in the digit RucCheckDigit gives for their first ten: 1045678912 sums to
    // 194, remainder 7, digit 4. Within PARAM the pair of Numero and Argumento must be unique,
    // since a second row with the same pair would be taken as already present and skipped.
    return {
        taxpayer("10123456781", "QUISPE", "MAMANI", "ROSA", "ELENA"),
        taxpayer("10456789124", "GARCÍA", "LÓPEZ", "JUAN", "CARLOS"),
        taxpayer("10728394655", "TORRES", "NUÑEZ", "MARÍA", "ISABEL"),
        taxpayer("10405060707", "RAMOS", "VEGA", "PEDRO", "ANTONIO"),
        DemoRow{QStringLiteral("CLAVES"), {sysUser, QStringLiteral("0")}},
        error("0001", "El número de RUC no es válido."),
        error("0009", "Debe seleccionar el tipo de documento."),
        error("0010", "El número de documento no es válido."),
        param("976", "9589", country(QStringLiteral("PERU"))),
        param("976", "9013", country(QStringLiteral("ARGENTINA"))),
        param("976", "9097", country(QStringLiteral("BOLIVIA"))),
        param("976", "9105", country(QStringLiteral("BRASIL"))),
        param("976", "9211", country(QStringLiteral("CHILE"))),
        param("976", "9169", country(QStringLiteral("COLOMBIA"))),
        param("976", "9239", country(QStringLiteral("ECUADOR"))),
        param("976", "9245", country(QStringLiteral("ESPAÑA"))),
        param("976", "9249", country(QStringLiteral("ESTADOS UNIDOS DE AMERICA"))),
        param("004", "00", bank(QStringLiteral("NINGUNO"), QStringLiteral("NINGUNO"))),
        param("004", "02", bank(QStringLiteral("BANCO ANDINO DEL SUR"), QStringLiteral("B. ANDINO"))),
        param("004", "03", bank(QStringLiteral("BANCO DE LA COSTA"), QStringLiteral("B. COSTA"))),
        param("004", "11", bank(QStringLiteral("CAJA MUNICIPAL DEL CENTRO"), QStringLiteral("CAJA CENTRO"))),
        param("004", "41", bank(QStringLiteral("BANCO COOPERATIVO DEL NORTE"), QStringLiteral("B. NORTE"))),
    };
}

} // namespace hoststub
