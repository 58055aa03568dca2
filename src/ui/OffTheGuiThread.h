#pragma once

#include <QString>

#include <functional>

class QWidget;

// Runs a long piece of work (a print job) on a thread of its own while the windows go on
// painting. Input waits until the work is done, as it would if the work ran on this
// thread; a note with a busy bar comes up over the parent when it takes more than a
// moment. Returns when the work has ended and throws again whatever it threw.
// The work must not touch widgets.
void RunOffTheGuiThread(QWidget *parent, const QString &note, const std::function<void()> &work);
