// CHrvPlot draws the HRV plug-in's charts and tables into a device context and a rectangle the
// caller gives, so the screen's memory bitmaps, the preview and the printed page share one
// routine. So far: the panel frame, the RR-interval plot, the time-domain panel (RR and
// heart-rate histograms with the time-domain table), the frequency-domain panel and the nonlinear
// panel (Poincare plot, DFA plot, table).
#pragma once

#include <VelmoraHRV/HrvLabels.h>
#include <VelmoraHRV/VelmoraHRVExport.h>

#include <HrvCalc/Hrvana.h>

#include <GdiTypes.h>
#include <platform/ui/DeviceContext.h>

#include <QHash>
#include <QString>

class VELMORAHRV_EXPORT CHrvPlot {
public:
    // Font sizes (title, middle, small) in logical units and the face name; the language decides
    // the words and makes the fonts one unit taller for Russian.
    CHrvPlot(int titleSize, int middleSize, int smallSize, const QString& face, const HrvLanguage& language);
    virtual ~CHrvPlot();

    // The texts of HrvSet.ini by key; a key without a text draws as the key.
    void SetTexts(const QHash<QString, QString>& texts) { m_texts = texts; }
    // The report's black default pen, width 1.
    void SetDefaultPen(COLORREF colour);
    void SetTextColour(COLORREF colour) { m_textColour = colour; }
    void SetCurveColour(COLORREF colour) { m_curveColour = colour; }

    // Fills `r` and outlines it with a one-pixel pen.
    void Frame(platform::ui::DeviceContext& dc, RECT r, COLORREF fill, COLORREF border);
    void DetrendPanel(platform::ui::DeviceContext& dc, RECT r);
    // The RR plot of `count` values; `order` is the detrending order shown (-1: no detrending
    // line, as on the report's detrended plot); the trend is drawn for orders 1 to 3.
    void RRPlot(platform::ui::DeviceContext& dc, RECT r, const short* series, int count, const QString& title,
                int order, const int* trend, int trendCount, const QString& lengthText);
    void TimeDomainPanel(platform::ui::DeviceContext& dc, RECT r, const HRV_parameter& p, const HIST_para& hist);
    // The Welch and autoregressive spectra over `freq` (257 points) with their band tables.
    void FrequencyDomainPanel(platform::ui::DeviceContext& dc, RECT r, const HRV_parameter& p, const float* freq,
                              const float* welch, const float* ar);
    // The nonlinear panel: the Poincare plot of `pairs` pairs, the DFA plot and the table.
    void NonlinearPanel(platform::ui::DeviceContext& dc, RECT r, const HRV_parameter& p, const DFA_para& dfa,
                        const short* x, const short* y, int pairs);
    void PoincarePlot(platform::ui::DeviceContext& dc, RECT r, const HRV_parameter& p, const short* x, const short* y,
                      int pairs);
    void DfaPlot(platform::ui::DeviceContext& dc, RECT r, const HRV_parameter& p, const DFA_para& dfa);
    // The nonlinear panel's table (recurrence measures, entropies, correlation dimension).
    void NonlinearTable(platform::ui::DeviceContext& dc, RECT r, const HRV_parameter& p);

    static constexpr COLORREF kBorder = RGB(14, 109, 199);
    static constexpr COLORREF kBar = RGB(111, 173, 62);
    static constexpr COLORREF kPanel = RGB(240, 247, 255);
    static constexpr COLORREF kPlot = RGB(255, 255, 255);
    static constexpr COLORREF kTitleBar = RGB(204, 225, 254);

private:
    QString Text(const char* key) const;
    platform::ui::LogFont Font(int size, bool bold) const;
    void TitleBar(platform::ui::DeviceContext& dc, RECT r);
    // Small font and text colour selected, the panel framed, its title bar of `barHeight` with the
    // title 5 line widths in; returns the font to restore.
    platform::ui::LogFont BeginPanel(platform::ui::DeviceContext& dc, RECT r, int barHeight, const char* titleKey);
    void Histogram(platform::ui::DeviceContext& dc, RECT r, const float* edges, const short* counts, int nbin, int step,
                   bool rr);
    void Spectrum(platform::ui::DeviceContext& dc, RECT r, const float* freq, const float* psd, bool ar);
    void SpectralTable(platform::ui::DeviceContext& dc, RECT r, const float* values);
    void TimeDomainTable(platform::ui::DeviceContext& dc, RECT r, const HRV_parameter& p);

    COLORREF m_textColour = RGB(0, 0, 0);
    COLORREF m_curveColour = RGB(18, 74, 97);
    platform::ui::LogPen m_defaultPen;
    int m_titleSize;
    int m_middleSize;
    int m_smallSize;
    QString m_face;
    HrvLanguage m_language;
    HrvWords m_words;
    QHash<QString, QString> m_texts;
    int m_lineWidth = 2;
};
