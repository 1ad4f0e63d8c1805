// The page painters of the report and the page furniture every page has: a 5 mm margin, a title
// bar with the hospital name and the page title, an optional patient block and a footer with
// a label, the page number and the print time. Lengths are tenths of a millimetre times the
// painter's scale (device pixels per 0.1 mm); conversions to whole pixels truncate.
#pragma once

#include <HolterReport/HolterReportInterface.h>

#include <platform/ui/DeviceContext.h>

#include <QColor>
#include <QFont>
#include <QLineF>
#include <QPen>
#include <QRectF>

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include <CaseRecords.h>
#include <HolterBase/Kinds.h>
#include <HolterContainers.h>
#include <HolterEngine/HolterHRVDataManager.h>
#include <HolterRecording/WaveData.h>
#include <HolterResults.h>

class QImage;
class QPainter;

// Page-frame flags.
inline constexpr int kFramePatientBlock = 1;  // draw the patient block under the title bar
inline constexpr int kFrameSecondLabel = 2;   // footer label 49538 instead of 49537

// The banded 24-hour trend chart: a column of band titles, a column of value labels and the plot.
struct TrendChartLayout {
    int TitleWidth = 0;   // device pixels
    int ScaleWidth = 0;   // device pixels
    // Relative band heights, top to bottom; the chart rewrites each one as the band's height in
    // device pixels.
    int* Weights = nullptr;
    int BandCount = 0;
    int* GridLines = nullptr;  // dashed value lines per band (0 = none)
    int* Ranges = nullptr;     // per band: the value at its lower edge, then at its upper edge
    // The target prints in colour: the dashed grid is pale red; without colour it is a mid grey
    // (pale red prints as a faint grey a black-and-white printer barely shows), still lighter than
    // the curves and bars over it.
    bool Colour = true;
};

struct TrendChartFonts {
    const platform::ui::LogFont* TitleFont = nullptr;
    const platform::ui::LogFont* ScaleFont = nullptr;
    uint32_t HourFormat = 37;  // DrawText flags of the hour labels
};

// The axes of a titled x-y chart.
struct ChartAxes {
    uint8_t XFlags = 0;  // bits 0-2: labels with decimals; 0x10: x labels are hours of the day
    uint8_t YFlags = 0;  // bits 0-2: labels with decimals
    float XMin = 0, XMax = 0, XStep = 0;
    float YMin = 0, YMax = 0, YStep = 0;
    std::string XTitle;  // under the x labels (none when empty)
    std::string YTitle;  // top left of the frame (none when empty)
};
inline constexpr uint8_t kAxisDecimals = 0x07;
inline constexpr uint8_t kAxisHours = 0x10;

// The ruled table: header row, optional sub-header row, body rows and an optional summary row.
struct TableLayout {
    int SummaryRows = 0;     // 0 or 1
    int BodyRows = 0;
    int ColumnCount = 0;
    int SubColumnCount = 0;  // over the whole table; the cells of a row in the list kinds 7 and 14
    // Relative column widths; rewritten by the grid as device widths.
    std::vector<int> ColumnWidths;
    // On entry the sub-column count of each header column; rewritten by the grid as the device
    // width of every sub-column, left to right (grown to hold them).
    std::vector<int> SubColumns;
};

struct TableFonts {
    const platform::ui::LogFont* HeaderFont = nullptr;
    const platform::ui::LogFont* BodyFont = nullptr;
    int Spare = 0;
    uint32_t ListFormat = 37;  // DrawText flags of the list cells (kinds 7, 14, 16, 17)
};

// Table kinds.
enum ReportTableKind {
    kTableHourlyUpper = 0,
    kTableHourlyLower = 1,
    kTablePacing = 2,
    kTableQT = 3,
    kTableHeartBeat = 4,
    kTable24HGraph = 5,
    kTableSTEvents = 7,
    kTableHRVStatistics = 14,
    kTableRowLines = 15,
    kTableTIB = 16,
    kTableActivity = 17,
};

// The layout of an hour-by-hour table: one summary row, kTableHourRows body rows, the columns of
// these relative widths, each with as many sub-columns as its width.
HOLTERREPORT_EXPORT TableLayout HourTableLayout(std::initializer_list<int> widths);

// Chart kinds of the trend chart (what is drawn inside the bands).
enum TrendChartKind {
    kChartQT = 3,
    kChartHeartBeat = 4,
    kChart24HGraph = 5,
    kChartST = 6,
    kChartHRVTimeDomain = 8,
    kChartHRVSegment = 9,
    kChartSAECG = 10,
    kChartDC = 11,
    kChartAF = 12,
    kChartTWA = 13,
};

// Hour rows of the hourly tables; the summary stands in the row after them.
inline constexpr int kTableHourRows = 25;
// ST events a page of the ST list.
inline constexpr int kSTEventsPerPage = 35;

// The two scatter charts of an HRV page: titles (text ids), tick steps, whether the RR plot is
// made square, and the series drawn in order on each.
struct ScatterPairCharts {
    unsigned RRTitle = 0;
    unsigned DiffTitle = 0;
    float RRStep = 400;
    float DiffStep = 500;
    int RRSquare = 0;
    std::vector<const std::vector<SRRPeriod>*> RRSeries;
    std::vector<const std::vector<SRRPeriod>*> DiffSeries;
    // Red marks on a colour printer; black ones on a black-and-white printer, where red prints as
    // a pale dithered grey that thin strokes barely show.
    bool Colour = true;
};

