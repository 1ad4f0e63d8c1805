// Pieces every direct-drawn report page shares: language texts, page fonts of the report face,
// the hour records and the page head (transparent text, page frame with the patient block).
#pragma once

#include <HolterReport/DataManager.h>
#include <HolterReport/MyFont.h>
#include <HolterReport/ReportPainter.h>

#include <HolterBase/CheckedFormat.h>
#include <HolterBase/LanguageLocale.h>
#include <HolterEngine/HolterDataManager.h>

#include <platform/ui/DeviceContext.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace report_page {

// Texts of the heart-rate pages: their titles and the heart-rate band's title.
inline constexpr unsigned kTitle24HHRate = 49506;
inline constexpr unsigned kTitleHeartBeat = 49509;
inline constexpr unsigned kTitle24HGraph = 49510;
inline constexpr unsigned kHeartRateBandTitle = 49535;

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

// The band titles of the 24-hour graph chart: heart rate, the two beat classes and the ST trends
// of the first three ST leads ("ST%d(%s)", a line break, "(mm)"); a recording with fewer ST leads
// titles only the ST bands it has.
inline std::vector<std::string> GraphBandTitles()
{
    CDataManager* data = CDataManager::GetInstance();
    std::vector<EWaveType> leads;
    const int channels = data->GetSTLead(false, leads);
    std::vector<std::string> titles{JoinBandTitle(Rc(kHeartRateBandTitle)), Rc(49628), Rc(49629)};
    for (int i = 1; i <= 3; ++i)
        titles.push_back(static_cast<size_t>(i) <= leads.size()
                             ? FormatTextChecked(0, "ST%d(%s)", "ST%d(%s)",
                                                 {i, data->GetLeadName(leads[static_cast<size_t>(i - 1)], channels)}) +
                                   "\n(mm)"
                             : std::string());
    return titles;
}

// Header and sub-header texts of the 24-hour graph table: time, beats, rate, the ventricular and
// supraventricular groups, pauses and the ST levels of three leads.
inline std::vector<std::string> GraphTableHeaders()
{
    std::vector<std::string> headers = Texts({0, 0, 49614, 49615, 49616, 0});
    headers.emplace_back("ST");
    return headers;
}

inline std::vector<std::string> GraphTableSubHeaders()
{
    std::vector<std::string> sub = Texts({49557, 49617, 49618, 49621, 49623, 49624, 49626, 49627, 49621, 49623,
                                          49625, 49626, 49627, 49630});
    for (const char* st : {"ST1", "ST2", "ST3"})
        sub.emplace_back(st);
    return sub;
}

// Axes of one range, step and no decimals on both sides (the scatter plots of the HRV pages).
inline ChartAxes SquareAxes(float minimum, float maximum, float step, const char* xTitle, const char* yTitle)
{
    ChartAxes axes;
    axes.XMin = axes.YMin = minimum;
    axes.XMax = axes.YMax = maximum;
    axes.XStep = axes.YStep = step;
    axes.XTitle = xTitle;
    axes.YTitle = yTitle;
    return axes;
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
