#include "registers/withholding/EntradaRegistro.h"

#include "registers/withholding/SentenciasRegistro.h"

#include "shell/ModGen.h"

void EntradaRegistro::cargaEntrada()
{
    bModificado = false;
    sinLeer_.clear();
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
    return !ahora || !cargada_ || *ahora != *cargada_;
}

bool EntradaRegistro::Aceptar()
{
    foco.clear();
    for (const MontoSinLeer& m : sinLeer_) {
        if (texto(m.campo) != m.texto)
            continue;
        MuestraErrorTecnico(m.error);
        pideFoco(m.campo);
        return false;
    }
    if (!Valida_Datos() || !grabaEntrada())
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

void EntradaRegistro::cargaMonto(ctl::Nombre campo, const QVariant& guardado, const QString& tabla, const QString& columna,
                                 int enteros, const QString& mascara)
{
    const QString mostrado = MontoMostrado(guardado, enteros, mascara);
    setTexto(campo, mostrado);
    const db::Result<std::optional<rt::Decimal>> monto = LeeMontoRegistro(guardado, enteros, CampoConValor(tabla, columna, guardado));
    if (monto.ok())
        return;
    MuestraErrorTecnico(monto.error());
    sinLeer_.append({campo, mostrado, monto.error()});
}
