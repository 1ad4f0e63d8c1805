// Pieces every direct-drawn report page shares: language texts, page fonts of the report face,
// the hour records and the page head (transparent text, page frame with the patient block).
#pragma once

#include <HolterReport/DataManager.h>
#include <HolterReport/MyFont.h>
#include <HolterReport/ReportPainter.h>

#include <HolterBase/LanguageLocale.h>
#include <HolterEngine/HolterDataManager.h>

#include <platform/ui/DeviceContext.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace report_page {

inline std::string Rc(unsigned id)
{
    return CLoadStringFromRc::LoadRcString(id);
}

inline std::vector<std::string> Texts(std::initializer_list<int> ids)
{
    std::vector<std::string> texts;
    for (int id : ids)
        texts.push_back(id == 0 ? std::string() : Rc(static_cast<unsigned>(id)));
    return texts;
}

// One page font of the report face.
struct PageFont {
    PageFont(CDC* dc, int code, bool bold) : maker(dc), description(ReportUserFont(code, bold)) {}
    const platform::ui::LogFont* Get() { return &maker.GetMyFont(&description); }
    CMyFont maker;
    tagUserFont description;
};

inline std::vector<SHourHRInfo*> HourRecords()
{
    CHolterDataManager* store = CHolterDataManager::GetInstance();
    return ContainerRecords(store != nullptr ? store->GetHRHourInfo() : nullptr);
}

// The page's scale, transparent text and furniture; the body rectangle, or false when the page
// cannot be drawn.
inline bool OpenPage(CDC* pDC, CPrintInfo* pInfo, unsigned titleId, CReportPainter& painter, RECT& body)
{
    if (pDC == nullptr || pInfo == nullptr || !pDC->IsValid())
        return false;
    pDC->SetBkMode(platform::ui::TRANSPARENT);
    body = pInfo->m_rectDraw;
    painter.DrawPageFrame(body, CDataManager::GetInstance()->GetHospitalName() + "\n" + Rc(titleId), pInfo,
                          kFramePatientBlock);
    return true;
}

}  // namespace report_page
