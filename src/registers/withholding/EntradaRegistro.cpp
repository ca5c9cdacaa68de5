/*
 * Carries an entry from load through checks and write to clearing or closing, keeping the last
 * loaded or cleared row as the baseline for detecting changes.
 */
#include "registers/withholding/EntradaRegistro.h"

#include "registers/withholding/SentenciasRegistro.h"

#include "shell/ModGen.h"

void EntradaRegistro::cargaEntrada()
{
    bModificado = false;
    olvidaMontos();
    if (!nuevo_)
        Captura_Datos();
    bModificado = false;
    cargada_ = filaEntrada();
}

bool EntradaRegistro::HayCambios() const
{
    if (!bModificado)
        return false;
    const std::optional<FilaRegistro> ahora = filaEntrada();
    // Without a current row or a baseline, bModificado alone decides.
    return !ahora || !cargada_ || *ahora != *cargada_;
}

bool EntradaRegistro::Aceptar()
{
    foco.clear();
    // The order matters: nothing is written until both checks pass, and a refusal leaves fields,
    // baseline and list untouched.
    if (!MontosLeidos() || !Valida_Datos() || !grabaEntrada())
        return false;
    bModificado = true;
    refrescaLista();
    if (nuevo_) {
        Limpia_variables();
        cargada_ = filaEntrada();
    } else {
        cerrada = true;
    }
    bModificado = false;
    return true;
}

bool EntradaRegistro::grabaFila(const FilaRegistro& fila, const QString& mensajeDuplicado, ctl::Nombre focoDuplicado)
{
    const ResultadoGrabacion r = GrabaFila(ctx_, fila, nuevo_, nuevo_, titulo, mensajeDuplicado);
    if (r == ResultadoGrabacion::Duplicado)
        pideFoco(focoDuplicado);
    return r == ResultadoGrabacion::Grabado;
}
