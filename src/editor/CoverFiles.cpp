#include "editor/CoverFiles.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QTimer>

#include <algorithm>

#include "common/MivoraError.h"
#include "common/PreferenceStore.h"
#include "common/Preferences.h"
#include "document/CoverExtension.h"
#include "document/CoverFile.h"
#include "document/DiscLabel.h"
#include "editor/EditorContext.h"
#include "editor/ElementRecords.h"
#include "elements/PictureElement.h"
#include "elements/TextLabel.h"
#include "ui/CommandGuard.h"
#include "ui/CommandRegistry.h"
#include "ui/Dialogs.h"
#include "ui/OffTheGuiThread.h"
#include "pictures/PictureVerdict.h"

namespace {
// Functions, not constants made at the start: the texts follow the language in use.
QString CoverFilter() { return QCoreApplication::translate("CoverFiles", "Mivora file (*.mvf);;All files (*)"); }
QString OpenFilter()
{
    return QCoreApplication::translate("CoverFiles", "Mivora file (*.mvf);;Mivora template (*.mvt);;All files (*)");
}
QString TemplateFilter() { return QCoreApplication::translate("CoverFiles", "Mivora template (*.mvt);;All files (*)"); }
QString CloseQuestion()
{
    return QCoreApplication::translate("CoverFiles", "The file has changed, do you want to save it before closing?");
}

// A folder from the settings; the home folder when the store cannot be read.
QString storedFolder(PreferenceValue which)
{
    // An unset folder, or one that has since been removed, falls through to the home folder just
    // as a read error does.
    try {
        const QString folder = ReadPreference(which);
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            return folder;
    } catch (const MivoraError &e) {
        qWarning("%s", qPrintable(e.message()));
    }
    return QDir::homePath();
}

// The chosen file's folder, with its trailing separator. A store that cannot be written
// must not turn a finished open or save into a failure.
void rememberFolder(PreferenceValue which, const QString &file)
{
    QString folder = QDir::toNativeSeparators(QFileInfo(file).absolutePath());
    // The root of a drive already ends with the separator, so adding one without this test would
    // double it.
    if (!folder.endsWith(QDir::separator()))
        folder += QDir::separator();
    try {
        WritePreference(which, folder);
    } catch (const MivoraError &e) {
        qWarning("%s", qPrintable(e.message()));
    }
}

// One value, a file per line: every access opens the store anew.
const QString RecentKey = QStringLiteral("Preferences/RecentFiles");

// The newline is the separator between paths, which is why rememberRecent refuses a path that
// contains one. A failed write is only logged, so the open or save that led here still succeeds.
void writeRecent(const QStringList &files)
{
    try {
        PreferenceStore::setValue(RecentKey, files.join(u'\n'));
    } catch (const MivoraError &e) {
        qWarning("%s", qPrintable(e.message()));
    }
}

} // namespace

bool IsTemplateFileName(const QString &path)
{
    // The case of the suffix is ignored, so "Cover.MVT" is a template too.
    return path.endsWith(QLatin1String(".mvt"), Qt::CaseInsensitive);
}

CoverFiles::CoverFiles(EditorContext &editor, QObject *parent)
    : QObject(parent), m_editor(editor)
{
    setObjectName(QStringLiteral("CoverFiles"));
    ElementStore &store = editor.elements();
    store.setChanged(false);

    // Every command ends with a comparison; so do changes that come from elsewhere
    // (a value set outside a command, a picture deleted by its owner), once the events
    // settle.
    connect(&CommandEvents::instance(), &CommandEvents::commandFinished, this,
            [this] { m_editor.elements().CheckChanged(); });
    auto pending = std::make_shared<bool>(false);
    const auto later = [this, pending] {
        if (*pending || CommandEvents::inCommand())
            return;
        *pending = true;
        QTimer::singleShot(0, this, [this, pending] {
            *pending = false;
            m_editor.elements().CheckChanged();
        });
    };
    connect(&store, &ElementStore::changed, this, later);
    connect(&store, &ElementStore::elementAdded, this, [this, later](QWidget *element) {
        if (auto *e = qobject_cast<CoverElement *>(element))
            connect(e, &CoverElement::OnChangingPos, this, later);
        if (auto *picture = qobject_cast<PictureElement *>(element))
            connect(picture, &PictureElement::OnResizing, this, later);
    });
    connect(&store, &ElementStore::changedStateChanged, this, [this] { updateTitle(); });
    connect(&store, &ElementStore::currentFileNameChanged, this, [this] { updateTitle(); });
}

