#pragma once

#include <QFont>
#include <QString>
#include <array>
#include <optional>

#include "common/Colors.h"

class QComboBox;

// One named default text style. The face, size and the four flags are the QFont;
// the font's colour lies beside it because a QFont carries none.
struct DefaultStyleRecord
{
    QString Name; // at most 50 characters; empty marks a free entry
    QFont Font;
    TColor FontColor = clWindowText;
    qint32 Angle = 0; // 90, 180, 270 turned; 360 upright
    bool Transparent = true;
    TColor BackColor = clWhite;

    bool operator==(const DefaultStyleRecord &) const = default;
};

constexpr int DefaultStyleCount = 11;
constexpr int StyleNameMaxLength = 50;
// Entries 0 title, 1 author, 2 track lines, 3 information line, 4 left spine, 5 right spine.
using DefaultStyleTable = std::array<DefaultStyleRecord, DefaultStyleCount>;

// The built-in style of an index (0 to 10; 6 to 10 are free entries with the
// application's default font). Any other index gives a free entry too.
DefaultStyleRecord BuiltInStyle(int index);

// The stored style under "Preferences/Styles/<index>", or the built-in one when that key
// has no "Name". A stored style whose size, colours or angle are missing or not whole
// numbers (only hand editing makes one) gives the built-in style of its index instead,
// so one damaged entry never stops the program from starting.
DefaultStyleRecord LoadDefaultStyle(int index);

// Writes the eleven values of the record under "Preferences/Styles/<index>"; raises
// MivoraError when the store cannot be written.
void SaveDefaultStyle(int index, const DefaultStyleRecord &style);

// Loads all eleven entries into the table and lists their names in cmbStyle up to the
// first empty name, so list positions equal table indexes. The list ends with nothing
// selected and fires none of its signals while it is filled. Nothing is changed when
// loading fails.
void LoadStyleTable(DefaultStyleTable &table, QComboBox &cmbStyle);

// The first table index whose Name equals the text of the list item at that position
// (case-sensitive), or -1; also -1 for a position outside the list.
int StyleIndexByName(const DefaultStyleTable &table, const QComboBox &cmbStyle, int position);
int StyleIndexByName(const DefaultStyleTable &table, const QString &name);

// Text forms of the stored values.
QString StoredFlagText(bool flag);                          // "True" / "False"
bool StoredFlagIsSet(const std::optional<QString> &text);   // only exactly "True"
std::optional<qint32> StoredInteger(const std::optional<QString> &text);
// The first 50 characters, never splitting a surrogate pair.
QString CutStyleName(const QString &name);
