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
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include "app/Artwork.h"
#include "app/CommandState.h"
#include "app/CommandTable.h"
#include "app/FileTypes.h"
#include "common/CommandGuard.h"
#include "common/CoverGeometry.h"
#include "common/Dialogs.h"
#include "common/MivoraError.h"
#include "common/Preferences.h"
#include "common/ScreenMetrics.h"
#include "editor/CoverEditing.h"
#include "editor/SelectionEditor.h"
#include "editor/Workspace.h"
#include "elements/VyxHandles.h"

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

// Both page controls tell a change of page the user asked for (tab clicked, keys,
// wheel) from one made in code: only the user's change runs the change handlers, so
// that showing the page of an element being selected or fitted does not deselect it.
class UserTabBar : public QTabBar
{
public:
    using QTabBar::QTabBar;
    bool inUserInput = false;

protected:
    bool event(QEvent *event) override
    {
        const QScopedValueRollback<bool> during(
            inUserInput, inUserInput || event->isInputEvent() || event->type() == QEvent::Shortcut);
        return QTabBar::event(event);
    }
};

class UserTabs : public QTabWidget
{
public:
    explicit UserTabs(QWidget *parent)
        : QTabWidget(parent), m_bar(new UserTabBar(this))
    {
        setTabBar(m_bar);
    }
    bool userChanging() const { return m_inKey || m_bar->inUserInput; }

protected:
    // Ctrl+Tab and Ctrl+Page Up/Down, also when they come up from a control on a page.
    void keyPressEvent(QKeyEvent *event) override
    {
        const QScopedValueRollback<bool> during(m_inKey, true);
        QTabWidget::keyPressEvent(event);
    }

private:
    UserTabBar *m_bar;
    bool m_inKey = false;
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

const char *const SelectionCommands[] = {"btnLeft", "btnCenter", "btnRight", "btnTop",
                                         "btnMiddle", "btnBottom", "mnuAlignment", "mnuDelete",
                                         "mnuBringtofront", "mnuSendtoBack", "mnuAlign"};
const char *const PasteCommands[] = {"btnPaste", "mnuPaste"};
const char *const CutCopyCommands[] = {"btnCopy", "btnCut", "mnuCopy", "mnuCut"};

QString applicationTitle()
{
    return QCoreApplication::applicationName().isEmpty() ? QStringLiteral("Mivora")
                                                         : QCoreApplication::applicationName();
}
} // namespace

TfrmMivora::TfrmMivora(QWidget *parent)
    : QMainWindow(parent),
      m_workspace(new Workspace(this)),
      tmrDisable(new QTimer(this)),
      DragDrop(new QObject(this))
{
    setObjectName(QStringLiteral("frmMivora"));
    DragDrop->setObjectName(QStringLiteral("DragDrop"));
    tmrDisable->setObjectName(QStringLiteral("tmrDisable"));

    // FormCreate
    FirstActivation = true;
    setWindowTitle(applicationTitle());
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

    Workspace &ws = *m_workspace;
    ws.CoverZoom = DefaultCoverZoom;
    SizeAllCoverPanels();
    ws.CurrentFileName.clear();
    ws.UpdatingPanel = false;
    ws.pagEdit->setCurrentIndex(0);
    ws.DocumentChanged = false;
    ws.PrintSettings = TPrintSettings();
    ws.pagCover->setCurrentIndex(0);

    // Handlers of this window.
    CommandTable &c = *m_commands;
    // The text page, selection and stacking connect their own commands.
    const CoverEditing editing = SetUpCoverEditing(ws, m_tabText, m_tabImage, m_spinX, m_spinY, this);
    editing.selection->setLockAction(c.action(QStringLiteral("mnuLockcomponents")));
    editing.selection->setPopupMenu(c.txtMenu);
    ConnectCoverEditingCommands(editing, [&c](const QString &name, std::function<void(QObject *)> handler) {
        c.connectCommand(name, std::move(handler));
    });
    c.connectCommand(QStringLiteral("mnuCm"), [this](QObject *) { mnuCmClick(); });
    c.connectCommand(QStringLiteral("mnuInches"), [this](QObject *) { mnuInchesClick(); });
    c.connectCommand(QStringLiteral("mnuReassociate"), [this](QObject *) { mnuReassociateClick(); });
    c.connectCommand(QStringLiteral("mnuEsci"), [this](QObject *) { mnuEsciClick(); });
    c.connectCommand(QStringLiteral("mnuInformazioni"), [this](QObject *) { mnuInformazioniClick(); });
    c.connectCommand(QStringLiteral("btnHelp"), [this](QObject *) { mnuInformazioniClick(); });
    // The menus that only open submenus are always available.
    for (const char *name : {"mnuPreferences", "mnuMetrics"})
        c.action(QLatin1String(name))->setEnabled(true);

    connect(ws.pagCover, &QTabWidget::currentChanged, this, Guarded(this, [this] {
                if (static_cast<UserTabs *>(m_workspace->pagCover)->userChanging())
                    pagCoverChange();
            }));
    // Watched on the change itself: the tab bar reports a click with any button and off
    // the tabs too, which would deselect without a change of page.
    connect(ws.pagEdit, &QTabWidget::currentChanged, this, Guarded(this, [this] {
                if (static_cast<UserTabs *>(m_workspace->pagEdit)->userChanging())
                    pagEditChanging();
            }));

    setAcceptDrops(true);
    tmrDisable->setInterval(100);
    connect(tmrDisable, &QTimer::timeout, this, Guarded(this, [this] { tmrDisableTimer(); }));
    tmrDisable->start();
}

