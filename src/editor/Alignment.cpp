#include "editor/Alignment.h"

#include <QObject>
#include <QWidget>

#include "editor/AlignmentDialog.h"
#include "common/ScreenMetrics.h"
#include "common/Units.h"
#include "editor/EditorContext.h"
#include "editor/ModelBinding.h"
#include "editor/SelectionEditor.h"
#include "elements/CoverElement.h"
#include "ui/CommandRegistry.h"

QList<TAlignTarget> AlignTargets(const QList<QWidget *> &elements)
{
    QList<TAlignTarget> targets;
    for (const QWidget *w : elements) {
        // An element without a parent gets an invalid size, whose width and height are -1.
        const QWidget *panel = w->parentWidget();
        targets << TAlignTarget{w->geometry(), panel ? panel->size() : QSize()};
    }
    return targets;
}

void MoveElements(EditorContext &editor, const QList<QWidget *> &elements, const QList<QPoint> &places)
{
    const int ppi = ScreenMetrics::pixelsPerInch();
    for (qsizetype i = 0; i < elements.size() && i < places.size(); ++i) {
        QWidget *w = elements[i];
        auto *e = qobject_cast<CoverElement *>(w);
        if (!e || w->pos() == places[i])
            continue;
        // The new place in true size, each moved axis once from its pixels, into the
        // model (an element the model does not hold: into its own values); the element
        // places itself from them.
        const QPoint now = w->pos();
        const auto place = [&](Qt::Orientation axis, int pixels) {
            const float inches = ScreenPixelsToInches(pixels, ppi, e->placementZoom());
            if (!SetPlaceInModel(editor, w, axis, inches, false))
                axis == Qt::Horizontal ? e->setXPosInches(inches) : e->setYPosInches(inches);
        };
        if (places[i].x() != now.x())
            place(Qt::Horizontal, places[i].x());
        if (places[i].y() != now.y())
            place(Qt::Vertical, places[i].y());
    }
}

void btnLeftClick(EditorContext &editor, TAlignCommand command)
{
    const QList<QWidget *> selected = editor.selection().SelectedElements();
    if (selected.isEmpty())
        return;
    MoveElements(editor, selected, DirectAlignPositions(command, AlignTargets(selected)));
    if (SelectionEditor *selection = SelectionEditor::of(editor))
        selection->ReselectAll();
    editor.elements().setChanged(true);
}

void ConnectAlignmentCommands(EditorContext &editor, CommandRegistry &commands)
{
    static const struct
    {
        const char *suffix;
        TAlignCommand command;
    } direct[] = {
        {"Left", TAlignCommand::acLeft}, {"Center", TAlignCommand::acCenter},
        {"Right", TAlignCommand::acRight}, {"Top", TAlignCommand::acTop},
        {"Middle", TAlignCommand::acMiddle}, {"Bottom", TAlignCommand::acBottom},
    };
    // Each command knows its own direction; the button and the menu item are one action.
    for (const auto &row : direct) {
        const auto align = [&editor, command = row.command](QObject *) { btnLeftClick(editor, command); };
        commands.connect(QLatin1String("mnu") + QLatin1String(row.suffix), align);
    }

    QWidget *mainWindow = editor.covers().pagCover() ? editor.covers().pagCover()->window() : nullptr;
    auto *dialog = new TfrmAlignment(editor, mainWindow);
    const auto open = [dialog](QObject *) { dialog->mnuPopAlignClick(); };
    commands.connect(QStringLiteral("mnuAlign"), open); // the pop-up's item too
}
