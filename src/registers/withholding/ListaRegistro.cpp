/*
 * Runs a list window over one table as its DescripcionLista directs: it loads the rows, counts and
 * sums them, serves the four buttons and writes the total into the box. The methods share the
 * loaded rows, the current position and the error of the last totals read. Rows must be reloaded
 * before totals, because an empty list blanks the total label. The box is written from that label,
 * not from the database, so a failed read blocks the writing until a later one succeeds. Form_Load
 * has to run first, as the constructor reads no data.
 */
#include "registers/withholding/ListaRegistro.h"

#include "shell/ModGen.h"

#include "platform/db/Database.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/MessageService.h"
#include "platform/runtime/Strings.h"

ListaRegistro::ListaRegistro(const ContextoRegistro& ctx, DescripcionLista desc, const QString& sCasilla)
    : ctx_(ctx), desc_(std::move(desc)), sCasilla_(sCasilla)
{
    titulo = desc_.titulo;
    for (int i = 0; i < 4; ++i)
        c(desc_.boton.en(i));
    setTexto(desc_.boton.en(0), QStringLiteral("&Nuevo"));
    setTexto(desc_.boton.en(1), QStringLiteral("&Modificar"));
    setTexto(desc_.boton.en(2), QStringLiteral("&Eliminar"));
    setTexto(desc_.boton.en(3), QStringLiteral("&Salir"));
}

void ListaRegistro::Form_Load()
{
    // A sent declaration leaves only Exit enabled. With detalleEnviada button 1 is enabled again
    // under another caption, which must come after the loop that disables it.
    if (ctx_.bEnviada) {
        for (int i = 0; i < 3; ++i)
            setHabilitado(desc_.boton.en(i), false);
        if (desc_.detalleEnviada) {
            setTexto(desc_.boton.en(1), QStringLiteral("&Detalle"));
            setHabilitado(desc_.boton.en(1), true);
        }
    }
    Get_RET();
}

void ListaRegistro::Get_RET()
{
    recargaFilas();
    Cuenta_y_Suma_Ret();
}

// Without porCasilla there is no condition and the whole table is read. After a failed read the
// list is empty, with position -1.
void ListaRegistro::recargaFilas()
{
    QVariantList valores;
    Condiciones donde;
    if (desc_.porCasilla)
        donde << qMakePair(QStringLiteral("casilla"), QVariant(sCasilla_));
    const QString sql = QStringLiteral("SELECT ") + desc_.seleccion + QStringLiteral(" FROM ") + desc_.tabla
                        + ClausulaWhere(donde, &valores);
    campos_.clear();
    filas_.clear();
    const db::Result<std::unique_ptr<db::Recordset>> leidas = ctx_.base().openRecordset(sql, valores);
    if (leidas.ok()) {
        db::Recordset* rs = leidas->get();
        for (int i = 0; i < rs->FieldCount(); ++i)
            campos_ << rs->FieldName(i);
        filas_ = rs->TakeRows();
    } else {
        MuestraErrorTecnico(leidas.error());
    }
    posicion_ = filas_.isEmpty() ? -1 : 0;
    // Raised after a failed read as well, since the old rows are gone then too.
    ++version_;
}

// A blank nCasilla counts the whole table.
Lectura<long> ListaRegistro::Cuenta_Registros(const QString& sTemporal, const QString& nCasilla)
{
    Condiciones donde;
    if (!rt::Trim(nCasilla).isEmpty())
        donde << qMakePair(QStringLiteral("casilla"), QVariant(nCasilla));
    return CuentaFilasDonde(ctx_, sTemporal, donde);
}

Lectura<QString> ListaRegistro::sumaTexto()
{
    Condiciones donde;
    if (desc_.porCasilla)
        donde << qMakePair(QStringLiteral("casilla"), QVariant(sCasilla_));
    const QString tabla = desc_.tablaSuma.isEmpty() ? desc_.tabla : desc_.tablaSuma;
    const Lectura<SumaMontos> suma = SumaMontosDonde(ctx_, tabla, desc_.campoSuma, donde);
    if (!suma.ok())
        return suma.error();
    // A negative or empty sum counts as 0.
    return rt::Format(suma->suma.isNegative() ? rt::Decimal() : suma->suma, desc_.formatoSuma);
}

