// CPlotFcgCalc draws the six charts of the frequency-domain cardiogram of one segment (lead II
// and V5, kSegmentFrames samples each): the two auto power spectra, their coherence, the phase
// of the transfer function, the cross-correlation and the impulse response from V5 to II. Each
// chart computes its data while it is drawn, through a CFcgCalc of its own, and draws grid,
// axes, texts, the curve and the marks of the findings (a mark is "+" for a set finding).
//
// Two forms share the charts: the screen form (the dialog's memory bitmap: a light blue
// millimetre grid, each chart's block centred in its cell and snapped to the 5-mm grid, the
// DC's current font, one-pixel pens, blue curves) and the paper form (the report page: a pink
// grid, fixed positions from each cell's corner, 10-point texts, 8-pixel black pens; the
// coherence chart keeps the page's own thin pen). The screen form scales by the dialog's
// current pixels per millimetre, the paper form by the printer's (FcgState).
//
// A chart returns 1 when it drew no curve (sampling rate 0, a rate FcgCalc refuses, no working
// memory), else 0.
#pragma once

#include <VelmoraFCG/VelmoraFCGExport.h>

#include <GdiTypes.h>
#include <platform/ui/DeviceContext.h>

#include <QString>

#include <array>

class VELMORAFCG_EXPORT CPlotFcgCalc {
public:
    CPlotFcgCalc();
    virtual ~CPlotFcgCalc();

    // --- screen form ---
    // The six charts in a 2 x 3 grid over `area`; the impulse-response chart's result.
    int DrawCharts(platform::ui::DeviceContext& dc, RECT area, short* ii, short* v5);
    // The chart whose cell (laid out over `window`, the chart area in screen coordinates) holds
    // the saved double-click point strictly inside, drawn over all of `client`: 0. No such cell
    // (an edge, a gap): nothing drawn, 1.
    int DrawZoomedChart(platform::ui::DeviceContext& dc, RECT window, RECT client, short* ii, short* v5);
    // kind 1: lead II, kind 2: V5.
    int DrawPowerSpectrum(platform::ui::DeviceContext& dc, RECT cell, short* lead, int scale, int kind);
    int DrawCoherence(platform::ui::DeviceContext& dc, RECT cell, short* ii, short* v5);
    int DrawPhase(platform::ui::DeviceContext& dc, RECT cell, short* ii, short* v5);
    int DrawCrossCorrelation(platform::ui::DeviceContext& dc, RECT cell, short* ii, short* v5);
    int DrawImpulseResponse(platform::ui::DeviceContext& dc, RECT cell, short* ii, short* v5);
    // Record number, name, sex and age lines joined by five spaces.
    void MakePatientLine(QString& line) const;

    // --- paper form ---
    int PrintCharts(platform::ui::DeviceContext& dc, RECT region, short* ii, short* v5);
    int PrintPowerSpectrum(platform::ui::DeviceContext& dc, RECT cell, short* lead, int scale, int kind);
    int PrintCoherence(platform::ui::DeviceContext& dc, RECT cell, short* ii, short* v5);
    int PrintPhase(platform::ui::DeviceContext& dc, RECT cell, short* ii, short* v5);
    int PrintCrossCorrelation(platform::ui::DeviceContext& dc, RECT cell, short* ii, short* v5);
    int PrintImpulseResponse(platform::ui::DeviceContext& dc, RECT cell, short* ii, short* v5);
    // Title, record line, patient box, conclusion box and footer of the report page in `page`,
    // which shrinks to the chart region between the two boxes.
    void PrintReportHeader(RECT& page, platform::ui::DeviceContext& dc, int minimumTitleBand);

    // The six cells of a chart area in drawing order, with gaps of p0 and q0 pixels (the screen's
    // unenlarged pixels per millimetre; 0 on paper).
    static std::array<RECT, 6> ChartCells(RECT area, int p0, int q0);
    // The origin of a screen chart's block in `cell`: centred, moved right and up onto the 5-mm
    // grid; `widthMm` 81 for the spectral charts, 80 for the two time charts.
    static POINT ScreenOrigin(RECT cell, int widthMm, int px, int py);

    // A power spectrum's vertical factor: py * scale / m^2, m the record's sample units per
    // millivolt (1/m in double precision, the product stored as a float). A value of m^2 / 50 at
    // scale 50 stands py pixels (one millimetre) above the zero line.
    static float SpectrumFactor(int py, int scale, double countsPerMillivolt);
    // A curve point's y before clipping: trunc(zero - value * k), in single precision.
    static int CurveY(int zero, float value, float k);

    COLORREF m_majorGrid;
    COLORREF m_minorGrid;
    COLORREF m_curve;
    COLORREF m_axis;

private:
    struct Form;
    static Form ScreenForm();
    static Form PaperForm();
    int Chart(int k, platform::ui::DeviceContext& dc, RECT cell, short* ii, short* v5, const Form& form);
    int SixCharts(platform::ui::DeviceContext& dc, const std::array<RECT, 6>& cells, short* ii, short* v5,
                  const Form& form);
    void DrawGrid(platform::ui::DeviceContext& dc, RECT cell, const Form& form);
    void PrintGrid(platform::ui::DeviceContext& dc, RECT cell, const Form& form);
    int Spectrum(platform::ui::DeviceContext& dc, RECT cell, short* lead, int scale, int kind, const Form& form);
    int Coherence(platform::ui::DeviceContext& dc, RECT cell, short* ii, short* v5, const Form& form);
    int Phase(platform::ui::DeviceContext& dc, RECT cell, short* ii, short* v5, const Form& form);
    int CrossCorrelation(platform::ui::DeviceContext& dc, RECT cell, short* ii, short* v5, const Form& form);
    int ImpulseResponse(platform::ui::DeviceContext& dc, RECT cell, short* ii, short* v5, const Form& form);
    void SpectralAxes(platform::ui::DeviceContext& dc, RECT cell, const Form& form, POINT o, int yTicksFrom);
    void PhaseAxes(platform::ui::DeviceContext& dc, RECT cell, const Form& form, POINT o);
    void TimeAxes(platform::ui::DeviceContext& dc, RECT cell, const Form& form, POINT o);
    void Marks(platform::ui::DeviceContext& dc, const Form& form, POINT o, const char* const* names, const int* flags,
               const double* nameX, const double* signX, int count, double nameY, double signY);
};
