#include "editor/DefaultStylesDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/MivoraError.h"
#include "editor/StyleButtonGlyphs.h"
#include "elements/RotatedText.h"
#include "elements/TextLabel.h"
#include "elements/FontComboBox.h"
#include "ui/CommandGuard.h"
#include "ui/Dialogs.h"

namespace {
// Only suggestions: the size box can be typed in, and StyleFontSizeFromText checks the text
// against the range below, not against this list.
const char *const FontSizes[] = {"4",  "5",  "6",  "7",  "8",  "9",  "10", "11", "12", "14",
                                 "16", "18", "20", "22", "24", "26", "28", "36", "48", "72"};

// Sizes a text can be drawn at, in points: far larger fonts are more than the text
// layout copes with.
constexpr int MinStyleFontSize = 1;
constexpr int MaxStyleFontSize = MaxScreenFontSize;

QToolButton *styleButton(QWidget *parent, const char *name, const QString &hint, StyleButton which)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    // The pressed state is the style flag itself: cmbStyleClick sets it and UpdatePreview reads
    // it.
    b->setCheckable(true);
    b->setIcon(StyleButtonGlyph(which));
    b->setIconSize(QSize(16, 16));
    b->setFixedSize(26, 26);
    return b;
}

QLabel *label(QWidget *parent, const QString &text)
{
    return new QLabel(text, parent);
}

// The group boxes' captions are navy, bold Arial; what they hold keeps the dialog's font
// and colours.
QGroupBox *groupBox(QWidget *parent, const char *name, const QString &title)
{
    auto *g = new QGroupBox(title, parent);
    g->setObjectName(QLatin1String(name));
    QFont f(QStringLiteral("Arial"));
    // pointSize() is -1 for a font set in pixels, and setPointSize needs a positive number, so 9
    // steps in.
    f.setPointSize(parent->font().pointSize() > 0 ? parent->font().pointSize() : 9);
    f.setBold(true);
    g->setFont(f);
    QPalette pal = g->palette();
    pal.setColor(QPalette::WindowText, QColor(0, 0, 128));
    g->setPalette(pal);
    return g;
}

// After a group's children are made: give them back the dialog's font and colours.
void plainChildren(QGroupBox *group, const QWidget *dialog)
{
    QFont font = dialog->font();
    // A child's font takes each property not marked as set from its parent, here the group's bold
    // Arial. Marking all of them as set makes the dialog's font hold as a whole.
    font.setResolveMask(QFont::AllPropertiesResolved);
    const QColor text = dialog->palette().color(QPalette::WindowText);
    // Only children that exist by now are reached, so a label or button added to the group after
    // this call would stay navy and bold.
    for (QWidget *child : group->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        child->setFont(font);
        QPalette pal = child->palette();
        pal.setColor(QPalette::WindowText, text);
        child->setPalette(pal);
    }
}

// The width the preview label covers once it is turned. At 90 and 270 degrees the shorter side
// lies across, and taking the minimum gives the same answer before and after the label has swapped
// its sides: 100 x 30 and 30 x 100 both give 30. Other angles use the width as it is. This counts
// on the unturned text being wider than tall.
int horizontalExtent(int angle, const QSize &size)
{
    return angle == 90 || angle == 270 ? qMin(size.width(), size.height()) : size.width();
}
// The counterpart for the height: a label of 100 x 30 gives 100 at 90 degrees and 30 at 180
// degrees.
int verticalExtent(int angle, const QSize &size)
{
    return angle == 90 || angle == 270 ? qMax(size.width(), size.height()) : size.height();
}
} // namespace

int StyleFontSizeFromText(const QString &text)
{
    bool ok = false;
    const int size = text.trimmed().toInt(&ok, 10);
    if (!ok)
        throw MivoraError(QCoreApplication::translate("DefaultStylesDialog", "'%1' is not a valid integer value").arg(text));
    if (size < MinStyleFontSize || size > MaxStyleFontSize)
        throw MivoraError(QCoreApplication::translate("DefaultStylesDialog", "%1 is not a font size that can be drawn: "
                                         "give a size from %2 to %3 points.")
                              .arg(size)
                              .arg(MinStyleFontSize)
                              .arg(MaxStyleFontSize));
    return size;
}

// --- swatch ------------------------------------------------------------------------

TStyleColorSwatch::TStyleColorSwatch(QWidget *parent)
    : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    setCursor(Qt::PointingHandCursor);
    // As tall as the row it stands in.
    setMinimumSize(44, 24);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
}

