#include "wizard/CoverWizard.h"

#include "editor/ModelBinding.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include "common/DiscGeometry.h"
#include "common/MivoraError.h"
#include "common/ScreenMetrics.h"
#include "common/Preferences.h"
#include "document/CoverDocument.h"
#include "editor/EditorContext.h"
#include "editor/ElementRecords.h"
#include "editor/ImagePage.h"
#include "ui/CommandGuard.h"
#include "ui/CommandRegistry.h"
#include "ui/Dialogs.h"
#include "pictures/Picture.h"
#include "wizard/TextTrackList.h"
#include "wizard/TrackImport.h"
#include "wizard/WizardPages.h"

QStringList WizardEditingOps::missing() const
{
    QStringList names;
    auto check = [&names](bool present, const char *name) {
        if (!present)
            names << QLatin1String(name);
    };
    check(bool(newCover), "newCover");
    check(bool(applyCover), "applyCover");
    check(bool(selectNone), "selectNone");
    check(bool(choosePicture), "choosePicture");
    check(styles != nullptr, "styles");
    return names;
}

TCoverWizard::TCoverWizard(EditorContext &editor, QWidget *mainWindow)
    : QObject(&editor)
    , m_editor(editor)
    , m_main(mainWindow)
    , m_page1(std::make_unique<TfrmWizard1>())
    , m_page2(std::make_unique<TfrmWizard2>())
    , m_page3(std::make_unique<TfrmWizard3>())
{
    setObjectName(QStringLiteral("CoverWizard"));
    auto guarded = [this](TWizardPage *page, auto handler) {
        return [this, page, handler] { RunGuarded(page, [&] { handler(this); }); };
    };
    TfrmWizard1 *p1 = m_page1.get();
    TfrmWizard2 *p2 = m_page2.get();
    TfrmWizard3 *p3 = m_page3.get();

    for (TWizardPage *page : {static_cast<TWizardPage *>(p1), static_cast<TWizardPage *>(p2),
                              static_cast<TWizardPage *>(p3)})
        connect(page, &QDialog::rejected, this, guarded(page, [](TCoverWizard *w) { w->btnCancelClick(); }));

    connect(p1->btnCancel, &QPushButton::clicked, this, guarded(p1, [](TCoverWizard *w) { w->btnCancelClick(); }));
    connect(p1->btnNext, &QPushButton::clicked, this, guarded(p1, [](TCoverWizard *w) { w->showPage(2); }));
    connect(p1->btnTitleFont, &QToolButton::clicked, this,
            guarded(p1, [p1](TCoverWizard *w) { w->chooseStyleFont(WizardStyle::Title, p1); }));
    connect(p1->btnAuthorFont, &QToolButton::clicked, this,
            guarded(p1, [p1](TCoverWizard *w) { w->chooseStyleFont(WizardStyle::Author, p1); }));
    connect(p1->btnTracksFont, &QToolButton::clicked, this,
            guarded(p1, [p1](TCoverWizard *w) { w->chooseStyleFont(WizardStyle::TrackLine, p1); }));
    auto *importMenu = new QMenu(p1->btnImport);
    // "Number" numbers the lines of the box, typed ones too.
    connect(p1->chkNumberTracks, &QCheckBox::toggled, this, [p1](bool on) {
        const QString text = p1->txtCDTracks->toPlainText();
        const QString numbered = NumberTrackLines(text, on);
        if (numbered != text)
            p1->txtCDTracks->setPlainText(numbered);
    });
    importMenu->addAction(QCoreApplication::translate("CoverWizard", "From a &file (CUE sheet, playlist, audio file)..."), this,
                          guarded(p1, [](TCoverWizard *w) { w->btnImportFileClick(); }));
    importMenu->addAction(QCoreApplication::translate("CoverWizard", "From &audio files..."), this,
                          guarded(p1, [](TCoverWizard *w) { w->btnImportAudioFilesClick(); }));
    importMenu->addAction(QCoreApplication::translate("CoverWizard", "From a f&older of audio files..."), this,
                          guarded(p1, [](TCoverWizard *w) { w->btnImportFolderClick(); }));
    p1->btnImport->setMenu(importMenu);

    connect(p2->btnCancel, &QPushButton::clicked, this, guarded(p2, [](TCoverWizard *w) { w->btnCancelClick(); }));
    connect(p2->btnPrevious, &QPushButton::clicked, this, guarded(p2, [](TCoverWizard *w) { w->showPage(1); }));
    connect(p2->btnNext, &QPushButton::clicked, this, guarded(p2, [](TCoverWizard *w) { w->showPage(3); }));
    connect(p2->btnLeftSpineFont, &QToolButton::clicked, this,
            guarded(p2, [p2](TCoverWizard *w) { w->chooseStyleFont(WizardStyle::LeftSpine, p2); }));
    connect(p2->btnRightSpineFont, &QToolButton::clicked, this,
            guarded(p2, [p2](TCoverWizard *w) { w->chooseStyleFont(WizardStyle::RightSpine, p2); }));
    connect(p2->btnInfosFont, &QToolButton::clicked, this,
            guarded(p2, [p2](TCoverWizard *w) { w->chooseStyleFont(WizardStyle::Information, p2); }));
    connect(p2->btnImageFront, &QPushButton::clicked, this,
            guarded(p2, [](TCoverWizard *w) { w->btnImageFrontClick(CoverKind::Front); }));
    connect(p2->btnImageInside, &QPushButton::clicked, this,
            guarded(p2, [](TCoverWizard *w) { w->btnImageFrontClick(CoverKind::Inside); }));
    connect(p2->btnImageBack, &QPushButton::clicked, this,
            guarded(p2, [](TCoverWizard *w) { w->btnImageFrontClick(CoverKind::Back); }));
    connect(p2, &TWizardPage::activated, this, guarded(p2, [](TCoverWizard *w) { w->Wizard2FormActivate(); }));

    connect(p3->btnCancel, &QPushButton::clicked, this, guarded(p3, [](TCoverWizard *w) { w->btnCancelClick(); }));
    connect(p3->Button1, &QPushButton::clicked, this, guarded(p3, [](TCoverWizard *w) { w->showPage(2); }));
    // A failure inside Finish is shown over the main window, which is enabled by then.
    connect(p3->btnFinish, &QPushButton::clicked, this,
            [this] {
                RunGuarded(m_main, [this] {
                    CommandEvents::nameCommand(QStringLiteral(QT_TRANSLATE_NOOP("UndoStack", "Wizard"))); // the undo step
                    btnFinishClick();
                });
            });
}

