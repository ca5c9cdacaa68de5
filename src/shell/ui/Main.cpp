/*
 * Answers title searches through the window probe; Main ignores its arguments and returns null.
 */
#include "shell/ui/Main.h"
#include "shell/ui/MDIFrm.h"
#include "platform/host/HostWindowProbe.h"
// Provisional body.
bool cWindows::CorreApp(const QString& sTitulo) { return sonda_.visibleTopLevelWindowTitled(sTitulo); }
MDIFrm* Main(host::HostWindowProbe&, host::SingleInstanceLock&) { return nullptr; }
