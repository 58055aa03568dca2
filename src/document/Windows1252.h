#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Cover files keep their strings in the Windows-1252 code page, one byte a character.
// Bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D have no character there; they map to the C1
// controls of the same value (as Windows itself does), so every byte string survives
// a trip through Unicode unchanged.

QString FromWindows1252(QByteArrayView bytes);

// One byte per Unicode code point; a code point with no byte becomes '?'.
QByteArray ToWindows1252(const QString &text);
