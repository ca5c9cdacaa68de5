#include "shell/ui/MDIFrm.h"
// Provisional body.
MDIFrm::MDIFrm(QWidget* parent) : QMainWindow(parent) {}
MDIFrm::~MDIFrm() = default;
bool MDIFrm::Carga() { return false; }
void MDIFrm::pCuadra() {}
void MDIFrm::IniciaVersion() {}
QString MDIFrm::ArchivoAyuda() const { return {}; }
QAction* MDIFrm::Accion(const QString&) const { return nullptr; }
QAction* MDIFrm::BotonToolbar(int) const { return nullptr; }
void MDIFrm::FijaTerminador(std::function<void()>) {}
void MDIFrm::FijaAbridorExterno(std::function<bool(const QString&)>) {}
void MDIFrm::mnuNueva_Click() {}
void MDIFrm::mnuModificar_Click() {}
void MDIFrm::mnuEliminar_Click() {}
void MDIFrm::mnuImprimir_Click() {}
void MDIFrm::mnuSalir_Click() {}
void MDIFrm::mnuRegistrar_Click() {}
void MDIFrm::mnuEliminarE_Click() {}
void MDIFrm::Recuperar_Click() {}
void MDIFrm::mnuImprimirE_Click() {}
void MDIFrm::mnuPro_Click() {}
void MDIFrm::mnuBancos_Click() {}
void MDIFrm::mnuUit_Click() {}
void MDIFrm::mnuContenido_Click() {}
void MDIFrm::mnuAcerca_Click() {}
void MDIFrm::Verificar_Click() {}
void MDIFrm::Toolbar1_ButtonClick(int) {}
void MDIFrm::changeEvent(QEvent* e) { QMainWindow::changeEvent(e); }
bool MDIFrm::event(QEvent* e) { return QMainWindow::event(e); }
void MDIFrm::resizeEvent(QResizeEvent* e) { QMainWindow::resizeEvent(e); }
void MDIFrm::creaMenus() {}
void MDIFrm::creaToolbar() {}
void MDIFrm::abre(const QString&, bool) {}
