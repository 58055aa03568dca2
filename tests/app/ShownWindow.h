#pragma once

// The main window as the window tests use it: its settings in a file of the test's own
// folder, enabled as after the welcome click, and shown.
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "app/MainWindow.h"
#include "common/PreferenceStore.h"

inline bool ShowMainWindow(std::unique_ptr<TfrmMivora> &w, const QTemporaryDir &dir)
{
    PreferenceStore::setFileOverride(dir.filePath(QStringLiteral("p.ini")));
    w = std::make_unique<TfrmMivora>();
    w->setEnabled(true);
    w->show();
    return QTest::qWaitForWindowExposed(w.get());
}

inline void CloseMainWindow(std::unique_ptr<TfrmMivora> &w)
{
    w.reset();
    PreferenceStore::setFileOverride(QString());
}
