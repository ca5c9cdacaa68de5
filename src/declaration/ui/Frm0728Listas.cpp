// The co-owner, dividend and trust lists of the declaration window.

#include "declaration/ui/Frm0728.h"
#include "declaration/ui/Frm0728Interno.h"

#include "shell/NombreParametro.h"

#include "platform/db/Params.h"

#include "platform/runtime/LongestTexts.h"

namespace {

ui::GridColumn columna(const QString& campo, const QString& titulo, int ancho, const QString& formato = {})
{
    ui::GridColumn c;
    c.field = campo;
    c.caption = titulo;
    c.widthTwips = ancho;
    c.numberFormat = formato;
    return c;
}

QList<ui::GridColumn> columnasDividendos()
{
    QList<ui::GridColumn> c;
    c << columna(QStringLiteral("num_RUC"), QStringLiteral("RUC"), 1300);
    c.back().fitTexts = {rt::kLongestRuc};
    c << columna(QStringLiteral("des_entpagadora"), QStringLiteral("Razón social"), 2600);
    c.back().fitTexts = {rt::kLongestName};
    c << columna(QStringLiteral("fec_retenida"), QStringLiteral("    Fecha de Pago           del Dividendo  "), 1500, QStringLiteral("dd/mm/yyyy"));
    for (auto [campo, titulo] : {std::pair{"mto_distribuido", "Dividendo Percibido"}, std::pair{"mto_retenido", "Retención"}}) {
        ui::GridColumn col = columna(QString::fromLatin1(campo), QString::fromUtf8(titulo), 1500, QStringLiteral("###,###,###,##0"));
        col.alignment = Qt::AlignRight | Qt::AlignVCenter;
        col.fitTexts = {rt::kLongestWholeAmount};
        c << col;
    }
    return c;
}

// The value items of a parameter list: numeric value of the code -> characters 1 to 20 of Funcion,
// or with nombreEntero the whole name (the grid makes its column wide enough for it), in the order
// of the codes' numeric values.
QMap<QString, QString> itemsParametro(const EstadoAplicacion& estado, const QString& numero, bool nombreEntero = false)
{
    QMap<QString, QString> items;
    if (!estado.dbBase)
        return items;
    QList<QPair<rt::Decimal, QString>> filas;
    // A list that cannot be read leaves the column's items empty.
    for (const db::ParamRow& fila : db::ReadParamList(*estado.dbBase, numero).valueOr({}))
        filas.append({rt::Val(fila.code), fila.text});
    std::stable_sort(filas.begin(), filas.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [codigo, funcion] : filas)
        items.insert(rt::CStr(codigo), nombreEntero ? NombreParametro(funcion) : rt::Mid(funcion, 1, 20));
    return items;
}

// The document types a trust's fiduciary and settlor can have, those the trust entry offers (the
// types marked at position 96 of their row), by their whole names.
QMap<QString, QString> tiposDocumentoFideicomiso(const EstadoAplicacion& estado)
{
    const QMap<QString, QString> nombres = itemsParametro(estado, QStringLiteral("044"), true);
    QMap<QString, QString> tipos;
    for (const QString& item : ItemsComboTipoDoc(estado, 96, false).valueOr({})) {
        const QString codigo = rt::CStr(rt::Val(rt::Left(item, 2)));
        if (nombres.contains(codigo))
            tipos.insert(codigo, nombres.value(codigo));
    }
    return tipos;
}

bool confirmaEliminar()
{
    return rt::MsgBox(QStringLiteral("¿Esta seguro de Eliminar?. Esta información no podrá ser recuperada"),
                      rt::MsgButtons::YesNo, rt::MsgIcon::Question, QStringLiteral("Eliminar Registro"))
           == rt::MsgAnswer::Yes;
}

} // namespace

void Frm0728::enlazaLista(ui::Grid* grid, const char* tabla)
{
    if (!estado_.dbBase)
        return;
    const Lectura<std::unique_ptr<db::Recordset>> l = listas::LeeLista(estado_, tabla);
    if (!l.ok()) {
        // Rows that cannot be read: the error, and an empty grid rather than rows no longer there.
        MuestraErrorTecnico(l.error());
        grid->setRows({}, {});
        return;
    }
    ui::bindGrid(*grid, **l);
    if (grid->rowCount() > 0)
        grid->setCurrentRow(0);
}

