#include "app/PrintedFileNote.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QUrl>

#include "common/MivoraError.h"
#include "ui/CommandGuard.h"

void ShowPrintedFile(QWidget *window, const QString &file)
{
    auto *main = qobject_cast<QMainWindow *>(window);
    if (!main)
        return;
    QStatusBar *bar = main->statusBar();
    auto *label = bar->findChild<QLabel *>(QStringLiteral("lblPrintedFile"));
    auto *open = bar->findChild<QPushButton *>(QStringLiteral("btnOpenPrintedFile"));
    if (!label || !open) {
        label = new QLabel(bar);
        label->setObjectName(QStringLiteral("lblPrintedFile"));
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        open = new QPushButton(QCoreApplication::translate("PrintedFileNote", "&Open the PDF"), bar);
        open->setObjectName(QStringLiteral("btnOpenPrintedFile"));
        open->setAutoDefault(false);
        open->setFocusPolicy(Qt::TabFocus);
        QObject::connect(open, &QPushButton::clicked, open, [open] {
            RunGuarded(open, [open] {
                const QString path = open->property("file").toString();
                if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
                    throw MivoraError(QCoreApplication::translate("PrintedFileNote", "No program of the desktop opens %1.")
                                          .arg(QDir::toNativeSeparators(path)));
            });
        });
        bar->addWidget(label, 1);
        bar->addWidget(open);
    }
    label->setText(QCoreApplication::translate("PrintedFileNote", "Printed to %1").arg(QDir::toNativeSeparators(file)));
    open->setProperty("file", file);
    open->setAccessibleName(QCoreApplication::translate("PrintedFileNote", "Open the PDF"));
    label->show();
    open->show();
}

