// The case wave panel: binding, the layout table, the double-buffered drawing and the measuring
// helpers.
#include <WorkstationReview/EcgWavePanel.h>

#include <WorkstationCases/AnalysisLibs.h>
#include <WorkstationCases/CaseTexts.h>
#include <WorkstationConfig/SystemSet.h>
#include <WorkstationControls/ClassicControls.h>
#include <WorkstationDrawing/Fonts.h>
#include <WorkstationDrawing/GdiPlusLib.h>
#include <WorkstationTexts/LangText.h>
#include <platform/Text.h>
#include <platform/ui/DeviceContext.h>

#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

namespace workstation {
namespace {

// Draws an ECG record into an off-screen picture that a host widget copies when it paints, and
// finds the cell, divider or sample under a point of it. Binding a record takes over settings,
// lead names and beats without drawing. Redraw then measures the host, lays out the cells and
// composes grid, traces, ruler and dividers; hit tests, cell shifts and the measuring box rely on
// the cells and sizes it leaves behind. A changed speed, gain or mode therefore needs a redraw
// before these answer correctly. The record is either borrowed or the panel's own copy.
constexpr COLORREF kPageBackground = 0xFFFFFF;
constexpr int kMaxBeats = 100;

// The setting is returned unchecked, and types without one give 0; CheckLayoutCode brings the
// value into the range of the type.
int ConfiguredLayout(int checkItem)
{
    const CSystemSet& set = CSystemSet::GetInstance();
    switch (checkItem) {
    case 0: return set.ECGDisp_ECG12;
    case 1: return set.ECGDisp_ECG15;
    case 2: return set.ECGDisp_ECG12P3;
    case 3: return set.ECGDisp_ECG16;
    case 4: return set.ECGDisp_ECG18;
    default: return 0;
    }
}

// A catalogue line as the page shows it: the catalogue keeps each statement after its code
// ("8110  Sinus rhythm", a summary as "==1014 ** Abnormal ECG **"); the reader gets the statement
// alone, in the language the catalogue was asked for, with its lead list.
std::u16string WithoutStatementCode(std::u16string_view line)
{
    // Traced on "==1014 ** Abnormal ECG **": the equals signs, the digits and the blanks are
    // passed in turn, which leaves "** Abnormal ECG **".
    size_t at = 0;
    while (at < line.size() && line[at] == u'=') ++at;
    const size_t digits = at;
    while (at < line.size() && line[at] >= u'0' && line[at] <= u'9') ++at;
    // Digits count as a code only when a blank follows, so "2:1 block" comes back unchanged.
    if (at == digits || at == line.size() || line[at] != u' ') return std::u16string(line);  // no code in front
    while (at < line.size() && line[at] == u' ') ++at;
    std::u16string_view text = line.substr(at);
    // The summary's emphasis marks go with its code.
    if (text.size() > 4 && text.substr(0, 2) == u"**") {
        const size_t close = text.rfind(u"**");
        // The search from the end can meet the opening marks themselves; that is no closing pair,
        // and close - 2 would wrap around for it.
        if (close >= 2) {
            std::u16string_view inner = text.substr(2, close - 2);
            const std::u16string_view rest = text.substr(close + 2);
            while (!inner.empty() && inner.front() == u' ') inner.remove_prefix(1);
            while (!inner.empty() && inner.back() == u' ') inner.remove_suffix(1);
            // What follows the closing marks is kept: "** Abnormal ECG ** V1 V2" becomes "Abnormal
            // ECG V1 V2".
            return std::u16string(inner) + std::u16string(rest);
        }
    }
    return std::u16string(text);
}

std::u16string WithoutStatementCodes(const std::u16string& text)
{
    std::u16string out;
    size_t start = 0;
    // The equals sign lets a text that ends in a line break run once more on an empty rest, so the
    // break is kept: "1 A\r\n" becomes "A\r\n".
    while (start <= text.size()) {
        const size_t end = text.find(u"\r\n", start);
        const size_t stop = end == std::u16string::npos ? text.size() : end;
        out += WithoutStatementCode(std::u16string_view(text).substr(start, stop - start));
        if (end == std::u16string::npos) break;
        out += u"\r\n";
        start = end + 2;
    }
    return out;
}

// Points into the shared settings, so nothing is to be freed. PaintLeadWaves reads exactly three
// entries from it.
const int* RhythmLeads(int checkItem)
{
    const CSystemSet& set = CSystemSet::GetInstance();
    switch (checkItem) {
    case 1: return set.Rhythm15;
    case 2: return set.Rhythm12P3;
    case 3: return set.Rhythm16;
    case 4: return set.Rhythm18;
    default: return set.Rhythm12;
    }
}

// Leads held by the record's sample buffers: the signal library's count of the lead set, else the
// count of the examination type.
int RecordLeadCount(const CItCaseRecord& record)
{
    // This count is used to size copies and to index the sample buffers, so it must not exceed the
    // leads really held.
    if (record.Codec != nullptr) return record.Codec->LeadCountOfLeadSet(record.Wave.LeadSet);
    switch (record.Check.CheckItem) {
    case 1:
    case 2: return 15;
    case 3: return 16;
    case 4: return 18;
    case 11: return 3;
    default: return 12;
    }
}

// The panel's traces: 0.2 mm black lines, labels at 10.5 points in the configured family.
SWaveStyle TraceStyle(float speed, float gain)
{
    SWaveStyle style{};
    style.Speed = speed;
    style.Gain = gain;
    style.LineWidth = 2;
    style.TraceColour = 0x000000;
    GetFontDescription(style.LabelFont, 2);
    return style;
}

RECT ToRect(int left, int top, int right, int bottom) { return RECT{left, top, right, bottom}; }

}  // namespace

// Each examination type has its own block of layout codes, and a setting outside the block falls
// back to its lowest code: for type 3, 34 stays 34 while 5 becomes 32. Type 11 has the single code
// 80, and an unlisted type keeps the configured value.
int CheckLayoutCode(int checkItem, int configured)
{
    auto keep = [configured](int low, int high) { return configured >= low && configured <= high ? configured : low; };
    switch (checkItem) {
    case 0: return keep(0, 5);
    case 1:
    case 2: return keep(16, 20);
    case 3: return keep(32, 36);
    case 4: return keep(64, 68);
    case 11: return 80;
    default: return configured;
    }
}

// Repeats the distance from b1 to b2, or from b1 to a dragged end, as often as it fits into the
// visible samples. With b1 100, b2 300 and 1000 visible, the interval is 200 and the result 100,
// 300, 500, 700, 900; an end of 500 gives 100 and 500. An end that is not beyond b2 is reset to 0
// in the caller's variable, which returns to the beat distance.
std::vector<int32_t> DividerPositions(int32_t b1, int32_t b2, int32_t& end, int32_t visible)
{
    if (end <= b2) end = 0;
    const int64_t interval = int64_t(end != 0 ? end : b2) - b1;
    std::vector<int32_t> positions;
    // Beats in the wrong order or at the same place give no dividers, and the division below never
    // meets a zero interval.
    if (interval <= 0 || visible <= 0) return positions;
    const int64_t count = visible / interval;
    positions.reserve(size_t(count));
    for (int64_t i = 0; i < count; ++i) positions.push_back(int32_t(b1 + i * interval));
    return positions;
}

// Converts a pixel box into time, voltage and rate. For 100 x 40 pixels at 4 pixels per mm, speed
// 25, gain 10 and 500 samples per second: 100 / 4 / 25 * 500 is 500 samples, so 1000 ms, 1.0 mV,
// 25 mm by 10 mm and a rate of 60. On false the output is left untouched.
bool MeasureBoxValues(int width, int height, float pixelsPerMm, float speed, float gain, int sampleRate,
                      int samplesPerLead, SMeasureValues& values)
{
    if (sampleRate <= 0 || speed <= 0 || pixelsPerMm <= 0 || gain <= 0) return false;
    // Samples across the box: width in mm / speed x rate, no margin, at most the lead's length.
    const double samples = double(width) / pixelsPerMm / speed * sampleRate;
    const int count = std::min(int(samples), std::max(samplesPerLead, 0));
    // Multiplied in 64 bits, because the sample count times 1000 can exceed an int.
    const int ms = int(int64_t(count) * 1000 / sampleRate);
    // A box too narrow for one millisecond has no rate, and the division of 60000 below needs a
    // non-zero value.
    if (ms <= 0) return false;
    values.Ms = ms;
    values.Mv = double(height) / pixelsPerMm / gain;
    values.Millimetres = long(int(speed)) * ms / 1000;
    values.MvTimesGain = long(double(int(gain)) * values.Mv);
    values.Rate = 60000 / ms;
    return true;
}

CEcgWavePanel::CEcgWavePanel(QWidget* host, const std::filesystem::path& path)
{
    // The host comes before the record, since BindRecord makes the scroll bar only when there is a
    // host.
    BindHost(host);
    // An empty path or a failed load binds nothing, and the drawing methods then return without
    // doing anything.
    if (!path.empty() && own_.LoadFile(path) == kCaseOk) BindRecord(&own_);
}

CEcgWavePanel::CEcgWavePanel(QWidget* host, const CItCaseRecord& record)
{
    BindHost(host);
    // Frees the buffers own_ may hold before the assignments below overwrite their pointers.
    own_.FreeBuffers();
    own_.FilePath = record.FilePath;
    own_.Header = record.Header;
    own_.Check = record.Check;
    own_.Patient = record.Patient;
    // Copies the caller's buffer pointers along with the values. They must all be replaced below,
    // or two records would refer to the same memory.
    own_.Wave = record.Wave;
    own_.Results = record.Results;
    own_.Result = record.Result;
    own_.AnnotationSeen = record.AnnotationSeen;
    own_.NumericCount = record.NumericCount;
    std::copy(std::begin(record.ChestLeadCodes), std::end(record.ChestLeadCodes), std::begin(own_.ChestLeadCodes));
    own_.BeatList = record.BeatList;
    // Fresh buffers: the blocks above still point at the caller's.
    const size_t leads = size_t(std::max(0, RecordLeadCount(record)));
    auto copySamples = [leads](int16_t*& target, const int16_t* source, int64_t perLead) {
        target = nullptr;
        if (source == nullptr || perLead <= 0 || leads == 0) return;
        // The buffer holds the leads one after another: 12 leads of 5000 samples make 60000
        // values.
        const size_t count = leads * size_t(perLead);
        AllocSampleBuffer(&target, uint32_t(count));
        std::copy_n(source, count, target);
    };
    copySamples(own_.Wave.Samples, record.Wave.Samples, record.Wave.SampleCount);
    copySamples(own_.Wave.Templates, record.Wave.Templates, int64_t(record.Wave.TemplateCount));
    auto copyText = [](char16_t*& target, const char16_t* source, int32_t length, int32_t capacity) {
        target = nullptr;
        if (source == nullptr) return;
        // Allocated at full capacity and zero-filled, so a shorter text is terminated and a longer
        // one can be written later. The copy stops at capacity - 1 to keep the last zero.
        target = new char16_t[size_t(capacity)]();
        std::copy_n(source, std::clamp(length, 0, capacity - 1), target);
    };
    copyText(own_.Result.Diagnosis, record.Result.Diagnosis, record.Result.DiagnosisLength, kEcgDiagnosisCapacity);
    copyText(own_.Result.Feature, record.Result.Feature, record.Result.FeatureLength, kEcgFeatureCapacity);
    // Made even when the source has none, because Analyse fills the beat parameters only if the
    // array exists. A source array must hold the full capacity, as all of it is copied.
    own_.Result.BeatParams = new EVERYBEATPAR[kEcgBeatParamCapacity]();
    if (record.Result.BeatParams != nullptr)
        std::copy_n(record.Result.BeatParams, kEcgBeatParamCapacity, own_.Result.BeatParams);
    BindRecord(&own_);
}

// The bar's handler captures this panel and has no context object to end it, so the bar must not
// outlive the panel.
CEcgWavePanel::~CEcgWavePanel() { delete scrollBar_.data(); }

void CEcgWavePanel::BindHost(QWidget* host) { host_ = host; }

// Borrows the record, which must stay alive while it is bound. Mode, dividers and cells go back to
// their starting values so that nothing carries over from the previous record. Nothing is drawn;
// the caller redraws.
void CEcgWavePanel::BindRecord(CItCaseRecord* record)
{
    record_ = record;
    cellNames_.clear();
    if (record_ == nullptr) return;
    const CSystemSet& set = CSystemSet::GetInstance();
    Speed = set.ECGDisp_Speed;
    Gain = set.ECGDisp_SenMark;
    const int item = record_->Check.CheckItem;
    PaceValues[0] = set.ECGDisp_PaceUnknow;
    PaceValues[1] = set.PaceDisplay;
    PaceValues[2] = set.ECGDisp_PaceAnalyse;
    LimbLeadOrder = item == 0 ? set.ECGDisp_LeadMode : 0;
    TakeRecordValues();
    Cells = {};
    Snapshot = {};
    // Made once and kept when another record is bound, so the handler is connected only once.
    if (!scrollBar_ && host_ != nullptr) {
        scrollBar_ = new CQorScrollBar(Qt::Horizontal, host_);
        scrollBar_->setObjectName(QString::number(kWavePanelScrollBarId));
        scrollBar_->setFocusPolicy(Qt::TabFocus);
        scrollBar_->show();
        QObject::connect(scrollBar_.data(), &QScrollBar::valueChanged, [this](int) { Redraw(); });
    }
    DisplayMode = kWaveModeLayout;
    SingleLead = 0;
    OverlayLead = -1;
    ExtraLeadCount = 0;
    DividerOn = 0;
    Dividers.clear();
    // Zero means that the dividers follow the distance between the beats.
    DividerEnd = 0;
}

// Reads names, beats and the configured layout code again after the record or the settings
// changed. Speed, gain and display mode stay as they are, and no redraw happens here.
void CEcgWavePanel::Reprepare()
{
    if (record_ != nullptr) TakeRecordValues();
}

// Layout code, chest-lead names and beats of the bound record.
void CEcgWavePanel::TakeRecordValues()
{
    const int item = record_->Check.CheckItem;
    PreviousChestNames = ChestNames;
    ChestNames.clear();
    if (item == 0 || item == 1) {
        // Channels 6..11 by the record's chest-lead codes; 0 keeps the channel's own name.
        for (int i = 0; i < 6; ++i) {
            const int code = record_->ChestLeadCodes[i];
            ChestNames.push_back(platform::Utf8ToUtf16(GetLeadName(code != 0 ? code : 6 + i)));
        }
        // Type 1 adds three names to the six, which PaintLeadWaves writes to cells 6 to 14. For
        // types other than 0 and 1 the list stays empty and the cells keep the names the layout
        // gave them.
        if (item == 1)
            for (int i = 0; i < 3; ++i)
                ChestNames.push_back(platform::Utf8ToUtf16(GetLeadName(ExtraLeadOf(record_->Wave.ExtraLeads, i))));
    }
    Beats.clear();
    const auto& positions = record_->Result.Measurements.QrsPositions;
    // A zero position ends the list. Analyse goes by the detected count instead.
    for (int i = 0; i < kMaxBeats && i < int(std::size(positions)) && positions[i] != 0; ++i)
        Beats.push_back(positions[i]);
    LayoutCode = CheckLayoutCode(item, ConfiguredLayout(item));
}

int CEcgWavePanel::ScrollPosition() const { return scrollBar_ ? scrollBar_->value() : 0; }

// The stored right and bottom edges are exclusive while QRect takes an inclusive corner, hence the
// minus one: edges 0 and 800 give a width of 800.
QRect CEcgWavePanel::WaveRect() const { return QRect(QPoint(waveLeft_, waveTop_), QPoint(waveRight_ - 1, waveBottom_ - 1)); }

// Length in samples of one time window, read from the first cell, so it is meaningful only after a
// layout was drawn.
int CEcgWavePanel::WindowLength() const
{
    const SLeadCell& first = Cells[0];
    if (LayoutCode == 0 || LayoutCode == 35 || LayoutCode == 67) return first.Last - first.First;
    return first.SampleCount;
}

int CEcgWavePanel::VisibleSamples() const
{
    if (record_ == nullptr) return 0;
    // The one-pixel image only provides a surface to convert units with; nothing is drawn on it.
    CGraphicsPtr graphics(QImage(1, 1, QImage::Format_RGB32), nullptr);
    if (!graphics) return 0;
    const int fit = graphics->PixelToValue(float(waveRight_ - waveLeft_), record_->Wave.SampleRate, Speed, 1);
    return std::max(0, std::min(fit, record_->Wave.SampleCount));
}

void CEcgWavePanel::DrawGridOn(QImage& surface, int squareSize) const
{
    platform::ui::DeviceContext dc(&surface);
    PaintGrid(dc, ToRect(0, 0, surface.width(), surface.height()), squareSize);
}

void CEcgWavePanel::PaintGrid(platform::ui::DeviceContext& dc, RECT rect, int squareSize) const
{
    CGraphicsPtr graphics(&dc);
    if (graphics) graphics.DrawGrid(rect, 2, 0xF0F0F0, 0, 1, 2, 0x58B0F8, squareSize);
}

// Makes the whole picture anew from the host's present size. The order matters: the background
// needs the size, while ruler and dividers read the cells that the trace drawing fills in. Returns
// 0 only without a record.
int CEcgWavePanel::Redraw()
{
    if (record_ == nullptr) return 0;
    // Without a host the area is empty, and the size below becomes 1 x 1 pixel.
    const QRect client = host_ != nullptr ? host_->rect() : QRect();
    waveLeft_ = client.left();
    waveTop_ = client.top();
    waveRight_ = client.left() + client.width();
    waveBottom_ = client.top() + client.height();
    if (scrollBar_) {
        if (ScrollBarOn != 0) {
            scrollBar_->setGeometry(0, waveBottom_ - kWavePanelScrollBarHeight, waveRight_, kWavePanelScrollBarHeight);
            // The bar takes its strip from the bottom of the wave area, so the size must be worked
            // out after this.
            waveBottom_ -= kWavePanelScrollBarHeight;
            scrollBar_->show();
        } else {
            scrollBar_->hide();
        }
    }
    const QSize size(std::max(1, waveRight_ - waveLeft_), std::max(1, waveBottom_ - waveTop_));
    if (DisplayMode == kWaveModeSingle || DisplayMode == kWaveModeOverlay) {
        PaintSingle(DisplayMode == kWaveModeOverlay);
        // These modes leave the cells, the layout word and the composed picture of the last layout
        // untouched.
        return 1;
    }
    // The background depends only on its size and the grid settings: drawn again when they change.
    const int backgroundKey = GridOn != 0 ? GridStyle : 0;
    if (background_.size() != size || backgroundKey_ != backgroundKey) {
        background_ = QImage(size, QImage::Format_RGB32);
        background_.fill(QColor(0xFF, 0xFF, 0xFF));
        if (GridOn != 0) {
            DrawGridOn(background_, GridStyle);
        } else {
            background_.fill(QColor(kPageBackground & 0xFF, (kPageBackground >> 8) & 0xFF, kPageBackground >> 16));
        }
        backgroundKey_ = backgroundKey;
    }
    // Drawn on a copy, so the cached background stays free of traces and RedrawShifted can use it
    // again.
    composite_ = background_.copy();
    const RECT wave = ToRect(0, 0, size.width(), size.height());
    {
        platform::ui::DeviceContext dc(&composite_);
        LayoutWordValue = PaintLeadWaves(dc, wave, LayoutCode, ScrollPosition(), Cells);
    }
    // Keeps the cells as laid out; ShiftCell measures its limits against them, however far a cell
    // has been moved since.
    Snapshot = Cells;
    {
        platform::ui::DeviceContext dc(&composite_);
        CGraphicsPtr graphics(&dc);
        DrawRuler(graphics, wave, ScrollPosition(), WindowLength(), Speed, record_->Wave.SampleRate);
    }
    DrawDividers(composite_);
    if (overlay_.size() != size) overlay_ = QImage(size, QImage::Format_RGB32);
    Show(composite_);
    return 1;
}

// Lays the cells out, corrects their names, lays them out again if rows collide, and then draws
// each trace inside its own band. The surface and the cell array come from the caller, so the
// panel's own cells change only when they are passed in. The returned word packs the counts that
// LayoutColumns, LayoutRows, LayoutCells and LayoutRhythm read.
uint32_t CEcgWavePanel::PaintLeadWaves(platform::ui::DeviceContext& dc, RECT wave, int layoutCode, int firstSample,
                                       std::array<SLeadCell, kMaxLeadCells>& cells, bool combinedInLayout) const
{
    if (record_ == nullptr) return 0;
    const int* rhythm = RhythmLeads(record_->Check.CheckItem);
    CGraphicsPtr graphics(&dc);
    const auto layOut = [&](int evenRows) {
        cells = {};
        uint32_t drawn = DrawLeadWave(graphics, Speed, cells.data(), record_->Wave, Gain, layoutCode, wave,
                                      LimbLeadOrder, std::span<const int>(rhythm, 3), evenRows);
        for (size_t i = 0; i < ChestNames.size() && 6 + i < cells.size(); ++i) {
            std::fill(std::begin(cells[6 + i].Name), std::end(cells[6 + i].Name), u'\0');
            // At most 31 characters, so the cleared last one still ends the name.
            std::copy_n(ChestNames[i].data(), std::min<size_t>(ChestNames[i].size(), 31), cells[6 + i].Name);
        }
        // A combined block lays its rows out anew: its layout word counts the traces drawn.
        if (ExtraLeadCount > 0 && !combinedInLayout)
            drawn = DrawLeadWaveEx(graphics, Speed, cells.data(), record_->Wave, Gain, layoutCode, wave, LimbLeadOrder,
                                   std::span<const int>(rhythm, 3), evenRows, ExtraLeadCount);
        // A combined block names its cells itself: the layout's names are those of a plain record.
        for (size_t i = 0; i < cellNames_.size() && i < cells.size(); ++i)
            std::copy(cellNames_[i].begin(), cellNames_[i].end(), cells[i].Name);
        // Its rhythm strips too, each by the lead of the block it shows.
        if (!cellNames_.empty() && record_->Wave.Samples != nullptr && record_->Wave.SampleCount > 0) {
            // The rhythm strips lie directly behind the layout's cells in the array.
            const int first = LayoutCells(drawn);
            const int last = std::min(first + LayoutRhythm(drawn), kMaxLeadCells);
            for (int i = first; i < last; ++i) {
                const SLeadCell& cell = cells[size_t(i)];
                if (cell.Samples == nullptr || cell.Samples < record_->Wave.Samples) continue;
                // The distance from the start of the buffer gives the lead: 10300 values in, at
                // 5000 per lead, is lead 2.
                const size_t lead = size_t(cell.Samples - record_->Wave.Samples) / size_t(record_->Wave.SampleCount);
                if (lead < cellNames_.size())
                    std::copy(cellNames_[lead].begin(), cellNames_[lead].end(), cells[size_t(i)].Name);
            }
        }
        return drawn;
    };
    uint32_t word = layOut(0);
    // Rows sized by their traces fit the area only while the gain leaves room. Otherwise the
    // library moves them together by the same step, and rows of different heights end up
    // unevenly spaced: a low-voltage lead's row all but vanishes under its neighbour's, label
    // and all. Such a layout is laid out again with rows of equal height, as on paper where
    // each lead has its own row and the traces are cut at half the distance to the next.
    const auto crowded = [&cells](int count) {
        for (int i = 0; i < count; ++i)
            for (int j = i + 1; j < count; ++j) {
                const SLeadCell& a = cells[size_t(i)];
                const SLeadCell& b = cells[size_t(j)];
                // Cells side by side in different columns share a baseline and a height; that is
                // no collision.
                if (std::abs(a.Baseline - b.Baseline) < 0.5f) continue;  // one row
                // Half a pixel of overlap is tolerated. Rows at 0 to 100 and 90 to 190 overlap by
                // 10 and count as crowded.
                if (a.Top < b.Bottom - 0.5f && b.Top < a.Bottom - 0.5f) return true;
            }
        return false;
    };
    if (crowded(std::min(LayoutCells(word) + LayoutRhythm(word), kMaxLeadCells))) word = layOut(1);
    if (graphics) {
        const SWaveStyle style = TraceStyle(Speed, Gain);
        const int count = std::min(LayoutCells(word) + LayoutRhythm(word), kMaxLeadCells);
        // Cleared so that no highlight positions left by the layout reach the traces.
        for (int i = 0; i < count; ++i) std::fill(std::begin(cells[i].Highlights), std::end(cells[i].Highlights), 0);
        // Each lead keeps to a row of its own. A layout that does not fit the area at the gain
        // moves its rows together until their cells overlap, and a trace would then run over the
        // leads above and below it: each is cut half-way to the baseline of its neighbour in the
        // same column, less a hairline that keeps the rows apart.
        const float pixelsPerMm = 1.0f / std::max(graphics->PixelsToMillimetres(1, 1.0f), 1e-3f);
        const float hairline = 0.5f * pixelsPerMm;
        for (int i = 0; i < count; ++i) {
            const SLeadCell& cell = cells[size_t(i)];
            float top = cell.Top, bottom = cell.Bottom;
            for (int j = 0; j < count; ++j) {
                const SLeadCell& other = cells[size_t(j)];
                // Only cells that share part of the horizontal range limit each other; edges that
                // merely touch do not count.
                if (j == i || other.Left >= cell.Right || other.Right <= cell.Left) continue;
                // With baselines at 100 and 200 and a hairline of 2, the middle is 150: the upper
                // trace ends at 148 and the lower one starts at 152. Taking the tightest limit
                // over all cells lets the nearest neighbour decide.
                const float between = (other.Baseline + cell.Baseline) / 2;
                if (other.Baseline < cell.Baseline) top = std::max(top, between + hairline);
                if (other.Baseline > cell.Baseline) bottom = std::min(bottom, between - hairline);
            }
            // Rounded inwards in height, so the band never crosses the cut, and outwards in width,
            // so no column of pixels is lost.
            const RECT band{int32_t(std::floor(cell.Left)), int32_t(std::ceil(top)), int32_t(std::ceil(cell.Right)),
                            int32_t(std::floor(bottom))};
            // A band without area lifts the clip, so the trace is still drawn, though without its
            // limits.
            dc.SelectClipRect(band.bottom > band.top && band.right > band.left ? &band : nullptr);
            graphics->DrawLeadTraces(&cells[size_t(i)], 1, &style, record_->Wave.SampleRate,
                                     int(record_->Wave.Resolution), firstSample, 0);
            // The label stays whole where the row is narrower than its text: drawn again without
            // the trace, limited to the label's own box right of the trace's start.
            SLeadCell label = cell;
            label.Samples = nullptr;
            // Turns the cell's first sample into a pixel position: sample 500 at 4 pixels per mm,
            // speed 25 and 500 samples per second is 100 pixels right of the trace start.
            const float start = float(cell.First) * pixelsPerMm * Speed / float(std::max<int>(1, record_->Wave.SampleRate)) +
                                cell.TraceStart;
            const RECT box{int32_t(start) + 2, int32_t(std::floor(cell.Top)), int32_t(std::ceil(cell.Right)),
                           int32_t(std::ceil(cell.Baseline))};
            if (box.bottom > box.top && box.right > box.left) {
                dc.SelectClipRect(&box);
                graphics->DrawLeadTraces(&label, 1, &style, record_->Wave.SampleRate, int(record_->Wave.Resolution),
                                         firstSample, 0);
            }
        }
        // Lifted before the caption, which would otherwise be cut to the last cell's box.
        dc.SelectClipRect(nullptr);
        char16_t filter[64] = {};
        record_->GetFilterCaption(filter);
        DrawGainSpeedCaption(graphics, wave, Speed, Gain, filter);
    }
    return word;
}

// Draws one lead of the recording, or the median beats of one lead or several on a common
// baseline. It relies on Redraw for the check of the record and for the wave area.
void CEcgWavePanel::PaintSingle(bool overlay)
{
    const QSize size(std::max(1, waveRight_ - waveLeft_), std::max(1, waveBottom_ - waveTop_));
    QImage surface(size, QImage::Format_RGB32);
    surface.fill(Qt::white);
    DrawGridOn(surface, overlay ? 2 : 1);
    const SEcgWaveSettings& wave = record_->Wave;
    // Both buffers hold lead after lead, perLead values each. If the chosen one is missing, only
    // the grid is shown.
    const int16_t* buffer = overlay ? wave.Templates : wave.Samples;
    const int perLead = overlay ? int(wave.TemplateCount) : wave.SampleCount;
    const int leads = RecordLeadCount(*record_);
    {
        platform::ui::DeviceContext dc(&surface);
        CGraphicsPtr graphics(&dc);
        if (graphics && buffer != nullptr && perLead > 0) {
            const SWaveStyle style = TraceStyle(Speed, Gain);
            SLeadCell cell{};
            cell.Left = 0;
            cell.Right = float(size.width());
            cell.Top = 0;
            cell.Bottom = float(size.height());
            cell.Baseline = float(size.height()) / 2;
            // Five millimetres in pixels: at 0.25 mm per pixel the trace starts 20 pixels from the
            // left.
            cell.TraceStart = cell.Left + 5.0f / graphics->PixelsToMillimetres(1, 1.0f);  // the pulse margin
            const int scroll = overlay ? 0 : ScrollPosition();
            // Near the end of the recording only the rest is drawn: 5000 samples, scrolled to 4000
            // with a window of 1500, leave 1000.
            const int length = overlay ? perLead : std::max(0, std::min(WindowLength(), perLead - scroll));
            auto paint = [&](int lead, const char16_t* name) {
                if (lead < 0 || lead >= leads) return;  // never outside the record's leads
                // The scroll offset is already in the pointer, so the drawing call gets 0 as its
                // first sample. Lead 3 at 5000 per lead and scroll 200 starts at value 15200.
                cell.Samples = buffer + size_t(lead) * size_t(perLead) + size_t(scroll);
                cell.SampleCount = length;
                cell.First = 0;
                cell.Last = length;
                std::fill(std::begin(cell.Name), std::end(cell.Name), u'\0');
                // Reads 31 characters whatever the text's length, so the name must come from a
                // buffer at least that long, as the cell names do.
                if (name != nullptr) std::copy_n(name, 31, cell.Name);
                graphics->DrawLeadTraces(&cell, 1, &style, wave.SampleRate, int(wave.Resolution), 0, 0);
            };
            const int lead = overlay ? OverlayLead : SingleLead;
            if (overlay && lead == -1) {
                // The value -1 lays up to twelve leads over each other, without names because the
                // labels would coincide.
                for (int i = 0; i < std::min(12, leads); ++i) paint(i, nullptr);
            } else if (lead >= 0 && lead < kMaxLeadCells) {
                paint(lead, Cells[size_t(lead)].Name);
            }
            if (!overlay) {
                RECT rect = ToRect(0, 0, size.width(), size.height());
                DrawRuler(graphics, rect, scroll, WindowLength(), Speed, wave.SampleRate);
            }
        }
    }
    Show(surface);
}

// Spaces the lines from the second and third beats, so at least three are needed. The positions
// are kept in Dividers, where HitTestDivider looks for them.
void CEcgWavePanel::DrawDividers(QImage& surface)
{
    if (DividerOn == 0 || Beats.size() < 3 || record_ == nullptr || record_->Wave.SampleRate == 0) return;
    Dividers = DividerPositions(Beats[1], Beats[2], DividerEnd, VisibleSamples());
    if (Dividers.empty()) return;
    platform::ui::DeviceContext dc(&surface);
    CGraphicsPtr graphics(&dc);
    if (!graphics) return;
    // Speed divided by the sample rate is the width of one sample: 25 / 500 is 0.05 mm.
    graphics->DrawCaliperLine(Cells[0].TraceStart, float(surface.height()) / 2,
                              Speed / float(record_->Wave.SampleRate), Gain, 0, 0xFF0000, Dividers.data(),
                              int(Dividers.size()));
}

void CEcgWavePanel::Show(const QImage& picture)
{
    shown_ = picture;
    // Only asks for a repaint; the host fetches the picture later, in its paint event.
    if (host_ != nullptr) host_->update();
}

// Returns 0 for an unknown kind, without touching the mode or the picture.
int CEcgWavePanel::SetDisplayMode(int kind, int value)
{
    switch (kind) {
    case 0:
        DisplayMode = kWaveModeLayout;
        // A larger value still switches to the layout mode but keeps the present layout code.
        if (value <= 130) LayoutCode = value;
        break;
    case 1:
        DisplayMode = kWaveModeSingle;
        SingleLead = value;
        break;
    case 2:
        DisplayMode = kWaveModeOverlay;
        OverlayLead = value;
        break;
    default: return 0;
    }
    // Comes before the scroll range, which needs the layout word and the width that Redraw sets.
    Redraw();
    UpdateScrollRange();
    if (scrollBar_) scrollBar_->setValue(0);
    return 1;
}

void CEcgWavePanel::UpdateScrollRange()
{
    if (ScrollBarOn == 0 || !scrollBar_ || record_ == nullptr) return;
    const int visible = VisibleSamples();
    const int columns = LayoutColumns(LayoutWordValue);
    // No layout yet: the whole visible window is one page.
    const int page = columns > 0 ? visible / columns : visible;
    // Handlers of the bar stay silent, so setting the range neither redraws the panel nor cancels
    // a measurement in the host window.
    const QSignalBlocker block(scrollBar_.data());
    // With 5000 samples, 2000 visible and two columns, a page is 1000 and the range runs from 0 to
    // 4000.
    scrollBar_->setRange(0, std::max(0, record_->Wave.SampleCount - page));
    scrollBar_->setPageStep(page);
    scrollBar_->setValue(0);
}

// Finds the layout cell under a point, or -1. Cells are numbered down each column: with six rows,
// row 2 of column 1 is cell 8. Rhythm strips lie beyond LayoutCells and are not found. The present
// tops and bottoms are used, so a shifted cell is hit where it now stands.
int CEcgWavePanel::HitTestCell(int x, int y) const
{
    const int columns = LayoutColumns(LayoutWordValue);
    if (columns <= 0 || record_ == nullptr) return -1;
    CGraphicsPtr graphics(QImage(1, 1, QImage::Format_RGB32), nullptr);
    if (!graphics) return -1;
    const SLeadCell& first = Cells[0];
    // All columns are taken to be as wide as the sample span of the first cell.
    const float width = graphics->ValueToPixels(first.Last - first.First, record_->Wave.SampleRate, Speed);
    const int perColumn = LayoutRows(LayoutWordValue);
    const int laid = LayoutCells(LayoutWordValue);
    float left = first.TraceStart - first.Left + 1;
    for (int column = 0; column < columns; ++column, left += width) {
        if (x < left || x >= left + width) continue;
        for (int row = 0; row < perColumn; ++row) {
            const int i = column * perColumn + row;
            if (i >= laid || i >= kMaxLeadCells) break;
            if (y >= Cells[size_t(i)].Top && y <= Cells[size_t(i)].Bottom) return i;
        }
        return -1;
    }
    return -1;
}

void CEcgWavePanel::ShiftCell(int cell, int dy)
{
    if (cell < 0 || cell >= kMaxLeadCells) return;
    SLeadCell& c = Cells[size_t(cell)];
    const SLeadCell& snap = Snapshot[size_t(cell)];
    const float baseline = c.Baseline + float(dy);
    // A move that would carry the baseline out of the cell's original height is dropped whole, not
    // shortened. With an original cell of 100 to 200 and the baseline at 150, a step of 30 is
    // taken and one of 60 is not.
    if (baseline <= snap.Top || baseline >= snap.Bottom) return;
    c.Baseline = baseline;
    c.Top += float(dy);
    c.Bottom += float(dy);
}

// Draws the cells as they stand, without a new layout that would undo the shift. Only grid and
// traces with their labels are drawn; ruler, caption and dividers return with the next Redraw.
void CEcgWavePanel::RedrawShifted()
{
    if (record_ == nullptr || background_.isNull()) return;
    // The background (with its grid) is kept from the last full redraw.
    composite_ = background_.copy();
    {
        platform::ui::DeviceContext dc(&composite_);
        CGraphicsPtr graphics(&dc);
        if (graphics) {
            const SWaveStyle style = TraceStyle(Speed, Gain);
            const int count = std::min(LayoutCells(LayoutWordValue) + LayoutRhythm(LayoutWordValue), kMaxLeadCells);
            graphics->DrawLeadTraces(Cells.data(), count, &style, record_->Wave.SampleRate,
                                     int(record_->Wave.Resolution), ScrollPosition(), 0);
        }
    }
    Show(composite_);
}

// Draws the measuring box between two corners, given in any order. It works on a copy of the
// composed picture, so boxes from earlier moves do not pile up.
void CEcgWavePanel::DrawMeasureBox(int x0, int y0, int x1, int y1)
{
    if (record_ == nullptr || composite_.isNull()) return;
    const int width = std::abs(x1 - x0);
    const int height = std::abs(y1 - y0);
    overlay_ = composite_.copy();
    platform::ui::DeviceContext dc(&overlay_);
    CGraphicsPtr graphics(&dc);
    if (!graphics) return;
    const float pixelsPerMm = 1.0f / graphics->PixelsToMillimetres(1, 1.0f);
    SMeasureValues v;
    // For a box too small to measure, the picture shown before stays.
    if (!MeasureBoxValues(width, height, pixelsPerMm, Speed, Gain, record_->Wave.SampleRate,
                          record_->Wave.SampleCount, v))
        return;
    char text[256];
    // Labels and units in the current language: time difference, amplitude difference, rate.
    const CLangText& texts = CLangText::GetInstance();
    auto text_or = [](const char* t) { return t != nullptr ? t : ""; };
    // The field width of 16 counts UTF-8 bytes, not characters: the first label has 7 bytes and
    // gets 9 blanks in front. A text longer than the buffer is cut, not overrun.
    std::snprintf(text, sizeof text, "%16s:%ld%s%s%ld%s\r\n%16s:%d%s\r\n%16s:%.2f%s\r\n%16s:%d%s", "长*宽",
                  v.Millimetres, "mm", "*", v.MvTimesGain, "mm", text_or(texts.GetText(55)), v.Ms,
                  text_or(texts.GetUnitText(1)), text_or(texts.GetText(56)), v.Mv, "mV", text_or(texts.GetText(57)),
                  v.Rate, text_or(texts.GetUnitText(0)));
    const std::u16string wide = platform::Utf8ToUtf16(text);
    const RECT area = ToRect(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1));
    SFontSpec font{};
    GetFontDescription(font, 3);
    RECT measured{};
    // Fetches the size of the text, which the box below needs before it can be drawn.
    graphics->DrawText(ToRect(0, 0, overlay_.width(), overlay_.height()), wide.c_str(), &font, kTextLeft,
                       COLORREF(-1), &measured);
    // At least ten pixels wider and higher than the text: a text 120 wide over an area 80 wide
    // gets a box of 130. The outline drawn last still shows the area actually pulled.
    const RECT box = ToRect(area.left, area.top,
                            area.left + std::max(int(measured.right - measured.left) + 10, int(area.right - area.left)),
                            area.top + std::max(int(measured.bottom - measured.top) + 10, int(area.bottom - area.top)));
    graphics->DrawRect(box, 0xFACE87, 1.0f, 1, 160);
    graphics->DrawText(box, wide.c_str(), &font, kTextLeft, 0x000000, nullptr);
    graphics->DrawRect(area, 0x682D12, 1.5f, 0, 255);
    shown_ = overlay_;
    if (host_ != nullptr) host_->update();
}