// Direct drawing on a device context.
class HOLTERREPORT_EXPORT CReportPainter {
public:
    CReportPainter(float scale, CDC* pDC) : m_scale(scale), m_pDC(pDC) {}

    // Title bar, patient block (flag bit 0) and footer; `rect` becomes the page body. When the
    // print settings ask for it and the case has several days, the analysis day is added to
    // the title. 0.
    long DrawPageFrame(RECT& rect, const std::string& title, const CPrintInfo* pInfo, int flags);
    // The same with the caller's text of the analysis day (the older build's page head).
    long DrawPageFrame(RECT& rect, const std::string& title, const CPrintInfo* pInfo, int flags,
                       const std::string& daySuffix);
    // The 15 mm title bar at the top of `rect`; its height + 1.
    long DrawTitleBar(const RECT& rect, const std::string& title);
    // Up to three lines (left, centred, right) on one line in a frame; the text height + 1.
    long DrawPatientBlock(const RECT& rect, const std::vector<std::string>& lines);
    // Label, page number ("- n / m -" when the job has more than one page) and print time at the
    // bottom of `rect`, with a rule above; its height. A real print stores the time as the
    // case's print date.
    long DrawPageFooter(const RECT& rect, const CPrintInfo* pInfo, int flags);

    // --- charts (lengths of the chart layouts are device pixels) ---
    // The banded trend chart with its grid, band titles, value labels, the 25-hour axis when the
    // start time ("%H:%M...") parses, and the content of `kind` (TrendChartKind). `markerSample`
    // is marked on the heart-rate trend of kind 11 when above 0. 0.
    long DrawTrendChart(RECT* chart, TrendChartLayout* layout, const TrendChartFonts* fonts,
                        const std::vector<std::string>& titles, const char* startTime, unsigned kind,
                        int markerSample);
    // Frame and grid of the chart (the grid's ink as TrendChartLayout::Colour says); rewrites the
    // weights as band heights and raises `grid`'s bottom for the hour axis when `startHour` is
    // 0..23. 0.
    long DrawTrendGrid(int bandCount, int* weights, const int* gridLines, int titleAndScale, RECT* grid,
                       unsigned startHour, bool colour = true);
    // The heart-rate trend of the per-minute records in one band; 1 when there are none, or when
    // a marker is asked for without hour records.
    long DrawHRTrend(const RECT* band, int minimum, int maximum, CHolterVectorData<SHRInfo>* minutes,
                     int startMinute, int markerSample);
    // Hourly QT, QTc and QTd curves in three bands from `band` down (moved band by band); 1
    // without hour records.
    long DrawHourlyCurves(RECT* band, const int* ranges, CHolterVectorData<SHourHRInfo>* hours, int startMinute);
    // Hourly bars of the class-1 and class-2 beats in two bands; 1 without hour records.
    long DrawHourlyBars(RECT* band, const int* ranges, CHolterVectorData<SHourHRInfo>* hours, int startMinute);
    // One ST band per listed channel; 1 without minute records or channels.
    long DrawSTTrend(RECT* band, const int* ranges, const std::vector<int>& channels,
                     CHolterVectorData<SHRInfo>* minutes, int startMinute);
    // Title, axes, ticks and labels of an x-y chart; `frame` becomes the plot area. 0.
    long DrawChartAxes(RECT* frame, const std::string& title, const ChartAxes* axes,
                       const platform::ui::LogFont* titleFont, const platform::ui::LogFont* labelFont,
                       const platform::ui::LogBrush* brush, int square);
    // Histogram bars (key -> count) in a plot area; `keyOrigin` is the key at the plot's left
    // edge, xScale pixels per key, yScale pixels per count. 0.
    long DrawHistogramBars(float xScale, const RECT* plot, const std::map<int, int>& histogram, float yScale,
                           const platform::ui::LogBrush* brush, float keyOrigin);
    // The framed conclusion with its heading, an optional footnote and, in mode 0, the
    // signature caption, line and image. 0.
    long DrawConclusionBox(const RECT* box, const char* text, const char* footnote,
                           const platform::ui::LogFont* headingFont, const platform::ui::LogFont* textFont,
                           const platform::ui::LogBrush* brush, int signatureMode);

    // The RR-interval histogram of the pacing page in `area` (0 to 1800 ms in 20 ms bins): red
    // bars, black on a real print to a printer without colour. 0.
    long DrawRRHistogramChart(const CPrintInfo* pInfo, RECT* area);
    // The framed ST criteria under a title bar: elevation criterion in the left half, depression
    // criterion in the right half. 0.
    long DrawSTCriteriaBox(const RECT& box, const std::string& title);
    // The ST parameter text in a conclusion box with the signature. 0.
    long DrawSTParameterBox(const RECT& box);
    // The time-in-band note right-aligned at the top of `area` in the body font; the area's top
    // moves down by its height plus 10 device pixels. 0.
    long DrawTIBNote(RECT& area, const TableFonts& fonts);

    // The AF share of every minute (per mille, minute index -> share) over 25 hours from the
    // recording's begin hour in `block`: red bars, black on a real print without colour. 0.
    long DrawAFMinuteChart(const CPrintInfo* pInfo, const RECT& block, const std::map<int, int>& shares);
    // The AF conclusion: AF time as hours, minutes and seconds of `afSeconds`, the AF burden of
    // the recording (per cent of the analysed time) and the AF event count; the signature part
    // only when `flag` is 1. 0.
    long DrawAFConclusion(const RECT& block, int afSeconds, int afEvents, int flag);
    // The body of the AF page when the case has hour records: heart-rate band, minute chart and
    // conclusion in 3.5, 3.5 and 3 of ten row units ((body height - 6 mm) / 10), 3 mm apart. 0.
    long DrawAFBody(const CPrintInfo* pInfo, const RECT& body, const std::map<int, int>& afMap, int afSeconds,
                    int afEvents, int flag);

