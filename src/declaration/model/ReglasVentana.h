#pragma once

// What the declaration window decides about its data, without widgets: the state the box model
// starts an opening from, the box groups that follow the values placed into it, the read-only
// view of a sent declaration, the answers of the identification tab that freeze once given, the
// boxes an option or a document type clears, and the declarant's names read from its combo item.
// The window runs them on its model and mirrors the result; the parts that need the database or
// the application state are the store's (AperturaVentana).

#include "declaration/model/Frm0728Modelo.h"

#include "platform/runtime/Decimal.h"

#include <QString>

#include <functional>

namespace ventana {

// ---- opening
// Captions that carry the year of the declaration (and the year before it).
void PonTitulosDelEjercicio(Frm0728Modelo& m, int ejercicio);
// Before the stored values are placed: boxes 200 and 201 and the three debt columns closed, no
// payment method chosen.
void PreparaApertura(Frm0728Modelo& m);
// After the stored values are placed: the Amazonia group, the refund choices, the fourth-category
// clients, the co-owner question, the interest boxes and the rented-goods group as the values
// call for. numCondominos: rows of the co-owner list.
void AjustaGruposPorValores(Frm0728Modelo& m, int numCondominos);
// A sent declaration: everything read-only but the order number and its verifier digits.
void MuestraEnviada(Frm0728Modelo& m);
// The deduction caption of box 107 and the text of box 351 from the tax unit.
void PonTextosUit(Frm0728Modelo& m, const rt::Decimal& valorUit);
// The declarant's name as the status bar shows it: "paterno materno, nombres".
[[nodiscard]] QString RazonSocial(const Frm0728Modelo& m);

// ---- identification tab
// The answers that stay once given: a personalised file chosen ("Si", with its frame when
// conMarco) and a declaration that is no correction (the income types).
void CongelaIdentificacion(Frm0728Modelo& m, bool conMarco);
// The income-type frame and its three check boxes.
void HabilitaFraRenta(Frm0728Modelo& m, bool v);
// Some income type is ticked.
[[nodiscard]] bool HayConcepto(const Frm0728Modelo& m);
// Tab of tab0743 that an income type (chkConcepto index) opens.
[[nodiscard]] int PestanaDeConcepto(int i);
// A tab of tab0743 shown: the second category's capital losses (box 355) open for typing.
void AlMostrarPestana(Frm0728Modelo& m, int pestana);
// An income type ticked or unticked: its debt column opens or closes.
void CambiaConcepto(Frm0728Modelo& m, int i);

// A declarant item of the combo: RUC, two blanks, the three names and their lengths in the last
// six characters.
struct ItemContribuyente {
    QString ruc;
    QString paterno, materno, nombres;
};
[[nodiscard]] ItemContribuyente LeeItemContribuyente(const QString& item);
// Boxes 801 to 803 from a declarant item (nothing for an empty item).
void PonContribuyente(Frm0728Modelo& m, const ItemContribuyente& c);

// ---- combos and document types
// Length of a document number by its type code (the parameter list of document types), or the
// error of reading it.
using LongitudDoc = std::function<Lectura<int>(const QString& codigo)>;
// Number box governed by a document-type combo (0 for none).
[[nodiscard]] int CajaDeCombo(int combo);
// The type chosen in a combo: its number box takes the type's length (a length that cannot be
// read is shown and leaves the box's limit as it was), and (outside an opening) opens for a type
// or closes without one, empty either way.
void CambiaTipoDocumento(Frm0728Modelo& m, int combo, const LongitudDoc& longitud);

// ---- options that clear boxes
// Exempt income answered "No": its breakdown boxes (and box 386 of the norm register) cleared,
// box 200 closed and the total recomputed.
void BorraExoneradas(Frm0728Modelo& m);
// Non-taxable income answered "No": likewise for box 201 (540 from the norm register).
void BorraInafectas(Frm0728Modelo& m);
// The declaration made by the taxpayer: the legal representative is the declarant, with its RUC
// as the document.
void ElaboraContribuyente(Frm0728Modelo& m, const QString& ruc, const LongitudDoc& longitud);
// Made by a legal representative: the representative's boxes open empty.
void ElaboraRepresentante(Frm0728Modelo& m);
// The co-owner buttons follow the co-owner answer.
void HabilitaCondominos(Frm0728Modelo& m, bool v);
// No co-owner left and no first-category rents: the question goes back unanswered and closed.
void CierraCondominos(Frm0728Modelo& m);
// The personalised-file answer: the import button opens with "Si".
void HabilitaImportar(Frm0728Modelo& m, bool v);

} // namespace ventana
