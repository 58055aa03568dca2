/*
 * Holds guarded pointers to the property pages and their controls, so the getter for a deleted
 * widget returns null, and passes the user's page changes on as one signal. attach can be called
 * again with other widgets.
 */
#include "editor/PropertyPages.h"

#include <QComboBox>
#include <QDoubleSpinBox>

#include "editor/UserTabs.h"

PropertyPages::PropertyPages(QObject *parent)
    : QObject(parent)
{
}

void PropertyPages::attach(UserTabs *pagEdit, QWidget *tabText, QWidget *tabImage,
                           QDoubleSpinBox *spinX, QDoubleSpinBox *spinY)
{
    // Without this, attaching the same UserTabs twice would emit pageChangedByUser twice for one
    // change.
    if (m_pages)
        disconnect(m_pages, nullptr, this, nullptr);
    m_pages = pagEdit;
    m_tabText = tabText;
    m_tabImage = tabImage;
    m_spinX = spinX;
    m_spinY = spinY;
    if (m_pages)
        connect(m_pages, &UserTabs::userChangedPage, this, &PropertyPages::pageChangedByUser);
}

bool PropertyPages::imageTabShown() const
{
    return m_pages && m_tabImage && m_pages->currentWidget() == m_tabImage;
}

void PropertyPages::setTextControls(QWidget *txtText)
{
    m_txtText = txtText;
}

void PropertyPages::setImageControls(QComboBox *cmbFitTo, QDoubleSpinBox *spinImgWidth,
                                     QDoubleSpinBox *spinImgHeight)
{
    m_cmbFitTo = cmbFitTo;
    m_spinImgWidth = spinImgWidth;
    m_spinImgHeight = spinImgHeight;
}
