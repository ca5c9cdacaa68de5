#pragma once

namespace hoststub {

// The host stand-in's command line:
//   velquora                 shows the host window until it is closed
//   velquora init DIR        creates or completes the host folder DIR
//   velquora send DIR RUC [PERIODO [FORMULARIO]]   sends a working declaration
//   velquora wait [SECONDS]  waits (10 s by default) until the host window is visible; 1, with the
//                            reason on standard error, if not
// Returns the exit status.
[[nodiscard]] int RunVelquora(int argc, char** argv);

} // namespace hoststub