void Frm0728::CargarDesFid()
{
    QList<ui::GridColumn> con;
    con << columna(QStringLiteral("tip_doc_con"), QStringLiteral("Tipo de Documento"), 2500);
    // The co-owner's document type by its whole name.
    con[0].valueItems = itemsParametro(estado_, QStringLiteral("044"), true);
    con << columna(QStringLiteral("num_RUC"), QStringLiteral("Número de Documento"), 2000);
    gridCondominos_->setColumns(con);

    QList<ui::GridColumn> fid;
    auto col = [&fid](const char* campo, const char* titulo, int ancho) {
        fid << columna(QString::fromLatin1(campo), QString::fromUtf8(titulo), ancho);
    };
    col("tip_doc_fiduciario", "Tipo Doc. Fiduciario", 1500);
    col("num_doc_fiduciario", "Num. Doc. Fiduciario", 1400);
    col("tip_doc_fideicomitente", "   Tipo de doc. del Fideicomitente", 1500);
    col("num_doc_fideicomitente", "Número de Doc. Fideicomitente", 1400);
    col("tip_patrimonio", "Tipo de Patrimonio", 1500);
    // The two descriptions (of up to 40 characters, shown whole in no width the window has) give
    // their room to the whole names of the document types.
    col("des_tip_patrimonio", " Descripción Patrimonio  Fideicometido", 1400);
    col("tip_fideicomiso", "Tipo de Fideicomiso", 1500);
    col("des_tip_fideicomiso", "Descripción tipo de fideicomiso", 1400);
    col("mto_saldo", "Saldo al 31/12/2012", 1400);
    // The document types by their whole names, as in the co-owners' grid.
    const QMap<QString, QString> tiposFideicomiso = tiposDocumentoFideicomiso(estado_);
    fid[0].valueItems = tiposFideicomiso;
    fid[2].valueItems = tiposFideicomiso;
    fid[4].valueItems = itemsParametro(estado_, QStringLiteral("678"));
    fid[6].valueItems = itemsParametro(estado_, QStringLiteral("679"));
    fid[8].numberFormat = QStringLiteral("###,###,##0.#0");
    // The widest balance the trust entry takes: ten whole digits and the cents.
    fid[8].fitTexts = {QStringLiteral("9,999,999,999.99")};
    fid[8].alignment = Qt::AlignRight | Qt::AlignVCenter;
    gridFideicomisos_->setColumns(fid);

    gridDividendos_->setColumns(columnasDividendos());
}

void Frm0728::Get_Dividendos()
{
    enlazaLista(gridDividendos_, listas::kDividendos);
    Cuenta_y_Suma_Dividendos();
}

void Frm0728::Cuenta_y_Suma_Dividendos()
{
    // A list that cannot be counted or summed keeps what its labels showed (the error is shown), and
    // box 118 is not written from them until they are read.
    const Lectura<listas::TotalesDividendos> leido = listas::Dividendos(estado_);
    dividendosLeidos_ = leido.ok();
    if (!leido.ok())
        return;
    const listas::TotalesDividendos& t = *leido;
    modelo_.setControlTexto(ctl::kLblCtdRetenciones, t.cantidad);
    modelo_.setControlTexto(ctl::kLblTotalDistribuido, t.distribuido);
    modelo_.setControlTexto(ctl::kLblTotalRetencion, t.retenido);
}

void Frm0728::Get_Condominos()
{
    refrescargrid();
    Cuenta_condomino();
}

void Frm0728::refrescargrid()
{
    enlazaLista(gridCondominos_, listas::kCondominos);
}

void Frm0728::Cuenta_condomino()
{
    if (const Lectura<QString> n = listas::CantidadCondominos(estado_); n.ok())
        modelo_.setControlTexto(ctl::kLblNumSum, *n);
}

void Frm0728::Get_Fideicomiso()
{
    enlazaLista(gridFideicomisos_, listas::kFideicomisos);
    Cuenta_y_Suma_Fideicomiso0731();
}

