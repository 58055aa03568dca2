#include "editor/EditorContext.h"

#include "editor/ModelBinding.h"

EditorContext::EditorContext(QObject *parent)
    : QObject(parent)
{
    connect(&m_units, &UnitSystem::unitChanged, this,
            [this](bool inches) { m_printSettings.UseInches = inches; });
    new ModelBinding(*this);
}

bool EditorContext::requestSave(QObject *sender)
{
    return m_save ? m_save(sender) : false;
}

void EditorContext::requestOpen(QObject *sender, const QString &fileName)
{
    if (m_open)
        m_open(sender, fileName);
}

void EditorContext::RefitFrontInside()
{
    // Only the first 31 image slots are looked at, as the stored files expect.
    for (int i = 0; i < RefittedImageSlots; ++i) {
        if (PictureElement *image = m_elements.ImageElement(i))
            emit refitFrontInside(image, m_covers.ActiveCoverPanel());
    }
}
