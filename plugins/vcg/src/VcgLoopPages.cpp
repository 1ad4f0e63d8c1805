// The single-loop page (the frontal QRS loop large over four small frontal plots) and the
// time-vector page (the complexes with the three time vectors over the three QRS loops).
#include <VelmoraVcgEx/ReportViews.h>

#include <VelmoraVcgEx/VecEcgSignal.h>

using namespace platform::ui;

void CViewSingleVector::DrawPage(DeviceContext& dc, VcgPrintInfo& info)
{
    DrawSingleLoops(dc, DrawPageFrame(dc, info.m_rectDraw, 3, 2, 2));
}

// Needs a record in m_pData, whose sample count, duration and fiducials place the time windows of
// the small plots.
void CViewSingleVector::DrawSingleLoops(DeviceContext& dc, const RECT& area)
{
    CWndVcgLook& look = m_look;
    look.SetLabelFont(LabelFont(30));
    const RECT a = ToMicrometres(area);
    // The large plot ends 3 mm above the three-quarter line, where the row of small plots begins.
    const int gap = 3000;
    // In micrometres: an area from 0 to 200000 has its three-quarter line at 150000, so the large
    // plot ends at 147000 and the small ones fill 150000 to 200000.
    const int bb = (a.bottom - (a.bottom - a.top) / 4) - gap;
    look.m_nPlane = 0;
    look.m_dDotRadius = 0.4;
    look.m_nLoopMask = 1;
    look.SetDrawRect(RECT{a.left, a.top, a.right, bb});
    look.m_dGain = 20.0;
    look.SetAutoFit(true);
    look.m_bPictogram = true;
    SetLoopLabels(look);
    look.Draw(dc);

    const int s20 = VcgTwentyMsSamples(m_pData->m_nSamples, m_pData->m_nDurationMs);
    const int qrsOn = m_pData->m_nFiducials[kVcgQrsOnset], qrsOff = m_pData->m_nFiducials[kVcgQrsOffset];
    RECT cell{a.left, bb + gap, a.left + (a.right - a.left) / 4, a.bottom};
    // look refers to the shared m_look, so what was set for the large plot stays until it is
    // overwritten.
    look.m_bPictogram = false;
    // The first two plots cover the first and the last s20 samples of the QRS: with onset 200,
    // offset 300 and s20 of 10 they run 200 to 210 and 290 to 300. The other two pass a marker in
    // place of a start.
    const int ranges[4][2] = {{qrsOn, qrsOn + s20}, {qrsOff - s20, qrsOff}, {kWholeBeat, 0}, {kKeepRange, 0}};
    const uint8_t masks[4] = {1, 1, 2, 4};
    for (int k = 0; k < 4; ++k) {
        DrawLoopPlot(dc, cell, masks[k], ranges[k][0], ranges[k][1], 40.0);
        const int w = cell.right - cell.left;
        cell.left += w;
        cell.right += w;
    }
}

void CViewTimeVector::DrawPage(DeviceContext& dc, VcgPrintInfo& info)
{
    RECT r = DrawPageFrame(dc, info.m_rectDraw, 2, 1, 3);
    const RECT w{r.left, r.top, r.right, static_cast<int>((r.bottom - (r.bottom - r.top) / 3) - m_dScaleY)};
    DrawTimeWaves(dc, w);
    // Adds back the millimetre left under the waves, so the loops start on the two-thirds line:
    // for 0 to 3000 at 10 pixels per millimetre the waves end at 1990 and the loops begin at 2000.
    r.top += static_cast<int>((w.bottom - w.top) + m_dScaleY);
    DrawPlaneRow(dc, r);
}

void CViewTimeVector::DrawTimeWaves(DeviceContext& dc, const RECT& box)
{
    m_rcLastWaves = box;
    CWndComplexWave& w = m_wave;
    w.m_bThreeRows = false;
    SetUpWaveDrawer(RECT{5, 20, 0, 0}, 40, ToMicrometres(box));
    w.SetAutoFit(true);
    w.m_bTimeVectors = true;
    SetWaveLabels(w);
    w.Draw(dc);
}

void CViewTimeVector::DrawPlaneRow(DeviceContext& dc, const RECT& p)
{
    const LogFont previous = dc.SelectFont(PointFont(dc, 42, FW_DONTCARE));
    CWndVcgLook& look = m_look;
    look.SetLabelFont(LabelFont(30));
    look.m_dDotRadius = 0.4;
    look.m_dGain = 20.0;
    look.m_bPictogram = false;
    // Pixels divided by pixels per millimetre, times 1000, give the micrometres the drawer works
    // in: 236 pixels at 23.6 are 10000.
    const double x0 = p.left / m_dScaleX * 1000.0;
    const int w3 = static_cast<int>(((p.right - p.left) / 3) / m_dScaleX * 1000.0);
    RECT cell{static_cast<int>(x0), static_cast<int>(p.top / m_dScaleY * 1000.0), static_cast<int>(x0 + w3),
              static_cast<int>(p.bottom / m_dScaleY * 1000.0)};
    for (int plane = 0; plane < 3; ++plane) {
        m_rcLastCells[plane] = cell;
        DrawPlaneCell(dc, cell, plane, look);
        cell.left += w3;
        cell.right += w3;
    }
    dc.SelectFont(previous);
}

void CViewTimeVector::DrawPlaneCell(DeviceContext& dc, const RECT& cellUm, int plane, CWndVcgLook& look)
{
    // All three cells share one drawer, so plane and rectangle must be set anew before each Draw.
    look.m_nPlane = plane;
    look.m_nLoopMask = 1;
    look.SetDrawRect(cellUm);
    look.SetAutoFit(true);
    SetLoopLabels(look);
    look.Draw(dc);
}
