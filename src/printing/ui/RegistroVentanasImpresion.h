#pragma once

// The printing windows join the main program: the print chooser opens from the main window's
// Imprimir commands and the consistency window from the declaration window's Validar.

#include "printing/EntornoImpresion.h"

class EstadoAplicacion;
struct DeclaracionEnMano;

// Registers the print chooser with the main window (kVentanaImprimir) and the consistency window
// with the declaration window (ventanas::kConsist). The main program calls this before its main
// window opens.
void RegistraVentanasImpresion();

// The print environment of the application state: its database, the list the main window's
// command chose (bListaEnviadas), the period, the spool folder, the user and the shell's services.
// The services read `estado` when called; the spool file is registered by RegistraArchivoSpool.
[[nodiscard]] EntornoImpresion EntornoDelEstado(EstadoAplicacion& estado);

// The chooser's row in the main window's status bar: RUC, name, form and the period in hand (each
// activation of the chooser).
void MuestraDeclaracionEnBarra(const DeclaracionEnMano& enMano, const DeclaracionImpresa& declaracion);
// What the chooser does with each row the user moves to: the status bar, and the declarant in hand
// (RUC, name, week) of the period "2012".
void DeclaracionElegida(EstadoAplicacion& estado, const DeclaracionImpresa& declaracion);
