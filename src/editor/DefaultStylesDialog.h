#pragma once

#include <QDialog>
#include <QFrame>

#include <functional>

#include "common/Colors.h"
#include "styles/DefaultStyles.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QToolButton;
class TKeepingFontPicker;
class TextLabel;

// A colour swatch of the dialog: the colour inside a sunken panel. A press of any mouse
// button asks for a new colour. The colour is kept as stored (a system colour stays one
// until the user picks another).
class TStyleColorSwatch : public QFrame
{
public:
    explicit TStyleColorSwatch(QWidget *parent = nullptr);
    TColor Color() const { return m_color; }
    void setColor(TColor color);
    std::function<void()> OnMouseDown;
    QSize sizeHint() const override { return minimumSize(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    TColor m_color = clBlack;
};

// The default styles dialog frmDefaultStyles: edits a working copy of the default style
// table with a live preview; "&Set these values as default" copies it back into the table
// the editor uses and stores it. Modeless and kept on top; made once and hidden between
// uses, each showing reloads the working copy from the table.
class TfrmDefaultStyles : public QDialog
{
    Q_OBJECT
public:
    // table is the editor's style table; it must outlive the dialog.
    explicit TfrmDefaultStyles(DefaultStyleTable &table, QWidget *parent = nullptr);
    ~TfrmDefaultStyles() override;

    // --- handlers ------------------------------------------------------------------
    // Load: the working copy from the table, the first style selected and shown. Also
    // the handler of "&Reset default values".
    void FormShow();
    void GetStyleValues();
    void cmbStyleClick();
    // The preview from the controls, and (unless loading) the selected style's working
    // entry from the preview. Raises MivoraError for a size that is not a whole number;
    // the face has then already changed and nothing else has.
    void UpdatePreview();
    void shColorMouseDown(TStyleColorSwatch *swatch);
    void SetStyleValues();
    void btnCloseClick();

    // The table index of the style selected in cmbStyle, or -1.
    int SelectedStyleIndex() const;
    const DefaultStyleTable &WorkingStyleTable() const { return FWorking; }

    // --- controls ------------------------------------------------------------------
    QLabel *Label1 = nullptr;
    QComboBox *cmbStyle = nullptr;
    QGroupBox *grpFont = nullptr;
    TKeepingFontPicker *cmbFontName = nullptr;
    QComboBox *cmbFontSize = nullptr;
    TStyleColorSwatch *shColor = nullptr;
    QToolButton *btnBold = nullptr;
    QToolButton *btnItalic = nullptr;
    QToolButton *btnUnderline = nullptr;
    QToolButton *btnStrikeout = nullptr;
    QRadioButton *rb0 = nullptr;
    QRadioButton *rb90 = nullptr;
    QRadioButton *rb180 = nullptr;
    QRadioButton *rb270 = nullptr;
    QGroupBox *grpLayout = nullptr;
    QCheckBox *chkTransparent = nullptr;
    TStyleColorSwatch *shBackColor = nullptr;
    QGroupBox *grpPreview = nullptr;
    TextLabel *lblPreview = nullptr;
    QPushButton *btnReset = nullptr;
    QPushButton *btnSet = nullptr;
    QPushButton *btnClose = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildControls();
    // The angle of the checked angle button: 360 for "0°".
    int CheckedAngle() const;
    void guarded(const std::function<void()> &handler);

    DefaultStyleTable &FTable;
    DefaultStyleTable FWorking;
    // Set while the controls are filled from a style: the preview follows, the working
    // copy is left alone.
    bool FLoading = false;
    bool FPlaced = false;
};

// The size typed in a size box, in points. Raises MivoraError with
// "'<text>' is not a valid integer value" for anything but a whole number, and with a
// message naming the range for one no text can be drawn at.
int StyleFontSizeFromText(const QString &text);
