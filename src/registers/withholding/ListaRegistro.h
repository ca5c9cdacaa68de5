#pragma once

// The list half of the register pattern, without widgets: the rows of one box of a work table,
// their count and total, the position kept across a change, the delete with its question, the
// total written back into the declaration box and the read-only mode of a sent declaration. An
// instance is a description; the window over it only mirrors the labels and the grid.

#include "registers/withholding/ContextoRegistro.h"
#include "registers/withholding/NombresRetencion.h"
#include "registers/withholding/ModeloVentana.h"
#include "registers/withholding/SentenciasRegistro.h"

#include "platform/db/DbError.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class ListaRegistro;

struct DescripcionLista {
    QString titulo;                          // window caption (the title of its messages)
    QString tabla;                           // work table of the rows shown
    QString seleccion = QStringLiteral("*"); // the fields shown (an SQL select list over `tabla`)
    bool porCasilla = true;                  // only the rows of the box
    QString tablaCuenta;                     // count table; "" = tabla
    QString tablaSuma;                       // table and field of the total; "" = tabla
    QString campoSuma;
    QString formatoCasilla = QStringLiteral("###,###,###,###");  // total written into the box by Salir
    QString formatoLongitud = QStringLiteral("###########0.#0"); // length test of the total
    bool pruebaLongitud = true;                                  // Salir refuses a total too long for the box
    QString formatoSuma = QStringLiteral("###,###,###,##0");     // the total label
    // Payer list: the box is written after every button (also after a refusal), whole units.
    bool escribeTrasCadaBoton = false;
    QString formatoTrasBoton = QStringLiteral("###########0");
    QStringList claveBorrado; // fields of the current row that identify it for Eliminar
    QString preguntaBorrado = textos::kPreguntaEliminar;
    int limiteNuevo = 0; // Nuevo refused at this many rows (0: no limit)
    QString mensajeLimite;
    bool detalleEnviada = false; // a sent declaration keeps button 1 as "&Detalle"
    // Names of the controls in the window.
    ctl::Nombre etiquetaCantidad = ctl::ret::kLblCtd_ITF;
    ctl::Nombre etiquetaTotal = ctl::ret::kLblTotal_ITF;
    ctl::Nombre boton = ctl::ret::kCmdITF;
    // Deletes the current row in place of the key delete; true when it went through.
    std::function<bool(ListaRegistro&)> eliminar;
    // After the count and total labels are filled (second totals of a list): the error of a second
    // total that could not be read (its label then left as it was), or none. A box written from such a
    // total is left as it is, as one written from the list's total.
    std::function<db::DbError(ListaRegistro&)> trasCuenta;
    // Salir writes the boxes itself in place of the one box in formatoCasilla (the total label's
    // trimmed text is handed over).
    std::function<void(ListaRegistro&, const QString& etiqueta)> escribeTotal;
    // Opens the entry window for "NUEVO" or "MODIFICA" (modal: returns when it closed).
    std::function<void(ListaRegistro&, ModoEntrada modo)> abrirEntrada;
};

class ListaRegistro : public ModeloVentana {
public:
    ListaRegistro(const ContextoRegistro& ctx, DescripcionLista desc, const QString& sCasilla);

    const ContextoRegistro& contexto() const { return ctx_; }
    const DescripcionLista& descripcion() const { return desc_; }
    DescripcionLista& descripcion() { return desc_; }
    [[nodiscard]] QString sCasilla() const { return sCasilla_; }
    [[nodiscard]] int casilla() const { return sCasilla_.toInt(); }

    // Load: read-only buttons for a sent declaration, then the rows.
    void Form_Load();
    // Reopens the rows of the box and refreshes the count and total; the first row is current.
    void Get_RET();
    // Reopens the rows only (the labels stay as they are).
    void recargaFilas();
    // The rows of the table (of the box when nCasilla is not blank), or the error of the count.
    [[nodiscard]] Lectura<long> Cuenta_Registros(const QString& sTemporal, const QString& nCasilla);
    // The count and total labels; a read that fails is shown and leaves both labels as they were, and
    // until a later read goes through no box is written from them (totalLeido). Every road that changes the
    // rows reads them again, so the refusal (or its absence) is always that of the rows as they are stored.
    void Cuenta_y_Suma_Ret();
    // The rows and the count and total read again for a window that changed them and names a stored amount
    // the rule refuses itself (the payer window names its lines'): such a refusal is kept for Salir, as
    // Cuenta_y_Suma_Ret keeps it, without being told here; any other failure is shown.
    void releeTrasCambio();
    // Whether the last read of the totals the boxes are written from went through.
    [[nodiscard]] bool totalLeido() const { return totalSinLeer_.ok(); }

    // The buttons: 0 Nuevo, 1 Modificar (also a double click), 2 Eliminar, 3 Salir.
    void CmdITF_Click(int indice);
    void Grid_DblClick();

    // The rows shown.
    const QStringList& campos() const { return campos_; }
    const QList<QVariantList>& filas() const { return filas_; }
    [[nodiscard]] int cantidadFilas() const { return int(filas_.size()); }
    [[nodiscard]] int posicion() const { return posicion_; }
    void setPosicion(int p);
    [[nodiscard]] QVariant valorActual(const QString& campo) const;
    // Bumped whenever the rows are reopened (the window rebinds its grid).
    [[nodiscard]] int version() const { return version_; }

    // The total label as an amount (whole units), 0 when it is empty.
    [[nodiscard]] rt::Decimal total() const;
    // Writes the total label's whole units into the box ("" for an empty label); nothing while the
    // total could not be read.
    void escribeCasillaTotal();
    // Key delete of the current row with the question.
    void Eliminar_ITF();

    ModoEntrada modoEntrada = ModoEntrada::Ninguno; // sModoDetalle set by the last Nuevo / Modificar

private:
    [[nodiscard]] bool salir();
    [[nodiscard]] Lectura<QString> sumaTexto();
    // Cuenta_y_Suma_Ret; a refused stored amount is shown only with nombraRehusado.
    void leeTotales(bool nombraRehusado);

    ContextoRegistro ctx_;
    DescripcionLista desc_;
    QString sCasilla_;
    QStringList campos_;
    QList<QVariantList> filas_;
    int posicion_ = -1;
    int version_ = 0;
    // Why the last read of the totals failed (a stored amount its column's rule refuses, a failed
    // statement); ok when it went through.
    db::DbError totalSinLeer_;
};
