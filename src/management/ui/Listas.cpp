/*
 * Turns the window-free list data into what the management windows show: designed columns into
 * grid columns, rows into grid contents, a declarant into the main window's status bar, and a row
 * of another year into a message and a refusal.
 */
#include "management/ui/Listas.h"

#include "shell/ModGen.h"
#include "shell/ui/BarradeEstadoXDV.h"
#include "shell/ui/MDIFrm.h"
#include "shell/ui/Ventanas.h"

#include "platform/runtime/MessageService.h"

QList<ui::GridColumn> ColumnasGrid(const QList<ColumnaLista>& columnas)
{
    QList<ui::GridColumn> r;
    for (const ColumnaLista& c : columnas) {
        ui::GridColumn g;
        g.field = c.campo;
        g.caption = c.titulo;
        g.widthTwips = c.anchoTwips;
        g.visible = c.visible;
        g.numberFormat = c.formato;
        g.valueItems = c.textos;
        g.fitTexts = {c.textoMasLargo};
        r << g;
    }
    return r;
}

void MuestraLista(ui::Grid& grid, const FilasLista& lista)
{
    grid.setRows(lista.campos, lista.filas);
    // The list windows take a disabled grid as "no row chosen", so with an empty list their
    // commands on a declaration do nothing.
    grid.setEnabled(!lista.filas.isEmpty());
}

void BarraEstado(const QString& numdoc, const QString& razonsocial, const QString& periodo, const QString& formulario)
{
    // Without a main window of this type, or without its status bar, the call does nothing.
    auto* principal = qobject_cast<MDIFrm*>(VentanaPrincipal());
    if (!principal || !principal->BarradeEstadoXDV1())
        return;
    BarradeEstadoXDV* barra = principal->BarradeEstadoXDV1();
    barra->setNumdoc(numdoc);
    barra->setRazonsocial(razonsocial);
    barra->setPeriodo_ejercicio(periodo);
    barra->setFormulario(formulario);
}

bool ValidaPeriodoFila(const FilasLista& lista, int fila, const QString& sTitulo)
{
    // Compared as trimmed text: a blank period is refused just as another year's is.
    const QString periodo = PeriodoFila(lista, fila).trimmed();
    if (periodo == QLatin1String(kEjercicio))
        return true;
    rt::MsgBox(QStringLiteral("La declaración seleccionada es del periodo %1: solo se pueden abrir declaraciones del "
                              "ejercicio %2.")
                   .arg(periodo, QLatin1String(kEjercicio)),
               rt::MsgButtons::Ok, rt::MsgIcon::Exclamation, sTitulo);
    return false;
}
