#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include "document/CoverDocument.h"

// A JSON description of a cover record for scripts:
//   {"version": "0.9", "texts": [{"slot": 7, "Text": ...}, ...], "images": [...]}
// "reserved" follows when that string is not empty, and "disc" when the CD label has
// elements: {"texts": [...], "pictures": [...]}, each entry the slot's fields (no
// "slot"), texts with "Ring" ("straight", "top" or "bottom"), "RadiusMm", "Centred" and
// "StartAngle", pictures with "FitLabel". Only non-empty slots are listed, in
// slot order, with the field names of the record. Texts, font names and file names are
// given whole, also where the record cuts them (the cover file keeps them whole too).
// Floats are written in the shortest form that reads back as the same 32-bit value
// (non-finite ones as null); colours are the record's signed 32-bit numbers.
QByteArray CoverDocumentToJson(const CoverDocument &document);

// The reverse. Missing fields are zero, empty or false (a missing "version" too).
// Throws MivoraError with a one-line message for anything else: not JSON, a field of
// the wrong type or range, an unknown field, a slot outside the table or given twice,
// a version or reserved string longer than its field, an entry whose Text or
// ImageFileName is empty.
CoverDocument CoverDocumentFromJson(QByteArrayView json);