void ListaRegistro::Cuenta_y_Suma_Ret()
{
    leeTotales(true);
}

// For use after a change of the rows: a refused amount isn't shown here but is still recorded, so
// salir reports it and the box isn't written.
void ListaRegistro::releeTrasCambio()
{
    recargaFilas();
    leeTotales(false);
}

void ListaRegistro::leeTotales(bool nombraRehusado)
{
    // Whatever the read gives replaces what an earlier read gave: a refusal goes with the row that made it.
    auto falla = [&](const db::DbError& e) {
        totalSinLeer_ = e;
        if (nombraRehusado || !MontoRehusado(e))
            MuestraErrorTecnico(e);
    };
    const QString tablaCuenta = desc_.tablaCuenta.isEmpty() ? desc_.tabla : desc_.tablaCuenta;
    const Lectura<long> n = Cuenta_Registros(tablaCuenta, desc_.porCasilla ? sCasilla_ : QString());
    // When the count fails the sum isn't run; the count's error takes its place and is handled
    // once below.
    const Lectura<QString> suma = n.ok() ? sumaTexto() : Lectura<QString>(n.error());
    if (!suma.ok()) {
        // The boxes are written from the total label: until a total is read, none is written.
        falla(suma.error());
        return;
    }
    // Cleared before trasCuenta runs, because a failure there records an error again.
    totalSinLeer_ = {};
    setTexto(desc_.etiquetaTotal, *suma);
    setTexto(desc_.etiquetaCantidad, textos::TextoCantidad(*n));
    // An empty list shows no total instead of a zero, and the box is then written empty.
    if (filas_.isEmpty())
        setTexto(desc_.etiquetaTotal, QString());
    if (desc_.trasCuenta) {
        if (const db::DbError e = desc_.trasCuenta(*this); !e.ok())
            falla(e);
    }
}

// Out-of-range positions move to the nearest row: with 3 rows, 7 becomes 2 and -4 becomes 0. The
// empty case is apart because clamp needs an upper bound not below the lower.
void ListaRegistro::setPosicion(int p)
{
    if (filas_.isEmpty())
        posicion_ = -1;
    else
        posicion_ = std::clamp(p, 0, int(filas_.size()) - 1);
}

// Gives an invalid QVariant when there is no current row or the query has no such field. Field
// names match in either case.
QVariant ListaRegistro::valorActual(const QString& campo) const
{
    if (posicion_ < 0 || posicion_ >= filas_.size())
        return {};
    for (int i = 0; i < campos_.size(); ++i)
        if (campos_.at(i).compare(campo, Qt::CaseInsensitive) == 0)
            return filas_.at(posicion_).at(i);
    return {};
}

rt::Decimal ListaRegistro::total() const
{
    return ValorMontoTecleado(texto(desc_.etiquetaTotal));
}

void ListaRegistro::escribeCasillaTotal()
{
    if (!totalLeido())
        return;
    const QString etiqueta = rt::Trim(texto(desc_.etiquetaTotal));
    ctx_.escribeCasilla(casilla(), etiqueta.isEmpty() ? QString() : rt::Format(total(), desc_.formatoTrasBoton));
}