void Frm0728::Cuenta_y_Suma_Fideicomiso0731()
{
    const Lectura<listas::TotalesFideicomisos> leido = listas::Fideicomisos(estado_);
    if (!leido.ok())
        return;
    const listas::TotalesFideicomisos& t = *leido;
    modelo_.setControlTexto(ctl::kLblCtdFideicomiso, t.filas);
    modelo_.setControlTexto(ctl::kLblCantidadFideicomisos, t.cantidad);
    modelo_.setControlTexto(ctl::kLblTotalFid, t.total);
}

Lectura<QString> Frm0728::NumSuministros()
{
    const Lectura<long> n = listas::CuentaCondominos(estado_);
    if (!n.ok())
        return n.error();
    return QString::number(*n);
}

bool Frm0728::BorraSuministros()
{
    const bool borrados = listas::BorraCondominos(estado_).ok();
    refrescargrid();
    return borrados;
}

bool Frm0728::BorraAsis(const QString& sCasilla1)
{
    return listas::BorraAsistente(estado_, sCasilla1).ok();
}

bool Frm0728::eliminar_sum(int iTipDoc, const QString& numSum)
{
    return listas::BorraCondomino(estado_, iTipDoc, numSum).ok();
}

// The current row is found by its key with the values it holds, bound to the statement as they
// are stored (the payment date compared as stored, not through a text criterion).
void Frm0728::Eliminar_Dividendos()
{
    if (!confirmaEliminar())
        return;
    const db::DbError e = listas::BorraDividendo(estado_, gridDividendos_->currentField(QStringLiteral("num_RUC")),
                                                 gridDividendos_->currentField(QStringLiteral("fec_retenida")));
    if (!e.ok())
        MuestraErrorTecnico(e);
    Get_Dividendos();
    modelo_.bCambios = true;
}

void Frm0728::Eliminar_Fideicomiso()
{
    if (!confirmaEliminar())
        return;
    auto campo = [this](const char* nombre) { return gridFideicomisos_->currentField(QString::fromLatin1(nombre)); };
    const db::DbError e = listas::BorraFideicomiso(estado_, {campo("tip_doc_fiduciario"), campo("num_doc_fiduciario"),
                                                             campo("tip_doc_fideicomitente"), campo("num_doc_fideicomitente"),
                                                             campo("tip_patrimonio"), campo("tip_fideicomiso")});
    if (!e.ok())
        MuestraErrorTecnico(e);
    Get_Fideicomiso();
    modelo_.bCambios = true;
}

void Frm0728::cmdCondominio_Click(int i)
{
    const QString titulo = windowTitle();
    if (i == ctl::kCondominioNuevo) {
        const Lectura<long> n = listas::CuentaCondominos(estado_);
        if (!n.ok())
            return;
        if (*n == listas::kMaxCondominos) {
            estado_.objUtilitario->MuestraMensaje(QStringLiteral("¡No puede ingresar más condóminos!"), titulo, 1);
            return;
        }
        PedidoVentana p;
        p.ventana = this;
        p.padre = this;
        p.bNuevo = true;
        AbreVentanaDeclaracion(QString::fromLatin1(ventanas::kCondominio), p);
        refrescargrid();
        return;
    }
    if (i != ctl::kCondominioEliminar)
        return;
    const QVariant tipo = gridCondominos_->currentValue(0);
    if (gridCondominos_->currentRow() < 0 || Trim(tipo.toString()).isEmpty()) {
        estado_.objUtilitario->MuestraMensaje(QStringLiteral("Tiene que Seleccionar un registro"), titulo, 1);
        return;
    }
    if (gridCondominos_->rowCount() == 0) {
        estado_.objUtilitario->MuestraMensaje(QStringLiteral("No existen registros para eliminar"), titulo, 1);
        return;
    }
    if (rt::MsgBox(QStringLiteral("¿Confirma que va eliminar el registro seleccionado?"), rt::MsgButtons::YesNo,
                   rt::MsgIcon::Exclamation, QStringLiteral("Eliminar condómino"), 1)
        != rt::MsgAnswer::Yes) {
        gridCondominos_->setFocus();
        return;
    }
    const bool borrado = eliminar_sum(int(rt::Val(tipo.toString()).round(0).toInt64()),
                                      gridCondominos_->currentField(QStringLiteral("num_RUC")).toString());
    // The section closes only on a count that was read, after a delete that went through.
    const Lectura<long> quedan = listas::CuentaCondominos(estado_);
    if (quedan.ok()) {
        modelo_.setControlTexto(ctl::kLblNumSum, QString::number(*quedan) + QStringLiteral(" Registro(s)"));
        if (borrado && *quedan == 0)
            ventana::CierraCondominos(modelo_);
    }
    refrescargrid();
}

