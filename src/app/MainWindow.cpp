#include "app/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include "app/Artwork.h"
#include "app/ClipboardProbe.h"
#include "app/CommandState.h"
#include "app/CommandTable.h"
#include "app/FileTypes.h"
#include "app/HelpWindow.h"
#include "app/Subsystems.h"
#include "editor/Recovery.h"
#include "ui/CommandGuard.h"
#include "common/CoverGeometry.h"
#include "common/MivoraError.h"
#include "common/Preferences.h"
#include "common/ScreenMetrics.h"
#include "editor/EditorContext.h"
#include "editor/ImagePage.h"
#include "pictures/Picture.h"
#include "editor/UserTabs.h"
#include "editor/WinSpinEdit.h"
#include "elements/VyxHandles.h"
#include "ui/CommandGuard.h"
#include "ui/Dialogs.h"

namespace {
// The dotted rubber band of the front panel.
class DottedRect : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

QWidget *solidWidget(QWidget *parent, const char *name, const QColor &color)
{
    auto *w = new QWidget(parent);
    w->setObjectName(QLatin1String(name));
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, color);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
    return w;
}

int selectionLength(const QWidget *w)
{
    if (auto *line = qobject_cast<const QLineEdit *>(w))
        return int(line->selectedText().size());
    if (auto *edit = qobject_cast<const QTextEdit *>(w))
        return int(edit->textCursor().selectedText().size());
    if (auto *plain = qobject_cast<const QPlainTextEdit *>(w))
        return int(plain->textCursor().selectedText().size());
    return 0;
}

// A dropped file that is a picture rather than a cover: not named as a cover file, and
// a picture by its first bytes or its extension.
bool IsDroppedPicture(const QString &path)
{
    const QString extension = FileNameExtension(path).toLower();
    if (extension == QLatin1String(".mvf") || extension == QLatin1String(".mvt"))
        return false;
    try {
        return PictureKindForFile(path, QImageReader::supportedImageFormats()) != PictureKind::None;
    } catch (const MivoraError &) {
        return false; // unreadable: opening it says why
    }
}

const char *const SelectionCommands[] = {"btnLeft", "btnCenter", "btnRight", "btnTop",
                                         "btnMiddle", "btnBottom", "mnuAlignment", "mnuDelete",
                                         "mnuBringtofront", "mnuSendtoBack", "mnuAlign",
                                         "mnuPopCut", "mnuPopCopy"};
const char *const PasteCommands[] = {"btnPaste", "mnuPaste", "mnuPopPaste"};
const char *const CutCommands[] = {"btnCut", "mnuCut"};
const char *const CopyCommands[] = {"btnCopy", "mnuCopy"};

} // namespace

TfrmMivora::TfrmMivora(QWidget *parent)
    : QMainWindow(parent),
      m_editor(new EditorContext(this)),
      tmrDisable(new QTimer(this)),
      DragDrop(new QObject(this))
{
    setObjectName(QStringLiteral("frmMivora"));
    DragDrop->setObjectName(QStringLiteral("DragDrop"));
    tmrDisable->setObjectName(QStringLiteral("tmrDisable"));

    // FormCreate
    FirstActivation = true;
    setWindowTitle(ApplicationTitle());
    setWindowIcon(ApplicationIcon());
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.25); // 11 pixels at 96 pixels per inch
    setFont(font);
    m_commands = new CommandTable(this);
    buildLayout();

    // The frame is laid out for 96 pixels per inch; at other resolutions it grows with
    // the covers, so that they are never cut off.
    const int ppi = ScreenMetrics::pixelsPerInch();
    const auto scaled = [ppi](int px) { return ppi > 96 ? px * ppi / 96 : px; };
    resize(scaled(640), scaled(460));
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));

    EditorContext &ed = *m_editor;
    ed.covers().setCoverZoom(DefaultCoverZoom);
    SizeAllCoverPanels();
    ed.elements().setCurrentFileName(QString());
    ed.pages().pagEdit()->setCurrentIndex(0);
    ed.elements().setChanged(false);
    ed.printSettings() = TPrintSettings();
    ed.covers().pagCover()->setCurrentIndex(0);

    connectShellCommands(commandRegistry());
    ConnectSubsystemCommands(ed, commandRegistry(), this);
    // The menus that only open submenus are always available.
    for (const char *name : {"mnuPreferences", "mnuMetrics"})
        m_commands->action(QLatin1String(name))->setEnabled(true);

    // Only a change the user makes on the tabs runs the change handlers.
    connect(&ed.covers(), &CoverView::coverTabChangedByUser, this, Guarded(this, [this] { pagCoverChange(); }));
    connect(&ed.pages(), &PropertyPages::pageChangedByUser, this, Guarded(this, [this] { pagEditChanging(); }));

    setAcceptDrops(true);
    tmrDisable->setInterval(100);
    connect(tmrDisable, &QTimer::timeout, this, Guarded(this, [this] { tmrDisableTimer(); }));
    tmrDisable->start();
}