void PaintPanelHost(QWidget& host, const CEcgWavePanel* panel)
{
    QPainter painter(&host);
    // The picture does not cover the scroll bar's strip and may be missing altogether, so the
    // whole host is filled first.
    painter.fillRect(host.rect(), Qt::white);
    if (panel != nullptr && !panel->Image().isNull()) painter.drawImage(panel->WaveRect().topLeft(), panel->Image());
}

QScrollBar* CEcgWavePanel::ScrollBar() const { return scrollBar_.data(); }

int CEcgWavePanel::SampleAt(int x) const
{
    if (record_ == nullptr) return 0;
    CGraphicsPtr graphics(QImage(1, 1, QImage::Format_RGB32), nullptr);
    if (!graphics) return 0;
    // Limited only at the upper end; a point left of the wave area is not raised to 0.
    return std::min(graphics->PixelToValue(float(x - waveLeft_), record_->Wave.SampleRate, Speed, 1),
                    record_->Wave.SampleCount);
}

// Only the second divider can be grabbed, within 10 samples, which is 20 ms at 500 per second; the
// height does not matter. Its position is the first beat plus the interval, so moving it to
// DividerEnd sets the spacing of all the others.
int CEcgWavePanel::HitTestDivider(int x, int) const
{
    if (record_ == nullptr || Dividers.size() < 2) return -1;
    if (std::abs(SampleAt(x) - Dividers[1]) > 10) return -1;
    if (host_ != nullptr) host_->setCursor(Qt::PointingHandCursor);
    return 1;
}

