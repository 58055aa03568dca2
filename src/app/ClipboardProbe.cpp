#include "app/ClipboardProbe.h"

#include <QGuiApplication>

// Last: Xlib's macros (None, Bool, Status) would clash with Qt's names.
#include <X11/Xlib.h>

bool ClipboardSurelyEmpty()
{
    const auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display *display = x11 ? x11->display() : nullptr;
    if (!display)
        return false;
    // Libx11 is mapped by Qt Gui already; one round trip, as Qt's own check of the owner.
    static const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    return XGetSelectionOwner(display, clipboard) == None;
}