    // --- the HRT, DC, FCG, TWA and late-potential pages ---
    // The two tachogram charts of the HRT page in `block`: the RR curve over the step curve with
    // the TO mark and, for a TS start of 0 to 26, the TS line (red, black on a real print without
    // colour). `axes`: x minimum, step, maximum, y minimum, step, maximum. 0.
    long DrawHRTCharts(const RECT& block, const CPrintInfo* pInfo, const std::string& statement, const int* axes,
                       const SHRTResult* result);
    // The HRT page's conclusion box with the signature. 0.
    long DrawHRTConclusion(const RECT& block);
    // The DC page's strip (100 mm, centred on sample `centre`, time of the centre at its foot)
    // over its conclusion box. 0.
    long DrawDCStripAndConclusion(const RECT& body, const CPrintInfo* pInfo, int centre, float speed, float gain);

    // The late-potential page's strips in `area`: the grid over its upper 60 %, the X, Y and Z
    // strips (25 mm/s, 10 mm/mV, `count` records each, `mins` and `maxs` their extremes) and the
    // conclusion box under the grid. 0.
    long DrawSaecgStrips(const RECT& area, const CPrintInfo* pInfo, const SSAECGWave* x, const SSAECGWave* y,
                         const SSAECGWave* z, int count, const int* mins, const int* maxs);
    // One strip: its name ("X", "Y", "Z" by `lead`) at the left, the samples from `maximum` at its
    // top, and on the X strip (lead 0) every marked beat's "A" (accepted) or "R" above the strip
    // with its RR interval (samples) from the second marked beat on. 0.
    long DrawSaecgLead(const RECT& strip, const SSAECGWave* records, int count, int lead, int maximum, float xStep,
                       float yScale, const platform::ui::LogFont* nameFont, const platform::ui::LogFont* markFont);

    // The TWA result block: the amplitude trend of the used beats (blue, black on a real print
    // without colour; at most 120 beats) in the left column, the averaged beats' column handed
    // back in `middle`, the value lines in the right column. 0.
    long DrawTWAResult(const RECT& block, const CPrintInfo* pInfo, const out_twa_res* result,
                       const tagTwaParam* param, RECT& middle);
    // The TWA body: the averaged beats in `middle` when it has an area, the marked strip and,
    // with print information, the conclusion box under it. 0.
    long DrawTWABody(const RECT& body, const RECT& middle, const CPrintInfo* pInfo, const out_twa_res* result,
                     const tagTwaParam* param);
    // The averaged beats of the alternating series, centred in `column`, one pair or every stored
    // pair in shifted colours. 0.
    long DrawTWAAverageBeats(const RECT& column, const CPrintInfo* pInfo, const out_twa_res* result,
                             const tagTwaParam* param, float xStep, float yScale,
                             const platform::ui::LogFont* titleFont);
    // The bracketed strip of the analysed lead from the strip start with its legend, beat labels
    // and marks; 1 (bracket and grid only) without a window, else 0.
    long DrawTWAStrip(const RECT& strip, const CPrintInfo* pInfo, const out_twa_res* result, const tagTwaParam* param,
                      float xStep, float yScale);
    // The wave of the strip and the QRS-start, T-end and T-peak marks of every examined beat,
    // with the T-peak amplitude (uV) and the A0, B0, A1 ... labels of the flagged beats. 0.
    long DrawTWAWaveAndMarks(const RECT& wave, const tagWaveData* points, int count, const tagTwaParam* param,
                             float xStep, float yScale, const out_twa_res* result, int top,
                             const platform::ui::LogFont* font);
    // `count` 16-bit samples from `origin`'s top-left corner, `top` at its top; `restore` is
    // selected afterwards. 1 when there are no samples, else 0.
    long DrawShortPolyline(const RECT& origin, const int16_t* samples, int count, int top, float xStep, float yScale,
                           const platform::ui::LogPen& restore);

