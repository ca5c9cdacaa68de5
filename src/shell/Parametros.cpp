// Parameter table PARAM: dated lookups, document types, generic lookups, the declarant list and
// the items of the code combos.
#include "shell/ModGen.h"

#include "platform/db/Amounts.h"
#include "platform/db/Params.h"
#include "platform/db/Database.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Strings.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// Answers questions about parameter lists by cutting fixed positions out of each row's Funcion.
// The lookups of one code go through funcionDe, while dated lists and most combos start from
// filasLista, which copies the rows into FilaParam for filtering and stable sorting. Dated values
// then pass filasFechadas and filaEnVigor before LeeTasa or LeeUit judges the stored number. A
// failed read is returned as an error at every step, apart from "no row", which each lookup
// answers in its own way. Positions are one-based, as rt::Mid counts them.
struct FilaParam {
    QString argumento;
    QString funcion;
};

// Rows of one list in table order, or the error of the read.
Lectura<QList<FilaParam>> filasLista(const EstadoAplicacion& estado, const QString& sNumParm)
{
    // Tested before the pointer is dereferenced below; the missing connection travels on as an
    // ordinary read error.
    if (!estado.dbBase)
        return SinConexion();
    const db::Result<QList<db::ParamRow>> leidas = db::ReadParamList(*estado.dbBase, sNumParm);
    if (!leidas.ok())
        return leidas.error();
    QList<FilaParam> filas;
    // Table order is kept, and the stable sorts further down rely on it to settle ties.
    for (const db::ParamRow& fila : *leidas)
        filas.append({fila.code, fila.text});
    return filas;
}

// Funcion of the row of a list whose code equals the value (db::ReadParam: blanks around ignored),
// nullopt without such a row, or the error of the read.
Lectura<std::optional<QString>> funcionDe(const EstadoAplicacion& estado, const QString& sNumParm, const QString& sArgumento)
{
    if (!estado.dbBase)
        return SinConexion();
    // Three outcomes: an error, a good read without a row (nullopt), and the text. Callers must
    // test ok() first and has_value() second.
    const db::Result<std::optional<QString>> f = db::ReadParam(*estado.dbBase, sNumParm, sArgumento);
    if (!f.ok())
        return f.error();
    return *f;
}

// A document type's code as list 044 keys it: "06", " 6" and "6" all name the RUC ("6 "); a code
// that is not all digits ("-") is kept as it is.
QString CodigoTipoDocumento(const QString& sTipDoc)
{
    QString codigo = rt::Trim(sTipDoc);
    static const QRegularExpression digitos(QStringLiteral("^[0-9]+$"));
    if (!digitos.match(codigo).hasMatch())
        return codigo;
    // Stops at one character, so "006" becomes "6" and "00" becomes "0", never an empty code.
    while (codigo.size() > 1 && codigo.front() == QLatin1Char('0'))
        codigo.remove(0, 1);
    return codigo;
}

// Rows of a dated list whose year (Mid(Argumento, 1, 4)) is not after the exercise year, ordered by
// their date key Mid(Argumento, 1, ancho). Or the error of the read.
Lectura<QList<FilaParam>> filasFechadas(const EstadoAplicacion& estado, const QString& sNumParm, int ancho)
{
    const Lectura<QList<FilaParam>> lista = filasLista(estado, sNumParm);
    if (!lista.ok())
        return lista.error();
    QList<FilaParam> filas;
    // Years are compared as text, which orders them rightly because both have four digits: for
    // exercise "2012" a row "20120101" stays and "20130101" goes.
    for (const FilaParam& f : *lista)
        if (!(rt::Mid(f.argumento, 1, 4) > estado.sEjercicio))
            filas.append(f);
    // Stable, so rows with the same date key keep their table order.
    std::stable_sort(filas.begin(), filas.end(), [ancho](const FilaParam& a, const FilaParam& b) {
        return rt::Mid(a.argumento, 1, ancho) < rt::Mid(b.argumento, 1, ancho);
    });
    return filas;
}

