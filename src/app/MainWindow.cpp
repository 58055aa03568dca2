#include "app/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QMouseEvent>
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
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QWheelEvent>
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
#include "common/PreferenceStore.h"
#include "common/ScreenMetrics.h"
#include "common/ViewZoom.h"
#include "editor/EditorContext.h"
#include "editor/ImagePage.h"
#include "pictures/Picture.h"
#include "editor/UserTabs.h"
#include "editor/ViewZoomBinding.h"
#include "editor/CoverRuler.h"
#include "editor/DiscLabelPanel.h"
#include "editor/DragSnapping.h"
#include "editor/WinSpinEdit.h"
#include "elements/StretchHandle.h"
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
        // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle's size.
        // At a width of 50 the rectangle is 49 wide and the edges fall on pixels 0 and 49, both
        // inside the widget.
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
    // Without this a child widget shows its parent's background and the palette colour set above
    // has no effect.
    w->setAutoFillBackground(true);
    return w;
}

// The length of the selected text in the three kinds of Qt text widget. A null pointer fails each
// cast just like another kind of widget, so both give 0.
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

// A cover tab: its sheet scrolls, with room for the rulers along its top and left.
class CoverScrollArea : public QScrollArea
{
public:
    using QScrollArea::QScrollArea;
    void setRulerThickness(int t) { setViewportMargins(t, t, 0, 0); }
};

// Room around a cover larger than its panel, so that its edges can be scrolled to.
constexpr int SheetMargin = 8;

const QString GeometryKey = QStringLiteral("Preferences/Window/Geometry");
const QString MaximizedKey = QStringLiteral("Preferences/Window/Maximized");
const QString ZoomKey = QStringLiteral("Preferences/Window/Zoom");
const QString SnapKey = QStringLiteral("Preferences/Window/SnapToGuides");
const QString RulersKey = QStringLiteral("Preferences/Window/Rulers");
const QString GridKey = QStringLiteral("Preferences/Window/ShowGrid");
const QString SnapGridKey = QStringLiteral("Preferences/Window/SnapToGrid");
// The grid's spacing is kept for each unit, so that either reads round.
const QString GridCmKey = QStringLiteral("Preferences/Window/GridSpacingCm");
const QString GridInchesKey = QStringLiteral("Preferences/Window/GridSpacingInches");
constexpr double DefaultGridCm = 0.5;
constexpr double DefaultGridInches = 0.25;

double storedGridSpacing(bool inches);

void storeSetting(const QString &key, const QString &value)
{
    // The window's state is a convenience: a store that cannot be written loses it only.
    try {
        PreferenceStore::setValue(key, value);
    } catch (const MivoraError &e) {
        qWarning("%s", qPrintable(e.message()));
    }
}

std::optional<QString> readSetting(const QString &key)
{
    try {
        return PreferenceStore::value(key);
    } catch (const MivoraError &) {
        return std::nullopt;
    }
}