void TfrmMivora::connectShellCommands(CommandRegistry &c)
{
    c.connect(QStringLiteral("mnuCm"), [this](QObject *) { mnuCmClick(); });
    c.connect(QStringLiteral("mnuInches"), [this](QObject *) { mnuInchesClick(); });
    c.connect(QStringLiteral("mnuReassociate"), [this](QObject *) { mnuReassociateClick(); });
    c.connect(QStringLiteral("mnuEsci"), [this](QObject *) { mnuEsciClick(); });
    c.connect(QStringLiteral("mnuInformazioni"), [this](QObject *) { mnuInformazioniClick(); });
    c.connect(QStringLiteral("mnuContents"), [this](QObject *) { mnuContentsClick(); });
    c.connect(QStringLiteral("mnuKeywordSearch"), [this](QObject *) { mnuKeywordSearchClick(); });
}

HelpWindow *TfrmMivora::helpWindow()
{
    if (!m_help)
        m_help = new HelpWindow(this);
    return m_help;
}

void TfrmMivora::mnuContentsClick()
{
    helpWindow()->showContents();
}

void TfrmMivora::mnuKeywordSearchClick()
{
    helpWindow()->showSearch();
}

CommandRegistry &TfrmMivora::commandRegistry() const
{
    return m_commands->registry();
}

QWidget *TfrmMivora::tabText() const
{
    return m_editor->pages().tabText();
}

QWidget *TfrmMivora::TabImage() const
{
    return m_editor->pages().TabImage();
}

QDoubleSpinBox *TfrmMivora::SpinX() const
{
    return m_editor->pages().SpinX();
}

QDoubleSpinBox *TfrmMivora::SpinY() const
{
    return m_editor->pages().SpinY();
}

TfrmMivora::~TfrmMivora() = default;

