#pragma once

// The declaration window: six tabs of numbered boxes (TxtValor), the identification, option
// buttons, document-type combos, the dividend, co-owner and trust lists, the payment control and
// the general buttons. Every box and pseudo-box state lives in the box model (Frm0728Modelo); the
// widgets only mirror it and hand the user's keys, clicks and focus changes to it. Opening and
// saving go through the declaration store, which reads and writes the window through the
// VentanaDeclaracion interface. What the window decides about its data is the model's and the
// store's (ReglasVentana, AperturaVentana); the window asks, shows and mirrors.
//
// Its sources follow its sections: Frm0728.cpp (controls, assembly, mirror of the model),
// Frm0728Identificacion, Frm0728Rentas (income tabs and the boxes' handlers), Frm0728Deuda,
// Frm0728Complementaria, Frm0728Listas, Frm0728Opciones, Frm0728Pestanas, Frm0728Carga (opening
// and the general buttons) and Frm0728Interfaz (what the store reads and writes of it).

#include "declaration/model/ControlesVentana.h"
#include "declaration/model/Frm0728Modelo.h"
#include "declaration/store/VentanaDeclaracion.h"

#include <QDialog>
#include <QHash>
#include <QPoint>
#include <QString>

#include <map>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class AlmacenDeclaracion;
class EstadoAplicacion;
class CajaFoco;
class FormaDePagoXDV;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QWheelEvent;
class ReglasConsistencia;
enum class ModoValidacion;
struct ServiciosReglas;

namespace ui {
class Grid;
class MaskedBox;
class TabControl;
} // namespace ui

namespace db {
class Recordset;
}

class Frm0728 : public QDialog, public VentanaDeclaracion {
    Q_OBJECT
public:
    // The window reads and sets the application state it is given, which must outlive it.
    explicit Frm0728(EstadoAplicacion& estado, QWidget* padre = nullptr);
    ~Frm0728() override;

    // The load event: opens the declaration the application state names (new, working or sent)
    // and builds the window for it. False when the work copies could not be filled (the error was
    // shown); the window is then not to be shown.
    [[nodiscard]] bool Form_Load();
    // Opens a fresh window for the application state, shows it modally and releases it.
    static void Abrir(EstadoAplicacion& estado, QWidget* padre);

    EstadoAplicacion& estado() const { return estado_; }
    Frm0728Modelo& modelo() { return modelo_; }
    const Frm0728Modelo& modelo() const { return modelo_; }
    AlmacenDeclaracion* almacen() const { return almacen_.get(); }
    // The control names the model drives that the window has no widget for, each once (also as the
    // property "controlesDesconocidos", which the window tests check).
    const QStringList& controlesDesconocidos() const { return desconocidos_; }

    // ---- controls by their names in the system (TxtValor(107), optSom(1), CmbRuc ...)
    CajaFoco* TxtValor(int n) const;
    QWidget* Control(ctl::Nombre nombre) const;
    ui::TabControl* tab0743() const { return tab0743_; }
    ui::TabControl* SSTab3() const { return sstab3_; }
    ui::Grid* Grid_Dividendos() const { return gridDividendos_; }
    ui::Grid* dbGridCon() const { return gridCondominos_; }
    ui::Grid* TDBGrid1() const { return gridFideicomisos_; }
    QComboBox* CmbRuc() const { return cmbRuc_; }
    FormaDePagoXDV* FormaDePagoXDV1() const { return pago_; }
    [[nodiscard]] QString Caption(ctl::Nombre nombre) const; // text of a label, button or box
    [[nodiscard]] bool bCerrarAlGrabar() const { return cerrarAlGrabar_; }
    [[nodiscard]] bool Cerrada() const { return cerrada_; }
    // Width of the declarant combo (the whole RUC shows in it).
    [[nodiscard]] int AnchoCmbRuc() const;