    // --- HRV pages ---
    // Texts in a ruled grid of `columns` columns under a title row (text 0, centred): the other
    // texts fill the rows column by column, (count - 1) / columns rows; with `fill` the first row
    // and the first column are shaded light sky blue. kTableNotDrawn when there are no texts,
    // else 0.
    static constexpr int kTableNotDrawn = -1;
    int DrawGridTable(const RECT& rect, const std::vector<std::string>& texts, int columns,
                      const platform::ui::LogFont* titleFont, const platform::ui::LogFont* cellFont, bool fill);
    // A power spectrum in `plot`: point i at (left + freq x sx, bottom - power x sy), raised to the
    // top when above it. With `fill` every piece stands on vertical lines in the colour of its
    // band (red below VLF, yellow below LF, blue below HF, green from HF up; the HRV settings'
    // limits). Nothing for fewer than two points. 0.
    long DrawSpectrumCurve(const RECT& plot, const float* freq, const float* power, int count, float sx, float sy,
                           const platform::ui::LogPen& pen, bool fill);
    // Scatter marks (short strokes, red or with `colour` false black) of `series` in `plot`, from (xmin, ymin) at sx, sy pixels
    // per ms; each millisecond cell of `marks` (kScatterSide x kScatterSide, shared by the series
    // of one chart) is drawn once. With `counters` every point is counted in its quadrant, in the
    // order A(-,+), B(+,+), D(+,-), C(-,-); the origin counts nowhere. 1 when the series is empty.
    long DrawScatterPoints(const RECT& plot, const std::vector<SRRPeriod>& series, int xmin, int ymin, float sx,
                           float sy, std::vector<uint8_t>& marks, int* counters, bool colour = true);
    // The RR scatter plot (0..2000 ms) in `rr` and the RR-difference scatter plot (-1000..1000 ms,
    // square) with its quadrant shares in `diff`; each chart's series share its marks. 0.
    long DrawScatterPair(RECT rr, RECT diff, const ScatterPairCharts& charts, const platform::ui::LogFont* titleFont,
                         const platform::ui::LogFont* labelFont, const platform::ui::LogBrush* brush);
    // The quadrant shares ("%.2f%%" of all counted points, 0.00 % when none was counted) with
    // their labels in the four corners of `plot`. 0.
    long DrawQuadrantLabels(const RECT& plot, const int* counters);
    // The HRV parameter table in `block`, with the conclusion box under it when asked. 0.
    long DrawHRVTable(const RECT& block, int columns, const std::vector<std::string>& texts, int withConclusion);
    // The whole recording's two spectra over its RR and RR-difference scatter plots. 0.
    long DrawFrequencyOverview(const RECT& block, const CPrintInfo* pInfo = nullptr);
    // The two spectra of 5-minute segment `segment` with band colours; 1 (nothing drawn) when it
    // has no valid frequency result.
    long DrawSegmentSpectra(const RECT& block, int segment);
    // The segment's two spectrum tables side by side over the conclusion box. 0.
    long DrawSpectrumTables(const RECT& block, const std::vector<std::string>& first,
                            const std::vector<std::string>& second);
    // The segment's RR and RR-difference scatter plots over its DFA chart; 1 (no DFA chart) when
    // the segment has no valid nonlinear result.
    long DrawNonlinearCharts(const RECT& block, int segment, const CPrintInfo* pInfo = nullptr);
    // The DFA points (the first k stored) and the two fitted lines on `axes`: green and yellow in
    // colour, for a printer without colour both black, the second dashed. 0.
    long DrawDFAChart(const RECT& rect, const TrendChartFonts& fonts, const ChartAxes& axes,
                      const HHRV_Nonlinear_para& result, bool colour = true);
    // The segment's nonlinear table in `table` and the conclusion box in `box`. 0.
    long DrawNonlinearTable(const RECT& table, const RECT& box, int segment);
    // The 3-D spectrum page's two columns (first and second spectrum of every segment result); 1
    // when there are no results.
    long DrawSpectrum3D(const RECT& content, const CPrintInfo* pInfo);
    // Title, front spectrum axes and the rising 25-label time axis of one column; `column`
    // becomes the plot column and `pair` the depth width and the front plot height. 0.
    long DrawSpectrum3DAxes(RECT& column, const ChartAxes& axes, const TrendChartFonts& fonts, int pair[2],
                            const std::string& title, float angle);
    // The spectra of the results (at most a day of them; `which` 1 the first spectrum, 0 the
    // second), farthest first, each hiding the parts of the farther ones above its back line. 1
    // when there are no results.
    long DrawSpectrumWaterfall(const RECT& column, const std::vector<HHRV_Out_Parameter*>& results, int which,
                               const platform::ui::LogPen& pen, const int pair[2], const ChartAxes& axes);
    // The sleep page's report form: the first (upper row) and second spectra of the whole
    // recording, the day and the night; then the two day/night comparison tables, shaded. 0.
    long DrawSleepSpectra(const RECT& block);
    long DrawSleepParamTables(const RECT& block);
    // The sleep page's view form: day and night RR and RR-difference scatter plots over their
    // NN-interval and NN-difference histograms (red bars, black on a real print without colour). 0.
    long DrawSleepRRCharts(const RECT& block, const CPrintInfo* pInfo);
    // The framed sleep-risk table over the conclusion box. 0.
    long DrawSleepRiskBody(const RECT& block);
    // The risk texts: the title, then four columns of (count - 1) / 4 rows (the first two units
    // wide), ruled under every cell but the first in the last two columns. 0.
    long DrawRiskTable(const RECT& table, const std::vector<std::string>& texts,
                       const platform::ui::LogFont* titleFont, const platform::ui::LogFont* cellFont);
    // One value per 5-minute segment as a curve over the 25-hour axis of a trend band, from
    // `startMinute` into the first hour; values outside the range lie on the band's edge. 1 when
    // there are no values.
    long DrawSegmentCurve(const RECT& band, int minValue, int maxValue, const std::vector<float>& values,
                          int startMinute);
    // NN-interval and NN-difference histograms side by side (whole-recording or segment axes):
    // red bars, black on a real print to a printer without colour. 0.
    long DrawRRHistograms(const CPrintInfo* pInfo, const RECT& block, const std::map<int, int>& intervals,
                          const std::map<int, int>& differences, int wholeRecording);

