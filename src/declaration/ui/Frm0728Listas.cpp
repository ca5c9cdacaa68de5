// The co-owner, dividend and trust lists of the declaration window.

#include "declaration/ui/Frm0728.h"

#include "declaration/ui/Controles.h"
#include "declaration/ui/VentanasDeclaracion.h"

#include "shell/AppState.h"
#include "shell/ComponenteUtilitario.h"
#include "shell/ModGen.h"

#include "platform/db/Recordset.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/MessageService.h"
#include "platform/runtime/Strings.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridBinding.h"
#include "platform/ui/MaskedBox.h"
#include "platform/ui/TabControl.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTabBar>

#include <algorithm>

using rt::Trim;

namespace {

QList<ui::GridColumn> columnasDividendos()
{
    QList<ui::GridColumn> c;
    c << ui::GridColumn{QStringLiteral("num_RUC"), -1, QStringLiteral("RUC"), 1300};
    c << ui::GridColumn{QStringLiteral("des_entpagadora"), -1, QStringLiteral("Razón social"), 2600};
    c << ui::GridColumn{QStringLiteral("fec_retenida"), -1, QStringLiteral("    Fecha de Pago           del Dividendo  "), 1500,
                        true, QStringLiteral("dd/mm/yyyy")};
    for (auto [campo, titulo] : {std::pair{"mto_distribuido", "Dividendo Percibido"}, std::pair{"mto_retenido", "Retención"}}) {
        ui::GridColumn col{QString::fromLatin1(campo), -1, QString::fromUtf8(titulo), 1500, true,
                           QStringLiteral("###,###,###,##0")};
        col.alignment = Qt::AlignRight | Qt::AlignVCenter;
        c << col;
    }
    return c;
}

// The value items of a parameter list: numeric value of the code -> characters 1 to 20 of Funcion,
// in the order of the codes' numeric values.
QMap<QString, QString> itemsParametro(const QString& numero)
{
    QMap<QString, QString> items;
    if (!dbBase)
        return items;
    auto rs = dbBase->openRecordset(QStringLiteral("SELECT Argumento, Funcion FROM PARAM WHERE Numero=?"), {numero});
    if (!rs)
        return items;
    QList<QPair<rt::Decimal, QString>> filas;
    for (; !rs->Eof(); rs->MoveNext())
        filas.append({rt::Val(rs->Fields(0).toString()), rs->Fields(1).toString()});
    std::stable_sort(filas.begin(), filas.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [codigo, funcion] : filas)
        items.insert(rt::CStr(codigo), rt::Mid(funcion, 1, 20));
    return items;
}

// Column headings of the grids wrap over the given number of lines, as the captions are laid out
// (the blanks of "    Fecha de Pago           del Dividendo  " break it over three).
void cabecerasEnLineas(ui::Grid* grid, int lineas)
{
    QHeaderView* cabecera = grid->horizontalHeader();
    cabecera->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    cabecera->setTextElideMode(Qt::ElideNone);
    cabecera->setFixedHeight(lineas * cabecera->fontMetrics().lineSpacing() + 8);
}

} // namespace

bool Frm0728::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == cmbRuc_ && evento->type() == QEvent::KeyPress) {
        // The declarant is chosen from the list, never typed: only F1 passes, and Tab still moves
        // the focus on, as it never reaches a control's key handlers.
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla != Qt::Key_F1 && tecla != Qt::Key_Tab && tecla != Qt::Key_Backtab)
            return true;
    }
    if ((objeto == tab0743_ || objeto == tab0743_->tabBar()) && evento->type() == QEvent::FocusIn) {
        const auto razon = static_cast<QFocusEvent*>(evento)->reason();
        if (razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason)
            tab0743_GotFocus();
    }
    if (objeto == mkeFecNac_ && evento->type() == QEvent::FocusOut) {
        const auto razon = static_cast<QFocusEvent*>(evento)->reason();
        if (razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason)
            MkeFecNac_LostFocus();
    }
    return QDialog::eventFilter(objeto, evento);
}

void Frm0728::enlazaLista(ui::Grid* grid, const QString& tabla)
{
    if (!dbBase)
        return;
    db::DbError e;
    auto rs = dbBase->openRecordset(QStringLiteral(" SELECT * FROM ") + tabla, {}, db::RecordsetType::Dynaset, &e);
    if (!rs)
        return;
    ui::bindGrid(*grid, *rs);
    if (grid->rowCount() > 0)
        grid->setCurrentRow(0);
}

