/*
 * Drives the voucher line window of a payer through its handlers and checks its messages, focus,
 * field texts and the rows of TMP_F0731RETDET. The windows form a chain: a payer list, a payer
 * header built on it, and voucher windows built on the header, whose payer type decides which
 * fields are enabled. cmddetalle_Click(0) checks and stores a line, and cmddetalle_Click(1) leaves
 * the window. The tests follow the amount from typing, through its mask and digit limits, to the
 * signed value in the table.
 */
#include "BaseRegistros.h"

#include "registers/withholding/LineaComprobante.h"

#include "platform/runtime/KeyCodes.h"
#include "registers/withholding/NombresRetencion.h"

#include <memory>
#include <optional>

namespace {

class LineaComprobanteTest : public BaseRegistros {
protected:
    // The order follows the chain: the base prepares ctx, the list needs ctx, and the header needs
    // the list. The code 107 given to the list comes back as casilla in the stored rows, and payer
    // type 06 as tip_doc_ret 6.
    void SetUp() override
    {
        BaseRegistros::SetUp();
        lista = std::make_unique<ListaPagadores>(ctx, QStringLiteral("107"));
        lista->Form_Load();
        cab = std::make_unique<CabeceraPagador>(*lista, true);
        cab->Form_Load();
        pagadorRuc = Ruc(QStringLiteral("2010000001"));
        tipoPagador(QStringLiteral("06"));
        cab->setTexto(ctl::ret::kTxtrucdes, pagadorRuc);
    }
    // Selecting the entry and calling its click handler belong together, since the handler is what
    // lets the header react to the new type. A voucher window should be built after this call.
    void tipoPagador(const QString& codigo)
    {
        cab->seleccionaEnCombo(ctl::ret::kCboTipo, codigo, 2);
        cab->CboTipo_Click();
    }
    // A new voucher window filled with a valid fee receipt.
    std::unique_ptr<LineaComprobante> nueva(const QString& tipo = QStringLiteral("02"))
    {
        auto l = std::make_unique<LineaComprobante>(*cab, true);
        l->Form_Load();
        l->setTexto(ctl::ret::kMkePeriodo, QStringLiteral("03/2012"));
        // An empty type leaves the combo without a choice. That serves the test of the missing
        // type and the payer of type 99, whose combo is disabled.
        if (!tipo.isEmpty()) {
            l->seleccionaEnCombo(ctl::ret::kCmbRetencion, tipo, 2);
            l->CmbRetencion_Click();
        }
        // With payer type 99 these fields are disabled, so the voucher keeps just a period and an
        // amount.
        if (l->habilitado(ctl::ret::kTxtSerOri)) {
            l->setTexto(ctl::ret::kTxtSerOri, QStringLiteral("0001"));
            l->setTexto(ctl::ret::kTxtNumOri, QStringLiteral("00000123"));
            l->setTexto(ctl::ret::kMskFecEmiOri, QStringLiteral("15/03/2012"));
        }
        l->setTexto(ctl::ret::kTxtImporte, QStringLiteral("1000.00"));
        return l;
    }
    // Gives each row as one text with its columns joined by a bar, sorted by period and then by
    // voucher number.
    QStringList comprobantes()
    {
        return filas(QStringLiteral("SELECT casilla, tip_doc_ret, num_doc_ret, per_tri, tip_cp, num_serie_cp, num_cp, fec_emision_cp, "
                                    "mto_imp_cp, ind_importa FROM TMP_F0731RETDET ORDER BY per_tri, num_cp"));
    }
    // Declaration order matters: members are destroyed in reverse, so the header goes before the
    // list it was built on. Voucher windows are locals of a test and are gone before both.
    std::unique_ptr<ListaPagadores> lista;
    std::unique_ptr<CabeceraPagador> cab;
    QString pagadorRuc;
};

TEST_F(LineaComprobanteTest, VoucherChecksInOrderWithTheirFocus)
{
    // campos lists the fields to replace in a valid voucher. A row without a message is accepted,
    // and its empty foco means that the focus must not have been moved.
    struct Caso {
        QList<QPair<ctl::Nombre, const char*>> campos;
        const char* mensaje;
        std::optional<ctl::Nombre> foco;
    };
    // The row dated 01/03/2013 with period 12/2012 is later than both today and its period, and
    // the message about today wins, so that check runs first. The date 19/10/2008 is refused with
    // series E001 but accepted with 0001, so the limit on old dates concerns the E series.
    // Thirteen integer digits are refused, while 123,456,789,012.00, with twelve, passes.
    const Caso casos[] = {
        {{{ctl::ret::kMkePeriodo, "13/2012"}}, "¡El Período  no es Válido! ", ctl::ret::kMkePeriodo},
        {{{ctl::ret::kMkePeriodo, "__/2012"}}, "¡El Período  no es Válido! ", ctl::ret::kMkePeriodo},
        {{{ctl::ret::kTxtSerOri, "E1"}}, "El número de serie del comprobante de pago no es válido", ctl::ret::kTxtSerOri},
        {{{ctl::ret::kTxtNumOri, ""}}, "El número del comprobante de pago no es válido", ctl::ret::kTxtNumOri},
        {{{ctl::ret::kTxtNumOri, "00000000"}}, "El número del  comprobante de pago no puede ser cero", ctl::ret::kTxtNumOri},
        {{{ctl::ret::kMskFecEmiOri, "31/02/2012"}}, "La fecha no es válida", ctl::ret::kMskFecEmiOri},
        {{{ctl::ret::kMskFecEmiOri, "01/03/2013"}, {ctl::ret::kMkePeriodo, "12/2012"}}, "La fecha es mayor a la fecha del sistema", ctl::ret::kMskFecEmiOri},
        {{{ctl::ret::kMskFecEmiOri, "01/04/2012"}}, "La fecha del comprobante de pago no puede ser mayor al período tributario", ctl::ret::kMskFecEmiOri},
        {{{ctl::ret::kTxtSerOri, "1E01"}}, "Si la serie no es númerica el documento debe empezar con la letra E", ctl::ret::kTxtSerOri},
        {{{ctl::ret::kTxtSerOri, "E001"}, {ctl::ret::kMskFecEmiOri, "19/10/2008"}}, "Número de serie no corresponde al período tributario", ctl::ret::kTxtSerOri},
        {{{ctl::ret::kTxtImporte, ""}}, "Ingrese el valor total del comprobante de pago", ctl::ret::kTxtImporte},
        {{{ctl::ret::kTxtImporte, "0.00"}}, "El valor total del comprobante de pago debe ser mayor a cero", ctl::ret::kTxtImporte},
        {{{ctl::ret::kTxtImporte, "1234567890123"}}, "El valor total del comprobante de pago es invalido", ctl::ret::kTxtImporte},
        // Cents are kept, never rounded: a third decimal is refused.
        {{{ctl::ret::kTxtImporte, "500.00600"}}, "El valor total del comprobante de pago es invalido", ctl::ret::kTxtImporte},
        {{{ctl::ret::kTxtImporte, "2500.755"}}, "El valor total del comprobante de pago es invalido", ctl::ret::kTxtImporte},
        // A comma is a thousands separator or refused, never read as a larger amount.
        {{{ctl::ret::kTxtImporte, "1500,50"}}, "Registre los decimales después de un punto", ctl::ret::kTxtImporte},
        {{{ctl::ret::kTxtImporte, "1,500,00.50"}}, "Registre los decimales después de un punto", ctl::ret::kTxtImporte},
        {{{ctl::ret::kTxtSerOri, "E001"}}, nullptr, std::nullopt},
        {{{ctl::ret::kMskFecEmiOri, "19/10/2008"}}, nullptr, std::nullopt},
        {{{ctl::ret::kMskFecEmiOri, "31/03/2011"}}, nullptr, std::nullopt},
        {{{ctl::ret::kTxtImporte, "123,456,789,012.00"}}, nullptr, std::nullopt},
    };
    for (const Caso& caso : casos) {
        auto l = nueva();
        // Applied over the defaults set by nueva, so whatever a row does not name stays valid and
        // cannot cause the refusal.
        for (const auto& [campo, valor] : caso.campos)
            l->setTexto(campo, QString::fromUtf8(valor));
        mensajes.shown.clear();
        EXPECT_EQ(l->ValidaDet(true), caso.mensaje == nullptr) << caso.mensaje;
        EXPECT_EQ(ultimo(), QString::fromUtf8(caso.mensaje ? caso.mensaje : ""));
        EXPECT_EQ(l->foco, caso.foco ? caso.foco->texto() : QString());
    }
    // A type must be chosen; a credit note holds one integer digit less.
    auto sinTipo = nueva(QString());
    EXPECT_FALSE(sinTipo->ValidaDet(true));
    EXPECT_EQ(ultimo(), QStringLiteral("Elija el tipo del comprobante de pago"));
    EXPECT_EQ(sinTipo->foco, ctl::ret::kCmbRetencion);
    auto nota = nueva(QStringLiteral("07"));
    // The same twelve digits pass for a fee receipt in the table above; a credit note stops at
    // eleven.
    nota->setTexto(ctl::ret::kTxtImporte, QStringLiteral("123456789012"));
    EXPECT_FALSE(nota->ValidaDet(true));
    EXPECT_EQ(ultimo(), QStringLiteral("El valor total del comprobante de pago es invalido"));
}

TEST_F(LineaComprobanteTest, FeeReceiptsAndCreditNotesAreStoredWithTheirSign)
{
    auto l = nueva();
    // Index 0 stores the line. A new line then empties the window and stays open, keeping the year
    // of the period, so that just the month has to be typed for the next voucher.
    l->cmddetalle_Click(0);
    EXPECT_TRUE(mostro(QStringLiteral("La información fue grabada satisfactoriamente. ")));
    EXPECT_EQ(l->texto(ctl::ret::kTxtSerOri), QString()) << "a new line clears for the next voucher";
    EXPECT_EQ(l->texto(ctl::ret::kMkePeriodo), QStringLiteral("__/2012"));
    EXPECT_EQ(l->foco, ctl::ret::kMkePeriodo);
    EXPECT_FALSE(cab->habilitado(ctl::ret::kTxtrucdes)) << "the payer is fixed once it has a line";
    EXPECT_EQ(cab->texto(ctl::ret::kLblnumcom), QStringLiteral("Cantidad de registros : 1"));

    // The same voucher again is refused; on another date it is accepted.
    auto otra = nueva();
    // nueva fills in the same type, series, number, date and period as the line just stored, which
    // makes this one a duplicate.
    otra->cmddetalle_Click(0);
    EXPECT_EQ(ultimo(), QStringLiteral("Ya se ingresó este comprobante de pago"));
    // Changing the date alone is enough, so the issue date is part of what identifies a voucher.
    otra->setTexto(ctl::ret::kMskFecEmiOri, QStringLiteral("16/03/2012"));
    otra->cmddetalle_Click(0);

    for (const char* monto : {"250.00", "0.50"}) {
        auto nc = nueva(QStringLiteral("07"));
        nc->setTexto(ctl::ret::kTxtNumOri, QStringLiteral("9"));
        // Leaving the box pads the number to eight digits, which is why 9 is stored as 00000009.
        nc->txtNumOri_LostFocus();
        nc->setTexto(ctl::ret::kTxtImporte, QString::fromLatin1(monto));
        // Both notes carry the same series, number and date and are stored under different
        // periods. The periods also fix their order in the list compared below.
        nc->setTexto(ctl::ret::kMkePeriodo, QByteArray(monto) == "250.00" ? QStringLiteral("04/2012") : QStringLiteral("05/2012"));
        nc->cmddetalle_Click(0);
    }
    const QString r = pagadorRuc;
    // Credit notes are typed without a sign and stored as negative amounts. The note of 0.50 is
    // stored as -.50, with no zero before the point, so code that reads this column must accept
    // that form.
    EXPECT_EQ(comprobantes(), (QStringList{QStringLiteral("107|6|%1|201203|2|0001|00000123|15/03/2012|1000.00|0").arg(r),
                                           QStringLiteral("107|6|%1|201203|2|0001|00000123|16/03/2012|1000.00|0").arg(r),
                                           QStringLiteral("107|6|%1|201204|7|0001|00000009|15/03/2012|-250.00|0").arg(r),
                                           QStringLiteral("107|6|%1|201205|7|0001|00000009|15/03/2012|-.50|0").arg(r)}));
    // 1000 + 1000 - 250 - 0.50 gives 1749.50. The sum drops the final zero, unlike the stored
    // amounts.
    EXPECT_EQ(*cab->SumaMontoDet(), QStringLiteral("1749.5"));

    // An existing credit note shows unsigned, only its amount can change, and it stays negative.
    cab->recargaLineas(6, r);
    // Positions count from 0, so 2 is the third line, the note of 250.00 in period 201204. The
    // header must have its lines read again before one is picked.
    cab->setPosicionLinea(2);
    // Marks the lines with ind_importa 1, so that the 0 found after the save can only come from
    // the save itself.
    ejecuta(QStringLiteral("UPDATE TMP_F0731RETDET SET ind_importa='1'"));
    LineaComprobante existente(*cab, false);
    existente.Form_Load();
    EXPECT_EQ(existente.texto(ctl::ret::kTxtImporte), QStringLiteral("250.00"));
    for (ctl::Nombre n : {ctl::ret::kMkePeriodo, ctl::ret::kCmbRetencion, ctl::ret::kTxtSerOri, ctl::ret::kTxtNumOri, ctl::ret::kMskFecEmiOri})
        EXPECT_FALSE(existente.habilitado(n)) << n.texto().toStdString();
    // Typed without sign or decimals. The save adds both and stores -300.00.
    existente.setTexto(ctl::ret::kTxtImporte, QStringLiteral("300"));
    existente.cmddetalle_Click(0);
    // An existing line closes its window once stored, whereas a new one leaves it open.
    EXPECT_TRUE(existente.cerrada);
    EXPECT_EQ(filas(QStringLiteral("SELECT mto_imp_cp, ind_importa FROM TMP_F0731RETDET WHERE per_tri='201204'")),
              QStringList{QStringLiteral("-300.00|0")});
}

TEST_F(LineaComprobanteTest, AConsolidatedPayerHasOnlyPeriodAndAmount)
{
    // Chosen before the voucher window is built, because that window enables its fields by the
    // payer's type.
    tipoPagador(QStringLiteral("99"));
    auto l = nueva(QString());
    for (ctl::Nombre n : {ctl::ret::kCmbRetencion, ctl::ret::kTxtSerOri, ctl::ret::kTxtNumOri, ctl::ret::kMskFecEmiOri})
        EXPECT_FALSE(l->habilitado(n)) << n.texto().toStdString();
    l->cmddetalle_Click(0);
    // What cannot be typed gets fixed values: 0 for the payer's number, voucher type, series and
    // number, and 01/01/1900 for the date. The RUC that SetUp put in the header does not reach the
    // row.
    EXPECT_EQ(comprobantes(), QStringList{QStringLiteral("107|99|0|201203|0|0|0|01/01/1900|1000.00|0")});
    auto otra = nueva(QString());
    // With the other columns fixed, a second line for the same period matches the first and is
    // refused as the same voucher.
    otra->cmddetalle_Click(0);
    EXPECT_EQ(ultimo(), QStringLiteral("Ya se ingresó este comprobante de pago"));
    EXPECT_EQ(comprobantes().size(), 1);
}

TEST_F(LineaComprobanteTest, ADatabaseFailureKeepsTheTypedLine)
{
    auto l = nueva();
    l->cmddetalle_Click(0);
    // The same key taken meanwhile: the write fails as 3022 and nothing is reported as saved.
    auto otra = nueva();
    mensajes.shown.clear();
    // GrabarDet is called directly because cmddetalle_Click would stop at its own duplicate check.
    // This way the write itself meets the taken key, as it would if another user had stored the
    // line after that check.
    EXPECT_FALSE(otra->GrabarDet(true));
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Registro ya existe lo ingresaron en ese momento")});
    EXPECT_EQ(otra->texto(ctl::ret::kTxtSerOri), QStringLiteral("0001"));
    EXPECT_FALSE(otra->cerrada);
    // An existing line deleted meanwhile: 3020, nothing else is edited.
    cab->recargaLineas(6, pagadorRuc);
    LineaComprobante existente(*cab, false);
    existente.Form_Load();
    // Deleted after Form_Load, so the window still holds a line that no longer has a row.
    ejecuta(QStringLiteral("DELETE FROM TMP_F0731RETDET"));
    mensajes.shown.clear();
    existente.cmddetalle_Click(0);
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Registro ha sido eliminado por otro usuario")});
    EXPECT_FALSE(existente.cerrada);
    // The table must stay empty: saving a deleted line may not turn into an insert.
    EXPECT_EQ(comprobantes(), QStringList());
}

TEST_F(LineaComprobanteTest, TypingSeriesNumberAndAmount)
{
    auto l = nueva();
    bool sig = false;
    // A numeric series is padded to four digits on leaving the box. One that begins with E is left
    // as typed, so E1 does not become a valid-looking series by itself and ValidaDet can still
    // refuse it.
    l->setTexto(ctl::ret::kTxtSerOri, QStringLiteral("7"));
    l->TxtSerOri_LostFocus();
    EXPECT_EQ(l->texto(ctl::ret::kTxtSerOri), QStringLiteral("0007"));
    l->setTexto(ctl::ret::kTxtSerOri, QStringLiteral("E1"));
    // The key handlers return the character to enter, or 0 to swallow the key. An e is accepted in
    // an empty box and comes back as E.
    EXPECT_EQ(l->TxtSerOri_KeyPress('e', &sig), 0) << "a second E";
    EXPECT_EQ(l->TxtSerOri_KeyPress('.', &sig), 0);
    l->TxtSerOri_LostFocus();
    EXPECT_EQ(l->texto(ctl::ret::kTxtSerOri), QStringLiteral("E1"));
    l->setTexto(ctl::ret::kTxtSerOri, QString());
    EXPECT_EQ(l->TxtSerOri_KeyPress('e', &sig), 'E');
    l->setTexto(ctl::ret::kTxtNumOri, QStringLiteral("123"));
    l->txtNumOri_LostFocus();
    EXPECT_EQ(l->texto(ctl::ret::kTxtNumOri), QStringLiteral("00000123"));
    // A thirteenth integer digit is refused aloud, separators or not; a point, or a digit over a
    // selected one, is kept.
    for (const char* doce : {"123456789012", "123,456,789,012"}) {
        // Both texts hold twelve integer digits, so separators must not count towards the limit.
        l->setTexto(ctl::ret::kTxtImporte, QString::fromLatin1(doce));
        mensajes.shown.clear();
        EXPECT_EQ(l->txtImporte_KeyPress('5', QString(), &sig), 0) << doce;
        EXPECT_EQ(ultimo(), QStringLiteral("Registre como máximo 12 enteros y 2 decimales")) << doce;
        // The second argument is the selected text. Typing 5 over a selected 2 replaces one digit
        // with another and the amount still has twelve, so the key is let through.
        EXPECT_EQ(l->txtImporte_KeyPress('5', QStringLiteral("2"), &sig), '5') << doce;
        EXPECT_EQ(l->txtImporte_KeyPress('.', QString(), &sig), '.') << doce;
    }
    l->setTexto(ctl::ret::kTxtImporte, QStringLiteral("123456789012"));
    l->txtImporte_LostFocus();
    EXPECT_EQ(l->texto(ctl::ret::kTxtImporte), QStringLiteral("123,456,789,012.00"));
    // However the box is left, a decimal comma is refused aloud and the text stays as typed.
    l->setTexto(ctl::ret::kTxtImporte, QStringLiteral("1,50"));
    mensajes.shown.clear();
    l->txtImporte_LostFocus();
    EXPECT_EQ(ultimo(), QStringLiteral("Registre los decimales después de un punto"));
    EXPECT_EQ(l->texto(ctl::ret::kTxtImporte), QStringLiteral("1,50"));
    EXPECT_EQ(l->foco, ctl::ret::kTxtImporte);
    // What a refused thirteenth digit leaves of an amount typed with its separators, and a thirteenth
    // integer digit typed before the point, are told by the limit however the box is left.
    for (const char* texto : {"1,234,567,890,12", "9123456789012.50"}) {
        // In the first text the last group has two digits, as when 1,234,567,890,123 loses its
        // thirteenth digit. It resembles the decimal comma of 1,50, but the user ran into the
        // limit, so that is the message expected.
        l->setTexto(ctl::ret::kTxtImporte, QString::fromLatin1(texto));
        // Emptied because the step before left the focus on this same box, which would satisfy the
        // check below without any work.
        l->foco.clear();
        mensajes.shown.clear();
        l->txtImporte_LostFocus();
        EXPECT_EQ(ultimo(), QStringLiteral("Registre como máximo 12 enteros y 2 decimales")) << texto;
        EXPECT_EQ(l->texto(ctl::ret::kTxtImporte), QString::fromLatin1(texto));
        EXPECT_EQ(l->foco, ctl::ret::kTxtImporte) << texto;
    }
    l->setTexto(ctl::ret::kTxtImporte, QStringLiteral("1,234,567,890,12"));
    mensajes.shown.clear();
    // The comma key is swallowed as well, and the message names the digit limit instead of
    // advising a point for the decimals.
    EXPECT_EQ(l->txtImporte_KeyPress(rt::key::DecimalComma, QString(), &sig), 0);
    EXPECT_EQ(ultimo(), QStringLiteral("Registre como máximo 12 enteros y 2 decimales"));
    auto nc = nueva(QStringLiteral("07"));
    // Eleven digits fill a credit note, so one more is refused and the message gives 11 as the
    // limit instead of 12.
    nc->setTexto(ctl::ret::kTxtImporte, QStringLiteral("12,345,678,901"));
    mensajes.shown.clear();
    EXPECT_EQ(nc->txtImporte_KeyPress('5', QString(), &sig), 0);
    EXPECT_EQ(ultimo(), QStringLiteral("Registre como máximo 11 enteros y 2 decimales"));
    // Choosing a credit note empties an amount too long for it.
    auto larga = nueva();
    larga->setTexto(ctl::ret::kTxtImporte, QStringLiteral("123456789012"));
    // The twelve digits fit the fee receipt that nueva chose. The click handler applies the limit
    // of the new type and empties the box instead of cutting the amount short.
    larga->seleccionaEnCombo(ctl::ret::kCmbRetencion, QStringLiteral("07"), 2);
    larga->CmbRetencion_Click();
    EXPECT_EQ(larga->texto(ctl::ret::kTxtImporte), QString());
    EXPECT_EQ(larga->texto(ctl::ret::kLbltip).trimmed(), QStringLiteral("NOTA DE CREDITO"));
}

TEST_F(LineaComprobanteTest, SalirAsksOnlyAfterAChange)
{
    auto l = nueva();
    // Marks the line as changed by hand, since the texts were set directly. Index 1 leaves the
    // window, and with this mark it asks first.
    l->bLineaModificada = true;
    mensajes.queue(rt::MsgAnswer::Cancel);
    l->cmddetalle_Click(1);
    EXPECT_FALSE(l->cerrada);
    // Yes stores the line, which also removes the mark: the next attempt to leave closes the
    // window without a question.
    mensajes.queue(rt::MsgAnswer::Yes);
    l->cmddetalle_Click(1);
    EXPECT_FALSE(l->cerrada) << "a saved new line leaves the window open and empty";
    EXPECT_EQ(comprobantes().size(), 1);
    mensajes.shown.clear();
    l->cmddetalle_Click(1);
    EXPECT_TRUE(l->cerrada);
    EXPECT_TRUE(mensajes.shown.isEmpty());
}

} // namespace
