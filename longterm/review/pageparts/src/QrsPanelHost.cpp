// A review page that hands its showing and hiding on to its QRS browser panel.
#include <HolterPageParts/QrsPanelHost.h>

CQrsPanelHost::CQrsPanelHost(unsigned templateId, QWidget* parent) : CVelmoraBaseWnd(templateId, parent) {}

CQrsPanelHost::~CQrsPanelHost() = default;

void CQrsPanelHost::showEvent(QShowEvent* event)
{
    CVelmoraBaseWnd::showEvent(event);
    if (m_pQrs != nullptr) m_pQrs->OnHostShown();
}

void CQrsPanelHost::hideEvent(QHideEvent* event)
{
    CVelmoraBaseWnd::hideEvent(event);
    if (m_pQrs != nullptr) m_pQrs->OnHostHidden();
}
