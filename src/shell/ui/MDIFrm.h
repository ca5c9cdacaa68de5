#pragma once

// The main window: menus, toolbar, status bar, background and the commands that set the
// application state and open the other windows.

#include <QMainWindow>

#include <functional>

class QAction;
class QLabel;
class QToolBar;
class BarradeEstadoXDV;
class EstadoAplicacion;
enum class TipoConsulta;

// What F1, the help button and Ayuda > Contenido say when the help file is missing (%1: its path).
inline constexpr const char* kMensajeAyudaNoInstalada =
    "La ayuda del módulo no está instalada: no se encontró el archivo %1.";

class MDIFrm : public QMainWindow {
    Q_OBJECT
public:
    // The window sets and reads the program's state, which must outlive it.
    explicit MDIFrm(EstadoAplicacion& estado, QWidget* parent = nullptr);
    ~MDIFrm() override;

    // The Load sequence: placement, style, show, configuration and database, help file, the
    // `error` table, status bar, help id, version, caption. False when the database could not be
    // opened (the connection message was shown): the program must end.
    [[nodiscard]] bool Carga();

    // Normal state at left -60, top -60, 7320 × 9720 twips (runs on every activation).
    void pCuadra();
    EstadoAplicacion& estado() const { return estado_; }

    // Version and date of parameter 856 into sVersion / sFechaVersion.
    void IniciaVersion();

    // Path of the help file: sSysPath & "0744/KV744".
    [[nodiscard]] QString ArchivoAyuda() const;
    // Opens the help file with the desktop's viewer when it exists, else says that the help is not
    // installed; idContexto is the topic asked for (0: the contents). Returns whether the file was
    // handed over.
    bool MuestraAyuda(int idContexto = 0);
    // Topic of the last help request (F1 or the help command).
    [[nodiscard]] int UltimoContextoAyuda() const { return ultimoContexto_; }

    BarradeEstadoXDV* BarradeEstadoXDV1() const { return barra_; }
    QToolBar* Toolbar1() const { return toolbar_; }
    // Menu item by its control name (mnuNueva, mnuModificar, ..., Verificar); nullptr when unknown.
    QAction* Accion(const QString& nombreControl) const;
    // Toolbar button 1..10.
    QAction* BotonToolbar(int indice) const;

    // What the Salir command calls after closing the window and the database; by default it quits
    // the application event loop.
    static void FijaTerminador(std::function<void()> terminador);
    // What opens the version-check address and the help file; by default host::ShellOpen.
    static void FijaAbridorExterno(std::function<bool(const QString&)> abridor);

public slots:
    void mnuNueva_Click();
    void mnuModificar_Click();
    void mnuEliminar_Click();
    void mnuImprimir_Click();
    void mnuSalir_Click();
    void mnuRegistrar_Click();
    void mnuEliminarE_Click();
    void Recuperar_Click();
    void mnuImprimirE_Click();
    void mnuPro_Click();
    void mnuBancos_Click();
    void mnuUit_Click();
    void mnuContenido_Click();
    void mnuAcerca_Click();
    void Verificar_Click();
    // Toolbar button by its index 1..10 (6, 8 and 9 do nothing).
    void Toolbar1_ButtonClick(int indice);

protected:
    // F1 anywhere in the program asks for the help topic of the focused window.
    [[nodiscard]] bool eventFilter(QObject* objeto, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    [[nodiscard]] bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void creaMenus();
    void creaToolbar();
    void abre(const QString& ventana, bool relojDeArena);
    // The print chooser, over the working or the sent declarations.
    void abreImpresion(bool enviadas);
    // One of the Consultas lists.
    void abreConsulta(TipoConsulta tipo);

    EstadoAplicacion& estado_;
    QToolBar* toolbar_ = nullptr;
    BarradeEstadoXDV* barra_ = nullptr;
    QLabel* fondo_ = nullptr;
    QList<QAction*> botones_;
    int ultimoContexto_ = -1;
};
