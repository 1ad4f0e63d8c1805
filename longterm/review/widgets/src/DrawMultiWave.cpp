/*
 * Lays out several ECG leads in a grid, loads their samples and draws the background, marks and
 * measurements they share. Each lead has its own CDrawOneWave, held in m_leadPainters by lead
 * number, while m_showLeads gives the leads on show in cell order. SetDrawMultiWaveInfo builds the
 * painters, CalculateDrawWaveBound gives them their cells and time scale, and LoadWaveDataFromFile
 * hands them samples, so the calls belong in that order. DrawWave then paints background and
 * strips; the label band, pace marks, frame and measurement are separate calls.
 */
#include <HolterWidgets/DrawMultiWave.h>
#include <HolterWidgets/ViewDataProvider.h>
#include <HolterWidgets/UiText.h>

#include "WavePaint.h"

#include <HolterBase/LanguageLocale.h>
#include <HolterCases/PatientManager.h>
#include <HolterContainers.h>
#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterRecording/HolterEcgRecordReader.h>
#include <HolterRecording/HolterRecordingBase.h>
#include <HolterResults.h>
#include <platform/ui/DeviceContext.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace platform::ui;

namespace {

constexpr unsigned kCaptionSelect = 12500;
constexpr unsigned kCaptionCancel = 12501;
constexpr COLORREF kSelectionFill = RGB(167, 244, 250);
constexpr COLORREF kPrintOutline = RGB(16, 24, 25);
constexpr COLORREF kStockGray = RGB(128, 128, 128);

using holter_ui::Text;

}  // namespace

CDrawMultiWave::CDrawMultiWave(const ONEWAVETYPE& mode) : m_mode(mode)
{
    if (CHolterDataManager* store = CHolterDataManager::GetInstance())
        m_pQrsRst = store->GetQrsRst();
    m_caption = Text(kCaptionSelect);
}

CDrawMultiWave::CDrawMultiWave() : CDrawMultiWave(ONEWAVE_PER_LEAD) {}

void CDrawMultiWave::SetDataProvider(IHolterViewData* data)
{
    m_pData = data;
    m_pQrsRst = ViewDataOrEngine(data)->GetQrsRst();
    // Painters built later get the provider in UpdateWavePtr, so it may be set before or after
    // they exist.
    for (const std::unique_ptr<CDrawOneWave>& painter : m_leadPainters)
        painter->SetDataProvider(data);
}

CDrawMultiWave::~CDrawMultiWave() = default;

void CDrawMultiWave::SetMultiWaveCount(const std::vector<EWaveType>& leads) { m_showLeads = leads; }

void CDrawMultiWave::SetMultiWaveCount(int rows, int columns)
{
    m_rows = rows;
    m_columns = columns;
}

void CDrawMultiWave::SetDrawMultiWaveInfo(const SWaveInfo& info)
{
    // Painters and point strips are sized by LeadType, so a change of lead count means building
    // both anew. Otherwise the painters are kept, together with the samples they hold, and only
    // their info changes.
    const bool rebuild = info.LeadType != m_waveInfo.LeadType || m_leadPainters.empty() || m_leadPoints.empty();
    m_waveInfo = info;
    if (rebuild) {
        UpdateWavePtr();
        UpdateWaveData();
        return;
    }
    for (EWaveType lead : m_showLeads)
        if (CDrawOneWave* painter = GetOneWave(lead)) {
            SWaveInfo own = info;
            own.WaveReserved = lead;
            painter->SetWaveInfo(own);
        }
}

void CDrawMultiWave::UpdateWavePtr()
{
    // Destroys the old painters, so a pointer obtained earlier from GetOneWave or ShownPainters
    // must not be used afterwards.
    m_leadPainters.clear();
    if (m_mode != ONEWAVE_PER_LEAD)
        return;
    const int leads = std::max(0, m_waveInfo.LeadType);
    m_leadPainters.reserve(static_cast<size_t>(leads));
    for (int i = 0; i < leads; ++i) {
        auto painter = std::make_unique<CDrawOneWave>(this);
        SWaveInfo own = m_waveInfo;
        own.WaveReserved = i;
        painter->SetWaveInfo(own);
        if (m_pData != nullptr)
            painter->SetDataProvider(m_pData);
        m_leadPainters.push_back(std::move(painter));
    }
}

void CDrawMultiWave::UpdateWaveData()
{
    m_leadPoints.assign(static_cast<size_t>(std::max(0, m_waveInfo.LeadType)), SWaveData());
}