QWidget *CoverFiles::window() const
{
    // Without the cover tabs there is no window; the title is then left alone and dialogs open
    // without a parent.
    QWidget *tabs = m_editor.covers().pagCover();
    return tabs ? tabs->window() : nullptr;
}

QString CoverFiles::Title() const
{
    // With Summer.mvf open and changed, the title ends in " - Summer.mvf*". An unnamed cover set
    // shows the application title alone, plus the asterisk once it is changed.
    const ElementStore &store = m_editor.elements();
    QString title = ApplicationTitle();
    if (!store.CurrentFileName().isEmpty())
        title += QStringLiteral(" - ") + QFileInfo(store.CurrentFileName()).fileName();
    if (store.isChanged())
        title += u'*';
    return title;
}

void CoverFiles::updateTitle()
{
    if (QWidget *w = window())
        w->setWindowTitle(Title());
}

// --- new -------------------------------------------------------------------------------

bool CoverFiles::AskToSaveChanges()
{
    ElementStore &store = m_editor.elements();
    store.CheckChanged();
    if (!store.isChanged())
        return true;
    const QMessageBox::StandardButton answer =
        Dialogs::current().ask(window(), ApplicationTitle(), CloseQuestion(),
                               QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                               QMessageBox::Question);
    if (answer == QMessageBox::No)
        return true;
    if (answer != QMessageBox::Yes)
        return false;
    // A cancelled Save As dialog stops too: nothing is lost unasked.
    return save();
}

void CoverFiles::clearDocument()
{
    // The selection is emptied before the elements it may refer to are removed.
    m_editor.selection().Clear();
    m_editor.elements().RemoveAllElements();
    m_editor.selection().SelectNone();
}

bool CoverFiles::btnNewClick()
{
    if (!AskToSaveChanges())
        return false;
    ElementStore &store = m_editor.elements();
    clearDocument();
    store.setCurrentFileName(QString());
    // Removing the elements may itself count as a change, so the state is reset after the clearing
    // and not before.
    store.setChanged(false);
    updateTitle();
    return true;
}

// --- open ------------------------------------------------------------------------------

bool CoverFiles::openWithDialog()
{
    const QString start = QDir(storedFolder(pvFileOpenDir)).filePath(QStringLiteral("*.mvf"));
    const QString name = Dialogs::current().openFileName(window(), tr("Open"), start, OpenFilter());
    if (name.isEmpty())
        return false;
    rememberFolder(pvFileOpenDir, name);
    return openFile(name);
}

bool CoverFiles::open(const QString &fileName)
{
    return !fileName.isEmpty() && openFile(fileName);
}