void TfrmMivora::buildLayout()
{
    EditorContext &ed = *m_editor;
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("pnlClient"));
    auto *row = new QHBoxLayout(central);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(4);

    // Left: the property pages and the position group.
    const int ppi = ScreenMetrics::pixelsPerInch();
    auto *left = new QWidget(central);
    left->setObjectName(QStringLiteral("pnlLeft"));
    left->setFixedWidth(ppi > 96 ? 184 * ppi / 96 : 184);
    auto *leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    auto *pagEdit = new UserTabs(left);
    pagEdit->setObjectName(QStringLiteral("pagEdit"));
    auto *tabText = new QWidget(pagEdit);
    tabText->setObjectName(QStringLiteral("tabText"));
    new QVBoxLayout(tabText);
    auto *tabImage = new QWidget(pagEdit);
    tabImage->setObjectName(QStringLiteral("TabImage"));
    new QVBoxLayout(tabImage);
    pagEdit->addTab(tabText, tr("Text"));
    pagEdit->addTab(tabImage, tr("Image"));
    leftColumn->addWidget(pagEdit, 1);

    auto *pnlPosition = new QWidget(left);
    pnlPosition->setObjectName(QStringLiteral("pnlPosition"));
    auto *positionBox = new QVBoxLayout(pnlPosition);
    positionBox->setContentsMargins(0, 0, 0, 0);
    auto *group = new QGroupBox(tr("Position"), pnlPosition);
    group->setObjectName(QStringLiteral("grpPosition"));
    auto *form = new QFormLayout(group);
    const auto spin = [&](const char *name, const QString &label) {
        auto *s = new TWinSpinEdit(group);
        s->setObjectName(QLatin1String(name));
        s->setRange(-1000.0, 1000.0);
        auto *l = new QLabel(label, group);
        l->setBuddy(s);
        form->addRow(l, s);
        ed.units().registerLengthSpinBox(s);
        return s;
    };
    QDoubleSpinBox *spinX = spin("SpinX", QStringLiteral("X"));
    TWinSpinEdit *spinY = spin("SpinY", QStringLiteral("Y"));
    spinY->setStepsDown(true); // its up arrow moves an element up the cover
    positionBox->addWidget(group);
    leftColumn->addWidget(pnlPosition);
    row->addWidget(left);
    ed.pages().attach(pagEdit, tabText, tabImage, spinX, spinY);

    // Right: the cover pages, tabs at the bottom.
    auto *pagCover = new UserTabs(central);
    pagCover->setObjectName(QStringLiteral("pagCover"));
    pagCover->setTabPosition(QTabWidget::South);
    pagCover->setMinimumSize(ppi > 96 ? 445 * ppi / 96 : 445, ppi > 96 ? 382 * ppi / 96 : 382);
    QWidget *front = nullptr, *insidePanel = nullptr, *back = nullptr;
    buildCoverTab("TabFrontCover", tr("CD Front Cover"), "ShadowFrontCover",
                  "pnlFrontCover", &front, &m_shadowFront, pagCover);
    QWidget *inside = buildCoverTab("TabInsideCover", tr("CD Inside Cover"),
                                    "shadowInsideCover", "pnlInsideCover", &insidePanel,
                                    &m_shadowInside, pagCover);
    buildCoverTab("tabBackCover", tr("CD Back Cover"), "ShadowBackCover",
                  "pnlBackCover", &back, &m_shadowBack, pagCover);
    row->addWidget(pagCover, 1);
    setCentralWidget(central);

    QWidget *lineLeft = solidWidget(back, "LineLeft", Qt::black);
    QWidget *lineRight = solidWidget(back, "LineRight", Qt::black);
    ed.covers().attach(pagCover, front, insidePanel, back, lineLeft, lineRight);
    auto *rectSel = new DottedRect(front);
    rectSel->setObjectName(QStringLiteral("RectSel"));
    rectSel->setAttribute(Qt::WA_TransparentForMouseEvents);
    rectSel->hide();

    // The selection handle waits on the inside cover tab until it is first used.
    auto *sh = new TVyxStretchHandle(inside);
    sh->setObjectName(QStringLiteral("SH"));
    sh->setGridX(1);
    sh->setGridY(1);
    sh->setResizable(false);
    sh->setEnabled(false);
    sh->hide();
    sh->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(sh, &QWidget::customContextMenuRequested, this, [this, sh](const QPoint &pos) {
        m_commands->txtMenu->popup(sh->mapToGlobal(pos));
    });
    ed.selection().attach(sh, rectSel);
}

QWidget *TfrmMivora::buildCoverTab(const char *tabName, const QString &caption,
                                   const char *shadowName, const char *panelName,
                                   QWidget **panel, QWidget **shadow, QTabWidget *pagCover)
{
    auto *tab = new QWidget(pagCover);
    tab->setObjectName(QLatin1String(tabName));
    // A toned sheet, so that the white covers show their edges.
    QPalette pal = tab->palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Window).darker(108));
    tab->setPalette(pal);
    tab->setAutoFillBackground(true);
    *shadow = solidWidget(tab, shadowName, QColor(128, 128, 128));
    *panel = solidWidget(tab, panelName, Qt::white);
    tab->installEventFilter(this);
    pagCover->addTab(tab, caption);
    return tab;
}

bool TfrmMivora::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && watched->parent()
        && m_editor->covers().pagCover()
        && watched->parent()->parent() == m_editor->covers().pagCover())
        SizeAllCoverPanels();
    return QMainWindow::eventFilter(watched, event);
}

void TfrmMivora::setAboutBox(QWidget *about)
{
    m_about = about;
}

void TfrmMivora::setDefaultStylesWindow(QWidget *dialog)
{
    m_defaultStyles = dialog;
    const QString id = QStringLiteral("mnuDefaultstyles");
    if (dialog && !commandRegistry().isConnected(id))
        commandRegistry().connect(id, [this](QObject *) { mnuDefaultstylesClick(); });
}

// --- cover panels ----------------------------------------------------------------------

void TfrmMivora::SizeCoverPanel(QWidget *panel, QWidget *shadow, float widthInches,
                                float heightInches)
{
    const int ppi = ScreenMetrics::pixelsPerInch();
    const CoverView &covers = m_editor->covers();
    const float zoom = covers.CoverZoom();
    // Only the page shown is kept at the control's size; all pages share that size.
    const QWidget *shown = covers.pagCover()->currentWidget();
    const QSize sheet = (shown ? shown : panel->parentWidget())->size();
    const TCoverPanelPlacement place = ::SizeCoverPanel(ppi, zoom, widthInches, heightInches, sheet);
    shadow->setGeometry(place.shadow);
    panel->setGeometry(place.panel);
    panel->raise();
    if (panel == covers.pnlBackCover()) {
        const TCoverDimensions &d = CoverDimensions();
        const TSpineLines lines = SpineLinePositions(ppi, zoom, place.panel.width(),
                                                     d.LeftSpineWidth, d.RightSpineWidth);
        covers.LineLeft()->setGeometry(lines.left, 0, 1, place.panel.height());
        covers.LineRight()->setGeometry(lines.right, 0, 1, place.panel.height());
    }
}