// Defaulted here and not in the header, because deleting the pages through unique_ptr needs their
// full types, which the header merely declares.
TCoverWizard::~TCoverWizard() = default;

void TCoverWizard::requireOps() const
{
    const QStringList missing = m_ops.missing();
    if (!missing.isEmpty())
        throw MivoraError(tr("The cover wizard cannot run: the editing operations %1 "
                                         "are not connected.")
                              .arg(missing.join(QStringLiteral(", "))));
}

void TCoverWizard::setMainEnabled(bool enabled)
{
    if (m_main)
        m_main->setEnabled(enabled);
}

void TCoverWizard::hideAllPages()
{
    m_page1->hide();
    m_page2->hide();
    m_page3->hide();
}

void TCoverWizard::btnWizardClick()
{
    requireOps();
    // Cancel in the save question leaves the covers and the wizard's fields alone.
    if (!m_ops.newCover())
        return;
    // The fields keep the last run's values: a second cover of a series, or a cover made
    // again, starts from them.
    hideAllPages();
    m_page1->showCentred();
    m_page1->txtCDTitle->setFocus(Qt::OtherFocusReason);
    setMainEnabled(false);
}

// Turns the page number into an index, so 2 picks pages[1]; a number outside 1 to 3 is ignored.
// The fields are not touched, so going back and forth loses no input.
void TCoverWizard::showPage(int page)
{
    TWizardPage *pages[] = {m_page1.get(), m_page2.get(), m_page3.get()};
    if (page < 1 || page > 3)
        return;
    TWizardPage *next = pages[page - 1];
    // Shown before the old page is hidden, so that a wizard window stays in view while the main
    // window is disabled.
    next->showCentred();
    for (TWizardPage *p : pages) {
        if (p != next)
            p->hide();
    }
}

// Enables the main window before the pages vanish, so there is an enabled window to take the
// focus. The new covers made at the start stay, and the fields keep their text until the next
// start clears them.
void TCoverWizard::btnCancelClick()
{
    setMainEnabled(true);
    hideAllPages();
}

// Copies the font picked in the dialog into one entry of the style table that m_ops points to. The
// change is made at once, and the wizard's Cancel does not take it back. Nothing happens without a
// table or with a style outside 0 to DefaultStyleCount - 1.
void TCoverWizard::chooseStyleFont(int style, QWidget *page)
{
    if (!m_ops.styles || style < 0 || style >= DefaultStyleCount)
        return;
    DefaultStyleRecord &entry = (*m_ops.styles)[style];
    const std::optional<QFont> chosen = Dialogs::current().font(page, entry.Font);
    if (!chosen)
        return;
    // Face, size and the four style flags; the record keeps its colour.
    QFont font = entry.Font;
    font.setFamily(chosen->family());
    // pointSize() is -1 for a font sized in pixels; the entry then keeps the size it had.
    if (chosen->pointSize() > 0)
        font.setPointSize(chosen->pointSize());
    font.setBold(chosen->bold());
    font.setItalic(chosen->italic());
    font.setUnderline(chosen->underline());
    font.setStrikeOut(chosen->strikeOut());
    entry.Font = font;
}