TfrmMivora::~TfrmMivora() = default;

void TfrmMivora::buildLayout()
{
    Workspace &ws = *m_workspace;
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
    ws.pagEdit = new UserTabs(left);
    ws.pagEdit->setObjectName(QStringLiteral("pagEdit"));
    m_tabText = new QWidget(ws.pagEdit);
    m_tabText->setObjectName(QStringLiteral("tabText"));
    new QVBoxLayout(m_tabText);
    m_tabImage = new QWidget(ws.pagEdit);
    m_tabImage->setObjectName(QStringLiteral("TabImage"));
    new QVBoxLayout(m_tabImage);
    ws.pagEdit->addTab(m_tabText, QStringLiteral("Text"));
    ws.pagEdit->addTab(m_tabImage, QStringLiteral("Image"));
    leftColumn->addWidget(ws.pagEdit, 1);

    auto *pnlPosition = new QWidget(left);
    pnlPosition->setObjectName(QStringLiteral("pnlPosition"));
    auto *positionBox = new QVBoxLayout(pnlPosition);
    positionBox->setContentsMargins(0, 0, 0, 0);
    auto *group = new QGroupBox(QStringLiteral("Position"), pnlPosition);
    group->setObjectName(QStringLiteral("grpPosition"));
    auto *form = new QFormLayout(group);
    const auto spin = [&](const char *name, const QString &label) {
        auto *s = new QDoubleSpinBox(group);
        s->setObjectName(QLatin1String(name));
        s->setRange(-1000.0, 1000.0);
        auto *l = new QLabel(label, group);
        l->setBuddy(s);
        form->addRow(l, s);
        ws.registerLengthSpinBox(s);
        return s;
    };
    m_spinX = spin("SpinX", QStringLiteral("X"));
    m_spinY = spin("SpinY", QStringLiteral("Y"));
    positionBox->addWidget(group);
    leftColumn->addWidget(pnlPosition);
    row->addWidget(left);

    // Right: the cover pages, tabs at the bottom.
    ws.pagCover = new UserTabs(central);
    ws.pagCover->setObjectName(QStringLiteral("pagCover"));
    ws.pagCover->setTabPosition(QTabWidget::South);
    ws.pagCover->setMinimumSize(ppi > 96 ? 445 * ppi / 96 : 445, ppi > 96 ? 382 * ppi / 96 : 382);
    buildCoverTab("TabFrontCover", QStringLiteral("CD Front Cover"),
                                   "ShadowFrontCover", "pnlFrontCover", &ws.pnlFrontCover,
                                   &m_shadowFront);
    QWidget *inside = buildCoverTab("TabInsideCover", QStringLiteral("CD Inside Cover"),
                                    "shadowInsideCover", "pnlInsideCover", &ws.pnlInsideCover,
                                    &m_shadowInside);
    buildCoverTab("tabBackCover", QStringLiteral("CD Back Cover"), "ShadowBackCover",
                  "pnlBackCover", &ws.pnlBackCover, &m_shadowBack);
    row->addWidget(ws.pagCover, 1);
    setCentralWidget(central);

    ws.LineLeft = solidWidget(ws.pnlBackCover, "LineLeft", Qt::black);
    ws.LineRight = solidWidget(ws.pnlBackCover, "LineRight", Qt::black);
    ws.RectSel = new DottedRect(ws.pnlFrontCover);
    ws.RectSel->setObjectName(QStringLiteral("RectSel"));
    ws.RectSel->setAttribute(Qt::WA_TransparentForMouseEvents);
    ws.RectSel->hide();

    // The selection handle waits on the inside cover tab until it is first used.
    ws.SH = new TVyxStretchHandle(inside);
    ws.SH->setObjectName(QStringLiteral("SH"));
    ws.SH->setGridX(1);
    ws.SH->setGridY(1);
    ws.SH->setResizable(false);
    ws.SH->setEnabled(false);
    ws.SH->hide();
    ws.SH->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ws.SH, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        m_commands->txtMenu->popup(m_workspace->SH->mapToGlobal(pos));
    });
}

