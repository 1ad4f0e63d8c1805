// The twelve-lead screen plot of the QT-dispersion dialog and its results panel.
#include <VelmoraQTd/QtdPlot.h>

#include <PluginFrame/HeartMarker.h>
#include <PluginFrame/PluginTexts.h>
#include <platform/ui/DeviceContext.h>

#include <algorithm>
#include <cmath>

using namespace platform::ui;

namespace qtddlg {

namespace {

constexpr COLORREF kQtdPlotGrid5 = RGB(157, 194, 239);
constexpr COLORREF kQtdPlotGrid1 = RGB(206, 225, 240);
constexpr COLORREF kQtdPlotTrace = RGB(0, 0, 200);
constexpr COLORREF kQtdPlotQt = RGB(0, 128, 0);
constexpr COLORREF kQtdPlotMark = RGB(0, 0, 117);
constexpr COLORREF kQtdPlotMarkerGrey = RGB(190, 190, 190);
constexpr COLORREF kQtdPlotMarkerRed = RGB(255, 0, 0);
constexpr COLORREF kQtdPlotRuler = RGB(255, 0, 128);
constexpr COLORREF kQtdPanelFill = RGB(240, 247, 255);
constexpr COLORREF kQtdPanelFrame = RGB(14, 109, 199);
constexpr COLORREF kQtdPanelTitle = RGB(204, 225, 254);

int QtdPlotFrames(const ECGRECORD& record) {
  return std::clamp(static_cast<int>(static_cast<int32_t>(record.frameCount)), 0, kEcgRecordMaxFrames);
}

LogFont QtdPlotFont(int points, int dpi, const QString& language, bool bold = false) {
  LogFont font;
  font.Height = QtdFontHeight(points, dpi, language);
  font.Weight = bold ? FW_BOLD : FW_NORMAL;
  font.Face = QStringLiteral("Arial");
  return font;
}

void QtdPlotLine(DeviceContext& dc, int x1, int y1, int x2, int y2) {
  dc.MoveTo(x1, y1);
  dc.LineTo(x2, y2);
}

}  // namespace

CQTdPlot::~CQTdPlot() = default;

std::vector<IndexLine> IndexLines(const QtdResults& r, const QString& rrLabel, const QString& language) {
  const QString unit = QtdUnit(language);
  auto ms = [&unit](int v) { return QString::number(v) + unit; };
  auto pc = [](int v) { return QString::number(v) + QLatin1Char('%'); };
  return {
      {rrLabel + QLatin1Char(':'), ms(r.rr)},
      {QStringLiteral("QTmax(%1):").arg(r.qtMaxLead), ms(r.qtMax)},
      {QStringLiteral("QTmin(%1):").arg(r.qtMinLead), ms(r.qtMin)},
      {QStringLiteral("QTd:"), ms(r.qtd)},
      {QStringLiteral("QTcmax(%1):").arg(r.qtMaxLead), ms(r.qtcMax)},
      {QStringLiteral("QTcmin(%1):").arg(r.qtMinLead), ms(r.qtcMin)},
      {QStringLiteral("QTcd:"), ms(r.qtcd)},
      {QStringLiteral("QTdr:"), pc(r.qtdr)},
      {QStringLiteral("AdQTd:"), ms(r.adQtd)},
      {QStringLiteral("SDQT:"), ms(r.sdQt)},
      {QStringLiteral("CQTd:"), pc(r.cQtd)},
      {QStringLiteral("SDQTc:"), ms(r.sdQtc)},
      {QStringLiteral("CQTcd:"), pc(r.cQtcd)},
  };
}

QtdPlotLayout CQTdPlot::DrawScreen(DeviceContext& dc, RECT client, const ECGRECORD& record, QtdView& view,
                                   const QString& language) const {
  QtdPlotLayout out;
  for (auto& cursor : view.zones) cursor.fill(CrossingZone{});
  const int px = view.px, py = view.py;
  const int w = client.right - client.left, h = client.bottom - client.top;
  const int rate = record.sampleRate;
  const int frames = QtdPlotFrames(record);
  const int dpi = dc.GetDeviceCaps(LOGPIXELSY);
  dc.FillSolidRect(client, RGB(255, 255, 255));
  if (px <= 0 || py <= 0 || w <= 0 || h <= 0) return out;

  // Grid: a dot at every millimetre, a line every 5 mm.
  for (int x = client.left; x < client.right; x += px) {
    for (int y = client.top; y < client.bottom; y += py) dc.SetPixel(x, y, kQtdPlotGrid1);
  }
  LogPen oldPen = dc.SelectPen(LogPen{PS_SOLID, 1, kQtdPlotGrid5});
  for (int x = client.left; x < client.right; x += 5 * px) QtdPlotLine(dc, x, client.top, x, client.bottom);
  for (int y = client.top; y < client.bottom; y += 5 * py) QtdPlotLine(dc, client.left, y, client.right, y);

  const int row = static_cast<int>((h - 20) / 12.5);
  out.rowHeight = row;
  out.baseline1 = client.top + 20 + row;
  const int oldMode = dc.SetBkMode(TRANSPARENT);

  // Calibration pulse (1 mV) and lead name of each lead.
  dc.SelectPen(LogPen{PS_SOLID, 1, RGB(0, 0, 0)});
  LogFont oldFont = dc.SelectFont(QtdPlotFont(11, dpi, language));
  dc.SetTextColor(RGB(0, 0, 0));
  for (int k = 0; k < kEcgRecordLeads; ++k) {
    const int base = client.top + 20 + (k + 1) * row;
    const int up = base - view.gain * py;
    const POINT pulse[] = {{client.left, base}, {client.left + px, base},     {client.left + px, up},
                           {client.left + 4 * px, up}, {client.left + 4 * px, base}, {client.left + 5 * px, base}};
    dc.Polyline(pulse, 6);
    RECT name{client.left + 4 * px, up, client.left + 11 * px, base};
    dc.DrawText(QtdLeadNames()[static_cast<std::size_t>(k)], name, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }

  // Speed and gain caption.
  const bool russian = plugin::IsRussian(language);
  dc.SelectFont(QtdPlotFont(12, dpi, language));
  dc.SetTextColor(RGB(0, 0, 255));
  const QString caption = SpeedGainCaption(view.gain, view.speed, language);
  RECT captionBox{client.left, client.top + 10 * py, client.right - 8 * px, client.top + 20 * py};
  dc.DrawText(caption, captionBox, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);

  if (rate <= 0 || frames == 0 || view.speed <= 0) {
    dc.SelectFont(oldFont);
    dc.SelectPen(oldPen);
    dc.SetBkMode(oldMode);
    return out;
  }

  const double pps = px / (rate / static_cast<double>(view.speed));
  const int s0 = view.scrollPos * view.scrollUnit;
  const int o = client.left + 5 * px;
  const int n = std::min(frames, std::max(0, static_cast<int>((w - 5 * px) / pps)));
  view.shownSamples = n;
  out.origin = o;
  out.firstSample = s0;
  out.shown = n;
  out.perSample = pps;
  const bool marks = QtMarksAllowed(frames, rate, view.rCount, view.onsetCount, view.endCount);
  out.marks = marks;
  const double z = record.countsPerMillivolt > 0
                       ? static_cast<double>(py) * view.gain / record.countsPerMillivolt
                       : 0.0;

  // The twelve traces, the QT stretch in green; the crossing zones of the live cursors.
  for (int k = 0; k < kEcgRecordLeads; ++k) {
    const int base = client.top + 20 + (k + 1) * row;
    const std::size_t lead = static_cast<std::size_t>(k);
    bool inQt = false;
    dc.SelectPen(LogPen{PS_SOLID, 1, kQtdPlotTrace});
    bool started = false;
    for (int i = 0; i < n; ++i) {
      const int f = s0 + i;
      if (f < 0 || f >= frames) break;
      const int x = o + static_cast<int>(i * pps);
      const int y = base - static_cast<int>(LeadValue(record.samples[f], k) * z);
      const bool qt = marks && f >= view.onset && f <= view.end[lead];
      if (qt != inQt) {
        dc.SelectPen(LogPen{PS_SOLID, qt ? 2 : 1, qt ? kQtdPlotQt : kQtdPlotTrace});
        inQt = qt;
      }
      if (!started) {
        dc.MoveTo(x, y);
        started = true;
      } else {
        dc.LineTo(x, y);
      }
      if (marks) {
        if (f == view.liveOnset) view.zones[0][lead] = CrossingZone{true, y - 10, y + 10};
        if (f == view.liveEnd[lead]) view.zones[lead + 1][lead] = CrossingZone{true, y - 10, y + 10};
      }
    }
  }

  // Beat markers with heart rate and RR above each beat but the first and the last.
  dc.SelectFont(QtdPlotFont(10, dpi, language));
  dc.SetTextColor(RGB(0, 0, 0));
  const LogBrush oldBrush = dc.SelectBrush(LogBrush{BS_SOLID, kQtdPlotMarkerGrey});
  dc.SelectPen(LogPen{PS_SOLID, 1, kQtdPlotMarkerGrey});
  for (int j = 1; j + 1 < view.rCount; ++j) {
    const int r = view.r[static_cast<std::size_t>(j)];
    if (r < s0 || r >= s0 + n) continue;
    const int x = client.left + static_cast<int>(static_cast<double>(r - s0) * view.speed * px / rate);
    const bool selected = view.selectedBeat == j;
    dc.SelectBrush(LogBrush{BS_SOLID, selected ? kQtdPlotMarkerRed : kQtdPlotMarkerGrey});
    plugin::DrawHeartMarker(dc, x + 22, client.top + 24);
    const int rr = (r - view.r[static_cast<std::size_t>(j - 1)]) * 1000 / rate;
    if (rr > 0) dc.TextOut(x - 5, client.top + 9, QString::number(60000 / rr));
    dc.TextOut(x - 10, client.top + 29, QString::number(rr));
  }
  dc.SelectBrush(oldBrush);

  // Time ruler along the bottom: a short tick every 0.1 s, a long one with the seconds at every
  // whole second of the recording.
  dc.SelectPen(LogPen{PS_SOLID, 1, kQtdPlotRuler});
  dc.SelectFont(QtdPlotFont(11, dpi, language, true));
  dc.SetTextColor(kQtdPlotRuler);
  const int t10 = static_cast<int>(px * view.speed / 10);
  const int rulerEnd = o + static_cast<int>(n * px * view.speed / rate);
  if (t10 > 0) {
    for (int x = o; x <= rulerEnd; x += t10) {
      QtdPlotLine(dc, x, client.bottom - 1, x, client.bottom - 11);
      out.ruler.push_back(RulerTick{x, false, {}});
    }
  }
  for (int second = (s0 + rate - 1) / rate; second * rate <= s0 + n; ++second) {
    const int x = o + static_cast<int>(pps * (second * rate - s0));
    if (x > rulerEnd) break;
    QtdPlotLine(dc, x, client.bottom - 1, x, client.bottom - 21);
    const QString label = QString::number(second) + (russian ? QStringLiteral("с") : QStringLiteral("s"));
    RECT box{x + 2, client.bottom - 30, x + 52, client.bottom};
    dc.DrawText(label, box, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    out.ruler.push_back(RulerTick{x, true, label});
  }

  // QT marks over the crossing zones of the live cursors.
  if (marks) {
    dc.SelectPen(LogPen{PS_SOLID, 2, kQtdPlotMark});
    for (int k = 0; k < kEcgRecordLeads; ++k) {
      const std::size_t lead = static_cast<std::size_t>(k);
      const int xs[] = {o + static_cast<int>(pps * (view.liveOnset - s0)), o + static_cast<int>(pps * (view.liveEnd[lead] - s0))};
      const CrossingZone zs[] = {view.zones[0][lead], view.zones[lead + 1][lead]};
      for (int m = 0; m < 2; ++m) {
        if (zs[m].set) QtdPlotLine(dc, xs[m], zs[m].top, xs[m], zs[m].bottom);
      }
    }
  }
  dc.SelectFont(oldFont);
  dc.SelectPen(oldPen);
  dc.SetBkMode(oldMode);
  return out;
}

void CQTdPlot::DrawPanel(DeviceContext& dc, RECT r, const QtdResults& results, const QString& heading,
                         const QString& rrLabel, const QString& language) const {
  const int h = (r.bottom - r.top) / 32;
  const int dpi = dc.GetDeviceCaps(LOGPIXELSY);
  const int oldMode = dc.SetBkMode(TRANSPARENT);
  dc.FillSolidRect(r, kQtdPanelFill);
  dc.FrameRect(r, kQtdPanelFrame);
  const RECT band{r.left, r.top, r.right, r.top + static_cast<int>(1.5 * h)};
  dc.FillSolidRect(band, kQtdPanelTitle);
  dc.FrameRect(band, kQtdPanelFrame);
  dc.SetTextColor(RGB(0, 0, 0));
  const LogFont oldFont = dc.SelectFont(QtdPlotFont(15, dpi, language));
  RECT title = band;
  dc.DrawText(heading, title, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  dc.SelectFont(QtdPlotFont(10, dpi, language));
  int y = band.bottom;
  for (const IndexLine& line : IndexLines(results, rrLabel, language)) {
    RECT box{r.left + 13, y, r.right, y + h};
    dc.DrawText(line.label + line.value, box, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    y += h;
  }
  dc.SelectFont(oldFont);
  dc.SetBkMode(oldMode);
}

}  // namespace qtddlg
