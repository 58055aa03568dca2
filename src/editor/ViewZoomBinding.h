#pragma once

class EditorContext;

// Keeps every element of the editor at the view's zoom: a new element takes it when it
// enters the element store, and a new zoom lays every element out anew from its
// true-size values (which stay as they are) and the handle around its targets.
void BindViewZoom(EditorContext &editor);
// Lays out every element and the handle at the view's zoom now.
void ApplyViewZoom(EditorContext &editor);
