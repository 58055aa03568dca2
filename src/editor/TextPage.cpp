#include "editor/TextPage.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "common/Colors.h"
#include "common/ScreenMetrics.h"
#include "common/Units.h"
#include "editor/ElementRecords.h"
#include "ui/CommandGuard.h"
#include "ui/Dialogs.h"
#include "common/MivoraError.h"
#include "editor/SelectionEditor.h"
#include "editor/SelectionOps.h"
#include "editor/StyleButtonGlyphs.h"
#include "editor/TextPanelOps.h"
#include "editor/EditorContext.h"
#include "editor/ModelBinding.h"
#include "elements/FontList.h"
#include "elements/HandleGeometry.h"
#include "elements/StretchHandle.h"
#include "elements/RotatedText.h"
#include "elements/TextLabel.h"

namespace {

const char *const FontSizes[] = {"4",  "5",  "6",  "7",  "8",  "9",  "10", "11", "12", "14",
                                 "16", "18", "20", "22", "24", "26", "28", "36", "48", "72"};


QToolButton *styleButton(QWidget *parent, const char *name, const QString &hint, const QIcon &icon)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    b->setCheckable(true);
    b->setAutoRaise(true);
    b->setIcon(icon);
    b->setIconSize(QSize(16, 16));
    return b;
}
} // namespace

// --- swatch ------------------------------------------------------------------------

TColorSwatch::TColorSwatch(QWidget *parent)
    : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    setMinimumSize(20, 18);
    setCursor(Qt::PointingHandCursor);
}

// Emits nothing, unlike the edit controls: after a colour is set by code, the caller must call
// RepaintElement itself if the selection is to take it.
void TColorSwatch::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void TColorSwatch::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter p(this);
    const QRect inner = contentsRect().adjusted(2, 2, -2, -2);
    p.fillRect(inner, m_color);
    p.setPen(palette().color(QPalette::Dark));
    // drawRect with a one-pixel pen covers one pixel more than the rectangle's width and height,
    // hence the -1 to keep the line within the filled area.
    p.drawRect(inner.adjusted(0, 0, -1, -1));
}

void TColorSwatch::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() == Qt::LeftButton)
        emit OnMouseDown();
}

// --- the page ----------------------------------------------------------------------

TextPage::TextPage(EditorContext &context, QObject *parent)
    : QObject(parent), tabText(context.pages().tabText()), SpinX(context.pages().SpinX()),
      SpinY(context.pages().SpinY()), m_ctx(context)
{
    buildControls();
    m_ctx.pages().setTextControls(txtText);
    // The place boxes are one-line boxes too: Ctrl+V there pastes copied elements.
    for (QDoubleSpinBox *box : {SpinX, SpinY})
        if (box)
            box->installEventFilter(this);
}

TextPage::~TextPage() = default;

TextPage *TextPage::of(EditorContext &editor)
{
    return editor.findChild<TextPage *>(QString(), Qt::FindDirectChildrenOnly);
}

// Handlers run inside this wrapper because some of them throw: ParseFontSize refuses a bad size
// and AddTextElement a full table, both with a MivoraError.
void TextPage::guarded(const std::function<void()> &handler)
{
    RunGuarded(tabText, handler);
}

