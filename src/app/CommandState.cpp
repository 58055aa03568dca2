#include "app/CommandState.h"

TCommandState ComputeCommandState(const TCommandStateInput &in)
{
    TCommandState s;
    s.selectionCommands = in.hasTargets;
    s.paste = in.clipboardHasText || in.clipboardHasElements;
    s.cutCopy = in.textBoxFocused ? in.textBoxSelectionLength > 0 : in.hasTargets;
    s.copy = s.cutCopy || in.hasTargets;
    s.lockHandle = in.hasTargets && in.imageTabShown && in.fitToIndex > 0;
    s.imageSizeReadOnly = s.lockHandle;
    return s;
}

QString FileNameExtension(const QString &path)
{
    qsizetype nameStart = path.lastIndexOf(u'/') + 1;
#ifdef Q_OS_WIN
    nameStart = std::max(nameStart, path.lastIndexOf(u'\\') + 1);
#endif
    const qsizetype dot = path.lastIndexOf(u'.');
    // For "/a.b/cover" the dot is at 2 and the name starts at 5, so there is no extension.
    if (dot < nameStart)
        return QString();
    return path.mid(dot);
}

QString StartupCoverFile(const QStringList &arguments)
{
    if (arguments.size() < 2)
        return QString();
    const QString &first = arguments.at(1);
    const QString extension = FileNameExtension(first);
    // A template opens as a new cover built from it.
    return extension == QLatin1String(".mvf") || extension == QLatin1String(".mvt") ? first : QString();
}