    // --- the summary page ---
    // The page frame with the hospital header (and its logo) in place of the title bar and no
    // patient block; `page` becomes the content rectangle. 0.
    long DrawLogoPageFrame(RECT& page, const std::string& header, const CPrintInfo* pInfo);
    // The framed 25 mm hospital header with the logo (fitted into the left fifth) when the
    // settings ask for one and it loads; the header height in pixels + 1.
    long DrawHospitalHeader(const RECT& area, const std::string& header);
    // Patient block, results block and the conclusion box in the content rectangle; rows of
    // one fiftieth of its height. 0.
    long DrawSummaryBody(const RECT& content);
    // The patient block under its heading row; its height below the heading row's top.
    long DrawSummaryPatientBlock(const RECT& headingRow, const platform::ui::LogFont* a,
                                 const platform::ui::LogFont* b);
    // The ruled analysis results under their heading row; the height below the heading row + 1.
    long DrawSummaryResultsBlock(const RECT& headingRow, const platform::ui::LogFont* a,
                                 const platform::ui::LogFont* b);
    // The ST summary of three leads in four rows from `firstRow`; 4 rows.
    long DrawSummarySTGrid(const RECT& firstRow, const platform::ui::LogFont* a, const platform::ui::LogFont* b);
    // The artifact shares under their heading. 0.
    long DrawSummaryPercentBlock(const RECT& firstRow, const platform::ui::LogFont* a,
                                 const platform::ui::LogFont* b);
    // Labels (split at backslashes, left-aligned) and their values (split at line breaks,
    // right-aligned; missing values print empty), one row each from `firstRow` inset by 2 mm on
    // both sides; rows x row height.
    long DrawLabelValueColumn(const RECT& firstRow, const std::string& labels, const std::string& values,
                              const platform::ui::LogFont* font, uint32_t format);

    // --- ECG strips (speeds in mm/s, gains in mm/mV) ---
    // The leads stacked in `strip` at a fixed gain from sample `start`: a 5 mm label band on top
    // with the beat labels of `flags` (1 other templates in red, 2 the normal template, 4 the RR
    // interval in ms, 8 the rate), then the leads (not scaled down; they overlap when they do not
    // fit), each named and with its 1 mV pulse. A missing or short recording draws flat leads. 0.
    long DrawLeadStrip(const std::vector<EWaveType>& leads, const RECT& strip, const SWaveInfo& wave, int start,
                       float speed, float gain, int flags);
    // One lead: `count` points `xStep` apart from the left edge until the right edge, sample v at
    // top + (topValue - v) x yScale, the name (if any) at the left. 0.
    long DrawWave(const RECT& lead, const tagWaveData* points, int count, int topValue, float xStep, float yScale,
                  const std::string& name);
    // The 1 mV pulse at the start of a lead (2 mm, 3 mm, 2 mm), its top never above `topLimit`. 0.
    long DrawCalibration(const RECT& lead, int topValue, float yScale, float gain, int topLimit);
    // The labels of the flagged beats of the points in `band`. 0.
    long DrawBeatLabels(const RECT& band, const tagWaveData* points, int count, float xStep, int flags,
                        int sampleRate);
    // The millimetre grid: light in preview and colour print, strong on a printer without colour. 0.
    long DrawGrid(const RECT& area, const CPrintInfo* pInfo);
    // The minute around the printed window compressed at the foot of `area` with the window
    // shaded; the strip's height + 1.
    long DrawContextStrip(const RECT& area, int start, int window, EWaveType channel, int sampleRate, float gain);
    // The pacemaker spikes inside the strip after its first sample, marked at its foot. 0.
    long DrawPaceMarks(float speed, const RECT& area, int start);

    // --- the strip pages' bodies ---
    // One cell of the ten-a-page segments: the block of time, event and rate, the leads of the
    // ST pages (rate labels only), the speed and gain written in the strip. 0.
    long DrawSmallSegment(const RECT& cell, const CPrintInfo* pInfo, const SSegment& segment, float speed,
                          float gain);
    // One band of the three-a-page segments: the block, the leads with every label and the
    // context minute at the band's foot. 0.
    long DrawBigSegment(const RECT& band, const CPrintInfo* pInfo, const SSegment& segment, float speed, float gain);
    // The whole body of a one-strip page: the block (time with speed and gain, `title`, the rate,
    // "--bpm" for -1), the leads of the page, the context minute, pace marks when asked. 0.
    long DrawSegmentStrip(const RECT& rect, const CPrintInfo* pInfo, int start, const std::string& title, float speed,
                          float gain, int rate, bool paceMarks);
    // A full-disclosure page: one line a minute of `channel`, `minutes` lines from the page's
    // aligned start (flat before the recording's first minute), a time label every five lines. 0.
    long DrawFullView(const RECT& body, int minutes, EWaveType channel, int fragment,
                      const platform::ui::LogFont* font);

    // --- the record card (offsets in device pixels) ---
    // The framed fill-in block at the top of `area`: name and number, then two short fields and
    // the recording field; the height it takes + 40.
    long DrawRecordCardFields(const RECT& area);
    // A label at the field's top left and a 2-pixel line from its end to the field's right edge
    // under it; the label height + 40.
    long DrawFillInField(int x, int y, int width, int height, const std::string& label);
    // The framed notes with their heading at the foot of `area`; the frame height + 20.
    long DrawRecordCardNotes(const RECT& area);

    // --- tables ---
    // The ruled table of `kind` (ReportTableKind) with its body; `start` is the page of the
    // list kinds 7 and 14. 0.
    long DrawReportTable(const RECT& table, TableLayout& layout, const TableFonts& fonts,
                         const std::vector<std::string>& headers, const std::vector<std::string>* subHeaders,
                         int kind, int start);
    // The rules of the table; settles the header height and returns the row height.
    float DrawTableGrid(int columnCount, std::vector<int>& subColumns, std::vector<int>& widths, int bodyRows,
                        int& headerHeight, const RECT& table, int summaryRows);
    long DrawHourlyTableBody(const RECT& firstRow, const std::vector<int>& subWidths, float rowHeight, int kind);
    long DrawSTEventTableBody(const RECT& firstRow, const std::vector<int>& widths, int cells, int page,
                              uint32_t format);
    long DrawHRVStatisticsTableBody(const RECT& firstRow, const std::vector<int>& widths, int cells, int page,
                                    uint32_t format);
    long DrawTableRowLines(const RECT& firstRow, int bodyRows, float rowHeight);
    long DrawTIBTableBody(const RECT& firstRow, const std::vector<int>& widths, uint32_t format);
    long DrawActivityTableBody(const RECT& body, const std::vector<int>& widths, uint32_t format);

