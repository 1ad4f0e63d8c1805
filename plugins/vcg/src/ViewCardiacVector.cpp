// The report view base: record binding, loop parameters and their texts, page set-up, print
// colours and fonts, the print life cycle and the factory of the five report kinds.
#include <VelmoraVcgEx/ViewCardiacVector.h>

#include <VelmoraVcgEx/ReportViews.h>
#include <VelmoraVcgEx/VcgLanguage.h>
#include <VelmoraVcgEx/VecEcgSignal.h>

#include "VcgDrawing.h"

#include <PluginFrame/PluginTexts.h>

#include <algorithm>
#include <cmath>

using namespace platform::ui;

namespace {

// The closing timer's period after a job or a preview, ms.
constexpr int kViewCloseDelayMs = 200;

// Adds a half and cuts off, so 2.5 becomes 3. This rounds to the nearest only for values of zero
// or more; the margin differences passed in meet that because each margin is first raised to the
// unprintable one.
int ViewRound(double x)
{
    return static_cast<int>(x + 0.5);
}

}  // namespace

// Rounds to n decimals with halves going away from zero on both sides: with n = 0, 2.5 gives 3 and
// -2.5 gives -3.
double VcgRoundHalfAway(double x, int n)
{
    const double m = std::pow(10.0, n);
    return std::round(x * m) / m;
}

namespace {

// The index of one sample, kept inside the channels.
int ViewClampSample(const CVecEcgSignal* data, int index)
{
    // The inner max keeps the upper bound from falling below 0 when there are no samples;
    // std::clamp is undefined for crossed bounds.
    return std::clamp(index, 0, std::max(0, data->m_nSamples - 1));
}

}  // namespace

// Collects the raw device values, so that ComputeVcgPageSetup is plain arithmetic and needs no
// device context. The two sizes are in millimetres, the offsets, resolutions and physical measures
// in pixels.
VcgPrinterCaps ReadVcgPrinterCaps(const DeviceContext& dc)
{
    VcgPrinterCaps caps;
    caps.dpiX = dc.GetDeviceCaps(LOGPIXELSX);
    caps.dpiY = dc.GetDeviceCaps(LOGPIXELSY);
    caps.offsetX = dc.GetDeviceCaps(PHYSICALOFFSETX);
    caps.offsetY = dc.GetDeviceCaps(PHYSICALOFFSETY);
    caps.physicalWidth = dc.GetDeviceCaps(PHYSICALWIDTH);
    caps.physicalHeight = dc.GetDeviceCaps(PHYSICALHEIGHT);
    caps.horzRes = dc.GetDeviceCaps(HORZRES);
    caps.vertRes = dc.GetDeviceCaps(VERTRES);
    caps.horzSize = dc.GetDeviceCaps(HORZSIZE);
    caps.vertSize = dc.GetDeviceCaps(VERTSIZE);
    return caps;
}

VcgPageSetup ComputeVcgPageSetup(const VcgPrinterCaps& c, const int configuredMm[4])
{
    VcgPageSetup s;
    // Without a resolution the divisions below have no meaning, so the caller gets the default
    // set-up.
    if (c.dpiX <= 0 || c.dpiY <= 0) return s;
    // Lengths in 0.1 mm, as the printer's metric mapping gives them.
    int* u = s.unprintable;
    // An inch has 254 tenths of a millimetre: an offset of 100 pixels at 600 dpi gives 42, or 4.2
    // mm.
    u[0] = ViewRound(c.offsetX * 254.0 / c.dpiX);
    u[1] = ViewRound(c.offsetY * 254.0 / c.dpiY);
    // What remains of the sheet after the left strip and the printable width: 4961 pixels at 600
    // dpi are 2100 tenths, and 2100 - 42 - 2010 leaves 48 on the right.
    u[2] = ViewRound(c.physicalWidth * 254.0 / c.dpiX) - u[0] - 10 * c.horzSize;
    u[3] = ViewRound(c.physicalHeight * 254.0 / c.dpiY) - u[1] - 10 * c.vertSize;
    int margin[4];
    for (int k = 0; k < 4; ++k)
        margin[k] = std::max(10 * configuredMm[k], u[k]);
    // The printable area's edges moved in by what each margin exceeds the unprintable one.
    auto toX = [&](int tenths) { return ViewRound(tenths * c.dpiX / 254.0); };
    auto toY = [&](int tenths) { return ViewRound(tenths * c.dpiY / 254.0); };
    // Coordinates count from the printable area's corner, so only the excess is moved in. A 5 mm
    // margin over an unprintable 4.2 mm leaves 8 tenths, 19 pixels at 600 dpi.
    s.drawRect = RECT{toX(margin[0] - u[0]), toY(margin[1] - u[1]), c.horzRes - toX(margin[2] - u[2]),
                      c.vertRes - toY(margin[3] - u[3])};
    // These are the excesses too, not the configured margins, cut to whole millimetres: 8 tenths
    // give 0.
    for (int k = 0; k < 4; ++k)
        s.marginsMm[k] = (margin[k] - u[k]) / 10;
    s.paperWidthMm = c.horzSize;
    s.paperHeightMm = c.vertSize;
    return s;
}

