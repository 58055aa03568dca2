#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <array>
#include <functional>

#include "common/PrintSettings.h"

class QComboBox;
class QDoubleSpinBox;
class QTabWidget;
class QWidget;
class TVyxImageElement;
class TVyxRotateLabel;
class TVyxStretchHandle;

// What the main window shares with the code of every subsystem: the cover panels, the
// selection handle, the element tables, the document flags and the unit. The main
// window fills it in once; the subsystems plug their handlers into the hooks below.
class Workspace : public QObject
{
    Q_OBJECT
public:
    static constexpr int TextSlotCount = 101;
    static constexpr int ImageSlotCount = 51;

    explicit Workspace(QObject *parent = nullptr);

    // --- widgets of the main window (not owned) ------------------------------------
    QTabWidget *pagCover = nullptr;
    QTabWidget *pagEdit = nullptr;
    QWidget *pnlFrontCover = nullptr;
    QWidget *pnlInsideCover = nullptr;
    QWidget *pnlBackCover = nullptr;
    QWidget *LineLeft = nullptr;
    QWidget *LineRight = nullptr;
    QWidget *RectSel = nullptr;
    TVyxStretchHandle *SH = nullptr;
    // Controls of the property pages, set by the pages when they exist.
    QWidget *txtText = nullptr;
    QComboBox *cmbFitTo = nullptr;
    QDoubleSpinBox *SpinImgWidth = nullptr;
    QDoubleSpinBox *SpinImgHeight = nullptr;

    // --- document ------------------------------------------------------------------
    std::array<TVyxRotateLabel *, TextSlotCount> TextElements{};
    std::array<TVyxImageElement *, ImageSlotCount> ImageElements{};
    float CoverZoom = 0.75f;
    bool DocumentChanged = false;
    bool UpdatingPanel = false;
    QString CurrentFileName;
    TPrintSettings PrintSettings;

    // The cover panel of the cover tab shown.
    QWidget *ActiveCoverPanel() const;
    // Removes every element from the cover panels and empties both tables. The panels
    // hold nothing but elements besides the spine lines, RectSel and SH.
    void RemoveAllElements();

    // --- unit ----------------------------------------------------------------------
    // Centimetres until the stored unit is applied at the first activation (the Cm
    // item starts checked), although PrintSettings.UseInches starts true.
    bool unitIsCm() const { return m_unitIsCm; }
    // Sets the unit and PrintSettings.UseInches, and gives every registered length
    // spin box its decimals and step.
    void setUnitInches(bool inches);
    // A spin box that shows a length; it gets the format of the current unit at once
    // and at every switch.
    void registerLengthSpinBox(QDoubleSpinBox *spin);
    int lengthSpinBoxCount() const;

    // The MIME type of the element clipboard format; empty until it exists.
    QString ElementMimeType;

    // --- handlers plugged in by the subsystems -------------------------------------
    // Select none (pnlFrontCoverClick). Without one the handle is simply emptied.
    std::function<void()> selectNone;
    // Save, as btnSaveClick with the given sender: true when saved, false when the
    // user cancelled the file dialog; a failure raises.
    std::function<bool(QObject *sender)> save;
    // Open the named cover file, as btnOpenClick with the given sender.
    std::function<void(QObject *sender, const QString &fileName)> openFile;
    // Fit again a picture spread over front and inside covers onto the panel shown;
    // called for each image slot 0..30 that holds an element, on a change to the front
    // or inside tab (the hook checks the fit style).
    std::function<void(TVyxImageElement *image, QWidget *panel)> refitFrontInside;

    // Runs at the end of FormClose, after the elements are removed (the cover files
    // code removes what it left on disk).
    std::function<void()> closing;

    // Runs selectNone (or the fallback).
    void SelectNone();

private:
    QList<QPointer<QDoubleSpinBox>> m_lengthSpins;
    bool m_unitIsCm = true;
};
