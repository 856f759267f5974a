#include "platform/qt/WindowSystem.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

namespace platform {

namespace {

bool onWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace

bool windowOpacityShown()
{
    return !onWayland();
}

bool windowPlacementAllowed()
{
    return !onWayland();
}

void showWindowOpacity(QWidget& window, double level)
{
    if (!windowOpacityShown())
        return;
    window.setWindowOpacity(level);
    flushWindowSystem();
}

void flushWindowSystem()
{
    if (auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
        xcb_flush(x11->connection());
}

} // namespace platform