double storedGridSpacing(bool inches)
{
    bool ok = false;
    const double value = readSetting(inches ? GridInchesKey : GridCmKey).value_or(QString()).toDouble(&ok);
    return ok && value > 0 ? value : (inches ? DefaultGridInches : DefaultGridCm);
}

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
    setMinimumSize(scaled(640), scaled(460));
    resize(scaled(640), scaled(460));
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));

    EditorContext &ed = *m_editor;
    ed.covers().setCoverZoom(DefaultCoverZoom);
    BindViewZoom(ed);
    connect(&ed.covers(), &CoverView::viewZoomChanged, this, [this] {
        SizeAllCoverPanels();
        showZoom();
        if (m_restoreZoom)
            storeSetting(ZoomKey, QString::number(m_editor->covers().viewZoom(), 'g', 10));
    });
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
    // Mouse moves over every widget of the window reach the pointer read-out.
    qApp->installEventFilter(this);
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
    c.connect(QStringLiteral("mnuZoomIn"), [this](QObject *) { zoomStep(true); });
    c.connect(QStringLiteral("mnuZoomOut"), [this](QObject *) { zoomStep(false); });
    c.connect(QStringLiteral("mnuFitCover"), [this](QObject *) { fitCover(); });
    c.connect(QStringLiteral("mnuActualSize"), [this](QObject *) { actualSize(); });
    QAction *rulers = m_commands->action(QStringLiteral("mnuRulers"));
    m_rulers = readSetting(RulersKey).value_or(QStringLiteral("True")) != QLatin1String("False");
    rulers->setChecked(m_rulers);
    layOutRulers();
    c.connect(QStringLiteral("mnuRulers"), [this, rulers](QObject *) {
        m_rulers = rulers->isChecked();
        storeSetting(RulersKey, m_rulers ? QStringLiteral("True") : QStringLiteral("False"));
        layOutRulers();
    });
    // Snapping is on unless the user turned it off.
    auto *snapping = new DragSnapping(*m_editor);
    QAction *snap = m_commands->action(QStringLiteral("mnuSnapToGuides"));
    snapping->setEnabled(readSetting(SnapKey).value_or(QStringLiteral("True")) != QLatin1String("False"));
    snap->setChecked(snapping->enabled());
    c.connect(QStringLiteral("mnuSnapToGuides"), [snapping, snap](QObject *) {
        snapping->setEnabled(snap->isChecked());
        storeSetting(SnapKey, snap->isChecked() ? QStringLiteral("True") : QStringLiteral("False"));
    });
    // The grid is off until the user turns it on.
    QAction *grid = m_commands->action(QStringLiteral("mnuShowGrid"));
    QAction *snapGrid = m_commands->action(QStringLiteral("mnuSnapToGrid"));
    const auto spacingOfUnit = [this, snapping] {
        const bool inches = m_editor->units().unitIsInches();
        const double value = storedGridSpacing(inches);
        snapping->setGridSpacingInches(inches ? value : value / 2.54);
    };
    spacingOfUnit();
    connect(&m_editor->units(), &UnitSystem::unitChanged, snapping, spacingOfUnit);
    snapping->setGridShown(readSetting(GridKey).value_or(QStringLiteral("False")) == QLatin1String("True"));
    snapping->setSnapToGrid(readSetting(SnapGridKey).value_or(QStringLiteral("False")) == QLatin1String("True"));
    grid->setChecked(snapping->gridShown());
    snapGrid->setChecked(snapping->snapToGrid());
    c.connect(QStringLiteral("mnuShowGrid"), [snapping, grid](QObject *) {
        snapping->setGridShown(grid->isChecked());
        storeSetting(GridKey, grid->isChecked() ? QStringLiteral("True") : QStringLiteral("False"));
    });
    c.connect(QStringLiteral("mnuSnapToGrid"), [snapping, snapGrid](QObject *) {
        snapping->setSnapToGrid(snapGrid->isChecked());
        storeSetting(SnapGridKey, snapGrid->isChecked() ? QStringLiteral("True") : QStringLiteral("False"));
    });
    c.connect(QStringLiteral("mnuGridSpacing"), [this, spacingOfUnit](QObject *) {
        const bool inches = m_editor->units().unitIsInches();
        const std::optional<double> chosen =
            Dialogs::current().number(this, tr("Grid spacing"), tr("Distance between the grid's lines:"),
                                      storedGridSpacing(inches), inches ? 0.01 : 0.05, inches ? 4.0 : 10.0,
                                      inches ? 3 : 2, inches ? tr(" in") : tr(" cm"));
        if (!chosen)
            return;
        storeSetting(inches ? GridInchesKey : GridCmKey, QString::number(*chosen, 'g', 10));
        spacingOfUnit();
    });
    // The CD label's stock: the one whose diameters the preferences hold is checked.
    const std::vector<DiscPreset> &presets = DiscPresets();
    for (std::size_t i = 0; i < presets.size(); ++i) {
        const QString id = QStringLiteral("mnuDiscStock%1").arg(i + 1);
        QAction *stock = m_commands->action(id);
        if (!stock)
            continue;
        stock->setChecked(presets[i].size == ReadDiscSize());
        c.connect(id, [this, size = presets[i].size](QObject *) { setDiscStock(size); });
    }
}

