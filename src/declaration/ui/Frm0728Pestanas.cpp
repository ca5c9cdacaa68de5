// The tabs: their help topics, leaving the identification tab, and the focus the tabs hand on.

#include "declaration/ui/Frm0728.h"
#include "declaration/ui/Frm0728Interno.h"

void Frm0728::ayudaPestana()
{
    static const int ayudasPestana[] = {ayudas::kIdentificacion, ayudas::kPrimera, ayudas::kSegunda,
                                        ayudas::kTrabajo, ayudas::kDeuda, ayudas::kComplementaria};
    static const int ayudasComplementaria[] = {ayudas::kDatos, ayudas::kOtrosIngresos, ayudas::kAlquileres,
                                               ayudas::kFideicomiso, ayudas::kDividendos};
    const int t = tab0743_->currentIndex();
    int id = (t >= 0 && t < int(std::size(ayudasPestana))) ? ayudasPestana[t] : 0;
    if (t == ctl::kComplementaria) {
        const int s = sstab3_->currentIndex();
        if (s >= 0 && s < int(std::size(ayudasComplementaria)))
            id = ayudasComplementaria[s];
    }
    ui::setHelpId(this, id);
}

void Frm0728::tab0743_Click(int tabPrevio)
{
    // The identification must pass before another tab shows; its answers then stay.
    if (!estado_.bEnviada && tabPrevio == ctl::kIdentificacion) {
        if (!ValIdent(ModoValidacion::Muestra)) {
            tab0743_->forceTab(ctl::kIdentificacion);
            return;
        }
        ventana::CongelaIdentificacion(modelo_, false);
        if (estado_.iOperacion == Operacion::Nueva)
            modelo_.setControlHabilitado(ctl::kCmbRuc, false);
    }
    ayudaPestana();
    ventana::AlMostrarPestana(modelo_, tab0743_->currentIndex());
}

void Frm0728::tab0743_GotFocus()
{
    ayudaPestana();
    const int t = tab0743_->currentIndex();
    ventana::AlMostrarPestana(modelo_, t);
    if (t == ctl::kSegunda) {
        if (!modelo_.bloqueado(350))
            TxtValor(350)->setFocus(Qt::OtherFocusReason);
    } else if (t == ctl::kTrabajo && !modelo_.bloqueado(107)) {
        TxtValor(107)->setFocus(Qt::OtherFocusReason);
    }
}

void Frm0728::SSTab3_Click()
{
    ayudaPestana();
}

bool Frm0728::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == cmbRuc_ && evento->type() == QEvent::KeyPress) {
        // The declarant is chosen from the list, never typed: only F1 passes, and Tab still moves
        // the focus on, as it never reaches a control's key handlers.
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla != Qt::Key_F1 && tecla != Qt::Key_Tab && tecla != Qt::Key_Backtab)
            return true;
    }
    if ((objeto == tab0743_ || objeto == tab0743_->tabBar()) && evento->type() == QEvent::FocusIn) {
        const auto razon = static_cast<QFocusEvent*>(evento)->reason();
        if (razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason)
            tab0743_GotFocus();
    }
    if (objeto == mkeFecNac_ && evento->type() == QEvent::FocusOut) {
        const auto razon = static_cast<QFocusEvent*>(evento)->reason();
        if (razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason)
            MkeFecNac_LostFocus();
    }
    return QDialog::eventFilter(objeto, evento);
}