// Brings the difference into -180 to 180 degrees. The magnitude is folded first and the sign put
// back last: T at 350 and QRS at 10 give 340, folded to -20; the other way round, -340 folds to
// -20 and the sign turns it into 20.
double VcgQrsTAngle(double tAngle, double qrsAngle)
{
    const double d = VcgRoundHalfAway(tAngle - qrsAngle, 2);
    const double sign = d < 0 ? -1.0 : 1.0;
    double a = std::fabs(d);
    while (a > 360)
        a -= 360;
    if (a > 180) a -= 360;
    return sign * a;
}

// Samples nearest to 10 ms: 2 ms per sample gives 5, 4 ms gives 3. Above 20 ms per sample the step
// is 0, and SetData then reads the QRS onset four times.
int VcgTenMsStep(double msPerSample)
{
    // Written as a negation so that NaN is turned away as well.
    if (!(msPerSample > 0)) return 0;
    return static_cast<int>(10.0 / msPerSample + 0.5);
}

// Cuts down to whole samples: 300 samples over 700 ms give 8. The product is formed in 64 bits so
// that it cannot overflow.
int VcgTwentyMsSamples(int samples, int windowMs)
{
    if (windowMs <= 0 || samples <= 0) return 0;
    return static_cast<int>(int64_t{samples} * 20 / windowMs);
}

// Language index 2 gets Cyrillic unit signs and any other index the Latin ones; the two functions
// below make the same choice.
QString VcgMvUnit()
{
    return CLanguage::GetInstance().GetLanguageIndex() == 2 ? QStringLiteral("мВ") : QStringLiteral("mV");
}
QString VcgMsUnit()
{
    return CLanguage::GetInstance().GetLanguageIndex() == 2 ? QStringLiteral("мс") : QStringLiteral("ms");
}
QString VcgBpmUnit()
{
    return CLanguage::GetInstance().GetLanguageIndex() == 2 ? QStringLiteral("уд/мин") : QStringLiteral("bpm");
}

CViewCardiacVector::CViewCardiacVector()
{
    // Print settings of the drawers: circles and dots every millimetre, small dots, and every grid
    // line of the complex waves drawn as a major one.
    m_look.m_dCircleStep = 1.0;
    m_look.m_dDotSpacing = 1.0;
    m_look.m_dDotRadius = 0.4;
    m_wave.m_nMajorEvery = 1;
    m_wave.m_bButtons = false;
    // One call of close_ for each start. Starting again while it runs begins the wait anew, so a
    // preview and a job close together do not close twice.
    closeTimer_.setSingleShot(true);
    QObject::connect(&closeTimer_, &QTimer::timeout, [this] {
        if (close_) close_();
    });
}

CViewCardiacVector::~CViewCardiacVector() = default;

int CViewCardiacVector::PaperCode() const
{
    return plugin::ReadSystemSettings(plugin::ProductFolder(GetProductFolderName())).paperCode;
}

void CViewCardiacVector::OnPreparePrinting()
{
    SetPrinterDefaults(static_cast<short>(PaperCode()), Landscape() ? 2 : 1, 600);
}