    // Whole pixels of a length in tenths of a millimetre (truncated).
    int Px(double tenthsOfMm) const { return static_cast<int>(tenthsOfMm * m_scale); }
    // Device pixels of a pen of width k: ceil(k x scale).
    int PenWidth(double k) const;

    float m_scale;
    CDC* m_pDC;
};

// The text of the image-drawing pages: two fonts of the report face in the point sizes the page
// gives (the first in the page's weight, the second regular; points of the page image's 96 dpi),
// one colour, and a format that centres the text both ways without wrapping it (only its own
// line breaks start new lines).
struct HOLTERREPORT_EXPORT TextStyle {
    TextStyle(float firstPoints, float secondPoints, bool bold, const QColor& colour = QColor(0, 0, 0));
    QFont First;
    QFont Second;
    QColor Colour;
    int Format;
};

// Drawing with float geometry and anti-aliasing (the image-drawing page set).
class HOLTERREPORT_EXPORT CReportPainterPlus {
public:
    // Paints on the device context's painter.
    CReportPainterPlus(float scale, CDC* pDC);
    // Paints on `bitmap`, filled white first when `fill` is set.
    CReportPainterPlus(float scale, QImage* bitmap, bool fill);
    ~CReportPainterPlus();
    CReportPainterPlus(const CReportPainterPlus&) = delete;
    CReportPainterPlus& operator=(const CReportPainterPlus&) = delete;

    long DrawPageFrame(QRectF& rect, const std::string& title, const CPrintInfo* pInfo, int flags);
    float DrawTitleBar(const QRectF& rect, const std::string& title);
    float DrawPatientBlock(const QRectF& rect, const std::vector<std::string>& lines);
    float DrawPageFooter(const QRectF& rect, const CPrintInfo* pInfo, int flags);
    // Text in `font` laid out in `layout` by `format` (Qt alignment and text flags): drawn in
    // `colour` when both a format and a colour are given; measured into `measured` (the box the
    // text takes, wrapped to the layout's width when no format is given) when that is given.
    long DrawString(const std::string& text, const QRectF& layout, const QFont& font, const int* format,
                    const QColor* colour, QRectF* measured = nullptr);
    // Puts the image stretched into `rect` leaving its pure white pixels out. An image handed
    // over (moved in) is keyed in place; one still shared with the caller is copied first.
    long DrawImage(QImage image, const RECT& rect);

    // --- tables (float twins of the direct-drawing tables) ---
    // The ruled table of `kind` with its body: the header in the style's first font, sub-headers
    // and cells in its second, every text centred. Widths and heights stay float; the layout is
    // read, not rewritten. The hourly kinds (0 to 5), the ST event and HRV statistics lists (7 and
    // 14, page `start`), the row rules (15) and the activity list (17, rows of a twenty-first of
    // the body) have bodies; the time-in-band kind (16) has none. 0.
    long DrawReportTable(const QRectF& table, const TableLayout& layout, const TextStyle& style,
                         const std::vector<std::string>& headers, const std::vector<std::string>* subHeaders,
                         int kind, int start = 0);
    // The hour-by-hour body of `kind` from the first row's top-left corner, cells of the given
    // sub-column widths and `rowHeight` high. 0.
    long DrawHourlyTableBody(const QPointF& firstRow, const std::vector<float>& subWidths, float rowHeight,
                             int kind, const TextStyle& style);

    // --- charts (float twins of the direct-drawing charts; the layout's widths are image pixels) ---
    // The banded trend chart: grid, band titles in the style's first font and value labels in
    // its second (both centred), the 25 hour labels in the generic sans-serif face at the mean of
    // the two sizes when the start time ("%H:%M...") parses, and the content of `kind`. The band
    // heights are exact shares of the grid (the layout is read, not rewritten). 0.
    long DrawTrendChart(const QRectF& chart, const TrendChartLayout& layout, const TextStyle& style,
                        const std::vector<std::string>& titles, const char* startTime, unsigned kind);
    // Frame and grid of the chart; `heights` receives the band heights and `grid`'s bottom rises
    // by 7 mm for the hour axis when `startHour` is 0..23; the grid's ink as
    // TrendChartLayout::Colour says. 0.
    long DrawTrendGrid(int bandCount, const int* weights, const int* gridLines, float titleAndScale, QRectF& grid,
                       unsigned startHour, std::vector<float>& heights, bool colour = true);
    // The heart-rate trend of the per-minute records in one band; 1 when there are none.
    long DrawHRTrend(const QRectF& band, int minimum, int maximum, CHolterVectorData<SHRInfo>* minutes,
                     int startMinute);
    // Hourly QT, QTc and QTd curves in three bands from `band` down (moved band by band); 1
    // without hour records.
    long DrawHourlyCurves(QRectF& band, const int* ranges, CHolterVectorData<SHourHRInfo>* hours, int startMinute);
    // Hourly bars of the class-1 and class-2 beats in two bands from `band` down (moved band by
    // band); 1 without hour records.
    long DrawHourlyBars(QRectF& band, const int* ranges, CHolterVectorData<SHourHRInfo>* hours, int startMinute);
    // One ST band per listed channel from `band` down (moved band by band); 1 without minute
    // records or channels.
    long DrawSTTrend(QRectF& band, const int* ranges, const std::vector<int>& channels,
                     CHolterVectorData<SHRInfo>* minutes, int startMinute);

