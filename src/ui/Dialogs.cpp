#include "ui/Dialogs.h"

#include <QPushButton>

#include <atomic>
#include <memory>
#include <utility>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QThreadPool>

namespace {
// Null means the Qt dialogs are in use. The pointer is not owned, so a replacement must be
// uninstalled before it is destroyed.
Dialogs *g_installed = nullptr;

} // namespace

QString ApplicationTitle()
{
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("Mivora") : name;
}

QString AskSaveName(QWidget *parent, const QString &caption, const QString &start,
                    const QString &filter, const QString &suffix)
{
    QString name = Dialogs::current().saveFileName(parent, caption, start, filter);
    if (name.isEmpty())
        return QString();
    // With suffix "txt", "cover" becomes "cover.txt", while "cover.old" stays as typed because it
    // already has a suffix. This must come before the existence test, which has to look at the
    // final name.
    if (QFileInfo(name).suffix().isEmpty())
        name += u'.' + suffix;
    if (QFileInfo::exists(name)) {
        const QMessageBox::StandardButton answer = Dialogs::current().ask(
            parent, ApplicationTitle(),
            QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(QDir::toNativeSeparators(name)),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::Warning);
        // Anything but Yes keeps the existing file, including the Cancel that an empty scripted
        // queue returns.
        if (answer != QMessageBox::Yes)
            return QString();
    }
    return name;
}

Dialogs &Dialogs::current()
{
    // Created on the first call and kept until the program ends, so the fallback is there again
    // whenever a replacement is removed.
    static QtDialogs real;
    return g_installed ? *g_installed : real;
}

void Dialogs::install(Dialogs *dialogs)
{
    g_installed = dialogs;
}

// --- QtDialogs -----------------------------------------------------------------------

QMessageBox::StandardButton QtDialogs::ask(QWidget *parent, const QString &caption,
                                           const QString &text,
                                           QMessageBox::StandardButtons buttons,
                                           QMessageBox::Icon icon)
{
    QMessageBox box(icon, caption, text, buttons, parent);
    const int result = box.exec();
    // With standard buttons only, exec() returns the value of the button pressed, so the cast is
    // exact.
    return static_cast<QMessageBox::StandardButton>(result);
}

void QtDialogs::tell(QWidget *parent, const QString &caption, const QString &text,
                     QMessageBox::Icon icon)
{
    QMessageBox box(icon, caption, text, QMessageBox::Ok, parent);
    box.exec();
}

void QtDialogs::showError(QWidget *parent, const QString &message)
{
    QMessageBox box(QMessageBox::Critical, ApplicationTitle(), message, QMessageBox::Ok, parent);
    box.exec();
}

