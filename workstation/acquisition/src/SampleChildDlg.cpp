// The live acquisition view: stores, ticks, display reduction, recording, commands and saving.
// Its drawing is in SampleChildDraw.cpp.
#include <WorkstationAcquisition/SampleChildDlg.h>

#include "SampleChildCells.h"

#include <WorkstationAcquisition/ItCP210xPort.h>
#include <WorkstationAcquisition/SampleSettingDlg.h>

#include <WorkstationBackend/ItSession.h>
#include <WorkstationCases/AnalysisLibs.h>
#include <WorkstationCases/ItCaseRecord.h>
#include <WorkstationCases/ItMgrFiles.h>
#include <WorkstationCases/MMTimer.h>
#include <WorkstationConfig/SystemSet.h>
#include <WorkstationTexts/LangText.h>

#include <IEcgAnalyzer.h>
#include <QRS/CalHeartrate.h>
#include <platform/Time.h>
#include <platform/ui/MessageBox.h>

#include <QApplication>
#include <QCursor>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <cstring>
#include <platform/ui/Translator.h>

namespace workstation {

namespace ui = platform::ui;

// The heart rate result is kept as four 32-bit integers and handed to the detector as a QRSINFO by
// a cast. The sizes must match, or the detector would write past the array.
static_assert(sizeof(QRSINFO) == sizeof(std::array<int32_t, 4>));

namespace {

const QString kCaption = QStringLiteral("采集");

// Gives 1 for rising, -1 for falling and 0 for equal values.
int Direction(int from, int to) { return (to > from) - (to < from); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Helpers

int16_t DecimateDisplayPoint(std::span<const int16_t, kAcqFramesPerBlock> samples, int16_t last)
{
    // Room for the repeated last value of an odd row.
    std::array<int16_t, kAcqFramesPerBlock + 1> row{};
    std::copy(samples.begin(), samples.end(), row.begin());
    int length = kAcqFramesPerBlock;
    // Halves the row until one value is left, keeping from each pair the value that preserves the
    // curve's shape. After 0, the pair 5, 9 goes on rising and keeps 9; the pair 5, 2 turns at 5
    // and keeps 5, so a narrow peak is not averaged away. Writing into the same row is possible
    // because entry k is written only after entries 2k and 2k + 1 were read.
    while (length > 1) {
        // An odd row repeats its last value to complete the pair: a length of 5 becomes 6, then 3,
        // 4, 2 and 1. The extra array slot is for a first row of odd length.
        if (length % 2 != 0) {
            row[static_cast<size_t>(length)] = row[static_cast<size_t>(length - 1)];
            ++length;
        }
        // Each pass starts again from the previous block's display point, so the direction of the
        // first pair is judged against what is already on the screen.
        int previous = last;
        for (int pair = 0; pair < length / 2; ++pair) {
            const int g = row[static_cast<size_t>(2 * pair)];
            const int h = row[static_cast<size_t>(2 * pair + 1)];
            const int kept = Direction(previous, g) == Direction(g, h) ? h : g;
            row[static_cast<size_t>(pair)] = static_cast<int16_t>(kept);
            previous = kept;
        }
        length /= 2;
    }
    return row[0];
}

// The result is the first channel and the number of channels. The vector check shows only channels
// 12 to 14, whereas late potentials show channels 0 to 2. Unknown types are treated as twelve
// leads.
ShownChannels ShownChannelsOfCheckType(int checkType)
{
    switch (checkType) {
    case kCheck12Lead: return {0, 12};
    case kCheck15Lead:
    case kCheck12LeadVcg: return {0, 15};
    case kCheck16Lead: return {0, 16};
    case kCheck18Lead: return {0, 18};
    case kCheckVcg: return {12, 3};
    case kCheckLatePotentials: return {0, 3};
    case kCheckHrv: return {0, 1};
    default: return {0, 12};
    }
}

// Only a column count of exactly 2 selects the two-column code. Types 5 to 7 have one layout
// whatever the columns, and an unknown type gets the single-column code of type 0.
int SampleLayoutCode(int checkType, int columns)
{
    const bool two = columns == 2;
    switch (checkType) {
    case 0: return two ? 0 : 5;
    case 1:
    case 2: return two ? 21 : 19;
    case 3: return two ? 35 : 37;
    case 4: return two ? 67 : 69;
    case 5: return 20;
    case 6: return 129;
    case 7: return 130;
    default: return 5;
    }
}

// In seconds; callers multiply by the sample rate before comparing with a sample count.
int MinimumRecordSeconds(int checkType)
{
    if (checkType == kCheckLatePotentials) return 120;
    if (checkType == kCheckHrv) return 260;
    return 12;
}

// Both limits belong to the green range: 50 and 120 are green, 49 is blue and 121 is red.
COLORREF HeartRateColour(int rate)
{
    if (rate < 50) return kSampleBlue;
    if (rate <= 120) return kSampleGreen;
    return kSampleRed;
}

// Step 0 with time constant 2 is stored as 0, where the general formula would give 3. Other pairs
// follow the formula: step 0 with constant 0 gives 1, step 1 with constant 0 gives 2.
uint8_t RecordHighPassByte(int highPassStep, int timeConstant)
{
    if (highPassStep == 0 && timeConstant == 2) return 0;  // 0.05 Hz
    return static_cast<uint8_t>(highPassStep + 1 + timeConstant);
}

// Builds two texts of names, each name followed by a blank. The limb electrodes are examined for
// every check type, then the chest and extra electrodes that the type and variant use.
ElectrodeLists MakeElectrodeLists(const AcqStatusFlags& flags, int checkType, int variant)
{
    // Electrode k of the lead-off flags and the overflow flag of the channel it carries.
    struct Entry {
        int leadOff;
        const char* electrode;
        // The index is -1 for an electrode without a channel of its own, as with F. Since F takes
        // lead-off index 8, the electrodes from C7 on have an overflow index one below their
        // lead-off index.
        int overflow;
        const char* channel;
    };
    static constexpr Entry kR{0, "R ", 0, "I "}, kL{1, "L ", 1, "II "}, kF{8, "F ", -1, nullptr};
    static constexpr Entry kC[6] = {{2, "C1 ", 2, "C1 "}, {3, "C2 ", 3, "C2 "}, {4, "C3 ", 4, "C3 "},
                                    {5, "C4 ", 5, "C4 "}, {6, "C5 ", 6, "C5 "}, {7, "C6 ", 7, "C6 "}};
    static constexpr Entry kC7{9, "C7 ", 8, "C7 "}, kC8{10, "C8 ", 9, "C8 "}, kC9{11, "C9 ", 10, "C9 "};
    static constexpr Entry kC3R{12, "C3R ", 11, "C3R "}, kC4R{13, "C4R ", 12, "C4R "}, kC5R{14, "C5R ", 13, "C5R "};

    ElectrodeLists lists;
    auto examine = [&](const Entry& e) {
        // A loose electrode is reported only as such: the overflow flag of its channel is looked
        // at only when the electrode is attached.
        if (flags.leadOff[static_cast<size_t>(e.leadOff)] != 0) {
            lists.leadOff += e.electrode;
        } else if (e.overflow >= 0 && flags.overflow[static_cast<size_t>(e.overflow)] != 0) {
            lists.overflow += e.channel;
        }
    };
    examine(kR);
    examine(kL);
    examine(kF);
    if (checkType != kCheckHrv && !lists.overflow.empty()) lists.overflow += "III aVR aVL aVF ";
    auto chest = [&] {
        for (const Entry& e : kC) examine(e);
    };
    switch (checkType) {
    case kCheck12Lead:
    case kCheckVcg:
    case kCheckLatePotentials: chest(); break;
    case kCheck15Lead:
        chest();
        if (variant == 0) {
            examine(kC8), examine(kC9), examine(kC4R);
        } else if (variant == 1) {
            examine(kC7), examine(kC3R), examine(kC4R);
        } else {
            examine(kC7), examine(kC8), examine(kC9);
        }
        break;
    case kCheck12LeadVcg:
    case kCheck16Lead:
    case kCheck18Lead:
        chest();
        examine(kC7), examine(kC8), examine(kC9);
        // Relies on the order of the check type values: the twelve-lead vector check has to lie
        // below kCheck16Lead to be left out here.
        if (checkType >= kCheck16Lead) examine(kC3R);
        if (checkType == kCheck18Lead) examine(kC4R), examine(kC5R);
        break;
    default: break;
    }
    return lists;
}

// The numbers follow the electrodes examined in MakeElectrodeLists: 12 to 14 go with C7 to C9, and
// 15 to 17 with C3R to C5R. Variant 0 of the fifteen leads, {16, 13, 14}, is thus C4R, C8 and C9.
// A change to one function needs the matching change in the other.
std::vector<int> ExtraLeadPicksOf(int checkType, int variant, const CSystemSet& settings)
{
    switch (checkType) {
    case kCheck15Lead:
        switch (variant) {
        case 0: return {16, 13, 14};
        case 1: return {15, 16, 12};
        case 2: return {12, 13, 14};
        default:
            // The user's settings count from the first extra lead, so a setting of 0 means number
            // 12.
            return {12 + settings.ExLead_15UserDef1, 12 + settings.ExLead_15UserDef2, 12 + settings.ExLead_15UserDef3};
        }
    case kCheck16Lead: return {12, 13, 14, 15};
    case kCheck18Lead: return {12, 13, 14, 15, 16, 17};
    case kCheck12LeadVcg:
    case kCheckVcg:
    case kCheckLatePotentials: return {22, 23, 24};
    default: return {};
    }
}

// ---------------------------------------------------------------------------------------------
// Timer procedures

namespace {

// The timers take plain functions. The pointer they pass on is the view that was given to Start(),
// so the view has to stop them before it goes away.
void OnTick20ms(int, void* view) { static_cast<CSampleChildDlg*>(view)->Tick20ms(); }
void OnTick100ms(int, void* view) { static_cast<CSampleChildDlg*>(view)->Tick100ms(); }
void OnTick1s(int, void* view) { static_cast<CSampleChildDlg*>(view)->Tick1s(); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Construction and lifetime

CSampleChildDlg::CSampleChildDlg(std::unique_ptr<CItCaseRecord> record, QWidget* parent, Services services)
    : QWidget(parent),
      m_settings(services.settings ? *services.settings : CSystemSet::GetInstance()),
      m_files(services.files ? *services.files : CItMgrFiles::GetInstance()),
      m_analyzer(services.analyzer ? services.analyzer : GetEcgAnalyzerLib().Object()),
      m_startTimers(services.startTimers),
      m_record(record ? std::move(record) : std::make_unique<CItCaseRecord>(m_files)),
      m_port(std::make_unique<CItCP210xPort>()),
      m_timer1s(std::make_unique<CMMTimer>(&OnTick1s)),
      m_timer20ms(std::make_unique<CMMTimer>(&OnTick20ms)),
      m_timer100ms(std::make_unique<CMMTimer>(&OnTick100ms)),
      m_cells(std::make_unique<Cells>())
{
    // Qt no longer clears the background before painting, so paintEvent has to cover the whole
    // widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
    m_columns = m_settings.SampleColumn == 1 ? 1 : 2;
    m_filters.highPassStep = m_settings.SampleHP;
    m_filters.notch = m_settings.SampleNotch;
    m_filters.lowPass = m_settings.SampleLP;
    m_filters.timeConstant = m_settings.SamplePolval;
    // The fonts come before the stores, because AllocateStores carries them over when it empties
    // the cells.
    MakeFontDescriptions(*m_cells);
    std::lock_guard lock(m_lock);
    m_state.store(kSampleBuilding);
    ReadConfiguration();
    AllocateStores();
    UpdateGeometry(size());
    // Timers start last, since the ticks use the stores and the geometry. OpenBox takes m_lock
    // again while the constructor still holds it, so m_lock has to be a mutex that its owner may
    // lock repeatedly.
    if (m_startTimers) {
        OpenBox();
        m_timer1s->Start(1000, this);
    }
}

CSampleChildDlg::~CSampleChildDlg()
{
    StopTimers();
    std::lock_guard lock(m_lock);
    m_port->Close();
}

void CSampleChildDlg::StopTimers()
{
    // A timer is stopped without the lock: its tick may be waiting for it.
    m_timer1s->Stop();
    m_timer20ms->Stop();
    m_timer100ms->Stop();
}

// Must run before AllocateStores, which sizes the stores from the check type and duration set
// here. The caller holds m_lock.
void CSampleChildDlg::ReadConfiguration()
{
    m_checkType = std::clamp(m_settings.DefCheckType, 0, kCheckHrv);
    const int* seconds = SampleTimeOfCheckType(m_settings, m_checkType);
    // The stores are sized by the duration: keep it to what the settings dialog accepts.
    m_duration = std::clamp(seconds ? *seconds : 15, kMinSampleSeconds, kMaxSampleSeconds);
    m_variant = m_settings.ExLeadType;
    m_picks = ExtraLeadPicksOf(m_checkType, m_variant, m_settings);
    // Only the first two fifteen-lead variants pass their picks to the decoder; other
    // configurations decode without them. Positions beyond the picks are filled with 12.
    m_decodeWithPicks = m_checkType == kCheck15Lead && (m_variant == 0 || m_variant == 1);
    for (size_t k = 0; k < m_decodePicks.size(); ++k) m_decodePicks[k] = k < m_picks.size() ? m_picks[k] : 12;
}

void CSampleChildDlg::AllocateStores()
{
    const IEcgSignal* codec = m_record->Codec;
    const int count = codec ? m_record->Codec->LeadCountOfLeadSet(m_checkType) : 12;
    m_channels = std::clamp(count, 1, kAcqChannelCount);
    // One ring per channel, laid end to end: sample i of channel c is at c * ring + i, where ring
    // is the duration times the sample rate. Code that walks the store has to use the same stride.
    m_samples.assign(static_cast<size_t>(m_channels) * static_cast<size_t>(m_duration) * kAcqSamplesPerSecond, 0);
    m_lastGood.fill(0);
    *m_cells = Cells{m_cells->labelFont, m_cells->rateFont, m_cells->textFont};
    m_display.clear();  // made anew, zeroed
    AllocateDisplayStore();
}

// ---------------------------------------------------------------------------------------------
// The box

void CSampleChildDlg::OpenBox()
{
    // Only one opening runs at a time, and a second caller returns at once instead of queueing
    // behind a slow one. The flag is cleared on success and failure alike, so that Tick1s can try
    // again.
    if (m_busy.exchange(true)) return;
    {
        std::lock_guard lock(m_lock);
        // Acquisition starts only once the box is open and has taken the filters. If the filters
        // cannot be written, ApplyFilters has already closed the port and set the stopped state.
        if (m_port->OpenResult() == 0 && m_port->Open() != 0 && ApplyFilters()) {
            m_state.store(kSampleAcquiring);
            ++m_redrawRequests;
            if (m_startTimers) {
                m_timer20ms->Start(20, this);
                m_timer100ms->Start(100, this);
            }
        }
    }
    m_busy.store(false);
}

// Sends the filters to the box and notes them in the record's wave settings. With the port closed
// only the record is updated. After a failed write the record keeps its former settings, the port
// is closed and the result is false.
bool CSampleChildDlg::ApplyFilters()
{
    if (m_settings.Machine_Type != 2) {
        const auto command = BuildAcqCommand(m_filters);
        if (command && m_port->OpenResult() != 0 && m_port->WriteCommand(*command) != AcqCommandWrite::Written) {
            static_cast<void>(m_port->Close());
            m_state.store(kSampleStopped);
            return false;
        }
    }
    SEcgWaveSettings& wave = m_record->Wave;
    wave.Notch = static_cast<uint8_t>(m_filters.notch);
    wave.LowPass = static_cast<uint8_t>(m_filters.lowPass);
    wave.HighPass = RecordHighPassByte(m_filters.highPassStep, m_filters.timeConstant);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Ticks

void CSampleChildDlg::Tick20ms()
{
    std::lock_guard lock(m_lock);
    const int ring = m_duration * kAcqSamplesPerSecond;
    // When a recording has filled the ring, reading pauses, because a further block would
    // overwrite its first samples. Ending the recording sets m_recordStartDisplay to -1 and lets
    // the ticks go on.
    if (m_recordStartSample >= 0 && m_recordStartDisplay >= 0 && m_recorded >= ring) return;  // full
    if (m_settings.Machine_Type == 2) return;
    std::array<uint8_t, kAcqBlockBytes> block{};
    switch (m_state.load()) {
    case kSampleAcquiring: {
        const int read = m_port->ReadPending(block);
        if (read == kAcqPortFailed) {
            m_state.store(kSampleStopped);
        } else if (read == kAcqBlockRead) {
            ProcessBlock(block);
        }
        break;
    }
    case kSampleBuilding:
        // Before acquisition the blocks are read and dropped, which keeps the serial queue from
        // filling up and still notices a failed line.
        if (m_port->OpenResult() != 0 && m_port->ReadPending(block) == kAcqPortFailed) m_state.store(kSampleStopped);
        break;
    default: break;
    }
}

// Decodes one block into the rings, feeds the rate detector and adds one display point per shown
// channel. The caller holds m_lock.
void CSampleChildDlg::ProcessBlock(std::span<const uint8_t, kAcqBlockBytes> block)
{
    const int ring = m_duration * kAcqSamplesPerSecond;
    AcqChannels channels;
    channels.length = ring;
    for (int c = 0; c < m_channels; ++c)
        channels.channel[static_cast<size_t>(c)] = m_samples.data() + static_cast<size_t>(c) * static_cast<size_t>(ring);
    const int batchStart = m_writeIndex;
    const bool recording = m_recordStartDisplay >= 0;
    // The detector listens to channel 1 except in the heart rate variability check, which shows
    // channel 0 alone. The lower of this and the last channel is taken below, so a store with a
    // single channel works too.
    const int rateChannel = m_checkType == kCheckHrv ? 0 : 1;
    for (int f = 0; f < kAcqFramesPerBlock; ++f) {
        const auto frame = block.subspan(static_cast<size_t>(f) * kAcqFrameBytes, kAcqFrameBytes);
        // m_writeIndex may run past the ring during the loop and is wrapped after it, so the slot
        // is always taken modulo the ring.
        const int index = m_writeIndex % ring;
        m_lastDecode = DecodeAcqFrame(frame, channels, index, m_checkType, m_decodeWithPicks ? &m_decodePicks : nullptr);
        if (m_lastDecode == kAcqFrameDecoded) {
            for (int c = 0; c < m_channels; ++c)
                m_lastGood[static_cast<size_t>(c)] = channels.channel[static_cast<size_t>(c)][index];
            ApplyAcqStatus(frame, m_status);
            if (m_analyzer) {
                const int sample = channels.channel[static_cast<size_t>(std::min(rateChannel, m_channels - 1))][index];
                m_analyzer->CalHeartrate(sample, kAcqSamplesPerSecond,
                                         reinterpret_cast<QRSINFO*>(m_heartRateInfo.data()));
                TrackRWave();
            }
        } else {
            // The slot keeps the last good sample, never what an earlier sweep left there.
            for (int c = 0; c < m_channels; ++c)
                channels.channel[static_cast<size_t>(c)][index] = m_lastGood[static_cast<size_t>(c)];
        }
        // A frame that could not be decoded takes up its slot as well. This keeps the time axis
        // true and counts towards the recorded length.
        ++m_writeIndex;
        if (recording) ++m_recorded;
    }
    m_writeIndex %= ring;
    ++m_blocksRead;
    DecimateBatch(batchStart);
}

void CSampleChildDlg::TrackRWave()
{
    const QRSINFO& info = *reinterpret_cast<const QRSINFO*>(m_heartRateInfo.data());
    ++m_rateSamples;
    if (info.beatDetected == 0) return;
    // The detector reports a beat some samples late. With 5000 samples counted and a delay of 100,
    // the R wave lies at index 5000 - 1 - 100 = 4899. The count runs on without wrapping, so
    // distances hold across the ring's end.
    const int64_t rWave = m_rateSamples - 1 - info.detectionDelay;
    const int64_t interval = m_lastRWave >= 0 ? rWave - m_lastRWave : 0;
    m_lastRWave = rWave;
    // An interval longer than the detector's ten-second pause is a gap in the signal, not a beat
    // interval: the rate is unknown until the next one.
    constexpr int64_t kLongestInterval = 10 * kAcqSamplesPerSecond;
    // Beats one second of samples apart give 60, half a second apart 120. The first beat has no
    // predecessor, so its interval is 0 and the rate stays 0, meaning unknown.
    m_latestRate = interval > 0 && interval <= kLongestInterval
                       ? static_cast<int>(60 * kAcqSamplesPerSecond / interval)
                       : 0;
}

void CSampleChildDlg::DecimateBatch(int batchStart)
{
    // Without the graphics library nothing is shown: there is no display point to make.
    if (m_displayLength <= 0 || m_displayCapacity <= 0) return;
    const int ring = m_duration * kAcqSamplesPerSecond;
    const ShownChannels shown = ShownChannelsOfCheckType(m_checkType);
    auto& last = m_port->LastDisplayPoints();
    // The shown range is cut to the channels that exist, so neither the sample store nor the
    // display store is read or written beyond its end.
    const int end = std::min(shown.first + shown.count, m_channels);
    for (int c = shown.first; c < end; ++c) {
        const int16_t* channel = m_samples.data() + static_cast<size_t>(c) * static_cast<size_t>(ring);
        std::array<int16_t, kAcqFramesPerBlock> work{};
        for (int i = 0; i < kAcqFramesPerBlock; ++i) work[static_cast<size_t>(i)] = channel[(batchStart + i) % ring];
        const int16_t point = DecimateDisplayPoint(work, last[static_cast<size_t>(c)]);
        // Channels are spaced by the capacity, while the index wraps at the length in use, which
        // may be smaller. The two must not be exchanged.
        m_display[static_cast<size_t>(c) * static_cast<size_t>(m_displayCapacity) +
                  static_cast<size_t>(m_displayIndex)] = point;
        last[static_cast<size_t>(c)] = point;
    }
    m_displayIndex = (m_displayIndex + 1) % m_displayLength;
}

// Puts a given block through the same processing as one read by Tick20ms, without touching the
// port's line.
void CSampleChildDlg::TakeBlock(std::span<const uint8_t, kAcqBlockBytes> block)
{
    std::lock_guard lock(m_lock);
    ProcessBlock(block);
}

void CSampleChildDlg::DrawWaveAreaLocked()
{
    // Layout is redone only on request, and one request is used up per drawing. It has to precede
    // the wave layer, which is drawn into the cells.
    if (m_redrawRequests.load() > 0) {
        --m_redrawRequests;
        LayOutCells();
    }
    DrawWaveLayer();
    ComposeWaveArea();
}

void CSampleChildDlg::DrawWaveArea()
{
    std::lock_guard lock(m_lock);
    DrawWaveAreaLocked();
}

void CSampleChildDlg::Tick100ms()
{
    {
        std::lock_guard lock(m_lock);
        if (m_state.load() != kSampleAcquiring) return;
        DrawWaveAreaLocked();
    }
    // Asked for after the lock is released; paintEvent needs the same lock.
    RequestRepaint();
}

void CSampleChildDlg::Tick1s()
{
    // The port list is watched here: a box that came back (or arrived) is opened.
    if (m_state.load() != kSampleAcquiring && m_port->OpenResult() == 0 && !m_recordingStopped) OpenBox();
    {
        std::lock_guard lock(m_lock);
        if (m_state.load() == kSampleAcquiring) {
            const int rate = m_latestRate;
            if (rate >= 1) {
                // The trend runs from newest to oldest. With 72, 70 stored, a new 75 gives 75, 72,
                // 70, and the oldest entry falls out once the array is full. An unknown rate of 0
                // adds nothing.
                std::move_backward(m_trend.begin(), m_trend.end() - 1, m_trend.end());
                m_trend[0] = static_cast<int16_t>(std::min(rate, 32767));
                m_trendCount = std::min(m_trendCount + 1, kHeartRateTrendLength);
                DrawHeartRatePanel();
            }
        }
        DrawInfoPanel();
    }
    RequestRepaint();
}

void CSampleChildDlg::RequestRepaint()
{
    // While one repaint is waiting in the event queue, further requests are dropped. The flag is
    // cleared before update(), so a request that comes after that posts a new one. The queued call
    // moves update() to the widget's own thread, as Qt requires, whichever thread the tick ran on.
    if (m_repaintPosted.exchange(true)) return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_repaintPosted.store(false);
            update();
        },
        Qt::QueuedConnection);
}

// ---------------------------------------------------------------------------------------------
// Commands

void CSampleChildDlg::OnCommand(int id)
{
    if (id == kSampleCmdOneColumn || id == kSampleCmdTwoColumns) {
        std::unique_lock lock(m_lock);
        // The command ids lie 10 above the column counts, so renumbering them would break this.
        m_columns = id - 10;
        ++m_redrawRequests;
        if (m_port->OpenResult() == 0 || m_state.load() == kSampleBuilding) {
            // Nothing draws on the timer: lay out and draw now.
            lock.unlock();
            // The cursor is changed with the lock released, so the ticks are not held up by calls
            // into the window system. The request made above is then taken back, because the
            // layout it asked for is done right here.
            QApplication::setOverrideCursor(Qt::WaitCursor);
            lock.lock();
            if (m_redrawRequests.load() > 0) --m_redrawRequests;
            LayOutCells();
            DrawWaveLayer();
            ComposeWaveArea();
            lock.unlock();
            QApplication::restoreOverrideCursor();
            update();
        }
        return;
    }
    if (id >= kSampleCmdGainFirst && id <= kSampleCmdGainFirst + 2) {
        std::lock_guard lock(m_lock);
        // The three commands give 5, 10 and 20. Unlike a change of speed, this asks for no new
        // layout.
        m_gain = 5.0f * static_cast<float>(1 << (id - kSampleCmdGainFirst));
        return;
    }
    if (id >= kSampleCmdSpeedFirst && id <= kSampleCmdSpeedFirst + 2) {
        std::lock_guard lock(m_lock);
        // The three commands give 12.5, 25 and 50.
        m_speed = 12.5f * static_cast<float>(1 << (id - kSampleCmdSpeedFirst));
        ++m_redrawRequests;
        return;
    }
    if (id >= kSampleCmdHighPassFirst && id <= kSampleCmdHighPassFirst + 5) {
        std::lock_guard lock(m_lock);
        const auto& choice = kAcqHighPassChoices[static_cast<size_t>(id - kSampleCmdHighPassFirst)];
        // One choice sets two values, the time constant and the step. Both go into the box's
        // command and into the record's high-pass byte, so they must change together.
        m_filters.timeConstant = choice.timeConstant;
        m_filters.highPassStep = choice.step;
        ApplyFilters();
        return;
    }
    if (id >= kSampleCmdLowPassFirst && id <= kSampleCmdLowPassFirst + 5) {
        std::lock_guard lock(m_lock);
        m_filters.lowPass = id - kSampleCmdLowPassFirst;
        ApplyFilters();
        return;
    }
    if (id >= kSampleCmdNotchFirst && id <= kSampleCmdNotchFirst + 2) {
        std::lock_guard lock(m_lock);
        m_filters.notch = id - kSampleCmdNotchFirst;
        ApplyFilters();
        return;
    }
    switch (id) {
    case kSampleCmdStopAcquisition: StopAcquisition(); break;
    case kSampleCmdStartRecording: StartRecording(); break;
    case kSampleCmdStopRecording: StopRecording(); break;
    case kSampleCmdReset: Reset(); break;
    default: break;
    }
}

void CSampleChildDlg::StartRecording()
{
    std::lock_guard lock(m_lock);
    // Marks the current position in both rings. A non-negative m_recordStartDisplay is what tells
    // ProcessBlock that a recording is running. The stretch kept from an earlier recording is
    // dropped.
    m_recordStartSample = m_writeIndex;
    m_recordStartDisplay = m_displayIndex;
    m_recorded = 0;
    m_everRecorded = true;
    m_stretch.clear();
    m_stretchSamples = 0;
}

void CSampleChildDlg::TakeStretch()
{
    // The recorded stretch, unwrapped from the ring, is kept apart at once: acquisition may go
    // on and would overwrite it in the ring.
    const int ring = m_duration * kAcqSamplesPerSecond;
    const int n = std::min(m_recorded, ring);
    // With nothing recorded, a stretch taken earlier stays as it is.
    if (m_recordStartSample < 0 || n <= 0) return;
    m_stretch.resize(static_cast<size_t>(m_channels) * static_cast<size_t>(n));
    for (int c = 0; c < m_channels; ++c) {
        const int16_t* channel = m_samples.data() + static_cast<size_t>(c) * static_cast<size_t>(ring);
        int16_t* out = m_stretch.data() + static_cast<size_t>(c) * static_cast<size_t>(n);
        const int first = m_recordStartSample % ring;
        // The copy is split where the ring ends. With a ring of 1000, a start at 900 and 300
        // samples, 100 come from slots 900 to 999 and 200 from slot 0 on.
        const int head = std::min(n, ring - first);
        std::memcpy(out, channel + first, static_cast<size_t>(head) * sizeof(int16_t));
        std::memcpy(out + head, channel, static_cast<size_t>(n - head) * sizeof(int16_t));
    }
    m_stretchSamples = n;
    m_stretchChannels = m_channels;
}

void CSampleChildDlg::StopRecording()
{
    int minimum = 0;
    int recorded = 0;
    {
        std::lock_guard lock(m_lock);
        // The stretch must be taken before the marker is reset, since after that the next block
        // may overwrite it. The message boxes below come after the lock is released, or the ticks
        // would stand still while the user decides.
        if (m_recordStartDisplay >= 0) TakeStretch();
        m_recordStartDisplay = -1;
        minimum = MinimumRecordSeconds(m_checkType);
        recorded = m_stretchSamples;
    }
    if (recorded < minimum * kAcqSamplesPerSecond) {
        ui::MessageBox(this, platform::ui::Translate(QStringLiteral("采集不够%1秒，数据无法保存")).arg(minimum), kCaption, ui::MB_OK);
        return;
    }
    if (ui::MessageBox(this, QStringLiteral("是否继续采集"), kCaption, ui::MB_YESNO | ui::MB_ICONQUESTION) == ui::IDNO)
        OnCommand(kSampleCmdStopAcquisition);
}

// Ends the session in a fixed order: the state and the stretch under the lock, the timers without
// it, then the question to the user, the settings and the port, and saving last.
// m_recordingStopped keeps Tick1s from opening the box again.
void CSampleChildDlg::StopAcquisition()
{
    int recorded = 0;
    int full = 0;
    int minimum = 0;
    {
        std::lock_guard lock(m_lock);
        m_state.store(kSampleStopped);
        m_recordingStopped = true;
        if (m_recordStartDisplay >= 0) TakeStretch();
        m_recordStartDisplay = -1;
        recorded = m_stretchSamples;
        full = m_duration * kAcqSamplesPerSecond;
        minimum = MinimumRecordSeconds(m_checkType) * kAcqSamplesPerSecond;
    }
    StopTimers();
    int save = 0;
    // A full ring is saved without asking, even if it is shorter than the type's minimum. For
    // twelve leads and a duration of 15 seconds, 15 seconds are saved, 13 lead to the question and
    // 10 are dropped.
    if (recorded > 0 && recorded >= full) {
        save = 1;
    } else if (recorded > 0 && recorded >= minimum) {
        save = ui::MessageBox(this, QStringLiteral("是否保存数据"), kCaption, ui::MB_YESNO | ui::MB_ICONQUESTION) ==
                       ui::IDYES
                   ? 1
                   : 0;
    }
    {
        std::lock_guard lock(m_lock);
        m_saveDecision = save;
        // The constructor reads these settings, so the next view starts with the columns and
        // filters chosen in this one.
        m_settings.SampleColumn = m_columns;
        m_settings.SampleHP = m_filters.highPassStep;
        m_settings.SamplePolval = m_filters.timeConstant;
        m_settings.SampleLP = m_filters.lowPass;
        m_settings.SampleNotch = m_filters.notch;
        // The timers are stopped: no tick can be reading the port any more.
        m_port->Close();
    }
    update();
    if (save == 0) return;
    // Called without the lock held, as SaveRecording takes it itself.
    const int result = SaveRecording();
    if (result != 0) {
        const int textId = ErrorTextId(result);
        const char* text = textId >= 0 ? CLangText::GetInstance().GetText(textId) : "";
        const QString message = text && *text ? QString::fromUtf8(text) : platform::ui::Translate(QStringLiteral("数据保存失败（%1）")).arg(result);
        ui::MessageBox(this, message, kCaption, ui::MB_OK | ui::MB_ICONERROR);
    }
}

void CSampleChildDlg::Reset()
{
    {
        std::lock_guard lock(m_lock);
        // The state leaves acquisition while the stores are made anew, and the whole change
        // happens under one lock, so a tick sees either the old stores or the new ones with their
        // indices back at 0.
        m_state.store(kSampleBuilding);
        ReadConfiguration();
        AllocateStores();
        ++m_redrawRequests;
        m_recordStartDisplay = -1;
        m_recordStartSample = -1;
        m_recorded = 0;
        m_writeIndex = 0;
        m_displayIndex = 0;
        m_saveDecision = 0;
        m_everRecorded = false;
        m_stretch.clear();
        m_stretchSamples = 0;
        // These points live in the port object and are not cleared with the stores. Old ones would
        // distort the first reduction after the reset.
        m_port->LastDisplayPoints().fill(0);
        // Acquiring again only with an open box; the port watch opens one that is not.
        m_state.store(m_port->OpenResult() != 0 ? kSampleAcquiring : kSampleBuilding);
        // Comes after the state is set: if the write fails, ApplyFilters puts the stopped state in
        // its place, and that must not be overwritten.
        if (m_port->OpenResult() != 0) ApplyFilters();
    }
    update();
}

// ---------------------------------------------------------------------------------------------
// Saving

int CSampleChildDlg::SaveRecording()
{
    std::lock_guard lock(m_lock);
    // The sizes come from the stretch itself, so they describe the data being saved and not the
    // present state of the ring.
    const int leads = m_stretchChannels;
    const int n = m_stretchSamples;
    if (n <= 0 || leads <= 0) return kCaseFailed;

    CItCaseRecord& record = *m_record;
    // The examination as the store holds it (the appointment's, or the one the last recording of
    // this window made): committing compares its type with the new recording's, so that a
    // recording of another type becomes an examination of its own instead of replacing the file
    // on record.
    const tagECGCheckList stored = record.Check;
    record.Header.RecordType = static_cast<uint32_t>(FileTypeOfCheckItem(m_checkType));
    record.Check.CheckItem = static_cast<decltype(record.Check.CheckItem)>(m_checkType);
    // A collection time already on record is kept; only a missing one is set to now.
    if (record.Check.CollectTime == 0) record.Check.CollectTime = m_files.PackSystemTime(platform::LocalNow());
    SEcgWaveSettings& wave = record.Wave;
    wave.Resolution = kAcqUnitsPerMv;
    wave.LeadSet = static_cast<uint16_t>(m_checkType);
    wave.SampleRate = kAcqSamplesPerSecond;
    std::fill(std::begin(wave.ExtraLeads), std::end(wave.ExtraLeads), uint8_t{0});
    for (size_t k = 0; k < m_picks.size() && k < std::size(wave.ExtraLeads); ++k)
        wave.ExtraLeads[k] = static_cast<uint8_t>(m_picks[k]);
    wave.Notch = static_cast<uint8_t>(m_filters.notch);
    wave.LowPass = static_cast<uint8_t>(m_filters.lowPass);
    wave.HighPass = RecordHighPassByte(m_filters.highPassStep, m_filters.timeConstant);
    // The earlier buffers are released before the pointer is replaced, otherwise a second save
    // would leak them. The template count goes to zero along with the templates.
    FreeSampleBuffer(&wave.Samples);
    FreeSampleBuffer(&wave.Templates);
    wave.TemplateCount = 0;
    wave.SampleCount = n;
    wave.Samples = AllocRecordSamples(static_cast<uint32_t>(leads) * static_cast<uint32_t>(n));
    std::memcpy(wave.Samples, m_stretch.data(), m_stretch.size() * sizeof(int16_t));

    // The case-file manager commits its current case: it gets a copy of the view's.
    auto saved = std::make_unique<CItCaseRecord>(m_files);
    saved->Header = record.Header;
    saved->Check = record.Check;
    saved->Patient = record.Patient;
    saved->Wave = wave;
    // The assignment above copied the pointers, not the samples. The copy needs its own buffer and
    // no templates, or two records would own the same memory.
    saved->Wave.Samples = AllocRecordSamples(static_cast<uint32_t>(leads) * static_cast<uint32_t>(n));
    std::memcpy(saved->Wave.Samples, wave.Samples, m_stretch.size() * sizeof(int16_t));
    saved->Wave.Templates = nullptr;
    m_files.ReplaceCurrentCase(std::move(saved));
    m_lastSave = m_files.CommitCase(stored);
    // Committing may change the examination and settles the file path. Both are taken back, so
    // that the next save compares with what is now stored.
    record.Check = m_files.CurrentCase().Check;
    record.FilePath = m_files.CurrentCase().GetFilePath();
    return m_lastSave;
}

// ---------------------------------------------------------------------------------------------
// What the view holds

int CSampleChildDlg::State() const { return m_state.load(); }
// These getters lock because the ticks change the values; State() needs no lock, as it reads an
// atomic.
int CSampleChildDlg::CheckType() const { std::lock_guard lock(m_lock); return m_checkType; }
int CSampleChildDlg::Channels() const { std::lock_guard lock(m_lock); return m_channels; }
int CSampleChildDlg::DurationSeconds() const { std::lock_guard lock(m_lock); return m_duration; }
int CSampleChildDlg::WriteIndex() const { std::lock_guard lock(m_lock); return m_writeIndex; }
int CSampleChildDlg::DisplayIndex() const { std::lock_guard lock(m_lock); return m_displayIndex; }
int CSampleChildDlg::DisplayLength() const { std::lock_guard lock(m_lock); return m_displayLength; }
int CSampleChildDlg::DisplayCapacity() const { std::lock_guard lock(m_lock); return m_displayCapacity; }
int CSampleChildDlg::RecordedSamples() const { std::lock_guard lock(m_lock); return m_recorded; }
int CSampleChildDlg::RecordingStartSample() const { std::lock_guard lock(m_lock); return m_recordStartSample; }
int CSampleChildDlg::LastDecodeResult() const { std::lock_guard lock(m_lock); return m_lastDecode; }
int CSampleChildDlg::SaveDecision() const { std::lock_guard lock(m_lock); return m_saveDecision; }
// The newest trend entry, which stays at the last known rate while the current one is unknown.
// Without entries it is 0.
int CSampleChildDlg::HeartRate() const { std::lock_guard lock(m_lock); return m_trendCount > 0 ? m_trend[0] : 0; }
std::vector<int> CSampleChildDlg::HeartRateTrend() const
{
    std::lock_guard lock(m_lock);
    return std::vector<int>(m_trend.begin(), m_trend.begin() + m_trendCount);
}
int CSampleChildDlg::Columns() const { std::lock_guard lock(m_lock); return m_columns; }
float CSampleChildDlg::Speed() const { std::lock_guard lock(m_lock); return m_speed; }
float CSampleChildDlg::Gain() const { std::lock_guard lock(m_lock); return m_gain; }
AcqFilterIndices CSampleChildDlg::Filters() const { std::lock_guard lock(m_lock); return m_filters; }
bool CSampleChildDlg::PortOpen() const { std::lock_guard lock(m_lock); return m_port->OpenResult() != 0; }
AcqStatusFlags CSampleChildDlg::StatusFlags() const { std::lock_guard lock(m_lock); return m_status; }
int CSampleChildDlg::LastSaveResult() const { std::lock_guard lock(m_lock); return m_lastSave; }
CItCaseRecord& CSampleChildDlg::CaseRecord() { return *m_record; }

// Returns the ring in storage order. Once it has wrapped, the oldest sample is at the write index
// and not at the front. An unknown channel gives an empty list.
std::vector<int16_t> CSampleChildDlg::RingOf(int channel) const
{
    std::lock_guard lock(m_lock);
    if (channel < 0 || channel >= m_channels) return {};
    const size_t ring = static_cast<size_t>(m_duration) * kAcqSamplesPerSecond;
    const auto first = m_samples.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(channel) * ring);
    return {first, first + static_cast<std::ptrdiff_t>(ring)};
}

std::vector<int16_t> CSampleChildDlg::DisplayOf(int channel) const
{
    std::lock_guard lock(m_lock);
    if (channel < 0 || channel >= m_channels || m_displayCapacity <= 0) return {};
    const auto first = m_display.begin() + static_cast<std::ptrdiff_t>(channel) * m_displayCapacity;
    // Covers the whole capacity, including points beyond the length in use.
    return {first, first + m_displayCapacity};
}

// copy() makes a separate image under the lock, so later drawing cannot change what the caller
// holds.
QImage CSampleChildDlg::WaveAreaImage() const { std::lock_guard lock(m_lock); return m_waveArea.copy(); }
QImage CSampleChildDlg::HeartRatePanelImage() const { std::lock_guard lock(m_lock); return m_heartRatePanel.copy(); }
QImage CSampleChildDlg::InfoPanelImage() const { std::lock_guard lock(m_lock); return m_infoPanel.copy(); }

// ---------------------------------------------------------------------------------------------
// Window

void CSampleChildDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // The ticks draw into these images, so they are put on the screen under the lock. No wave is
    // drawn here, which keeps painting short.
    std::lock_guard lock(m_lock);
    if (!m_waveArea.isNull()) painter.drawImage(m_geometry.wave.topLeft(), m_waveArea);
    if (!m_heartRatePanel.isNull()) painter.drawImage(m_geometry.heartRate.topLeft(), m_heartRatePanel);
    if (!m_infoPanel.isNull()) painter.drawImage(m_geometry.info.topLeft(), m_infoPanel);
}

void CSampleChildDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    {
        std::lock_guard lock(m_lock);
        // The event's size is used for the geometry under the lock, so no tick draws with
        // half-changed rectangles.
        UpdateGeometry(event->size());
    }
    update();
}

}  // namespace workstation
