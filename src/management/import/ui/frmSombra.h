#pragma once

// The import window: shows the one archive name that belongs to the declarant in the chosen folder,
// imports it (Aceptar) and, on leaving (Salir), posts the totals into the declaration's boxes. The
// work is ImportaPersonalizado's; the window only shows it.

#include "management/import/ImportaPersonalizado.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

// What the import window reads and changes of the declaration window besides its boxes.
class DeclaracionImporta : public CasillasImporta {
public:
    // chkConcepto(i), i = 1..3, ticked.
    [[nodiscard]] virtual bool Concepto(int i) const = 0;
    // OptRectifica(0) ("No") chosen.
    [[nodiscard]] virtual bool NoRectifica() const = 0;
    // optSom(0), optSom(1) and Frame5 disabled; fraRenta too when tambienRenta.
    virtual void BloqueaPersonalizado(bool tambienRenta) = 0;
};

// The message for a folder the lists cannot move to (by the old drive-error numbers): 68 the volume is
// gone, 71 it is not ready, 76 the folder is not there, 57/70 it cannot be read; any other number gives
// "Error tecnico: ". d is the volume's name.
[[nodiscard]] QString MensajeUnidad(int numero, const QString& d, const QString& descripcion = QString());

class frmSombra : public QDialog {
    Q_OBJECT
public:
    frmSombra(const EntornoImporta& entorno, DeclaracionImporta& declaracion, QWidget* parent = nullptr);
    ~frmSombra() override;

    // The folder shown (DirList) and the files of the expected name in it (flListaFiles).
    [[nodiscard]] QString carpeta() const { return carpeta_; }
    [[nodiscard]] bool CambiaCarpeta(const QString& ruta);
    [[nodiscard]] QStringList archivos() const;
    ImportaPersonalizado& importa() { return *importa_; }

    // Aceptar and Salir, as their buttons do.
    void CmdGrabar_Click();
    void CmdCancelar_Click();

    QPushButton* CmdGrabar = nullptr;
    QPushButton* CmdCancelar = nullptr;
    QGroupBox* Frame3 = nullptr;
    QProgressBar* pbar1 = nullptr;
    QLabel* lblbar1 = nullptr;
    QComboBox* DrvLst = nullptr;
    QListWidget* DirList = nullptr;
    QListWidget* flListaFiles = nullptr;
    QLineEdit* txtCarpeta = nullptr; // the folder shown, read only
    QLabel* lblArchivo = nullptr;    // the archive name the lists look for

protected:
    // Salir is the only way out: Escape and the window manager's close run it (not while loading).
    void reject() override;
    [[nodiscard]] bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void DrvLst_Change(int indice);
    void llenaListas();

    EntornoImporta entorno_;
    DeclaracionImporta& declaracion_;
    std::unique_ptr<ImportaPersonalizado> importa_;
    QString nombreEsperado_;
    QString carpeta_;
    bool salido_ = false;
    bool importando_ = false; // Aceptar is loading: the window cannot be left
};
