#pragma once

#include <QComboBox>
#include <QImage>
#include <functional>

#include "elements/FontList.h"

// Which glyph an item shows, from its font-type bits.
enum TFontGlyphKind : unsigned char { gkNone, gkTrueType, gkDevice };
TFontGlyphKind GlyphKindOfFontType(int fontType);

// Where DrawItem puts the glyph and the name inside an item's rectangle.
struct FontItemLayout
{
    QPoint glyphTopLeft; // meaningful only with a glyph
    QRect textRect;
};
// glyphSize is empty for an item drawn without a glyph.
FontItemLayout LayoutFontItem(const QRect &itemRect, const QSize &glyphSize);

// max(text height + 1, glyph height - 1, 9)
int FontItemHeight(int textHeight, int glyphHeight);
// The width an item needs to show its whole name in a font of these metrics.
int FontItemWidth(const QFontMetrics &metrics, const QString &faceName);

// A drop-down list of the installed font faces, sorted, each drawn with a glyph that
// tells scalable outline fonts from device fonts. Read and set through FontName;
// OnClick fires when the user picks an item, OnChange whenever the selected face
// changes (a pick, a FontName write, or a refill that lost the face).
class FontComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit FontComboBox(QWidget *parent = nullptr);
    ~FontComboBox() override;

    TFontDevice Device() const { return FDevice; }
    void setDevice(TFontDevice device);
    TFontListOptions Options() const { return FOptions; }
    void setOptions(TFontListOptions options);
    bool TrueTypeOnly() const { return FOptions.contains(foTrueTypeOnly); }
    void setTrueTypeOnly(bool on);
    // The selected item's face name, or empty.
    QString FontName() const;
    // Selects the first face equal to the name ignoring case, or nothing.
    void setFontName(const QString &value);

    void RefillKeepingName();
    void UpdateItemHeight();
    int ItemHeight() const { return FItemHeight; }
    // The font-type bits the face reported when it was listed.
    int ItemFontType(int index) const;

    // Paints one item: the list's rows and the closed box's face both come here.
    void DrawItem(QPainter &painter, int index, const QRect &rect, bool selected);

    // Where the faces come from: called with fdScreen and with fdPrinter, in that order
    // for fdBoth. A printer source may throw; its faces are then left out.
    using FontSource = std::function<QList<EnumeratedFont>(TFontDevice which)>;
    // Tests replace Qt's font database; an empty function restores it.
    static void setFontSourceOverride(FontSource source);

    // Room for the glyph column beside the longest name.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The list opens as wide as its longest name needs (within the screen), however
    // narrow the box is.
    void showPopup() override;

signals:
    void OnChange();
    void OnClick();

protected:
    virtual void FillFontList();
    virtual void NotifyChange();
    virtual void Click();

    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void fontDatabaseChanged();

    QImage FTrueTypeBMP;
    QImage FDeviceBMP;
    TFontDevice FDevice = fdScreen;
    bool FUpdating = false;
    TFontListOptions FOptions;
    int FItemHeight = 0;
};

// The picker of a text's or a style's face. A face that is not installed (a cover written
// on another machine, or "Arial" where only its metric twin is) is listed first as an
// extra item under its own name, so that it is shown and stored again as it stands; its
// note names the face drawn and printed in its place.
class TKeepingFontPicker : public FontComboBox
{
    Q_OBJECT
public:
    using FontComboBox::FontComboBox;
    // Shows the face, listing it first when no installed face has that name.
    void showFontName(const QString &name);
    // The face shown that is not installed, or empty.
    QString missingFontName() const { return m_missing; }

protected:
    void FillFontList() override;

private:
    void placeMissingItem();
    QString m_missing;
};