// The row in force for the period among rows filasFechadas gave (the dated walk); null without rows.
const FilaParam* filaEnVigor(const QList<FilaParam>& filas, int ancho, const QString& periodo)
{
    // An empty list has no first row to take the starting key from; the caller decides what no row
    // means.
    if (filas.isEmpty())
        return nullptr;
    const QString k1 = rt::Trim(rt::Mid(filas.first().argumento, 1, ancho));
    qsizetype enVigor = 0;
    for (qsizetype i = 1; i < filas.size(); ++i) {
        const QString k = rt::Trim(rt::Mid(filas[i].argumento, 1, ancho));
        // Stops at the first key after the period, leaving the row before it in force. When even
        // the first key is later than the period the walk never stops, and the last row is taken.
        // With four-character keys "2010" and "2012", period "2011" gives the first row and "2012"
        // the second.
        if (periodo < k && !(k1 > periodo))
            break;
        enVigor = i;
    }
    // Points into the caller's list, so that list must outlive the pointer and stay unchanged
    // meanwhile.
    return &filas[enVigor];
}

// A parameter row as an error names it: PARAM 404, Argumento 20120101, Funcion = "...".
QString dondeParam(const QString& sNumParm, const FilaParam& fila)
{
    // The three values go in with a single arg call, so a "%1" inside a stored text is not taken
    // for a placeholder.
    return QStringLiteral("PARAM %1, Argumento %2, Funcion = \"%3\"").arg(sNumParm, fila.argumento, fila.funcion);
}

// A tax unit is kept in its list with eight whole digits ("00003650.00"), and is at least one.
const rt::Decimal kUitLimite(100000000);
// This bound is included and the one above is not: 1 and 99999999.99 pass, 0.99 and 100000000 do
// not.
const rt::Decimal kUitMinima(1);

int leeNumero(const QString& texto)
{
    return int(rt::Val(texto).round(0).toInt64());
}

// A strict "less than", as the sort requires; texts that differ only in letter case count as equal
// and stay in their earlier order.
bool menorSinMayusculas(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) < 0;
}

// Only the first 15 characters decide: when they are blank the whole description is dropped, even
// if text follows them.
QString descripcionItem(const QString& funcion)
{
    return rt::Trim(rt::Left(funcion, 15)).isEmpty() ? QString() : funcion;
}

} // namespace

Lectura<rt::Decimal> TasaPorPeriodo(const EstadoAplicacion& estado, const QString& sNumParm)
{
    const Lectura<QList<FilaParam>> filas = filasFechadas(estado, sNumParm, 8);
    if (!filas.ok())
        return filas.error();
    const FilaParam* fila = filaEnVigor(*filas, 8, estado.sEjercicio);
    // No row means a rate of 0 here, whereas UitDelEjercicio makes the same case an error.
    if (!fila)
        return rt::Decimal(0);
    return LeeTasa(sNumParm, fila->argumento, fila->funcion);
}

Lectura<rt::Decimal> LeeTasa(const QString& sNumParm, const QString& sArgumento, const QString& sFuncion)
{
    const QString donde = dondeParam(sNumParm, {sArgumento, sFuncion});
    // Six characters from the second one: "000.04100" gives "00.041", read as 0.041.
    const db::Result<std::optional<rt::Decimal>> leida = db::ReadAmount(rt::Mid(sFuncion, 2, 6));
    // Keeps the number of the error but replaces its description with the row's place, so the
    // message tells which parameter to mend.
    if (!leida.ok())
        return db::DbError::make(leida.error().number, donde);
    if (!*leida)
        return db::DbError::make(db::jet::TypeConversion, donde);
    // Both ends are allowed: 0 and 1 pass, 1.5 and -0.1 do not.
    if ((*leida)->isNegative() || rt::Decimal(1) < **leida)
        return db::DbError::make(db::jet::NumericOverflow, donde);
    return **leida;
}