bool CoverFiles::openFile(const QString &path)
{
    // The whole file is read and checked before anything of the cover set is touched.
    const auto readChecked = [&path] {
        CoverReadResult read = ReadCoverFile(path);
        if (read.status != CoverReadStatus::Record && read.status != CoverReadStatus::Empty)
            throw MivoraError(DescribeCoverReadFailure(path, read));
        return read;
    };
    CoverReadResult read = readChecked();
    if (!AskToSaveChanges())
        return false;
    // Saving when asked may have written this very file.
    if (QFileInfo(path) == QFileInfo(m_editor.elements().CurrentFileName()))
        read = readChecked();

    const QString absolute = QFileInfo(path).absoluteFilePath();
    const bool fromTemplate = IsTemplateFileName(path);
    ElementStore &store = m_editor.elements();
    clearDocument();
    store.setCurrentFileName(fromTemplate ? QString() : absolute);
    const CoverDocument document = read.status == CoverReadStatus::Record ? read.document : CoverDocument();
    QStringList refused;
    const QStringList missing = LoadDocument(m_editor, document, absolute, &refused);
    // A picture whose file reads but that cannot be drawn at its size on paper (the one
    // decision screen and paper share) is named in the same message, with its reason.
    std::vector<PictureSource> loaded;
    for (int j = 0; j < ElementStore::ImageSlots; ++j)
        if (PictureElement *e = store.ImageElement(j); e && !e->Picture()->isEmpty()) {
            e->tellPrintedSize();
            loaded.push_back(e->Picture()->source());
        }
    QStringList undrawable;
    if (!loaded.empty())
        RunOffTheGuiThread(window(), tr("Reading the pictures..."), [&loaded, &undrawable] {
            for (const PictureSource &p : loaded)
                if (p.printed.isValid())
                    if (const QString problem = ShownPictureDrawProblem(p.path, p.kind, p.printed, p.printedVisible);
                        !problem.isEmpty())
                        undrawable << problem;
        });
    refused << undrawable;

    CoverView &covers = m_editor.covers();
    if (covers.pagCover())
        covers.pagCover()->setCurrentIndex(0);
    m_editor.RefitFrontInside();
    for (QWidget *line : {covers.LineLeft(), covers.LineRight()})
        if (line)
            line->raise();
    m_editor.selection().SelectNone();
    store.setChanged(false);
    updateTitle();
    rememberRecent(absolute);

    const QString cut = DescribeCoverReadNotice(path, read);
    if (!cut.isEmpty())
        Dialogs::current().tell(window(), ApplicationTitle(), cut, QMessageBox::Warning);
    if (const QString text = UnshownPicturesMessage(missing, refused); !text.isEmpty()) {
        // Missing pictures may lie elsewhere: "Locate..." searches a folder for them.
        const int locate = 1;
        if (missing.isEmpty()) {
            Dialogs::current().tell(window(), ApplicationTitle(), text, QMessageBox::Critical);
        } else if (Dialogs::current().choose(window(), ApplicationTitle(), text,
                                             {tr("OK"), tr("Locate...")},
                                             QMessageBox::Critical) == locate) {
            const QString folder = Dialogs::current().openFolder(window(), tr("Locate the missing pictures"),
                                                                 QFileInfo(absolute).absolutePath());
            const QHash<QString, QString> found = folder.isEmpty() ? QHash<QString, QString>() : FindMissingPictures(missing, folder);
            // After the open, as a change of its own: undo takes back the new paths only.
            if (!found.isEmpty())
                QTimer::singleShot(0, this, Guarded(window(), [this, found] { takeLocatedPictures(found); }));
        }
    }
    return true;
}

void CoverFiles::takeLocatedPictures(const QHash<QString, QString> &found)
{
    CoverModel &model = m_editor.model();
    bool changed = false;
    for (int j = 0; j < ElementStore::ImageSlots; ++j) {
        const SlotRef ref{SlotRef::Image, j};
        if (!model.isFilled(ref))
            continue;
        ImageSlotRecord r = model.image(j);
        const auto path = found.constFind(r.ImageFileName);
        if (path == found.constEnd())
            continue;
        r.ImageFileName = *path;
        model.setImage(j, r); // the binding builds the picture anew from the file found
        changed = true;
    }
    if (!changed)
        return;
    m_editor.RefitFrontInside();
    RestackCovers(m_editor);
    m_editor.elements().setChanged(true);
}

