#pragma once

// Loading of the personalised file into the work tables of the declaration being edited, and the
// posting of its totals into the declaration's boxes when the import window closes. Window-free:
// the window frmSombra holds one instance from its opening to Salir.
//
// The load is all or nothing: every work-table write of one import (detail rows, agent rows, the
// marker row) runs in one transaction. A record refused by the validation or by the table's key
// (3022, 3058, 3315) is skipped; a value the table cannot take (too wide, out of range, wrong type)
// ends the loading of its member there; any other database failure rolls the whole import back.
// Every amount written into a register column, and every total written from such amounts (a computed
// column, an agent's total with what was stored under it), is first held to the rule of its column for an
// amount given (db::RegisterAmountReader::readGiven), as the entries hold a typed one: a number, its whole
// digits, no sign but a credit note's, and no more decimals than the column keeps. The amount stored is
// then the amount of the file, and every total is the sum of the amounts stored. Member .014's amounts,
// bound for boxes 367 and 167, are held to the same rule. An amount the rule refuses, or an agent's stored
// total it cannot read, rolls the whole import back with the rule's error (3349 or 3421) naming the
// member, the line, the fields and their texts, and the column with the text it would hold (the box, for
// member .014).
// Every value is bound; table and column names are constants checked against the module's tables.

#include "management/import/ArchivoPersonalizado.h"
#include "management/import/ValidaImporta.h"

#include "platform/db/Database.h"
#include "platform/runtime/ContextoDeclaracion.h"
#include "platform/runtime/Decimal.h"
#include "platform/runtime/Formulario.h"

#include <QDate>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class ComponenteUtilitario;
class EstadoAplicacion;

// What the import needs of the application: the database, the declaration in hand and the utility
// component. EntornoDesdeEstado builds it from the application state.
struct EntornoImporta : ContextoDeclaracion {
    const ComponenteUtilitario* util = nullptr;
    QDate hoy = QDate::currentDate();
    // Where and at which week the declaration is held while the load writes (BloqueoDeclaracion): the host's work
    // folder (made when missing; one that cannot be made refuses the load) and the declaration window's week.
    QString sRutaTmp;
    int iSemana = 0;
};
[[nodiscard]] EntornoImporta EntornoDesdeEstado(EstadoAplicacion& estado);

// The boxes of the declaration window the posting reads and writes (TxtValor, Vale) and the controls
// it enables. The declaration window implements it.
class CasillasImporta {
public:
    virtual ~CasillasImporta() = default;
    [[nodiscard]] virtual QString Texto(int casilla) const = 0;
    // Writes the box's text; the window's recalculations run as for a typed value.
    virtual void PonTexto(int casilla, const QString& texto) = 0;
    // The box's value in whole units, absolute for the boxes shown in parentheses; 0 when blank.
    [[nodiscard]] virtual rt::Decimal Vale(int casilla) const = 0;
    // The whole digits the box holds (0: no limit of its own); twelve unless the window says otherwise.
    [[nodiscard]] virtual int Cifras(int casilla) const;
    // fraCondominios and both optCondomino enabled.
    virtual void HabilitaCondominios() {}
};

// Box and validation group of member m (1..14); group 0 for the members never validated.
[[nodiscard]] QString CasillaMiembro(int m);
[[nodiscard]] int GrupoMiembro(int m);

// The income-type mask: position k "1" when chkConcepto(k) is ticked.
[[nodiscard]] QString MascaraTipos(bool primera, bool trabajo, bool segunda);

// What an import that did not fail did.
enum class Importacion {
    Hecha,           // every member loaded and the marker written
    ArchivoRechazado // the archive's members were refused (MiembrosPersonalizado::mensaje): nothing written
};

// The message an import closes with: the notice of a load done, the archive's refusal, or the
// database failure that rolled the import back ("Error tecnico: n ..."); a damaged archive is told
// under the program's title, everything else under the window's caption.
struct AvisoImportacion {
    QString texto;
    bool tituloVentana = true;
};
[[nodiscard]] AvisoImportacion AvisoDeImportacion(const db::Result<Importacion>& r, const MiembrosPersonalizado& miembros);

class ImportaPersonalizado {
public:
    explicit ImportaPersonalizado(const EntornoImporta& entorno);
    ~ImportaPersonalizado();

    // Loads the members of an archive already read and tested (LeeArchivoPersonalizado); sTipo is
    // the income-type mask. On success the imported amount of each box (TMP_F0735DIFCAS) and the
    // marker row of the declaration are written with the rest, in the same transaction, and the sum of
    // box 107's agents is kept for Salir. Nothing is written for an archive whose members were
    // refused, nor when the database fails: then the error, the import rolled back, to be run again
    // from the start. Before the commit every total Salir will post or record is checked against the
    // boxes it goes into (`casillas`, as they stand; blank boxes when none are given) and against its
    // column: a total they cannot hold is 3349 naming its box, and the import is rolled back as for
    // any other failure. The declaration is held while the load writes, as the declaration window holds it (the
    // window's own hold is shared): held by another program, 3260 and nothing written.
    [[nodiscard]] db::Result<Importacion> Transferencia(const MiembrosPersonalizado& miembros, const QString& sTipo,
                                                        const CasillasImporta* casillas = nullptr);

    // Salir: posts the totals of the load into the boxes, each added to what its box shows, box 107
    // the sum of its agents the load left; after a load that committed it runs no statement. Every text
    // is worked out and checked first: a total its box cannot hold is 3349 naming the box. Without a
    // load, box 107 takes the sum its agents have now; a sum that cannot be read is the error. On an
    // error no box is posted.
    [[nodiscard]] db::DbError Salir(CasillasImporta& casillas);

    // Records one box's imported amount (whole units) in TMP_F0735DIFCAS, or gives the error.
    // Nothing for box 358.
    [[nodiscard]] db::DbError GrabarMontos(const QString& sCasilla, const QString& sMontoImporta);
    // Sum of one amount column of a work table (of one box when nCasilla is not blank), none without
    // rows, read by the amount rule. Or the error of the read (names not of the module are one).
    [[nodiscard]] db::Result<std::optional<rt::Decimal>> SumaColumna(const QString& sTabla, const QString& sCampoSuma,
                                                                     const QString& nCasilla);

    // Progress (pbar1 value, 0 to 28) and a call between records (the window's event loop).
    std::function<void(int)> progreso;
    std::function<void()> entreRegistros;

    // State kept from the import to Salir.
    std::array<std::array<QString, 3>, 16> aTotales; // [m][1] box, [m][2] total text; [15][2] tax of .001
    std::array<int, 16> aCargar{};
    rt::Decimal dImporte3072, dImporte3073;
    bool bCargar367 = true, bCargar167 = true;
    CamposImporta aCampos;

    // Records read, written and refused by the last load (for the log and the tests).
    struct Cuentas {
        long leidos = 0, grabados = 0, rechazados = 0;
    } cuentas;

private:
    struct Carga;
    // What Salir posts into the boxes and records, worked out from the totals and the boxes as they
    // stand before anything is posted.
    struct Pases;
    // suma107: the sum of box 107's agents already read (nullptr: read it now).
    [[nodiscard]] db::Result<Pases> PreparaPases(const CasillasImporta& casillas, const std::optional<rt::Decimal>* suma107);
    EntornoImporta e_;
    bool cargada_ = false;               // the last load committed
    std::optional<rt::Decimal> suma107_; // the sum of box 107's agents it left
};