    // Title, axes, ticks and labels of an x-y chart (title in the style's first font, labels in
    // its second); every margin is its measured text + 2 mm, ticks are 2 mm long and the y-axis
    // title runs up the left edge. `frame` becomes the plot area. 0.
    long DrawChartAxes(QRectF& frame, const std::string& title, const ChartAxes& axes, const TextStyle& style,
                       int square);
    // Histogram bars (key -> count), each one rectangle 0.7 x xScale wide, placed as the direct
    // form places them. 0.
    long DrawHistogramBars(float xScale, const QRectF& plot, const std::map<int, int>& histogram, float yScale,
                           const QColor& colour, float keyOrigin);
    // The RR-interval histogram of the pacing page in `area` (the direct form's axes and bins):
    // red bars, black on a real print to a printer without colour. 0.
    long DrawRRHistogramChart(const CPrintInfo* pInfo, QRectF& area);

    // The framed conclusion: heading (text 49540) in `heading` centred at the top, the frame, the
    // footnote at the bottom and the text (wrapped) in `text`; the signature caption, line and
    // image at the right in mode 0, in the middle in mode 1, none in any other mode. 0.
    long DrawConclusionBox(const QRectF& box, const std::string& text, const std::string& footnote,
                           const QFont& heading, const QFont& body, int signatureMode);
    // The framed ST criteria under a title bar, elevation criterion in the left half, depression
    // criterion in the right half, each centred both ways. 0.
    long DrawSTCriteriaBox(const QRectF& box, const std::string& title);
    // The ST parameter text in a conclusion box with the signature. 0.
    long DrawSTParameterBox(const QRectF& box);
    // The time-in-band note right- and top-aligned in `area` in the style's second font; the
    // area's top moves down (its height shrinks) by the note's height plus 10 pixels. 0.
    long DrawTIBNote(QRectF& area, const TextStyle& style);

    // The AF share of every minute over 25 hours from the recording's begin hour: red bars, black
    // on a real print without colour. 0.
    long DrawAFMinuteChart(const CPrintInfo* pInfo, const QRectF& block, const std::map<int, int>& shares);
    // The AF conclusion; the signature in the middle only when `flag` is 1. 0.
    long DrawAFConclusion(const QRectF& block, int afSeconds, int afEvents, int flag);

    // --- the HRT, DC, FCG, TWA and late-potential pages (twins of the direct-drawing pages) ---
    long DrawHRTCharts(const QRectF& block, const CPrintInfo* pInfo, const std::string& statement, const int* axes,
                       const SHRTResult* result);
    long DrawHRTConclusion(const QRectF& block);
    long DrawDCStripAndConclusion(const QRectF& body, const CPrintInfo* pInfo, int centre, float speed, float gain);
    long DrawSaecgStrips(const QRectF& area, const CPrintInfo* pInfo, const SSAECGWave* x, const SSAECGWave* y,
                         const SSAECGWave* z, int count, const int* mins, const int* maxs);
    long DrawSaecgLead(const QRectF& strip, const SSAECGWave* records, int count, int lead, int maximum, float xStep,
                       float yScale);
    long DrawTWAResult(const QRectF& block, const CPrintInfo* pInfo, const out_twa_res* result,
                       const tagTwaParam* param, QRectF& middle);
    long DrawTWABody(const QRectF& body, const QRectF& middle, const CPrintInfo* pInfo, const out_twa_res* result,
                     const tagTwaParam* param);
    long DrawTWAAverageBeats(const QRectF& column, const CPrintInfo* pInfo, const out_twa_res* result,
                             const tagTwaParam* param, float xStep, float yScale, const QFont& titleFont);
    long DrawTWAStrip(const QRectF& strip, const CPrintInfo* pInfo, const out_twa_res* result,
                      const tagTwaParam* param, float xStep, float yScale);
    long DrawTWAWaveAndMarks(const QRectF& wave, const tagWaveData* points, int count, const tagTwaParam* param,
                             float xStep, float yScale, const out_twa_res* result, int top, const QFont& font);
    long DrawShortPolyline(const QRectF& origin, const int16_t* samples, int count, int top, float xStep,
                           float yScale, const QPen& restore);

