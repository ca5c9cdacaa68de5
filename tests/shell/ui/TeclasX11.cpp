/*
 * Finds a window by its title among the children of the root window and sends it synthetic key
 * events. PulsaTeclasX11 opens its own connection and, while it searches and sends, replaces the
 * process-wide Xlib error handler with one that ignores errors. Each key name goes through keysym
 * and keycode to a press and a release; the first name without a keycode stops the rest, though
 * keys already sent stay sent.
 */
#include "TeclasX11.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <vector>

namespace kvtest {

namespace {

// A window gone while the tree is walked is no error of the test.
int IgnoraErroresX(Display*, XErrorEvent*) { return 0; }

// Asks for the UTF-8 title first and falls back to XFetchName when that is missing, of another
// type or empty; a window with neither gives an empty string.
std::string TituloDe(Display* d, Window w)
{
    const Atom nombre = XInternAtom(d, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    Atom tipo = 0;
    int formato = 0;
    unsigned long cuantos = 0, resto = 0;
    unsigned char* datos = nullptr;
    std::string titulo;
    // The length counts 32-bit units, so 4096 reads up to 16384 bytes.
    if (XGetWindowProperty(d, w, nombre, 0, 4096, False, utf8, &tipo, &formato, &cuantos, &resto, &datos) == Success
        && tipo == utf8 && formato == 8 && datos)
        titulo.assign(reinterpret_cast<const char*>(datos), cuantos);
    if (datos)
        XFree(datos);
    if (titulo.empty()) {
        char* viejo = nullptr;
        if (XFetchName(d, w, &viejo) && viejo) {
            titulo = viejo;
            XFree(viejo);
        }
    }
    return titulo;
}

// The viewable child of the root window with that title (no window manager on the test's display).
Window VentanaTitulada(Display* d, const std::string& titulo)
{
    Window raiz = 0, padre = 0;
    Window* hijas = nullptr;
    unsigned int n = 0;
    Window hallada = 0;
    if (XQueryTree(d, DefaultRootWindow(d), &raiz, &padre, &hijas, &n)) {
        for (unsigned int i = 0; i < n && !hallada; ++i) {
            XWindowAttributes atributos;
            if (XGetWindowAttributes(d, hijas[i], &atributos) && atributos.map_state == IsViewable
                && TituloDe(d, hijas[i]) == titulo)
                hallada = hijas[i];
        }
    }
    if (hijas)
        XFree(hijas);
    return hallada;
}

} // namespace

bool PulsaTeclasX11(const std::string& pantalla, const std::string& titulo, std::initializer_list<TeclaX11> teclas)
{
    Display* d = XOpenDisplay(pantalla.c_str());
    if (!d)
        return false;
    int (*anterior)(Display*, XErrorEvent*) = XSetErrorHandler(IgnoraErroresX);
    const Window w = VentanaTitulada(d, titulo);
    bool hecho = w != 0;
    if (hecho) {
        XSetInputFocus(d, w, RevertToParent, CurrentTime);
        // Makes the server handle the focus request before the first key is sent.
        XSync(d, False);
    }
    for (const TeclaX11& t : teclas) {
        const KeySym simbolo = XStringToKeysym(t.nombre);
        // XKeysymToKeycode gives 0 for a symbol the keyboard lacks, so an unknown name and an
        // absent key end in the same test below.
        const KeyCode codigo = simbolo == NoSymbol ? 0 : XKeysymToKeycode(d, simbolo);
        if (!hecho || codigo == 0) {
            hecho = false;
            break;
        }
        for (const int tipo : {KeyPress, KeyRelease}) {
            XKeyEvent e{};
            e.type = tipo;
            e.display = d;
            e.window = w;
            e.root = DefaultRootWindow(d);
            e.subwindow = 0;
            e.time = CurrentTime;
            e.same_screen = True;
            e.keycode = codigo;
            e.state = t.alt ? Mod1Mask : 0;
            XEvent evento{};
            evento.xkey = e;
            // With hecho as the last operand, the release is still sent after a press that failed.
            hecho = XSendEvent(d, w, True, tipo == KeyPress ? KeyPressMask : KeyReleaseMask, &evento) != 0 && hecho;
        }
        // Errors these events raise arrive here, while the ignoring handler is still set.
        XSync(d, False);
    }
    XSetErrorHandler(anterior);
    XCloseDisplay(d);
    return hecho;
}

} // namespace kvtest