void TextPage::buildControls()
{
    QWidget *p = tabText;
    auto *column = qobject_cast<QVBoxLayout *>(p->layout());
    if (!column)
        column = new QVBoxLayout(p);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(3);

    auto *lblText = new QLabel(tr("Text:"), p);
    txtText = new QLineEdit(p);
    txtText->setObjectName(QStringLiteral("txtText"));
    txtText->setToolTip(tr("Insert here the text"));
    lblText->setBuddy(txtText);
    txtText->installEventFilter(this);
    column->addWidget(lblText);
    column->addWidget(txtText);

    cmbFontName = new TTextFontPicker(p);
    cmbFontName->setObjectName(QStringLiteral("cmbFontName"));
    cmbFontName->setToolTip(tr("Select another font"));
    column->addWidget(cmbFontName);

    auto *sizeRow = new QHBoxLayout;
    cmbFontSize = new QComboBox(p);
    cmbFontSize->setObjectName(QStringLiteral("cmbFontSize"));
    cmbFontSize->setToolTip(tr("Font size"));
    cmbFontSize->setEditable(true);
    cmbFontSize->setInsertPolicy(QComboBox::NoInsert);
    for (const char *size : FontSizes)
        cmbFontSize->addItem(QLatin1String(size));
    sizeRow->addWidget(cmbFontSize, 1);
    shColor = new TColorSwatch(p);
    shColor->setObjectName(QStringLiteral("shColor"));
    shColor->setToolTip(tr("Font Color"));
    sizeRow->addWidget(shColor);
    column->addLayout(sizeRow);

    auto *styleRow = new QHBoxLayout;
    btnBold = styleButton(p, "btnBold", tr("Bold"),
                          StyleButtonGlyph(StyleButton::Bold));
    btnItalic = styleButton(p, "btnItalic", tr("Italic"),
                            StyleButtonGlyph(StyleButton::Italic));
    btnUnderline = styleButton(p, "btnUnderline", tr("Underline"),
                               StyleButtonGlyph(StyleButton::Underline));
    btnStrikeout = styleButton(p, "btnStrikeout", tr("Strikeout"),
                               StyleButtonGlyph(StyleButton::Strikeout));
    for (QToolButton *b : {btnBold, btnItalic, btnUnderline, btnStrikeout})
        styleRow->addWidget(b);
    styleRow->addStretch(1);
    column->addLayout(styleRow);

    column->addWidget(new QLabel(tr("Angle:"), p));
    auto *angleGrid = new QGridLayout;
    grpAngle = new QButtonGroup(p);
    grpAngle->setObjectName(QStringLiteral("grpAngle"));
    grpAngle->setExclusive(true);
    const char *const names[] = {"rb0", "rb90", "rb180", "rb270"};
    const QString captions[] = {QStringLiteral("0°"), QStringLiteral("90°"),
                                QStringLiteral("180°"), QStringLiteral("270°")};
    for (int i = 0; i < AngleButtonCount; ++i) {
        rbAngle[i] = new QRadioButton(captions[i], p);
        rbAngle[i]->setObjectName(QLatin1String(names[i]));
        grpAngle->addButton(rbAngle[i], i);
        angleGrid->addWidget(rbAngle[i], i / 2, i % 2);
    }
    column->addLayout(angleGrid);

    column->addWidget(new QLabel(tr("Background:"), p));
    auto *backRow = new QHBoxLayout;
    chkTransparent = new QCheckBox(tr("Transparent"), p);
    chkTransparent->setObjectName(QStringLiteral("chkTransparent"));
    backRow->addWidget(chkTransparent, 1);
    shBackColor = new TColorSwatch(p);
    shBackColor->setObjectName(QStringLiteral("shBackColor"));
    shBackColor->setToolTip(tr("Color of the text background"));
    shBackColor->setColor(Qt::white);
    backRow->addWidget(shBackColor);
    column->addLayout(backRow);

    ringControls = new QWidget(p);
    ringControls->setObjectName(QStringLiteral("ringControls"));
    auto *ringGrid = new QGridLayout(ringControls);
    ringGrid->setContentsMargins(0, 0, 0, 0);
    chkRing = new QCheckBox(tr("Follow the ring"), ringControls);
    chkRing->setObjectName(QStringLiteral("chkRing"));
    ringGrid->addWidget(chkRing, 0, 0, 1, 2);
    cmbRingSide = new QComboBox(ringControls);
    cmbRingSide->setObjectName(QStringLiteral("cmbRingSide"));
    cmbRingSide->addItems({tr("Along the top"), tr("Along the bottom")});
    cmbRingSide->setAccessibleName(tr("Side of the ring"));
    ringGrid->addWidget(cmbRingSide, 1, 0, 1, 2);
    auto *lblRadius = new QLabel(tr("Radius:"), ringControls);
    SpinRingRadius = new QDoubleSpinBox(ringControls);
    SpinRingRadius->setObjectName(QStringLiteral("SpinRingRadius"));
    SpinRingRadius->setAccessibleName(tr("Radius"));
    SpinRingRadius->setRange(1, 100);
    SpinRingRadius->setDecimals(1);
    SpinRingRadius->setSuffix(tr(" mm"));
    lblRadius->setBuddy(SpinRingRadius);
    ringGrid->addWidget(lblRadius, 2, 0);
    ringGrid->addWidget(SpinRingRadius, 2, 1);
    chkRingCentred = new QCheckBox(tr("Centred"), ringControls);
    chkRingCentred->setObjectName(QStringLiteral("chkRingCentred"));
    ringGrid->addWidget(chkRingCentred, 3, 0, 1, 2);
    auto *lblStart = new QLabel(tr("Start angle:"), ringControls);
    SpinRingStart = new QDoubleSpinBox(ringControls);
    SpinRingStart->setObjectName(QStringLiteral("SpinRingStart"));
    SpinRingStart->setAccessibleName(tr("Start angle"));
    SpinRingStart->setRange(-360, 360);
    SpinRingStart->setDecimals(1);
    SpinRingStart->setSuffix(QStringLiteral("\u00b0"));
    lblStart->setBuddy(SpinRingStart);
    ringGrid->addWidget(lblStart, 4, 0);
    ringGrid->addWidget(SpinRingStart, 4, 1);
    column->addWidget(ringControls);
    ringControls->hide();

    auto *lblStyle = new QLabel(tr("Style:"), p);
    cmbStyle = new QComboBox(p);
    cmbStyle->setObjectName(QStringLiteral("cmbStyle"));
    lblStyle->setBuddy(cmbStyle);
    column->addWidget(lblStyle);
    column->addWidget(cmbStyle);
    column->addStretch(1);

    // --- handlers ---
    connect(txtText, &QLineEdit::textChanged, this, [this] { guarded([this] { txtTextChange(); }); });
    connect(cmbFontName, &FontComboBox::OnClick, this,
            [this] { guarded([this] { RepaintElement(cmbFontName); }); });
    // While a size is being typed, half-typed text (empty, "4x") is not applied and not
    // reported at every keystroke; it is reported once the box is left or Enter pressed.
    const auto sizeIsUsable = [this] {
        try {
            ParseFontSize(cmbFontSize->currentText());
            return true;
        } catch (const MivoraError &) {
            return false;
        }
    };
    connect(cmbFontSize, &QComboBox::currentTextChanged, this, [this, sizeIsUsable] {
        if (cmbFontSize->lineEdit() && cmbFontSize->lineEdit()->hasFocus() && !sizeIsUsable())
            return;
        guarded([this] { RepaintElement(cmbFontSize); });
    });
    // Enter in the box may end the editing twice (the box and the list each tell it):
    // one message for one bad size.
    connect(cmbFontSize->lineEdit(), &QLineEdit::editingFinished, this, [this, sizeIsUsable] {
        const QString text = cmbFontSize->currentText();
        if (sizeIsUsable() || text == m_reportedSize)
            return;
        m_reportedSize = text;
        guarded([this] { RepaintElement(cmbFontSize); });
    });
    connect(cmbFontSize, &QComboBox::currentTextChanged, this, [this] { m_reportedSize.clear(); });
    for (QToolButton *b : {btnBold, btnItalic, btnUnderline, btnStrikeout})
        connect(b, &QToolButton::clicked, this, [this, b] { guarded([this, b] { RepaintElement(b); }); });
    for (QRadioButton *rb : rbAngle) {
        connect(rb, &QRadioButton::toggled, this, [this, rb](bool on) {
            if (on)
                guarded([this, rb] { RepaintElement(rb); });
        });
    }
    connect(chkTransparent, &QCheckBox::toggled, this,
            [this] { guarded([this] { RepaintElement(chkTransparent); }); });
    connect(shColor, &TColorSwatch::OnMouseDown, this, [this] { guarded([this] { shColorMouseDown(); }); });
    connect(shBackColor, &TColorSwatch::OnMouseDown, this,
            [this] { guarded([this] { shBackColorMouseDown(); }); });
    connect(cmbStyle, &QComboBox::activated, this, [this] { guarded([this] { cmbStyleClick(); }); });
    const auto ring = [this] { guarded([this] { ringControlChanged(); }); };
    connect(chkRing, &QCheckBox::toggled, this, ring);
    connect(cmbRingSide, &QComboBox::currentIndexChanged, this, ring);
    connect(SpinRingRadius, &QDoubleSpinBox::valueChanged, this, ring);
    connect(chkRingCentred, &QCheckBox::toggled, this, ring);
    connect(SpinRingStart, &QDoubleSpinBox::valueChanged, this, ring);
}

