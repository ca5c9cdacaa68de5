/*
 * Holds which text fields may be empty, grouped by tables that share the same fields, and the
 * order in which the installer grants the permission. The installer walks the ordered list for
 * tables it kept, while new tables take their fields directly from the groups when defined. Both
 * lists name the same 27 tables and must stay in step: a table only in the groups would get no
 * grant when kept.
 */
#include "installer/CadenaVacia.h"

#include <QList>

namespace {

struct Grupo {
    QStringList tablas;
    QStringList campos;
};

const QList<Grupo> kGrupos = {
    {{"F0728ITF", "HF0728ITF", "TMP_F0728ITF", "F0728RET", "HF0728RET", "TMP_F0728RET"},
     {"des_razon", "mto_retenido"}},
    {{"F0724DIVIDEND", "HF0724DIVIDEND", "TMP_F0724DIVID"},
     {"des_entpagadora", "mto_distribuido", "mto_retenido"}},
    {{"F0724EXTRANJ", "HF0724EXTRANJ", "TMP_F0724EXTRA"}, {"mto_saldo"}},
    {{"F0724FIDEICOM", "HF0724FIDEICOM", "TMP_F0724FIDEI"},
     {"des_nombre_fde", "des_apepat_fde", "des_apemat_fde", "des_razon_fde", "des_nombre_ben",
      "des_apepat_ben", "des_apemat_ben", "des_razon_ben", "mto_saldo"}},
    {{"F0735RETCAB", "TMP_F0735RETCAB", "HF0735RETCAB"},
     {"des_razon", "des_ape_pat", "des_ape_mat", "des_nombres"}},
    {{"F0731PAGCTA", "TMP_F0731PAGCTA", "HF0731PAGCTA"}, {"mto_sal", "mto_com", "mto_otr", "mto_int"}},
    {{"F0731PAGOS", "HF0731PAGOS", "TMP_F0731PAGOS"}, {"mto_trib", "mto_int", "mto_tot_pag", "mto_gravado"}},
    {{"F0731FIDEI", "HF0731FIDEI", "TMP_F0731FIDEI"}, {"des_tip_patrimonio", "des_tip_fideicomiso"}},
};

// An entry here without a group yields no fields, so the grant step passes over it.
const QStringList kOrden = {
    "F0724DIVIDEND",
    "HF0724DIVIDEND",
    "TMP_F0724DIVID",
    "F0724FIDEICOM",
    "HF0724FIDEICOM",
    "TMP_F0724FIDEI",
    "F0724EXTRANJ",
    "HF0724EXTRANJ",
    "TMP_F0724EXTRA",
    "F0728ITF",
    "HF0728ITF",
    "TMP_F0728ITF",
    "F0728RET",
    "HF0728RET",
    "TMP_F0728RET",
    "F0735RETCAB",
    "HF0735RETCAB",
    "TMP_F0735RETCAB",
    "F0731PAGCTA",
    "HF0731PAGCTA",
    "TMP_F0731PAGCTA",
    "F0731PAGOS",
    "HF0731PAGOS",
    "TMP_F0731PAGOS",
    "F0731FIDEI",
    "HF0731FIDEI",
    "TMP_F0731FIDEI",
};

} // namespace

QStringList CamposCadenaVacia(const QString& tabla)
{
    // The group names are in capitals and contains() is case-sensitive: "hf0728itf" becomes
    // "HF0728ITF" and yields des_razon and mto_retenido.
    const QString nombre = tabla.toUpper();
    for (const Grupo& g : kGrupos) {
        if (g.tablas.contains(nombre))
            return g.campos;
    }
    return {};
}

const QStringList& TablasCadenaVacia() { return kOrden; }
