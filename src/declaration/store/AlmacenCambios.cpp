/*
 * Finds out whether a save would change anything by running the save's own steps in a transaction
 * and undoing them. HayCambios reads the stored rows, lets a second store save from a
 * VentanaEnsayo, reads the rows again before the rollback and compares the two sorted lists.
 * VentanaEnsayo passes reads on to the real window and keeps box writes in a map, so later steps
 * see them while the screen stays as it was. The same row list, digested by huellaGrabada, lets
 * sigueTomada notice that a declaration was altered while its lock was broken.
 */
#include "declaration/store/AlmacenDeclaracion.h"
#include "declaration/store/AlmacenInterno.h"

#include "declaration/store/TablasDeclaracion.h"

#include "shell/AppState.h"
#include "shell/ModGen.h"

#include "platform/db/Statement.h"
#include "platform/runtime/MessageService.h"

#include <QCryptographicHash>
#include <QHash>

#include <algorithm>

using namespace almacen;

// Whether the declaration in hand differs from what is stored: the save rehearsed and rolled back.

namespace {

// The window as the save reads it, without being written: a box the save clears (the boxes of an
// income type not declared) is cleared here only, and read back so by the steps that follow.
class VentanaEnsayo : public VentanaDeclaracion {
public:
    explicit VentanaEnsayo(VentanaDeclaracion& v) : v_(v) {}

    [[nodiscard]] bool ExisteCasilla(int n) const override { return v_.ExisteCasilla(n); }
    [[nodiscard]] QString Texto(int n) const override
    {
        // An empty text written here still counts as written: the box then reads as empty, not as
        // what the real window shows.
        const auto it = escritas_.constFind(n);
        return it != escritas_.constEnd() ? *it : v_.Texto(n);
    }
    void PonTexto(int n, const QString& texto) override
    {
        // A box the real window lacks is not recorded, so it cannot come into being through the
        // rehearsal.
        if (v_.ExisteCasilla(n))
            escritas_.insert(n, texto);
    }
    [[nodiscard]] rt::Decimal Vale(int n) const override
    {
        // The qualified call runs the base class version on this object; the real window would
        // answer for the text it had before the rehearsal wrote the box.
        return escritas_.contains(n) ? VentanaDeclaracion::Vale(n) : v_.Vale(n);
    }
    [[nodiscard]] bool Vacio(int n) const override
    {
        return escritas_.contains(n) ? VentanaDeclaracion::Vacio(n) : v_.Vacio(n);
    }
    // Once a box is written here, the real window's overflow mark belongs to a text no longer in
    // force, so it is dropped.
    [[nodiscard]] bool Desbordada(int n) const override { return !escritas_.contains(n) && v_.Desbordada(n); }
    [[nodiscard]] bool SinNumero(int n) const override { return !escritas_.contains(n) && v_.SinNumero(n); }
    void Forma(int) override {}
    void Calcular(int) override {}
    [[nodiscard]] QString Calcular122() const override { return v_.Calcular122(); }

    [[nodiscard]] int OpcionElegida(Opcion grupo) const override { return v_.OpcionElegida(grupo); }
    void EligeOpcion(Opcion, int) override {}
    [[nodiscard]] bool Concepto(int i) const override { return v_.Concepto(i); }
    void ActivaBotonesForm(const QString&, const QString&) override {}
    [[nodiscard]] QString TextoCombo(int combo) const override { return v_.TextoCombo(combo); }
    void SeleccionaEnCombo(int, const QString&, int) override {}
    [[nodiscard]] QString CodigoCombo(int combo) const override { return v_.CodigoCombo(combo); }
    [[nodiscard]] QString FechaNacimiento() const override { return v_.FechaNacimiento(); }
    void PonFechaNacimiento(const QString&) override {}
    [[nodiscard]] QString TextoCmbRuc() const override { return v_.TextoCmbRuc(); }
    [[nodiscard]] QString TextoNumRuc() const override { return v_.TextoNumRuc(); }
    void PonNumRuc(const QString&) override {}
    [[nodiscard]] QString TotalFideicomiso() const override { return v_.TotalFideicomiso(); }

    [[nodiscard]] QString FormaPago() const override { return v_.FormaPago(); }
    [[nodiscard]] QString Banco() const override { return v_.Banco(); }
    [[nodiscard]] QString NumCheque() const override { return v_.NumCheque(); }
    [[nodiscard]] QString Importe() const override { return v_.Importe(); }
    void PonFormaPago(const QString&) override {}
    void PonBanco(const QString&) override {}
    void PonNumCheque(const QString&) override {}
    void PonImporte(const QString&) override {}

