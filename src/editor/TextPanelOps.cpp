#include "editor/TextPanelOps.h"

#include "common/Colors.h"

#include <QCoreApplication>
#include <QWidget>

#include "common/MivoraError.h"

int ParseFontSize(const QString &text)
{
    bool ok = false;
    const int size = text.trimmed().toInt(&ok, 10);
    if (!ok)
        throw MivoraError(QCoreApplication::translate("TextPanelOps", "'%1' is not a valid integer value").arg(text));
    if (size < MinTextFontSize || size > MaxTextFontSize)
        throw MivoraError(QCoreApplication::translate("TextPanelOps", "%1 is not a font size that can be drawn: "
                                         "give a size from %2 to %3 points.")
                              .arg(size)
                              .arg(MinTextFontSize)
                              .arg(MaxTextFontSize));
    return size;
}

int AngleOfButton(int button)
{
    switch (button) {
    case 1: return 90;
    case 2: return 180;
    case 3: return 270;
    // Button 0 lands here, as does any unlisted number: -1 from ButtonOfAngle would also give 360.
    default: return 360;
    }
}

int ButtonOfAngle(int angle)
{
    switch (angle) {
    case 90: return 1;
    case 180: return 2;
    case 270: return 3;
    case 360: return 0;
    default: return -1;
    }
}

void EnableTabSheet(QWidget *sheet, bool enabled)
{
    if (!sheet)
        return;
    sheet->setEnabled(enabled);
    // Enabling the page also enables children that were individually disabled before.
    for (QWidget *child : sheet->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        child->setEnabled(enabled);
}

int MatchingStyle(const DefaultStyleTable &table, const TTextLook &text)
{
    const auto upright = [](int angle) { return angle % 360; };
    for (size_t i = 0; i < table.size(); ++i) {
        const DefaultStyleRecord &s = table[i];
        if (s.Name.isEmpty())
            continue;
        const QFont &f = s.Font;
        if (f.family() == text.font.family() && f.pointSize() == text.size && f.bold() == text.font.bold()
            && f.italic() == text.font.italic() && f.underline() == text.font.underline()
            && f.strikeOut() == text.font.strikeOut() && ColorToQColor(s.FontColor).rgb() == text.color.rgb()
            && upright(s.Angle) == upright(text.angle) && s.Transparent == text.transparent
            && (text.transparent || ColorToQColor(s.BackColor).rgb() == text.backColor.rgb()))
            return int(i);
    }
    return -1;
}