    // --- ECG strips (float twins of the direct-drawing strips) ---
    // The leads stacked as the direct strip stacks them, without the 1 mV pulse. 0.
    long DrawLeadStrip(const std::vector<EWaveType>& leads, const QRectF& strip, const SWaveInfo& wave, int start,
                       float speed, float gain, int flags);
    // One lead; the name (if any) in bold at the top left of the lead rectangle. 0.
    long DrawWave(const QRectF& lead, const tagWaveData* points, int count, int topValue, float xStep, float yScale,
                  const std::string& name);
    // The labels of the flagged beats, all centred. 0.
    long DrawBeatLabels(const QRectF& band, const tagWaveData* points, int count, float xStep, int flags,
                        int sampleRate);
    // The millimetre grid in the light colours: mode 0 the 5 mm lines only, mode 1 with dotted
    // millimetre columns (red, black on a printer without colour), any other mode in full. 0.
    long DrawGrid(const QRectF& area, const CPrintInfo* pInfo, int mode);
    // The context minute at the foot of `area`; the strip's height + 1.
    float DrawContextStrip(const QRectF& area, int start, int window, EWaveType channel, int sampleRate, float gain);
    // The strip pages' bodies: a ten-a-page cell and a three-a-page band from the segment's begin,
    // and a one-strip body (rate -1 shows the rate at the beat nearest the start). 0.
    long DrawSmallSegment(const QRectF& cell, const CPrintInfo* pInfo, const SSegment& segment, float speed,
                          float gain);
    long DrawBigSegment(const QRectF& band, const CPrintInfo* pInfo, const SSegment& segment, float speed,
                        float gain);
    long DrawSegmentStrip(const QRectF& rect, const CPrintInfo* pInfo, int start, const std::string& title,
                          float speed, float gain, int rate);
    long DrawFullView(const QRectF& body, int minutes, EWaveType channel, int fragment);

    // --- the record card (twins of the direct-drawing card; offsets in device pixels) ---
    float DrawRecordCardFields(const QRectF& area);
    float DrawFillInField(float x, float y, float width, float height, const std::string& label);
    float DrawRecordCardNotes(const QRectF& area);

    // --- the summary page (twins of the direct-drawing summary) ---
    // Patient block, results block and the conclusion box in the content rectangle; rows of one
    // fiftieth of its height, headings in `a` (bold), body text in `b`. 0.
    long DrawSummaryBody(const QRectF& content);
    // The patient block under its heading row; its height below the heading row's top.
    double DrawSummaryPatientBlock(const QRectF& headingRow, const QFont& a, const QFont& b);
    // The ruled analysis results under their heading row; the height below the heading row + 1.
    double DrawSummaryResultsBlock(const QRectF& headingRow, const QFont& a, const QFont& b);
    // The ST summary of three leads in four rows from `firstRow`, the row labels over the whole
    // first quarter; 4 rows.
    double DrawSummarySTGrid(const QRectF& firstRow, const QFont& a, const QFont& b);
    // The artifact shares under their heading. 0.
    double DrawSummaryPercentBlock(const QRectF& firstRow, const QFont& a, const QFont& b);
    // Labels (split at line breaks or backslashes, left-aligned) and their values (split at line
    // breaks, right-aligned; missing values print empty), one row each from `firstRow` inset by
    // 2 mm on both sides; rows x row height.
    double DrawLabelValueColumn(const QRectF& firstRow, const std::string& labels, const std::string& values,
                                const QFont& font, int format);

    QPainter* Graphics() const { return m_graphics; }
    // False once a drawing call could not be carried out (no painter).
    bool m_ok = true;
    float m_scale;

private:
    QPainter* m_graphics = nullptr;
    bool m_owned = false;
};

// The doctor's signature image of the report, or a null image: only when the signature is in
// use; the imported "Signatrue/tempESignatrue.bmp" of the data folder when the import flag is
// set, else the reporting doctor's image of the open case when it is a regular image file inside
// that "Signatrue" folder (any other path is refused and logged); a doctor name of the single
// character U+FFFF means no signature. `path` receives the file chosen (empty when none).
HOLTERREPORT_EXPORT QImage LoadSignatureImage(std::string* path = nullptr);

// A page title text whose backslashes mark line breaks: the part before the first backslash and
// the part after the last one joined by CR LF (the middle parts are dropped).
HOLTERREPORT_EXPORT std::string JoinBandTitle(const std::string& text);

// Side of the duplicate-mark array of a scatter chart: one cell per millisecond of a 2000 ms range.
inline constexpr int kScatterSide = 2001;

// The top of a power-spectrum axis for the largest power P: with c = ceil(P), 10 up to c = 9,
// 100 for c from 10 to 99, else the next whole hundred above c.
HOLTERREPORT_EXPORT int SpectrumAxisMax(float largest);
// The axes of a power spectrum: 0 to 0.5 Hz every 0.1 Hz (one decimal), 0 to M in five steps.
HOLTERREPORT_EXPORT ChartAxes SpectrumAxes(float largest);
// The DFA axes: each range one beyond the smallest and largest of the k points drawn, in four
// steps, one decimal, the x title carrying both exponents.
HOLTERREPORT_EXPORT ChartAxes DFAAxes(const HHRV_Nonlinear_para& result);
// The DFA chart's two fitted lines (0: the short-range exponent's, 1: the long-range one's) as
// the strokes to draw with a solid pen of `colour` from `from` to `to`. In colour each line is one
// green or yellow stroke; without colour both are black, which a black-and-white printer prints
// dark, and the second is cut into dashes 3 mm long with 1.5 mm gaps (`perTenthMm` device pixels
// to 0.1 mm) so that the two stay apart.
HOLTERREPORT_EXPORT std::vector<QLineF> DFALineStrokes(int line, QPointF from, QPointF to, bool inColour,
                                                       double perTenthMm, QColor& colour);
// The ink of the trend charts' dashed grid on every page that has one, in both page sets: pale red
// in colour, mid grey (0x99) without.
HOLTERREPORT_EXPORT QColor TrendGridInk(bool inColour);

// The stamp a really printed page leaves: the current time (whole seconds) as the print date of
// the open case.
HOLTERREPORT_EXPORT void StampCasePrintDate();
// The day suffix of page titles (text 49661 with the analysis day) when the case has more than
// one day; empty otherwise.
HOLTERREPORT_EXPORT std::string AnalysisDaySuffix();
