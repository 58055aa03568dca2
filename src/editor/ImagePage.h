#pragma once

#include <QHash>
#include <QImage>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QPointF>
#include <QString>

#include <optional>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QToolButton>

#include "model/CoverModel.h"
#include "elements/ElementData.h"
#include "ui/Dialogs.h"

class CommandRegistry;
class EditorContext;
class QWidget;
class SelectionEditor;
class PictureElement;

// The Image tab of the property pages and the operations on pictures: inserting one from
// a file, replacing it, fitting it to a cover, typing its size, returning it to its
// natural size, and showing the selected picture's name, size, place and fit.
//
// Pictures are added to the editor's ElementStore; the selection is reached through
// the selection code (SelectionEditor, made before the page), whose ShowImgInfos and
// EmptyImgInfos this page serves.
class ImagePage : public QObject
{
    Q_OBJECT
public:
    // Builds the page's controls into the editor's TabImage and registers them.
    explicit ImagePage(EditorContext &editor, QObject *parent = nullptr);
    ~ImagePage() override;

    // The page of the editor, once ConnectImageCommands made it.
    static ImagePage *of(EditorContext &editor);

    // --- controls ------------------------------------------------------------------
    QLineEdit *txtImageName() const { return m_name; }
    QToolButton *btnChangeImage() const { return m_change; }
    QComboBox *cmbFitTo() const { return m_fit; }
    QDoubleSpinBox *SpinImgWidth() const { return m_width; }
    QDoubleSpinBox *SpinImgHeight() const { return m_height; }
    QToolButton *btnBackToOriginalSize() const { return m_original; }

    // --- operations ----------------------------------------------------------------
    void btnImageClick();
    // A picture file dropped onto the shown cover: inserted with its corner at the place
    // (the cover's pixels) and selected. Raises MivoraError as inserting does.
    void insertPictureAt(const QString &fileName, const QPoint &panelPixels);
    void btnChangeImageClick();
    void ChangeImage();
    // Makes a picture element of the file at the X/Y boxes' place, at its natural size,
    // on the cover shown, and returns its slot. Raises MivoraError with the loader's
    // message when the file cannot be loaded, or when every slot is taken; nothing is
    // added then.
    int AddImageElement(const QString &fileName);
    // The first free slot of 0..49, else 50, else -1. A slot that holds an element,
    // shown or not, is never offered.
    int FindFreeImageSlot() const;
    // 1 + the shown free pictures (Order > 0) on the panel.
    int NextImgOrder(const QWidget *panel) const;
    TFitStyle PanelFitStyle() const;
    void cmbFitToClick();

    void FitToNone(PictureElement *picture);
    // A plain picture (fsNone) sized with its proportions to fill the area or to lie
    // inside it, centred on it.
    void fitKeepingProportions(PictureElement *picture, TFitStyle area, bool fill);
    void FitToFront(PictureElement *picture);
    void FitToInside(PictureElement *picture);
    void FitToBack(PictureElement *picture);
    void FitToAllBack(PictureElement *picture);
    // Spreads the picture over front and inside covers: its record takes the fit (at
    // the top-left of the cover of the side, that cover's size), and it shows the half
    // of that side.
    void FitToFrontInside(int side, PictureElement *picture);
    // Shows a spread's half on the panel of a side, where it stands at its stored place
    // (the view only: the record stays as it is): side 1 the right half on the front
    // panel, side 2 the left half on the inside panel. The spread is made once per file
    // and kept while the picture keeps this fit.
    void showFrontInsideHalf(int side, PictureElement *picture);

    // A size box changed: sizes the selected picture in that dimension.
    void SpinImgWidthChange(Qt::Orientation dimension);
    void btnBackToOriginalSizeClick();
    void ShowImgInfos(PictureElement *picture);
    void EmptyImgInfos();
    // Shows the size of the first selected picture in the size boxes when ref is its
    // slot, leaving a box alone that shows it already.
    void showSize(SlotRef ref);

    // How many spreads are made from their files (for the checks of the tab switch).
    int spreadBuilds() const { return m_spreadBuilds; }

private:
    // intoCover: it is then scaled down to fit its cover (keepInsideCover), and decided
    // at that size on paper.
    PictureElement *newImageElement(const QString &fileName, bool intoCover) const;
    // The slot the picture went into: a cover's, or the CD label's while it is shown.
    SlotRef placeImageElement(PictureElement *element, const QString &fileName);
    PictureElement *placedElement(SlotRef ref) const;
    PictureElement *singleSelectedPicture() const;
    void showCoverOf(QWidget *panel);
    void moveToPanel(PictureElement *picture, QWidget *panel);
    void fitToPanel(PictureElement *picture, TFitStyle style);
    // Scales a picture larger than its cover down to fit inside it, and keeps it there
    // (at place, in inches, when given).
    void keepInsideCover(PictureElement *picture, std::optional<QPointF> placeInches);
    void reloadPicture(PictureElement *picture);
    void naturalSize(PictureElement *picture);
    QImage spreadOf(PictureElement *picture);
    void markChanged();

    EditorContext &m_editor;
    SelectionEditor *m_selection;
    QPointer<QLineEdit> m_name;
    QPointer<QToolButton> m_change;
    QPointer<QComboBox> m_fit;
    QPointer<QDoubleSpinBox> m_width;
    QPointer<QDoubleSpinBox> m_height;
    QPointer<QToolButton> m_original;

    struct Spread
    {
        QString fileName;
        QImage image;
    };
    QHash<const QObject *, Spread> m_spreads;
    int m_spreadBuilds = 0;
};

// The picture shown small in the picture dialog: decoded at the scale of the box only,
// with a metafile measured at the given screen resolution. Safe on a worker thread.
QImage PicturePreviewImage(const QString &fileName, const QSize &box, int pixelsPerInch);

// The picture dialog's preview at this screen's resolution (read now, on the GUI thread).
PicturePreview ScreenPicturePreview();

// Makes the image page and connects its commands: Insert "&Image" and the toolbar's
// image button.
void ConnectImageCommands(EditorContext &editor, CommandRegistry &commands);
