#include "elements/FontComboBox.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QSignalBlocker>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <QStylePainter>
#include <algorithm>
#include <exception>

#include "elements/ResourceBitmap.h"

namespace {
constexpr int FontTypeRole = Qt::UserRole + 1;
constexpr int IndentWithoutGlyph = 20;

FontComboBox::FontSource &fontSourceOverride()
{
    static FontComboBox::FontSource source;
    return source;
}

QList<EnumeratedFont> enumerate(TFontDevice which)
{
    if (fontSourceOverride())
        return fontSourceOverride()(which);
    // Printing and PDF output draw from the same font database as the screen.
    return EnumerateFontDatabase();
}

// Rows of the drop-down list, drawn by the picker itself at its fixed item height.
class FontItemDelegate : public QStyledItemDelegate
{
public:
    explicit FontItemDelegate(FontComboBox *combo) : QStyledItemDelegate(combo), m_combo(combo) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        m_combo->DrawItem(*painter, index.row(), option.rect,
                          (option.state & QStyle::State_Selected) != 0);
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return {FontItemWidth(m_combo->fontMetrics(), index.data(Qt::DisplayRole).toString()),
                m_combo->ItemHeight()};
    }

private:
    FontComboBox *m_combo;
};
} // namespace

TFontGlyphKind GlyphKindOfFontType(int fontType)
{
    if (fontType & TrueTypeFontType)
        return gkTrueType;
    if (fontType & DeviceFontType)
        return gkDevice;
    return gkNone;
}

FontItemLayout LayoutFontItem(const QRect &itemRect, const QSize &glyphSize)
{
    // Edges as the original platform counts them: right and bottom exclusive.
    const int left = itemRect.left();
    const int top = itemRect.top();
    const int bottom = itemRect.top() + itemRect.height();
    FontItemLayout layout;
    int indent = IndentWithoutGlyph;
    if (!glyphSize.isEmpty()) {
        layout.glyphTopLeft = QPoint(left + 2, (top + bottom - glyphSize.height()) / 2);
        indent = glyphSize.width();
    }
    layout.textRect = itemRect.adjusted(indent + 6, 0, 0, 0);
    return layout;
}

int FontItemHeight(int textHeight, int glyphHeight)
{
    return std::max({textHeight + 1, glyphHeight - 1, 9});
}

int FontItemWidth(const QFontMetrics &metrics, const QString &faceName)
{
    // Both glyphs are 20 wide, as wide as the indent without one; a little room after.
    return IndentWithoutGlyph + 6 + metrics.horizontalAdvance(faceName) + 4;
}

FontComboBox::FontComboBox(QWidget *parent)
    : QComboBox(parent)
{
    const QColor magenta(255, 0, 255);
    FTrueTypeBMP = WithTransparentColor(LoadResourceBitmap(QStringLiteral("TRUETYPE_FNT")), magenta);
    FDeviceBMP = WithTransparentColor(LoadResourceBitmap(QStringLiteral("DEVICE_FNT")), magenta);
    setEditable(false);
    setItemDelegate(new FontItemDelegate(this));
    UpdateItemHeight();

    connect(this, &QComboBox::activated, this, [this](int) { Click(); });
    // Qt announces application fonts added or removed, and on some platforms a
    // rescan of the system's fonts.
    connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, this,
            &FontComboBox::fontDatabaseChanged);

    FillFontList();
}

FontComboBox::~FontComboBox() = default;

void FontComboBox::setFontSourceOverride(FontSource source)
{
    fontSourceOverride() = std::move(source);
}

QSize FontComboBox::sizeHint() const
{
    return QComboBox::sizeHint() + QSize(IndentWithoutGlyph + 6, 0);
}

QSize FontComboBox::minimumSizeHint() const
{
    return QComboBox::minimumSizeHint() + QSize(IndentWithoutGlyph + 6, 0);
}

void FontComboBox::showPopup()
{
    int widest = 0;
    const QFontMetrics metrics = fontMetrics();
    for (int i = 0; i < count(); ++i)
        widest = std::max(widest, FontItemWidth(metrics, itemText(i)));
    QAbstractItemView *list = view();
    int width = widest + 2 * list->frameWidth();
    if (count() > maxVisibleItems())
        width += style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    if (const QScreen *screen = this->screen())
        width = std::min(width, screen->availableGeometry().width());
    // The popup is at least as wide as the box: a minimum below that changes nothing.
    list->setMinimumWidth(width);
    QComboBox::showPopup();
}

void FontComboBox::setDevice(TFontDevice device)
{
    if (device == FDevice)
        return;
    FDevice = device;
    RefillKeepingName();
}

void FontComboBox::setOptions(TFontListOptions options)
{
    if (options == FOptions)
        return;
    FOptions = options;
    RefillKeepingName();
}

void FontComboBox::setTrueTypeOnly(bool on)
{
    if (on == TrueTypeOnly())
        return;
    FOptions = on ? FOptions.with(foTrueTypeOnly) : FOptions.without(foTrueTypeOnly);
    RefillKeepingName();
}

QString FontComboBox::FontName() const
{
    return currentIndex() < 0 ? QString() : itemText(currentIndex());
}

void FontComboBox::setFontName(const QString &value)
{
    if (value == FontName())
        return;
    const QString wanted = value.toUpper();
    int found = -1;
    for (int i = 0; i < count(); ++i) {
        if (itemText(i).toUpper() == wanted) {
            found = i;
            break;
        }
    }
    {
        const QSignalBlocker quiet(this);
        setCurrentIndex(found);
    }
    update();
    NotifyChange();
}

