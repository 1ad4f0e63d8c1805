/*
 * Hands the older module's heart rate turbulence results to the newer page in the newer layout.
 * Reload converts each result, keys it by its R position and reloads the beats; the page object
 * installs the shared data and restores the previous one when destroyed.
 */
#include <VelmoraEcgLab/ClassicHrtPage.h>

#include <VelmoraDrawWave/FileCtrlEx.h>

#include <algorithm>
#include <iterator>

SHRTResult classichost::EngineHrtResult(const classic::SHRTResult& older)
{
    SHRTResult out;
    out.R = older.R;
    out.TurbulenceOnset = older.TurbulenceOnset;
    // The copy below has no bounds check of its own, so a differing curve length must stop the
    // build.
    static_assert(std::size(decltype(older.RR){}) == kHrtCurvePoints);
    std::copy(std::begin(older.RR), std::end(older.RR), std::begin(out.RRCurve));
    out.SlopeFirst = static_cast<float>(older.SlopeStart);
    out.SlopeSecond = older.SlopeTS;
    out.SlopeThird = older.SlopeIntercept;
    return out;
}

void classichost::CClassicHrtData::Reload()
{
    std::vector<classic::SHRTResult> results;
    CFileCtrlEx::GetInstance()->GetHRTResult(results);
    // Emptied first, so no result of an earlier read remains.
    m_results.Clear();
    for (const classic::SHRTResult& older : results)
        m_results.AddKey(older.R, EngineHrtResult(older));
    m_beats.Reload();
}

classichost::CClassicHrtData& classichost::CClassicHrtPage::Data()
{
    static CClassicHrtData data;
    return data;
}

classichost::CClassicHrtPage::CClassicHrtPage() : m_previous(SetHrtData(&Data())) {}

classichost::CClassicHrtPage::~CClassicHrtPage() { SetHrtData(m_previous); }