void Frm0728::CargarDesFid()
{
    const QMap<QString, QString> documentos = itemsParametro(QStringLiteral("044"));
    QList<ui::GridColumn> con;
    con << ui::GridColumn{QStringLiteral("tip_doc_con"), -1, QStringLiteral("Tipo de Documento"), 2500};
    con[0].valueItems = documentos;
    con << ui::GridColumn{QStringLiteral("num_RUC"), -1, QStringLiteral("Número de Documento"), 2000};
    gridCondominos_->setColumns(con);

    QList<ui::GridColumn> fid;
    auto col = [&fid](const char* campo, const char* titulo, int ancho) {
        fid << ui::GridColumn{QString::fromLatin1(campo), -1, QString::fromUtf8(titulo), ancho};
    };
    col("tip_doc_fiduciario", "Tipo Doc. Fiduciario", 1500);
    col("num_doc_fiduciario", "Num. Doc. Fiduciario", 1400);
    col("tip_doc_fideicomitente", "   Tipo de doc. del Fideicomitente", 1500);
    col("num_doc_fideicomitente", "Número de Doc. Fideicomitente", 1400);
    col("tip_patrimonio", "Tipo de Patrimonio", 1500);
    col("des_tip_patrimonio", " Descripción Patrimonio  Fideicometido", 2000);
    col("tip_fideicomiso", "Tipo de Fideicomiso", 1500);
    col("des_tip_fideicomiso", "Descripción tipo de fideicomiso", 2000);
    col("mto_saldo", "Saldo al 31/12/2012", 1400);
    fid[0].valueItems = documentos;
    fid[2].valueItems = documentos;
    fid[4].valueItems = itemsParametro(QStringLiteral("678"));
    fid[6].valueItems = itemsParametro(QStringLiteral("679"));
    fid[8].numberFormat = QStringLiteral("###,###,##0.#0");
    fid[8].alignment = Qt::AlignRight | Qt::AlignVCenter;
    gridFideicomisos_->setColumns(fid);

    gridDividendos_->setColumns(columnasDividendos());
    cabecerasEnLineas(gridCondominos_, 2);
    cabecerasEnLineas(gridFideicomisos_, 3);
    cabecerasEnLineas(gridDividendos_, 3);
}

QString Frm0728::Suma_Retencion(const QString& sTemporal, const QString& sCampoSuma)
{
    return SumaCampo(sTemporal, sCampoSuma, QString());
}

void Frm0728::Get_Dividendos()
{
    enlazaLista(gridDividendos_, QStringLiteral("TMP_F0724DIVID"));
    Cuenta_y_Suma_Dividendos();
}

void Frm0728::Cuenta_y_Suma_Dividendos()
{
    const long n = CuentaFilas(QStringLiteral("TMP_F0724DIVID"), false);
    modelo_.setControlTexto(QStringLiteral("LblCtd_Retenciones"),
                            n ? QStringLiteral("Cantidad de Retenciones: ") + QString::number(n) : QString());
    auto total = [this](const char* campo) {
        const QString t = rt::Format(Suma_Retencion(QStringLiteral("TMP_F0724DIVID"), QString::fromLatin1(campo)),
                                     QStringLiteral("###,###,###,##0"));
        return t == QLatin1String("0") ? QString() : t;
    };
    modelo_.setControlTexto(QStringLiteral("lblTotal_Distribuido"), total("mto_distribuido"));
    modelo_.setControlTexto(QStringLiteral("LblTotal_Retencion"), total("mto_retenido"));
}

void Frm0728::Get_Condominos()
{
    enlazaLista(gridCondominos_, QStringLiteral("TMP_F0731CONDOMI"));
    Cuenta_condomino();
}

void Frm0728::refrescargrid()
{
    enlazaLista(gridCondominos_, QStringLiteral("TMP_F0731CONDOMI"));
}

void Frm0728::Cuenta_condomino()
{
    const long n = CuentaFilas(QStringLiteral("TMP_F0731CONDOMI"), false);
    modelo_.setControlTexto(QStringLiteral("lblNumSum"), n ? QString::number(n) + QStringLiteral(" Registro(s)") : QString());
}

void Frm0728::Get_Fideicomiso()
{
    enlazaLista(gridFideicomisos_, QStringLiteral("TMP_F0731FIDEI"));
    Cuenta_y_Suma_Fideicomiso0731();
}

