/*
 * Base window that sets the page colour and runs OnCreate once; a second Create returns false,
 * changing nothing.
 */
#include <HolterRhythm/HrvView.h>

#include "RhythmDrawing.h"

CHrvView::CHrvView(unsigned templateId) : CVelmoraBaseWnd(templateId)
{
    SetBKColor(rhythm::kPageColour);
}

CHrvView::~CHrvView() = default;

bool CHrvView::Create(QWidget* parent)
{
    if (m_created)
        return false;
    setParent(parent);
    m_created = true;
    OnCreate();
    return true;
}