// Does the measuring once, when a record is bound, and keeps numbers; FormatParameterTexts turns
// them into texts for each job. The view goes on reading the record through the pointer, so the
// record must stay alive until another is set.
void CViewCardiacVector::SetData(CVecEcgSignal* data)
{
    m_pData = data;
    m_look.SetData(data);
    m_wave.SetData(data);
    // The drawers have already been given the null or empty record here. PrintPage makes the same
    // test, so results kept from an earlier record are not printed through it.
    if (!data || !data->HasSamples()) return;
    const CAnalysisVcg analysis(data);
    for (int loop = 0; loop < 3; ++loop) {
        // Ranges are half open, with e one past the last sample; that is why i to i + 1 below
        // means a single sample.
        const auto [b, e] = analysis.GetLoopRange(loop);
        analysis.GetMaxVectors(m_maxVectors[loop], b, e);
    }
    // The initial QRS vectors every 10 ms and the vector at the QRS offset, each sample kept
    // inside the channels.
    const int step = VcgTenMsStep(analysis.GetMsPerSample());
    const int qrsOn = data->m_nFiducials[kVcgQrsOnset];
    // The onset itself is left out: at 2 ms per sample and an onset of 100, the samples are 105,
    // 110, 115 and 120.
    for (int k = 0; k < 4; ++k) {
        const int i = ViewClampSample(data, qrsOn + (k + 1) * step);
        analysis.GetMaxVectors(m_initVectors[k], i, i + 1);
    }
    {
        const auto [b, e] = analysis.GetLoopRange(3);
        analysis.GetMaxVectors(m_beatMaxVector, b, e);
    }
    for (int plane = 0; plane < 3; ++plane) {
        for (int loop = 0; loop < 4; ++loop) {
            const auto [b, e] = analysis.GetLoopRange(loop);
            m_nRotation[loop][plane] = analysis.GetRotation(plane, b, e);
        }
        const auto [qb, qe] = analysis.GetLoopRange(1);
        analysis.GetQuadrantAreas(m_dQuadrantArea[plane], plane, qb, qe);
        const auto [tb, te] = analysis.GetLoopRange(2);
        m_dTRatio[plane] = analysis.GetAspectRatio(plane, tb, te);
        // T minus QRS, from the maximum vectors that the first loop has already filled in.
        m_dQrsTAngle[plane] = VcgQrsTAngle(m_maxVectors[2][plane].angle, m_maxVectors[1][plane].angle);
    }
    const int end = ViewClampSample(data, data->m_nFiducials[kVcgQrsOffset]);
    analysis.GetMaxVectors(m_qrsEndVector, end, end + 1);
    m_strDiagnosis = data->m_strConclusion;
}

// Runs at the start of each job, so the direction words follow the language in use then. It relies
// on the numbers from SetData and works out only the durations again.
void CViewCardiacVector::FormatParameterTexts()
{
    if (!m_pData) return;
    const CAnalysisVcg analysis(m_pData);
    const QString cw = LoadResString(11100), ccw = LoadResString(11101);
    for (int loop = 0; loop < 3; ++loop) {
        const auto [b, e] = analysis.GetLoopRange(loop);
        m_strLoopDuration[loop] = QString::number(analysis.GetDurationMs(b, e));
        for (int plane = 0; plane < 3; ++plane) {
            m_strLoopDirection[loop][plane] = m_nRotation[loop][plane] != 0 ? cw : ccw;
            m_strLoopAmplitude[loop][plane] = QString::asprintf(" %.2f", m_maxVectors[loop][plane].amplitude);
            m_strLoopAngle[loop][plane] = QString::asprintf(" %.0f", m_maxVectors[loop][plane].angle);
        }
    }
    for (int k = 0; k < 4; ++k) {
        for (int plane = 0; plane < 3; ++plane) {
            m_strInitAmplitude[k][plane] = QString::asprintf(" %.2f", m_initVectors[k][plane].amplitude);
            m_strInitAngle[k][plane] = QString::asprintf(" %.0f", m_initVectors[k][plane].angle);
        }
    }
    for (int plane = 0; plane < 3; ++plane) {
        for (int q = 0; q < 4; ++q) {
            // Two decimals by adding a half and cutting off, which suits values of zero or more:
            // 0.126 becomes 0.13. %g then drops trailing zeros, so 1.50 prints as 1.5.
            m_strQuadrantArea[plane][q] = QString::asprintf(
                "%g", static_cast<double>(static_cast<int>(m_dQuadrantArea[plane][q] * 100 + 0.5)) / 100);
        }
        m_strTRatio[plane] = QString::asprintf("%g", RoundTo(m_dTRatio[plane], 2));
        m_strQrsTAngle[plane] = QString::asprintf("%g", VcgRoundHalfAway(m_dQrsTAngle[plane], 0));
        m_strQrsEndAmplitude[plane] = QString::asprintf(" %g", RoundTo(m_qrsEndVector[plane].amplitude, 2));
        m_strQrsEndAngle[plane] = QString::asprintf(" %.0f", m_qrsEndVector[plane].angle);
    }
}

