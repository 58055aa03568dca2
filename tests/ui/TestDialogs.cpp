#include <QApplication>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QMutex>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QTimer>

#include <atomic>

#include "TestRegistry.h"
#include "ui/Dialogs.h"

class TestDialogs : public QObject
{
    Q_OBJECT

private slots:
    // Replacing a picture opens the dialog on the current file: its preview comes
    // before the user touches the list. It is made on a worker, so that a slow file never
    // holds up the dialog: here the preview waits until the dialog's own event loop
    // lets it go, which it could never do if it were made on the GUI thread.
    void pictureDialogPreviewsThePresetFileWithoutHoldingItUp()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("shown.png"));
        QImage picture(40, 20, QImage::Format_RGB32);
        picture.fill(Qt::green);
        QVERIFY(picture.save(file));

        QSemaphore letGo;
        std::atomic<bool> letGoInTime{false};
        QStringList previewed;
        QMutex previewedLock;
        PictureRequest request;
        request.caption = QStringLiteral("Open a picture");
        request.fileName = file;
        request.filter = QStringLiteral("Pictures (*.png)");
        request.preview = [&](const QString &path, const QSize &) {
            {
                QMutexLocker locked(&previewedLock);
                previewed << path;
            }
            if (letGo.tryAcquire(1, 5000))
                letGoInTime = true;
            QImage small(10, 5, QImage::Format_RGB32);
            small.fill(Qt::green);
            return small;
        };

        bool previewShown = false;
        bool looked = false;
        QTimer poll;
        int polls = 0;
        connect(&poll, &QTimer::timeout, this, [&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *dialog = qobject_cast<QFileDialog *>(w);
                if (!dialog || !dialog->isVisible())
                    continue;
                if (!looked)
                    letGo.release();
                looked = true;
                if (auto *label = dialog->findChild<QLabel *>(QStringLiteral("picturePreview")))
                    previewShown = !label->pixmap().isNull();
                if (previewShown || ++polls > 500)
                    dialog->reject();
            }
        });
        poll.start(10);
        QtDialogs dialogs;
        QCOMPARE(dialogs.openPicture(nullptr, request), QString());
        poll.stop();
        QThreadPool::globalInstance()->waitForDone();
        QVERIFY(looked);
        QVERIFY(letGoInTime);
        QVERIFY(previewShown);
        QMutexLocker locked(&previewedLock);
        QVERIFY(previewed.contains(QFileInfo(file).absoluteFilePath()));
    }
};

MIVORA_TEST(TestDialogs)
#include "TestDialogs.moc"
