/*
 * Lists the titles of the viewable top-level windows of an X server and answers a title query by
 * exact comparison with that list. Each query that gets as far as the server opens its own
 * connection, walks down from the root window's children and closes the connection again, so no
 * window state is kept between calls. The walk races with windows that close meanwhile, so X
 * errors are ignored while it runs, and a failed request counts as a window that is not viewable
 * or has no title.
 */
#include "platform/host/HostWindowProbe.h"

#include <QByteArray>

// Xlib last: its macros (None, Bool, Status, ...) clash with Qt names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <mutex>

namespace host {

namespace {

// Windows may disappear while we walk the tree; Xlib's default handler would end the process.
std::mutex g_xerrorMutex;
int ignoreXErrors(Display*, XErrorEvent*) { return 0; }

// Xlib keeps one error handler for the whole process, so scopes on different threads must take
// turns; overlapping ones could restore each other's handler in the wrong order. The mutex is not
// recursive: a method that holds a scope must not call another that opens one.
class ErrorHandlerScope {
public:
    ErrorHandlerScope() : lock_(g_xerrorMutex), previous_(XSetErrorHandler(ignoreXErrors)) {}
    ~ErrorHandlerScope() { XSetErrorHandler(previous_); }

private:
    // Declared before previous_, so the lock is taken before the handler is swapped, and released
    // only after the destructor has put the old one back.
    std::lock_guard<std::mutex> lock_;
    int (*previous_)(Display*, XErrorEvent*);
};

class DisplayConnection {
public:
    explicit DisplayConnection(const QString& name)
    {
        const QByteArray n = name.toLocal8Bit();
        // A null name makes Xlib use $DISPLAY.
        display_ = XOpenDisplay(name.isEmpty() ? nullptr : n.constData());
    }
    ~DisplayConnection()
    {
        if (display_)
            XCloseDisplay(display_);
    }
    Display* get() const { return display_; }

private:
    Display* display_ = nullptr;
};

bool isViewable(Display* d, Window w)
{
    XWindowAttributes attrs;
    if (!XGetWindowAttributes(d, w, &attrs))
        return false;
    return attrs.map_state == IsViewable;
}

// A window's property as read: its type (0 when the window has none) and, for 8-bit values, the bytes.
struct Property {
    bool read = false;
    Atom type = 0;
    int format = 0;
    QByteArray bytes;
};

// Up to `length` 32-bit units of the property, of the requested type.
Property readProperty(Display* d, Window w, Atom property, long length, Atom requestedType)
{
    Property p;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    p.read = XGetWindowProperty(d, w, property, 0, length, False, requestedType, &p.type, &p.format, &count,
                                &after, &data)
             == Success;
    // On a type mismatch Xlib reports the actual type but no data, so bytes stays empty.
    if (p.read && p.format == 8 && data)
        p.bytes = QByteArray(reinterpret_cast<const char*>(data), int(count));
    if (data)
        XFree(data);
    return p;
}

bool hasProperty(Display* d, Window w, Atom property)
{
    // Length 0 fetches no value; the type alone tells whether the property exists.
    const Property p = readProperty(d, w, property, 0, AnyPropertyType);
    return p.read && p.type != 0;
}

QString readNetWmName(Display* d, Window w, Atom netWmNameAtom, Atom utf8Atom)
{
    const Property p = readProperty(d, w, netWmNameAtom, 4096, utf8Atom);
    if (!p.read || p.type != utf8Atom || p.format != 8)
        return QString();
    return QString::fromUtf8(p.bytes);
}

QString readWmName(Display* d, Window w, Atom utf8Atom)
{
    XTextProperty prop;
    if (!XGetWMName(d, w, &prop) || !prop.value)
        return QString();
    QString result;
    if (prop.format == 8) {
        if (prop.encoding == XA_STRING) {
            result = QString::fromLatin1(reinterpret_cast<const char*>(prop.value), int(prop.nitems));
        } else if (prop.encoding == utf8Atom) {
            result = QString::fromUtf8(reinterpret_cast<const char*>(prop.value), int(prop.nitems));
        } else {
            char** list = nullptr;
            int n = 0;
            // A positive result counts characters that could not be converted; the text is still
            // usable, so only negative results are rejected.
            if (Xutf8TextPropertyToTextList(d, &prop, &list, &n) >= Success && list) {
                if (n > 0 && list[0])
                    result = QString::fromUtf8(list[0]);
                XFreeStringList(list);
            }
        }
    }
    XFree(prop.value);
    return result;
}

struct Walker {
    Display* d;
    Atom wmState;
    Atom netWmName;
    Atom utf8;

