#pragma once

#include <QList>
#include <QString>

#include "editor/AlignmentGeometry.h"

class CommandRegistry;
class EditorContext;
class QObject;
class QWidget;

// The selected elements as the alignment arithmetic sees them: their bounds in their
// panel and that panel's size, in selection order.
QList<TAlignTarget> AlignTargets(const QList<QWidget *> &elements);
// Moves each element to its new top-left corner (same order as the list), through the
// model: each moved axis becomes inches once (ScreenPixelsToInches).
void MoveElements(EditorContext &editor, const QList<QWidget *> &elements, const QList<QPoint> &places);

// btnLeftClick: pushes every selected element against an edge of its own panel, or into
// its middle, then selects them again and marks the cover changed. Nothing without a
// selection.
void btnLeftClick(EditorContext &editor, TAlignCommand command);

// The six direct commands on the toolbar and the "&Align" menu, and "&Align..." in the
// Edit and pop-up menus, which open the Alignment dialog.
void ConnectAlignmentCommands(EditorContext &editor, CommandRegistry &commands);