void Frm0728::Cuenta_y_Suma_Fideicomiso0731()
{
    const QString n = QString::number(CuentaFilas(QStringLiteral("TMP_F0731FIDEI"), false));
    modelo_.setControlTexto(QStringLiteral("LblCtd_Fideicomiso"), n);
    modelo_.setControlTexto(QStringLiteral("label18"),
                            n == QLatin1String("0") ? QString() : QStringLiteral("Cantidad de registros: ") + n);
    const QString total = rt::Format(Suma_Retencion(QStringLiteral("TMP_F0731FIDEI"), QStringLiteral("mto_saldo")),
                                     QStringLiteral("###,###,###,##0.#0"));
    modelo_.setControlTexto(QStringLiteral("LblTotalFid"), total == QLatin1String("0.00") ? QString() : total);
}

QString Frm0728::NumSuministros()
{
    if (!dbBase)
        return QStringLiteral("0");
    return QString::number(dbBase->scalar(QStringLiteral("SELECT count(*) AS TotReg FROM TMP_F0731CONDOMI")).toLongLong());
}

void Frm0728::BorraSuministros()
{
    EjecutaSQL(QStringLiteral("DELETE FROM TMP_F0731CONDOMI"));
    refrescargrid();
}

void Frm0728::BorraAsis(const QString& sCasilla1)
{
    EjecutaSQL(QStringLiteral("DELETE FROM TMP_F0731NORMAS WHERE CASILLA=?"), {sCasilla1});
}

bool Frm0728::eliminar_sum(int iTipDoc, const QString& numSum)
{
    EjecutaSQL(QStringLiteral("DELETE FROM TMP_F0731CONDOMI WHERE tip_doc_con=? AND num_RUC=?"), {iTipDoc, numSum});
    return true;
}

namespace {
bool confirmaEliminar()
{
    return rt::MsgBox(QStringLiteral("¿Esta seguro de Eliminar?. Esta información no podrá ser recuperada"),
                      rt::MsgButtons::YesNo, rt::MsgIcon::Question, QStringLiteral("Eliminar Registro"))
           == rt::MsgAnswer::Yes;
}

void muestraErrorBorrado(const db::DbError& e)
{
    rt::MsgBox(QStringLiteral("Error : ") + QString::number(e.number) + QStringLiteral(" Descripción : ") + e.description
                   + QLatin1Char(' '),
               rt::MsgButtons::Ok, rt::MsgIcon::Information, QStringLiteral("Error"));
}
} // namespace

// The current row is found by its key with the values it holds, bound to the statement as they
// are stored (the payment date compared as stored, not through a text criterion).
void Frm0728::Eliminar_Dividendos()
{
    if (!confirmaEliminar())
        return;
    bModificado = true;
    const QVariant ruc = gridDividendos_->currentField(QStringLiteral("num_RUC"));
    const QVariant fecha = gridDividendos_->currentField(QStringLiteral("fec_retenida"));
    bGrabando = true;
    const db::DbError e = dbBase->execute(QStringLiteral("DELETE FROM TMP_F0724DIVID WHERE num_RUC=? AND fec_retenida=?"),
                                          {ruc, fecha});
    bGrabando = false;
    if (!e.ok())
        muestraErrorBorrado(e);
    Get_Dividendos();
    modelo_.bCambios = true;
}

void Frm0728::Eliminar_Fideicomiso()
{
    if (!confirmaEliminar())
        return;
    bModificado = true;
    auto campo = [this](const char* nombre) { return gridFideicomisos_->currentField(QString::fromLatin1(nombre)); };
    bGrabando = true;
    const db::DbError e = dbBase->execute(
        QStringLiteral("DELETE FROM TMP_F0731FIDEI WHERE tip_doc_fiduciario=? AND num_doc_fiduciario=? AND "
                       "tip_doc_fideicomitente=? AND num_doc_fideicomitente=? AND tip_patrimonio=? AND tip_fideicomiso=?"),
        {campo("tip_doc_fiduciario").toLongLong(), campo("num_doc_fiduciario"), campo("tip_doc_fideicomitente").toLongLong(),
         campo("num_doc_fideicomitente"), campo("tip_patrimonio").toLongLong(), campo("tip_fideicomiso").toLongLong()});
    bGrabando = false;
    if (!e.ok())
        muestraErrorBorrado(e);
    Get_Fideicomiso();
    modelo_.bCambios = true;
}

// ---------------------------------------------------------------------------------------------
// List buttons

