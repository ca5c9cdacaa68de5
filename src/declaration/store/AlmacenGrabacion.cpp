/*
 * Writes the declaration in hand to its tables: the header in CAB, the box rows in DET, the
 * register tables from their TMP_ work copies and the import marker. Box rows are written through
 * GrabarCasilla, which checks the value, adds the control code and updates or inserts. Header and
 * box rows are changed in place when they exist, whereas a register table is emptied for the
 * declaration and filled again. No method here opens or ends a transaction: a refused statement
 * throws Fallo midway, so the caller must hold the transaction and roll it back.
 */
#include "declaration/store/AlmacenDeclaracion.h"
#include "declaration/store/AlmacenInterno.h"
#include "declaration/store/AperturaVentana.h"

#include "shell/CodigoControl.h"
#include "declaration/model/Casillas.h"
#include "declaration/store/TablasDeclaracion.h"

#include "shell/AppState.h"
#include "shell/ComponenteUtilitario.h"
#include "shell/ModGen.h"

#include "platform/db/Params.h"
#include "platform/db/Statement.h"
#include "platform/db/TableDefs.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/MessageService.h"
#include "platform/runtime/Strings.h"

#include <QDate>

#include <algorithm>
#include <QHash>
#include <QMap>

using rt::Trim;
using namespace almacen;

// ---------------------------------------------------------------------------------------------
// Saving

