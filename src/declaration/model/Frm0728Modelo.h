#pragma once

// The declaration window's data without widgets: the TxtValor boxes (text, enabled, locked,
// colour...), the option buttons, check boxes, combos and payment control that the pseudo-boxes
// stand for, the box states and groups, every computation and the trigger table of the
// box-change handler. The window mirrors this model; the store reads and writes it.
//
// Writing a box (setTexto) raises its change at once and re-entrantly: the listeners added with
// alCambiarCasilla run first (the window copies the text into its widget), then the trigger
// table, whose computations write further boxes and raise their changes nested inside.

#include "declaration/model/Casillas.h"
#include "declaration/model/Edicion.h"
#include "shell/EstadoControles.h"
#include "shell/AppState.h"
#include "shell/Lectura.h"
#include "platform/runtime/Decimal.h"
#include "platform/runtime/Formulario.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>
#include <functional>
#include <map>
#include <set>
#include <span>

// Multiples of the tax unit (UIT) that bound the work-income computations.
namespace uit {
constexpr int kTopeDeduccion107 = 24; // the 20% deduction of box 107 (box 507)
constexpr int kDeduccionTrabajo = 7;  // the deduction of box 511
constexpr int kPrimerTramo = 27;      // the tax of box 120: up to 27 UIT at 15%,
constexpr int kSegundoTramo = 54;     // up to 54 UIT at 21%, the rest at 30%
constexpr int kCasilla351 = 5;        // the amount shown in box 351
} // namespace uit

// Payment-method control of the host.
struct FormaDePago {
    QString formapago = QStringLiteral("XX"); // "C" cheque, "E" cash, "XX" none
    QString banco = QStringLiteral("XX");
    QString numcheque;
    QString importe;
    bool habilitado = true;
};

class Frm0728Modelo {
public:
    struct Casilla {
        QString texto;
        bool habilitado = true;
        bool bloqueado = false;
        qint64 colorFondo = colores::kBlanco;
        bool visible = true;
        int maxLength = 0; // 0: no limit
        int top = -1;      // layout position in twips (-1: as designed)
    };

    // Any other control of the window that the model drives, by its name in ControlesVentana.h:
    // option buttons (optSom(1)), check boxes (chkConcepto(2)), combos (cmbtipdoc(204),
    // cboProfesion), frames, buttons, labels and text boxes (txtOrden, MkeFecNac, LblTotalFid).
    using Control = EstadoControl;

    using Oyente = std::function<void(int casilla)>;
    using OyenteControl = std::function<void(ctl::Nombre nombre)>;
    using OyenteOpcion = std::function<void(ctl::Nombre grupo, int indice)>;

    // The model reads the window flags of the application state it is given (bCargando, bEnviada,
    // bRecuperar) and its tax unit (dUit); the state must outlive it.
    explicit Frm0728Modelo(EstadoAplicacion& estado);

    EstadoAplicacion& estado() const { return estado_; }

    // ---- boxes ----
    [[nodiscard]] bool existe(int n) const;
    [[nodiscard]] QString texto(int n) const;
    // Raises the box's change when the text differs (a box that does not exist ignores it).
    void setTexto(int n, const QString& texto);
    const Casilla& casilla(int n) const; // a static empty box for numbers that do not exist
    [[nodiscard]] bool habilitado(int n) const;
    [[nodiscard]] bool bloqueado(int n) const;
    [[nodiscard]] qint64 colorFondo(int n) const;
    [[nodiscard]] bool visible(int n) const;
    [[nodiscard]] int maxLength(int n) const;
    void setHabilitado(int n, bool v);
    void setBloqueado(int n, bool v);
    void setColorFondo(int n, qint64 v);
    void setVisible(int n, bool v);
    void setMaxLength(int n, int v);
    void setTop(int n, int v);

    // Box readers: whole units (absolute for the deduction and credit boxes); empty test.
    [[nodiscard]] rt::Decimal Vale(int z) const;
    [[nodiscard]] bool Vacio(int orden) const;
    // Display form of a computed box; a text that is no number, or a value beyond the range, is kept
    // as it reads.
    void Forma(int iValor);
    // A box (598: the amount to pay) whose computation reached the limit of the exact numbers: it shows
    // no amount, reads as the limit to the computations that take it, and is refused as a box beyond
    // the range until a computation or the preparer gives it a value.
    [[nodiscard]] bool Desbordada(int n) const { return desbordadas_.contains(n); }
    // A box opened with a stored text that is no number (marked by the opening), until its text changes.
    [[nodiscard]] bool SinNumero(int n) const { return sinNumero_.contains(n); }
    void marcaSinNumero(int n);

