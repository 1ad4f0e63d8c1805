// The HRV plug-in's printed page: barcode of the record number, title, patient table, the RR
// plot and the detrended RR plot, the time-domain, frequency-domain and nonlinear panels, the
// conclusion box with the doctor's signature and the footer, drawn into one rectangle of a
// printer's (or preview's) device context from the analysis state.
#pragma once

#include <VelmoraHRV/HrvLabels.h>
#include <VelmoraHRV/HrvRecord.h>
#include <VelmoraHRV/VelmoraHRVExport.h>

#include <GdiTypes.h>
#include <platform/ui/DeviceContext.h>

#include <QDateTime>
#include <QHash>
#include <QString>

// What the page shows besides the analysis state.
struct HrvReportInputs {
    const unsigned char* record = nullptr;  // the HRV data record (patient fields)
    const HrvAnalysisState* state = nullptr;
    HrvLanguage language;
    QHash<QString, QString> texts;  // HrvSet.ini by key
    QString hospitalName;           // SystemSet.ini
    QString signature;              // SystemSet.ini
    QString conclusion;             // printed as it stands, line breaks kept
    QDateTime printTime;            // the footer's time (now when not valid)
};

// The heights the page's parts used, for the layout checks.
struct HrvReportLayout {
    int barcodeWidth = 0;
    int barcodeHeight = 0;
    int titleHeight = 0;
    int tableHeight = 0;
    int footerHeight = 0;
    int conclusionHeight = 0;
    int sectionHeight = 0;
    RECT sections[4] = {};  // RR plots, time domain, frequency domain, nonlinear
    QString title;          // the title as drawn ("\r\n" where it was split)
};

// Draws the page into `page` (device pixels of `dc`). Fonts: Arial of 16 points bold, 10 and
// 8 points at the device's resolution. The analysis state is left as it was.
VELMORAHRV_EXPORT HrvReportLayout PaintHrvReport(platform::ui::DeviceContext& dc, RECT page,
                                                 const HrvReportInputs& inputs);

// The detrended series of the report: each RR value less the trend at the beat's time. The
// trend lies on the analysis' even time grid from the first beat to the last (trendCount
// points), so beat i takes the grid point nearest to the sum of the intervals before it. With
// no trend (order 0) the series is the RR series. Writes min(rrCount, 1800) values; returns
// their count.
VELMORAHRV_EXPORT int DetrendedSeries(const HrvAnalysisState& state, short* out);