void TfrmMivora::setDiscStock(const DiscSize &size)
{
    WriteDiscSize(size);
    CoverView &covers = m_editor->covers();
    auto *panel = qobject_cast<DiscLabelPanel *>(covers.pnlDiscLabel());
    if (!panel || panel->discSize() == size)
        return;
    panel->setDiscSize(size);
    SizeAllCoverPanels();
    // The label's elements stand where they stood; texts along the ring follow its new
    // centre, and a picture fitted to the label its new size.
    CoverModel &model = m_editor->model();
    for (const SlotRef::Table table : {SlotRef::DiscText, SlotRef::DiscImage})
        for (int slot = 0; slot < SlotRef::capacity(table); ++slot)
            if (const SlotRef ref{table, slot}; model.isFilled(ref))
                emit model.slotChanged(ref);
    if (covers.ActiveCoverPanel() == panel)
        fitCover();
}

// --- view zoom, window state -------------------------------------------------------------

QScrollArea *TfrmMivora::coverScrollArea(int tab) const
{
    return tab >= 0 && tab < CoverTabs ? m_scroll[tab] : m_scroll[0];
}

void TfrmMivora::zoomStep(bool in)
{
    const double zoom = m_editor->covers().viewZoom();
    zoomTo(in ? NextViewZoomStep(zoom) : PreviousViewZoomStep(zoom));
}

void TfrmMivora::zoomTo(double zoom)
{
    const QScrollArea *area = coverScrollArea(m_editor->covers().pagCover()->currentIndex());
    zoomTo(zoom, area ? area->viewport()->rect().center() : QPoint());
}

void TfrmMivora::zoomTo(double zoom, QPoint anchor)
{
    CoverView &covers = m_editor->covers();
    QScrollArea *area = coverScrollArea(covers.pagCover()->currentIndex());
    QWidget *panel = covers.ActiveCoverPanel();
    const double before = covers.viewZoom();
    const QPointF offset(area->horizontalScrollBar()->value(), area->verticalScrollBar()->value());
    const QPointF origin = panel->pos();
    covers.setViewZoom(zoom);
    if (covers.viewZoom() == before)
        return;
    // The point of the cover under the anchor stays under it.
    const QPointF onCover = (offset + QPointF(anchor) - origin) * (covers.viewZoom() / before);
    const QPointF next = QPointF(panel->pos()) + onCover - QPointF(anchor);
    area->horizontalScrollBar()->setValue(qRound(next.x()));
    area->verticalScrollBar()->setValue(qRound(next.y()));
}

void TfrmMivora::fitCover()
{
    CoverView &covers = m_editor->covers();
    const QScrollArea *area = coverScrollArea(covers.pagCover()->currentIndex());
    const TCoverDimensions &d = CoverDimensions();
    const int tab = covers.pagCover()->currentIndex();
    const double label = ReadDiscSize().outerMm / 25.4;
    const QSizeF inches = tab == 3   ? QSizeF(label, label)
                          : tab == 2 ? QSizeF(d.BackCoverWidth, d.BackCoverHeight)
                          : tab == 1 ? QSizeF(d.InsideCoverWidth, d.InsideCoverHeight)
                                     : QSizeF(d.FrontCoverWidth, d.FrontCoverHeight);
    // The room without scroll bars, less the shadow.
    const QSize room = area->maximumViewportSize() - QSize(4, 4 + 15);
    covers.setViewZoom(FitViewZoom(inches, ScreenMetrics::pixelsPerInch(), covers.CoverZoom(), room, SheetMargin));
}

void TfrmMivora::actualSize()
{
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->physicalDotsPerInchY() : 96.0;
    zoomTo(ActualSizeViewZoom(dpi, ScreenMetrics::pixelsPerInch(), m_editor->covers().CoverZoom()));
}

