// CVLPPlot draws every picture of the late-potential plug-in into a device context and a
// rectangle the caller gives: on the analysis page the lead pane and the result pane (time
// domain, or one of the two time-frequency views), on the RR page the RR chart and the lead
// strips, and the boxes of the printed reports. Beside it, the texts the views and reports
// share: the filter line, the result values in display units and the criteria with their marks.
#pragma once

#include <VelmoraVLP/VelmoraVLPExport.h>
#include <VelmoraVLP/VlpAnalysis.h>

#include <GdiTypes.h>
#include <platform/ui/DeviceContext.h>

#include <QHash>
#include <QString>
#include <QStringList>

namespace vlp {

// "HP:%s  LP:%s  Notch:%s" of the filter settings code (low byte): each corner in Hz, "OFF"
// where the filter is off, nothing for a code without text.
VELMORAVLP_EXPORT QString FilterText(uint16_t code);

// The result block in display units: durations in ms, amplitudes in uV (converted with the
// record's rate and sample units per millivolt).
struct ResultValues {
    int fqrsMs = 0;
    int las40Ms = 0;
    double rms40uV = 0;
    double noiseuV = 0;
    int beats = 0;
    bool verdict = false;
    int onsetMs = 0;
};
VELMORAVLP_EXPORT ResultValues ReadResultValues(const VLPRECORD& record);

// One criterion as the result pane writes it: the text naming the configured threshold, and
// whether it counts towards late potentials ("( + )").
struct Criterion {
    QString text;
    bool positive = false;
    QString Mark() const { return positive ? QStringLiteral("( + )") : QStringLiteral("( - )"); }
};
// Filtered QRS duration and LAS40: "%s%4d>%d%s" above the threshold (positive), else "<".
VELMORAVLP_EXPORT Criterion DurationCriterion(const QString& label, int value, int threshold, const QString& ms);
// RMS40: "%s%4.2f>%d%s" above the threshold (negative), else "<" (positive).
VELMORAVLP_EXPORT Criterion Rms40Criterion(const QString& label, double value, int threshold, const QString& uV);

// The time axis labels of a time-frequency view: onset + 20 j ms in mode 1, 40 j in mode 2.
VELMORAVLP_EXPORT QStringList TimeTickLabels(int mode, int onsetMs);
// "%02d:%02d:%02d" of a time in seconds.
VELMORAVLP_EXPORT QString ClockText(int seconds);

class VELMORAVLP_EXPORT CVLPPlot {
public:
    // Font heights (title, normal, small) in device units and the face; the language decides
    // the unit words and makes the fonts one unit taller for Russian.
    CVLPPlot(int titleHeight, int normalHeight, int smallHeight, const QString& face, const VlpLanguage& language);

    void SetTexts(const QHash<QString, QString>& texts) { texts_ = texts; }
    const VlpUnits& Units() const { return units_; }
    platform::ui::LogFont Font(int height, bool bold, const QString& face = {}) const;
    platform::ui::LogFont TitleFont() const { return Font(titleHeight_, true); }
    platform::ui::LogFont NormalFont() const { return Font(normalHeight_, false); }
    platform::ui::LogFont SmallFont() const { return Font(smallHeight_, false); }

    // Fine lines every 4 pixels, bold lines every 20, from the rectangle's left and top.
    void Grid(platform::ui::DeviceContext& dc, RECT r, COLORREF bold, COLORREF fine);
    // The raw leads from scroll position p (steps of 100 samples); returns the samples per row.
    int LeadPane(platform::ui::DeviceContext& dc, RECT r, const VlpAnalysisState& s, int p);
    void TimeDomainPane(platform::ui::DeviceContext& dc, RECT r, const VlpAnalysisState& s);
    // The time-frequency view of `mode` (1 or 2) drawing the spectra as they are.
    void TimeFrequencyPane(platform::ui::DeviceContext& dc, RECT r, const VlpAnalysisState& s, int mode);
    // The axes and mesh in box (a, b, c, d); `paper` selects the report's black lines and the
    // point sizes of the printer (dpiY).
    void TimeFrequency(platform::ui::DeviceContext& dc, RECT box, const VlpAnalysisState& s, int mode, bool paper);
    // The 3 x 3 grid of averaged, filtered and magnitude beats (screen form).
    void BeatGrid(platform::ui::DeviceContext& dc, RECT r, const VlpAnalysisState& s);
    // One beat curve of the grid: column 0 averaged, 1 filtered, 2 magnitude; row the lead.
    void BeatCurve(platform::ui::DeviceContext& dc, RECT cell, const VlpAnalysisState& s, int column, int lead,
                   double xStep, double yScale);
    void RRChart(platform::ui::DeviceContext& dc, RECT r, const VlpAnalysisState& s, const QString& title);
    // Five strips of X, Y and Z from strip index `strip`; returns the samples per strip.
    int LeadStrips(platform::ui::DeviceContext& dc, RECT r, const VlpAnalysisState& s, int strip);

    // The three dimensional points of the last axes drawn (origin, time end, far corner,
    // frequency end, amplitude top).
    POINT origin{}, timeEnd{}, farCorner{}, freqEnd{}, ampTop{};

    static constexpr COLORREF kBoldGrid = RGB(157, 194, 239);
    static constexpr COLORREF kFineGrid = RGB(206, 225, 240);
    static constexpr COLORREF kPanel = RGB(240, 247, 255);
    static constexpr COLORREF kBorder = RGB(14, 109, 199);
    static constexpr COLORREF kTitle = RGB(17, 75, 97);

private:
    QString Text(const char* key) const { return texts_.value(QLatin1String(key)); }
    int Points(platform::ui::DeviceContext& dc, double points) const;

    int titleHeight_;
    int normalHeight_;
    int smallHeight_;
    QString face_;
    VlpLanguage language_;
    VlpUnits units_;
    QHash<QString, QString> texts_;
};

}  // namespace vlp
