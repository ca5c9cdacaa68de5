#pragma once

// The previewer and printer of spool files: MuestraReporte shows a file page by page in the modal
// window frmPreview ("Vprevia") or sends it straight to the printer (any other mode).

#include "platform/print/SpoolRenderer.h"
#include "printing/LectorSpool.h"

#include <QDialog>
#include <QHash>
#include <QImage>

#include <functional>
#include <memory>

class QLabel;
class QScrollArea;
class QToolBar;

// The drawing commands of a spool file's commands.
[[nodiscard]] QList<print::DrawCommand> ComandosDeDibujo(const QList<ComandoSpool>& comandos);

// The printer the programs print on. The default opens the system's default printer; tests and
// the PDF export put their own. Returns null with the error number and text when there is none
// (482 when no printer is selected).
using FabricaImpresora = std::function<std::unique_ptr<print::PageTarget>(int* numero, QString* error)>;
void FijaFabricaImpresora(FabricaImpresora fabrica); // nullptr restores the default

// Prints the commands of a range on the printer. False after the "Impresión" box on a failure:
// 482 when there is no printer or it takes no document, else the technical error with the
// printer's reason.
[[nodiscard]] bool ImprimeComandos(const QList<print::DrawCommand>& comandos, const print::PageRange& rango);
// The same for commands laid out for the printer's printable width (twips from x 0 of a portrait
// sheet), which `comandos` receives once the printer is known.
bool ImprimeComandosAjustados(const std::function<QList<print::DrawCommand>(double anchoImprimible)>& comandos,
                              const print::PageRange& rango);

// The preview's load failure: "Error tecnico: " and the number, the description and "Intente
// nuevamente por favor." on separate lines (critical icon, title "Error").
void MensajeErrorCarga(int numero, const QString& descripcion);
// Out of memory while the preview places or draws its pages: "Ingrese un rango de hojas menos
// voluminoso" (title " Aviso:7").
void MensajeFaltaMemoria();

// Reads a spool file of `carpeta` whole. False after a message when it is missing ("Archivo Físico
// del Reporte no Existe", title "Error al Imprimir"), cannot be read (load error 75), has a
// malformed line (load error 5 naming the file and the line) or does not fit in memory: nothing
// is then shown or printed.
[[nodiscard]] bool LeeReporte(const QString& carpeta, const QString& nombre, QList<print::DrawCommand>* comandos);

// "Vprevia": the modal preview of the range; any other mode prints every sheet at once.
// True when the file was shown or printed.
[[nodiscard]] bool MuestraReporte(const QString& carpeta, const QString& nombre, const QString& modo,
                                  const print::PageRange& rango, QWidget* padre = nullptr);

class frmPreview : public QDialog {
    Q_OBJECT
public:
    frmPreview(QList<print::DrawCommand> comandos, const print::PageRange& rango, QWidget* parent = nullptr);

    // Navigation: 0 the first page, -2 the previous one, -1 the next one.
    void pMostrar(int n);
    [[nodiscard]] int iNroHoja() const { return iNroHoja_; }
    [[nodiscard]] int iNroPaginas() const { return int(vista_.pages.size()); }
    // The image of a preview page as the window shows it.
    [[nodiscard]] QImage Pagina(int n);
    // Prints the file with the preview's range; the preview stays as it is.
    [[nodiscard]] bool Imprimir();
    // False when the preview ran out of memory while loading (it is then not shown).
    [[nodiscard]] bool Cargada() const { return cargada_; }

    static constexpr double kPuntosPorPulgada = 96.0;

private:
    QList<print::DrawCommand> comandos_;
    print::PageRange rango_;
    print::Preview vista_;
    QHash<int, QImage> imagenes_;
    int iNroHoja_ = 0;
    bool cargada_ = true;
    QScrollArea* area_ = nullptr;
    QLabel* picPrevia_ = nullptr;
};
