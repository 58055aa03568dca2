#include "editor/ImagePage.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "common/DiscGeometry.h"
#include "common/MivoraError.h"
#include "common/Preferences.h"
#include "common/ScreenMetrics.h"
#include "common/Units.h"
#include "editor/EditorContext.h"
#include "editor/ModelBinding.h"
#include "editor/ElementRecords.h"
#include "editor/FitGeometry.h"
#include "editor/SelectionEditor.h"
#include "editor/WinSpinEdit.h"
#include "elements/HandleGeometry.h"
#include "elements/StretchHandle.h"
#include "elements/PictureElement.h"
#include "pictures/Picture.h"
#include "pictures/PictureVerdict.h"
#include "ui/CommandGuard.h"
#include "ui/CommandRegistry.h"
#include "ui/OffTheGuiThread.h"
#include "ui/Dialogs.h"

namespace {
// The last item of the fit list, for pictures on the CD label.
QString WholeLabelFitCaption()
{
    return QCoreApplication::translate("ImagePage", "the whole CD label");
}

// Enter in the name box does nothing (it is read-only and must not reach a default).
class SwallowEnter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Qt reports the main key as Key_Return and the one on the number pad as Key_Enter, so
            // both are tested. Returning true ends the handling of the event here.
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

// The natural-size button's glyph: a frame with its corners pulled in.
QIcon OriginalSizeGlyph()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QPen(Qt::black, 1));
    // With a pen one pixel wide this frame covers pixels 3 to 12 both ways, which is where the
    // four corner lines end.
    p.drawRect(3, 3, 9, 9);
    p.drawLine(0, 0, 3, 3);
    p.drawLine(15, 0, 12, 3);
    p.drawLine(0, 15, 3, 12);
    p.drawLine(15, 15, 12, 12);
    return QIcon(pixmap);
}

// One divided by 2.54.
constexpr double CmToInchesFactor = 0.3937007874015748;

// Takes a length box's value in the unit shown and gives inches: 5.08 gives 2.0 when cm is true
// and 5.08 when it is false. The product is narrowed to float once, at the end.
float BoxToInches(double box, bool cm)
{
    return cm ? float(static_cast<long double>(box) * CmToInchesFactor) : float(box);
}

} // namespace

// --- construction ------------------------------------------------------------------------

