#pragma once

#include <QImage>
#include <QObject>

#include <vector>

#include "common/DiscGeometry.h"
#include <QString>

#include <functional>
#include <optional>

#include "document/MivoraData.h"

class CommandRegistry;
class EditorContext;
class QMimeData;
class QWidget;
class PictureElement;
class TextLabel;

// The desktop clipboard's type for copied elements: one element block, MivoraDataSize
// bytes. Other programs (and other copies of this one) may put anything under it.
inline const QString ElementMimeType = QStringLiteral("application/x-mivora-elements");

// Cut, copy and paste of cover elements through the desktop clipboard. Besides the
// element block, a copy offers a picture of the copied elements at screen scale and
// their texts as plain text, for pasting into other programs. One per editor.
class ElementClipboard : public QObject
{
    Q_OBJECT
public:
    explicit ElementClipboard(EditorContext &editor, QObject *parent = nullptr);

    // The one clipboard of the editor, made on first use as a child of it.
    static ElementClipboard &of(EditorContext &editor);

    // --- what the clipboard calls in the rest of the editor ---------------------------
    // The editing code sets these to its own; until it does, plain versions over the
    // editor's owners stand in (see Clipboard.cpp).
    //
    // A slot for a new element, or -1 when the table is full. A text slot may hold a
    // hidden element, which the new one then replaces.
    std::function<int()> FindFreeTextSlot;
    std::function<int()> FindFreeImageSlot;
    // 1 + the shown pictures with an Order above 0 on the panel.
    std::function<int(const QWidget *panel)> NextImgOrder;
    // VyxRotateLabelMouseDown with the left button, no shift keys, at (2, 2): makes the
    // element the current one and shows it in the property panel.
    std::function<void(QWidget *element)> ElementMouseDown;
    // The checked state of "&Lock images and text".
    std::function<bool()> LockChecked;

    // --- the block on the clipboard ---------------------------------------------------
    // Replaces the clipboard's content with the block, and with the picture and the
    // text when they are given.
    static void PutElementBlock(const TMivoraData &block, const QImage &picture = {},
                                const QString &text = {});
    // The block on the clipboard, or nothing when it holds none. A shorter block reads
    // as if zero-filled; bytes beyond the block's size are ignored.
    static std::optional<TMivoraData> GetElementBlock();
    static bool HoldsElementBlock(const QMimeData *data);

    // --- commands ---------------------------------------------------------------------
    // Copies the selection (or the text box's selected text when it has the focus,
    // except for a copy with nothing marked there while elements are selected); with
    // cut, also takes it away. elementsOnly: the elements even while the box has the focus.
    void copySelection(bool cut, bool elementsOnly = false);
    // elementsOnly: plain text on the clipboard is not pasted into a focused box.
    void mnuPasteClick(bool elementsOnly = false);

    // How far each further paste of a copy onto its own cover moves it, right and down.
    static constexpr float PasteShiftCm = 0.5f;

    // The picture a copy of these elements puts on the clipboard (they lie on one panel):
    // drawn as shown, at screen scale, in stacking order, on white.
    static QImage ElementsPicture(const QList<QWidget *> &elements);

private:
    void installStandIns();
    QWidget *messageParent() const;

    EditorContext &m_editor;
    // The last block copied here, the cover kind it came from (none after a cut) and
    // how many times it was pasted back onto that cover.
    QByteArray m_copiedBlock;
    // What the block cannot carry of the CD label's elements copied here (a text's ring,
    // a picture's fit to the whole label), by their place in the block: pasted onto the
    // label again they keep it; anywhere else, and from elsewhere, they are straight.
    std::vector<RingPath> m_copiedRings;
    std::vector<bool> m_copiedFits;
    int m_copiedFrom = -1;
    int m_pastesOnSource = 0;
};

// Connects Cut, Copy and Paste (menu and toolbar) and sets the editor's element MIME type.
void ConnectClipboardCommands(EditorContext &editor, CommandRegistry &commands);
