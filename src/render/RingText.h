#pragma once

#include <QPointF>
#include <QPolygonF>

#include <vector>

#include "common/DiscGeometry.h"
#include "render/CoverText.h"

class QPainter;

// A text on the CD label that follows the ring: one line, each character (grapheme)
// placed on the circle by PlaceGlyphsOnRing, its baseline on the radius, reading from
// left to right along the top and along the bottom. Laid out once at the renderer's
// layout resolution, as every cover text, and drawn scaled to the target.

// Draws the caption around centre (device pixels) at scale. A radius of 0 draws nothing.
void DrawRingText(QPainter &painter, const CoverTextLook &look, const RingPath &ring, QPointF centre,
                  const TextScale &scale);

// The outline of each glyph's cell (its advance by the font's ascent and descent), turned
// as drawn, in device pixels at scale: what the check before printing measures.
std::vector<QPolygonF> RingTextOutline(const CoverTextLook &look, const RingPath &ring, QPointF centre,
                                       const TextScale &scale);