    // ---- event handlers (the widgets call them; tests may call them directly)
    void TxtValor_KeyPress(int n, int& tecla);
    void TxtValor_DblClick(int n);
    void TxtValor_GotFocus(int n);
    void TxtValor_LostFocus(int n);
    // Activation of an assisted box: opens its register or dialog (modal).
    void ActivaCasilla(int n);
    void CmbRuc_Click();
    void cmbtipdoc_Click(int k);
    void cboProfesion_Click();
    void chkConcepto_Click(int i);
    void Cmdgeneral_Click(int i);
    // Click of an option button of a group (OptRectifica, optSom, optExonera, ...).
    void Opcion_Click(ctl::Nombre grupo, int i);
    void tab0743_Click(int tabPrevio);
    void tab0743_GotFocus();
    void SSTab3_Click();
    void HScroll1_Change(int valor);
    void hsDeuda_Change(int valor);
    void MkeFecNac_LostFocus();
    void txtRucConyugue_Change();
    void txtOrden_KeyPress(int& tecla);
    void txtVerifica_KeyPress(int& tecla);
    void cmdCondominio_Click(int i);
    void CmdDividendos_Click(int i);
    void cmdFideicomisos_Click(int i);
    void Grid_Dividendos_DblClick();
    void TDBGrid1_DblClick();

    // ---- public procedures of the window
    void CargaIdent() override;
    [[nodiscard]] bool ValIdent(ModoValidacion modo);
    [[nodiscard]] bool ValIdent2(ModoValidacion modo);
    [[nodiscard]] bool ValidaTodo(ModoValidacion modo);
    void GrabarForm();
    void Get_Dividendos();
    void Get_Condominos();
    void Get_Fideicomiso();
    void refrescargrid();
    // The co-owner count as text, or the error of the count (already shown).
    [[nodiscard]] Lectura<QString> NumSuministros();
    // The deletes of the lists: false when refused (the error is shown).
    [[nodiscard]] bool BorraSuministros();
    [[nodiscard]] bool BorraAsis(const QString& sCasilla1);
    [[nodiscard]] bool eliminar_sum(int iTipDoc, const QString& numSum);
    void Eliminar_Dividendos();
    void Eliminar_Fideicomiso();
    void CargarDesFid();
    void Cuenta_y_Suma_Dividendos();
    void Cuenta_condomino();
    void Cuenta_y_Suma_Fideicomiso0731();

    // ---- VentanaDeclaracion
    [[nodiscard]] bool ExisteCasilla(int n) const override;
    [[nodiscard]] QString Texto(int n) const override;
    [[nodiscard]] bool Desbordada(int n) const override;
    [[nodiscard]] bool SinNumero(int n) const override;
    void MarcaSinNumero(int n) override;
    void PonTexto(int n, const QString& texto) override;
    [[nodiscard]] rt::Decimal Vale(int n) const override;
    [[nodiscard]] bool Vacio(int n) const override;
    void Forma(int n) override;
    void Calcular(int n) override;
    [[nodiscard]] QString Calcular122() const override;
    [[nodiscard]] int OpcionElegida(Opcion grupo) const override;
    void EligeOpcion(Opcion grupo, int indice) override;
    [[nodiscard]] bool Concepto(int i) const override;
    void ActivaBotonesForm(const QString& numCas, const QString& valor) override;
    [[nodiscard]] QString TextoCombo(int combo) const override;
    void SeleccionaEnCombo(int combo, const QString& valor, int largo) override;
    [[nodiscard]] QString CodigoCombo(int combo) const override;
    [[nodiscard]] QString FechaNacimiento() const override;
    void PonFechaNacimiento(const QString& fecha) override;
    [[nodiscard]] QString TextoCmbRuc() const override;
    [[nodiscard]] QString TextoNumRuc() const override;
    void PonNumRuc(const QString& ruc) override;
    [[nodiscard]] QString TotalFideicomiso() const override;
    [[nodiscard]] QString FormaPago() const override;
    [[nodiscard]] QString Banco() const override;
    [[nodiscard]] QString NumCheque() const override;
    [[nodiscard]] QString Importe() const override;
    void PonFormaPago(const QString& v) override;
    void PonBanco(const QString& v) override;
    void PonNumCheque(const QString& v) override;
    void PonImporte(const QString& v) override;
    [[nodiscard]] QString TextoOrden() const override;
    [[nodiscard]] QString TextoVerifica() const override;
    void PonOrden(const QString& orden) override;
    void PonCambios(bool v) override;
    [[nodiscard]] bool CerrarAlGrabar() const override { return cerrarAlGrabar_; }
    void PonCargando(bool v) override;
    [[nodiscard]] bool Cargando() const override;
    [[nodiscard]] QString Titulo() const override;
    void MuestraPrimeraPestana() override;
    void PonPeriodoBarra(const QString& periodo) override;
    void FocoCmbRuc() override;
    void FocoVerifica() override;
    void MuestraConsistencia() override;
    void HabilitaFraRenta(bool v) override;
    void CursorEspera(bool v) override;
    void CierraVentana() override;
    [[nodiscard]] bool CargaParametros() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    // On its first showing the window grows to what its loaded lists need.
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    [[nodiscard]] bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void construye();
    QWidget* construyeIdentificacion();
    void construyeRentas();
    QWidget* construyeFilas(const QList<QPair<int, QString>>& filas, const QString& titulo);
    QWidget* construyeDeuda();
    // Places the debt grid's frames in its view by the scroll bars' positions, and shows the bars
    // only where the view cannot show the whole grid.
    void colocaDeuda();
    void ruedaDeuda(QWheelEvent* e);
    QWidget* construyeComplementaria();
    CajaFoco* creaCaja(int n, QWidget* padre);
    QRadioButton* creaOpcion(ctl::Nombre grupo, int i, const QString& texto, QWidget* padre);
    QComboBox* creaCombo(ctl::Nombre nombre, QWidget* padre);
    QPushButton* creaBoton(ctl::Nombre nombre, const QString& texto, QWidget* padre);
    // A button that acts on what the boxes hold (the lists of the complementary information): pressed
    // by its key or a click, the focused box is left first, as Tab leaves it, and a text its leaving
    // refused (told then) or a decimal comma keeps `accion` from running.
    QPushButton* creaBotonTrasCaja(ctl::Nombre nombre, const QString& texto, QWidget* padre, std::function<void()> accion);
    QLabel* creaEtiqueta(ctl::Nombre nombre, const QString& texto, QWidget* padre);
    void registra(ctl::Nombre nombre, QWidget* w);
    void conectaModelo();
    void reflejaCasilla(int n);
    void reflejaEstado(int n);
    void reflejaControl(ctl::Nombre nombre);
    void desconocido(const QString& nombre);
    void reflejaTodo();
    void llenaCombos();
    void disponibilidadPestana(int indiceConcepto, bool disponible);
    [[nodiscard]] std::unique_ptr<ReglasConsistencia> reglas();
    void enlazaLista(ui::Grid* grid, const char* tabla);
    // Box 118 from the dividends' distributed total; nothing while that total could not be read.
    void ponTotalDividendos();
    // Whether Salir asks to save: a declaration never saved when something was done in it, a
    // stored one when a save would write something other than what is stored.
    [[nodiscard]] bool hayCambios();
    void cierra();
    void ayudaPestana();
    void AjustaListaCmbRuc();