void TfrmMivora::showZoom()
{
    if (m_zoomLabel)
        m_zoomLabel->setText(tr("%1 %").arg(ViewZoomPercent(m_editor->covers().viewZoom())));
}

void TfrmMivora::showPointerPlace(const QPoint &globalPos)
{
    m_lastPointer = globalPos;
    const EditorContext &ed = *m_editor;
    const QWidget *panel = ed.covers().ActiveCoverPanel();
    if (!m_pointerLabel || !panel || !panel->isVisible())
        return;
    const QPoint at = panel->mapFromGlobal(globalPos);
    const int tab = ed.covers().pagCover()->currentIndex();
    if (tab >= 0 && tab < CoverTabs && m_rulerH[tab] && m_scroll[tab]) {
        const QPoint onViewport = panel->mapTo(m_scroll[tab]->viewport(), at);
        const bool inside = panel->rect().contains(at);
        m_rulerH[tab]->setPointer(inside ? onViewport.x() : -1);
        m_rulerV[tab]->setPointer(inside ? onViewport.y() : -1);
    }
    if (!panel->rect().contains(at)) {
        m_pointerLabel->clear();
        return;
    }
    const int ppi = ScreenMetrics::pixelsPerInch();
    const float stored = ed.covers().CoverZoom();
    const double zoom = ed.covers().viewZoom();
    const bool inches = ed.units().unitIsInches();
    m_pointerLabel->setText(tr("X: %1  Y: %2")
                                .arg(StatusLengthText(ViewInchesOfPixel(at.x(), ppi, stored, zoom), inches),
                                     StatusLengthText(ViewInchesOfPixel(at.y(), ppi, stored, zoom), inches)));
}

void TfrmMivora::layOutRulers()
{
    for (int i = 0; i < CoverTabs; ++i) {
        QScrollArea *area = m_scroll[i];
        if (!area || !m_rulerH[i])
            continue;
        const int t = m_rulers ? CoverRuler::Thickness : 0;
        static_cast<CoverScrollArea *>(area)->setRulerThickness(t);
        const QRect vp = area->viewport()->geometry();
        m_rulerH[i]->setGeometry(vp.x(), vp.y() - t, vp.width(), t);
        m_rulerV[i]->setGeometry(vp.x() - t, vp.y(), t, vp.height());
        m_rulerH[i]->setVisible(m_rulers);
        m_rulerV[i]->setVisible(m_rulers);
    }
    updateRulers();
}

void TfrmMivora::updateRulers()
{
    const EditorContext &ed = *m_editor;
    const CoverView &c = ed.covers();
    const double perInch = ScreenMetrics::pixelsPerInch() * double(c.placementZoom());
    const bool inches = ed.units().unitIsInches();
    const QWidget *panels[CoverTabs] = {c.pnlFrontCover(), c.pnlInsideCover(), c.pnlBackCover(), c.pnlDiscLabel()};
    for (int i = 0; i < CoverTabs; ++i) {
        if (!m_scroll[i] || !m_rulerH[i] || !panels[i])
            continue;
        const QPoint origin = panels[i]->mapTo(m_scroll[i]->viewport(), QPoint(0, 0));
        m_rulerH[i]->setScale(origin.x(), perInch, inches);
        m_rulerV[i]->setScale(origin.y(), perInch, inches);
    }
}

void TfrmMivora::showSelectionPlace()
{
    if (!m_selectionLabel)
        return;
    const EditorContext &ed = *m_editor;
    const StretchHandle *sh = ed.selection().SH();
    if (!sh || !sh->HasTargets()) {
        if (!m_selectionLabel->text().isEmpty())
            m_selectionLabel->clear();
        return;
    }
    QRect bounds = sh->TargetAt(0)->geometry();
    for (int i = 1; i < sh->TargetCount(); ++i)
        bounds |= sh->TargetAt(i)->geometry();
    const int ppi = ScreenMetrics::pixelsPerInch();
    const float stored = ed.covers().CoverZoom();
    const double zoom = ed.covers().viewZoom();
    const bool inches = ed.units().unitIsInches();
    const auto length = [&](int px) { return StatusLengthText(ViewInchesOfPixel(px, ppi, stored, zoom), inches); };
    const QString text = tr("Selection: %1, %2  %3 x %4")
                             .arg(length(bounds.x()), length(bounds.y()), length(bounds.width()), length(bounds.height()));
    if (m_selectionLabel->text() != text)
        m_selectionLabel->setText(text);
}

