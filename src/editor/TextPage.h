#pragma once

#include <QColor>
#include <QFrame>
#include <QObject>
#include <QPointer>

#include <array>
#include <functional>

#include "elements/FontComboBox.h"
#include "document/CoverDocument.h"
#include "styles/DefaultStyles.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QMenu;
class QRadioButton;
class QToolButton;
class SelectionEditor;
class TextLabel;
class EditorContext;

// A colour swatch: a filled square inside a sunken frame. A press asks for a colour.
class TColorSwatch : public QFrame
{
    Q_OBJECT
public:
    explicit TColorSwatch(QWidget *parent = nullptr);
    QColor Color() const { return m_color; }
    void setColor(const QColor &color);
    QSize sizeHint() const override { return {24, 20}; }

signals:
    void OnMouseDown();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QColor m_color = Qt::black;
};

// The font picker of the text page. A face that is not installed (a cover made on
// another machine, or "Arial" where only its metric twin is) is listed as an extra
// item under its own name, so that it is shown and kept, not replaced by another face.
class TTextFontPicker : public TKeepingFontPicker
{
    Q_OBJECT
public:
    using TKeepingFontPicker::TKeepingFontPicker;
};

// The text page (tabText): the property panel through which texts are written and
// styled, and the template of the next new text. Its handlers act on the selected text
// elements; what selecting does is SelectionEditor's.
class TextPage : public QObject
{
    Q_OBJECT
public:
    // Builds the controls into the Text tab of the property pages.
    explicit TextPage(EditorContext &context, QObject *parent = nullptr);
    ~TextPage() override;

    // The one made for an editor context by ConnectCoverEditingCommands, or null.
    static TextPage *of(EditorContext &editor);

    void setSelection(SelectionEditor *selection) { m_selection = selection; }

    // The start values, in their order, then the first default style applied as if
    // picked. The style list must be filled first (LoadStyles).
    void SetStartValues();
    // Loads the default style table and lists its names.
    void LoadStyles();
    DefaultStyleTable &styleTable() { return m_styles; }
    // The text box's context menu, its Undo and Redo being the cover's commands (the
    // caller owns it).
    QMenu *textMenu();

    // --- handlers ------------------------------------------------------------------
    void btnInsertTextClick();
    // "Insert text" given by the user (menu, toolbar).
    void insertTextCommand();
    void txtTextChange();
    // Enter ends the editing of the selected element; returns whether the key was the
    // Enter key (which the one-line box then swallows).
    bool txtTextKeyPress(int key);
    void txtTextKeyUp(int key);
    // A click on an empty place of the shown cover (its pixels) after "Insert text": the
    // text typed next is made there. Returns whether it was.
    bool placeInsertedText(const QPoint &panelPixels);
    // The record of a new text made from the panel values, on the cover shown. Raises
    // MivoraError for a size that is not a drawable whole number.
    TextSlotRecord NewTextRecord() const;
    // Writes the record into a free slot of the model, whose binding builds the element,
    // and selects that alone. Raises MivoraError when every slot is taken.
    TextLabel *AddTextRecord(TextSlotRecord record);
    // The slot for a new text element: the first one without a shown element, or -1.
    int FindFreeTextSlot() const;
    void RepaintElement(QObject *sender);
    void shColorMouseDown();
    void shBackColorMouseDown();
    void cmbStyleClick();
    void ShowTxtInfos(TextLabel *element);
    void ShowFontInfos(const QFont &font, const QColor &color);
    void ShowAngleInfo(int angle);
    void EmptyTxtInfos();
    // The ring controls show the text's ring when it is on the label, else hide.
    void ShowRingInfos(TextLabel *element);
    // Writes the ring controls into the selected label texts.
    void ringControlChanged();
    QWidget *ActiveCoverPanel() const;
    // Lays the handle around the selected elements again when their sizes changed.
    void refitHandle();

    // --- controls ------------------------------------------------------------------
    QWidget *tabText = nullptr;
    QLineEdit *txtText = nullptr;
    TTextFontPicker *cmbFontName = nullptr;
    QComboBox *cmbFontSize = nullptr;
    TColorSwatch *shColor = nullptr;
    QToolButton *btnBold = nullptr;
    QToolButton *btnItalic = nullptr;
    QToolButton *btnUnderline = nullptr;
    QToolButton *btnStrikeout = nullptr;
    std::array<QRadioButton *, 4> rbAngle{}; // rb0, rb90, rb180, rb270
    QButtonGroup *grpAngle = nullptr;
    QCheckBox *chkTransparent = nullptr;
    TColorSwatch *shBackColor = nullptr;
    QComboBox *cmbStyle = nullptr;
    // On the CD label: whether the text follows the ring, on which side, its baseline's
    // radius, and centred or from a start angle. Shown while a label text is selected.
    QWidget *ringControls = nullptr;
    QCheckBox *chkRing = nullptr;
    QComboBox *cmbRingSide = nullptr;
    QDoubleSpinBox *SpinRingRadius = nullptr;
    QCheckBox *chkRingCentred = nullptr;
    QDoubleSpinBox *SpinRingStart = nullptr;
    QDoubleSpinBox *SpinX = nullptr;
    QDoubleSpinBox *SpinY = nullptr;

    // The angle of the checked angle button.
    int CheckedAngle() const;

signals:
    // A text element was made and put on a cover (the clipboard and undo may follow).
    void textElementAdded(TextLabel *element);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showTextMenu(const QPoint &at);

private:
    QString m_reportedSize; // the bad size last reported, until the text changes
    void buildControls();
    bool selected() const;
    void markChanged();
    void repaintSelection();
    void writeProperty(TextLabel *element, QObject *sender, int size);
    void guarded(const std::function<void()> &handler);

    // Sets the position boxes, in the unit shown, from a place in inches.
    void showPlaceInches(float xInches, float yInches);

    EditorContext &m_ctx;
    QPointer<SelectionEditor> m_selection;
    DefaultStyleTable m_styles;
    // "Insert text" was given and no text made since.
    bool m_placing = false;
};
