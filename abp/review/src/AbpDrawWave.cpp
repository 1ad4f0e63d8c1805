/*
 * Draws the stored pressure wave of one reading, with its markers and values, as a framed chart.
 * DrawWaveChart picks the reading among those marked for printing and gathers samples, marker
 * positions and texts; DrawWave lays them out on the device context. GetWaveRange supplies the
 * band that sets the vertical scale. The pen, font and text alignment found at the start are
 * selected again at the end.
 */
#include <VelmoraAbpMajor/AbpDrawWave.h>

#include "AbpCaseView.h"
#include "AbpReportTexts.h"

#include <VelmoraAbpDataMgr/AbpDataMgr.h>

using namespace platform::ui;

// n counts from 0 over the marked readings only, while the data manager and the printed sequence
// number use the place among all readings. With print marks 0, 1, 0, 1 and n = 1 the loop stops at
// index 3 and the text shows 4. With no such reading nothing is drawn, not even the frame.
void CAbpDrawWave::DrawWaveChart(CRect rect, int n, CDC* dc, CPen* frame, CPen* wave, CPen* sysMarker,
                                 CPen* mapMarker, CPen* diaMarker, CFont* font)
{
    using namespace abptexts;
    if (n < 0)
        return;
    CAbpDataMgr* mgr = CAbpDataMgr::GetInstance();
    const std::vector<SAbpBpInfo>& readings = mgr->GetAbpBpInfo();
    int marked = 0;
    std::size_t index = readings.size();
    for (std::size_t i = 0; i < readings.size(); ++i) {
        if (readings[i].printMark == 0)
            continue;
        if (marked == n) {
            index = i;
            break;
        }
        ++marked;
    }
    if (index == readings.size())
        return;
    const SAbpBpInfo r = readings[index];
    std::vector<short> samples;
    mgr->GetWave(samples, static_cast<int>(index));
    const SRecordInfo record = abpview::Recording();

    const std::vector<int16_t> marks{r.sysIndex, r.mapIndex, r.diaIndex};
    const QString colon = Text(kColon);
    const CStringArray texts{
        Text(kSequence) + colon + QString::number(index + 1),
        Text(kTime) + colon + abpview::ReadingTime(record.BeginRecordTime, r),
        Text(kSys) + colon + QString::number(r.sys),
        Text(kMap) + colon + QString::number(r.map),
        Text(kDia) + colon + QString::number(r.dia),
        Text(kHeartRate) + colon + QString::number(r.heartRate),
    };
    DrawWave(dc, rect, samples, marks, texts, frame, wave, sysMarker, mapMarker, diaMarker, font);
}