void TextPage::ShowRingInfos(TextLabel *element)
{
    const SlotRef ref = element ? m_ctx.elements().RefOf(element) : SlotRef{};
    const bool onLabel = ref.table == SlotRef::DiscText && m_ctx.model().isFilled(ref);
    ringControls->setVisible(onLabel);
    if (!onLabel)
        return;
    const ElementStore::UpdatingPanel quiet(m_ctx.elements());
    const RingPath ring = m_ctx.model().discText(ref.slot).ring;
    const bool follows = ring.side != RingSide::Straight;
    chkRing->setChecked(follows);
    cmbRingSide->setCurrentIndex(ring.side == RingSide::Bottom ? 1 : 0);
    SpinRingRadius->setValue(ring.radiusMm);
    chkRingCentred->setChecked(ring.centred);
    SpinRingStart->setValue(ring.startAngle);
    for (QWidget *w : {static_cast<QWidget *>(cmbRingSide), static_cast<QWidget *>(SpinRingRadius),
                       static_cast<QWidget *>(chkRingCentred)})
        w->setEnabled(follows);
    SpinRingStart->setEnabled(follows && !ring.centred);
}

void TextPage::ringControlChanged()
{
    if (m_ctx.elements().isUpdatingPanel() || !selected())
        return;
    const RingSide side = !chkRing->isChecked()              ? RingSide::Straight
                          : cmbRingSide->currentIndex() == 1 ? RingSide::Bottom
                                                             : RingSide::Top;
    const float radius = float(SpinRingRadius->value());
    const bool centred = chkRingCentred->isChecked();
    const float start = float(SpinRingStart->value());
    TextLabel *first = nullptr;
    for (QWidget *w : m_ctx.selection().SelectedElements()) {
        auto *text = qobject_cast<TextLabel *>(w);
        if (!text)
            continue;
        const bool written = EditRingInModel(m_ctx, text, [&](RingPath &r) {
            r.side = side;
            r.radiusMm = radius;
            r.centred = centred;
            r.startAngle = start;
        });
        if (written && !first)
            first = text;
    }
    if (!first)
        return;
    markChanged();
    refitHandle();
    ShowRingInfos(first);
}