QHash<QString, QString> FindMissingPictures(const QStringList &missing, const QString &folder, int maxFiles)
{
    // Stored paths may come from another system: the name is what follows the last
    // slash or backslash.
    const auto nameOf = [](const QString &path) {
        return path.mid(std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\')) + 1);
    };
    QHash<QString, QString> wanted; // name -> a stored path
    for (const QString &path : missing)
        if (!nameOf(path).isEmpty())
            wanted.insert(nameOf(path), path);
    QHash<QString, QString> exact, folded; // name (folded: lower case) -> file found
    QHash<QString, int> exactDepth, foldedDepth;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    const int rootDepth = int(QDir::cleanPath(folder).count(u'/'));
    for (int seen = 0; it.hasNext() && seen < maxFiles; ++seen) {
        const QString file = it.next();
        const QString name = it.fileName();
        const int depth = int(file.count(u'/')) - rootDepth;
        if (wanted.contains(name) && (!exact.contains(name) || depth < exactDepth[name]
                                      || (depth == exactDepth[name] && file < exact[name]))) {
            exact[name] = file;
            exactDepth[name] = depth;
        }
        const QString lower = name.toLower();
        if (!foldedDepth.contains(lower) || depth < foldedDepth[lower]
            || (depth == foldedDepth[lower] && file < folded[lower])) {
            folded[lower] = file;
            foldedDepth[lower] = depth;
        }
    }
    QHash<QString, QString> found;
    for (const QString &path : missing) {
        const QString name = nameOf(path);
        if (name.isEmpty())
            continue;
        if (const auto e = exact.constFind(name); e != exact.constEnd())
            found.insert(path, *e);
        else if (const auto f = folded.constFind(name.toLower()); f != folded.constEnd())
            found.insert(path, *f);
    }
    return found;
}

// --- save ------------------------------------------------------------------------------

QString CoverFiles::askSaveName(const QString &caption, const QString &start, const QString &filter,
                                const QString &suffix)
{
    return AskSaveName(window(), caption, start, filter, suffix);
}

bool CoverFiles::saveTo(const QString &path)
{
    WriteCoverFile(m_editor.model().document(), path);
    return true;
}

bool CoverFiles::save()
{
    return saveUnder(false);
}

bool CoverFiles::saveAs()
{
    return saveUnder(true);
}

bool CoverFiles::saveUnder(bool askForName)
{
    ElementStore &store = m_editor.elements();
    QString name = store.CurrentFileName();
    const bool saveAs = askForName || name.isEmpty();
    if (saveAs) {
        const QString start =
            name.isEmpty() ? QDir(storedFolder(pvFileSaveDir)).filePath(QStringLiteral("*.mvf")) : name;
        name = askSaveName(tr("Save As"), start, CoverFilter(), QStringLiteral("mvf"));
        if (name.isEmpty())
            return false;
    }
    // Raises with the file and the reason; the name, the folder setting and the
    // changed state then stay as they were.
    saveTo(name);
    if (saveAs)
        rememberFolder(pvFileSaveDir, name);
    store.setCurrentFileName(QFileInfo(name).absoluteFilePath());
    store.setChanged(false);
    updateTitle();
    rememberRecent(store.CurrentFileName());
    return true;
}

bool CoverFiles::SaveAsTemplate()
{
    const QString start = QDir(storedFolder(pvFileSaveDir)).filePath(QStringLiteral("*.mvt"));
    const QString name = askSaveName(tr("Save as template"), start, TemplateFilter(),
                                     QStringLiteral("mvt"));
    if (name.isEmpty())
        return false;
    saveTo(name);
    rememberFolder(pvFileSaveDir, name);
    return true;
}

// --- recent files ----------------------------------------------------------------------

QStringList CoverFiles::RecentFiles()
{
    QStringList files;
    try {
        // Reading tidies the list: a stored "a", "b", "a" gives "a", "b", with blank lines skipped
        // and the length capped. When the store cannot be read, the list is empty.
        const QStringList stored =
            PreferenceStore::value(RecentKey).value_or(QString()).split(u'\n', Qt::SkipEmptyParts);
        for (const QString &file : stored)
            if (files.size() < MaxRecentFiles && !files.contains(file))
                files << file;
    } catch (const MivoraError &e) {
        qWarning("%s", qPrintable(e.message()));
    }
    return files;
}

void CoverFiles::rememberRecent(const QString &path)
{
    // A newline in the path would split it into two entries on the next read.
    if (path.contains(u'\n'))
        return;
    QStringList files = RecentFiles();
    if (!files.isEmpty() && files.first() == path)
        return; // saving again: nothing to write
    // Removing before prepending moves a known file to the front without a duplicate: with a, b, c
    // stored, opening c gives c, a, b. The loop below then drops the oldest entries beyond the
    // limit.
    files.removeAll(path);
    files.prepend(path);
    while (files.size() > MaxRecentFiles)
        files.removeLast();
    writeRecent(files);
    emit recentFilesChanged();
}

void CoverFiles::forgetRecent(const QString &path)
{
    QStringList files = RecentFiles();
    files.removeAll(path);
    writeRecent(files);
    emit recentFilesChanged();
}

bool CoverFiles::OpenRecent(int index)
{
    const QStringList files = RecentFiles();
    if (index < 0 || index >= files.size())
        return false;
    const QString path = files.at(index);
    if (!QFileInfo::exists(path)) {
        forgetRecent(path);
        Dialogs::current().tell(window(), ApplicationTitle(),
                                tr("%1 is missing; it was taken off the recent files.")
                                    .arg(QDir::toNativeSeparators(path)),
                                QMessageBox::Warning);
        return false;
    }
    return openFile(path);
}

// --- commands --------------------------------------------------------------------------

CoverFiles *CoverFilesOf(EditorContext &editor)
{
    // The result is null until ConnectFileCommands has run for this editor.
    return editor.findChild<CoverFiles *>(QStringLiteral("CoverFiles"), Qt::FindDirectChildrenOnly);
}

namespace {
QString recentCommand(int index)
{
    // Indexes count from 0 and command ids from 1, so index 0 is mnuRecent1.
    return QStringLiteral("mnuRecent%1").arg(index + 1);
}

using RecentActions = QList<QPointer<QAction>>;

void showRecentFiles(const RecentActions &actions)
{
    const QStringList files = CoverFiles::RecentFiles();
    QMenu *menu = nullptr;
    for (int i = 0; i < int(actions.size()); ++i) {
        QAction *a = actions.at(i);
        if (!a)
            continue;
        // The submenu is found through the first action that still exists and sits in a menu.
        if (!menu) {
            for (QObject *o : a->associatedObjects())
                if ((menu = qobject_cast<QMenu *>(o)))
                    break;
        }
        const bool used = i < files.size();
        a->setVisible(used);
        if (!used)
            continue;
        QString name = QFileInfo(files.at(i)).fileName();
        // A single ampersand in an action's text marks the shortcut letter, so one in a file name
        // is doubled to show as itself.
        name.replace(u'&', QStringLiteral("&&"));
        // The first file reads "&1 Summer.mvf", which makes the digit its shortcut key. The name
        // is filled in last, so a "%1" inside it is not replaced.
        a->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(name));
        a->setToolTip(QDir::toNativeSeparators(files.at(i)));
        a->setStatusTip(a->toolTip());
    }
    // With no recent files the submenu is greyed out, as its entries are all hidden.
    if (menu)
        menu->menuAction()->setEnabled(!files.isEmpty());
}
} // namespace

