#include "ui/OffTheGuiThread.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>

#include <exception>
#include <memory>

namespace {
// Shorter jobs end before the note would be read.
constexpr int kNoteAfterMs = 400;
} // namespace

void RunOffTheGuiThread(QWidget *parent, const QString &note, const std::function<void()> &work)
{
    std::exception_ptr failure;
    std::unique_ptr<QThread> thread(QThread::create([&work, &failure] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
    }));
    thread->setObjectName(QStringLiteral("long work"));

    QEventLoop loop;
    // Queued to this thread: an end before exec() below is not missed.
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);

    QProgressDialog progress(note, QString(), 0, 0, parent);
    progress.setWindowModality(Qt::WindowModal);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    QTimer later;
    later.setSingleShot(true);
    QObject::connect(&later, &QTimer::timeout, &progress, &QProgressDialog::show);
    later.start(kNoteAfterMs);

    thread->start();
    // Painting, timers and the workers' answers go on; clicks and keys wait.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    thread->wait();
    later.stop();
    progress.hide();
    if (failure)
        std::rethrow_exception(failure);
}