void CViewCardiacVector::SetupPage(DeviceContext& dc, VcgPrintInfo& info)
{
    const VcgPageSetup s = ComputeVcgPageSetup(ReadVcgPrinterCaps(dc), m_nConfiguredMargins);
    info.m_rectDraw = s.drawRect;
    std::copy(std::begin(s.unprintable), std::end(s.unprintable), m_nUnprintable);
    std::copy(std::begin(s.marginsMm), std::end(s.marginsMm), m_nMargins);
    m_nPaperWidth = s.paperWidthMm;
    m_nPaperHeight = s.paperHeightMm;
}

// Black is used only for a real monochrome print; a preview keeps its colours even then. A null
// info counts as a colour print with dotted circles.
void CViewCardiacVector::SetPrintColors(DeviceContext&, const VcgPrintInfo* info)
{
    if (info && info->m_bMonochrome && !info->m_bPreview) {
        const COLORREF black = RGB(0, 0, 0);
        m_look.m_crAxes = m_look.m_crMajorCircle = m_look.m_crMinorCircle = black;
        m_look.m_crQrs = m_look.m_crP = m_look.m_crT = m_look.m_crLoopLine = black;
        m_wave.m_crCal = m_wave.m_crGrid = m_wave.m_crWave = black;
    } else {
        // The drawers outlive a job, so colours blackened by an earlier one have to be set back.
        m_look.SetDefaultColors();
        m_wave.SetDefaultColors();
    }
    m_look.m_bDottedCircles = !(info && info->m_bPreview);
}

// Must run before OnPrint: it sets the drawing rectangle, the scale factors by which DrawPageFrame
// and ToMicrometres convert, and the texts. The settings are read again for each job.
void CViewCardiacVector::OnBeginPrinting(DeviceContext& dc, VcgPrintInfo& info)
{
    const plugin::SystemSettings settings = plugin::ReadSystemSettings(plugin::ProductFolder(GetProductFolderName()));
    m_strHospitalName = settings.hospitalName;
    m_strSignature = settings.signature;
    // The whole printable area; SetupPage then replaces it with the part inside the margins.
    info.m_rectDraw = RECT{0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES)};
    SetupPage(dc, info);
    m_dScaleX = VcgPixelsPerMm(dc, true);
    m_dScaleY = VcgPixelsPerMm(dc, false);
    FormatParameterTexts();
}

void CViewCardiacVector::OnPrint(DeviceContext& dc, VcgPrintInfo& info)
{
    SetPrintColors(dc, &info);
    CreatePrintFont(dc);
    const LogFont previous = dc.SelectFont(m_printFont);
    DrawPage(dc, info);
    // Gives the device context back with the font it came with.
    dc.SelectFont(previous);
}

// Runs a whole one-page job in the order the steps depend on. True means that the page was drawn,
// false that the device context was left untouched.
bool CViewCardiacVector::PrintPage(DeviceContext& dc, bool preview, bool monochrome)
{
    // Every page reads the record: a view without one prints nothing.
    if (!m_pData || !m_pData->HasSamples()) return false;
    VcgPrintInfo info;
    info.m_bPreview = preview;
    info.m_bMonochrome = monochrome;
    OnBeginPrinting(dc, info);
    OnPrint(dc, info);
    return true;
}

void CViewCardiacVector::OnPrintCommand(const std::function<void()>& print)
{
    // A close still pending from a preview must not fire while print is running; the wait starts
    // again afterwards.
    closeTimer_.stop();
    if (print) print();
    closeTimer_.start(kViewCloseDelayMs);
}

void CViewCardiacVector::OnEndPrintPreview()
{
    closeTimer_.start(kViewCloseDelayMs);
}

LogFont CViewCardiacVector::PointFont(const DeviceContext& dc, int tenths, int weight) const
{
    LogFont font = m_printFont;
    font.Face = m_strFontFace;
    // 720 tenths of a point make an inch: 99 at 600 dpi gives -82. The minus sign asks GDI for
    // character height rather than cell height.
    font.Height = -static_cast<int>(static_cast<int64_t>(dc.GetDeviceCaps(LOGPIXELSY)) * tenths / 720);
    font.Weight = weight;
    return font;
}

