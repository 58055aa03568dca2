/*
 * Gives the pixels per inch from the first source that has a positive value: the override, the
 * primary screen, then 96.
 */
#include "common/ScreenMetrics.h"

#include <QGuiApplication>
#include <QScreen>

#include "common/Units.h"

namespace {
int g_override = 0;
}

int ScreenMetrics::pixelsPerInch()
{
    if (g_override > 0)
        return g_override;
    // The cast gives null without a GUI application object, which leads to the fallback.
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        if (QScreen *screen = app->primaryScreen()) {
            const int ppi = Round(screen->logicalDotsPerInchY());
            if (ppi > 0)
                return ppi;
        }
    }
    return 96;
}

void ScreenMetrics::setPixelsPerInchOverride(int ppi)
{
    g_override = ppi > 0 ? ppi : 0;
}
