#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Cover files keep their strings in the Windows-1252 code page, one byte a character.
// Bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D have no character there; they map to the C1
// controls of the same value (as Windows itself does), so every byte string survives
// a trip through Unicode unchanged.

QString FromWindows1252(QByteArrayView bytes);

// One byte per Unicode code point; a code point with no byte becomes '?'.
QByteArray ToWindows1252(const QString &text);

// The first bytes of ToWindows1252(text), at most `capacity` of them, written to `out`;
// returns how many.
qsizetype ToWindows1252(QStringView text, char *out, qsizetype capacity);

// True when every character has a byte of its own, so the string comes back unchanged
// from ToWindows1252 and FromWindows1252.
bool IsWindows1252(QStringView text);