    const std::array<int, casillas::kNumListaCasillas>& aListaCasillas() const;

    // ---- other controls and pseudo-box state ----
    [[nodiscard]] Control control(ctl::Nombre nombre) const;
    // The names of every control the model holds a state for.
    [[nodiscard]] QStringList nombresControles() const { return controles_.controles().keys(); }
    void setControlHabilitado(ctl::Nombre nombre, bool v);
    void setControlVisible(ctl::Nombre nombre, bool v);
    void setControlColor(ctl::Nombre nombre, qint64 v);
    void setControlTexto(ctl::Nombre nombre, const QString& v);
    void setControlTop(ctl::Nombre nombre, int v);
    void setControlLeft(ctl::Nombre nombre, int v);
    void setControlValor(ctl::Nombre nombre, int valor); // scroll bars, option or check value
    void setControlMaxLength(ctl::Nombre nombre, int v);
    // Combos.
    void setItemsCombo(ctl::Nombre nombre, const QStringList& v);
    void setListIndex(ctl::Nombre nombre, int indice);
    [[nodiscard]] QString textoCombo(ctl::Nombre nombre) const; // "" without a selection
    // Selects the first item whose first 'largo' characters, trimmed, equal the trimmed value.
    // When none does, nothing is selected and the value is kept as the combo's code (a stored code
    // missing from the list, imported or dropped from the parameters), until an item is chosen
    // or the selection is cleared. Returns the index chosen (-1 when none).
    int seleccionaEnCombo(ctl::Nombre nombre, const QString& valor, int largo);
    // The code the combo holds: the first 'largo' characters of the chosen item, else the kept
    // code ("" when there is none).
    [[nodiscard]] QString codigoCombo(ctl::Nombre nombre, int largo) const;
    // Option groups (optSom with indices 0/1, optInmueble 1/2, ...): selecting one clears the
    // others of the group and raises the option's click: the model's own handler (optInmueble
    // switches the rented-goods group), then the alPulsarOpcion listeners.
    [[nodiscard]] int opcion(ctl::Nombre grupo) const; // selected index, -1 when none
    void setOpcion(ctl::Nombre grupo, int indice);
    void limpiarOpcion(ctl::Nombre grupo);
    // Check boxes chkConcepto(1..3): 0 or 1.
    [[nodiscard]] int chkConcepto(int i) const;
    void setChkConcepto(int i, int valor);

    FormaDePago& formaDePago() { return pago_; }
    const FormaDePago& formaDePago() const { return pago_; }
    void setImporte(const QString& importe);

    // ---- flags of the window (besides the state's bCargando, bEnviada and bRecuperar) ----
    bool bCambios = false;        // changed since opened or saved (bDeclaracionModificada)
    bool bFormCargado = false;    // the window finished opening (bVentanaCargada)
    bool bCerrarAlGrabar = false; // the window closes when the save about to run completes
    int iCambios200 = 0;
    int iCambios201 = 0;

    // ---- box states and groups ----
    void Habcasilla(int n);
    void HabcasillaAsis(int n);
    void Descasilla(int n);
    void DescasillaRec(int n, int iBorra);
    void HabDeuda(int iTipo);
    void DesDeuda(int iTipo);
    void DesDeudaRec(int iTipo);
    void HabAmazonia();
    void DesAmazonia();
    void HabCuarta();
    void DesCuarta();
    void HabAlquiler();
    void DesAlquiler();
    void DesTodo();
    void ActivaBotonesForm(const QString& numCas, const QString& valor);
    void OrdenaDeuda(int valor);
    void Arregla(int valor);