bool AlmacenDeclaracion::GrabarCasilla(const QString& pCasilla, const QString& ps_valor, const QString& ps_numruc,
                                       const QString& ps_periodo)
{
    // A value that gets no row leaves DET untouched, and a row already stored for the box stays:
    // clearing a box needs a delete, such as BorrarCas_Rectificatoria.
    if (casillas::SinFila(ps_valor))
        return false;
    // The number serves the box rules; the row itself is keyed by pCasilla as given, so "100" and
    // " 100" would be two different keys.
    const int n = Trim(pCasilla).toInt();
    // An amount beyond the range or wider than its box is never stored, cut or otherwise: the save
    // ends on it.
    if (casillas::ExcedeCasilla(n, ps_valor))
        throw Fallo{DesbordamientoCasillas({n})};
    const QString valor = casillas::ValorAlmacenado(n, ps_valor);
    const QString idcasilla = casillas::IdCasilla(n);
    const QString ruc = Trim(ps_numruc);
    const QString periodo = Trim(ps_periodo);
    // The ten values follow the column order of the INSERT below; the tenth is a placeholder for
    // the control code.
    QVariantList fila = {6, ruc, periodo, kFormularioDeclaracion, estado_.iSemana, pCasilla, valor, idcasilla, 0, QVariant()};
    // Computed over the first nine values only, after the value has taken its stored form, so the
    // code matches what the row will hold.
    fila[9] = CodigoControl({}, 6).codigo(fila.mid(0, 9));

    // Both statements are prepared on the first box and kept in the store, since a save runs them
    // once per box.
    if (!actualizaDet_) {
        actualizaDet_ = std::make_unique<db::Statement>(
            base_, QStringLiteral("UPDATE DET SET I_VALOR=?, idcasilla=?, estado=0, cNumero=? WHERE DOC_ID_D=? AND "
                                  "tip_doc_d=6 AND periodo=? AND Formulario=%1 AND Semana=? AND CASILLA=?")
                       .arg(kFormularioSql));
        insertaDet_ = std::make_unique<db::Statement>(
            base_, QStringLiteral("INSERT INTO DET (tip_doc_d, DOC_ID_D, periodo, Formulario, Semana, CASILLA, I_VALOR, "
                                  "idcasilla, estado, cNumero) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    }
    // A statement that failed to prepare stays in its member, so its error is checked on every
    // call and not only on the first.
    exige(actualizaDet_->error());
    exige(insertaDet_->error());
    int cambios = 0;
    exige(actualizaDet_->run({valor, idcasilla, fila[9], ruc, periodo, estado_.iSemana, pCasilla}, &cambios));
    // No row changed means none existed for the box, and only then is one inserted; this way a box
    // written twice in a save keeps a single row.
    if (cambios == 0)
        exige(insertaDet_->run(fila));
    return true;
}

void AlmacenDeclaracion::Graba_Patrimonial(const QString& sTabla, const QString& sTemporal, int iIndice,
                                           int iCampoInicial, int iCampoFinal)
{
    auto& defs = base_.tableDefs();
    const auto permanentes = defs.fields(sTabla);
    const auto temporales = defs.fields(sTemporal);
    // Both ends count: fields 4 to 9 of the work copy give k = 6. The saved table then needs at
    // least 11 columns, 4 of key, 6 copied and the control code, and the work copy at least 10.
    const int k = iCampoFinal - iCampoInicial + 1;
    if (permanentes.size() < 5 + k || temporales.size() <= iCampoFinal)
        throw Fallo{db::DbError::make(db::jet::TableNotFound, sTabla)};

    const long long filas = cuenta(QStringLiteral("SELECT count(*) FROM ") + cita(sTemporal), {});
    // The delete comes before the test for an empty work copy, so a register the user emptied
    // loses its saved rows too.
    ejecuta(QStringLiteral("DELETE FROM ") + cita(sTabla) + kCondicionClave, clave());
    if (filas <= 0)
        return;

    QStringList columnasTemporal, columnasDestino, marcas;
    for (int i = 0; i < 4; ++i)
        columnasDestino << cita(permanentes.at(i).name);
    for (int i = 0; i < k; ++i) {
        columnasTemporal << cita(temporales.at(iCampoInicial + i).name);
        columnasDestino << cita(permanentes.at(4 + i).name);
    }
    // The control code is taken to be the last column of the table; columns between the copied
    // ones and it are left out of the INSERT.
    columnasDestino << cita(permanentes.last().name);
    for (int i = 0; i < columnasDestino.size(); ++i)
        marcas << QStringLiteral("?");

    db::Statement lee(base_, QStringLiteral("SELECT ") + columnasTemporal.join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
                                 + cita(sTemporal));
    exige(lee.error());
    db::Statement inserta(base_, QStringLiteral("INSERT INTO ") + cita(sTabla) + QStringLiteral(" (")
                                     + columnasDestino.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (")
                                     + marcas.join(QStringLiteral(", ")) + QLatin1Char(')'));
    exige(inserta.error());
    exige(lee.bind({}));

    // The row in table order for the control code (fields between the copied ones and cnumero,
    // if a table had any, count as Null).
    QList<bool> esFecha;
    // The type comes from the saved table, since SQLite hands dates over as text and the control
    // code must treat them as dates.
    for (int i = 0; i < k; ++i)
        esFecha << (permanentes.at(4 + i).type == db::FieldType::Date);
    // Four values here, document type and form included, unlike the two of the method of the same
    // name, which this local hides.
    const QVariantList clave = {6, estado_.sRucDeclarante, estado_.sEjercicio, kFormularioDeclaracion};
    const CodigoControl control(clave, iIndice);
    // The key is the same in every row, so it is bound once and stays bound while the loop
    // replaces the other parameters.
    for (int i = 0; i < 4; ++i)
        exige(inserta.bind(i + 1, clave.at(i)));
    // Each work row goes over as it is stored; the control code reads the same values.
    char codigo[6];
    while (lee.next()) {
        // Each row starts afresh from the sum of the key, so nothing of the previous row enters
        // its code.
        CodigoControl::Suma suma = control.inicio();
        for (int i = 0; i < k; ++i) {
            // Parameters count from 1 and the key takes the first four, so copied column 0 goes to
            // parameter 5. The control code counts from 0, hence 4 + i for the same column.
            const db::DbError e = inserta.bindColumn(5 + i, lee, i);
            if (!e.ok())
                throw Fallo{e};
            // The value goes to the control code by its stored kind; a Null adds nothing.
            switch (lee.kind(i)) {
            case db::ValueKind::Null:
                break;
            case db::ValueKind::Integer:
                control.agregaEntero(suma, 4 + i, lee.integer(i));
                break;
            case db::ValueKind::Real:
            case db::ValueKind::Blob:
                control.agregaTexto(suma, 4 + i, CodigoControl::texto(lee.stored(i)));
                break;
            case db::ValueKind::Text: {
                int bytes = 0;
                const char* p = lee.textUtf8(i, &bytes);
                if (esFecha.at(i))
                    control.agregaFechaUtf8(suma, 4 + i, p, bytes);
                else
                    control.agregaTextoUtf8(suma, 4 + i, p, bytes);
                break;
            }
            }
        }
        control.termina(suma, codigo);
        // The last placeholder: with k = 6 it is number 11, after 4 of key and 6 copied.
        exige(inserta.bindText(5 + k, codigo, 6));
        exige(inserta.runBound());
    }
    // A failed read ends the loop just as the last row does; without this check a partly copied
    // register would be kept.
    exige(lee.error());
}

void AlmacenDeclaracion::GrabaCasillaVersion(const QString& formulario)
{
    const db::Result<std::optional<QString>> funcion = db::ReadParam(base_, QStringLiteral("856"), formulario);
    exige(funcion.error());
    // A form without this parameter is no error: no version box is written.
    if (!funcion->has_value())
        return;
    const QString& f = **funcion;
    // The parameter is cut by position: three characters from 20 name the box, ten from 5 are its
    // value. A blank box name writes nothing.
    const QString caja = Trim(rt::Mid(f, 20, 3));
    if (!caja.isEmpty())
        GrabarCasilla(caja, rt::Mid(f, 5, 10), estado_.sRucDeclarante, estado_.sEjercicio);
}

bool AlmacenDeclaracion::ComparaMontos(const QString& sCasilla, const QString& sMonto)
{
    db::Statement busca(base_, QStringLiteral("SELECT Mto_importa FROM TMP_F0735DIFCAS WHERE CASILLA=?"));
    exige(busca.bind({sCasilla}));
    if (!busca.next()) {
        // Tells a failed read from a box without an imported amount; only the latter counts as no
        // difference.
        exige(busca.error());
        return false;
    }
    const QString importado = busca.stored(0).toString();
    // Both amounts pass through the same format and lose their sign, so -500 imported and 500
    // declared do not differ.
    auto absoluto = [](const QString& t) {
        return rt::AmountOf(rt::Format(t, QStringLiteral("###########"))).abs();
    };
    const rt::Decimal imp = absoluto(importado);
    const rt::Decimal dec = absoluto(sMonto);
    const bool difiere = imp != dec;
    // An empty amount is stored as Null: the field refuses the empty text.
    const QVariant declarado = Trim(sMonto).isEmpty() ? QVariant() : QVariant(dec.toString());
    // Written on a match as well, so a mark of "1" left by an earlier comparison goes back to "0".
    ejecuta(QStringLiteral("UPDATE TMP_F0735DIFCAS SET Mto_declar=?, Ind_diferen=? WHERE CASILLA=?"),
            {declarado, difiere ? QStringLiteral("1") : QStringLiteral("0"), sCasilla});
    return difiere;
}

void AlmacenDeclaracion::Grabo_cas_condomino()
{
    db::Statement lee(base_, QStringLiteral("SELECT tip_doc_con, num_RUC FROM TMP_F0731CONDOMI"));
    exige(lee.bind({}));
    // The first row takes boxes 400 and 401, the third 404 and 405. The numbers advance even when
    // a value gets no row, so the pairs stay aligned.
    int b = 400;
    // At most 50 co-owners: the pairs stay within boxes 400 to 499.
    while (b <= 498 && lee.next()) {
        GrabarCasilla(NumeroCasilla(b), lee.stored(0).toString(), estado_.sRucDeclarante, estado_.sEjercicio);
        GrabarCasilla(NumeroCasilla(b + 1), lee.stored(1).toString(), estado_.sRucDeclarante, estado_.sEjercicio);
        b += 2;
    }
    exige(lee.error());
}

// Returns true whenever it returns; a refused statement or an amount too wide for its box leaves
// by Fallo.
bool AlmacenDeclaracion::GrabarCasillasImportadas()
{
    // Box of the imported amount to the box that keeps it: the amount for box 100 goes to 371, so
    // the declared value in 100 is not overwritten. A box not listed here is written under its own
    // number.
    static const QMap<int, int> sombra = {{100, 371}, {133, 372}, {350, 374}, {358, 375}, {359, 376}, {107, 377}, {108, 378}, {111, 379}, {522, 380}, {127, 381}, {130, 382}, {131, 383}, {128, 384}};
    QList<QPair<QString, QString>> filas;
    {
        // All rows are read into a list first, and the scope closes the reading statement before
        // the first write.
        db::Statement lee(base_, QStringLiteral("SELECT casilla, Mto_importa FROM TMP_F0735DIFCAS"));
        exige(lee.bind({}));
        while (lee.next())
            filas.append({lee.stored(0).toString(), lee.stored(1).toString()});
        exige(lee.error());
    }
    for (const auto& [casilla, monto] : filas) {
        const int n = Trim(casilla).toInt();
        GrabarCasilla(sombra.contains(n) ? NumeroCasilla(sombra.value(n)) : casilla, monto, estado_.sRucDeclarante,
                      estado_.sEjercicio);
    }
    return true;
}

void AlmacenDeclaracion::BorrarCas_Rectificatoria(const QStringList& aCasilla)
{
    db::Statement borra(base_, QStringLiteral("DELETE FROM DET WHERE DOC_ID_D=? AND PERIODO=? AND FORMULARIO=%1 AND "
                                              "SEMANA=? AND TIP_DOC_D=6 AND CASILLA=?")
                                   .arg(kFormularioSql));
    exige(borra.error());
    for (const QString& casilla : aCasilla) {
        // Blank entries are skipped: as text they would match no proper row, and as a number they
        // would clear box 0 on the window.
        if (Trim(casilla).isEmpty())
            continue;
        exige(borra.run({estado_.sRucDeclarante, estado_.sEjercicio, estado_.iSemana, casilla}));
        // The window's box is emptied along with its row, so later steps that read the window do
        // not store the old value again. In a rehearsal this reaches only the VentanaEnsayo.
        v_.PonTexto(Trim(casilla).toInt(), QString());
    }
}

void AlmacenDeclaracion::BorrarDetCas_Rectificatoria(const QStringList& aCasilla)
{
    for (const QString& casilla : aCasilla) {
        if (Trim(casilla).isEmpty())
            continue;
        // One box may have several work tables, and its lines go from each; a box without any is
        // passed over.
        for (const QString& tabla : TemporalesDeCasilla(Trim(casilla).toInt()))
            ejecuta(QStringLiteral("DELETE FROM ") + cita(tabla) + QStringLiteral(" WHERE CASILLA=?"), {casilla});
    }
}

void AlmacenDeclaracion::Grabo_Importa()
{
    if (estado_.bEnviada)
        return;
    // The old marker goes first, so a declaration whose work copy has no marker ends up without
    // one.
    ejecuta(QStringLiteral("DELETE FROM F0731IMPORTA") + kCondicionClave, clave());
    // One marker per declaration (the key of the table holds no more).
    if (cuenta(QStringLiteral("SELECT count(*) FROM TMP_F0731IMPORTA"), {}) > 0)
        ejecuta(QStringLiteral("INSERT INTO F0731IMPORTA (tip_doc_d, doc_id_d, periodo, formulario) VALUES (6, ?, ?, %1)").arg(kFormularioSql),
                clave());
}

void AlmacenDeclaracion::grabaCabecera()
{
    const QVariantList donde = {estado_.sRucDeclarante, estado_.sEjercicio, estado_.iSemana};
    const QString condicion = QStringLiteral(" WHERE DOC_ID_D=? AND periodo=? AND Formulario=%1 AND Semana=?").arg(kFormularioSql);
    auto& defs = base_.tableDefs();
    const auto campos = defs.fields(QStringLiteral("CAB"));
    // Besides reporting the missing table, this protects the last() calls below, which need a
    // non-empty list.
    if (campos.isEmpty())
        throw Fallo{db::DbError::make(db::jet::TableNotFound, QStringLiteral("CAB"))};

    // The row as it stands (or a new one), by field name.
    QVariantMap fila;
    bool existe = false;
    {
        db::Statement lee(base_, QStringLiteral("SELECT * FROM CAB") + condicion);
        exige(lee.bind(donde));
        if (lee.next()) {
            existe = true;
            // Keys are lower case because the result's column names and the table definition may
            // differ in case.
            for (int i = 0; i < lee.columnCount(); ++i)
                fila.insert(lee.columnName(i).toLower(), lee.stored(i));
        }
        // Must come before existe is used: a failed read would otherwise look like a missing
        // header and lead to the INSERT.
        exige(lee.error());
    }
    // Only the key is set for a new header; fields that get no value here or below are absent from
    // the map and go in as Null.
    if (!existe) {
        fila.insert(QStringLiteral("doc_id_d"), estado_.sRucDeclarante);
        fila.insert(QStringLiteral("periodo"), estado_.sEjercicio);
        fila.insert(QStringLiteral("formulario"), kFormularioDeclaracion);
        fila.insert(QStringLiteral("semana"), estado_.iSemana);
        fila.insert(QStringLiteral("tip_doc_d"), 6);
    }
    const QString forma = v_.FormaPago();
    // "C" stores bank, number and amount in the cheque fields; otherwise those three get a single
    // space.
    const bool cheque = forma == QLatin1String("C");
    const QString monto = rt::Format(v_.Importe(), QStringLiteral("###########0"));
    fila.insert(QStringLiteral("fec_pro"), rt::Format(QDate::currentDate(), QStringLiteral("dd/mm/yyyy")));
    fila.insert(QStringLiteral("bcolibrad"), cheque ? v_.Banco() : QStringLiteral(" "));
    fila.insert(QStringLiteral("nrocheque"), cheque ? v_.NumCheque() : QStringLiteral(" "));
    fila.insert(QStringLiteral("cheque"), cheque ? monto : QStringLiteral(" "));
    // Three cases: a cheque stores a null text, "E" the amount, and any other form of payment a
    // space.
    fila.insert(QStringLiteral("efectivo"),
                cheque ? QString() : (forma == QLatin1String("E") ? monto : QStringLiteral(" ")));
    fila.insert(QStringLiteral("rectifica"),
                v_.OpcionElegida(Opcion::Rectifica) == 0 ? QStringLiteral("0") : QStringLiteral("1"));

    // The map is laid out in the table's own column order, which the control code and the INSERT
    // both rely on.
    QVariantList valores;
    QStringList nombres;
    for (const auto& c : campos) {
        nombres << c.name;
        valores << fila.value(c.name.toLower());
    }
    // Computed once every other field has its final value; a field changed after this point would
    // leave the row with a code that does not match it.
    valores.last() = codigoFila(QStringLiteral("CAB"), valores, 5);
    fila.insert(campos.last().name.toLower(), valores.last());

    // The UPDATE names only the fields set above, so the others, such as the consistency state,
    // keep what they held.
    if (existe) {
        // The row read and no other: its document type completes the key.
        ejecuta(QStringLiteral("UPDATE CAB SET fec_pro=?, bcolibrad=?, nrocheque=?, cheque=?, efectivo=?, rectifica=?, "
                               "cNumero=?")
                    + condicion + QStringLiteral(" AND tip_doc_d=?"),
                {fila.value(QStringLiteral("fec_pro")), fila.value(QStringLiteral("bcolibrad")),
                 fila.value(QStringLiteral("nrocheque")), fila.value(QStringLiteral("cheque")),
                 fila.value(QStringLiteral("efectivo")), fila.value(QStringLiteral("rectifica")), valores.last(),
                 estado_.sRucDeclarante, estado_.sEjercicio, estado_.iSemana, fila.value(QStringLiteral("tip_doc_d"))});
    } else {
        QStringList columnas, marcas;
        for (const QString& nombre : nombres) {
            columnas << cita(nombre);
            marcas << QStringLiteral("?");
        }
        ejecuta(QStringLiteral("INSERT INTO CAB (") + columnas.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (")
                    + marcas.join(QStringLiteral(", ")) + QLatin1Char(')'),
                valores);
    }
}

void AlmacenDeclaracion::grabaSeudoCasillas()
{
    auto graba = [this](int n, const QString& valor) {
        GrabarCasilla(NumeroCasilla(n), valor, estado_.sRucDeclarante, estado_.sEjercicio);
    };
    const QString forma = v_.FormaPago();
    // Only for a cheque; for another form of payment, rows of boxes 15 and 12 from an earlier save
    // are not removed here.
    if (forma == QLatin1String("C")) {
        graba(15, rt::Right(v_.Banco(), 2));
        graba(12, v_.NumCheque());
    }
    graba(599, forma);
    graba(2, estado_.sRucDeclarante);
    graba(7, estado_.sEjercicio);
    graba(721, QStringLiteral("1.0"));
    for (int n = 811; n <= 815; ++n)
        graba(n, v_.Texto(n));
    graba(890, v_.Texto(890));
    for (int n = 817; n <= 825; ++n) {
        const QString nombre = v_.Texto(n);
        // One name on the window becomes two rows, the second under the number CasillaSegundaMitad
        // gives; SinFila decides for each half on its own whether it gets a row.
        graba(n, casillas::PrimeraMitad(nombre));
        graba(casillas::CasillaSegundaMitad(n), casillas::SegundaMitad(nombre));
    }
    for (int c : {204, 205, 206, 224, 225, 226, 227, 301, 235})
        graba(c, v_.CodigoCombo(c));
    graba(25, v_.CodigoCombo(kComboProfesion));
    graba(234, v_.FechaNacimiento());
    graba(598, v_.Importe());
    GrabaCasillaVersion(kFormularioDeclaracion);
    QString conceptos;
    // One digit per concept, in order: concepts 1 and 3 chosen give "101", none gives "000".
    for (int i = 1; i <= 3; ++i)
        conceptos += v_.Concepto(i) ? QLatin1Char('1') : QLatin1Char('0');
    graba(171, conceptos);
    const bool rectifica = v_.OpcionElegida(Opcion::Rectifica) == 1;
    // Box 871 repeats the concepts for a rectifying declaration and gets "0" otherwise, so the
    // concepts of an earlier rectification do not linger.
    graba(871, rectifica ? conceptos : QStringLiteral("0"));
    graba(5, rectifica ? QStringLiteral("1") : QStringLiteral("0"));
    auto opcion = [&](int n, Opcion grupo, int a, int b) {
        const int elegida = v_.OpcionElegida(grupo);
        // Any other number means neither answer was chosen; nothing is written and a row already
        // stored stays.
        if (elegida == a || elegida == b)
            graba(n, QString::number(elegida));
    };
    opcion(27, Opcion::Inmueble, 1, 2);
    opcion(552, Opcion::Por, 1, 2);
    // The trusts' total is stored from their balances as the window shows it, once they can be read: a
    // balance the register amount rule refuses ends the save, naming it, and nothing is written.
    if (const Lectura<QString> saldos = listas::Suma_Retencion(estado_, QString::fromLatin1(listas::kFideicomisos), QStringLiteral("mto_saldo"));
        !saldos.ok())
        throw Fallo{saldos.error()};
    // The text stored is the window's total; the sum above was asked for only to learn whether it
    // can be read, and its value is not used.
    graba(553, v_.TotalFideicomiso());
    opcion(556, Opcion::Elabora, 1, 2);
    // In this group and the two that follow the second answer is 0 and not 2, so 0 is handed on as
    // a choice.
    opcion(559, Opcion::Condomino, 1, 0);
    opcion(561, Opcion::Inafecta, 1, 0);
    opcion(560, Opcion::Exonera, 1, 0);
}