    [[nodiscard]] QString TextoOrden() const override { return v_.TextoOrden(); }
    [[nodiscard]] QString TextoVerifica() const override { return v_.TextoVerifica(); }
    [[nodiscard]] QString Titulo() const override { return v_.Titulo(); }

private:
    VentanaDeclaracion& v_;
    // Box number to the text the rehearsed save put there; it shadows the real window for that box
    // only.
    QHash<int, QString> escritas_;
};

// A stored value with its kind, as the database holds it (1001, 1001.0 and '1001' differ), added to
// a row's bytes.
void AgregaValor(QByteArray& fila, const db::Statement& s, int i)
{
    switch (s.kind(i)) {
    case db::ValueKind::Null:
        fila += 'N';
        break;
    case db::ValueKind::Integer:
        fila += 'I';
        fila += QByteArray::number(s.integer(i));
        break;
    case db::ValueKind::Real:
        fila += 'R';
        // 17 significant digits tell any two different doubles apart, so a changed amount cannot
        // print the same as the old one.
        fila += QByteArray::number(s.real(i), 'g', 17);
        break;
    case db::ValueKind::Text: {
        int bytes = 0;
        const char* p = s.textUtf8(i, &bytes);
        fila += 'T';
        fila.append(p, bytes);
        break;
    }
    case db::ValueKind::Blob:
        fila += 'B';
        // Hex keeps the separator byte out of a blob's content.
        fila += s.stored(i).toByteArray().toHex();
        break;
    }
    // The closing byte keeps neighbouring values apart: texts "1" and "23" give other bytes than
    // "12" and "3".
    fila += '\x1f';
}

} // namespace

QByteArrayList AlmacenDeclaracion::filasGrabadas() const
{
    QByteArrayList filas;
    // The rows of one table under the condition; the columns named in `fuera` aside.
    auto lee = [&](const QString& tabla, const QString& condicion, const QVariantList& valores, const QStringList& fuera) {
        db::Statement s(base_, QStringLiteral("SELECT * FROM ") + cita(tabla) + condicion);
        exige(s.bind(valores));
        QList<int> columnas;
        // The table name leads each row, so equal values in two tables do not pass for the same
        // row.
        const QByteArray nombre = tabla.toUtf8() + '\x1e';
        while (s.next()) {
            // The column choice is made once, on the first row, and reused for the rest; a table
            // without matching rows never needs it.
            if (columnas.isEmpty())
                for (int i = 0; i < s.columnCount(); ++i)
                    if (!fuera.contains(s.columnName(i), Qt::CaseInsensitive))
                        columnas << i;
            QByteArray fila = nombre;
            for (int i : columnas)
                AgregaValor(fila, s, i);
            filas << fila;
        }
        // next() also stops on a failed read, so the error is checked here, or a cut list would
        // pass for the full one.
        exige(s.error());
    };
    const QVariantList semana = {estado_.sRucDeclarante, estado_.sEjercicio, estado_.iSemana};
    // The header as the save finds it (any document type); the date of the save is no change.
    lee(QStringLiteral("CAB"),
        QStringLiteral(" WHERE DOC_ID_D=? AND periodo=? AND Formulario=%1 AND Semana=?").arg(kFormularioSql), semana,
        {QStringLiteral("fec_pro"), QStringLiteral("cNumero")});
    lee(QStringLiteral("DET"),
        QStringLiteral(" WHERE DOC_ID_D=? AND PERIODO=? AND FORMULARIO=%1 AND SEMANA=? AND TIP_DOC_D=6").arg(kFormularioSql),
        semana, {});
    for (const TablaDetalle& t : TablasDetalle())
        lee(QString::fromLatin1(t.tabla), kCondicionClave, clave(), {});
    lee(QStringLiteral("F0731IMPORTA"), kCondicionClave, clave(), {});
    // The queries set no order, so both lists are sorted before they can be compared position by
    // position.
    std::sort(filas.begin(), filas.end());
    return filas;
}

Lectura<QByteArray> AlmacenDeclaracion::huellaGrabada() const
{
    try {
        QCryptographicHash huella(QCryptographicHash::Sha256);
        for (const QByteArray& fila : filasGrabadas()) {
            huella.addData(fila);
            huella.addData(QByteArrayView("\x1f", 1));
        }
        return huella.result();
    } catch (const Fallo& f) {
        return f.error;
    }
}

Lectura<bool> AlmacenDeclaracion::HayCambios()
{
    if (estado_.bEnviada)
        return false;
    if (NombreSinCabida() != 0)
        return true;
    if (estado_.aCasillasPrimera.isEmpty() || estado_.aCasillasTrabajo.isEmpty() || estado_.aCasillasSegunda.isEmpty())
        CargaListasCasillas(estado_);

    VentanaEnsayo ventana(v_);
    // A second store, bound to the same database, so its statements fall inside the transaction
    // below. It has its own prepared statements and no antesDePaso hook, and the window it writes
    // to is the rehearsal one.
    AlmacenDeclaracion ensayo(estado_, ventana);
    const rt::SilencedMessages callados; // the messages of the rehearsed save are not shown: it is no save
    db::Transaction t(base_);
    try {
        // Checked inside the try, so a transaction that cannot start is returned as an error
        // before any step has run.
        exige(t.beginError());
        const QByteArrayList guardadas = filasGrabadas();
        (void)ensayo.grabaDeclaracion();
        // Read while the rehearsed rows still stand; after the rollback the two lists would agree
        // whatever the save had done.
        const bool cambios = ensayo.filasGrabadas() != guardadas;
        t.rollback();
        return cambios;
    } catch (const Fallo& f) {
        t.rollback();
        return f.error;
    }
}
