#include "app/Application.h"

#include <QApplication>
#include <QMainWindow>

int runMivora(int argc, char **argv)
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Mivora"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Mivora"));
    window.resize(640, 460);
    window.show();
    return app.exec();
}