void TfrmMivora::startAtRememberedState()
{
    m_restoreZoom = true;
    const std::optional<QString> geometry = readSetting(GeometryKey);
    if (geometry && restoreGeometry(QByteArray::fromBase64(geometry->toLatin1()))) {
        if (readSetting(MaximizedKey).value_or(QString()) == QLatin1String("True"))
            setWindowState(windowState() | Qt::WindowMaximized);
        return;
    }
    // First start: about three quarters of the screen, centred.
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect room = screen->availableGeometry();
        resize(room.size() * 3 / 4);
        move(room.center() - QPoint(width() / 2, height() / 2));
    }
}

void TfrmMivora::saveWindowState() const
{
    storeSetting(GeometryKey, QString::fromLatin1(saveGeometry().toBase64()));
    storeSetting(MaximizedKey, isMaximized() ? QStringLiteral("True") : QStringLiteral("False"));
    storeSetting(ZoomKey, QString::number(m_editor->covers().viewZoom(), 'g', 10));
}

void TfrmMivora::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    if (!m_restoreZoom)
        return;
    const std::optional<QString> stored = readSetting(ZoomKey);
    bool ok = false;
    const double zoom = stored ? stored->toDouble(&ok) : 0.0;
    // Once laid out: a first start fits the cover, later ones take the last zoom.
    QTimer::singleShot(0, this, [this, ok, zoom] {
        if (ok)
            m_editor->covers().setViewZoom(zoom);
        else
            fitCover();
    });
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
    auto *discPanel = new DiscLabelPanel;
    discPanel->setDiscSize(ReadDiscSize());
    QWidget *disc = nullptr;
    buildCoverTab("tabDiscLabel", tr("CD Label"), "ShadowDiscLabel", "pnlDiscLabel", &disc, &m_shadowDisc,
                  pagCover, discPanel);
    for (int i = 0; i < CoverTabs; ++i) {
        m_scroll[i] = qobject_cast<QScrollArea *>(pagCover->widget(i));
        m_rulerH[i] = new CoverRuler(Qt::Horizontal, m_scroll[i]);
        m_rulerH[i]->setObjectName(QStringLiteral("rulerTop%1").arg(i));
        m_rulerV[i] = new CoverRuler(Qt::Vertical, m_scroll[i]);
        m_rulerV[i]->setObjectName(QStringLiteral("rulerLeft%1").arg(i));
        m_scroll[i]->installEventFilter(this);
        connect(m_scroll[i]->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { updateRulers(); });
        connect(m_scroll[i]->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { updateRulers(); });
    }
    connect(&ed.units(), &UnitSystem::unitChanged, this, [this] { updateRulers(); });
    row->addWidget(pagCover, 1);
    setCentralWidget(central);

    // The pointer's place on the shown cover and the selection's, in the unit.
    m_pointerLabel = new QLabel(this);
    m_pointerLabel->setObjectName(QStringLiteral("lblPointer"));
    m_pointerLabel->setAccessibleName(tr("Pointer position"));
    m_pointerLabel->setToolTip(tr("Pointer position"));
    m_pointerLabel->setMinimumWidth(fontMetrics().horizontalAdvance(
        tr("X: %1  Y: %2").arg(StatusLengthText(10.0, true), StatusLengthText(10.0, true))));
    statusBar()->addPermanentWidget(m_pointerLabel);
    m_selectionLabel = new QLabel(this);
    m_selectionLabel->setObjectName(QStringLiteral("lblSelection"));
    m_selectionLabel->setAccessibleName(tr("Selection position and size"));
    m_selectionLabel->setToolTip(tr("Selection position and size"));
    statusBar()->addPermanentWidget(m_selectionLabel);
    m_zoomLabel = new QLabel(this);
    m_zoomLabel->setObjectName(QStringLiteral("lblZoom"));
    m_zoomLabel->setAccessibleName(tr("Zoom"));
    m_zoomLabel->setToolTip(tr("Zoom"));
    statusBar()->addPermanentWidget(m_zoomLabel);
    showZoom();

    QWidget *lineLeft = solidWidget(back, "LineLeft", Qt::black);
    QWidget *lineRight = solidWidget(back, "LineRight", Qt::black);
    ed.covers().attach(pagCover, front, insidePanel, back, lineLeft, lineRight);
    ed.covers().attachDiscLabel(disc);
    auto *rectSel = new DottedRect(front);
    rectSel->setObjectName(QStringLiteral("RectSel"));
    rectSel->setAttribute(Qt::WA_TransparentForMouseEvents);
    rectSel->hide();

    // The selection handle waits on the inside cover tab until it is first used.
    auto *sh = new StretchHandle(inside);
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
                                   QWidget **panel, QWidget **shadow, QTabWidget *pagCover,
                                   QWidget *ownPanel)
{
    // The tab scrolls its sheet when the cover is larger than the room it has.
    auto *tab = new CoverScrollArea(pagCover);
    tab->setObjectName(QLatin1String(tabName));
    tab->setAccessibleName(caption);
    tab->setFrameShape(QFrame::NoFrame);
    tab->setWidgetResizable(false);
    auto *sheet = new QWidget;
    sheet->setObjectName(QLatin1String(tabName) + QStringLiteral("Sheet"));
    // A toned sheet, so that the white covers show their edges.
    QPalette pal = sheet->palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Window).darker(108));
    sheet->setPalette(pal);
    sheet->setAutoFillBackground(true);
    tab->viewport()->setPalette(pal);
    tab->viewport()->setAutoFillBackground(true);
    *shadow = solidWidget(sheet, shadowName, QColor(128, 128, 128));
    if (ownPanel) {
        ownPanel->setParent(sheet);
        ownPanel->setObjectName(QLatin1String(panelName));
        *panel = ownPanel;
    } else {
        *panel = solidWidget(sheet, panelName, Qt::white);
    }
    tab->setWidget(sheet);
    tab->viewport()->installEventFilter(this);
    // The pointer's place is shown while it moves over the cover.
    sheet->setMouseTracking(true);
    (*panel)->setMouseTracking(true);
    pagCover->addTab(tab, caption);
    return sheet;
}