void TfrmMivora::SizeAllCoverPanels()
{
    const CoverView &c = m_editor->covers();
    if (!c.pagCover() || !c.pnlFrontCover() || !c.pnlInsideCover() || !c.pnlBackCover()
        || !c.LineLeft() || !c.LineRight())
        return;
    const TCoverDimensions &d = CoverDimensions();
    SizeCoverPanel(c.pnlFrontCover(), m_shadowFront, d.FrontCoverWidth, d.FrontCoverHeight);
    SizeCoverPanel(c.pnlInsideCover(), m_shadowInside, d.InsideCoverWidth, d.InsideCoverHeight);
    SizeCoverPanel(c.pnlBackCover(), m_shadowBack, d.BackCoverWidth, d.BackCoverHeight);
}

// --- activation, unit ------------------------------------------------------------------

void TfrmMivora::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && FirstActivation)
        RunGuarded(this, [this] { FormActivate(); });
}

void TfrmMivora::FormActivate()
{
    // The window is activated behind the welcome window too; it starts when enabled.
    if (!FirstActivation || !isEnabled())
        return;
    FirstActivation = false;
    RunGuarded(this, [this] {
        QString unit;
        try {
            unit = ReadPreference(pvDefaultUdm);
        } catch (const MivoraError &) {
            if (!m_settingsUnwritable)
                throw;
        }
        if (unit == QLatin1String("Cm"))
            mnuCmClick();
        else
            mnuInchesClick();
    });
    RunGuarded(this, [this] { OfferRecoveredCovers(*m_editor, this); });
    const QString coverFile = StartupCoverFile(QCoreApplication::arguments());
    if (!coverFile.isEmpty() && m_editor->hasOpenHandler())
        RunGuarded(this, [&] { m_editor->requestOpen(this, coverFile); });
}

void TfrmMivora::switchUnit(bool inches)
{
    m_editor->selection().SelectNone();
    m_commands->action(inches ? QStringLiteral("mnuInches") : QStringLiteral("mnuCm"))->setChecked(true);
    m_editor->units().setUnitInches(inches);
    try {
        WritePreference(pvDefaultUdm, inches ? QStringLiteral("Inches") : QStringLiteral("Cm"));
    } catch (const MivoraError &e) {
        if (!m_settingsUnwritable)
            throw;
        qWarning("%s", qPrintable(e.message()));
    }
}

void TfrmMivora::mnuCmClick()
{
    switchUnit(false);
}

void TfrmMivora::mnuInchesClick()
{
    switchUnit(true);
}

void TfrmMivora::pagCoverChange()
{
    EditorContext &ed = *m_editor;
    ed.selection().SelectNone();
    const int shown = ed.covers().pagCover()->currentIndex();
    if (shown == 0 || shown == 1) {
        ed.RefitFrontInside();
    } else if (shown == 2) {
        ed.covers().LineLeft()->raise();
        ed.covers().LineRight()->raise();
    }
}

void TfrmMivora::pagEditChanging()
{
    if (m_editor->selection().HasSelection())
        m_editor->selection().SelectNone();
}

// --- commands of the shell -------------------------------------------------------------

void TfrmMivora::mnuReassociateClick()
{
    RegisterFileTypes();
}

void TfrmMivora::mnuEsciClick()
{
    // Ends like closing the window: unsaved changes are asked about first.
    close();
}

void TfrmMivora::mnuInformazioniClick()
{
    if (!m_about)
        return;
    m_about->show();
    m_about->raise();
    m_about->activateWindow();
}

void TfrmMivora::mnuDefaultstylesClick()
{
    if (!m_defaultStyles)
        return;
    m_defaultStyles->show();
    m_defaultStyles->raise();
}

// --- command-state timer ---------------------------------------------------------------