QWidget *TfrmMivora::buildCoverTab(const char *tabName, const QString &caption,
                                   const char *shadowName, const char *panelName,
                                   QWidget **panel, QWidget **shadow)
{
    auto *tab = new QWidget(m_workspace->pagCover);
    tab->setObjectName(QLatin1String(tabName));
    // A toned sheet, so that the white covers show their edges.
    QPalette pal = tab->palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Window).darker(108));
    tab->setPalette(pal);
    tab->setAutoFillBackground(true);
    *shadow = solidWidget(tab, shadowName, QColor(128, 128, 128));
    *panel = solidWidget(tab, panelName, Qt::white);
    tab->installEventFilter(this);
    m_workspace->pagCover->addTab(tab, caption);
    return tab;
}

bool TfrmMivora::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && watched->parent()
        && m_workspace->pagCover && watched->parent()->parent() == m_workspace->pagCover)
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
    if (dialog)
        m_commands->connectCommand(QStringLiteral("mnuDefaultstyles"),
                                   [this](QObject *) { mnuDefaultstylesClick(); });
}

// --- cover panels ----------------------------------------------------------------------

void TfrmMivora::SizeCoverPanel(QWidget *panel, QWidget *shadow, float widthInches,
                                float heightInches)
{
    const int ppi = ScreenMetrics::pixelsPerInch();
    const float zoom = m_workspace->CoverZoom;
    // Only the page shown is kept at the control's size; all pages share that size.
    const QWidget *shown = m_workspace->pagCover->currentWidget();
    const QSize sheet = (shown ? shown : panel->parentWidget())->size();
    const TCoverPanelPlacement place = ::SizeCoverPanel(ppi, zoom, widthInches, heightInches, sheet);
    shadow->setGeometry(place.shadow);
    panel->setGeometry(place.panel);
    panel->raise();
    if (panel == m_workspace->pnlBackCover) {
        const TCoverDimensions &d = CoverDimensions();
        const TSpineLines lines = SpineLinePositions(ppi, zoom, place.panel.width(),
                                                     d.LeftSpineWidth, d.RightSpineWidth);
        m_workspace->LineLeft->setGeometry(lines.left, 0, 1, place.panel.height());
        m_workspace->LineRight->setGeometry(lines.right, 0, 1, place.panel.height());
    }
}

