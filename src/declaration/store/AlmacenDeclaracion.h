#pragma once

#include "declaration/store/ReglasConsistencia.h"
#include "declaration/store/VentanaDeclaracion.h"

#include "shell/BloqueoDeclaracion.h"
#include "shell/Lectura.h"

#include "platform/db/Database.h"

#include <QByteArrayList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class EstadoAplicacion;
namespace db {
class Statement;
}

// Opening and saving of the declaration in hand: the work copies of its detail tables, the
// stored box rows placed into the window, the header, box rows, detail rows and consistency
// state written back, and the order number of a sent declaration.
//
// The declaration in hand and the modes come from the application state it is given
// (sRucDeclarante, sEjercicio, iSemana, sCorrel, sNroControl, iOperacion, bEnviada,
// bOrdenModificado); its statements run on the state's database (dbBase, open while the store
// lives). Every statement binds its values.
// The rule services bound to the application state, without the database look-ups of a loaded
// declaration (the window uses them before its declaration is open).
[[nodiscard]] ServiciosReglas ServiciosDelEstado(EstadoAplicacion& estado);

// The consistency state a save writes into the header (CAB.estado).
enum class EstadoConsistencia {
    Consistente = 0,   // no finding: the declaration may be sent
    Inconsistente = 9, // saved with findings
};

class AlmacenDeclaracion {
public:
    AlmacenDeclaracion(EstadoAplicacion& estado, VentanaDeclaracion& ventana);
    ~AlmacenDeclaracion();

    // ---- opening
    // Empties every work copy. The work copies are this program's own (TEMP tables of its connection, made
    // on the first opening in the layout of the host's, with their keys and rules): another program of the
    // host, of this account or another, editing another declaration at the same time never sees them.
    [[nodiscard]] bool BorraTemporal();
    // The working declaration in hand (its RUC, year and week), held by this program until another is taken
    // or the store goes (BloqueoDeclaracion, which the lists' deletion, the restore and the import take too).
    // Held by another program (of any account of the group): "Registro bloqueado. Intente luego" (3260) is
    // shown and false is returned. A work folder that cannot be made, or a lock the system refuses, is shown (the
    // folder or file named) and false is returned likewise.
    // The declaration held already is looked at again (BloqueoDeclaracion::Comprueba), as every save does through
    // here before it writes: its lock file removed meanwhile, it is taken again; where it cannot be (another
    // program holds it now), or the hold was broken and what is stored of the declaration is no longer what it
    // was when taken or last saved here (another road deleted or changed it meanwhile), the message names what
    // happened and false is returned: nothing is written over it.
    [[nodiscard]] bool TomaDeclaracion();
    // Copies the personalised-file marker of a working declaration into its work copy.
    [[nodiscard]] bool CargaTemporal();
    // Fills the 17 work copies from the working tables, or for a sent declaration from the
    // history twins of sCorrel.
    [[nodiscard]] bool CopiaTablasTrabajo();
    // BorraTemporal, CargaTemporal and, for an existing declaration, the 17 copies, as one unit:
    // on a failure the work copies stay as they were and the database-error text is shown.
    [[nodiscard]] bool CargaDetalles();
    // Payment data of the header and box 598; the order number of a sent version. False, with the
    // database-error text shown, when the header or box 598 cannot be read.
    [[nodiscard]] bool CargarCab();
    // Boxes 801 to 803 from the taxpayer register; the error of the read leaves them as they were.
    [[nodiscard]] db::DbError CargaNombre();
    // Puts the stored box rows (DET, or HDET of sCorrel) back into the window, by box number.
    // False, with the database-error text shown, when the rows cannot be read.
    [[nodiscard]] bool ColocaValores();
    // Lines of a box whose payer header is gone from the work copies, deleted in one transaction;
    // a failure is shown and leaves the work copies as they were.
    void BorroDetSinCab(const QString& sCasilla);
    void BorroDetSinCab108(const QString& sCasilla);
    // The co-owner rows of the work copy, or the error of the count.
    [[nodiscard]] Lectura<long> NumSuministros();
    // Rows written or deleted through the connection since it was opened: what a register opened
    // over the declaration changed shows as a difference between two counts.
    [[nodiscard]] Lectura<long long> FilasCambiadas() const;

    // ---- what typed texts can hold, from the database's table definitions
    // Characters of a box row's value (DET.I_VALOR) and of an order number (HCAB.norden).
    [[nodiscard]] int AnchoValorCasilla() const;
    [[nodiscard]] int AnchoNumeroOrden() const;
    // The longest name a name box can store: its row's width for the names kept whole (811 to
    // 815, 890), 30 for the names split in two rows (817 to 825); 0 for other boxes.
    [[nodiscard]] int LargoMaximoNombre(int n) const;
    // The first name box of the window holding more than LargoMaximoNombre, 0 when none does.
    [[nodiscard]] int NombreSinCabida() const;

