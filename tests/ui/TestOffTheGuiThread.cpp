#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <atomic>

#include "TestRegistry.h"
#include "common/MivoraError.h"
#include "ui/OffTheGuiThread.h"

class TestOffTheGuiThread : public QObject
{
    Q_OBJECT

private slots:
    // The work runs on a thread of its own and the call returns when it has ended; the
    // timers of this thread go on meanwhile: the work here waits for one of them, which
    // could never fire if the work ran on this thread.
    void workRunsBesideTheEventLoop()
    {
        QWidget window;
        QSemaphore letGo;
        QTimer::singleShot(20, &window, [&letGo] { letGo.release(); });
        QThread *ranOn = nullptr;
        bool letGoInTime = false;
        std::atomic<bool> ended{false};
        RunOffTheGuiThread(&window, QStringLiteral("Working..."), [&] {
            ranOn = QThread::currentThread();
            letGoInTime = letGo.tryAcquire(1, 5000);
            ended = true;
        });
        QVERIFY(ended);
        QVERIFY(ranOn != nullptr);
        QVERIFY(ranOn != QThread::currentThread());
        QVERIFY(letGoInTime);
    }

    void failureComesBackToTheCaller()
    {
        QWidget window;
        QString message;
        try {
            RunOffTheGuiThread(&window, QStringLiteral("Working..."),
                               [] { throw MivoraError(QStringLiteral("The printer went away.")); });
        } catch (const MivoraError &e) {
            message = e.message();
        }
        QCOMPARE(message, QStringLiteral("The printer went away."));
    }
};

MIVORA_TEST(TestOffTheGuiThread)
#include "TestOffTheGuiThread.moc"
