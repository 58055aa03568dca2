// Typing into the text box of the text page with 100 texts on the cover shown: how
// long one keystroke takes from the key to the repainted cover panel, against the same
// with a single text. The editor is built as the main window builds it. Prints the
// figures; asserts nothing.
#include <QAction>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "BenchStart.h"
#include "common/PreferenceStore.h"
#include "editor/CoverEditing.h"
#include "editor/EditorContext.h"
#include "editor/SelectionEditor.h"
#include "editor/TextPage.h"
#include "editor/UserTabs.h"
#include "elements/StretchHandle.h"
#include "elements/TextLabel.h"
#include "ui/CommandRegistry.h"

namespace {
// All three are milliseconds per keystroke.
struct Figures
{
    double median = 0;
    double p95 = 0;
    double worst = 0;
};

// The property pages, the position boxes, the three covers and the handle.
struct Editor
{
    Editor()
    {
        window.resize(640, 460);
        auto *row = new QHBoxLayout(&window);
        auto *column = new QVBoxLayout;
        auto *pagEdit = new UserTabs(&window);
        auto *tabText = new QWidget(pagEdit);
        new QVBoxLayout(tabText);
        auto *tabImage = new QWidget(pagEdit);
        new QVBoxLayout(tabImage);
        pagEdit->addTab(tabText, QStringLiteral("Text"));
        pagEdit->addTab(tabImage, QStringLiteral("Image"));
        column->addWidget(pagEdit);
        auto *spinX = new QDoubleSpinBox(&window);
        auto *spinY = new QDoubleSpinBox(&window);
        column->addWidget(spinX);
        column->addWidget(spinY);
        row->addLayout(column);
        ctx.pages().attach(pagEdit, tabText, tabImage, spinX, spinY);
        auto *pagCover = new UserTabs(&window);
        QWidget *panels[3];
        for (QWidget *&panel : panels) {
            auto *tab = new QWidget(pagCover);
            panel = new QWidget(tab);
            panel->setGeometry(10, 10, 346, 343);
            panel->setAutoFillBackground(true);
            QPalette pal = panel->palette();
            pal.setColor(QPalette::Window, Qt::white);
            panel->setPalette(pal);
            pagCover->addTab(tab, QStringLiteral("cover"));
        }
        row->addWidget(pagCover, 1);
        ctx.covers().attach(pagCover, panels[0], panels[1], panels[2], nullptr, nullptr);
        auto *sh = new StretchHandle(panels[1]);
        sh->hide();
        auto *rectSel = new QWidget(panels[0]);
        rectSel->hide();
        ctx.selection().attach(sh, rectSel);
        registry = std::make_unique<CommandRegistry>(&window);
        auto *popup = new QMenu(&window);
        for (const char *id : {"btnInsertText", "mnuInsertText", "bntSelectNone", "Selectnone1",
                               "mnuDelete", "mnuBringtofront", "mnuSendtoBack", "mnuLockcomponents", "mnuSelectAll"})
            registry->add(QLatin1String(id), new QAction(&window));
        for (const char *id : {"mnuPopDelete", "mnuPopBringtoFront", "mnuPopSendtoBack"})
            registry->add(QLatin1String(id), popup->addAction(QLatin1String(id)));
        editing = ConnectCoverEditingCommands(ctx, *registry);
        window.show();
    }
    ~Editor() { ctx.elements().RemoveAllElements(); }

    EditorContext ctx;
    QWidget window;
    std::unique_ptr<CommandRegistry> registry;
    CoverEditing editing;
};

// sendEvent returns after the handlers have run, so the caller's timer covers their work. It does
// not take ownership, so the events can live on the stack. The key code is 0 because the line edit
// inserts the event's text.
void key(QWidget *to, QChar c)
{
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(to, &press);
    QApplication::sendEvent(to, &release);
}

Figures typeInto(Editor &editor, int texts, int keystrokes)
{
    EditorContext &ctx = editor.ctx;
    QLineEdit *box = editor.editing.text->txtText;
    SelectionEditor *selection = editor.editing.selection;
    selection->pnlFrontCoverClick();
    ctx.elements().RemoveAllElements();
    // Texts spread over the front cover, ten rows of ten, made as typing makes them.
    TextLabel *edited = nullptr;
    for (int i = 0; i < texts; ++i) {
        box->setText(QStringLiteral("Text number %1").arg(i));
        edited = qobject_cast<TextLabel *>(ctx.selection().SH()->TargetAt(0));
        edited->move((i % 10) * 33, (i / 10) * 33);
        selection->pnlFrontCoverClick();
    }
    // The last one is edited.
    selection->VyxRotateLabelMouseDown(edited, {});
    box->setFocus();
    QApplication::processEvents();
    std::vector<double> ms;
    const QString typed = QStringLiteral("the quick brown fox jumps over the lazy dog ");
    for (int k = 0; k < keystrokes; ++k) {
        QElapsedTimer t;
        t.start();
        key(box, typed[k % typed.size()]);
        // What reaches the screen: the panel with every element on it, at once.
        ctx.covers().pnlFrontCover()->repaint();
        ms.push_back(t.nsecsElapsed() / 1e6);
        if (box->text().size() > 60)
            box->setText(QStringLiteral("Text number"));
    }
    if (!edited->Caption().startsWith(QStringLiteral("Text number"))
        || ctx.selection().SH()->TargetAt(0) != edited || ctx.elements().TextCount() != texts)
        std::fprintf(stderr, "the keystrokes did not reach the edited text\n");
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[ms.size() * 95 / 100], ms.back()};
}
} // namespace

int main(int argc, char **argv)
{
    if (const int child = StartBenchmark(argc, argv); child >= 0)
        return child;
    QApplication app(argc, argv);
    // The style table is read from the settings: never from the user's.
    QTemporaryDir settings;
    PreferenceStore::setFileOverride(settings.filePath(QStringLiteral("bench.conf")));
    Editor editor;
    QApplication::processEvents();
    const int keystrokes = 400;
    const Figures one = typeInto(editor, 1, keystrokes);
    const Figures hundred = typeInto(editor, 100, keystrokes);
    std::printf("keystroke to repainted cover, %d keystrokes each (ms)\n", keystrokes);
    std::printf("  1 text:    median %.2f  95%% %.2f  worst %.2f\n", one.median, one.p95, one.worst);
    std::printf("  100 texts: median %.2f  95%% %.2f  worst %.2f\n", hundred.median, hundred.p95,
                hundred.worst);
    std::printf("  one frame at 60 Hz: 16.67; 100 texts / 1 text median: %.1f\n",
                hundred.median / std::max(one.median, 1e-6));
    return 0;
}
