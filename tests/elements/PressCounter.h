/*
 * Installs itself as an event filter on the watched widget and counts its mouse presses, passing
 * every event on.
 */
#pragma once

#include <QEvent>
#include <QObject>
#include <QWidget>

// Counts mouse presses that reach a widget itself.
class PressCounter : public QObject
{
public:
    // The watched widget is not owned, and Qt removes the filter when the counter is destroyed.
    explicit PressCounter(QWidget *watched) { watched->installEventFilter(this); }
    int presses = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // A double click arrives as its own event type, so its second press is not counted.
        if (event->type() == QEvent::MouseButtonPress)
            ++presses;
        // False lets the widget handle the press as usual.
        return false;
    }
};
