#pragma once

// Whether the system clipboard surely holds nothing: on X11, no window owns the
// CLIPBOARD selection. Asked before Qt's clipboard data, whose every question on X11
// (hasText, hasFormat, formats) also lists the picture formats that may come from the
// clipboard, which maps all of Qt's image format plugins. False wherever it cannot tell.
bool ClipboardSurelyEmpty();