// Analyses the bound record and writes into it, so a borrowed record changes too. Returns 0 when
// nothing is measured, 1 with at least two QRS complexes and a beat array, otherwise 2; type 11
// returns 1 in every case. Without an analyser, the values already in the record decide.
int CEcgWavePanel::Analyse()
{
    if (record_ == nullptr) return 0;
    const int leads = RecordLeadCount(*record_);
    IEcgAnalyzer* analyzer = GetEcgAnalyzerLib().Object();
    if (record_->Check.CheckItem == 11) {
        if (analyzer != nullptr) {
            SArrhythmiaSummary summary{};
            analyzer->DetectArrhythmia(summary, record_->Wave, leads);
            ArrhythmiaResult = 1;
        }
        return 1;
    }
    tagECGResult& result = record_->Result;
    if (analyzer != nullptr) {
        const int scroll = ScrollPosition();
        // The record's pacemaker value picks one of three configured settings; anything above 2
        // takes the first.
        const int pacing = record_->Check.Pacemaker <= 2 ? PaceValues[record_->Check.Pacemaker] : PaceValues[0];
        if (analyzer->AnalyseRestEcg(record_->Wave, leads, result, scroll, pacing, &record_->Patient) == 0) {
            Beats.clear();
            const auto& positions = result.Measurements.QrsPositions;
            const int count = std::min<int>({result.Measurements.QrsCount, int(std::size(positions)), kMaxBeats});
            // The analysis starts at the scroll position and counts from there, so 120 found at
            // scroll 1000 is sample 1120 of the record.
            for (int i = 0; i < count; ++i) Beats.push_back(int32_t(positions[i]) + scroll);
            int beatCount = 0;
            if (result.BeatParams != nullptr)
                GetEcgAnalyzerLib().Analyse(result.BeatParams, &beatCount, &result.Measurements, scroll);
            result.BeatParamCount = beatCount;
        }
    }
    const tagECGMeasurements& m = result.Measurements;
    const bool measured = m.Rate > 0 || m.PRInterval > 0 || m.QRSDuration > 0 || m.QTInterval > 0 ||
                          m.QTcInterval > 0 || m.PAxes > 0 || m.QRSAxes > 0 || m.TAxes > 0 || m.RV5 > 0.0001f ||
                          m.SV1 > 0.0001f || result.DiagnosisLength > 0 || result.FeatureLength > 0;
    if (!measured) return 0;
    return m.QrsCount >= 2 && result.BeatParams != nullptr ? 1 : 2;
}

