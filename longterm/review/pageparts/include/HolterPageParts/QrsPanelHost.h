// CQrsPanelHost: a review page that embeds the QRS browser panel (CDlgQrs) and tells it when the
// page is shown or hidden, so the panel takes up the configured speed and gain again and closes
// its jump-to-time dialog with the page. The page creates the panel into `m_pQrs`.
#pragma once

#include <HolterPageParts/DlgQrs.h>
#include <HolterPageParts/HolterPagePartsExport.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

#include <QPointer>

class HOLTERVIEW_EXPORT CQrsPanelHost : public CVelmoraBaseWnd {
    Q_OBJECT

public:
    CQrsPanelHost(unsigned templateId, QWidget* parent);
    ~CQrsPanelHost() override;

    // The embedded browser panel; null before the page created it and after it was destroyed.
    CDlgQrs* Browser() const { return m_pQrs; }

protected:
    // The page's own handling first, then the panel's OnHostShown / OnHostHidden.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    QPointer<CDlgQrs> m_pQrs;
};