Lectura<rt::Decimal> UitDelEjercicio(const EstadoAplicacion& estado)
{
    // Keys of four characters compare by year alone. With rows of 2010, 2012 and 2013 and exercise
    // 2012, the last is filtered out and the 2012 row is in force.
    const Lectura<QList<FilaParam>> filas = filasFechadas(estado, QStringLiteral("404"), 4);
    if (!filas.ok())
        return filas.error();
    const FilaParam* enVigor = filaEnVigor(*filas, 4, estado.sEjercicio);
    if (!enVigor)
        return db::DbError::make(db::jet::NoCurrentRecord, QStringLiteral("PARAM 404, ejercicio %1").arg(estado.sEjercicio));
    return LeeUit(enVigor->argumento, enVigor->funcion);
}

Lectura<rt::Decimal> LeeUit(const QString& sArgumento, const QString& sFuncion)
{
    const QString donde = dondeParam(QStringLiteral("404"), {sArgumento, sFuncion});
    const db::Result<std::optional<rt::Decimal>> leida = db::ReadAmount(sFuncion);
    if (!leida.ok())
        return db::DbError::make(leida.error().number, donde);
    // A blank row is no tax unit: nothing stands in for it.
    if (!*leida)
        return db::DbError::make(db::jet::TypeConversion, donde);
    // Below one, or wider than the list keeps it (eight whole digits): every multiple the
    // computations and the labels take of it must be a deduction that fits the boxes.
    if (**leida < kUitMinima || !(**leida < kUitLimite))
        return db::DbError::make(db::jet::NumericOverflow, donde);
    return **leida;
}

db::DbError CargaParametros(EstadoAplicacion& estado)
{
    const Lectura<rt::Decimal> uit = UitDelEjercicio(estado);
    if (!uit.ok())
        return uit.error();
    // Assigned only once the read has succeeded, so dUit never holds a half-read or substitute
    // value.
    estado.dUit = *uit;
    return {};
}

Lectura<QString> DescripcionDocumento(const EstadoAplicacion& estado, const QString& sTipDoc, int nClase)
{
    const auto funcion = funcionDe(estado, QStringLiteral("044"), CodigoTipoDocumento(sTipDoc));
    if (!funcion.ok())
        return funcion.error();
    if (!funcion->has_value())
        return QString();
    // The long name fills positions 1 to 30 of Funcion, the short one 32 to 42.
    return rt::Trim(nClase == 1 ? rt::Mid(**funcion, 1, 30) : rt::Mid(**funcion, 32, 11));
}

Lectura<int> LongitudDocumento(const EstadoAplicacion& estado, const QString& sTipDoc)
{
    const auto funcion = funcionDe(estado, QStringLiteral("044"), CodigoTipoDocumento(sTipDoc));
    if (!funcion.ok())
        return funcion.error();
    if (!funcion->has_value())
        return 8;
    // Positions 46 and 47 hold the length; ValidaNumeroDocumento and SqlContribuyentes read the
    // same place.
    return leeNumero(rt::Mid(**funcion, 46, 2));
}

Lectura<bool> ExisteParametro(const EstadoAplicacion& estado, const QString& sNumParm, const QString& sArgumento)
{
    const auto funcion = funcionDe(estado, sNumParm, rt::Trim(sArgumento));
    if (!funcion.ok())
        return funcion.error();
    // The row itself is the answer: one with a blank Funcion still exists.
    return funcion->has_value();
}

Lectura<QString> LeeParametro(const EstadoAplicacion& estado, const QString& sNumParm, const QString& sArgumento, int iLenFuncion,
                              int iDesde)
{
    const auto funcion = funcionDe(estado, sNumParm, sArgumento);
    if (!funcion.ok())
        return funcion.error();
    if (!funcion->has_value())
        return QString();
    // Start and length change places here: Mid takes the start first, while this method's
    // parameters give the length first.
    return rt::Mid(**funcion, iDesde, iLenFuncion);
}

