// The printed pages of the VCG report. CViewCardiacVector is the vectorcardiogram page and the
// base of the four other report kinds: it binds the record, computes the loop parameters and
// their texts, sets up the page on the printer (paper, margins, colours, fonts), draws the page
// frame (barcode, title, patient box, diagnosis box with signature, footer) and carries the
// print life cycle. A view never paints on screen; its two drawers (a loop window and a
// complex-wave window used off screen) paint into the printer's device context.
#pragma once

#include <VelmoraVcgEx/AnalysisVcg.h>
#include <VelmoraVcgEx/VelmoraVcgExExport.h>
#include <VelmoraVcgEx/WndComplexWave.h>
#include <VelmoraVcgEx/WndVcgLook.h>

#include <GdiTypes.h>
#include <platform/ui/DeviceContext.h>

#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

class CVecEcgSignal;
class QPrinter;

// What a page drawing knows about its job.
struct VcgPrintInfo {
    RECT m_rectDraw{0, 0, 0, 0};  // the page less its margins, device pixels
    bool m_bPreview = false;      // drawn for the preview rather than the paper
    bool m_bMonochrome = false;   // the printer prints in grey only
};

// The page set-up of one printer: the draw rectangle and the margins, lengths in 0.1 mm unless
// named otherwise.
struct VcgPageSetup {
    RECT drawRect{0, 0, 0, 0};  // device pixels
    int unprintable[4] = {};    // left, top, right, bottom: what the printer cannot print on
    int marginsMm[4] = {};      // in use, mm from the edge of the printable area
    int paperWidthMm = 0;
    int paperHeightMm = 0;
};
// What the page set-up reads of the printer.
struct VcgPrinterCaps {
    int dpiX = 0, dpiY = 0;
    int offsetX = 0, offsetY = 0;               // PHYSICALOFFSETX/Y, pixels
    int physicalWidth = 0, physicalHeight = 0;  // pixels
    int horzRes = 0, vertRes = 0;               // printable pixels
    int horzSize = 0, vertSize = 0;             // printable mm
};
VELMORAVCGEX_EXPORT VcgPrinterCaps ReadVcgPrinterCaps(const platform::ui::DeviceContext& dc);
// The paper less max(the configured margin, the printer's unprintable margin) on every side.
VELMORAVCGEX_EXPORT VcgPageSetup ComputeVcgPageSetup(const VcgPrinterCaps& caps, const int configuredMm[4]);

// x rounded to n decimals, halves away from zero on both sides of zero (so that -180 stays
// -180, which adding one half and truncating would make -179.99).
VELMORAVCGEX_EXPORT double VcgRoundHalfAway(double x, int n);
// The signed angle from the QRS to the T maximum vector, degrees in [-180, 180].
VELMORAVCGEX_EXPORT double VcgQrsTAngle(double tAngle, double qrsAngle);
// Samples in 10 ms at `msPerSample` (rounded); 0 without a sample interval.
VELMORAVCGEX_EXPORT int VcgTenMsStep(double msPerSample);
// Samples in 20 ms of a window of `samples` over `windowMs`; 0 for an empty window.
VELMORAVCGEX_EXPORT int VcgTwentyMsSamples(int samples, int windowMs);
// The unit literals of the report pages: Cyrillic while the language index is 2.
VELMORAVCGEX_EXPORT QString VcgMvUnit();
VELMORAVCGEX_EXPORT QString VcgMsUnit();
VELMORAVCGEX_EXPORT QString VcgBpmUnit();

class VELMORAVCGEX_EXPORT CViewCardiacVector {
public:
    CViewCardiacVector();
    virtual ~CViewCardiacVector();
    CViewCardiacVector(const CViewCardiacVector&) = delete;
    CViewCardiacVector& operator=(const CViewCardiacVector&) = delete;

    // The class name of the report kind ("CViewCardiacVector", "CViewTimeVector", ...).
    virtual const char* ClassName() const { return "CViewCardiacVector"; }

    // Binds the view and both drawers to `data` and computes the loop parameters; a null source
    // unbinds and keeps the numbers.
    virtual void SetData(CVecEcgSignal* data);
    CVecEcgSignal* GetData() const { return m_pData; }

    // The job's paper: the configured paper code and portrait; the composite page A4 landscape.
    virtual int PaperCode() const;
    virtual bool Landscape() const { return false; }
    // The print preparation: the next print job's paper, orientation and quality through
    // SetPrinterDefaults (the paper of the settings, portrait, 600 dpi; the composite page A4
    // landscape). The job's printer takes them (ApplyPrinterDefaults).
    void OnPreparePrinting();

    // The page body over the print information's draw rectangle.
    virtual void DrawPage(platform::ui::DeviceContext& dc, VcgPrintInfo& info);

    // The page frame. Each returns the height it used and leaves `rect` as it was.
    virtual void DrawBarCode(RECT rect, platform::ui::DeviceContext& dc, const QByteArray& text, SIZE& size);
    virtual int DrawTitle(platform::ui::DeviceContext& dc, const RECT& rect, SIZE barcode);
    virtual int DrawPatientInfo(platform::ui::DeviceContext& dc, const RECT& rect);
    virtual int DrawDiagnosis(platform::ui::DeviceContext& dc, RECT rect);
    virtual int DrawFooter(platform::ui::DeviceContext& dc, const RECT& rect);
    virtual void CreatePrintFont(platform::ui::DeviceContext& dc);
    virtual int DrawHeader(platform::ui::DeviceContext& dc, const RECT& rect);
    virtual void SetLoopLabels(CWndVcgLook& look);
    virtual void SetWaveLabels(CWndComplexWave& wave);