void ConnectFileCommands(EditorContext &editor, CommandRegistry &commands)
{
    auto *files = new CoverFiles(editor, &editor);
    const QPointer<CoverFiles> guard(files);
    commands.connect(QStringLiteral("mnuNew"), [guard](QObject *) { if (guard) guard->btnNewClick(); });
    commands.connect(QStringLiteral("mnuOpen"), [guard](QObject *) { if (guard) guard->openWithDialog(); });
    commands.connect(QStringLiteral("mnuSave"), [guard](QObject *) { if (guard) guard->save(); });
    commands.connect(QStringLiteral("mnuSaveAs"), [guard](QObject *) { if (guard) guard->saveAs(); });
    commands.connect(QStringLiteral("mnuSaveAsTemplate"), [guard](QObject *) { if (guard) guard->SaveAsTemplate(); });
    RecentActions recent;
    for (int i = 0; i < CoverFiles::MaxRecentFiles; ++i) {
        recent << QPointer<QAction>(commands.action(recentCommand(i)));
        if (recent.last())
            commands.connect(recentCommand(i), [guard, i](QObject *) { if (guard) guard->OpenRecent(i); });
    }
    showRecentFiles(recent);
    QObject::connect(files, &CoverFiles::recentFilesChanged, files, [recent] { showRecentFiles(recent); });

    editor.setSaveHandler([guard](QObject *) { return guard && guard->save(); });
    editor.setOpenHandler([guard](QObject *, const QString &fileName) {
        if (guard)
            guard->open(fileName);
    });
}