    QString title(Window w) const
    {
        QString t = readNetWmName(d, w, netWmName, utf8);
        if (t.isEmpty())
            t = readWmName(d, w, utf8);
        return t;
    }

    QList<Window> children(Window w) const
    {
        Window root = 0, parent = 0;
        Window* kids = nullptr;
        unsigned int n = 0;
        QList<Window> out;
        if (XQueryTree(d, w, &root, &parent, &kids, &n)) {
            for (unsigned int i = 0; i < n; ++i)
                out.append(kids[i]);
        }
        if (kids)
            XFree(kids);
        return out;
    }

    // The client window inside a window-manager frame: the viewable descendant carrying WM_STATE.
    Window findClient(Window w, int depth) const
    {
        if (depth > 4)
            return 0;
        const QList<Window> kids = children(w);
        for (auto it = kids.crbegin(); it != kids.crend(); ++it) {
            if (!isViewable(d, *it))
                continue;
            if (hasProperty(d, *it, wmState))
                return *it;
        }
        for (auto it = kids.crbegin(); it != kids.crend(); ++it) {
            if (!isViewable(d, *it))
                continue;
            if (Window c = findClient(*it, depth + 1))
                return c;
        }
        return 0;
    }

    QList<QString> topLevelTitles() const
    {
        QList<QString> titles;
        for (Window top : children(DefaultRootWindow(d))) {
            if (!isViewable(d, top))
                continue;
            QString t;
            if (hasProperty(d, top, wmState)) {
                t = title(top);
            } else if (Window client = findClient(top, 0)) {
                t = title(client);
            } else {
                t = title(top); // no window manager: the client is the root's child itself
            }
            // Untitled windows are left out, so an empty string never appears in the list.
            if (!t.isEmpty())
                titles.append(t);
        }
        return titles;
    }
};

} // namespace

X11HostWindowProbe::X11HostWindowProbe(QString displayName) : displayName_(std::move(displayName)) {}

bool X11HostWindowProbe::displayReachable() const
{
    if (displayName_.isEmpty() && qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    // Declared before the connection, so it is destroyed after it: errors that arrive while the
    // display closes are still ignored.
    ErrorHandlerScope errors;
    const DisplayConnection conn(displayName_);
    return conn.get() != nullptr;
}

QList<QString> X11HostWindowProbe::visibleTopLevelTitles()
{
    if (displayName_.isEmpty() && qEnvironmentVariableIsEmpty("DISPLAY"))
        return {};
    ErrorHandlerScope errors;
    DisplayConnection conn(displayName_);
    Display* d = conn.get();
    if (!d)
        return {};
    // False creates an atom the server does not know yet, so the property requests always carry a
    // valid one.
    Walker walker{d, XInternAtom(d, "WM_STATE", False), XInternAtom(d, "_NET_WM_NAME", False),
                  XInternAtom(d, "UTF8_STRING", False)};
    QList<QString> titles = walker.topLevelTitles();
    XSync(d, False);
    return titles;
}

bool X11HostWindowProbe::visibleTopLevelWindowTitled(const QString& exactTitle)
{
    if (exactTitle.isEmpty())
        return false;
    const QList<QString> titles = visibleTopLevelTitles();
    return titles.contains(exactTitle);
}

// Nothing connects here; $DISPLAY is read at each query.
std::unique_ptr<HostWindowProbe> makeHostWindowProbe()
{
    return std::make_unique<X11HostWindowProbe>();
}

} // namespace host