void TStyleColorSwatch::setColor(TColor color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void TStyleColorSwatch::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter p(this);
    const QRect inner = contentsRect().adjusted(2, 2, -2, -2);
    p.fillRect(inner, ColorToQColor(m_color, palette()));
    p.setPen(palette().color(QPalette::Dark));
    // A one pixel pen covers one pixel more than the rectangle's width and height, so the outline
    // is shrunk by one to stay on the fill. At the minimum size of 44 x 24 the fill is 38 x 18 and
    // the outline is given as 37 x 17.
    p.drawRect(inner.adjusted(0, 0, -1, -1));
}

void TStyleColorSwatch::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    // Calling an empty std::function throws, so a swatch without a handler just swallows the
    // press.
    if (OnMouseDown)
        OnMouseDown();
}

// --- the dialog ----------------------------------------------------------------------

TfrmDefaultStyles::TfrmDefaultStyles(DefaultStyleTable &table, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint
                          | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , FTable(table)
{
    setObjectName(QStringLiteral("frmDefaultStyles"));
    setWindowTitle(QCoreApplication::translate("DefaultStylesDialog", "Set the Default Styles options"));
    setModal(false);
    buildControls();
}

TfrmDefaultStyles::~TfrmDefaultStyles() = default;

void TfrmDefaultStyles::buildControls()
{
    // Laid out by Qt's layouts, so that a larger font grows the dialog instead of
    // clipping its captions; at the usual font it keeps its 507 x 354.
    Label1 = new QLabel(tr("Choose a style and then change  \nits properties as you like:"),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));

    cmbStyle = new QComboBox(this);
    cmbStyle->setObjectName(QStringLiteral("cmbStyle"));
    cmbStyle->setEditable(false);

    // Font
    grpFont = groupBox(this, "grpFont", tr("Font"));
    auto *fontGrid = new QGridLayout(grpFont);
    fontGrid->setContentsMargins(8, 6, 8, 8);
    fontGrid->setHorizontalSpacing(6);
    fontGrid->setVerticalSpacing(8);
    auto *picker = new TKeepingFontPicker(grpFont);
    cmbFontName = picker;
    cmbFontName->setObjectName(QStringLiteral("cmbFontName"));
    // Long face names are shortened in the box (the list shows them whole), so the box
    // does not widen the dialog.
    cmbFontName->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbFontName->setMinimumContentsLength(10);
    fontGrid->addWidget(label(grpFont, tr("Name:")), 0, 0);
    fontGrid->addWidget(cmbFontName, 0, 1, 1, 3);

    cmbFontSize = new QComboBox(grpFont);
    cmbFontSize->setObjectName(QStringLiteral("cmbFontSize"));
    cmbFontSize->setEditable(true);
    cmbFontSize->setInsertPolicy(QComboBox::NoInsert);
    for (const char *size : FontSizes)
        cmbFontSize->addItem(QLatin1String(size));
    cmbFontSize->setToolTip(tr("Font size"));
    cmbFontSize->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbFontSize->setMinimumContentsLength(3);
    cmbFontSize->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    shColor = new TStyleColorSwatch(grpFont);
    shColor->setObjectName(QStringLiteral("shColor"));
    shColor->setToolTip(tr("Font color"));
    fontGrid->addWidget(label(grpFont, tr("Size:")), 1, 0);
    fontGrid->addWidget(cmbFontSize, 1, 1);
    fontGrid->addWidget(label(grpFont, tr("Color:")), 1, 2, Qt::AlignRight | Qt::AlignVCenter);
    fontGrid->addWidget(shColor, 1, 3);

    btnBold = styleButton(grpFont, "btnBold", tr("Bold"), StyleButton::Bold);
    btnItalic = styleButton(grpFont, "btnItalic", tr("Italic"), StyleButton::Italic);
    btnUnderline = styleButton(grpFont, "btnUnderline", tr("Underline"),
                               StyleButton::Underline);
    btnStrikeout = styleButton(grpFont, "btnStrikeout", tr("Strikeout"),
                               StyleButton::Strikeout);
    auto *styleRow = new QHBoxLayout;
    styleRow->setSpacing(2);
    for (QToolButton *b : {btnBold, btnItalic, btnUnderline, btnStrikeout})
        styleRow->addWidget(b);
    styleRow->addStretch();
    fontGrid->addWidget(label(grpFont, tr("Style:")), 2, 0);
    fontGrid->addLayout(styleRow, 2, 1, 1, 3);

    // Two by two: four in a row do not fit beside the label at the dialog's width.
    rb0 = new QRadioButton(QStringLiteral("0°"), grpFont);
    rb90 = new QRadioButton(QStringLiteral("90°"), grpFont);
    rb180 = new QRadioButton(QStringLiteral("180°"), grpFont);
    rb270 = new QRadioButton(QStringLiteral("270°"), grpFont);
    auto *angles = new QButtonGroup(this);
    auto *angleGrid = new QGridLayout;
    angleGrid->setHorizontalSpacing(12);
    angleGrid->setVerticalSpacing(2);
    const char *angleNames[] = {"rb0", "rb90", "rb180", "rb270"};
    for (int n = 0; QRadioButton *rb : {rb0, rb90, rb180, rb270}) {
        rb->setObjectName(QLatin1String(angleNames[n]));
        angles->addButton(rb);
        angleGrid->addWidget(rb, n / 2, n % 2);
        ++n;
    }
    angleGrid->setColumnStretch(2, 1);
    rb0->setChecked(true);
    // Level with the first row of buttons.
    QLabel *angleLabel = label(grpFont, tr("Angle:"));
    angleLabel->setMinimumHeight(rb0->sizeHint().height());
    fontGrid->addWidget(angleLabel, 3, 0, Qt::AlignLeft | Qt::AlignTop);
    fontGrid->addLayout(angleGrid, 3, 1, 1, 3);
    fontGrid->setColumnStretch(1, 1);
    plainChildren(grpFont, this);

    // Appearance
    grpLayout = groupBox(this, "grpLayout", tr("Appearance"));
    auto *layoutGrid = new QGridLayout(grpLayout);
    layoutGrid->setContentsMargins(8, 6, 8, 8);
    layoutGrid->setHorizontalSpacing(8);
    layoutGrid->setVerticalSpacing(8);
    chkTransparent = new QCheckBox(tr("Transparent"), grpLayout);
    chkTransparent->setObjectName(QStringLiteral("chkTransparent"));
    shBackColor = new TStyleColorSwatch(grpLayout);
    shBackColor->setObjectName(QStringLiteral("shBackColor"));
    shBackColor->setToolTip(tr("Background color"));
    layoutGrid->addWidget(chkTransparent, 0, 0, 1, 3);
    layoutGrid->addWidget(label(grpLayout, tr("Background color:")), 1, 0);
    layoutGrid->addWidget(shBackColor, 1, 1);
    layoutGrid->setColumnStretch(2, 1);
    plainChildren(grpLayout, this);

    // Preview
    grpPreview = groupBox(this, "grpPreview", tr("Preview"));
    grpPreview->setMinimumSize(250, 250);
    grpPreview->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    lblPreview = new TextLabel(grpPreview);
    lblPreview->setObjectName(QStringLiteral("lblPreview"));
    lblPreview->setZoom(1.0f);
    lblPreview->setAlignment(taCenter);
    lblPreview->setCaption(QStringLiteral("AaBbYyZz"));

    btnReset = new QPushButton(tr("&Reset default values"), this);
    btnReset->setObjectName(QStringLiteral("btnReset"));
    btnSet = new QPushButton(tr("&Set these values as default"), this);
    btnSet->setObjectName(QStringLiteral("btnSet"));
    btnClose = new QPushButton(tr("&Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setMinimumWidth(100);
    for (QPushButton *b : {btnReset, btnSet, btnClose}) {
        b->setAutoDefault(false);
        b->setMinimumHeight(26);
    }

    auto *left = new QVBoxLayout;
    left->setSpacing(4);
    left->addWidget(Label1);
    left->addWidget(cmbStyle);
    left->addSpacing(2);
    left->addWidget(grpFont);
    left->addSpacing(2);
    left->addWidget(grpLayout);
    left->addStretch();

    auto *right = new QVBoxLayout;
    right->setSpacing(4);
    right->addWidget(grpPreview);
    right->addSpacing(4);
    right->addWidget(btnReset);
    right->addWidget(btnSet);
    auto *closeRow = new QHBoxLayout;
    closeRow->addStretch();
    closeRow->addWidget(btnClose);
    right->addLayout(closeRow);
    right->addStretch();

    auto *columns = new QHBoxLayout(this);
    columns->setContentsMargins(8, 6, 7, 4);
    columns->setSpacing(5);
    columns->addLayout(left, 1);
    columns->addLayout(right, 0);
    // The dialog's size is fixed, at least the drawn one: nothing moves after this.
    columns->activate();
    setFixedSize(columns->sizeHint().expandedTo(QSize(507, 354)));
    columns->activate();

    // Every handler runs through the command guard, with this dialog as the parent of
    // the error box.
    connect(cmbStyle, &QComboBox::activated, this, [this](int) { guarded([this] { cmbStyleClick(); }); });
    const auto update = [this] { guarded([this] { UpdatePreview(); }); };
    connect(cmbFontName, &FontComboBox::OnClick, this, update);
    // A pick from the list updates at once; typed text waits for the next click.
    connect(cmbFontSize, &QComboBox::activated, this, update);
    for (QAbstractButton *b : std::initializer_list<QAbstractButton *>{
             btnBold, btnItalic, btnUnderline, btnStrikeout, rb0, rb90, rb180, rb270, chkTransparent})
        connect(b, &QAbstractButton::clicked, this, update);
    shColor->OnMouseDown = [this] { guarded([this] { shColorMouseDown(shColor); }); };
    shBackColor->OnMouseDown = [this] { guarded([this] { shColorMouseDown(shBackColor); }); };
    connect(btnReset, &QPushButton::clicked, this, [this] { guarded([this] { FormShow(); }); });
    connect(btnSet, &QPushButton::clicked, this, [this] { guarded([this] { SetStyleValues(); }); });
    connect(btnClose, &QPushButton::clicked, this, [this] { guarded([this] { btnCloseClick(); }); });
}

// Handlers can raise MivoraError, and Qt does not support an exception leaving a slot or an event
// handler. The calls that come from Qt therefore pass through here, while code that calls a
// handler directly gets the exception itself.
void TfrmDefaultStyles::guarded(const std::function<void()> &handler)
{
    RunGuarded(this, handler);
}

void TfrmDefaultStyles::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centred on the first showing only; later ones keep the place where the user left the dialog.
    if (!FPlaced) {
        FPlaced = true;
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    // Spontaneous show events come from the window system, for instance when a minimized window is
    // restored. Reloading then would throw away edits not yet set as default.
    if (!event->spontaneous())
        guarded([this] { FormShow(); });
}

// --- load ----------------------------------------------------------------------------

void TfrmDefaultStyles::FormShow()
{
    GetStyleValues();
    if (cmbStyle->count() > 0)
        cmbStyle->setCurrentIndex(0);
    // Setting the index in code does not emit activated, so the controls are filled by a direct
    // call. With an empty list the index is -1 and the controls stay as they are.
    cmbStyleClick();
}

void TfrmDefaultStyles::GetStyleValues()
{
    const QSignalBlocker quiet(cmbStyle);
    cmbStyle->clear();
    // Each entry is copied, empty ones too, and keeps its index. An index found in the table is
    // therefore valid in the working copy, and SetStyleValues can write the copy back entry by
    // entry.
    for (int i = 0; i < DefaultStyleCount; ++i) {
        FWorking[i] = FTable[i];
        // The name as CutStyleName returns it is what the list shows, what SelectedStyleIndex
        // looks up and, after SetStyleValues, what the table holds.
        FWorking[i].Name = CutStyleName(FTable[i].Name);
        // The walk goes past an empty entry: a style stored after a free entry is
        // still offered here.
        if (!FWorking[i].Name.isEmpty())
            cmbStyle->addItem(FWorking[i].Name);
    }
}

int TfrmDefaultStyles::SelectedStyleIndex() const
{
    // Nothing is selected while the list is empty. Callers take -1 as the sign to leave the
    // working copy alone.
    if (cmbStyle->currentIndex() < 0)
        return -1;
    // By the name shown: the dialog lists every named entry, while the main window's
    // list stops at the first free one, so positions of the two lists may differ.
    return StyleIndexByName(FTable, cmbStyle->currentText());
}

void TfrmDefaultStyles::cmbStyleClick()
{
    const int index = SelectedStyleIndex();
    if (FLoading)
        return;
    FLoading = true;
    const auto done = qScopeGuard([this] { FLoading = false; });
    if (index < 0)
        return;
    const DefaultStyleRecord &style = FWorking[index];
    cmbFontName->showFontName(style.Font.family());
    shColor->setColor(style.FontColor);
    btnBold->setChecked(style.Font.bold());
    btnItalic->setChecked(style.Font.italic());
    btnUnderline->setChecked(style.Font.underline());
    btnStrikeout->setChecked(style.Font.strikeOut());
    cmbFontSize->setEditText(QString::number(style.Font.pointSize()));
    switch (style.Angle) {
    case 90: rb90->setChecked(true); break;
    case 180: rb180->setChecked(true); break;
    case 270: rb270->setChecked(true); break;
    case 360: rb0->setChecked(true); break;
    default: break; // no button shows it
    }
    chkTransparent->setChecked(style.Transparent);
    shBackColor->setColor(style.BackColor);
    UpdatePreview();
}

// --- preview -------------------------------------------------------------------------

int TfrmDefaultStyles::CheckedAngle() const
{
    if (rb90->isChecked())
        return 90;
    if (rb180->isChecked())
        return 180;
    if (rb270->isChecked())
        return 270;
    return 360;
}

void TfrmDefaultStyles::UpdatePreview()
{
    QFont f = lblPreview->font();
    f.setFamily(cmbFontName->FontName());
    lblPreview->setFont(f);
    // Raises for a bad size before the other controls are read and before the working entry is
    // touched, so an entry cannot end up with only some of the new values.
    const int size = StyleFontSizeFromText(cmbFontSize->currentText());
    f.setBold(btnBold->isChecked());
    f.setItalic(btnItalic->isChecked());
    f.setUnderline(btnUnderline->isChecked());
    f.setStrikeOut(btnStrikeout->isChecked());
    lblPreview->setFont(f);
    lblPreview->setRealFontSize(size);
    lblPreview->setFontColor(ColorToQColor(shColor->Color(), palette()));
    const int angle = CheckedAngle();
    lblPreview->setAngle(angle);
    lblPreview->setTransparent(chkTransparent->isChecked());
    lblPreview->setColor(ColorToQColor(shBackColor->Color(), palette()));

    const int index = SelectedStyleIndex();
    // While loading, nothing is written back: a value the controls cannot show, such as an angle
    // without a button, would otherwise be replaced merely by selecting the style.
    if (!FLoading && index >= 0) {
        DefaultStyleRecord &style = FWorking[index];
        // Starts from the stored font, so that properties without a control here survive. The size
        // is the parsed number, which f was not given, and the colours are taken from the swatches
        // as TColor, not as the resolved colours the label received.
        QFont stored = style.Font;
        stored.setFamily(cmbFontName->FontName());
        stored.setPointSize(size);
        stored.setBold(f.bold());
        stored.setItalic(f.italic());
        stored.setUnderline(f.underline());
        stored.setStrikeOut(f.strikeOut());
        style.Font = stored;
        style.FontColor = shColor->Color();
        style.Angle = angle;
        style.BackColor = shBackColor->Color();
        style.Transparent = chkTransparent->isChecked();
    }

    // A turned preview takes its turned size only when it is painted: centre it by the
    // size it will have.
    const QSize own = lblPreview->size();
    const QSize group = grpPreview->size();
    // Half of the free space goes on each side: a 100 x 30 label at 90 degrees in a 250 x 250
    // group moves to (110, 75). A label larger than the group gets a negative position and is
    // clipped about evenly.
    lblPreview->move((group.width() - horizontalExtent(angle, own)) / 2,
                     (group.height() - verticalExtent(angle, own)) / 2);
}

void TfrmDefaultStyles::shColorMouseDown(TStyleColorSwatch *swatch)
{
    const std::optional<QColor> chosen =
        Dialogs::current().color(this, ColorToQColor(swatch->Color(), palette()));
    // A cancelled colour dialog gives no value; the swatch, the preview and the working copy then
    // stay as they are.
    if (!chosen)
        return;
    // The swatch has to change first, because UpdatePreview reads the colour from it for both the
    // preview and the working entry.
    swatch->setColor(QColorToColor(*chosen));
    UpdatePreview();
}

// --- store ---------------------------------------------------------------------------

void TfrmDefaultStyles::SetStyleValues()
{
    // The whole table is taken over before the first entry is stored, so the editor would have all
    // the new values even if storing one of them raised an error. Entries without a name are
    // copied but not stored.
    for (int i = 0; i < DefaultStyleCount; ++i)
        FTable[i] = FWorking[i];
    for (int i = 0; i < DefaultStyleCount; ++i) {
        if (!FTable[i].Name.isEmpty())
            SaveDefaultStyle(i, FTable[i]);
    }
}

void TfrmDefaultStyles::btnCloseClick()
{
    // There is no question about edits not set as default: the table has not received them, and
    // the next showing overwrites the working copy.
    hide();
}
