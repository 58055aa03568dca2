#include "styles/DefaultStyles.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QSignalBlocker>

#include "common/MivoraError.h"
#include "common/PreferenceStore.h"
#include "common/ScreenMetrics.h"

namespace {
// Index 0 with "Name" gives "Preferences/Styles/0/Name". Loading and saving both build their keys
// here, so a change of this form would leave styles already stored unread.
QString keyPath(int index, const char *valueName)
{
    return QStringLiteral("Preferences/Styles/%1/%2").arg(index).arg(QLatin1String(valueName));
}

std::optional<QString> readValue(int index, const char *valueName)
{
    return PreferenceStore::value(keyPath(index, valueName));
}

void writeValue(int index, const char *valueName, const QString &text)
{
    PreferenceStore::setValue(keyPath(index, valueName), text);
}

struct BuiltIn
{
    const char *name;
    int size;
    bool bold;
    qint32 angle;
};
// The position in this array is the style's index in the table and in the store, so reordering the
// rows would change which default a stored index falls back to.
constexpr BuiltIn BuiltIns[] = {
    {"CD Title", 22, true, 360},
    {"CD Author", 20, true, 360},
    {"CD Tracks", 14, true, 360},
    {"CD Informations", 9, false, 360},
    {"Left Spine", 10, false, 90},
    {"Right Spine", 10, false, 270},
};
constexpr int BuiltInCount = int(sizeof(BuiltIns) / sizeof(BuiltIns[0]));

// Point size as it is stored: a whole number of points.
int storedPointSize(const QFont &font)
{
    if (font.pointSize() > 0)
        return font.pointSize();
    if (font.pointSizeF() > 0)
        return qRound(font.pointSizeF());
    if (font.pixelSize() > 0)
        return qRound(font.pixelSize() * 72.0 / ScreenMetrics::pixelsPerInch());
    return 0;
}
} // namespace

QString StoredFlagText(bool flag)
{
    return flag ? QStringLiteral("True") : QStringLiteral("False");
}

// The match is exact: a missing value, "true" or "1" all count as not set.
bool StoredFlagIsSet(const std::optional<QString> &text)
{
    return text && *text == QLatin1String("True");
}

// Reads decimal text only. A missing value, an empty text, "0x10" or a number too large for int
// all give no value, which LoadDefaultStyle takes as a damaged entry.
std::optional<qint32> StoredInteger(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    bool ok = false;
    const int value = text->toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return qint32(value);
}

QString CutStyleName(const QString &name)
{
    if (name.size() <= StyleNameMaxLength)
        return name;
    QString cut = name.left(StyleNameMaxLength);
    // The limit counts UTF-16 units, so the cut can fall inside a surrogate pair. The lone first
    // half is dropped and the name ends up one unit shorter.
    if (cut.back().isHighSurrogate())
        cut.chop(1);
    return cut;
}

// Any index outside the built-in rows, negative ones included, gives a free entry without a name
// instead of an error.
DefaultStyleRecord BuiltInStyle(int index)
{
    DefaultStyleRecord style;
    style.Transparent = true;
    style.BackColor = clWhite;
    if (index < 0 || index >= BuiltInCount) {
        // A free entry: a new font as the application makes it.
        style.Font = QGuiApplication::font();
        style.Font.setBold(false);
        style.Font.setItalic(false);
        style.Font.setUnderline(false);
        style.Font.setStrikeOut(false);
        style.FontColor = clWindowText;
        style.Angle = 0;
        return style;
    }
    const BuiltIn &b = BuiltIns[index];
    style.Name = QString::fromLatin1(b.name);
    style.Font = QFont(QStringLiteral("Arial"), b.size);
    style.Font.setBold(b.bold);
    style.FontColor = clBlack;
    style.Angle = b.angle;
    return style;
}