Lectura<bool> ValidaNumeroDocumento(const EstadoAplicacion& estado, const QString& sTipDoc, const QString& sNumDoc)
{
    // A blank type or number is answered without a read, so it gives false even when there is no
    // connection.
    if (rt::Trim(sNumDoc).isEmpty() || rt::Trim(sTipDoc).isEmpty())
        return false;
    const auto leida = funcionDe(estado, QStringLiteral("044"), CodigoTipoDocumento(sTipDoc));
    if (!leida.ok())
        return leida.error();
    if (!leida->has_value())
        return false;
    const QString& funcion = **leida;
    bool valido = true;
    // Outer blanks do not count towards the length, but the character test below receives the
    // number as given.
    const int n = int(rt::Trim(sNumDoc).size());
    const int largo = leeNumero(rt::Mid(funcion, 46, 2));
    // Position 130 tells how the length binds: 0 makes it a maximum, anything else an exact
    // length. With length 11, a number of 10 characters passes under 0 and fails under 1.
    if (leeNumero(rt::Mid(funcion, 130, 1)) == 0) {
        if (n > largo)
            valido = false;
    } else if (n != largo) {
        valido = false;
    }
    // Position 128 picks the kind of characters: 0 for letters and digits, otherwise digits only.
    // The test also runs after a wrong length, and both must hold.
    const bool caracteres = leeNumero(rt::Mid(funcion, 128, 1)) == 0 ? estado.objUtilitario->EsAlfanumerico(sNumDoc, 0, 0)
                                                                     : estado.objUtilitario->EsNumerico(sNumDoc, false, 0, 0);
    return valido && caracteres;
}

Lectura<SentenciaSql> SqlContribuyentes(const EstadoAplicacion& estado, const QString& sFormulario)
{
    SentenciaSql s;
    const auto leida = funcionDe(estado, QStringLiteral("044"), QStringLiteral("6"));
    if (!leida.ok())
        return leida.error();
    const QString funcion = leida->has_value() ? **leida
                                               : QString(45, QLatin1Char(' ')) + QStringLiteral("11") + QString(82, QLatin1Char(' '))
                                                     + QStringLiteral("0");

    QString condiciones = QStringLiteral(" WHERE Tip_doc_d=6 ");
    if (leeNumero(rt::Mid(funcion, 46, 2)) == 11 && leeNumero(rt::Mid(funcion, 130, 1)) == 1)
        condiciones += QStringLiteral(" AND length(trim(Doc_id_d))=11 ");
    if (sFormulario == QLatin1String(kFormulario))
        condiciones += QStringLiteral(" AND Tipo_Ingreso=2 ");
    const Lectura<QString> tipo = TipoUsuario(estado.dbBase.get(), estado.sSysUser);
    if (!tipo.ok())
        return tipo.error();
    // Type "0" sees the rows of all users. Other types are held to their own, and the placeholder
    // and its value are added in the same branch so their counts agree.
    if (*tipo != QLatin1String("0")) {
        condiciones += QStringLiteral(" AND Usuario = ? Order by Tip_doc_d, doc_id_d ");
        s.valores.append(estado.sSysUser);
    } else {
        condiciones += QStringLiteral(" ORDER BY Tip_doc_d, doc_id_d ");
    }
    s.sql = QStringLiteral(" SELECT * FROM CONT ") + condiciones;
    return s;
}