ImagePage::ImagePage(EditorContext &editor, QObject *parent)
    : QObject(parent)
    , m_editor(editor)
    , m_selection(SelectionEditor::of(editor))
{
    setObjectName(QStringLiteral("ImagePage"));
    if (!m_selection)
        throw std::logic_error("the image page needs the editor's selection code");
    QWidget *tab = editor.pages().TabImage();
    Q_ASSERT(tab);
    auto *column = qobject_cast<QVBoxLayout *>(tab->layout());
    if (!column)
        column = new QVBoxLayout(tab);

    auto *nameLabel = new QLabel(QCoreApplication::translate("ImagePage", "Name:"), tab);
    auto *nameRow = new QHBoxLayout;
    m_name = new QLineEdit(tab);
    m_name->setObjectName(QStringLiteral("txtImageName"));
    m_name->setReadOnly(true);
    m_name->installEventFilter(new SwallowEnter(m_name));
    nameLabel->setBuddy(m_name);
    m_change = new QToolButton(tab);
    m_change->setObjectName(QStringLiteral("btnChangeImage"));
    m_change->setText(QStringLiteral("..."));
    nameRow->addWidget(m_name, 1);
    nameRow->addWidget(m_change);
    column->addWidget(nameLabel);
    column->addLayout(nameRow);

    auto *fitLabel = new QLabel(QCoreApplication::translate("ImagePage", "Fit the image to:"), tab);
    m_fit = new QComboBox(tab);
    m_fit->setObjectName(QStringLiteral("cmbFitTo"));
    m_fit->addItems({QCoreApplication::translate("ImagePage", "none"), QCoreApplication::translate("ImagePage", "front cover"), QCoreApplication::translate("ImagePage", "inside cover"),
                     QCoreApplication::translate("ImagePage", "front & inside cover"), QCoreApplication::translate("ImagePage", "back cover"),
                     QCoreApplication::translate("ImagePage", "back cover with spines")});
    m_fit->addItems(ProportionalFitCaptions());
    m_fit->addItem(WholeLabelFitCaption());
    m_fit->setCurrentIndex(0);
    fitLabel->setBuddy(m_fit);
    column->addWidget(fitLabel);
    column->addWidget(m_fit);

    auto *group = new QGroupBox(QCoreApplication::translate("ImagePage", "Picture size:"), tab);
    group->setObjectName(QStringLiteral("grpPictureSize"));
    auto *form = new QVBoxLayout(group);
    m_width = new QDoubleSpinBox(group);
    m_width->setObjectName(QStringLiteral("SpinImgWidth"));
    // Its up arrow makes the picture shorter, as the Y box's moves an element up.
    auto *height = new TWinSpinEdit(group);
    height->setStepsDown(true);
    m_height = height;
    m_height->setObjectName(QStringLiteral("SpinImgHeight"));
    for (QDoubleSpinBox *spin : {m_width.data(), m_height.data()}) {
        spin->setRange(0.0, 10000.0);
        spin->setDecimals(1);
        spin->setSingleStep(0.1);
        spin->setValue(0.0);
        editor.units().registerLengthSpinBox(spin);
    }
    // Labels above their boxes: the page is too narrow for them side by side.
    for (const auto &[caption, spin] : {std::pair{QCoreApplication::translate("ImagePage", "Picture width:"), m_width.data()},
                                        std::pair{QCoreApplication::translate("ImagePage", "Picture height:"), m_height.data()}}) {
        auto *label = new QLabel(caption, group);
        label->setBuddy(spin);
        form->addWidget(label);
        form->addWidget(spin);
    }
    column->addWidget(group);

    auto *originalRow = new QHBoxLayout;
    m_original = new QToolButton(tab);
    m_original->setObjectName(QStringLiteral("btnBackToOriginalSize"));
    m_original->setIcon(OriginalSizeGlyph());
    m_original->setToolTip(QCoreApplication::translate("ImagePage", "Back to the original size"));
    auto *originalLabel = new QLabel(QCoreApplication::translate("ImagePage", "Back to the original size"), tab);
    originalLabel->setWordWrap(true);
    originalRow->addWidget(m_original);
    originalRow->addWidget(originalLabel, 1);
    column->addLayout(originalRow);
    column->addStretch(1);

    editor.pages().setImageControls(m_fit, m_width, m_height);

    QWidget *guardParent = tab;
    connect(m_change, &QToolButton::clicked, this, Guarded(guardParent, [this] { btnChangeImageClick(); }));
    connect(m_fit, &QComboBox::activated, this, Guarded(guardParent, [this] { cmbFitToClick(); }));
    connect(m_width, &QDoubleSpinBox::valueChanged, this, Guarded(guardParent, [this] { SpinImgWidthChange(Qt::Horizontal); }));
    connect(m_height, &QDoubleSpinBox::valueChanged, this, Guarded(guardParent, [this] { SpinImgWidthChange(Qt::Vertical); }));
    connect(m_original, &QToolButton::clicked, this,
            Guarded(guardParent, [this] { btnBackToOriginalSizeClick(); }));

    // A picture spread over front and inside follows the tab shown.
    connect(&editor, &EditorContext::refitFrontInside, this,
            Guarded(guardParent, [this](PictureElement *image, QWidget *panel) {
                // A picture not found at the open stays a placeholder where it is; the
                // open has said so once already.
                if (!image || image->FitStyle() != fsFrontInside || image->Picture()->isEmpty())
                    return;
                if (panel == m_editor.covers().pnlFrontCover())
                    showFrontInsideHalf(1, image);
                else if (panel == m_editor.covers().pnlInsideCover())
                    showFrontInsideHalf(2, image);
            }));
    // The selection code tells what to show (at select none too, whoever selects none).
    connect(m_selection, &SelectionEditor::ShowImgInfos, this, [this](PictureElement *picture) {
        ShowImgInfos(picture);
    });
    connect(m_selection, &SelectionEditor::EmptyImgInfos, this, [this] { EmptyImgInfos(); });
    connect(&editor.model(), &CoverModel::slotChanged, this, [this](SlotRef ref) { showSize(ref); });
}

ImagePage::~ImagePage() = default;

ImagePage *ImagePage::of(EditorContext &editor)
{
    // Null until ConnectImageCommands has made the page as a child of this editor.
    return editor.findChild<ImagePage *>(QStringLiteral("ImagePage"));
}

// --- helpers -------------------------------------------------------------------------------

void ImagePage::markChanged()
{
    m_editor.elements().setChanged(true);
}

PictureElement *ImagePage::singleSelectedPicture() const
{
    const QList<QWidget *> selected = m_editor.selection().SelectedElements();
    if (selected.size() != 1)
        return nullptr;
    return qobject_cast<PictureElement *>(selected.first());
}

void ImagePage::showCoverOf(QWidget *panel)
{
    UserTabs *tabs = m_editor.covers().pagCover();
    if (!tabs || !panel)
        return;
    for (int i = 0; i < tabs->count(); ++i) {
        QWidget *page = tabs->widget(i);
        // The panel may be the tab page itself or lie deeper inside it, so both are accepted.
        if (page == panel || page->isAncestorOf(panel)) {
            tabs->setCurrentIndex(i); // from code: no tab change handler runs
            return;
        }
    }
}

void ImagePage::moveToPanel(PictureElement *picture, QWidget *panel)
{
    if (!panel || picture->parentWidget() == panel)
        return;
    const bool shown = picture->Visible();
    picture->setParent(panel);
    picture->setVisible(shown);
}

// --- inserting and replacing ------------------------------------------------------------------