LogFont CViewCardiacVector::LabelFont(int height) const
{
    LogFont font = m_printFont;
    font.Face = m_strFontFace;
    font.Height = height;
    font.Weight = 100;
    return font;
}

// Divides by the scales from OnBeginPrinting, so it needs that call first: 240 pixels at 24 per
// millimetre become 10000.
RECT CViewCardiacVector::ToMicrometres(const RECT& r) const
{
    return RECT{static_cast<int>(r.left / m_dScaleX * 1000.0), static_cast<int>(r.top / m_dScaleY * 1000.0),
                static_cast<int>(r.right / m_dScaleX * 1000.0), static_cast<int>(r.bottom / m_dScaleY * 1000.0)};
}

// Each part takes its height off the rectangle before the next is drawn, so the diagnosis lands
// above the footer. A header of 120 pixels and a gap of 2 mm at 24 pixels per millimetre move the
// top by 168. The rest is returned for the page's content.
RECT CViewCardiacVector::DrawPageFrame(DeviceContext& dc, RECT r, double headerGapMm, double footerGapMm,
                                       double diagnosisGapMm)
{
    int h = DrawHeader(dc, r);
    r.top += static_cast<int>(headerGapMm * m_dScaleY + h);
    h = DrawFooter(dc, r);
    r.bottom -= static_cast<int>(footerGapMm * m_dScaleY + h);
    h = DrawDiagnosis(dc, r);
    r.bottom -= static_cast<int>(diagnosisGapMm * m_dScaleY + h);
    return r;
}

void CViewCardiacVector::SetUpWaveDrawer(const RECT& marginMm, int labelHeight, const RECT& rectUm)
{
    m_wave.m_rcMargin = marginMm;
    m_wave.SetLabelFont(LabelFont(labelHeight));
    m_wave.SetDrawRect(rectUm);
    m_wave.m_dGain = 10.0;
    m_wave.m_nCalStep = 2;
    m_wave.m_nCalHeight = 10;
    m_wave.m_nTickHalf = 0;
}

void CViewCardiacVector::DrawLoopPlot(DeviceContext& dc, const RECT& rectUm, uint8_t mask, int begin, int end,
                                      double gain)
{
    m_look.m_nLoopMask = mask;
    m_look.SetDrawRect(rectUm);
    m_look.SetAutoFit(true);
    // Two special values of begin stand for the whole beat and for the range already set; end is
    // ignored for both.
    if (begin == kWholeBeat) {
        m_look.ResetRange();
    } else if (begin != kKeepRange) {
        m_look.SetRangeBegin(begin);
        m_look.SetRangeEnd(end);
    }
    m_look.m_dGain = gain;
    // Comes after the settings because the labels are read back from the drawer, gain included.
    SetLoopLabels(m_look);
    m_look.Draw(dc);
}

void CViewCardiacVector::CreatePrintFont(DeviceContext& dc)
{
    m_printFont = PointFont(dc, 85, FW_DONTCARE);
    m_bHasPrintFont = true;
}

void CViewCardiacVector::SetLoopLabels(CWndVcgLook& look)
{
    look.SetCornerText(0, look.GetLoopName());
    look.SetCornerText(3, look.GetDotIntervalText() + QLatin1Char('\n') + look.GetGainText());
}

void CViewCardiacVector::SetWaveLabels(CWndComplexWave& wave)
{
    wave.SetCornerText(
        0, wave.GetSpeedText() + QLatin1Char('\n') + wave.GetGainText() + QLatin1Char('\n') + wave.GetRxText());
}

// The numbering must match the titles in VcgReportKindTextId. An unknown item gives a null
// pointer, which the caller has to check.
std::unique_ptr<CViewCardiacVector> CreateVcgReportView(int item)
{
    switch (item) {
    case 0: return std::make_unique<CViewCardiacVector>();
    case 1: return std::make_unique<CViewTimeVector>();
    case 2: return std::make_unique<CViewSingleVector>();
    case 3: return std::make_unique<CViewCompositeVector>();
    case 4: return std::make_unique<CViewReport>();
    default: return nullptr;
    }
}

// The titles are consecutive ids: item 4, the parameter report, gives 11081. The 0 for an unknown
// item is not a valid text id.
int VcgReportKindTextId(int item)
{
    return item >= 0 && item < kVcgReportKinds ? 11077 + item : 0;
}
