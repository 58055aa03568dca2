#pragma once

#include <QObject>
#include <QString>

#include <functional>

#include "common/PrintSettings.h"
#include "editor/CoverView.h"
#include "editor/ElementStore.h"
#include "editor/PropertyPages.h"
#include "editor/Selection.h"
#include "editor/UnitSystem.h"
#include "model/CoverModel.h"

class QWidget;
class PictureElement;

// What the subsystems of the editor share, one owner per concern. The main window
// makes one and passes it to each subsystem's connect function
// (e.g. ConnectFileCommands(EditorContext &, CommandRegistry &)); subsystems reach each
// other only through it, never through the main window's widgets.
class EditorContext : public QObject
{
    Q_OBJECT
public:
    explicit EditorContext(QObject *parent = nullptr);

    // The cover set itself; the element controls are its views.
    CoverModel &model() { return m_model; }
    const CoverModel &model() const { return m_model; }
    CoverView &covers() { return m_covers; }
    ElementStore &elements() { return m_elements; }
    Selection &selection() { return m_selection; }
    UnitSystem &units() { return m_units; }
    PropertyPages &pages() { return m_pages; }
    const CoverView &covers() const { return m_covers; }
    const ElementStore &elements() const { return m_elements; }
    const Selection &selection() const { return m_selection; }
    const UnitSystem &units() const { return m_units; }
    const PropertyPages &pages() const { return m_pages; }

    // The print options of the run; UseInches follows the unit. The printing
    // subsystem edits them in its dialog.
    TPrintSettings &printSettings() { return m_printSettings; }
    const TPrintSettings &printSettings() const { return m_printSettings; }

    // The MIME type of the element clipboard format; empty until the clipboard code
    // sets it.
    QString elementMimeType() const { return m_elementMimeType; }
    void setElementMimeType(const QString &type) { m_elementMimeType = type; }

    // --- requests with one answer, served by the cover files code ------------------
    // Save, as the Save command (the sender is the one asking): true when saved, false when the
    // user cancelled the file dialog or no handler is set; a failure raises.
    using SaveHandler = std::function<bool(QObject *sender)>;
    void setSaveHandler(SaveHandler handler) { m_save = std::move(handler); }
    bool hasSaveHandler() const { return bool(m_save); }
    bool requestSave(QObject *sender);
    // Open the named cover file (the sender is the one asking); nothing
    // without a handler. A failure raises.
    using OpenHandler = std::function<void(QObject *sender, const QString &fileName)>;
    void setOpenHandler(OpenHandler handler) { m_open = std::move(handler); }
    bool hasOpenHandler() const { return bool(m_open); }
    void requestOpen(QObject *sender, const QString &fileName);

    // Emits refitFrontInside for each of the image slots 0..30 that holds an element,
    // on the panel shown (run on a change to the front or inside tab).
    void RefitFrontInside();
    static constexpr int RefittedImageSlots = 31;

signals:
    // Show a picture spread over front and inside covers on the panel shown, with that
    // side's half: the view only (the receiver checks the fit style).
    void refitFrontInside(PictureElement *image, QWidget *panel);
    // The main window is closing, after its elements were removed (the cover files
    // code removes what it left on disk). Runs inside the command guard.
    void closing();

private:
    // Declared first: it outlives every view of it.
    CoverModel m_model;
    CoverView m_covers;
    ElementStore m_elements{m_model};
    Selection m_selection;
    UnitSystem m_units;
    PropertyPages m_pages;
    TPrintSettings m_printSettings;
    QString m_elementMimeType;
    SaveHandler m_save;
    OpenHandler m_open;
};
