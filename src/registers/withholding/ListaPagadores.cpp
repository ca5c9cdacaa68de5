/*
 * Fits the general list base to one box: the box's table data becomes a DescripcionLista, to which
 * the constructor adds one callback that opens the entry window and one that deletes. Control
 * comes from the base's button handler, which calls these callbacks with the list itself; the
 * delete removes header and lines in one transaction, then rereads rows before totals. The
 * remaining methods supply the query fields, captions and value items by box number. The box has
 * to be known to BuscaCasillaRetencion, which is verified while the base is being built.
 */
#include "registers/withholding/ListaPagadores.h"
#include "registers/withholding/NombresRetencion.h"

#include "shell/Lectura.h"

#include "platform/db/Params.h"
#include "platform/db/Database.h"
#include "platform/runtime/MessageService.h"
#include "platform/runtime/Strings.h"
#include "shell/NombreParametro.h"
#include "shell/Ayudas.h"

#include <algorithm>

namespace {

QString texto(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// A missing name part counts as empty.
const QString kDescribe = QStringLiteral(
    "ifnull(des_razon,'') || ifnull(des_ape_pat,'') || ' ' || ifnull(des_ape_mat,'') || ' ' || ifnull(des_nombres,'') AS describe");

// Builds a code-to-text map from a parameter list. A positive largo keeps that many leading
// characters of the text; 0 takes NombreParametro instead.
QMap<QString, QString> itemsParametro(const ContextoRegistro& ctx, const QString& numero, int largo, bool codigoNumerico)
{
    QMap<QString, QString> items;
    QList<QPair<rt::Decimal, QPair<QString, QString>>> filas;
    // A list that cannot be read leaves the column's items empty.
    for (const db::ParamRow& fila : db::ReadParamList(ctx.base(), numero).valueOr({})) {
        const QString& arg = fila.code;
        // With codigoNumerico a code such as "01" goes through its number and becomes "1";
        // otherwise the code stays text and loses only its spaces.
        const QString codigo = codigoNumerico ? rt::CStr(rt::Val(arg)) : QString(arg).remove(QLatin1Char(' '));
        filas.append({rt::Val(arg), {codigo, largo > 0 ? rt::Mid(fila.text, 1, largo) : NombreParametro(fila.text)}});
    }
    // The stable sort settles which text remains when two rows give the same key: insert
    // overwrites, so the later one wins. It doesn't set the order of the result, because a QMap
    // iterates by key text and "10" comes before "2".
    std::stable_sort(filas.begin(), filas.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& f : filas)
        items.insert(f.second.first, f.second.second);
    return items;
}

DescripcionLista descripcionPagadores(int casilla)
{
    const CasillaRetencion* d = BuscaCasillaRetencion(casilla);
    KV_VERIFICA(d, "casilla sin registro de pagadores");
    DescripcionLista desc;
    desc.titulo = texto(d->titulo);
    desc.tabla = QString::fromLatin1(d->tablaCab);
    desc.seleccion = SeleccionPagadores(casilla);
    // Boxes without lines sum campoLinea in the header table itself; the others sum it in the line
    // table, so their total follows the lines and not the headers.
    desc.tablaSuma = SinLineas(casilla) ? QString::fromLatin1(d->tablaCab) : QString::fromLatin1(d->tablaLin);
    desc.campoSuma = QString::fromLatin1(d->campoLinea);
    // With this set the base writes the box after each button, and its salir leaves the writing to
    // that step.
    desc.escribeTrasCadaBoton = true;
    // 0 switches the limit off. In box 519 New is refused once 50 rows are loaded.
    desc.limiteNuevo = casilla == 519 ? 50 : 0;
    desc.mensajeLimite = QStringLiteral("Sólo se permite registrar hasta 50 donantes");
    desc.detalleEnviada = ConDetalleEnviada(casilla);
    desc.preguntaBorrado = QStringLiteral("¿Esta seguro de Eliminar?. Esta información no podrá ser recuperada. ");
    desc.etiquetaCantidad = ctl::ret::kLblCtd_Retenciones;
    desc.etiquetaTotal = ctl::ret::kLblTotal_Retencion;
    desc.boton = ctl::ret::kCmdDividendos;
    return desc;
}

} // namespace

// Each variant yields a column named describe, so the display name is found the same way in each
// box. Boxes with a source take it from des_razon alone, the others from all the name parts.
QString SeleccionPagadores(int casilla)
{
    if (ConFuente(casilla))
        return QStringLiteral("fuente, casilla, tip_doc_ret, num_doc_ret, des_razon, mto_total, ifnull(des_razon,'') AS describe");
    QString s = QStringLiteral("casilla, tip_doc_ret, num_doc_ret, des_razon, des_ape_pat, des_ape_mat, des_nombres, mto_total, ")
                + kDescribe;
    // The date is also needed by eliminar_RetPer, which reads it from the current row as part of
    // the key.
    if (casilla == 519)
        s += QStringLiteral(", fec_donacion");
    // Computed by the query from the amount: a mto_total of 2.50 gives 5000.
    if (casilla == 522)
        s += QStringLiteral(", mto_total*1/0.0005 AS movimiento");
    return s;
}

// The callbacks are added here and not in descripcionPagadores because they need the
// ListaPagadores object; the cast holds since the base passes itself as the list.
ListaPagadores::ListaPagadores(const ContextoRegistro& ctx, const QString& sCasilla, AbreEntrada abrir)
    : ListaRegistro(ctx, descripcionPagadores(sCasilla.toInt()), sCasilla), datos_(BuscaCasillaRetencion(sCasilla.toInt())),
      abrir_(std::move(abrir))
{
    DescripcionLista& d = descripcion();
    d.abrirEntrada = [](ListaRegistro& lista, ModoEntrada modo) {
        auto& yo = static_cast<ListaPagadores&>(lista);
        // The flags are set before the window opens, so that it can read its mode from the list.
        yo.bNuevoCab = yo.bNuevoDet = modo == ModoEntrada::Nuevo;
        if (yo.abrir_)
            yo.abrir_(yo);
    };
    // Returns false without touching the data when the user doesn't answer Yes. The key comes from
    // the current row; where the query has no fuente column, valorActual gives an empty value and
    // the source is passed as an empty string.
    d.eliminar = [](ListaRegistro& lista) {
        auto& yo = static_cast<ListaPagadores&>(lista);
        if (rt::MsgBox(yo.descripcion().preguntaBorrado, rt::MsgButtons::YesNo, rt::MsgIcon::Question, textos::kTituloEliminar)
            != rt::MsgAnswer::Yes)
            return false;
        const bool hecho = yo.eliminar_RetPer(int(yo.valorActual(QStringLiteral("tip_doc_ret")).toLongLong()),
                                              yo.valorActual(QStringLiteral("num_doc_ret")).toString(),
                                              yo.valorActual(QStringLiteral("fuente")).toString());
        // Done after a failed delete too. Rows come first, because the totals step blanks the
        // total label when no rows are loaded.
        yo.RefrescargridCab();
        yo.Cuenta_y_Suma_Ret();
        return hecho;
    };
    setTexto(ctl::ret::kLblNum, sCasilla);
    setTexto(ctl::ret::kFrame6, captionFrame6());
    setTexto(ctl::ret::kLbIng, captionTotal());
    setVisible(ctl::ret::kLabel1, casilla() == 522);
    setTexto(ctl::ret::kLabel1, QStringLiteral("Considerar los importes de la Constancia de Retención Bancaria"));
    ayuda = (casilla() == 130 || casilla() == 131 || casilla() == 359) ? ayudas::kDeuda : conFuente() ? ayudas::kSegunda
                                                                                                      : ayudas::kTrabajo;
}

// The first error is kept in e and skips each later step, so the commit is reached only when all
// the deletes succeeded.
bool ListaPagadores::eliminar_RetPer(int iTipDoc, const QString& sRuc, const QString& sFuente)
{
    const ContextoRegistro& ctx = contexto();
    // Type 99 is looked up under number "0", whatever sRuc holds.
    const QString numero = iTipDoc == 99 ? QStringLiteral("0") : sRuc;
    Condiciones cab{{QStringLiteral("casilla"), sCasilla()}, {QStringLiteral("tip_doc_ret"), iTipDoc}, {QStringLiteral("num_doc_ret"), numero}};
    // The same payer under another source is another header with lines of its own.
    if (conFuente())
        cab << qMakePair(QStringLiteral("fuente"), QVariant(rt::Trim(sFuente)));
    // Two donations to the same donee on different dates are separate rows, so the date completes
    // the key. It is taken from the current row, not from an argument: the position must stand on
    // the donation to delete.
    if (casilla() == 519)
        cab << qMakePair(QStringLiteral("fec_donacion"), valorActual(QStringLiteral("fec_donacion")));
    db::Transaction t(ctx.base());
    db::DbError e = t.beginError();
    if (e.ok()) {
        QVariantList valores;
        const QString donde = ClausulaWhere(cab, &valores);
        e = ctx.base().execute(QStringLiteral("DELETE FROM ") + QString::fromLatin1(datos_->tablaCab) + donde, valores);
    }
    // Lines hang on the same box, document type and number, but the number column has its own name
    // in the line table, given by campoNumLin.
    if (e.ok() && !sinLineas()) {
        Condiciones lin{{QStringLiteral("casilla"), sCasilla()}, {QStringLiteral("tip_doc_ret"), iTipDoc}, {QString::fromLatin1(datos_->campoNumLin), numero}};
        if (conFuente())
            lin << qMakePair(QStringLiteral("fuente"), QVariant(rt::Trim(sFuente)));
        QVariantList valores;
        const QString donde = ClausulaWhere(lin, &valores);
        e = ctx.base().execute(QStringLiteral("DELETE FROM ") + QString::fromLatin1(datos_->tablaLin) + donde, valores);
    }
    if (e.ok())
        e = t.commit();
    // The rollback precedes the message so that the transaction doesn't stay open while the user
    // reads it.
    if (!e.ok()) {
        t.rollback();
        rt::MsgBox(QStringLiteral("Error Número : ") + QString::number(e.number) + QLatin1Char('\n') + e.description,
                   rt::MsgButtons::Ok, rt::MsgIcon::Critical, QStringLiteral("Error al Ejecutar Sentencia SQL"));
        return false;
    }
    return true;
}

// NumRuc has no effect: after the reload the first row is current, or none when the list is empty.
void ListaPagadores::RefrescargridCab(const QString&)
{
    recargaFilas();
}

QMap<QString, QString> ListaPagadores::CargarDesDoc() const
{
    // The whole name (the grid's column is made as wide as its longest item).
    return itemsParametro(contexto(), QStringLiteral("044"), 0, true);
}

// Source codes stay text, as eliminar_RetPer compares fuente as text; descriptions are cut to 52
// characters.
QMap<QString, QString> ListaPagadores::CargarDesFuente() const
{
    return itemsParametro(contexto(), QStringLiteral("680"), 52, false);
}

QString ListaPagadores::captionFrame6() const
{
    switch (casilla()) {
    case 107:
        return QStringLiteral("Detalle de Renta Bruta");
    case 130:
        return QStringLiteral("Detalle del impuesto Retenido sobre rentas de cuarta categoría");
    case 131:
        return QStringLiteral("Detalle del impuesto Retenido sobre rentas de quinta categoría");
    case 359:
        return QStringLiteral("Detalle del impuesto Retenido sobre rentas de segunda categoría");
    case 350:
        return QStringLiteral("Detalle de la Renta bruta total de Ganancia de Capital Enaj.Valores Mobiliarios");
    case 355:
        return QStringLiteral("Detalle de Pérdidas de capital por Enajenación  Valores Mobiliarios");
    case 519:
        return QStringLiteral("Detalle de Donaciones");
    case 522:
        return QStringLiteral("Detalle del Impuesto a las Transacciones Financieras - Ley 28194");
    default:
        return QStringLiteral("Agente de retención");
    }
}

// Box 522 ends its caption with the fiscal year: with sEjercicio "2010" it reads "Monto Retenido
// al 31/12/2010".
QString ListaPagadores::captionColumnaMonto() const
{
    switch (casilla()) {
    case 107:
    case 108:
        return QStringLiteral("Ingreso atribuido");
    case 111:
        return QStringLiteral("Remuneración mensual percibida");
    case 350:
        return QStringLiteral("Monto de ganancia");
    case 355:
        return QStringLiteral("Monto de pérdida");
    case 519:
        return QStringLiteral("Monto de la donación");
    case 522:
        return QStringLiteral("Monto Retenido al 31/12/") + contexto().sEjercicio;
    default:
        return QStringLiteral("Monto Retenido");
    }
}

// Groups the boxes as captionColumnaMonto does. A box with wording of its own has to be added to
// both, or one of the captions falls back to the withheld amount.
QString ListaPagadores::captionTotal() const
{
    switch (casilla()) {
    case 107:
    case 108:
        return QStringLiteral("Total ingreso atribuido");
    case 111:
        return QStringLiteral("Total remuneración");
    case 350:
        return QStringLiteral("Total monto de ganancia");
    case 355:
        return QStringLiteral("Total monto de pérdida");
    case 519:
        return QStringLiteral("Total monto invertido");
    case 522:
        return QStringLiteral("Total Monto Retenido al 31/12/") + contexto().sEjercicio;
    default:
        return QStringLiteral("Total monto retenido");
    }
}