int FontComboBox::ItemFontType(int index) const
{
    return itemData(index, FontTypeRole).toInt();
}

void FontComboBox::FillFontList()
{
    QList<EnumeratedFont> offered;
    if (FDevice == fdScreen || FDevice == fdBoth)
        offered = enumerate(fdScreen);
    if (FDevice == fdPrinter || FDevice == fdBoth) {
        // A printer that cannot be asked leaves the list with what it has.
        try {
            offered += enumerate(fdPrinter);
        } catch (...) {
        }
    }
    const QList<FontListItem> items = BuildFontList(offered, FOptions);

    // QComboBox's own index signals stay quiet: OnChange and OnClick are the events.
    const QSignalBlocker quiet(this);
    clear();
    for (const FontListItem &item : items) {
        addItem(item.faceName);
        setItemData(count() - 1, item.fontType, FontTypeRole);
    }
    // A refilled list starts with nothing selected; FontName is written back after.
    setCurrentIndex(-1);
}

void FontComboBox::RefillKeepingName()
{
    FUpdating = true;
    const QString remembered = FontName();
    const auto finish = [&] {
        FUpdating = false;
        if (FontName() != remembered)
            NotifyChange();
    };
    try {
        FillFontList();
        setFontName(remembered);
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

void FontComboBox::UpdateItemHeight()
{
    FItemHeight = FontItemHeight(QFontMetrics(font()).height(), FTrueTypeBMP.height());
    if (view())
        view()->doItemsLayout();
}

void FontComboBox::NotifyChange()
{
    if (!FUpdating)
        emit OnChange();
}

void FontComboBox::Click()
{
    emit OnClick();
    NotifyChange();
}

void FontComboBox::DrawItem(QPainter &painter, int index, const QRect &rect, bool selected)
{
    const QPalette::ColorGroup group = isEnabled() ? QPalette::Normal : QPalette::Disabled;
    const QPalette &pal = palette();
    painter.save();
    painter.fillRect(rect, pal.brush(group, selected ? QPalette::Highlight : QPalette::Base));
    if (index >= 0 && index < count()) {
        const QImage *glyph = nullptr;
        switch (GlyphKindOfFontType(ItemFontType(index))) {
        case gkTrueType: glyph = &FTrueTypeBMP; break;
        case gkDevice: glyph = &FDeviceBMP; break;
        case gkNone: break;
        }
        const FontItemLayout layout = LayoutFontItem(rect, glyph ? glyph->size() : QSize());
        if (glyph)
            painter.drawImage(layout.glyphTopLeft, *glyph);
        painter.setFont(font());
        painter.setPen(pal.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
        // A name longer than the closed box is shortened there; the list is made wide
        // enough for it.
        const QString name = QFontMetrics(font()).elidedText(itemText(index), Qt::ElideRight,
                                                             layout.textRect.width());
        painter.drawText(layout.textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, name);
    }
    painter.restore();
}

void FontComboBox::changeEvent(QEvent *event)
{
    QComboBox::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        UpdateItemHeight();
        RefillKeepingName();
    }
}

void FontComboBox::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                QStyle::SC_ComboBoxEditField, this);
    DrawItem(painter, currentIndex(), field, hasFocus() && !view()->isVisible());
}

void FontComboBox::fontDatabaseChanged()
{
    // Runs from Qt's signal: nothing may escape into its dispatch.
    try {
        RefillKeepingName();
    } catch (const std::exception &e) {
        qWarning("Font list not refilled: %s", e.what());
    }
}

namespace {
// Marks the extra item of a face that is not installed.
constexpr int MissingFontRole = Qt::UserRole + 7;
} // namespace

// --- keeping the face ---------------------------------------------------------------

void TKeepingFontPicker::showFontName(const QString &name)
{
    bool listed = false;
    for (int i = 0; i < count(); ++i) {
        if (!itemData(i, MissingFontRole).toBool()
            && itemText(i).compare(name, Qt::CaseInsensitive) == 0) {
            listed = true;
            break;
        }
    }
    m_missing = listed || name.isEmpty() ? QString() : name;
    placeMissingItem();
    setFontName(name);
}

void TKeepingFontPicker::FillFontList()
{
    FontComboBox::FillFontList();
    placeMissingItem();
}

void TKeepingFontPicker::placeMissingItem()
{
    const QSignalBlocker quiet(this);
    const QString current = FontName();
    for (int i = count() - 1; i >= 0; --i) {
        if (itemData(i, MissingFontRole).toBool())
            removeItem(i);
    }
    if (!m_missing.isEmpty()) {
        for (int i = 0; i < count(); ++i) {
            // Installed after all: no extra item is needed.
            if (itemText(i).compare(m_missing, Qt::CaseInsensitive) == 0) {
                m_missing.clear();
                break;
            }
        }
    }
    if (!m_missing.isEmpty()) {
        insertItem(0, m_missing);
        setItemData(0, true, MissingFontRole);
        setItemData(0, tr("Not installed here: drawn with %1").arg(FaceDrawnFor(m_missing)),
                    Qt::ToolTipRole);
    }
    const int at = findText(current, Qt::MatchFixedString);
    setCurrentIndex(current.isEmpty() ? -1 : at);
}
