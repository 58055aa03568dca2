#pragma once

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QObject>
#include <QPointer>

#include "editor/UserTabs.h"

// The property pages pagEdit (Text and Image) and the controls on them that code
// outside the page reads. The main window makes the pages; the text and image pages
// register their controls here when they build them.
class PropertyPages : public QObject
{
    Q_OBJECT
public:
    explicit PropertyPages(QObject *parent = nullptr);

    void attach(UserTabs *pagEdit, QWidget *tabText, QWidget *tabImage, QDoubleSpinBox *spinX,
                QDoubleSpinBox *spinY);

    UserTabs *pagEdit() const { return m_pages; }
    // The pages, each with an empty vertical layout for its controls.
    QWidget *tabText() const { return m_tabText; }
    QWidget *TabImage() const { return m_tabImage; }
    QDoubleSpinBox *SpinX() const { return m_spinX; }
    QDoubleSpinBox *SpinY() const { return m_spinY; }
    bool imageTabShown() const;

    // Controls the command-state timer reads; nullptr until their page sets them.
    QWidget *txtText() const { return m_txtText; }
    QComboBox *cmbFitTo() const { return m_cmbFitTo; }
    QDoubleSpinBox *SpinImgWidth() const { return m_spinImgWidth; }
    QDoubleSpinBox *SpinImgHeight() const { return m_spinImgHeight; }
    void setTextControls(QWidget *txtText);
    void setImageControls(QComboBox *cmbFitTo, QDoubleSpinBox *spinImgWidth,
                          QDoubleSpinBox *spinImgHeight);

signals:
    // The user changed the property page (never for a change made in code).
    void pageChangedByUser(int index);

private:
    QPointer<UserTabs> m_pages;
    QPointer<QWidget> m_tabText, m_tabImage, m_txtText;
    QPointer<QDoubleSpinBox> m_spinX, m_spinY, m_spinImgWidth, m_spinImgHeight;
    QPointer<QComboBox> m_cmbFitTo;
};