void Frm0728::cmdCondominio_Click(int i)
{
    const int n = Trim(NumSuministros()).toInt();
    const QString titulo = windowTitle();
    if (i == 0) {
        if (n == 50) {
            objUtilitario->MuestraMensaje(QStringLiteral("¡No puede ingresar más condóminos!"), titulo, 1);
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
    if (i != 1)
        return;
    const QVariant tipo = gridCondominos_->currentValue(0);
    if (gridCondominos_->currentRow() < 0 || Trim(tipo.toString()).isEmpty()) {
        objUtilitario->MuestraMensaje(QStringLiteral("Tiene que Seleccionar un registro"), titulo, 1);
        return;
    }
    if (gridCondominos_->rowCount() == 0) {
        objUtilitario->MuestraMensaje(QStringLiteral("No existen registros para eliminar"), titulo, 1);
        return;
    }
    if (rt::MsgBox(QStringLiteral("¿Confirma que va eliminar el registro seleccionado?"), rt::MsgButtons::YesNo,
                   rt::MsgIcon::Exclamation, QStringLiteral("Eliminar condómino"), 1)
        != rt::MsgAnswer::Yes) {
        gridCondominos_->setFocus();
        return;
    }
    eliminar_sum(int(rt::Val(tipo.toString()).round(0).toInt64()),
                 gridCondominos_->currentField(QStringLiteral("num_RUC")).toString());
    modelo_.setControlTexto(QStringLiteral("lblNumSum"), NumSuministros() + QStringLiteral(" Registro(s)"));
    const rt::Decimal cero(0);
    if (Trim(NumSuministros()) == QLatin1String("0") && !(modelo_.Vale(100) > cero) && !(modelo_.Vale(102) > cero)) {
        modelo_.limpiarOpcion(QStringLiteral("optCondomino"));
        for (const char* c : {"optCondomino(0)", "optCondomino(1)", "fraCondominios", "cmdCondominio(0)", "cmdCondominio(1)"})
            modelo_.setControlHabilitado(QString::fromLatin1(c), false);
    }
    refrescargrid();
}

void Frm0728::ponTotalDividendos()
{
    const QString t = modelo_.control(QStringLiteral("lblTotal_Distribuido")).texto;
    modelo_.setTexto(118, t.isEmpty() ? QString() : rt::Format(t, QStringLiteral("##########")));
}

void Frm0728::CmdDividendos_Click(int i)
{
    PedidoVentana p;
    p.ventana = this;
    p.padre = this;
    const QString titulo = windowTitle();
    if (i == 0) {
        sModoDetalle = QStringLiteral("NUEVO");
        AbreVentanaDeclaracion(QString::fromLatin1(ventanas::kRetenciones), p);
        modelo_.bCambios = true;
    } else if (i == 1) {
        if (gridDividendos_->rowCount() == 0) {
            MensajeError(QStringLiteral("No existen registros para modificar"), titulo);
        } else {
            sModoDetalle = QStringLiteral("MODIFICA");
            const int posicion = gridDividendos_->absolutePosition();
            AbreVentanaDeclaracion(QString::fromLatin1(ventanas::kRetenciones), p);
            modelo_.bCambios = true;
            if (gridDividendos_->rowCount() > 0 && posicion >= 0)
                gridDividendos_->setAbsolutePosition(std::min(posicion, gridDividendos_->rowCount() - 1));
        }
    } else if (i == 2) {
        if (gridDividendos_->rowCount() == 0) {
            MensajeError(QStringLiteral("No existen registros para eliminar"), titulo);
            if (QWidget* nuevo = Control(QStringLiteral("CmdDividendos(0)")))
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
    if (i == 3) {
        sModoDetalle = QStringLiteral("NUEVO");
        AbreVentanaDeclaracion(QString::fromLatin1(ventanas::kFide731), p);
        modelo_.bCambios = true;
    } else if (i == 4) {
        sModoDetalle = QStringLiteral("MODIFICA");
        if (gridFideicomisos_->rowCount() == 0) {
            MensajeError(QStringLiteral("No existen registros para modificar"), titulo);
            return;
        }
        const int posicion = gridFideicomisos_->absolutePosition();
        AbreVentanaDeclaracion(QString::fromLatin1(ventanas::kFide731), p);
        modelo_.bCambios = true;
        if (gridFideicomisos_->rowCount() > 0 && posicion >= 0)
            gridFideicomisos_->setAbsolutePosition(std::min(posicion, gridFideicomisos_->rowCount() - 1));
    } else if (i == 5) {
        if (gridFideicomisos_->rowCount() == 0)
            MensajeError(QStringLiteral("No existen registros para eliminar"), titulo);
        else
            Eliminar_Fideicomiso();
    }
}

void Frm0728::Grid_Dividendos_DblClick()
{
    if (!bEnviada)
        CmdDividendos_Click(1);
}

void Frm0728::TDBGrid1_DblClick()
{
    if (!bEnviada)
        cmdFideicomisos_Click(4);
}