TCommandStateInput TfrmMivora::commandStateInput() const
{
    const EditorContext &ed = *m_editor;
    const PropertyPages &pages = ed.pages();
    TCommandStateInput in;
    in.hasTargets = ed.selection().HasSelection();
    const QWidget *focus = QApplication::focusWidget();
    const QWidget *txtText = pages.txtText();
    in.textBoxFocused = txtText && focus == txtText;
    in.textBoxSelectionLength = in.textBoxFocused ? selectionLength(txtText) : 0;
    const QMimeData *data = ClipboardSurelyEmpty() ? nullptr : QGuiApplication::clipboard()->mimeData();
    if (data) {
        const QString elementType = ed.elementMimeType();
        in.clipboardHasText = data->hasText();
        in.clipboardHasElements = !elementType.isEmpty() && data->hasFormat(elementType);
    }
    in.imageTabShown = pages.imageTabShown();
    in.fitToIndex = pages.cmbFitTo() ? pages.cmbFitTo()->currentIndex() : 0;
    return in;
}

void TfrmMivora::tmrDisableTimer()
{
    const TCommandState state = ComputeCommandState(commandStateInput());
    CommandTable &c = *m_commands;
    for (const char *name : SelectionCommands)
        c.setWanted(QLatin1String(name), state.selectionCommands);
    for (const char *name : PasteCommands)
        c.setWanted(QLatin1String(name), state.paste);
    for (const char *name : CutCommands)
        c.setWanted(QLatin1String(name), state.cutCopy);
    for (const char *name : CopyCommands)
        c.setWanted(QLatin1String(name), state.copy);

    EditorContext &ed = *m_editor;
    if (state.lockHandle && ed.selection().SH())
        ed.selection().SH()->setLocked(true);
    for (QDoubleSpinBox *spin : {ed.pages().SpinImgWidth(), ed.pages().SpinImgHeight()}) {
        if (spin && spin->isReadOnly() != state.imageSizeReadOnly)
            spin->setReadOnly(state.imageSizeReadOnly);
    }
}

// --- close, drop -----------------------------------------------------------------------

bool TfrmMivora::FormCloseQuery()
{
    EditorContext &ed = *m_editor;
    // A drag may have ended since the last command.
    ed.elements().CheckChanged();
    if (!ed.elements().isChanged())
        return true;
    const QMessageBox::StandardButton answer = Dialogs::current().ask(
        this, ApplicationTitle(),
        tr("The file has changed, do you want to save it before closing?"),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Question);
    if (answer == QMessageBox::No)
        return true;
    if (answer != QMessageBox::Yes)
        return false;
    // A cancelled Save As dialog keeps the window open: nothing is lost unasked.
    if (!ed.hasSaveHandler())
        return false;
    return ed.requestSave(m_commands->action(QStringLiteral("btnSave")));
}

void TfrmMivora::FormClose()
{
    m_editor->selection().Clear();
    m_editor->elements().RemoveAllElements();
    emit m_editor->closing();
}

void TfrmMivora::closeEvent(QCloseEvent *event)
{
    bool canClose = false;
    // A failing save keeps the window open; the guard has shown why.
    RunGuarded(this, [&] { canClose = FormCloseQuery(); });
    if (!canClose) {
        event->ignore();
        return;
    }
    RunGuarded(this, [this] { FormClose(); });
    tmrDisable->stop();
    event->accept();
    emit formClosed();
}

void TfrmMivora::dragEnterEvent(QDragEnterEvent *event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    for (const QUrl &url : urls) {
        if (url.isLocalFile()) {
            event->acceptProposedAction();
            return;
        }
    }
}

void TfrmMivora::dropEvent(QDropEvent *event)
{
    QStringList files;
    const QList<QUrl> urls = event->mimeData()->urls();
    for (const QUrl &url : urls) {
        if (url.isLocalFile())
            files << url.toLocalFile();
    }
    event->acceptProposedAction();
    // Pictures dropped onto the covers are inserted where they were dropped; any other
    // file is opened as a cover.
    if (!files.isEmpty() && IsDroppedPicture(files.first())) {
        QWidget *panel = m_editor->covers().ActiveCoverPanel();
        ImagePage *images = ImagePage::of(*m_editor);
        if (panel && images) {
            const QPoint at = panel->mapFrom(this, event->position().toPoint());
            for (const QString &file : std::as_const(files)) {
                if (IsDroppedPicture(file))
                    RunGuarded(this, [&] { images->insertPictureAt(file, at); });
            }
            return;
        }
    }
    RunGuarded(this, [&] { DragDropFilesDropped(files); });
}

void TfrmMivora::DragDropFilesDropped(const QStringList &fileNames)
{
    if (fileNames.isEmpty() || !m_editor->hasOpenHandler())
        return;
    m_editor->requestOpen(DragDrop, fileNames.first());
}