QString QtDialogs::openFileName(QWidget *parent, const QString &caption, const QString &folder,
                                const QString &filter)
{
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

QString QtDialogs::saveFileName(QWidget *parent, const QString &caption, const QString &folder,
                                const QString &filter)
{
    // The caller asks before replacing a file, also for the extension it adds.
    return QFileDialog::getSaveFileName(parent, caption, folder, filter, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

QStringList QtDialogs::openFileNames(QWidget *parent, const QString &caption, const QString &folder,
                                     const QString &filter)
{
    return QFileDialog::getOpenFileNames(parent, caption, folder, filter);
}

int QtDialogs::choose(QWidget *parent, const QString &caption, const QString &text, const QStringList &buttons,
                      QMessageBox::Icon icon)
{
    QMessageBox box(icon, caption, text, QMessageBox::NoButton, parent);
    QList<QAbstractButton *> made;
    for (qsizetype i = 0; i < buttons.size(); ++i)
        made << box.addButton(buttons[i], i == 0 ? QMessageBox::AcceptRole : QMessageBox::ActionRole);
    if (!made.isEmpty()) {
        box.setDefaultButton(qobject_cast<QPushButton *>(made.first()));
        box.setEscapeButton(made.first());
    }
    box.exec();
    const qsizetype chosen = made.indexOf(box.clickedButton());
    return chosen < 0 ? 0 : int(chosen);
}

QString QtDialogs::openFolder(QWidget *parent, const QString &caption, const QString &folder)
{
    return QFileDialog::getExistingDirectory(parent, caption, folder);
}

std::optional<QColor> QtDialogs::color(QWidget *parent, const QColor &initial)
{
    const QColor chosen = QColorDialog::getColor(initial, parent);
    // QColorDialog reports a cancel as an invalid colour.
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

std::optional<double> QtDialogs::number(QWidget *parent, const QString &caption, const QString &label,
                                        double value, double min, double max, int decimals,
                                        const QString &suffix)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(caption);
    auto *box = new QDoubleSpinBox(&dialog);
    box->setRange(min, max);
    box->setDecimals(decimals);
    box->setValue(value);
    box->setSuffix(suffix);
    box->setAccessibleName(label);
    auto *form = new QFormLayout(&dialog);
    form->addRow(label, box);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    box->selectAll();
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return box->value();
}

std::optional<QFont> QtDialogs::font(QWidget *parent, const QFont &initial)
{
    // On cancel getFont returns the initial font, so only this flag tells a cancel from choosing
    // the same font again.
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, initial, parent);
    if (!ok)
        return std::nullopt;
    return chosen;
}

// Runs the dialog modally while previews arrive through its event loop. A decoding job can outlast
// this call, so whatever request.preview refers to must live longer than the dialog.
QString QtDialogs::openPicture(QWidget *parent, const PictureRequest &request)
{
    // Qt's own dialog, so that the preview can sit beside the file list.
    QFileDialog dialog(parent, request.caption, request.folder, request.filter);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // A preset name overrides request.folder: "/a/b/c.png" opens "/a/b" with "c.png" selected.
    if (!request.fileName.isEmpty()) {
        const QFileInfo preset(request.fileName);
        dialog.setDirectory(preset.absolutePath());
        dialog.selectFile(preset.fileName());
    }

    const QSize box(200, 200);
    auto *preview = new QLabel(&dialog);
    preview->setObjectName(QStringLiteral("picturePreview"));
    // 208 by 208 pixels: the 200-pixel picture box plus 8 for the frame around it.
    preview->setFixedSize(box + QSize(8, 8));
    preview->setAlignment(Qt::AlignCenter);
    preview->setFrameShape(QFrame::StyledPanel);
    // Only Qt's own dialog has this grid, which is why the native one is switched off above. The
    // label goes into a new last column and spans all rows; in a grid of three columns that is
    // column 3.
    if (auto *grid = qobject_cast<QGridLayout *>(dialog.layout())) {
        grid->addWidget(preview, 0, grid->columnCount(), grid->rowCount(), 1);
        // Room for the preview beside the list, so that the list keeps its columns.
        dialog.resize(dialog.width() + preview->width() + grid->horizontalSpacing(), dialog.height());
    }
    // The preview is decoded on a worker: a large or hostile file must not hold up the
    // dialog. Only the answer for the file still current is shown.
    const auto current = std::make_shared<std::atomic<int>>(0);
    const auto show = [make = request.preview, preview, box, current](const QString &path) {
        // Each selection takes a new number, even one with nothing to show, and so outdates the
        // jobs before it. If A gets 1 and B then gets 2, a late result for A finds 2 and is
        // dropped.
        const int mine = ++*current;
        // Cleared at once, so the previous picture never stands beside the newly selected file
        // while the new one is decoded.
        preview->clear();
        if (!make || path.isEmpty() || !QFileInfo(path).isFile())
            return;
        // The label may be destroyed while the job runs. The worker only carries this pointer
        // along; it is tested and used on the GUI thread.
        QPointer<QLabel> target(preview);
        QThreadPool::globalInstance()->start([make, path, box, target, current, mine] {
            if (current->load() != mine)
                return; // the user has moved on before it started
            QImage image;
            try {
                image = make(path, box);
            } catch (...) {
                // An exception must not leave the pool thread; the null image takes the ordinary
                // path for a file without a preview.
                image = QImage(); // a file that cannot be shown has no preview
            }
            // Widgets and pixmaps belong to the GUI thread, so the result is queued there. The
            // application object receives it because the label may already be gone.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [target, image, current, mine] {
                    // Tested again because the selection can change, or the dialog close, during
                    // decoding and while the call waits in the queue.
                    if (!target || current->load() != mine)
                        return;
                    if (image.isNull())
                        target->clear();
                    else
                        target->setPixmap(QPixmap::fromImage(image));
                },
                Qt::QueuedConnection);
        });
    };
    // With the label as context, the handler is disconnected when the label is destroyed and its
    // plain pointer is never used afterwards.
    QObject::connect(&dialog, &QFileDialog::currentChanged, preview, show);
    // A preset file is selected before the list reports changes: show it from the start.
    if (!request.fileName.isEmpty())
        show(QFileInfo(request.fileName).absoluteFilePath());
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

// --- ScriptedDialogs -----------------------------------------------------------------

QMessageBox::StandardButton ScriptedDialogs::ask(QWidget *, const QString &, const QString &text,
                                                 QMessageBox::StandardButtons, QMessageBox::Icon)
{
    calls << QStringLiteral("ask: ") + text;
    // Answers are used up in order, one for each question; a test queues them in the order the
    // code will ask.
    return answers.isEmpty() ? QMessageBox::Cancel : answers.takeFirst();
}

void ScriptedDialogs::tell(QWidget *, const QString &, const QString &text, QMessageBox::Icon)
{
    calls << QStringLiteral("tell: ") + text;
}

void ScriptedDialogs::showError(QWidget *, const QString &message)
{
    calls << QStringLiteral("error: ") + message;
    // The bare message is kept here as well, so a test can check errors without the prefix, while
    // calls keeps their order among the other dialogs.
    errors << message;
}

QString ScriptedDialogs::openFileName(QWidget *, const QString &, const QString &folder,
                                      const QString &)
{
    calls << QStringLiteral("open: ") + folder;
    // Open, save, folder and picture requests draw from this one queue, so names must be queued in
    // the order of the calls across all four. A queued empty string plays a cancel.
    return fileNames.isEmpty() ? QString() : fileNames.takeFirst();
}

QString ScriptedDialogs::saveFileName(QWidget *, const QString &, const QString &folder,
                                      const QString &)
{
    calls << QStringLiteral("save: ") + folder;
    return fileNames.isEmpty() ? QString() : fileNames.takeFirst();
}

QStringList ScriptedDialogs::openFileNames(QWidget *, const QString &, const QString &folder,
                                           const QString &)
{
    calls << QStringLiteral("open files: ") + folder;
    // Takes the whole queue at once and leaves it empty, so a later file request is answered as
    // cancelled unless the test refills it.
    return std::exchange(fileNames, QStringList());
}

int ScriptedDialogs::choose(QWidget *, const QString &, const QString &text, const QStringList &buttons,
                            QMessageBox::Icon)
{
    calls << QStringLiteral("choose: ") + text + QStringLiteral(" [") + buttons.join(QStringLiteral(" | ")) + u']';
    return choices.isEmpty() ? 0 : choices.takeFirst();
}

QString ScriptedDialogs::openFolder(QWidget *, const QString &, const QString &folder)
{
    calls << QStringLiteral("folder: ") + folder;
    return fileNames.isEmpty() ? QString() : fileNames.takeFirst();
}

std::optional<double> ScriptedDialogs::number(QWidget *, const QString &, const QString &label, double value,
                                              double, double, int, const QString &)
{
    calls << QStringLiteral("number: %1 %2").arg(label).arg(value);
    return numbers.isEmpty() ? std::nullopt : numbers.takeFirst();
}

std::optional<QColor> ScriptedDialogs::color(QWidget *, const QColor &initial)
{
    // name() gives the form #rrggbb, so pure red is logged as "color: #ff0000".
    calls << QStringLiteral("color: ") + initial.name();
    // A queued nullopt plays a cancel between two real choices; fonts work the same way.
    return colors.isEmpty() ? std::nullopt : colors.takeFirst();
}

std::optional<QFont> ScriptedDialogs::font(QWidget *, const QFont &initial)
{
    calls << QStringLiteral("font: ") + initial.family();
    return fonts.isEmpty() ? std::nullopt : fonts.takeFirst();
}

QString ScriptedDialogs::openPicture(QWidget *, const PictureRequest &request)
{
    // Both values are filled in by one arg() call, so a folder that itself contains "%2" is logged
    // unchanged.
    calls << QStringLiteral("picture: %1 | %2").arg(request.folder, request.fileName);
    return fileNames.isEmpty() ? QString() : fileNames.takeFirst();
}