Lectura<QStringList> ItemsComboContribuyentes(EstadoAplicacion& estado)
{
    QStringList items;
    if (!estado.dbBase)
        return SinConexion();
    const Lectura<SentenciaSql> s = SqlContribuyentes(estado, QString::fromLatin1(kFormulario));
    if (!s.ok())
        return s.error();
    db::Result<std::unique_ptr<db::Recordset>> filas = estado.dbBase->openRecordset(s->sql, s->valores);
    if (!filas.ok())
        return filas.error();
    // The recordset lives in the application state during the walk and replaces what was held
    // there; the error returns above leave the earlier one in place.
    estado.rsContribuyentes = filas.take();
    auto parte = [](const QVariant& v) { return v.isNull() ? QString() : rt::Trim(v.toString()); };
    auto largo = [](const QString& t) { return rt::Format(int(t.size()), QStringLiteral("00")); };
    for (; !estado.rsContribuyentes->Eof(); estado.rsContribuyentes->MoveNext()) {
        // Numbered fields follow the column order of CONT, as the statement selects "*";
        // reordering that table's columns would mix up the items.
        const QVariant numero = estado.rsContribuyentes->Fields(1);
        const QString doc = numero.isNull() ? QString() : numero.toString();
        // Number and blanks fill 13 characters either way, 8 + 5 or 11 + 2, so the names start at
        // the same column.
        QString item = rt::Trim(doc).size() == 8 ? rt::Left(doc, 8) + rt::Space(5) : rt::Left(doc, 11) + rt::Space(2);
        const QString p1 = parte(estado.rsContribuyentes->Fields(4));
        const QString p2 = parte(estado.rsContribuyentes->Fields(5));
        // The given names as the identification tab shows them in box 803 (Nombre_1 and nombre_2),
        // so a declarant chosen here gets the same name as when the declaration is opened again.
        const QString p3 = rt::Trim(parte(estado.rsContribuyentes->Fields(6)) + QLatin1Char(' ')
                                    + parte(estado.rsContribuyentes->Fields(QStringLiteral("nombre_2"))));
        // An empty part keeps its separating blank, so the lengths at the end still locate each
        // part. Names of 5, 4 and 10 characters end the item with "050410".
        item += p1 + QLatin1Char(' ') + p2 + QLatin1Char(' ') + p3 + rt::Space(100) + largo(p1) + largo(p2) + largo(p3);
        items.append(item);
    }
    // Releases the rows once the items are built, so nothing stays open for the combo.
    estado.rsContribuyentes.reset();
    return items;
}

Lectura<QStringList> ItemsComboParametro(const EstadoAplicacion& estado, const QString& sNumParm, const QString& sLike, int iLenFuncion,
                                         int iDesde)
{
    const Lectura<QList<FilaParam>> lista = filasLista(estado, sNumParm);
    if (!lista.ok())
        return lista.error();
    QList<FilaParam> filas;
    // The pattern is tested on the code, and the row is kept with only the wanted slice of
    // Funcion; sorting and labels below work on that slice.
    for (const FilaParam& f : *lista)
        if (CumplePatron(f.argumento, sLike))
            filas.append({f.argumento, rt::Mid(f.funcion, iDesde, iLenFuncion)});
    std::stable_sort(filas.begin(), filas.end(),
                     [](const FilaParam& a, const FilaParam& b) { return menorSinMayusculas(a.funcion, b.funcion); });
    QStringList items{QString()};
    QString item99;
    for (const FilaParam& f : filas) {
        const QString item = estado.objUtilitario->CompletaEspacios(f.argumento, 2) + rt::Space(5) + descripcionItem(f.funcion);
        // Held back from the sorted items, since its description would otherwise place it among
        // the others.
        if (rt::Trim(f.argumento) == QLatin1String("99"))
            item99 = item;
        else
            items.append(item);
    }
    items.append(item99);
    return items;
}

Lectura<QStringList> ItemsComboCodigo(const EstadoAplicacion& estado, const QString& sNumParm, const QString& sLike, int iLenFuncion,
                                      int iDesde, bool pbElementoBlanco, bool bPorDescripcion, const std::optional<FiltroFuncion>& filtro)
{
    const Lectura<QList<FilaParam>> lista = filasLista(estado, sNumParm);
    if (!lista.ok())
        return lista.error();
    QList<FilaParam> filas;
    for (const FilaParam& f : *lista) {
        if (!CumplePatron(f.argumento, sLike))
            continue;
        // Must look at the whole Funcion: the line below keeps only the slice, where iPosicion
        // would point elsewhere.
        if (filtro && rt::Mid(f.funcion, filtro->iPosicion, int(filtro->sValor.size())) != filtro->sValor)
            continue;
        filas.append({f.argumento, rt::Mid(f.funcion, iDesde, iLenFuncion)});
    }
    // One order is chosen for the whole sort; rows that tie keep their table order.
    std::stable_sort(filas.begin(), filas.end(), [bPorDescripcion](const FilaParam& a, const FilaParam& b) {
        return bPorDescripcion ? menorSinMayusculas(a.funcion, b.funcion) : menorSinMayusculas(a.argumento, b.argumento);
    });
    QStringList items;
    if (pbElementoBlanco)
        items.append(rt::Space(75));
    for (const FilaParam& f : filas)
        items.append(estado.objUtilitario->CompletaEspacios(f.argumento, 12) + rt::Space(5) + descripcionItem(f.funcion));
    return items;
}