// With request 0 or no record, both texts stay as the caller passed them. Otherwise the conclusion
// is always rebuilt, while the feature is replaced only when the library sets the normal flag.
void CEcgWavePanel::GetStatementTexts(int request, std::u16string& feature, std::u16string& conclusion) const
{
    if (request == 0 || record_ == nullptr) return;
    const tagECGResult& result = record_->Result;
    std::span<const EcgStatementPair> list(result.Statements);
    int normal = 0;
    conclusion.clear();
    const CEcgStatementLib& statements = GetEcgStatementLib();
    const int language = CSystemSet::GetInstance().Language;
    statements.GetStatements(language, list, RecordLeadCount(*record_),
                             std::span<const uint8_t>(record_->Wave.ExtraLeads), conclusion, &normal);
    conclusion = WithoutStatementCodes(conclusion);
    if (normal != 0) feature = WithoutStatementCodes(statements.GetStatement(language));
}

// Replaces all earlier names; a count of 0 removes them. They are kept apart from the cells
// because each new layout resets those and PaintLeadWaves has to write the names again. Writing
// them into the present cells as well lets the single-lead view show them without a new layout.
void CEcgWavePanel::SetCellNames(const char16_t (*names)[32], int n)
{
    cellNames_.clear();
    for (int i = 0; i < n && i < kMaxLeadCells; ++i) {
        std::array<char16_t, 32> name{};
        // Each source row must hold 32 characters; 31 are copied and the last stays zero.
        std::copy_n(names[i], 31, name.begin());
        cellNames_.push_back(name);
        std::copy(name.begin(), name.end(), Cells[size_t(i)].Name);
    }
}

}  // namespace workstation