    // ---- consistency rules bound to this declaration and the application state
    // Their look-ups give the error of a failed read, in a save as at any other time: the rules
    // stop on it (ReglasConsistencia::ErrorLectura), and the save ends on it as on a failed write.
    [[nodiscard]] ServiciosReglas Servicios();

    // ---- saving
    // The save: the order number of a sent declaration, or the whole declaration in one
    // transaction. True when it was stored.
    [[nodiscard]] bool GrabarForm();
    // True when the save would write something other than what is stored of the declaration in
    // hand: its header, box rows and detail rows. The save's own steps run, over the window's values
    // as they stand, in a transaction that is always rolled back, and the rows they leave are
    // compared with the rows stored, value by value as the database holds them (so a box shown
    // "1,001" and stored 1001 is no change). The date of the save and the header's control code,
    // which follows it, are not compared. A name longer than its rows can hold, which no stored row
    // holds and the save refuses, is a change. The window is left as it is and no message is shown. A sent
    // declaration gives false: its save writes only the order number, asked about on its own. An
    // error of the database is returned.
    [[nodiscard]] Lectura<bool> HayCambios();
    bool GrabarCasilla(const QString& pCasilla, const QString& ps_valor, const QString& ps_numruc,
                       const QString& ps_periodo);
    void Graba_Patrimonial(const QString& sTabla, const QString& sTemporal, int iIndice, int iCampoInicial,
                           int iCampoFinal);
    void GrabaCasillaVersion(const QString& formulario);
    [[nodiscard]] bool ComparaMontos(const QString& sCasilla, const QString& sMonto);
    void Grabo_cas_condomino();
    bool GrabarCasillasImportadas();
    void BorrarCas_Rectificatoria(const QStringList& aCasilla);
    void BorrarDetCas_Rectificatoria(const QStringList& aCasilla);
    void Grabo_Importa();
    // The order number of a sent declaration and its verifier digits into HCAB.
    [[nodiscard]] bool RegistraNumeroOrden();

    // Tests: called with the name of each step of the save before it runs; a step fails when the
    // hook returns a database error.
    std::function<db::DbError(const QString& paso)> antesDePaso;

    // The helpers of the save (GrabarCasilla to Grabo_Importa) throw this when the database
    // refuses a statement; GrabarForm catches it, rolls the whole save back and shows the error.
    struct Fallo {
        db::DbError error;
    };

private:
    void exige(const db::DbError& e) const;
    // A count read by the helpers of the save: a failed read throws Fallo, as a failed write does.
    [[nodiscard]] long long cuenta(const QString& sql, const QVariantList& valores);
    void paso(const QString& nombre);
    void ejecuta(const QString& sql, const QVariantList& valores = {}, int* cambios = nullptr);
    [[nodiscard]] QString codigoFila(const QString& tabla, const QVariantList& valores, int n) const;
    void grabaCabecera();
    void grabaSeudoCasillas();
    // What the steps of the save found: the personalised file's marks went (quitaMarcasSinDiferencias),
    // the rules found nothing, the header's state was written (grabaEstado).
    struct Grabado {
        bool sinImportados = false;
        bool consistente = false;
        bool cabecera = false;
    };
    // Every step of GrabarForm inside its transaction, in order (a failure throws Fallo).
    Grabado grabaDeclaracion();
    // The steps of GrabarForm (a failure throws Fallo).
    void grabaCasillasVentana();
    void grabaComparacion(int som);
    void grabaCopias(int desde, int hasta);
    void borraTiposNoDeclarados();
    // With the personalised file in use and no difference recorded, its marks go; true when they went.
    [[nodiscard]] bool quitaMarcasSinDiferencias();
    // The header's state after the rules; false when no header of type 6 was found.
    [[nodiscard]] bool grabaEstado(bool consistente);
    // Puts the boxes and the amount the save changed back on the window.
    void restauraVentana(const QMap<int, QString>& pantalla, const QString& importe);
    void finComun();
    [[nodiscard]] QVariantList clave() const;
    // Every row stored of the declaration in hand that a save writes, each its table and typed
    // values, sorted; what HayCambios compares.
    [[nodiscard]] QByteArrayList filasGrabadas() const;
    // What is stored of the declaration in hand (filasGrabadas, digested), or the error of the read.
    [[nodiscard]] Lectura<QByteArray> huellaGrabada() const;
    // The declaration held already, looked at again (TomaDeclaracion).
    [[nodiscard]] bool sigueTomada();

    EstadoAplicacion& estado_;
    db::Database& base_;
    VentanaDeclaracion& v_;
    std::unique_ptr<db::Statement> actualizaDet_, insertaDet_;
    BloqueoDeclaracion bloqueo_; // the working declaration in hand (TomaDeclaracion)
    QString declaracionTomada_;
    // What was stored of it when it was taken or last saved here (huellaGrabada): after a break of the hold, what
    // is stored now must still be that.
    QByteArray huellaTomada_;
};