DefaultStyleRecord LoadDefaultStyle(int index)
{
    const PreferenceStore::Reading oneOpening;
    std::optional<QString> name;
    try {
        name = readValue(index, "Name");
        if (!name)
            return BuiltInStyle(index);

        const std::optional<QString> face = readValue(index, "FontName");
        const std::optional<qint32> size = StoredInteger(readValue(index, "FontSize"));
        const std::optional<qint32> color = StoredInteger(readValue(index, "FontColor"));
        const bool bold = StoredFlagIsSet(readValue(index, "FontBold"));
        const bool italic = StoredFlagIsSet(readValue(index, "FontItalic"));
        const bool underline = StoredFlagIsSet(readValue(index, "FontUnderline"));
        const bool strikeout = StoredFlagIsSet(readValue(index, "FontStrikeout"));
        const std::optional<qint32> angle = StoredInteger(readValue(index, "Angle"));
        const bool transparent = StoredFlagIsSet(readValue(index, "Transparent"));
        const std::optional<qint32> back = StoredInteger(readValue(index, "BackColor"));
        // A QFont holds no size below one point.
        if (!size || *size < 1 || !color || !angle || !back)
            return BuiltInStyle(index);

        DefaultStyleRecord style;
        style.Name = CutStyleName(*name);
        style.Font = QFont();
        style.Font.setFamily(face.value_or(QString()));
        style.Font.setPointSize(*size);
        style.Font.setBold(bold);
        style.Font.setItalic(italic);
        style.Font.setUnderline(underline);
        style.Font.setStrikeOut(strikeout);
        style.FontColor = *color;
        style.Angle = *angle;
        style.Transparent = transparent;
        style.BackColor = *back;
        return style;
    } catch (const MivoraError &) {
        // A value of another type than text, put there by hand.
        return BuiltInStyle(index);
    }
}

// Writes the values one by one under the names LoadDefaultStyle reads. The name goes out uncut, as
// the limit is applied on loading. The colours are read back by StoredInteger, so their text has
// to be a decimal number.
void SaveDefaultStyle(int index, const DefaultStyleRecord &style)
{
    writeValue(index, "Name", style.Name);
    writeValue(index, "FontName", style.Font.family());
    writeValue(index, "FontSize", QString::number(storedPointSize(style.Font)));
    writeValue(index, "FontColor", ColorToText(style.FontColor));
    writeValue(index, "FontBold", StoredFlagText(style.Font.bold()));
    writeValue(index, "FontItalic", StoredFlagText(style.Font.italic()));
    writeValue(index, "FontUnderline", StoredFlagText(style.Font.underline()));
    writeValue(index, "FontStrikeout", StoredFlagText(style.Font.strikeOut()));
    writeValue(index, "Angle", QString::number(style.Angle));
    writeValue(index, "Transparent", StoredFlagText(style.Transparent));
    writeValue(index, "BackColor", ColorToText(style.BackColor));
}

void LoadStyleTable(DefaultStyleTable &table, QComboBox &cmbStyle)
{
    DefaultStyleTable loaded;
    const PreferenceStore::Reading oneOpening;
    for (int i = 0; i < DefaultStyleCount; ++i)
        loaded[i] = LoadDefaultStyle(i);
    table = loaded;

    const QSignalBlocker quiet(&cmbStyle);
    cmbStyle.clear();
    for (const DefaultStyleRecord &style : table) {
        if (style.Name.isEmpty())
            break;
        cmbStyle.addItem(style.Name);
    }
    cmbStyle.setCurrentIndex(-1);
}

// Compares with case and returns the first match, so of two styles with the same name only the
// earlier is found. An empty name finds the first free entry.
int StyleIndexByName(const DefaultStyleTable &table, const QString &name)
{
    for (int i = 0; i < DefaultStyleCount; ++i) {
        if (table[i].Name == name)
            return i;
    }
    return -1;
}

// Looks up the item's text rather than trusting its position. A position of -1, which a combo box
// reports when nothing is selected, gives -1 back.
int StyleIndexByName(const DefaultStyleTable &table, const QComboBox &cmbStyle, int position)
{
    if (position < 0 || position >= cmbStyle.count())
        return -1;
    return StyleIndexByName(table, cmbStyle.itemText(position));
}
