/*
 * Fills a two-column grid with one of three parameter lists, chosen by the state's nTipoConsulta,
 * while the dialog is being constructed. The choice sets the title, the list number and the column
 * formats; the rows are then read, reshaped and handed to the grid. Whether the grid ends up
 * enabled tells showEvent if there is anything to focus.
 */
#include "shell/ui/frmBancos.h"

#include "shell/ModGen.h"

#include "platform/db/Params.h"
#include "platform/runtime/Strings.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Units.h"

#include <QApplication>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

frmBancos::frmBancos(const EstadoAplicacion& estado, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmBancos"));
    setWindowTitle(QStringLiteral("Consultas"));
    setModal(true);
    setFixedSize(ui::twipsToPixels(8265), ui::twipsToPixels(4140));
    // Shown while the list is read; the loop at the end of the constructor takes it away.
    QApplication::setOverrideCursor(Qt::WaitCursor);

    auto* caja = new QVBoxLayout(this);
    // Narrow margins: the fixed window holds the grid's two columns whole.
    caja->setContentsMargins(6, 6, 6, 6);
    grid_ = new ui::Grid(this);
    grid_->setObjectName(QStringLiteral("grdBancos"));
    caja->addWidget(grid_);
    cmdSalir_ = new QPushButton(QStringLiteral("&Salir"), this);
    cmdSalir_->setObjectName(QStringLiteral("CmdSalir"));
    caja->addWidget(cmdSalir_, 0, Qt::AlignRight);
    connect(cmdSalir_, &QPushButton::clicked, this, [this] {
        grid_->setRows({}, {});
        accept();
    });

    ui::GridColumn codigo;
    codigo.field = QStringLiteral("codigo");
    codigo.caption = QStringLiteral("Código");
    ui::GridColumn descripcion;
    descripcion.field = QStringLiteral("descrip");
    descripcion.caption = QStringLiteral("Descripción");
    descripcion.widthTwips = 6150;

    QList<QVariantList> filas;
    // Stays empty for any other query type: nothing is read, the title remains "Consultas" and the
    // grid is empty and disabled.
    QString lista;
    switch (estado.nTipoConsulta) {
    case TipoConsulta::Profesiones:
        setWindowTitle(QStringLiteral("Consulta de Profesiones"));
        lista = QStringLiteral("979");
        break;
    case TipoConsulta::Bancos:
        setWindowTitle(QStringLiteral("Consulta de Bancos"));
        lista = QStringLiteral("004");
        break;
    case TipoConsulta::Uit:
        setWindowTitle(QStringLiteral("Consulta de UIT"));
        lista = QStringLiteral("404");
        codigo.caption = QStringLiteral("Fecha");
        // Fits the eight digits built below as day, month and year: 31012024 is shown as
        // 31/01/2024.
        codigo.numberFormat = QStringLiteral("0#/0#/####");
        codigo.widthTwips = 1500;
        descripcion.caption = QStringLiteral("Valor");
        descripcion.numberFormat = QStringLiteral("###,###");
        descripcion.alignment = Qt::AlignRight | Qt::AlignVCenter;
        // The widest tax unit the program takes (below 100,000,000, rounded as it is shown).
        descripcion.fitTexts = {QStringLiteral("100,000,000")};
        break;
    default:
        break;
    }
    if (estado.dbBase && !lista.isEmpty()) {
        // A list that cannot be read is shown empty, after its error.
        const db::Result<QList<db::ParamRow>> leidas = db::ReadParamList(*estado.dbBase, lista);
        if (!leidas.ok())
            MuestraErrorTecnico(leidas.error());
        QList<QPair<QString, QString>> param;
        for (const db::ParamRow& fila : leidas.ok() ? *leidas : QList<db::ParamRow>())
            param.append({fila.code, fila.text});
        if (estado.nTipoConsulta == TipoConsulta::Uit) {
            // Each value read as the program reads the tax unit; a row that cannot be read makes a list
            // that cannot be read, shown empty after its error naming the row.
            std::stable_sort(param.begin(), param.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
            // The codes start with year, month and day, so comparing them as text in descending
            // order puts the newest first: 20240101 comes before 20230101. This has to happen
            // before the digits are rearranged for display, and the stable sort keeps rows with
            // the same code in the order read.
            for (const auto& p : param) {
                const Lectura<rt::Decimal> uit = LeeUit(p.first, p.second);
                if (!uit.ok()) {
                    MuestraErrorTecnico(uit.error());
                    // Drops the rows already added, so that a partial list is not taken for a
                    // complete one.
                    filas.clear();
                    break;
                }
                // Turns year-month-day into day-month-year: 20240131 gives 31, 01 and 2024, joined
                // as 31012024.
                filas.append({rt::Mid(p.first, 7, 2) + rt::Mid(p.first, 5, 2) + rt::Mid(p.first, 1, 4),
                              uit->toString()});
            }
        } else {
            // The entry with code 00 is left out, and the rest are cut to a code of 2 characters
            // and a text of 36.
            for (const auto& p : param)
                if (rt::Trim(p.first) != QLatin1String("00"))
                    filas.append({rt::Mid(p.first, 1, 2), rt::Mid(p.second, 1, 36)});
        }
    }
    grid_->setColumns({codigo, descripcion});
    grid_->setRows({QStringLiteral("codigo"), QStringLiteral("descrip")}, filas);
    grid_->setEnabled(!filas.isEmpty());

    // Puts the dialog's centre on the parent's: at 551 by 276 pixels its own centre is (275, 137),
    // so a parent centred at (640, 400) gives the corner (365, 263). Without a parent the position
    // is left to the window system.
    if (parent)
        move(parent->frameGeometry().center() - rect().center());
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

void frmBancos::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A disabled widget takes no focus, so with an empty list it stays where the dialog puts it.
    if (grid_->isEnabled())
        grid_->setFocus();
}
