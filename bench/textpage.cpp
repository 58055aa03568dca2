// Typing into the text box of the text page with 100 texts on the cover shown: how
// long one keystroke takes from the key to the repainted cover panel, against the same
// with a single text. Prints the figures; asserts nothing.
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/MainWindow.h"
#include "common/ChildMode.h"
#include "common/PreferenceStore.h"
#include "editor/Workspace.h"
#include "elements/VyxHandles.h"
#include "elements/VyxRotateLabel.h"

namespace {
struct Figures
{
    double median = 0;
    double p95 = 0;
    double worst = 0;
};

void key(QWidget *to, QChar c)
{
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(to, &press);
    QApplication::sendEvent(to, &release);
}

Figures typeInto(TfrmMivora &window, int texts, int keystrokes)
{
    Workspace &ws = window.workspace();
    auto *box = qobject_cast<QLineEdit *>(ws.txtText);
    ws.SelectNone();
    ws.RemoveAllElements();
    // Texts spread over the front cover, ten rows of ten, made as typing makes them.
    for (int i = 0; i < texts; ++i) {
        box->setText(QStringLiteral("Text number %1").arg(i));
        TVyxRotateLabel *e = qobject_cast<TVyxRotateLabel *>(ws.SH->TargetAt(0));
        e->move((i % 10) * 33, (i / 10) * 33);
        ws.SelectNone();
    }
    // The last one is edited.
    TVyxRotateLabel *edited = nullptr;
    for (TVyxRotateLabel *e : ws.TextElements)
        edited = e ? e : edited;
    ws.SH->AddTarget(edited);
    box->setText(edited->Caption());
    box->setFocus();
    QApplication::processEvents();
    std::vector<double> ms;
    const QString typed = QStringLiteral("the quick brown fox jumps over the lazy dog ");
    for (int k = 0; k < keystrokes; ++k) {
        QElapsedTimer t;
        t.start();
        key(box, typed[k % typed.size()]);
        // What reaches the screen: the panel with every element on it, at once.
        ws.pnlFrontCover->repaint();
        ms.push_back(t.nsecsElapsed() / 1e6);
        if (box->text().size() > 60)
            box->setText(edited->Caption().left(12));
    }
    if (!edited->Caption().startsWith(QStringLiteral("Text number")) || ws.SH->TargetAt(0) != edited)
        std::fprintf(stderr, "the keystrokes did not reach the edited text\n");
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[ms.size() * 95 / 100], ms.back()};
}
} // namespace

int main(int argc, char **argv)
{
    int childExit = 0;
    if (runChildModeIfRequested(argc, argv, childExit))
        return childExit;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The window stores the unit at its first activation: never in the user's settings.
    QTemporaryDir settings;
    PreferenceStore::setFileOverride(settings.filePath(QStringLiteral("bench.conf")));
    TfrmMivora window;
    window.show();
    window.activateWindow();
    QApplication::processEvents();
    const int keystrokes = 400;
    const Figures one = typeInto(window, 1, keystrokes);
    const Figures hundred = typeInto(window, 100, keystrokes);
    std::printf("keystroke to repainted cover, %d keystrokes each (ms)\n", keystrokes);
    std::printf("  1 text:    median %.2f  95%% %.2f  worst %.2f\n", one.median, one.p95, one.worst);
    std::printf("  100 texts: median %.2f  95%% %.2f  worst %.2f\n", hundred.median, hundred.p95,
                hundred.worst);
    std::printf("  one frame at 60 Hz: 16.67; 100 texts / 1 text median: %.1f\n",
                hundred.median / std::max(one.median, 1e-6));
    window.workspace().RemoveAllElements();
    return 0;
}