// True only when the list closes with a usable total. False has two outcomes: an unread total
// still closes the list, while a total that is too long keeps it open.
bool ListaRegistro::salir()
{
    if (!totalLeido()) {
        // A total read from an amount the rule refused, or not read at all, is no total: the box, and
        // every box computed from it, keep what they held. The refusal is told once more, as the list
        // closes.
        MuestraErrorTecnico(totalSinLeer_);
        cerrada = true;
        return false;
    }
    const QString etiqueta = rt::Trim(texto(desc_.etiquetaTotal));
    const QString largo = etiqueta.isEmpty() ? QString() : rt::Format(total(), desc_.formatoLongitud);
    // The limit counts characters of the formatted text, so separators and decimals that
    // formatoLongitud produces count too.
    if (desc_.pruebaLongitud && largo.size() > 15) {
        MensajeError(textos::kTotalGrande, titulo);
        return false;
    }
    ctx_.longitudCasilla(casilla(), 18);
    // Either the list's own callback writes the total or the box is written here; with
    // escribeTrasCadaBoton and no callback, CmdITF_Click writes it after this returns.
    if (desc_.escribeTotal)
        desc_.escribeTotal(*this, etiqueta);
    else if (!desc_.escribeTrasCadaBoton)
        ctx_.escribeCasilla(casilla(), etiqueta.isEmpty() ? QString() : rt::Format(total(), desc_.formatoCasilla));
    cerrada = true;
    return true;
}

void ListaRegistro::CmdITF_Click(int indice)
{
    foco.clear();
    bool escribe = desc_.escribeTrasCadaBoton;
    switch (indice) {
    case 0:
        // With a limit of 50, the 50th row can still be added and the 51st is refused.
        if (desc_.limiteNuevo > 0 && cantidadFilas() >= desc_.limiteNuevo) {
            MensajeError(desc_.mensajeLimite, titulo);
            break;
        }
        modoEntrada = ModoEntrada::Nuevo;
        if (desc_.abrirEntrada)
            desc_.abrirEntrada(*this, modoEntrada);
        break;
    case 1: {
        if (filas_.isEmpty()) {
            MensajeError(textos::kNoModificar, titulo);
            break;
        }
        modoEntrada = ModoEntrada::Modifica;
        // A reload while the entry window is open puts the position on the first row, so the old
        // one is restored afterwards, clamped if there are now fewer rows.
        const int recordada = posicion_;
        if (desc_.abrirEntrada)
            desc_.abrirEntrada(*this, modoEntrada);
        if (!filas_.isEmpty() && recordada >= 0)
            setPosicion(recordada);
        break;
    }
    case 2:
        if (filas_.isEmpty()) {
            MensajeError(textos::kNoEliminar, titulo);
            pideFoco(desc_.boton.en(0));
            break;
        }
        if (desc_.eliminar)
            desc_.eliminar(*this);
        else
            Eliminar_ITF();
        break;
    case 3:
        // salir stands left of && so that it runs even when escribe is false; a refused exit also
        // cancels the write below.
        escribe = salir() && escribe;
        break;
    default:
        return;
    }
    if (escribe)
        escribeCasillaTotal();
}

void ListaRegistro::Grid_DblClick()
{
    // A sent declaration ignores the double click even where button 1 remains enabled.
    if (!ctx_.bEnviada)
        CmdITF_Click(1);
}

void ListaRegistro::Eliminar_ITF()
{
    if (rt::MsgBox(desc_.preguntaBorrado, rt::MsgButtons::YesNo, rt::MsgIcon::Question, textos::kTituloEliminar)
        != rt::MsgAnswer::Yes)
        return;
    Condiciones clave;
    if (desc_.porCasilla)
        clave << qMakePair(QStringLiteral("casilla"), QVariant(sCasilla_));
    // Each field of claveBorrado has to be among those the list query reads, as its value comes
    // from the loaded row. Together they must identify one row, or others are deleted with it.
    for (const QString& campo : desc_.claveBorrado)
        clave << qMakePair(campo, valorActual(campo));
    QVariantList valores;
    const QString sql = QStringLiteral("DELETE FROM ") + desc_.tabla + ClausulaWhere(clave, &valores);
    // A refused statement is reported as every statement of the program reports it.
    (void)EjecutaSQL(ctx_.db, sql, valores);
    // Runs after a refused statement too, so the list shows what the table really holds.
    Get_RET();
}