    EstadoAplicacion& estado_;
    Frm0728Modelo modelo_;
    std::unique_ptr<AlmacenDeclaracion> almacen_;
    std::map<int, CajaFoco*> cajas_;
    QHash<QString, QWidget*> controles_;                        // by the name's text
    std::vector<std::pair<ctl::Nombre, QWidget*>> registrados_; // in the order registered
    QStringList desconocidos_;                                  // names the model drives that no widget carries
    QHash<QString, int> valoresConcepto_;
    ui::TabControl* tab0743_ = nullptr;
    ui::TabControl* sstab3_ = nullptr;
    ui::Grid* gridDividendos_ = nullptr;
    ui::Grid* gridCondominos_ = nullptr;
    ui::Grid* gridFideicomisos_ = nullptr;
    QComboBox* cmbRuc_ = nullptr;
    QLineEdit* txtNumRuc_ = nullptr;
    ui::MaskedBox* mkeFecNac_ = nullptr;
    FormaDePagoXDV* pago_ = nullptr;
    QWidget* fraDetalle_ = nullptr;
    QWidget* fraEtiquetas_ = nullptr;
    QScrollBar* hScroll1_ = nullptr;
    QScrollBar* hsDeuda_ = nullptr;
    // The debt grid's view, the headings over it, the third column's heading and the grid's
    // measures in pixels; the wheel's turn not yet spent on a step.
    QWidget* vistaDeuda_ = nullptr;
    QWidget* cabeceraDeuda_ = nullptr;
    QLabel* tituloTrabajo_ = nullptr;
    int anchoEtiquetasDeuda_ = 0;
    int anchoColumnaDeuda_ = 0;
    int altoDeuda_ = 0;
    QPoint ruedaDeuda_;
    bool cerrarAlGrabar_ = false;
    bool cerrada_ = false;
    bool reflejando_ = false;
    bool cargado_ = false;
    bool mostrada_ = false;
    // The last read of the dividends' totals went through (box 118 is written from them).
    bool dividendosLeidos_ = true;
};