void Frm0728::ponTotalDividendos()
{
    // A total read from an amount the rule refused, or not read, is no total: box 118 keeps what it held.
    if (!dividendosLeidos_)
        return;
    // Shown as a typed amount is once left.
    const QString total = listas::Casilla118(modelo_.control(ctl::kLblTotalDistribuido).texto);
    modelo_.setTexto(118, edicion::AlSalir(118, total, !modelo_.habilitado(118), estado_.bEnviada).texto);
}

void Frm0728::CmdDividendos_Click(int i)
{
    PedidoVentana p;
    p.ventana = this;
    p.padre = this;
    const QString titulo = windowTitle();
    if (i == ctl::kNuevo) {
        p.modo = ModoEntrada::Nuevo;
        AbreVentanaDeclaracion(QString::fromLatin1(ventanas::kRetenciones), p);
        modelo_.bCambios = true;
    } else if (i == ctl::kModificar) {
        if (gridDividendos_->rowCount() == 0) {
            MensajeError(QStringLiteral("No existen registros para modificar"), titulo);
        } else {
            p.modo = ModoEntrada::Modifica;
            const int posicion = gridDividendos_->absolutePosition();
            AbreVentanaDeclaracion(QString::fromLatin1(ventanas::kRetenciones), p);
            modelo_.bCambios = true;
            if (gridDividendos_->rowCount() > 0 && posicion >= 0)
                gridDividendos_->setAbsolutePosition(std::min(posicion, gridDividendos_->rowCount() - 1));
        }
    } else if (i == ctl::kEliminar) {
        if (gridDividendos_->rowCount() == 0) {
            MensajeError(QStringLiteral("No existen registros para eliminar"), titulo);
            if (QWidget* nuevo = Control(ctl::Elemento(ctl::kCmdDividendos, ctl::kNuevo)))
                nuevo->setFocus();
        } else {
            Eliminar_Dividendos();
        }
    } else {
        return;
    }
    ponTotalDividendos();
}

void Frm0728::cmdFideicomisos_Click(int i)
{
    PedidoVentana p;
    p.ventana = this;
    p.padre = this;
    const QString titulo = windowTitle();
    switch (i - ctl::kPrimerBotonFideicomisos) {
    case ctl::kNuevo:
        p.modo = ModoEntrada::Nuevo;
        AbreVentanaDeclaracion(QString::fromLatin1(ventanas::kFide731), p);
        modelo_.bCambios = true;
        break;
    case ctl::kModificar: {
        p.modo = ModoEntrada::Modifica;
        if (gridFideicomisos_->rowCount() == 0) {
            MensajeError(QStringLiteral("No existen registros para modificar"), titulo);
            return;
        }
        const int posicion = gridFideicomisos_->absolutePosition();
        AbreVentanaDeclaracion(QString::fromLatin1(ventanas::kFide731), p);
        modelo_.bCambios = true;
        if (gridFideicomisos_->rowCount() > 0 && posicion >= 0)
            gridFideicomisos_->setAbsolutePosition(std::min(posicion, gridFideicomisos_->rowCount() - 1));
        break;
    }
    case ctl::kEliminar:
        if (gridFideicomisos_->rowCount() == 0)
            MensajeError(QStringLiteral("No existen registros para eliminar"), titulo);
        else
            Eliminar_Fideicomiso();
        break;
    default:
        break;
    }
}

void Frm0728::Grid_Dividendos_DblClick()
{
    if (!estado_.bEnviada)
        CmdDividendos_Click(ctl::kModificar);
}

void Frm0728::TDBGrid1_DblClick()
{
    if (!estado_.bEnviada)
        cmdFideicomisos_Click(ctl::kPrimerBotonFideicomisos + ctl::kModificar);
}