    // Reads the settings of this print ("SystemSet.ini" [System]), sets up the page on the device
    // and formats the parameter texts.
    void OnBeginPrinting(platform::ui::DeviceContext& dc, VcgPrintInfo& info);
    // Colours, print font, the page.
    void OnPrint(platform::ui::DeviceContext& dc, VcgPrintInfo& info);
    // One page as a print job draws it: OnBeginPrinting then OnPrint. False, nothing drawn, when
    // the view has no data.
    bool PrintPage(platform::ui::DeviceContext& dc, bool preview, bool monochrome);

    void FormatParameterTexts();
    void SetupPage(platform::ui::DeviceContext& dc, VcgPrintInfo& info);
    void SetPrintColors(platform::ui::DeviceContext& dc, const VcgPrintInfo* info);

    // The print frame's commands. Printing and the end of a preview start the 200 ms closing timer
    // (a second print restarts it); when it fires, `close` runs (the frame's own closing).
    void OnPrintCommand(const std::function<void()>& print);
    void OnEndPrintPreview();
    void SetCloseHandler(std::function<void()> close) { close_ = std::move(close); }
    bool CloseTimerActive() const { return closeTimer_.isActive(); }

    // Texts of the computed parameters (see FormatParameterTexts).
    QString m_strLoopDuration[3];
    QString m_strLoopDirection[3][3];
    QString m_strLoopAmplitude[3][3];
    QString m_strLoopAngle[3][3];
    QString m_strInitAmplitude[4][3];
    QString m_strInitAngle[4][3];
    QString m_strQuadrantArea[3][4];
    QString m_strTRatio[3];
    QString m_strQrsTAngle[3];
    QString m_strQrsEndAmplitude[3];
    QString m_strQrsEndAngle[3];
    platform::ui::LogFont m_printFont;
    bool m_bHasPrintFont = false;
    QString m_strFontFace = QStringLiteral("Times New Roman");
    int m_nPaperWidth = 0;
    int m_nPaperHeight = 0;
    int m_nMargins[4] = {};
    double m_dScaleX = 1.0;
    double m_dScaleY = 1.0;
    VcgVector m_maxVectors[3][3];   // [P, QRS, T][plane]
    VcgVector m_initVectors[4][3];  // [10..40 ms][plane]
    VcgVector m_beatMaxVector[3];
    int m_nRotation[4][3] = {};  // [P, QRS, T, whole beat][plane], non-zero clockwise
    double m_dQuadrantArea[3][4] = {};
    double m_dTRatio[3] = {};
    double m_dQrsTAngle[3] = {};
    VcgVector m_qrsEndVector[3];
    QString m_strDiagnosis;
    CWndVcgLook m_look;
    CWndComplexWave m_wave;
    int m_nUnprintable[4] = {};
    int m_nConfiguredMargins[4] = {10, 10, 10, 10};
    // Settings of the current print.
    QString m_strHospitalName;
    QString m_strSignature;

protected:
    // A point font of `tenths` of a point of the print font's face for the device.
    platform::ui::LogFont PointFont(const platform::ui::DeviceContext& dc, int tenths, int weight) const;
    // The drawers' label font: the print font with a height of `height` and weight 100.
    platform::ui::LogFont LabelFont(int height) const;
    // A device rectangle in micrometres of the page.
    RECT ToMicrometres(const RECT& r) const;
    // The header, footer and diagnosis box of a page over `page`; the body left between them, each
    // gap in millimetres (of the vertical scale).
    RECT DrawPageFrame(platform::ui::DeviceContext& dc, RECT page, double headerGapMm, double footerGapMm,
                       double diagnosisGapMm);
    // The wave drawer's print settings over `rectUm`: margins in mm, label font height, 10 mm/mV,
    // 2 mm wide 10 mm high pulses without ticks.
    void SetUpWaveDrawer(const RECT& marginMm, int labelHeight, const RECT& rectUm);
    // One loop plot over `rectUm` with its mask and gain; the range from `begin` to `end`, or the
    // whole beat for kWholeBeat, or as it stands for kKeepRange.
    static constexpr int kWholeBeat = -1;
    static constexpr int kKeepRange = -2;
    void DrawLoopPlot(platform::ui::DeviceContext& dc, const RECT& rectUm, uint8_t mask, int begin, int end,
                      double gain);

    CVecEcgSignal* m_pData = nullptr;

private:
    void DrawComplexWave(platform::ui::DeviceContext& dc, const RECT& column);
    void DrawPlane(platform::ui::DeviceContext& dc, const RECT& rect, int plane);
    // The plane's table of maximum vectors, rotation and initial QRS vectors, in the print font.
    void DrawPlaneTable(platform::ui::DeviceContext& dc, const RECT& box, int plane);

    QTimer closeTimer_;
    std::function<void()> close_;
};

// The report kinds of the VCG dialog's combo box, by item: 0 CViewCardiacVector (text 11077),
// 1 CViewTimeVector (11078), 2 CViewSingleVector (11079), 3 CViewCompositeVector (11080),
// 4 CViewReport (11081).
inline constexpr int kVcgReportKinds = 5;
// The view of combo item `item`; null for an item outside 0 .. 4.
VELMORAVCGEX_EXPORT std::unique_ptr<CViewCardiacVector> CreateVcgReportView(int item);
// The text id of combo item `item` (11077 + item); 0 outside 0 .. 4.
VELMORAVCGEX_EXPORT int VcgReportKindTextId(int item);
