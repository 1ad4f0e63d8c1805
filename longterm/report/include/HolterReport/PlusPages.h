// Pieces of the image-drawing pages, drawn with any float painter (the page image in use, a
// recording device when the page is checked).
#pragma once

#include <HolterReport/HolterReportInterface.h>

#include <QRectF>

#include <map>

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
// heart-rate trend under it when the case has hour records.
HOLTERREPORT_EXPORT void DrawHeartBeatBody(CReportPainterPlus& painter, const QRectF& body);

// The body of the 24-hour graph page when the case has hour records: the chart of heart-rate
// trend, hourly class-1 and class-2 beat bars and three ST trends in the upper half (less 2 mm),
// the hour-by-hour table in the lower half.
HOLTERREPORT_EXPORT void Draw24HGraphBody(CReportPainterPlus& painter, const QRectF& body);

// The body of the pacing page: the hour-by-hour pacing table (65 % of the body less 3 mm) over
// the RR-interval histogram.
HOLTERREPORT_EXPORT void DrawPaceDataBody(CReportPainterPlus& painter, const QRectF& body, const CPrintInfo* pInfo);

// The body of the QT page: the hour-by-hour QT table (60 % of the body less 3 mm) over the QT
// trend chart when the case has hour records.
HOLTERREPORT_EXPORT void DrawQTBody(CReportPainterPlus& painter, const QRectF& body);

// The body of sub-page `page` of the ST event list: the numbered event table (82 % of the body
// less 3 mm) over the ST criteria box.
HOLTERREPORT_EXPORT void DrawSTEventBody(CReportPainterPlus& painter, const QRectF& body, int page);

// The body of the ST trend page when the case has hour records: heart-rate and per-lead ST
// trend chart over the whole body, or over 85 % of it with the ST parameter box under it when
// `mode` is not 0.
HOLTERREPORT_EXPORT void DrawSTReportBody(CReportPainterPlus& painter, const QRectF& body, int mode);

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

}  // namespace report_plus