Lectura<QStringList> ItemsComboTipoDoc(const EstadoAplicacion& estado, int pPosicion, bool pbElementoBlanco)
{
    const Lectura<QList<FilaParam>> lista = filasLista(estado, QStringLiteral("044"));
    if (!lista.ok())
        return lista.error();
    QList<FilaParam> filas;
    for (const FilaParam& f : *lista)
        if (rt::Mid(f.funcion, pPosicion, 1) == QLatin1String("1"))
            filas.append(f);
    // The order comes from positions 56 and 57 compared as text, so "10" sorts before "9".
    std::stable_sort(filas.begin(), filas.end(), [](const FilaParam& a, const FilaParam& b) {
        return menorSinMayusculas(rt::Mid(a.funcion, 56, 2), rt::Mid(b.funcion, 56, 2));
    });
    QStringList items;
    if (pbElementoBlanco)
        items.append(rt::Space(75));
    for (const FilaParam& f : filas) {
        const QString codigo = rt::Format(rt::Trim(f.argumento), QStringLiteral("00"));
        // Fixed columns: with a two-digit code the name starts at 8 and is padded to 60, so the
        // length starts at 68. Padding the name differently would move everything after it.
        items.append(codigo + QStringLiteral("  -  ") + estado.objUtilitario->CompletaEspacios(rt::Mid(f.funcion, 1, 30), 60)
                     + rt::Trim(rt::Mid(f.funcion, 46, 2)) + QLatin1Char(' ') + rt::Trim(rt::Mid(f.funcion, 128, 1))
                     + QLatin1Char(' ') + rt::Trim(rt::Mid(f.funcion, 130, 1)));
    }
    return items;
}

bool CumplePatron(const QString& sTexto, const QString& sPatron)
{
    // The pattern is translated character by character into a regular expression, so "1#*" becomes
    // "1[0-9].*".
    QString expresion;
    for (int i = 0; i < sPatron.size(); ++i) {
        const QChar c = sPatron[i];
        if (c == QLatin1Char('*')) {
            expresion += QStringLiteral(".*");
        } else if (c == QLatin1Char('?')) {
            expresion += QLatin1Char('.');
        } else if (c == QLatin1Char('#')) {
            expresion += QStringLiteral("[0-9]");
        } else if (c == QLatin1Char('[')) {
            const int fin = int(sPatron.indexOf(QLatin1Char(']'), i + 1));
            // A bracket that is never closed is an ordinary character, and the translation goes on
            // right after it.
            if (fin < 0) {
                expresion += QRegularExpression::escape(QString(c));
                continue;
            }
            QString clase = sPatron.mid(i + 1, fin - i - 1);
            // A leading "!" excludes the class: "[!0-9]" becomes "[^0-9]".
            const bool negada = clase.startsWith(QLatin1Char('!'));
            if (negada)
                clase.remove(0, 1);
            QString dentro;
            // The hyphen stays bare so that "A-C" remains a range; other characters are escaped,
            // so a "^" or a backslash in the list stands for itself.
            for (QChar d : clase)
                dentro += d == QLatin1Char('-') ? QString(d) : QRegularExpression::escape(QString(d));
            expresion += QLatin1Char('[') + (negada ? QStringLiteral("^") : QString()) + dentro + QLatin1Char(']');
            // Moves to the closing bracket, and the loop's own step then passes it; otherwise the
            // class would be translated a second time as plain text.
            i = fin;
        } else {
            expresion += QRegularExpression::escape(QString(c));
        }
    }
    // Anchored at both ends, so "1*" matches "10" but not "210"; a wildcard also matches a line
    // break.
    const QRegularExpression re(QRegularExpression::anchoredPattern(expresion),
                                QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    // A class that makes no valid expression, such as the reversed range "[9-0]", matches nothing.
    return re.isValid() && re.match(sTexto).hasMatch();
}
