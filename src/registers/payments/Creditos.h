#pragma once

// The foreign tax credit register (frmFext / frmFextdet, box 122), the legal-norm register
// (frmNorma / frmNormaDet, boxes 132, 157, 386 and 540) and the Amazon-region investment register
// (FrmAmazonia / FrmDetAmazonia, box 117, on the payer header table of the withholding registers,
// kept apart by its box), without widgets.

#include "registers/payments/Comun.h"

#include "registers/withholding/EntradaRegistro.h"
#include "registers/withholding/ListaRegistro.h"
#include "shell/Ayudas.h"

#include <QMap>
#include <QVariantMap>

#include <functional>

inline constexpr const char* kTablaFext = "TMP_F0731FEXT";
inline constexpr const char* kTablaNormas = "TMP_F0731NORMAS";
inline constexpr const char* kTablaAmazonia = "TMP_F0735RETCAB";

[[nodiscard]] DescripcionLista DescripcionFext();
// escribeInafectas: for box "540" Salir also writes the total into the breakdown dialog of box 201.
[[nodiscard]] DescripcionLista DescripcionNorma(const QString& sCasilla, const std::function<void(const QString&)>& escribeInafectas = {});
[[nodiscard]] DescripcionLista DescripcionAmazonia();

// Captions of the norm register by box: list caption, list frame, entry caption, help topic.
struct TextosNorma {
    QString lista;
    QString marco;
    QString entrada;
    int ayuda = ayudas::kDeuda;
};
[[nodiscard]] TextosNorma TextosDeNorma(const QString& sCasilla);

// Value items of the grids: countries (976) and norm types (833) by code.
[[nodiscard]] QMap<QString, QString> DescripcionesParametro(db::Database& base, const QString& sNumParm);

// Shared by the three entries: the row selected in the list, the list refreshed after a write.
class EntradaCredito : public EntradaRegistro {
public:
    EntradaCredito(ListaRegistro& lista, bool nuevo);
    ListaRegistro& lista() { return lista_; }

protected:
    void refrescaLista() override { lista_.Get_RET(); }
    [[nodiscard]] QVariant celda(const char* campo) const { return fila_.value(QString::fromLatin1(campo).toLower()); }

    ListaRegistro& lista_;
    QVariantMap fila_;
};

class EntradaFext : public EntradaCredito {
public:
    EntradaFext(ListaRegistro& lista, bool nuevo);
    void Form_Load();
    // The countries of list 976 but the home country, by name.
    void CargaComboSinPeru();
    void cboPais_Click();
    void Captura_Datos() override;
    [[nodiscard]] bool Valida_Datos() override;
    [[nodiscard]] bool grabaEntrada() override;
    [[nodiscard]] std::optional<FilaRegistro> filaEntrada() const override;
    void Limpia_variables() override;
    // Buttons (CmdExtranjero): 0 Aceptar, 1 Salir.
    void CmdExtranjero_Click(int indice) { BotonEntrada(*this, indice, true); }
    // Closing asks when the data changed; true when the window closes.
    [[nodiscard]] bool Form_Unload();
};

class EntradaNorma : public EntradaCredito {
public:
    EntradaNorma(ListaRegistro& lista, bool nuevo);
    QString Casilla;
    void Form_Load();
    void cboNorma_Click();
    [[nodiscard]] int txtnumero_KeyPress(int tecla, bool* siguiente);
    void Captura_Datos() override;
    [[nodiscard]] bool Valida_Datos() override;
    [[nodiscard]] bool grabaEntrada() override;
    void Limpia_variables() override;
    void CmdITF_Click(int indice) { BotonEntrada(*this, indice, false); }
};

class EntradaAmazonia : public EntradaCredito {
public:
    EntradaAmazonia(ListaRegistro& lista, bool nuevo);
    void Form_Load();
    [[nodiscard]] int TxtNumRUC_KeyPress(int tecla, bool* siguiente);
    [[nodiscard]] int txtNombre_KeyPress(int tecla, bool* siguiente);
    void Captura_Datos() override;
    [[nodiscard]] bool Valida_Datos() override;
    [[nodiscard]] bool grabaEntrada() override;
    void Limpia_variables() override;
    void CmdITF_Click(int indice) { BotonEntrada(*this, indice, false); }
};