    // ---- computations ----
    void Calcular501();
    void Calcular502();
    void Calcular503();
    void Calcular515();
    void Calcular153();
    void Calcular159161();
    void Calcular164();
    void Calcular352();
    void Calcular353();
    void Calcular354();
    void Calcular356();
    void Calcular357();
    void Calcular360362();
    void Calcular365();
    void Calcular507();
    void Calcular508();
    void Calcular509();
    void Calcular510();
    void Calcular511();
    void Calcular512();
    void Calcular513();
    void Calcular517();
    void Calcular518();
    void Calcular120();
    void Calcular158();
    void Calcular141142();
    void Calcular146();
    void Calcular200();
    void Calcular201();
    // Upper limit of box 122, "" when it cannot be computed; the limit's text (beyond the range)
    // when a box it reads, or a step, is beyond the range.
    [[nodiscard]] QString Calcular122() const;
    // Runs the computation named by the number in its name (507 -> Calcular507, 141142 ->
    // Calcular141142, 200, 201, 518 ...); false when there is none.
    bool Calcular(int numero);
    void CalcularImporteTotal();
    [[nodiscard]] rt::Decimal Uit() const;

    // ---- editing (window handlers without widgets) ----
    // Key press: filters the key, marks the declaration changed, and activates an assisted box
    // through alActivarCasilla (a register only looked at leaves the declaration unchanged).
    [[nodiscard]] edicion::ResultadoTecla TxtValor_KeyPress(int n, int tecla);
    // Double click: as Enter on 102, 107, 108, 111, 115, 117, 122, 125, 127, 128, 130-133, 151,
    // 156, 157, 350, 355, 358, 359, 519 and 522; 200 and 201 open at once (no lock test, no flag).
    [[nodiscard]] edicion::ResultadoTecla TxtValor_DblClick(int n);
    // Focus gained: resets the 200/201 counters; false when the box is locked (the focus goes to
    // the tab control); otherwise sets the length limit and the editing text.
    [[nodiscard]] bool TxtValor_GotFocus(int n);
    // Focus lost: display form, length limit and the group rules of boxes 102, 107, 108 and 133.
    void TxtValor_LostFocus(int n);
    // The rented-goods option: 1 (yes) HabAlquiler, 2 (no) DesAlquiler.
    void optInmueble_Click(int indice);

    // ---- hooks ----
    int alCambiarCasilla(Oyente f);        // after the text of a box changed, before its triggers
    int alCambiarEstado(Oyente f);         // enabled / locked / colour / visibility / limit
    int alCambiarControl(OyenteControl f); // any other control changed
    int alPulsarOpcion(OyenteOpcion f);    // an option button was selected (its click)
    // Opens the register or dialog of an assisted box (set by the window); true when what it
    // opened changed the declaration (stored a row, deleted one), false when it was only looked at.
    std::function<bool(int casilla)> alActivarCasilla;
    // Count of co-owner rows (set by the store; "0" when unset).
    std::function<Lectura<QString>()> NumSuministros;

private:
    // A box's text changed; otroValor when the save would write another value for it (which marks
    // the declaration changed).
    void TxtValor_Change(int n, bool otroValor);
    void reglaSaldo(int c, int p, int b);
    void escribir(int n, const rt::Decimal& v);
    // setTexto, with the box marked as one whose computation reached the limit (desbordada) or not.
    void ponTexto(int n, const QString& texto, bool desbordada);
    void avisarCambio(int n, bool otroValor);
    void escribirCero(int n);
    void limpiarNegativo(int n);
    void limpiarNoPositivo(int n);
    [[nodiscard]] bool todosVacios(std::initializer_list<int> cajas) const;
    void dividirSaldo(const rt::Decimal& d, int favor, int tesoro, int uso);
    void reglaCondominio(bool soloSiNoEnviada);
    Casilla* mut(int n);
    Control& ctl(ctl::Nombre nombre);
    void avisarEstado(int n);
    void avisarControl(ctl::Nombre nombre);
    // A group of boxes with the document-type combos cmbtipdoc(primerCombo..ultimoCombo): on (the
    // combos emptied when vaciaCombos), or off with its boxes and combos emptied.
    void habilitaGrupo(std::span<const int> cajas, int primerCombo, int ultimoCombo, bool vaciaCombos);
    void deshabilitaGrupo(std::span<const int> cajas, int primerCombo, int ultimoCombo);

    EstadoAplicacion& estado_;
    std::map<int, Casilla> cajas_;
    ModeloControles controles_;
    FormaDePago pago_;
    std::set<int> desbordadas_;
    std::set<int> sinNumero_;
    int siguienteId_ = 1;
    std::map<int, Oyente> oyentesCambio_;
    std::map<int, Oyente> oyentesEstado_;
    std::map<int, OyenteControl> oyentesControl_;
    std::map<int, OyenteOpcion> oyentesOpcion_;
};