void CAbpDrawWave::DrawWave(CDC* dc, CRect rect, const std::vector<int16_t>& wave, const std::vector<int16_t>& marks,
                            const CStringArray& texts, CPen* frame, CPen* wavePen, CPen* sysMarker, CPen* mapMarker,
                            CPen* diaMarker, CFont* font)
{
    const int mm = Millimetre(dc);
    const LogPen oldPen = dc->SelectPen(frame != nullptr ? *frame : LogPen{});
    const LogFont oldFont = dc->SelectFont(font != nullptr ? *font : dc->CurrentFont());
    const uint32_t oldAlign = dc->SetTextAlign(TA_LEFT | TA_TOP);
    dc->Rectangle(rect.left, rect.top, rect.right, rect.bottom);

    // The wave takes the left four fifths of the chart, the texts the last fifth.
    const int waveEnd = rect.left + static_cast<int>((rect.right - rect.left) / 5.0 * 4);
    const int x0 = rect.left + 5 * mm;
    const int yb = rect.bottom - 10 * mm;
    // A shown time of zero or less counts as one second, so the division below never meets a zero.
    const int seconds = secondsShown > 0 ? secondsShown : 1;
    const int pxPerSecond = (waveEnd - 7 * mm - x0) / seconds;
    dc->MoveTo(x0, yb);
    dc->LineTo(x0 + seconds * pxPerSecond, yb);
    const float pxPerSample =
        samplesPerSecond > 0 ? static_cast<float>(pxPerSecond) / static_cast<float>(samplesPerSecond) : 0.0f;
    for (int k = 0; k <= seconds / 5; ++k) {
        const int x = x0 + 5 * k * pxPerSecond;
        dc->MoveTo(x, yb);
        dc->LineTo(x, yb + 3 * mm);
        dc->TextOut(x, yb + 3 * mm, QString::number(5 * k) + QLatin1Char('s'));
    }

    if (wavePen != nullptr)
        dc->SelectPen(*wavePen);
    int16_t max = -1, min = 32767;
    const int mean = GetWaveRange(wave, max, min);
    // The middle of the band lies on the chart's centre line: with min 200, max 400 and half 200,
    // mid is 300, the scale is 1.0 and the peak stands 100 pixels above the centre, half the way
    // up.
    const int mid = min + (max - min) / 2;
    const int half = (yb - rect.top) / 2;
    const int centre = yb - half;
    // A wave with no sample in its band, or of one value, has no height to scale: it is drawn as
    // a flat line through the centre.
    const double scale = (mean == -1 || max <= mid) ? 0.0 : half * 0.5 / (max - mid);
    // Samples outside the band may lie far outside the chart; the wave stays inside its frame so
    // that it never runs over the neighbouring charts or the page's texts.
    const int saved = dc->SaveDC();
    dc->IntersectClipRect(rect);
    for (std::size_t k = 0; k < wave.size(); ++k) {
        const int x = static_cast<int>(x0 + static_cast<float>(k) * pxPerSample);
        const int y = static_cast<int>(centre - (wave[k] - mid) * scale);
        if (k == 0)
            dc->MoveTo(x, y);
        else
            dc->LineTo(x, y);
    }
    // Lifts the clipping again, so the markers and texts below are drawn without it.
    dc->RestoreDC(saved);

    // Marker positions count samples in file order, against the drawn order.
    CPen* markerPens[3] = {sysMarker, mapMarker, diaMarker};
    const int count = static_cast<int>(wave.size());
    for (std::size_t m = 0; m < marks.size() && m < 3 && count > 0; ++m) {
        if (markerPens[m] != nullptr)
            dc->SelectPen(*markerPens[m]);
        // With 3000 samples a mark of 1200 is drawn at sample position 1800.
        const int x = static_cast<int>(x0 + pxPerSample * static_cast<float>(count - marks[m]));
        dc->MoveTo(x, rect.top + mm);
        dc->LineTo(x, yb);
    }

    dc->SelectPen(frame != nullptr ? *frame : LogPen{});
    dc->MoveTo(waveEnd, rect.top + 2 * mm);
    dc->LineTo(waveEnd, rect.bottom - 2 * mm);
    for (int k = 0; k < texts.size() && k < 6; ++k)
        dc->TextOut(waveEnd + 2 * mm, rect.top + (k + 1) * 5 * mm, texts[k]);

    dc->SetTextAlign(oldAlign);
    dc->SelectFont(oldFont);
    dc->SelectPen(oldPen);
}

// The first sample picks the band for the whole wave: 500 or less takes values between 0 and 500,
// above that between 500 and 1500, limits excluded. Samples 300, 0, 420, 600 give min 300, max 420
// and mean 360. A result of -1 cannot be a real mean, as counted samples are above 0; max and min
// then keep -1 and 32767.
int16_t CAbpDrawWave::GetWaveRange(const std::vector<int16_t>& wave, int16_t& max, int16_t& min)
{
    max = -1;
    min = 32767;
    if (wave.empty())
        return -1;
    const bool low = wave[0] <= 500;
    const int from = low ? 0 : 500;
    const int to = low ? 500 : 1500;
    long long sum = 0;
    long long count = 0;
    for (const int16_t s : wave) {
        if (s <= from || s >= to)
            continue;
        if (s > max)
            max = s;
        if (s < min)
            min = s;
        sum += s;
        ++count;
    }
    if (count == 0)
        return -1;
    return static_cast<int16_t>(static_cast<double>(sum) / static_cast<double>(count));
}