void CDrawMultiWave::SetIsSelectMultiWave(bool select) { m_multiSelect = select; }

void CDrawMultiWave::SetIsCancelMultiWave(bool cancel)
{
    if (m_multiSelect)
        SetCompelIsCancelMultiWave(cancel);
}

void CDrawMultiWave::SetCompelIsCancelMultiWave(bool cancel)
{
    m_cancel = cancel;
    m_caption = Text(cancel ? kCaptionSelect : kCaptionCancel);
}

CDrawOneWave* CDrawMultiWave::GetOneWave(int lead) const
{
    // A shown lead may have no painter, for instance when LeadType is lower or the mode creates
    // none, so callers must test for null.
    if (lead < 0 || lead >= static_cast<int>(m_leadPainters.size()))
        return nullptr;
    return m_leadPainters[static_cast<size_t>(lead)].get();
}

std::vector<CDrawOneWave*> CDrawMultiWave::ShownPainters() const
{
    std::vector<CDrawOneWave*> out;
    // Leads beyond the grid are left out: a 3 by 2 grid with eight leads gives the first six, in
    // the order of m_showLeads.
    const size_t cells = static_cast<size_t>(std::max(0, m_rows) * std::max(0, m_columns));
    for (size_t n = 0; n < m_showLeads.size() && n < cells; ++n)
        if (CDrawOneWave* painter = GetOneWave(m_showLeads[n]))
            out.push_back(painter);
    return out;
}

void CDrawMultiWave::CalcSampleRate()
{
    // At 25 mm/s and 4 pixels per mm a second takes 100 pixels. With 128 samples per second, a
    // width of 1000 then needs 1280 points, which is 1.28 samples per pixel at a step of 1.
    const double pixelsPerSecond = static_cast<double>(m_waveInfo.PaperSpeed) * m_sizePerMM.cx;
    const int width = m_waveArea.right - m_waveArea.left;
    const int rate = m_waveInfo.SampleRate;
    if (pixelsPerSecond <= 0.0 || width <= 0 || rate <= 0) {
        m_totalPoints = 0;
        return;
    }
    m_totalPoints = static_cast<int>(std::ceil(width * static_cast<double>(rate) / pixelsPerSecond));
    m_samplesPerPixel = static_cast<float>(rate / pixelsPerSecond);
    m_pixelStep = 1.0f;
    // With less than one sample per pixel, each sample becomes a point and the points are spread
    // out instead. At 200 pixels per second, 128 samples per second and a width of 1000 there are
    // 640 points, 1.5625 pixels apart.
    if (m_samplesPerPixel < 1.0f) {
        m_samplesPerPixel = 1.0f;
        m_pixelStep = static_cast<float>(width) / static_cast<float>(m_totalPoints);
    }
    for (CDrawOneWave* painter : ShownPainters()) {
        painter->SetFloatSampleRate(m_samplesPerPixel);
        painter->SetPixelStep(m_pixelStep);
    }
}

void CDrawMultiWave::CalculateDrawWaveBound(const RECT& bound)
{
    m_waveArea = bound;
    if (m_sizePerMM.cx < 1.0)
        return;  // the screen's scale is not known yet
    m_selectBand.top = bound.top;
    m_selectBand.bottom = bound.bottom;
    // Uses the width of m_waveArea set above; the bands taken off below change only top and
    // bottom, so the scale stays right.
    CalcSampleRate();
    m_wholeBound = bound;
    RECT r = bound;
    if (m_topBand)
        r.top += kLabelBandHeight;
    if (m_drawInfo) {
        r.bottom -= kInfoBandHeight;
        m_infoBound = RECT{r.left, r.bottom, r.right, bound.bottom};
    }
    m_waveArea = r;
    if (m_rows <= 0 || m_columns <= 0)
        return;
    // Integer division may leave a few pixels unused at the right and bottom: 1000 pixels in three
    // columns give 333 each and one over.
    const int cellHeight = (r.bottom - r.top) / m_rows;
    const int cellWidth = (r.right - r.left) / m_columns;
    size_t n = 0;
    for (int row = 0; row < m_rows; ++row)
        for (int column = 0; column < m_columns; ++column, ++n) {
            // Cells after the last shown lead stay empty. A lead without a painter still uses up
            // its cell, as it does in ShownPainters.
            if (n >= m_showLeads.size())
                return;
            CDrawOneWave* painter = GetOneWave(m_showLeads[n]);
            if (painter == nullptr)
                continue;
            const int left = r.left + column * cellWidth;
            const int top = r.top + row * cellHeight;
            // The label band lies above the whole wave area, so the leads of one column share it
            // whatever their row.
            painter->SetDrawRRBound(RECT{left, r.top - kLabelBandHeight, left + cellWidth, r.top});
            painter->SetBound(RECT{left, top, left + cellWidth, top + cellHeight});
            painter->SetFloatSampleRate(m_samplesPerPixel);
            painter->SetPixelStep(m_pixelStep);
        }
}