// A kind other than Front or Inside fills the back cover's box. An empty answer from choosePicture
// counts as cancelled and changes neither the box nor the remembered folder.
void TCoverWizard::btnImageFrontClick(quint8 cover)
{
    QLineEdit *box = cover == CoverKind::Front    ? m_page2->txtImageFront
                     : cover == CoverKind::Inside ? m_page2->txtImageInside
                                                  : m_page2->txtImageBack;
    const QString folder = ReadPreference(pvImageOpenDir);
    const QString chosen = m_ops.choosePicture ? m_ops.choosePicture(m_page2.get(), folder) : QString();
    if (chosen.isEmpty())
        return;
    const QFileInfo info(chosen);
    WritePreference(pvImageOpenDir, info.absolutePath() + QLatin1Char('/'));
    box->setText(QDir::toNativeSeparators(info.absoluteFilePath()));
}

// Passes the title and author of page 1 and the present spines to SpineTextsOnActivation. A box is
// written only when its text differs, because setText would otherwise move the cursor and drop the
// box's undo history whenever the page is activated.
void TCoverWizard::Wizard2FormActivate()
{
    const TSpineTexts spines =
        SpineTextsOnActivation(m_page1->txtCDTitle->text(), m_page1->txtCDAuthor->text(),
                               m_page2->txtLeftSpine->text(), m_page2->txtRightSpine->text());
    if (spines.left != m_page2->txtLeftSpine->text())
        m_page2->txtLeftSpine->setText(spines.left);
    if (spines.right != m_page2->txtRightSpine->text())
        m_page2->txtRightSpine->setText(spines.right);
}

void TCoverWizard::importTracks(const QStringList &paths)
{
    if (paths.isEmpty())
        return;
    TTrackImportOptions options;
    options.numberTracks = m_page1->chkNumberTracks->isChecked();
    options.appendLengths = m_page1->chkAppendLengths->isChecked();
    // Reads everything first (a track list on a worker): a failure or Cancel leaves every
    // field as it was.
    TTrackImportResult result;
    if (paths.size() == 1 && IsTextTrackList(paths.first())) {
        result.lines = TrackLinesOf(ReadTextTrackList(paths.first()), options);
    } else {
        const std::optional<TTrackImportResult> read = ImportTracksWithNote(m_page1.get(), paths, options);
        if (!read)
            return;
        result = *read;
    }
    m_page1->txtCDTracks->setPlainText(result.lines.join(QLatin1Char('\n')));
    if (m_page1->txtCDTitle->text().isEmpty())
        m_page1->txtCDTitle->setText(result.title);
    if (m_page1->txtCDAuthor->text().isEmpty())
        m_page1->txtCDAuthor->setText(result.author);
}

void TCoverWizard::btnImportFileClick()
{
    const QString file = Dialogs::current().openFileName(m_page1.get(), tr("Import the track list"),
                                                         QString(), TrackImportFileFilterWithText());
    if (!file.isEmpty())
        importTracks({file});
}

void TCoverWizard::btnImportAudioFilesClick()
{
    importTracks(Dialogs::current().openFileNames(m_page1.get(), tr("Import the tracks of audio files"),
                                                  QString(), TrackImportFileFilter()));
}

void TCoverWizard::btnImportFolderClick()
{
    const QString folder = Dialogs::current().openFolder(m_page1.get(), tr("Import the tracks of a folder"),
                                                         QString());
    if (!folder.isEmpty())
        importTracks({folder});
}

TWizardFields TCoverWizard::fields() const
{
    TWizardFields f;
    f.title = m_page1->txtCDTitle->text();
    f.author = m_page1->txtCDAuthor->text();
    f.tracks = m_page1->txtCDTracks->toPlainText();
    // Lines typed after "Number" was ticked are numbered too.
    if (m_page1->chkNumberTracks->isChecked())
        f.tracks = NumberTrackLines(f.tracks, true);
    f.leftSpine = m_page2->txtLeftSpine->text();
    f.rightSpine = m_page2->txtRightSpine->text();
    f.information = m_page2->txtInfo->text();
    f.imageFront = m_page2->txtImageFront->text();
    f.imageInside = m_page2->txtImageInside->text();
    f.imageBack = m_page2->txtImageBack->text();
    f.tracksOnInside = m_page3->chkTitlesInsideCover->isChecked();
    f.tracksOnBack = m_page3->chkTitlesBackCover->isChecked();
    f.infoOnInside = m_page3->chkInfoInsideCOver->isChecked();
    f.infoOnBack = m_page3->chkInfoBackCover->isChecked();
    f.onDiscLabel = m_page3->chkDiscLabel->isChecked();
    return f;
}

