#pragma once

#include <QByteArray>
#include <QString>

#include "wizard/TrackImport.h"

// A track list kept as plain text, one track a line, and the numbering of the track
// box's lines.

// Whether a file is read as such a list: its name ends in ".txt" (any case).
bool IsTextTrackList(const QString &path);

// The lines of the text (UTF-8, or Windows-1252 when it is not valid UTF-8; a byte
// order mark is skipped), each trimmed, blank ones left out. Throws MivoraError when no
// line is left or there are more than 1000.
TImportedList ParseTextTrackList(const QByteArray &bytes, const QString &name);
// Reads the file (a regular file of at most 1 MB) and parses it; throws MivoraError.
TImportedList ReadTextTrackList(const QString &path);

// The track import's file filter with text files added, first among all lists.
QString TrackImportFileFilterWithText();

// The track box's lines numbered "01. ", "02. " ... (two digits or more), blank lines
// neither numbered nor counted; a number this gave before is replaced, so numbering
// twice gives the same text. With number false, such numbers are taken off.
QString NumberTrackLines(const QString &text, bool number);