bool TextPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride
        && (watched == txtText || watched == SpinX || watched == SpinY)) {
        // With copied elements on the clipboard, Ctrl+V is the Paste command even here:
        // the box would otherwise take only their words (and the text box make a new
        // text of them).
        const QString type = m_ctx.elementMimeType();
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        if (static_cast<QKeyEvent *>(event)->matches(QKeySequence::Paste) && !type.isEmpty() && data
            && data->hasFormat(type)) {
            event->ignore();
            return true;
        }
        // Ctrl+A in the empty text box (after Enter ended a text) selects the cover's
        // elements: the box has nothing to select.
        if (watched == txtText && static_cast<QKeyEvent *>(event)->matches(QKeySequence::SelectAll)
            && txtText->text().isEmpty()) {
            event->ignore();
            return true;
        }
        // Ctrl+C with nothing marked in the text box copies the selected text element.
        if (watched == txtText && static_cast<QKeyEvent *>(event)->matches(QKeySequence::Copy)
            && !txtText->hasSelectedText() && selected()) {
            event->ignore();
            return true;
        }
    }
    if (watched == txtText && event->type() == QEvent::ContextMenu) {
        showTextMenu(static_cast<QContextMenuEvent *>(event)->globalPos());
        return true;
    }
    if (watched == txtText) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (txtTextKeyPress(key))
                return true; // the one-line box neither beeps nor inserts Enter
        } else if (event->type() == QEvent::KeyRelease) {
            auto *keyEvent = static_cast<QKeyEvent *>(event);
            if (!keyEvent->isAutoRepeat()) {
                const int key = keyEvent->key();
                guarded([this, key] { txtTextKeyUp(key); });
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

// The caller owns the returned menu. showTextMenu frees it through WA_DeleteOnClose, because popup
// returns while the menu is still open.
QMenu *TextPage::textMenu()
{
    // The box's own Undo and Redo would make or remove elements behind the cover's
    // history: the menu offers the window's commands in their place.
    QMenu *menu = txtText->createStandardContextMenu();
    QWidget *window = txtText->window();
    // The box's items are known by their captions (they carry no names).
    const struct
    {
        QString own;
        const char *command;
    } swaps[] = {{QLineEdit::tr("&Undo"), "mnuUndo"}, {QLineEdit::tr("&Redo"), "mnuRedo"}};
    for (const auto &swap : swaps) {
        const QList<QAction *> items = menu->actions();
        const auto own = std::find_if(items.cbegin(), items.cend(), [&swap](const QAction *a) {
            // Qt may append the shortcut to the caption after a tab, as in Undo followed by
            // Ctrl+Z, so the part before the tab decides.
            return a->text() == swap.own || a->text().startsWith(swap.own + u'\t');
        });
        if (own == items.cend())
            continue;
        // The window's command takes the place of the box's item; where the window has none, the
        // item is removed all the same.
        if (auto *command = window->findChild<QAction *>(QLatin1String(swap.command)))
            menu->insertAction(*own, command);
        menu->removeAction(*own);
    }
    // Without its Undo and Redo the menu may start with their separator.
    const QList<QAction *> items = menu->actions();
    if (!items.isEmpty() && items.first()->isSeparator())
        menu->removeAction(items.first());
    return menu;
}

void TextPage::showTextMenu(const QPoint &at)
{
    QMenu *menu = textMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(at);
}

void TextPage::LoadStyles()
{
    LoadStyleTable(m_styles, *cmbStyle);
}

// Sets values for a new text under UpdatingPanel; they stay in place when no style is found, since
// cmbStyleClick then returns without touching them.
void TextPage::SetStartValues()
{
    {
        const ElementStore::UpdatingPanel quiet(m_ctx.elements());
        cmbFontName->showFontName(QStringLiteral("Arial"));
        cmbFontSize->setCurrentText(QStringLiteral("12"));
        rbAngle[0]->setChecked(true);
        btnBold->setChecked(true);
        shColor->setColor(Qt::black);
        chkTransparent->setChecked(true);
        shBackColor->setColor(Qt::white);
        if (cmbStyle->count() > 0)
            cmbStyle->setCurrentIndex(0);
    }
    // The first default style, as if the user had picked it.
    cmbStyleClick();
}

bool TextPage::selected() const
{
    return m_ctx.selection().SH() && m_ctx.selection().SH()->HasTargets();
}

void TextPage::markChanged()
{
    m_ctx.elements().setChanged(true);
}

QWidget *TextPage::ActiveCoverPanel() const
{
    return m_ctx.covers().ActiveCoverPanel();
}

int TextPage::CheckedAngle() const
{
    // checkedId is -1 with no button checked, which counts as the first button.
    const int id = grpAngle->checkedId();
    return AngleOfButton(id < 0 ? 0 : id);
}

// --- making texts ------------------------------------------------------------------

void TextPage::btnInsertTextClick()
{
    if (selected() && m_selection)
        m_selection->pnlFrontCoverClick();
    if (auto *tabs = m_ctx.pages().pagEdit(); tabs && tabs->currentWidget() != tabText)
        tabs->setCurrentWidget(tabText);
    if (txtText->text().isEmpty()) {
        txtText->setFocus(Qt::OtherFocusReason);
        return;
    }
    AddTextRecord(NewTextRecord());
    markChanged();
}

void TextPage::insertTextCommand()
{
    btnInsertTextClick();
    // Until a text is made, a click on an empty place of the cover places it.
    m_placing = !selected();
}

bool TextPage::placeInsertedText(const QPoint &panelPixels)
{
    if (!m_placing || selected())
        return false;
    // The text typed next is made there.
    const int ppi = ScreenMetrics::pixelsPerInch();
    const float zoom = m_ctx.covers().placementZoom();
    showPlaceInches(ScreenPixelsToInches(panelPixels.x(), ppi, zoom), ScreenPixelsToInches(panelPixels.y(), ppi, zoom));
    txtText->setFocus(Qt::OtherFocusReason);
    return true;
}

void TextPage::showPlaceInches(float xInches, float yInches)
{
    const bool cm = m_ctx.units().unitIsCm();
    SpinX->setValue(cm ? xInches * 2.54f : xInches);
    SpinY->setValue(cm ? yInches * 2.54f : yInches);
}

void TextPage::txtTextChange()
{
    if (m_ctx.elements().isUpdatingPanel())
        return;
    StretchHandle *sh = m_ctx.selection().SH();
    if (sh && sh->TargetCount() == 1) {
        RepaintElement(txtText);
        // An empty box deleted the element; otherwise the handle takes its new size.
        if (sh->HasTargets()) {
            QWidget *first = sh->TargetAt(0);
            const bool locked = sh->Locked();
            m_ctx.selection().Clear();
            m_ctx.selection().Add(first);
            sh->setLocked(locked);
        }
        txtText->setFocus(Qt::OtherFocusReason);
    } else {
        btnInsertTextClick();
        txtText->setFocus(Qt::OtherFocusReason);
    }
    if (selected()) {
        if (QWidget *panel = sh->parentWidget())
            panel->update();
        sh->TargetAt(0)->update();
        sh->update();
    }
}

bool TextPage::txtTextKeyPress(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

void TextPage::txtTextKeyUp(int key)
{
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && selected() && m_selection) {
        // The next text goes one line under the one ended (its height below, same X),
        // so that texts typed line by line make a list.
        StretchHandle *sh = m_ctx.selection().SH();
        auto *ended = sh->TargetCount() == 1 ? qobject_cast<TextLabel *>(sh->TargetAt(0)) : nullptr;
        const bool cm = m_ctx.units().unitIsCm();
        float x = 0, y = 0;
        if (ended) {
            const float below = ScreenPixelsToInches(ended->height(), ScreenMetrics::pixelsPerInch(), ended->placementZoom());
            x = cm ? ended->XPosCm() : ended->XPosInches();
            y = cm ? ended->YPosCm() + below * 2.54f : ended->YPosInches() + below;
        }
        m_selection->pnlFrontCoverClick();
        if (ended) {
            SpinX->setValue(x);
            SpinY->setValue(y);
        }
    }
}

TextSlotRecord TextPage::NewTextRecord() const
{
    // Checked before anything is made: a bad size adds no text.
    const int size = ParseFontSize(cmbFontSize->currentText());
    const float zoom = m_ctx.covers().CoverZoom();
    TextSlotRecord r;
    r.Text = txtText->text();
    r.FontName = cmbFontName->FontName().isEmpty() ? QStringLiteral("Arial") : cmbFontName->FontName();
    r.FontStyle = quint8((btnBold->isChecked() ? 1 : 0) | (btnItalic->isChecked() ? 2 : 0)
                         | (btnUnderline->isChecked() ? 4 : 0) | (btnStrikeout->isChecked() ? 8 : 0));
    r.RealFontSize = size;
    r.FontSize = ScreenFontSize(size, zoom);
    r.FontColor = QColorToColor(shColor->Color());
    r.BackColor = QColorToColor(shBackColor->Color());
    r.Transparent = chkTransparent->isChecked();
    r.Angle = CheckedAngle();
    r.Cover = CoverOfPanel(m_ctx.covers(), ActiveCoverPanel());
    r.zoom = zoom;
    // The boxes' unit is kept as typed, the other derived from it.
    const float x = float(SpinX->value()), y = float(SpinY->value());
    if (m_ctx.units().unitIsCm()) {
        r.XPosCm = x;
        r.YPosCm = y;
        r.XPosInches = CmToInches(x);
        r.YPosInches = CmToInches(y);
    } else {
        r.XPosInches = x;
        r.YPosInches = y;
        r.XPosCm = InchesToCm(x);
        r.YPosCm = InchesToCm(y);
    }
    return r;
}

int TextPage::FindFreeTextSlot() const
{
    QList<bool> taken(ElementStore::TextSlots);
    for (int i = 0; i < ElementStore::TextSlots; ++i) {
        const TextLabel *e = m_ctx.elements().TextElement(i);
        taken[i] = e && !e->isHidden();
    }
    return FirstFreeSlot(taken);
}

TextLabel *TextPage::AddTextRecord(TextSlotRecord record)
{
    if (m_ctx.covers().isDiscPanel(ActiveCoverPanel())) {
        // Onto the CD label: a slot of its own, straight until the ring controls say.
        CoverModel &model = m_ctx.model();
        const int index = model.freeDiscSlot(SlotRef::DiscText);
        if (index < 0)
            throw MivoraError(tr("The CD label already holds %1 texts, as many as it can keep. "
                                             "Delete a text to make room for a new one.")
                                  .arg(MaxDiscTexts));
        record.ArrayIndex = index;
        DiscText text;
        text.text = record;
        model.setDiscText(index, text); // the binding builds its element
        auto *element = qobject_cast<TextLabel *>(m_ctx.elements().ElementOf({SlotRef::DiscText, index}));
        if (!element)
            return nullptr;
        m_ctx.selection().Clear();
        m_ctx.selection().Add(element);
        m_placing = false;
        ShowRingInfos(element);
        emit textElementAdded(element);
        return element;
    }
    const int index = FindFreeTextSlot();
    if (index < 0) {
        throw MivoraError(tr("The covers already hold %1 texts, as many as a cover "
                                         "set can keep. Delete a text to make room for a new one.")
                              .arg(ElementStore::TextSlots));
    }
    // A hidden element in the slot is dropped rather than left behind unlisted.
    ElementStore &store = m_ctx.elements();
    if (TextLabel *hidden = store.TextElement(index))
        store.Remove(hidden);
    record.ArrayIndex = index;
    m_ctx.model().setText(index, record); // the binding builds its element
    TextLabel *element = store.TextElement(index);
    if (!element)
        return nullptr;
    m_ctx.selection().Clear();
    m_ctx.selection().Add(element);
    m_placing = false;
    emit textElementAdded(element);
    return element;
}

// --- writing the panel into the selection ------------------------------------------

void TextPage::writeProperty(TextLabel *e, QObject *sender, int size)
{
    // Into the model, which the element shows; the size and anything the model cannot
    // take (a text without a filled slot) on the element itself.
    const auto style = [&](int bit, bool on) {
        return EditTextInModel(m_ctx, e, [bit, on](TextSlotRecord &r) {
            r.FontStyle = quint8(on ? (r.FontStyle | bit) : (r.FontStyle & ~bit));
        });
    };
    QFont f = e->font();
    if (sender == txtText) {
        if (!SetCaptionInModel(m_ctx, e, txtText->text()))
            e->setCaption(txtText->text());
    } else if (sender == cmbFontName) {
        if (cmbFontName->FontName().isEmpty())
            return; // no face picked: the element keeps its own
        const QString family = cmbFontName->FontName();
        if (!EditTextInModel(m_ctx, e, [&family](TextSlotRecord &r) { r.FontName = family; })) {
            f.setFamily(family);
            e->setFont(f);
        }
    } else if (sender == cmbFontSize) {
        // The screen size follows the true size, as the element derives it.
        const int screen = ScreenFontSize(size, e->zoom());
        if (!EditTextInModel(m_ctx, e, [size, screen](TextSlotRecord &r) {
                r.RealFontSize = size;
                r.FontSize = screen;
            }))
            e->setRealFontSize(size);
    } else if (sender == shColor) {
        const TColor color = QColorToColor(shColor->Color());
        if (!EditTextInModel(m_ctx, e, [color](TextSlotRecord &r) { r.FontColor = color; }))
            e->setFontColor(shColor->Color());
    } else if (sender == btnBold) {
        if (!style(1, btnBold->isChecked())) {
            f.setBold(btnBold->isChecked());
            e->setFont(f);
        }
    } else if (sender == btnItalic) {
        if (!style(2, btnItalic->isChecked())) {
            f.setItalic(btnItalic->isChecked());
            e->setFont(f);
        }
    } else if (sender == btnUnderline) {
        if (!style(4, btnUnderline->isChecked())) {
            f.setUnderline(btnUnderline->isChecked());
            e->setFont(f);
        }
    } else if (sender == btnStrikeout) {
        if (!style(8, btnStrikeout->isChecked())) {
            f.setStrikeOut(btnStrikeout->isChecked());
            e->setFont(f);
        }
    } else if (sender == chkTransparent) {
        const bool transparent = chkTransparent->isChecked();
        if (!EditTextInModel(m_ctx, e, [transparent](TextSlotRecord &r) { r.Transparent = transparent; }))
            e->setTransparent(transparent);
    } else if (sender == shBackColor) {
        const TColor color = QColorToColor(shBackColor->Color());
        if (!EditTextInModel(m_ctx, e, [color](TextSlotRecord &r) { r.BackColor = color; }))
            e->setColor(shBackColor->Color());
    } else {
        for (int i = 0; i < AngleButtonCount; ++i) {
            if (sender != rbAngle[i])
                continue;
            const int angle = AngleOfButton(i);
            if (!EditTextInModel(m_ctx, e, [angle](TextSlotRecord &r) { r.Angle = angle; }))
                e->setAngle(angle);
        }
    }
}

void TextPage::RepaintElement(QObject *sender)
{
    if (m_ctx.elements().isUpdatingPanel())
        return;
    if (txtText->text().isEmpty()) {
        if (selected() && m_selection)
            m_selection->mnuPopDeleteClick();
        return;
    }
    if (!selected())
        return;
    // The size is read once, so that a bad one changes no element.
    const int size = sender == cmbFontSize ? ParseFontSize(cmbFontSize->currentText()) : 0;
    StretchHandle *sh = m_ctx.selection().SH();
    for (int i = 0; i < sh->TargetCount(); ++i) {
        if (auto *e = qobject_cast<TextLabel *>(sh->TargetAt(i)))
            writeProperty(e, sender, size);
    }
    refitHandle();
    sh->update();
    if (QWidget *panel = sh->parentWidget())
        panel->update();
    markChanged();
}

// A font, size or angle change resizes the elements: the handle is laid around them
// again, keeping its lock and the control the user is working in.
void TextPage::refitHandle()
{
    StretchHandle *sh = m_ctx.selection().SH();
    const QList<QWidget *> targets = m_ctx.selection().SelectedElements();
    if (!sh || targets.isEmpty())
        return;
    QRect united;
    for (QWidget *w : targets)
        united |= w->geometry();
    if (sh->geometry() == HandleGeometry::HandleBoundsFor(united))
        return;
    const bool locked = sh->Locked();
    const bool resizable = sh->Resizable();
    QWidget *focus = QApplication::focusWidget();
    m_ctx.selection().Clear();
    for (QWidget *w : targets)
        m_ctx.selection().Add(w);
    sh->setLocked(locked);
    sh->setResizable(resizable);
    if (focus && focus != sh)
        focus->setFocus(Qt::OtherFocusReason);
}

void TextPage::shColorMouseDown()
{
    const std::optional<QColor> chosen = Dialogs::current().color(tabText, shColor->Color());
    if (!chosen)
        return;
    // The swatch is set first because writeProperty and NewTextElement read the colour from it.
    shColor->setColor(*chosen);
    RepaintElement(shColor);
}

void TextPage::shBackColorMouseDown()
{
    // A cancelled dialog changes nothing, on the swatch or on the selection.
    const std::optional<QColor> chosen = Dialogs::current().color(tabText, shBackColor->Color());
    if (!chosen)
        return;
    shBackColor->setColor(*chosen);
    RepaintElement(shBackColor);
}

void TextPage::cmbStyleClick()
{
    const int i = StyleIndexByName(m_styles, *cmbStyle, cmbStyle->currentIndex());
    if (i < 0)
        return;
    const DefaultStyleRecord &style = m_styles[size_t(i)];
    ShowFontInfos(style.Font, ColorToQColor(style.FontColor));
    cmbFontSize->setCurrentText(QString::number(style.Font.pointSize()));
    ShowAngleInfo(style.Angle);
    chkTransparent->setChecked(style.Transparent);
    shBackColor->setColor(ColorToQColor(style.BackColor));
    if (!selected())
        return;
    QList<QObject *> senders = {cmbFontName, cmbFontSize, shColor, btnBold, btnItalic,
                                btnUnderline, btnStrikeout};
    if (QAbstractButton *checked = grpAngle->checkedButton())
        senders << checked;
    senders << chkTransparent << shBackColor;
    for (QObject *sender : senders)
        RepaintElement(sender);
    StretchHandle *sh = m_ctx.selection().SH();
    if (!sh->HasTargets())
        return;
    if (QWidget *panel = sh->parentWidget())
        panel->update();
    sh->TargetAt(0)->update();
    if (m_selection)
        m_selection->ReselectAll();
}

// --- showing an element ------------------------------------------------------------

void TextPage::ShowTxtInfos(TextLabel *element)
{
    const ElementStore::UpdatingPanel quiet(m_ctx.elements());
    if (auto *tabs = m_ctx.pages().pagEdit(); tabs && tabs->currentWidget() != tabText)
        tabs->setCurrentWidget(tabText);
    txtText->setText(element->Caption());
    ShowFontInfos(element->font(), element->FontColor());
    cmbFontSize->setCurrentText(QString::number(element->RealFontSize()));
    ShowAngleInfo(element->Angle());
    chkTransparent->setChecked(element->Transparent());
    shBackColor->setColor(element->Color());
    // The style box names the text's style only when the text looks exactly like it;
    // the last style picked would make a text seem to be of a style it is not.
    const int style = MatchingStyle(m_styles, {element->font(), element->RealFontSize(), element->FontColor(),
                                               element->Angle(), element->Transparent(), element->Color()});
    cmbStyle->setCurrentIndex(style < 0 ? -1 : cmbStyle->findText(m_styles[size_t(style)].Name));
    if (m_ctx.units().unitIsCm()) {
        SpinX->setValue(element->XPosCm());
        SpinY->setValue(element->YPosCm());
    } else {
        SpinX->setValue(element->XPosInches());
        SpinY->setValue(element->YPosInches());
    }
    ShowRingInfos(element);
}

void TextPage::ShowFontInfos(const QFont &font, const QColor &color)
{
    cmbFontName->showFontName(font.family());
    shColor->setColor(color);
    btnBold->setChecked(font.bold());
    btnItalic->setChecked(font.italic());
    btnUnderline->setChecked(font.underline());
    btnStrikeout->setChecked(font.strikeOut());
}

void TextPage::ShowAngleInfo(int angle)
{
    // An angle without a button of its own leaves the checked one as it was.
    const int button = ButtonOfAngle(angle);
    if (button >= 0)
        rbAngle[size_t(button)]->setChecked(true);
}

void TextPage::EmptyTxtInfos()
{
    ringControls->hide();
    txtText->clear();
    SpinX->setValue(0);
    SpinY->setValue(0);
}