void CDrawMultiWave::LoadWaveDataFromFile(int& beginSample, double position, const std::vector<EWaveType>& /*leads*/)
{
    if (m_totalPoints == 0)
        return;
    CPatientManager* open = CPatientManager::GetPatientInInstance();
    CHolterRecordingBase file(open->GetDataFilePath(), true);
    if (!file.IsOpen())
        return;
    CHolterEcgRecordReader& reader = CHolterEcgRecordReader::Instance();
    // The reader is a shared instance while the file lives only in this call, so the interface is
    // taken back below before the file is destroyed.
    reader.SetFileInterface(&file);
    reader.SetQRSResultPtr(m_pQrsRst);
    reader.SetWaveInfo(m_waveInfo);
    const int before = m_beginSample;
    const int width = m_waveArea.right - m_waveArea.left;
    reader.ReadMultiWaveData(beginSample, m_leadPoints, m_showLeads, position, m_totalPoints, width);
    reader.SetFileInterface(nullptr);

    m_beginSample = beginSample;
    if (width > 0)
        m_samplesPerMM = static_cast<int>(m_totalPoints * m_sizePerMM.cx / width);
    // Moves the selection with the strip so that it stays on the same sample: starting 200 samples
    // later, at 2 samples per pixel and a step of 1, shifts it 100 pixels left.
    const int moved = m_beginSample - before;
    if (moved != 0 && m_samplesPerPixel > 0.0f)
        m_selectX -= static_cast<int>(static_cast<float>(moved) * m_pixelStep / m_samplesPerPixel);
    for (EWaveType lead : m_showLeads)
        if (CDrawOneWave* painter = GetOneWave(lead); painter != nullptr && lead < static_cast<int>(m_leadPoints.size()))
            painter->SetWaveData(m_leadPoints[static_cast<size_t>(lead)], 0);

    if (m_drawPace) {
        m_paceMarks.clear();
        ViewDataOrEngine(m_pData)->CalcPacePos(m_paceMarks, m_beginSample,
                                               static_cast<int>(static_cast<float>(m_totalPoints) * m_samplesPerPixel +
                                                                static_cast<float>(m_beginSample)));
        const float spp = m_samplesPerPixel > 0.0f ? m_samplesPerPixel : 1.0f;
        // Turns sample positions into rounded pixel offsets from the left of the wave area, to
        // which DrawPace adds the left edge. A mark 256 samples in, at 2 samples per pixel and a
        // step of 1, becomes 128.
        for (int& mark : m_paceMarks)
            mark = static_cast<int>(static_cast<float>(mark - m_beginSample) * m_pixelStep / spp + 0.5f);
    }
}

void CDrawMultiWave::DrawWave(CDC* dc)
{
    if (dc == nullptr)
        return;
    // The background fills the wave area solidly, so it comes first; pace marks or measurements
    // drawn before it would be lost.
    DrawBackGround(dc);
    for (CDrawOneWave* painter : ShownPainters()) {
        painter->DrawWave(dc);
        painter->DrawLeadName(dc);
    }
}

void CDrawMultiWave::DrawBackGround(CDC* dc)
{
    if (dc == nullptr)
        return;
    dc->FillSolidRect(m_waveArea, RGB(255, 255, 255));
    dc->FillSolidRect(m_selectBand, kSelectionFill);
    if (m_printFlag) {
        m_printRegion.top = m_waveArea.top;
        m_printRegion.bottom = m_waveArea.bottom;
        dc->FillSolidRect(m_waveArea, kSelectionFill);
        dc->FillSolidRect(m_printRegion, RGB(255, 255, 255));
    }
    wave_paint::DrawMillimetreGrid(dc, m_waveArea, m_sizePerMM.cx, m_sizePerMM.cy);
    if (m_printFlag) {
        wave_paint::PenScope pen(dc, PS_SOLID, 2, kPrintOutline);
        // A null brush makes Rectangle draw the outline alone and leaves the grid inside visible.
        const LogBrush old = dc->SelectBrush(LogBrush{BS_NULL, 0, 0});
        dc->Rectangle(m_printRegion.left, m_printRegion.top, m_printRegion.right, m_printRegion.bottom);
        dc->SelectBrush(old);
    }
}

