#include <QApplication>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "TestRegistry.h"
#include "ui/Dialogs.h"

class TestDialogs : public QObject
{
    Q_OBJECT

private slots:
    // Replacing a picture opens the dialog on the current file: its preview is there
    // at once, before the user touches the list.
    void pictureDialogPreviewsThePresetFile()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("shown.png"));
        QImage picture(40, 20, QImage::Format_RGB32);
        picture.fill(Qt::green);
        QVERIFY(picture.save(file));

        QStringList previewed;
        PictureRequest request;
        request.caption = QStringLiteral("Open a picture");
        request.fileName = file;
        request.filter = QStringLiteral("Pictures (*.png)");
        request.preview = [&previewed](const QString &path, const QSize &) {
            previewed << path;
            QImage small(10, 5, QImage::Format_RGB32);
            small.fill(Qt::green);
            return small;
        };

        bool previewShown = false;
        bool looked = false;
        QTimer::singleShot(0, this, [&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *dialog = qobject_cast<QFileDialog *>(w);
                if (!dialog || !dialog->isVisible())
                    continue;
                looked = true;
                if (auto *label = dialog->findChild<QLabel *>(QStringLiteral("picturePreview")))
                    previewShown = !label->pixmap().isNull();
                dialog->reject();
            }
        });
        QtDialogs dialogs;
        QCOMPARE(dialogs.openPicture(nullptr, request), QString());
        QVERIFY(looked);
        QVERIFY(previewShown);
        QVERIFY(previewed.contains(QFileInfo(file).absoluteFilePath()));
    }
};

MIVORA_TEST(TestDialogs)
#include "TestDialogs.moc"