void TfrmMivora::SizeAllCoverPanels()
{
    const Workspace &ws = *m_workspace;
    if (!ws.pnlFrontCover || !ws.pnlInsideCover || !ws.pnlBackCover || !ws.LineLeft)
        return;
    const TCoverDimensions &d = CoverDimensions();
    SizeCoverPanel(ws.pnlFrontCover, m_shadowFront, d.FrontCoverWidth, d.FrontCoverHeight);
    SizeCoverPanel(ws.pnlInsideCover, m_shadowInside, d.InsideCoverWidth, d.InsideCoverHeight);
    SizeCoverPanel(ws.pnlBackCover, m_shadowBack, d.BackCoverWidth, d.BackCoverHeight);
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
    const QString coverFile = StartupCoverFile(QCoreApplication::arguments());
    if (!coverFile.isEmpty() && m_workspace->openFile)
        RunGuarded(this, [&] { m_workspace->openFile(this, coverFile); });
}

void TfrmMivora::switchUnit(bool inches)
{
    m_workspace->SelectNone();
    m_commands->action(inches ? QStringLiteral("mnuInches") : QStringLiteral("mnuCm"))->setChecked(true);
    m_workspace->setUnitInches(inches);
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
    Workspace &ws = *m_workspace;
    ws.SelectNone();
    const int shown = ws.pagCover->currentIndex();
    if (shown == 0 || shown == 1) {
        // Only the first 31 image slots are looked at, as the stored files expect.
        for (int i = 0; i <= 30; ++i) {
            if (ws.ImageElements[i] && ws.refitFrontInside)
                ws.refitFrontInside(ws.ImageElements[i], ws.ActiveCoverPanel());
        }
    } else if (shown == 2) {
        ws.LineLeft->raise();
        ws.LineRight->raise();
    }
}

void TfrmMivora::pagEditChanging()
{
    if (m_workspace->SH && m_workspace->SH->HasTargets())
        m_workspace->SelectNone();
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
    const Workspace &ws = *m_workspace;
    TCommandStateInput in;
    in.hasTargets = ws.SH && ws.SH->HasTargets();
    const QWidget *focus = QApplication::focusWidget();
    in.textBoxFocused = ws.txtText && focus == ws.txtText;
    in.textBoxSelectionLength = in.textBoxFocused ? selectionLength(ws.txtText) : 0;
    if (const QMimeData *data = QGuiApplication::clipboard()->mimeData()) {
        in.clipboardHasText = data->hasText();
        in.clipboardHasElements = !ws.ElementMimeType.isEmpty() && data->hasFormat(ws.ElementMimeType);
    }
    in.imageTabShown = ws.pagEdit->currentWidget() == m_tabImage;
    in.fitToIndex = ws.cmbFitTo ? ws.cmbFitTo->currentIndex() : 0;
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
    for (const char *name : CutCopyCommands)
        c.setWanted(QLatin1String(name), state.cutCopy);

    Workspace &ws = *m_workspace;
    if (state.lockHandle && ws.SH)
        ws.SH->setLocked(true);
    for (QDoubleSpinBox *spin : {ws.SpinImgWidth, ws.SpinImgHeight}) {
        if (spin && spin->isReadOnly() != state.imageSizeReadOnly)
            spin->setReadOnly(state.imageSizeReadOnly);
    }
}

// --- close, drop -----------------------------------------------------------------------

bool TfrmMivora::FormCloseQuery()
{
    Workspace &ws = *m_workspace;
    if (!ws.DocumentChanged)
        return true;
    const QMessageBox::StandardButton answer = Dialogs::current().ask(
        this, applicationTitle(),
        QStringLiteral("The file has changed, do you want to save it before closing?"),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Question);
    if (answer == QMessageBox::No)
        return true;
    if (answer != QMessageBox::Yes)
        return false;
    // A cancelled Save As dialog keeps the window open: nothing is lost unasked.
    if (!ws.save)
        return false;
    return ws.save(m_commands->action(QStringLiteral("btnSave")));
}

void TfrmMivora::FormClose()
{
    m_workspace->RemoveAllElements();
    if (m_workspace->closing)
        m_workspace->closing();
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
    RunGuarded(this, [&] { DragDropFilesDropped(files); });
}

void TfrmMivora::DragDropFilesDropped(const QStringList &fileNames)
{
    if (fileNames.isEmpty() || !m_workspace->openFile)
        return;
    m_workspace->openFile(DragDrop, fileNames.first());
}