void CDrawMultiWave::DrawTemplateInfo(CDC* dc)
{
    if (dc == nullptr || m_leadPainters.empty() || m_showLeads.empty())
        return;
    // The labels describe beats, which the leads have in common, so the first shown lead draws
    // them once for all.
    if (CDrawOneWave* first = GetOneWave(m_showLeads.front()))
        first->DrawTemplateInfo(dc, m_showEventType, m_templateInfo, m_beginSample);
}

void CDrawMultiWave::DrawPace(CDC* dc)
{
    if (dc == nullptr)
        return;
    wave_paint::PenScope red(dc, PS_SOLID, 1, RGB(255, 0, 0));
    const int bottom = m_waveArea.bottom;
    for (int mark : m_paceMarks) {
        const int x = m_waveArea.left + mark;
        dc->MoveTo(x, bottom - 50);
        dc->LineTo(x, bottom - 2);
        dc->MoveTo(x - 20, bottom - 2);
        dc->LineTo(x + 20, bottom - 2);
    }
}

void CDrawMultiWave::DrawFrame(CDC* dc)
{
    if (dc == nullptr)
        return;
    wave_paint::PenScope black(dc, PS_SOLID, 1, RGB(0, 0, 0));
    const LogBrush old = dc->SelectBrush(LogBrush{BS_NULL, 0, 0});
    dc->Rectangle(m_wholeBound.left, m_wholeBound.top, m_wholeBound.right, m_wholeBound.bottom);
    dc->SelectBrush(old);
}

void CDrawMultiWave::DrawMeaResult(CDC* dc, int x1, int x2)
{
    if (dc == nullptr || x1 < 0 || x2 < 0 || x1 == x2)
        return;
    const LogBrush oldBrush = dc->SelectBrush(LogBrush{BS_NULL, 0, 0});
    dc->Rectangle(std::min(x1, x2), m_waveArea.top, std::max(x1, x2), m_waveArea.bottom);
    const int c = (x1 + x2) / 2;
    RECT box{c - 30, m_waveArea.top, c + 30, m_waveArea.top + 20};
    dc->Rectangle(box.left, box.top, box.right, box.bottom);
    dc->SelectBrush(oldBrush);
    dc->FillSolidRect(RECT{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1}, kStockGray);

    // This is the number of pixels per second, tested only to keep the calculation below from
    // dividing by zero. At 4 pixels per mm and 25 mm/s, a distance of 100 pixels gives 1000 ms.
    const double perMillisecond = m_sizePerMM.cx * static_cast<double>(m_waveInfo.PaperSpeed);
    if (perMillisecond > 0.0) {
        const int ms = static_cast<int>(std::abs(x2 - x1) * 1000 / m_sizePerMM.cx / m_waveInfo.PaperSpeed);
        LogFont font;
        font.Height = 16;
        font.Weight = FW_BOLD;
        font.Face = QStringLiteral("Times New Roman");
        const LogFont oldFont = dc->SelectFont(font);
        const int oldMode = dc->SetBkMode(TRANSPARENT);
        dc->DrawText(QString::asprintf("%dms", ms), box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        dc->SetBkMode(oldMode);
        dc->SelectFont(oldFont);
    }
    if (m_pixelStep <= 0.0f)
        return;
    // From pixels to point indices, which the painters work with: x 100 at a step of 1.5625 is
    // point 64.
    const int i1 = static_cast<int>(static_cast<float>(x1) / m_pixelStep);
    const int i2 = static_cast<int>(static_cast<float>(x2) / m_pixelStep);
    for (CDrawOneWave* painter : ShownPainters())
        painter->DrawMeaResult(dc, i1, i2);
}

void CDrawMultiWave::DrawSelectedBound(CDC* /*dc*/, int a, int b)
{
    // Nothing is drawn here: the band shows at the next DrawBackGround. The two ends may come in
    // either order.
    m_selectBand = m_waveArea;
    m_selectBand.left = std::min(a, b);
    m_selectBand.right = std::max(a, b);
}
