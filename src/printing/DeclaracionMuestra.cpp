/*
 * Builds a fixed set of box values and stores it as the declaration of one RUC. ImportesImpresos
 * gives the boxes and their order, CasillasDeMuestra derives an amount from each box number and
 * its position and then adds the texts, and EscribeDeclaracionDeMuestra writes the result to DET
 * and the payment data to CAB. No clock or random source enters the values, so repeated runs store
 * the same ones.
 */
#include "printing/DeclaracionMuestra.h"

#include "platform/runtime/Formulario.h"

QList<int> ImportesImpresos()
{
    // The order matters: CasillasDeMuestra multiplies by the position, so moving or inserting a
    // box changes amounts after it.
    return {100, 102, 501, 502, 503, 151, 515, 557, 558, 350, 351, 352, 353, 354, 355, 385, 356,
            107, 507, 508, 108, 509, 111, 510, 511, 512, 522, 519, 513, 115, 116, 517, 120, 122,
            125, 127, 128, 130, 131, 133, 140, 141, 142, 144, 145, 146, 153, 156, 158, 159, 160,
            161, 162, 163, 164, 166, 167, 168, 357, 358, 359, 360, 361, 362, 363, 364, 365, 366,
            367, 368, 369, 370, 563, 564, 565, 200, 201, 203, 118, 518, 212, 213, 214};
}

QList<QPair<int, QString>> CasillasDeMuestra()
{
    QList<QPair<int, QString>> casillas;
    int i = 0;
    for (int c : ImportesImpresos()) {
        ++i;
        // Every seventh amount is negative: box 515 is the seventh and gets -(515 * 1013) =
        // -521695, while box 100, the first, gets 100 * 104729 * 1 = 10472900. The product needs
        // 64 bits: box 565, at position 75, reaches 4437891375.
        casillas.append({c, i % 7 == 0 ? QStringLiteral("-%1").arg(c * 1013) : QString::number(qint64(c) * 104729 * i)});
    }
    // Box 830 is not printed: its text must not show.
    const QPair<int, const char*> textos[] = {
        {28, "12345678"}, {15, "02"}, {25, "07"}, {171, "111"}, {554, "1"}, {599, "C"}, {556, "2"}, {811, "QUISPE"}, {812, "MAMANI"}, {813, "ROSA ELENA"}, {301, "1"}, {302, "40123456"}, {814, "TORRES"}, {815, "NUÑEZ"}, {890, "PEDRO"}, {235, "1"}, {236, "09876543"}, {234, "15/03/1970"}, {560, "1"}, {561, "0"}, {559, "1"}, {27, "1"}, {204, "6"}, {205, "1"}, {206, "6"}, {208, "20100070970"}, {209, "07654321"}, {211, "20512345678"}, {819, "INMOBILIARIA "}, {829, "LOS ANDES SAC"}, {820, "VEGA RAMOS "}, {830, "NO SE USA"}, {892, "LUIS"}, {821, "RENTAS "}, {831, "DEL NORTE SA"}, {790, "9"}};
    for (const auto& [c, texto] : textos)
        casillas.append({c, QString::fromUtf8(texto)});
    return casillas;
}

db::DbError EscribeDeclaracionDeMuestra(db::Database& base, const QString& ruc)
{
    db::Transaction t(base);
    if (!t.beginError().ok())
        return t.beginError();
    const QString formulario = QString::fromLatin1(kFormulario);
    const QString ejercicio = QString::fromLatin1(kEjercicio);
    // The old rows go first, whatever their Semana, so that a second run leaves no duplicates. A
    // table name cannot be a bound parameter, hence arg().
    for (const char* tabla : {"DET", "CAB"}) {
        db::DbError e = base.execute(QStringLiteral("DELETE FROM %1 WHERE tip_doc_d = 6 AND DOC_ID_D = ? AND "
                                                    "periodo = ? AND Formulario = ?")
                                         .arg(QLatin1String(tabla)),
                                     {ruc, ejercicio, formulario});
        if (!e.ok())
            return e;
    }
    for (const auto& [c, valor] : CasillasDeMuestra()) {
        db::DbError e = base.execute(
            QStringLiteral("INSERT INTO DET (tip_doc_d, DOC_ID_D, periodo, Formulario, Semana, CASILLA, I_VALOR, estado) "
                           "VALUES (6, ?, ?, ?, 0, ?, ?, 0)"),
            {ruc, ejercicio, formulario, NumeroCasilla(c), valor});
        if (!e.ok())
            return e;
    }
    db::DbError e = base.execute(
        QStringLiteral("INSERT INTO CAB (tip_doc_d, DOC_ID_D, periodo, Formulario, Semana, bcolibrad, nrocheque, "
                       "rectifica, estado) VALUES (6, ?, ?, ?, 0, '02', '00012345', '1', 0)"),
        {ruc, ejercicio, formulario});
    if (!e.ok())
        return e;
    return t.commit();
}