bool TfrmMivora::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->window() == this)
        showPointerPlace(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
    for (int i = 0; i < CoverTabs; ++i) {
        if (m_scroll[i] && watched == m_scroll[i] && event->type() == QEvent::Resize) {
            QTimer::singleShot(0, this, [this] { layOutRulers(); });
            break;
        }
        if (!m_scroll[i] || watched != m_scroll[i]->viewport())
            continue;
        if (event->type() == QEvent::Resize) {
            SizeAllCoverPanels();
        } else if (event->type() == QEvent::Wheel) {
            auto *wheel = static_cast<QWheelEvent *>(event);
            if (wheel->modifiers() & Qt::ControlModifier) {
                const int delta = wheel->angleDelta().y();
                if (delta != 0) {
                    const QPoint at = wheel->position().toPoint();
                    RunGuarded(this, [&] {
                        const double zoom = m_editor->covers().viewZoom();
                        zoomTo(delta > 0 ? NextViewZoomStep(zoom) : PreviousViewZoomStep(zoom), at);
                    });
                }
                return true;
            }
        }
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TfrmMivora::setAboutBox(QWidget *about)
{
    m_about = about;
}

// Connects the command at the first dialog that is not null; later calls just exchange the
// pointer. The handler reads m_defaultStyles when it runs, so it shows the latest dialog and does
// nothing after a null.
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
    const float zoom = covers.placementZoom();
    // Only the page shown is kept at the control's size; all pages share that size.
    const auto *shown = qobject_cast<const QScrollArea *>(covers.pagCover()->currentWidget());
    const QSize room = shown ? shown->viewport()->size() : panel->parentWidget()->size();
    TCoverPanelPlacement place = ::SizeCoverPanel(ppi, zoom, widthInches, heightInches, room);
    // A cover larger than the room starts a margin from the sheet's edge and scrolls.
    const QPoint shift(std::max(0, SheetMargin - place.panel.left()), std::max(0, SheetMargin - place.panel.top()));
    place.panel.translate(shift);
    place.shadow.translate(shift);
    if (QWidget *sheet = panel->parentWidget())
        sheet->resize(std::max(room.width(), place.shadow.right() + 1 + SheetMargin),
                      std::max(room.height(), place.shadow.bottom() + 1 + SheetMargin));
    shadow->setGeometry(place.shadow);
    panel->setGeometry(place.panel);
    panel->raise();
    if (panel == covers.pnlBackCover()) {
        const TCoverDimensions &d = CoverDimensions();
        const TSpineLines lines = SpineLinePositions(ppi, zoom, place.panel.width(),
                                                     d.LeftSpineWidth, d.RightSpineWidth);
        // The spine lines stay one pixel wide at every zoom.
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
    if (auto *disc = qobject_cast<DiscLabelPanel *>(c.pnlDiscLabel())) {
        const float side = float(disc->discSize().outerMm / 25.4);
        SizeCoverPanel(disc, m_shadowDisc, side, side);
        // A square shadow would show around the round label and through its hole.
        if (m_shadowDisc)
            m_shadowDisc->hide();
    }
    updateRulers();
}

// --- activation, unit ------------------------------------------------------------------

void TfrmMivora::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // This event also arrives when the window loses activation, hence the test of
    // isActiveWindow().
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && FirstActivation)
        RunGuarded(this, [this] { FormActivate(); });
}

