// Pieces of the image-drawing pages, drawn with any float painter (the page image in use, a
// recording device when the page is checked).
#pragma once

#include <HolterReport/HolterReportInterface.h>
#include <HolterReport/ReportPainter.h>

#include <QFont>
#include <QPen>
#include <QRectF>

#include <map>
#include <string>
#include <vector>

class CReportPainterPlus;

namespace report_plus {

// The page frame with the patient block under the title: hospital name, line break, the title
// text and, when the case has more than one analysis day, the analysis-day suffix. `page`
// becomes the body.
HOLTERREPORT_EXPORT void OpenPlusPage(CReportPainterPlus& painter, QRectF& page, const CPrintInfo* pInfo,
                                      unsigned titleId);

// The body of the 24-hour heart-rate page: the two hour-by-hour tables, each 3 mm shorter than
// half the body.
HOLTERREPORT_EXPORT void Draw24HHRateBody(CReportPainterPlus& painter, const QRectF& body);

// The body of the heart-beat page: the hour-by-hour table of beats, mean rate and the counts of
// bradycardia and tachycardia events and their beats (the upper 65 % of the body less 3 mm), the
// heart-rate trend under it when the case has hour records. The trend's grid takes the ink of the
// printer of `pInfo` (as do the other bodies' trend charts below).
HOLTERREPORT_EXPORT void DrawHeartBeatBody(CReportPainterPlus& painter, const QRectF& body,
                                           const CPrintInfo* pInfo = nullptr);

// The body of the 24-hour graph page when the case has hour records: the chart of heart-rate
// trend, hourly class-1 and class-2 beat bars and three ST trends in the upper half (less 2 mm),
// the hour-by-hour table in the lower half.
HOLTERREPORT_EXPORT void Draw24HGraphBody(CReportPainterPlus& painter, const QRectF& body,
                                          const CPrintInfo* pInfo = nullptr);

// The body of the pacing page: the hour-by-hour pacing table (65 % of the body less 3 mm) over
// the RR-interval histogram.
HOLTERREPORT_EXPORT void DrawPaceDataBody(CReportPainterPlus& painter, const QRectF& body, const CPrintInfo* pInfo);

// The body of the QT page: the hour-by-hour QT table (60 % of the body less 3 mm) over the QT
// trend chart when the case has hour records.
HOLTERREPORT_EXPORT void DrawQTBody(CReportPainterPlus& painter, const QRectF& body, const CPrintInfo* pInfo = nullptr);

// The body of sub-page `page` of the ST event list: the numbered event table (82 % of the body
// less 3 mm) over the ST criteria box.
HOLTERREPORT_EXPORT void DrawSTEventBody(CReportPainterPlus& painter, const QRectF& body, int page);

// The body of the ST trend page when the case has hour records: heart-rate and per-lead ST
// trend chart over the whole body, or over 85 % of it with the ST parameter box under it when
// `mode` is not 0.
HOLTERREPORT_EXPORT void DrawSTReportBody(CReportPainterPlus& painter, const QRectF& body, int mode,
                                          const CPrintInfo* pInfo = nullptr);

// The body of the time-in-band page: the note, then the header and empty grid of 26 rows of the
// hour-by-hour time-in-band table (one column a lead).
HOLTERREPORT_EXPORT void DrawTIBBody(CReportPainterPlus& painter, QRectF body);

// The body of the AF page when the case has hour records: heart-rate band, the minute chart of
// the AF share and the AF conclusion (signature only when `flag` is 1).
HOLTERREPORT_EXPORT void DrawAFBody(CReportPainterPlus& painter, const QRectF& body, const CPrintInfo* pInfo,
                                    const std::map<int, int>& afMap, int afSeconds, int afEvents, int flag);

// The whole record card in `page`: the title bar (no patient block, no analysis day), the
// fill-in fields, the notes at the foot and the diary of 15 ruled rows between them.
HOLTERREPORT_EXPORT void DrawRecordCard(CReportPainterPlus& painter, QRectF page, const CPrintInfo* pInfo);

// The body of the activity page: the time and activity pairs of the case's diary, rows of a
// twenty-first of the table's body.
HOLTERREPORT_EXPORT void DrawActivityBody(CReportPainterPlus& painter, const QRectF& body);

// One five-minute value curve across a band of 25 hours from `startMinute`, a black line one
// scale wide; values outside minValue..maxValue stand on the band's edge.
HOLTERREPORT_EXPORT void DrawSegmentCurve(CReportPainterPlus& painter, const QRectF& band, int minValue, int maxValue,
                                          const std::vector<float>& values, int startMinute);

// The NN-interval and NN-difference histograms side by side (3 mm apart): red bars, black on a
// real print without colour.
HOLTERREPORT_EXPORT void DrawRRHistograms(CReportPainterPlus& painter, const CPrintInfo* pInfo, const QRectF& block,
                                          const std::map<int, int>& intervals,
                                          const std::map<int, int>& differences, bool wholeRecording);

// The parameter grid: texts[0] centred over the whole width, the rest filled column by column
// into rows of equal height; CReportPainter::kTableNotDrawn (nothing drawn) for no texts or no
// columns, else 0.
HOLTERREPORT_EXPORT int DrawGridTable(CReportPainterPlus& painter, const QRectF& rect,
                                      const std::vector<std::string>& texts, int columns, const QFont& titleFont,
                                      const QFont& cellFont);

// The HRV parameter grid of a page block, with the conclusion box under it when asked.
HOLTERREPORT_EXPORT void DrawHRVTable(CReportPainterPlus& painter, const QRectF& block, int columns,
                                      const std::vector<std::string>& texts, bool withConclusion);

// The bodies of the time-domain pages when the case has hour records: the whole recording's
// heart-rate, SDNN, RMSSD and pNN50 trends, histograms and table; one segment's heart-rate
// trend, histograms, table and conclusion box (segment -1: the whole recording's table).
HOLTERREPORT_EXPORT void DrawTimeDomainBody(CReportPainterPlus& painter, const QRectF& body, const CPrintInfo* pInfo);
HOLTERREPORT_EXPORT void DrawTimeDomainSegmentBody(CReportPainterPlus& painter, const QRectF& body,
                                                   const CPrintInfo* pInfo, int segment);

// The power spectrum from its points: the black curve, with a band-coloured line (red, yellow,
// blue, dark green by the HRV band limits) from each point down to the axis when `fill` is set;
// powers above the plot are raised to its top.
HOLTERREPORT_EXPORT void DrawSpectrumCurve(CReportPainterPlus& painter, const QRectF& plot, const float* freq,
                                           const float* power, int count, float sx, float sy, const QPen& pen,
                                           bool fill);
// Plus marks of the scatter series, red or (`colour` false) black (every point, repeated or not,
// inside the plot), counting RR-difference points into the quadrant counters when given (the
// origin counts in none).
HOLTERREPORT_EXPORT void DrawScatterPoints(CReportPainterPlus& painter, const QRectF& plot,
                                           const std::vector<SRRPeriod>& series, int xmin, int ymin, float sx,
                                           float sy, float* counters, bool colour = true);
// The four quadrant shares in the plot's corners ("%.2f%%" above A and B, below D and C), 0.00 %
// when no point was counted.
HOLTERREPORT_EXPORT void DrawQuadrantLabels(CReportPainterPlus& painter, const QRectF& plot, const float* counters,
                                            const QFont& font);
// The RR scatter plot and the RR-difference scatter plot with its quadrant shares.
HOLTERREPORT_EXPORT void DrawScatterPair(CReportPainterPlus& painter, QRectF rr, QRectF diff,
                                         const ScatterPairCharts& charts, const TextStyle& style);
// The bodies of the frequency-domain pages (scatter marks black on a black-and-white printer):
// the whole recording's two spectra, scatter plots and
// table; one segment's heart-rate trend (with hour records), band-coloured spectra (with a valid
// result), the two tables and the conclusion box.
HOLTERREPORT_EXPORT void DrawFrequencyBody(CReportPainterPlus& painter, const QRectF& body,
                                           const CPrintInfo* pInfo = nullptr);
HOLTERREPORT_EXPORT void DrawFrequencySegmentBody(CReportPainterPlus& painter, const QRectF& body, int segment,
                                                  const CPrintInfo* pInfo = nullptr);

// The DFA chart: the axes of the k points drawn, each point a circle of 0.5 mm radius, the two
// fitted lines in green and yellow (without colour black, the second dashed).
HOLTERREPORT_EXPORT void DrawDFAChart(CReportPainterPlus& painter, QRectF plot, const TextStyle& style,
                                      const HHRV_Nonlinear_para& result, bool colour = true);
// The body of the nonlinear page when the case has hour records: heart-rate trend, the two
// scatter plots, the DFA chart (with a valid result), the parameter table and the conclusion box.
HOLTERREPORT_EXPORT void DrawNonlinearBody(CReportPainterPlus& painter, const QRectF& body, int segment,
                                           const CPrintInfo* pInfo = nullptr);

// The body of page `pInfo->m_nCurPage` of the HRV statistics list: 42 segments a page under the
// header rows, the body inset by 1 mm at top and bottom.
HOLTERREPORT_EXPORT void DrawHRVStatisticsBody(CReportPainterPlus& painter, const QRectF& body,
                                               const CPrintInfo* pInfo);

// The sleep-risk table of `texts` (a title, then four columns of equal length) in `table`: the
// title centred in the first row, the cells centred across and set on the bottom of their row.
HOLTERREPORT_EXPORT void DrawRiskTable(CReportPainterPlus& painter, const QRectF& table,
                                       const std::vector<std::string>& texts, const QFont& titleFont,
                                       const QFont& cellFont);

// The body of the sleep-risk page: the framed table of the engine's risk texts in the upper four
// fifths (the table 1 mm inside the frame), the conclusion box from 3 mm under the frame to 1 mm
// above the body's bottom.
HOLTERREPORT_EXPORT void DrawSleepRiskBody(CReportPainterPlus& painter, const QRectF& body);

// The sleep page's report form: the first (upper row) and second spectra of the whole recording,
// the day and the night; then the two day/night comparison tables side by side.
HOLTERREPORT_EXPORT void DrawSleepSpectra(CReportPainterPlus& painter, const QRectF& block);
HOLTERREPORT_EXPORT void DrawSleepParamTables(CReportPainterPlus& painter, const QRectF& block);
// The sleep page's view form: day and night RR and RR-difference scatter plots over their
// NN-interval and NN-difference histograms (red bars, black on a real print without colour).
HOLTERREPORT_EXPORT void DrawSleepRRCharts(CReportPainterPlus& painter, const QRectF& block, const CPrintInfo* pInfo);

// The 3-D spectrum page's two columns (first and second spectrum of every segment result, at
// most a day of them, segment 0 included), nothing without results.
HOLTERREPORT_EXPORT void DrawSpectrum3D(CReportPainterPlus& painter, const QRectF& content, const CPrintInfo* pInfo);
// Title, front spectrum axes and the rising 25-label time axis of one column; `column` becomes
// the plot column and `pair` the depth width and the front plot height.
HOLTERREPORT_EXPORT void DrawSpectrum3DAxes(CReportPainterPlus& painter, QRectF& column, const ChartAxes& axes,
                                            const TextStyle& style, double pair[2], const std::string& title,
                                            float angle);
// The spectra farthest first, each nearer one covering in white what lies behind it above its
// back line (`which` 1 the first spectrum, 0 the second).
HOLTERREPORT_EXPORT void DrawSpectrumWaterfall(CReportPainterPlus& painter, const QRectF& column,
                                               const std::vector<HHRV_Out_Parameter*>& results, int which,
                                               const QPen& pen, const double pair[2], const ChartAxes& axes);

}  // namespace report_plus