PictureElement *ImagePage::newImageElement(const QString &fileName, bool intoCover) const
{
    QWidget *panel = m_editor.covers().ActiveCoverPanel();
    auto *element = new PictureElement(panel);
    element->hide();
    try {
        element->setImageFileName(fileName.left(255));
        element->Picture()->LoadFromFile(fileName);
        // Natural size: its pixels are the picture's own, its true size follows from them.
        element->setAutoSize(true);
        const float zoom = m_editor.covers().CoverZoom();
        if (element->zoom() != zoom) {
            element->setZoom(zoom);
        } else {
            const int ppi = ScreenMetrics::pixelsPerInch();
            element->setWidthInches(ScreenPixelsToInches(element->width(), ppi, element->placementZoom()));
            element->setHeightInches(ScreenPixelsToInches(element->height(), ppi, element->placementZoom()));
        }
        // A file whose header reads but that cannot be drawn (damaged, over a memory, time
        // or drawing limit, on screen or on paper at this size) is refused here with its
        // reason, not inserted as a placeholder. Decoded off the GUI thread, at most 512
        // pixels across.
        const PictureSource source = element->Picture()->source();
        QSize trial = source.natural;
        if (trial.width() > 512 || trial.height() > 512)
            trial = trial.scaled(QSize(512, 512), Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
        // At the size it will have on paper: a picture larger than its cover comes in
        // scaled down to fit it.
        QSizeF inches(element->WidthInches(), element->HeightInches());
        if (const int kind = m_editor.covers().CoverKindOfPanel(panel); intoCover && kind != CoverView::NoKind)
            inches = ShrinkIntoCover(inches, QPointF(), CoverSizeInches(kind)).size();
        const QSize printed = PrintedPicturePixels(inches.width(), inches.height());
        RunOffTheGuiThread(panel ? panel->window() : nullptr, tr("Reading the picture..."),
                           [source, trial, printed] {
                               if (const QString problem = ShownPictureDrawProblem(source.path, source.kind, printed);
                                   !problem.isEmpty())
                                   throw MivoraError(problem);
                               DecodePictureSource(source, trial);
                           });
    } catch (...) {
        delete element;
        throw;
    }
    return element;
}

PictureElement *ImagePage::placedElement(SlotRef ref) const
{
    return qobject_cast<PictureElement *>(m_editor.elements().ElementOf(ref));
}

SlotRef ImagePage::placeImageElement(PictureElement *element, const QString &fileName)
{
    // The loaded element only measured the picture and checked that it draws; the
    // record goes into the model, whose binding builds the element on the cover shown.
    const std::unique_ptr<PictureElement> measured(element);
    const bool onLabel = m_editor.covers().isDiscPanel(m_editor.covers().ActiveCoverPanel());
    const int slot = onLabel ? m_editor.model().freeDiscSlot(SlotRef::DiscImage) : FindFreeImageSlot();
    if (slot < 0 && onLabel)
        throw MivoraError(tr("There is no room for another picture: the CD label holds at most %1 "
                                         "pictures. Delete one to insert a new one.")
                              .arg(MaxDiscPictures));
    if (slot < 0) {
        throw MivoraError(tr("There is no room for another picture: a cover set holds at most %1 "
                                         "pictures. Delete one to insert a new one.")
                              .arg(ImageSlotCount));
    }
    QWidget *panel = m_editor.covers().ActiveCoverPanel();
    const ImageElementData &d = measured->data();
    ImageSlotRecord r;
    r.ImageFileName = fileName; // whole: the model keeps what the record cannot
    r.ImageType = quint8(d.ImageType);
    r.Angle = d.Angle;
    r.WidthCm = d.WidthCm;
    r.HeightCm = d.HeightCm;
    r.WidthInches = d.WidthInches;
    r.HeightInches = d.HeightInches;
    r.zoom = measured->zoom();
    r.Cover = CoverOfPanel(m_editor.covers(), panel);
    r.Order = NextImgOrder(panel);
    r.FitStyle = quint8(PanelFitStyle()); // the value only; no fit is applied here
    r.ArrayIndex = slot;
    PropertyPages &pages = m_editor.pages();
    const float x = pages.SpinX() ? float(pages.SpinX()->value()) : 0.0f;
    const float y = pages.SpinY() ? float(pages.SpinY()->value()) : 0.0f;
    // The boxes' unit is kept as typed, the other derived from it.
    if (m_editor.units().unitIsCm()) {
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
    if (onLabel) {
        r.Cover = CoverKind::Front; // not used on the label
        r.Order = 0;
        r.FitStyle = 0;
        DiscPicture picture;
        picture.picture = r;
        m_editor.model().setDiscPicture(slot, picture);
        return {SlotRef::DiscImage, slot};
    }
    m_editor.model().setImage(slot, r);
    return {SlotRef::Image, slot};
}

int ImagePage::AddImageElement(const QString &fileName)
{
    const SlotRef ref = placeImageElement(newImageElement(fileName, true), fileName);
    keepInsideCover(placedElement(ref), std::nullopt);
    return ref.slot;
}

void ImagePage::keepInsideCover(PictureElement *e, std::optional<QPointF> placeInches)
{
    // A photo at its natural size would reach far beyond the cover, with its handles
    // off the screen: larger than the cover, it comes in scaled down to fit inside it.
    if (!e)
        return;
    const int kind = m_editor.covers().CoverKindOfPanel(e->parentWidget());
    if (kind == CoverView::NoKind)
        return;
    const QSizeF size(e->WidthInches(), e->HeightInches());
    const QPointF place(e->XPosInches(), e->YPosInches());
    const double label = ReadDiscSize().outerMm / 25.4; // the square around the label
    const QSizeF room = kind == CoverView::DiscKind ? QSizeF(label, label) : CoverSizeInches(kind);
    const QRectF inside = ShrinkIntoCover(size, placeInches.value_or(place), room);
    const bool moved = inside.topLeft() != place;
    const bool sized = inside.size() != size;
    if (!moved && !sized)
        return; // a picture that fits stays exactly as placed
    // Into the model, which places the picture; on the element when the model cannot.
    // The values kept are taken first: the edit takes the pixel place into the record.
    const float xCm = e->XPosCm(), yCm = e->YPosCm(), wCm = e->WidthCm(), hCm = e->HeightCm();
    const bool inModel = EditImageInModel(m_editor, e, [&](ImageSlotRecord &r) {
        r.XPosInches = float(inside.x());
        r.YPosInches = float(inside.y());
        r.WidthInches = float(inside.width());
        r.HeightInches = float(inside.height());
        r.XPosCm = moved ? InchesToCm(r.XPosInches) : xCm;
        r.YPosCm = moved ? InchesToCm(r.YPosInches) : yCm;
        r.WidthCm = sized ? InchesToCm(r.WidthInches) : wCm;
        r.HeightCm = sized ? InchesToCm(r.HeightInches) : hCm;
    });
    if (inModel)
        return;
    if (moved) {
        e->setXPosInches(float(inside.x()));
        e->setYPosInches(float(inside.y()));
    }
    if (sized) {
        e->setWidthInches(float(inside.width()));
        e->setHeightInches(float(inside.height()));
    }
}

int ImagePage::FindFreeImageSlot() const
{
    // New pictures fill slots 0..49 first; 50 only when those are all taken.
    for (int i = 0; i < ImageSlotCount; ++i)
        if (!m_editor.elements().ImageElement(i))
            return i;
    // placeImageElement turns this into the message that the cover set is full.
    return -1;
}

int ImagePage::NextImgOrder(const QWidget *panel) const
{
    int n = 0;
    for (int i = 0; i < ImageSlotCount; ++i) {
        const PictureElement *e = m_editor.elements().ImageElement(i);
        if (e && e->parentWidget() == panel && e->Visible() && e->Order() > 0)
            ++n;
    }
    return n + 1;
}

TFitStyle ImagePage::PanelFitStyle() const
{
    // The leading :: picks the free function; without it the name would find this member, which
    // takes no argument. A missing fit box counts as item 0, which means fsNone.
    return ::PanelFitStyle(m_fit ? m_fit->currentIndex() : 0);
}

void ImagePage::btnImageClick()
{
    PropertyPages &pages = m_editor.pages();
    if (pages.pagEdit() && pages.TabImage())
        pages.pagEdit()->setCurrentWidget(pages.TabImage());
    if (m_editor.selection().HasSelection())
        m_selection->pnlFrontCoverClick();

    PictureRequest request;
    request.caption = tr("Open a picture");
    request.folder = ReadPreference(pvImageOpenDir);
    request.filter = PictureDialogFilter();
    request.preview = ScreenPicturePreview();
    QWidget *parent = pages.TabImage() ? pages.TabImage()->window() : nullptr;
    const QString fileName = Dialogs::current().openPicture(parent, request);
    if (fileName.isEmpty())
        return;
    WritePreference(pvImageOpenDir, QFileInfo(fileName).absolutePath() + QLatin1Char('/'));
    const SlotRef ref = placeImageElement(newImageElement(fileName, true), fileName);
    keepInsideCover(placedElement(ref), std::nullopt);
    // Under the texts of its cover, as the paper prints it; the spine lines stay on top.
    RestackCovers(m_editor);
    // Selected, so that the Image tab shows it.
    if (PictureElement *e = placedElement(ref))
        m_selection->VyxRotateLabelMouseDown(e, Qt::NoModifier);
    markChanged();
}

void ImagePage::insertPictureAt(const QString &fileName, const QPoint &panelPixels)
{
    CoverView &covers = m_editor.covers();
    QWidget *panel = covers.ActiveCoverPanel();
    if (!panel)
        return;
    PropertyPages &pages = m_editor.pages();
    if (pages.pagEdit() && pages.TabImage())
        pages.pagEdit()->setCurrentWidget(pages.TabImage());
    if (m_editor.selection().HasSelection())
        m_selection->pnlFrontCoverClick();
    // Its corner where it was dropped (within the cover).
    const int ppi = ScreenMetrics::pixelsPerInch();
    const float zoom = covers.placementZoom();
    const float x = ScreenPixelsToInches(std::max(0, panelPixels.x()), ppi, zoom);
    const float y = ScreenPixelsToInches(std::max(0, panelPixels.y()), ppi, zoom);
    const SlotRef ref = placeImageElement(newImageElement(fileName, true), fileName);
    keepInsideCover(placedElement(ref), QPointF(x, y));
    RestackCovers(m_editor);
    if (PictureElement *e = placedElement(ref))
        m_selection->VyxRotateLabelMouseDown(e, Qt::NoModifier);
    markChanged();
}

// With nothing selected the button inserts a picture, with one element selected it replaces it,
// and with several it does nothing. ChangeImage itself checks that the one element is a picture.
void ImagePage::btnChangeImageClick()
{
    const int selected = int(m_editor.selection().SelectedElements().size());
    if (selected > 1)
        return;
    if (selected == 1)
        ChangeImage();
    else
        btnImageClick();
}

void ImagePage::ChangeImage()
{
    if (m_editor.elements().isUpdatingPanel())
        return;
    PictureElement *old = singleSelectedPicture();
    if (!old)
        return;
    PictureRequest request;
    request.caption = tr("Open a picture");
    request.fileName = old->ImageFileName();
    request.folder = QFileInfo(old->ImageFileName()).absolutePath();
    request.filter = PictureDialogFilter();
    request.preview = ScreenPicturePreview();
    QWidget *parent = m_editor.pages().TabImage() ? m_editor.pages().TabImage()->window() : nullptr;
    const QString fileName = Dialogs::current().openPicture(parent, request);
    if (fileName.isEmpty())
        return; // cancelled: the picture and the selection stay as they were

    // The new picture is loaded before the old one goes, so a file that fails leaves the
    // old picture where it was.
    PictureElement *replacement = newImageElement(fileName, false);
    m_editor.selection().Clear();
    m_editor.elements().Remove(old);
    EmptyImgInfos();
    // At the X/Y boxes, which still show the old picture's place.
    placeImageElement(replacement, fileName);
    RestackCovers(m_editor);
    m_selection->pnlFrontCoverClick();
    markChanged();
}

// --- fits ---------------------------------------------------------------------------------

void ImagePage::reloadPicture(PictureElement *picture)
{
    // The file's own picture again (a spread half is replaced); the old one stays when
    // the file cannot be read any more.
    picture->Picture()->LoadFromFile(picture->ImageFileName());
    m_spreads.remove(picture);
}

void ImagePage::cmbFitToClick()
{
    PictureElement *picture = singleSelectedPicture();
    if (!picture || !m_fit)
        return;
    const SlotRef ref = m_editor.elements().RefOf(picture);
    if (ref.table == SlotRef::DiscImage || m_fit->currentIndex() == m_fit->count() - 1) {
        // On the CD label only "none" and the whole label apply; the covers' fits do not
        // take a picture off the label.
        if (ref.table != SlotRef::DiscImage) {
            ShowImgInfos(picture);
            return;
        }
        const int item = m_fit->currentIndex();
        if (item == m_fit->count() - 1) {
            FitToLabelInModel(m_editor, picture);
        } else if (item == 0) {
            // Back to its own place and size, which the fit left as they were.
            DiscPicture p = m_editor.model().discPicture(ref.slot);
            p.fitLabel = false;
            m_editor.model().setDiscPicture(ref.slot, p);
        }
        m_selection->pnlFrontCoverClick();
        if (auto *e = placedElement(ref))
            m_selection->VyxRotateLabelMouseDown(e, Qt::NoModifier);
        markChanged();
        return;
    }
    {
        ElementStore::UpdatingPanel updating(m_editor.elements());
        // The file's own picture in place of a spread's half: the fits measure it.
        if (picture->FitStyle() == fsFrontInside)
            reloadPicture(picture);
        const auto setOrder = [this, picture](int order) {
            if (!EditImageInModel(m_editor, picture, [order](ImageSlotRecord &r) { r.Order = order; }))
                picture->setOrder(order);
        };
        const int item = m_fit->currentIndex();
        if (const TProportionalFitItem keep = ProportionalFitItem(item); keep.valid) {
            fitKeepingProportions(picture, keep.area, keep.fill);
            setOrder(FitOrder(fsNone, NextImgOrder(picture->parentWidget())));
            m_selection->pnlFrontCoverClick();
            m_selection->VyxRotateLabelMouseDown(picture, Qt::NoModifier);
            RestackCovers(m_editor);
            markChanged();
            return;
        }
        switch (item) {
        case 0: FitToNone(picture); break;
        case 1: FitToFront(picture); break;
        case 2: FitToInside(picture); break;
        case 3: FitToFrontInside(1, picture); break;
        case 4: FitToBack(picture); break;
        case 5: FitToAllBack(picture); break;
        default: return;
        }
        setOrder(FitOrder(::PanelFitStyle(item), NextImgOrder(m_editor.covers().ActiveCoverPanel())));
        m_selection->pnlFrontCoverClick();
        m_selection->VyxRotateLabelMouseDown(picture, Qt::NoModifier);
        // Fitted or not, the picture stacks by its new Order, the spread lowest.
        RestackCovers(m_editor);
    }
    markChanged();
}

void ImagePage::fitToPanel(PictureElement *picture, TFitStyle style)
{
    const TFitGeometry g = FitGeometry(style, ScreenMetrics::pixelsPerInch(), m_editor.covers().CoverZoom());
    QWidget *panel = m_editor.covers().PanelOfCoverKind(g.Cover);
    showCoverOf(panel);
    // The cover's values into the model, as the element's setters derive the
    // centimetres; the element is placed from them.
    const bool inModel = EditImageInModel(m_editor, picture, [&g, style](ImageSlotRecord &r) {
        r.Cover = g.Cover;
        r.FitStyle = style;
        r.XPosInches = g.XPosInches;
        r.XPosCm = InchesToCm(g.XPosInches);
        r.YPosInches = g.YPosInches;
        r.YPosCm = InchesToCm(g.YPosInches);
        r.WidthInches = g.WidthInches;
        r.WidthCm = InchesToCm(g.WidthInches);
        r.HeightInches = g.HeightInches;
        r.HeightCm = InchesToCm(g.HeightInches);
        r.Order = 0;
    });
    if (inModel)
        return;
    // A picture the model does not hold (hidden): its values, from which it places itself.
    moveToPanel(picture, panel);
    picture->setFitStyle(style);
    picture->setXPosInches(g.XPosInches);
    picture->setYPosInches(g.YPosInches);
    picture->setWidthInches(g.WidthInches);
    picture->setHeightInches(g.HeightInches);
    picture->setOrder(0);
}

void ImagePage::fitKeepingProportions(PictureElement *picture, TFitStyle area, bool fill)
{
    const QSize natural = picture->Picture()->naturalSize();
    const TFitGeometry g = ProportionalFitGeometry(area, fill, QSizeF(natural), ScreenMetrics::pixelsPerInch(),
                                                   m_editor.covers().CoverZoom());
    if (g.WidthInches <= 0 || g.HeightInches <= 0)
        return; // a picture not found has no proportions to keep
    QWidget *panel = m_editor.covers().PanelOfCoverKind(g.Cover);
    showCoverOf(panel);
    picture->setAutoSize(false);
    picture->setStretch(true);
    const bool inModel = EditImageInModel(m_editor, picture, [&g](ImageSlotRecord &r) {
        r.Cover = g.Cover;
        r.FitStyle = fsNone;
        r.XPosInches = g.XPosInches;
        r.XPosCm = g.XPosCm;
        r.YPosInches = g.YPosInches;
        r.YPosCm = g.YPosCm;
        r.WidthInches = g.WidthInches;
        r.WidthCm = g.WidthCm;
        r.HeightInches = g.HeightInches;
        r.HeightCm = g.HeightCm;
    });
    if (inModel)
        return;
    moveToPanel(picture, panel);
    picture->setFitStyle(fsNone);
    picture->setXPosInches(g.XPosInches);
    picture->setYPosInches(g.YPosInches);
    picture->setWidthInches(g.WidthInches);
    picture->setHeightInches(g.HeightInches);
}

void ImagePage::FitToNone(PictureElement *picture)
{
    if (picture->FitStyle() == fsFrontInside)
        reloadPicture(picture);
    picture->setFitStyle(fsNone);
    naturalSize(picture);
    m_selection->ReselectAll();
}

void ImagePage::FitToFront(PictureElement *picture) { fitToPanel(picture, fsFront); }
void ImagePage::FitToInside(PictureElement *picture) { fitToPanel(picture, fsInside); }
void ImagePage::FitToBack(PictureElement *picture) { fitToPanel(picture, fsBack); }
void ImagePage::FitToAllBack(PictureElement *picture) { fitToPanel(picture, fsAllBack); }

QImage ImagePage::spreadOf(PictureElement *picture)
{
    const TFrontInsideSpread s = FrontInsideSpread(1, ScreenMetrics::pixelsPerInch(), m_editor.covers().CoverZoom());
    const auto found = m_spreads.constFind(picture);
    if (found != m_spreads.constEnd() && found->fileName == picture->ImageFileName()
        && found->image.size() == s.spread)
        return found->image;
    // Decoded at the spread's size only (a photo never at its own), from the file.
    TPicture scratch(ScreenMetrics::pixelsPerInch());
    scratch.LoadFromFile(picture->ImageFileName());
    scratch.prepare(s.spread);
    QImage spread = scratch.shownPixmap().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (spread.isNull())
        throw MivoraError(tr("Cannot open file %1").arg(picture->ImageFileName()));
    ++m_spreadBuilds;
    if (!m_spreads.contains(picture))
        connect(picture, &QObject::destroyed, this, [this](QObject *gone) { m_spreads.remove(gone); });
    m_spreads.insert(picture, Spread{picture->ImageFileName(), spread});
    return spread;
}

void ImagePage::FitToFrontInside(int side, PictureElement *picture)
{
    // At the top-left of the side's cover, as large as that cover, its rank the lowest.
    const TCoverDimensions &d = CoverDimensions();
    const quint8 cover = side == 2 ? CoverKind::Inside : CoverKind::Front;
    const float width = side == 2 ? d.InsideCoverWidth : d.FrontCoverWidth;
    const float height = side == 2 ? d.InsideCoverHeight : d.FrontCoverHeight;
    const int order = FitOrder(fsFrontInside, 0);
    showCoverOf(m_editor.covers().PanelOfCoverKind(cover));
    picture->setAutoSize(false);
    picture->setStretch(true);
    const bool inModel = EditImageInModel(m_editor, picture, [&](ImageSlotRecord &r) {
        r.Cover = cover;
        r.FitStyle = fsFrontInside;
        r.XPosInches = r.YPosInches = r.XPosCm = r.YPosCm = 0;
        r.WidthInches = width;
        r.WidthCm = InchesToCm(width);
        r.HeightInches = height;
        r.HeightCm = InchesToCm(height);
        r.Order = order;
    });
    if (!inModel) {
        picture->setFitStyle(fsFrontInside);
        picture->setXPosInches(0);
        picture->setYPosInches(0);
        picture->setWidthInches(width);
        picture->setHeightInches(height);
        picture->setOrder(order);
    }
    showFrontInsideHalf(side, picture);
}

void ImagePage::showFrontInsideHalf(int side, PictureElement *picture)
{
    const QImage spread = spreadOf(picture);
    const TFrontInsideSpread s = FrontInsideSpread(side, ScreenMetrics::pixelsPerInch(), m_editor.covers().CoverZoom());
    moveToPanel(picture, side == 2 ? m_editor.covers().pnlInsideCover() : m_editor.covers().pnlFrontCover());
    picture->setAutoSize(false);
    picture->setStretch(true);
    // Drawn stretched over the picture's place and size, which stay the record's.
    picture->Picture()->setImage(spread.copy(s.half));
}

// --- size ------------------------------------------------------------------------------------

void ImagePage::SpinImgWidthChange(Qt::Orientation dimension)
{
    if (m_editor.elements().isUpdatingPanel() || !m_width || !m_height)
        return;
    PictureElement *picture = singleSelectedPicture();
    if (!picture || m_width->cleanText().isEmpty() || m_height->cleanText().isEmpty())
        return;
    const bool cm = m_editor.units().unitIsCm();
    // Only the size typed (the other box shows its value rounded to its decimals), into
    // the model, which sizes the picture; a spread is sized on the picture itself. Never
    // smaller than the handle can grab again: a picture typed down to nothing would
    // vanish from the cover.
    const float least = ScreenPixelsToInches(HandleGeometry::MinimumTargetSize,
                                             ScreenMetrics::pixelsPerInch(), picture->placementZoom());
    const float inches =
        std::max(BoxToInches((dimension == Qt::Horizontal ? m_width : m_height)->value(), cm), least);
    if (!SetSizeInModel(m_editor, picture, dimension, inches))
        dimension == Qt::Horizontal ? picture->setWidthInches(inches) : picture->setHeightInches(inches);
    if (QWidget *panel = picture->parentWidget())
        panel->update();
    if (StretchHandle *sh = m_editor.selection().SH()) {
        sh->setGeometry(HandleGeometry::HandleBoundsFor(picture->geometry()));
        sh->setVisible(true);
        sh->update();
    }
    markChanged();
}

void ImagePage::naturalSize(PictureElement *picture)
{
    if (picture->Picture()->kind() == PictureKind::Memory || picture->Picture()->isEmpty())
        reloadPicture(picture);
    // The picture's own pixels at the zoom, taken into inches once; a picture that
    // cannot be read keeps the size it shows.
    const int ppi = ScreenMetrics::pixelsPerInch();
    const float zoom = picture->zoom();
    const bool unread = picture->Picture()->isEmpty();
    const QSize pixels = unread ? picture->size() : picture->Picture()->naturalSize();
    const float scale = unread ? picture->placementZoom() : zoom;
    const float width = ScreenPixelsToInches(pixels.width(), ppi, scale);
    const float height = ScreenPixelsToInches(pixels.height(), ppi, scale);
    const bool inModel = EditImageInModel(m_editor, picture, [width, height](ImageSlotRecord &r) {
        r.FitStyle = fsNone;
        r.WidthInches = width;
        r.WidthCm = InchesToCm(width);
        r.HeightInches = height;
        r.HeightCm = InchesToCm(height);
    });
    if (inModel) {
        picture->setAutoSize(false);
        picture->setStretch(true);
        return;
    }
    picture->setFitStyle(fsNone);
    picture->setAutoSize(true);
    picture->setAutoSize(false);
    picture->setStretch(true);
    picture->setWidthInches(ScreenPixelsToInches(picture->width(), ppi, zoom));
    picture->setHeightInches(ScreenPixelsToInches(picture->height(), ppi, zoom));
}

void ImagePage::btnBackToOriginalSizeClick()
{
    PictureElement *picture = singleSelectedPicture();
    if (!picture)
        return;
    naturalSize(picture);
    m_selection->ReselectAll();
    markChanged();
}

// --- what the page shows ---------------------------------------------------------------------

void ImagePage::ShowImgInfos(PictureElement *picture)
{
    if (!picture)
        return;
    ElementStore::UpdatingPanel updating(m_editor.elements());
    PropertyPages &pages = m_editor.pages();
    if (pages.pagEdit() && pages.TabImage())
        pages.pagEdit()->setCurrentWidget(pages.TabImage());
    m_name->setText(QFileInfo(picture->ImageFileName()).fileName());
    m_name->setToolTip(picture->ImageFileName());
    const bool cm = m_editor.units().unitIsCm();
    m_width->setValue(cm ? picture->WidthCm() : picture->WidthInches());
    m_height->setValue(cm ? picture->HeightCm() : picture->HeightInches());
    if (pages.SpinX())
        pages.SpinX()->setValue(cm ? picture->XPosCm() : picture->XPosInches());
    if (pages.SpinY())
        pages.SpinY()->setValue(cm ? picture->YPosCm() : picture->YPosInches());
    m_fit->setCurrentIndex(int(picture->FitStyle()) <= 5 ? int(picture->FitStyle()) : 0);
    if (const SlotRef ref = m_editor.elements().RefOf(picture); ref.table == SlotRef::DiscImage)
        m_fit->setCurrentIndex(m_editor.model().discPicture(ref.slot).fitLabel ? m_fit->count() - 1 : 0);
}

void ImagePage::EmptyImgInfos()
{
    if (!m_name)
        return;
    // The guard keeps the zeros from being written as a size to a picture that is still selected.
    // The X and Y boxes are left alone, and ChangeImage relies on that to place the replacement
    // where the old picture was.
    ElementStore::UpdatingPanel updating(m_editor.elements());
    m_name->clear();
    m_name->setToolTip(QString());
    m_fit->setCurrentIndex(0);
    m_width->setValue(0);
    m_height->setValue(0);
}

void ImagePage::showSize(SlotRef ref)
{
    const QList<QWidget *> selected = m_editor.selection().SelectedElements();
    auto *picture = selected.isEmpty() ? nullptr : qobject_cast<PictureElement *>(selected.first());
    if (!picture || ref.isText() || m_editor.elements().ElementOf(ref) != picture)
        return;
    const bool cm = m_editor.units().unitIsCm();
    if (ref.onDisc()) {
        // A picture fitted to the label shows the size it is drawn at.
        const DiscPicture &p = m_editor.model().discPicture(ref.slot);
        const bool fitted = p.fitLabel;
        ElementStore::UpdatingPanel updating(m_editor.elements());
        ShowLengthUnlessShown(m_width, fitted ? (cm ? picture->WidthCm() : picture->WidthInches())
                                              : (cm ? p.picture.WidthCm : p.picture.WidthInches));
        ShowLengthUnlessShown(m_height, fitted ? (cm ? picture->HeightCm() : picture->HeightInches())
                                               : (cm ? p.picture.HeightCm : p.picture.HeightInches));
        return;
    }
    const ImageSlotRecord &stored = m_editor.model().image(ref.slot);
    const float w = cm ? stored.WidthCm : stored.WidthInches;
    const float h = cm ? stored.HeightCm : stored.HeightInches;
    ElementStore::UpdatingPanel updating(m_editor.elements());
    ShowLengthUnlessShown(m_width, w);
    ShowLengthUnlessShown(m_height, h);
}

// --- the picture dialog's preview ------------------------------------------------------------

QImage PicturePreviewImage(const QString &fileName, const QSize &box, int pixelsPerInch)
{
    TPicture picture(pixelsPerInch);
    picture.LoadFromFile(fileName);
    QSize shown = picture.naturalSize();
    // A picture without a size gives a null image, which also avoids scaling from zero.
    if (shown.isEmpty())
        return {};
    // Only shrinks, so a small picture is previewed at its natural size. In a box of 200 by 200,
    // 4000 by 3000 becomes 200 by 150. A strip of 4000 by 10 would come to 200 by 0, which
    // expandedTo raises to 200 by 1.
    if (shown.width() > box.width() || shown.height() > box.height())
        shown = shown.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    // No pixmap here: this runs on the dialog's worker thread.
    return picture.ImageForSize(shown);
}

PicturePreview ScreenPicturePreview()
{
    // Read once here, on the calling thread, and copied into the function, so the worker thread
    // does not ask for screen values.
    const int ppi = ScreenMetrics::pixelsPerInch();
    return [ppi](const QString &fileName, const QSize &box) { return PicturePreviewImage(fileName, box, ppi); };
}

// --- commands ---------------------------------------------------------------------------------

void ConnectImageCommands(EditorContext &editor, CommandRegistry &commands)
{
    auto *page = new ImagePage(editor, &editor);
    const auto insert = [page](QObject *) { page->btnImageClick(); };
    commands.connect(QStringLiteral("mnuInsertImage"), insert);
}
