/*
 * Gives the report one shared print manager that owns the GDI+ session and forwards page counts,
 * page drawing and PDF export to helper functions. The constructor starts the session and the
 * destructor ends it, with m_token linking the two. The furniture page hands its frame drawing
 * over as a lambda that receives the painter and the page rectangle.
 */
#include <HolterReport/PrintManager.h>

#include <HolterReport/DataManager.h>
#include <HolterReport/ReportPainter.h>

#include "PageCounts.h"
#include "PlusPage.h"

#include <IGdiPlus.h>
#include <platform/ui/DeviceContext.h>

#include <QImage>

CPrintManager::CPrintManager()
{
    m_gdiPlus = GetGdiPlus();
    if (m_gdiPlus != nullptr) {
        const int status = m_gdiPlus->Startup();
        // A non-zero token records that Startup succeeded. The destructor calls Shutdown only
        // then, but releases the object either way.
        m_token = status == kCanvasDone ? reinterpret_cast<uintptr_t>(m_gdiPlus) : 0;
    }
}

CPrintManager::~CPrintManager()
{
    if (m_gdiPlus != nullptr) {
        if (m_token != 0)
            m_gdiPlus->Shutdown();
        m_gdiPlus->Release();
    }
}

CPrintManager* CPrintManager::GetInstance()
{
    static CPrintManager instance;
    return &instance;
}

long CPrintManager::GetSegmentPage(SegmentType type)
{
    return report_pages::SegmentPages(type, true);
}

long CPrintManager::GetSTEventPage()
{
    return report_pages::STEventPages(true);
}

long CPrintManager::GetHRVStaticsPage()
{
    return report_pages::HRVStaticsPages(true);
}

long CPrintManager::DrawFurniturePage(CDC* pDC, CPrintInfo* pInfo, int flags)
{
    const std::string title = report_data::Accessor()->GetHospitalName() + "\n";
    return report_pages::DrawPlusPage(pDC, pInfo, [&](CReportPainterPlus& painter, QRectF& page) {
        painter.DrawPageFrame(page, title, pInfo, flags);
    });
}

long CPrintManager::SaveAsPDF(const char* pdfPath, const std::vector<std::string>& images,
                              const std::vector<int>& orientations, int paper)
{
    return JoinPagesAsPDF(pdfPath, images, orientations, paper);
}