// The panel may be the tab's own widget or lie deeper inside it, and isAncestorOf is false for the
// widget itself, hence both tests. Without tabs or panel the current tab stays.
void TCoverWizard::showCover(quint8 cover)
{
    UserTabs *tabs = m_editor.covers().pagCover();
    QWidget *panel = m_editor.covers().PanelOfCoverKind(cover);
    if (!tabs || !panel)
        return;
    for (int i = 0; i < tabs->count(); ++i) {
        QWidget *sheet = tabs->widget(i);
        if (sheet == panel || sheet->isAncestorOf(panel)) {
            tabs->setCurrentIndex(i);
            return;
        }
    }
}

void TCoverWizard::btnFinishClick()
{
    requireOps();
    m_page3->hide();
    setMainEnabled(true);
    m_notPlaced.clear();

    TWizardCoverInputs inputs;
    inputs.fields = fields();
    inputs.styles = *m_ops.styles;
    inputs.inches = m_editor.units().unitIsInches();
    inputs.pixelsPerInch = ScreenMetrics::pixelsPerInch();
    inputs.zoom = m_editor.covers().CoverZoom();
    inputs.disc = ReadDiscSize();
    for (int i = 0; i < TextSlotCount; ++i)
        inputs.textTaken[size_t(i)] = m_editor.elements().TextElement(i) != nullptr;
    for (int i = 0; i < ImageSlotCount; ++i)
        inputs.imageTaken[size_t(i)] = m_editor.elements().ImageElement(i) != nullptr;
    // One unreadable picture must not cost the user the rest of the cover.
    inputs.pictureProblem = [](const QString &fileName) -> QString {
        try {
            TPicture picture(ScreenMetrics::pixelsPerInch());
            picture.LoadFromFile(fileName);
            return {};
        } catch (...) {
            const QString name = QDir::toNativeSeparators(fileName);
            const QString why = CurrentExceptionMessage();
            return why.contains(name) ? why : tr("The picture \"%1\" was not placed: %2").arg(name, why);
        }
    };
    const TWizardCoverSet built = BuildWizardCover(inputs);
    m_state = built.state;
    for (const QString &name : built.notPlaced)
        m_notPlaced << QDir::toNativeSeparators(name);
    m_ops.applyCover(built.document);
    m_ops.selectNone();
    showCover(CoverKind::Front);

    if (!m_notPlaced.isEmpty())
        Dialogs::current().tell(m_main, tr("Mivora Wizard"),
                                tr("The covers have no room left for these %1 texts or "
                                               "pictures, which were not placed:\n%2")
                                    .arg(m_notPlaced.size())
                                    .arg(m_notPlaced.join(QLatin1Char('\n'))),
                                QMessageBox::Warning);
    if (!built.unreadable.isEmpty())
        Dialogs::current().showError(m_main, built.unreadable.join(QLatin1Char('\n')));
}

WizardEditingOps WizardOpsFromEditor(EditorContext &editor, DefaultStyleTable *styles)
{
    WizardEditingOps ops;
    ops.styles = styles;
    ops.applyCover = [&editor](const CoverDocument &coverSet) {
        ApplyCoverSet(editor, coverSet);
        editor.elements().setChanged(true);
    };
    ops.selectNone = [&editor] { editor.selection().SelectNone(); };
    ops.choosePicture = [](QWidget *parent, const QString &folder) {
        PictureRequest request;
        request.caption = QCoreApplication::translate("CoverWizard", "Open a picture");
        request.folder = folder;
        request.filter = WizardPictureFilter();
        request.preview = ScreenPicturePreview();
        return Dialogs::current().openPicture(parent, request);
    };
    return ops;
}

TCoverWizard *CoverWizardOf(EditorContext &editor)
{
    return editor.findChild<TCoverWizard *>(QStringLiteral("CoverWizard"), Qt::FindDirectChildrenOnly);
}

void ConnectWizardCommands(EditorContext &editor, CommandRegistry &commands)
{
    auto start = [&editor](QObject *) {
        TCoverWizard *wizard = CoverWizardOf(editor);
        if (!wizard)
            throw MivoraError(QCoreApplication::translate("CoverWizard", "The cover wizard is not available."));
        wizard->btnWizardClick();
    };
    commands.connect(QStringLiteral("mnuUseMivoraWizard"), start);
}
