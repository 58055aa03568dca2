#pragma once

// The one place that knows the screen's logical pixels per inch (the vertical value of
// the primary screen, used for both axes). Tests set a value instead of the screen's.
class ScreenMetrics
{
public:
    static int pixelsPerInch();
    // A value > 0 replaces the screen's; 0 returns to the real screen.
    static void setPixelsPerInchOverride(int ppi);
};