void TfrmMivora::FormActivate()
{
    // The window is activated behind the welcome window too; it starts when enabled.
    if (!FirstActivation || !isEnabled())
        return;
    // Cleared before the steps below, because a dialog opened by one of them takes the activation
    // away and gives it back, which would start them a second time.
    FirstActivation = false;
    // Each step has a guard of its own, so a failure in one does not keep the following ones from
    // running.
    RunGuarded(this, [this] {
        QString unit;
        try {
            unit = ReadPreference(pvDefaultUdm);
        } catch (const MivoraError &) {
            // An unreadable preference is accepted when the settings are already known to be
            // unwritable. The unit then stays empty and the test below falls through to inches, as
            // it does for any text other than Cm.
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

// The selection is dropped before the unit changes, and the preference is written last. If that
// write fails, the menu and the editor already use the new unit and keep it. The error is logged
// when the settings are known to be unwritable and otherwise goes on to the caller.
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
    // The front and inside covers are refitted together, whichever of them is shown. On the back
    // cover the spine lines are raised above the other children of the panel, so that these do not
    // hide them. An index of -1, with no page current, does neither.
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
    // show() alone does not bring forward a window that is already open behind another one, so it
    // is raised and activated as well.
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

    showSelectionPlace();
    // Over an element the pointer sends no moves of its own; follow it here too.
    if (isActiveWindow() && QCursor::pos() != m_lastPointer)
        showPointerPlace(QCursor::pos());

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
    // The selection is cleared while its elements still exist, before they are removed. The
    // closing signal comes last, so its receivers find the editor already emptied.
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
    if (m_restoreZoom)
        saveWindowState();
    tmrDisable->stop();
    event->accept();
    emit formClosed();
}

void TfrmMivora::dragEnterEvent(QDragEnterEvent *event)
{
    // One local file among the dragged links is enough. Without any, the drag is not accepted and
    // no drop follows.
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
    // Of several dropped files the first is opened and the others are ignored. The DragDrop object
    // is passed as the sender, where FormActivate passes the window itself.
    if (fileNames.isEmpty() || !m_editor->hasOpenHandler())
        return;
    m_editor->requestOpen(DragDrop, fileNames.first());
}
