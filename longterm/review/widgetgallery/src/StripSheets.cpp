// The WFDB reader first: its field "signals" is a word Qt headers take.
#if defined(GALLERY_SHARED_DATA)
#include "Wfdb.h"

namespace {

// Baselines of the first two signals and the first signal's gain (units per mV), taken here
// before the Qt headers make "signals" a keyword.
struct Calibration {
    int32_t baseline[2] = {0, 0};
    int adGain = 200;
};

// Copies plain numbers out of the header so that code after the Qt includes need not spell the
// member signals. Returns false and leaves *out untouched when there are fewer than two signals.
bool CalibrationOf(const wfdb::Header& header, Calibration* out)
{
    if (header.signals.size() < 2)
        return false;
    out->baseline[0] = header.signals[0].baseline;
    out->baseline[1] = header.signals[1].baseline;
    // The cast drops a fractional part, so a gain of 200.5 becomes 200.
    out->adGain = static_cast<int>(header.signals[0].gain);
    return true;
}

}  // namespace
#endif

#include "StripSheets.h"

#if defined(GALLERY_SHARED_DATA)

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/HolterGlobalParam.h>
#include <HolterCases/PatientManager.h>
#include <HolterContainers.h>
#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterResults.h>
#include <HolterWidgets/DrawMultiWave.h>
#include <HolterWidgets/DrawOneWaveEx.h>
#include <platform/ui/DeviceContext.h>

#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

namespace gallery {

namespace {

namespace fs = std::filesystem;
using namespace platform::ui;

constexpr int kDpi = 102;  // about 4 pixels per millimetre
constexpr int kFirstSecond = 60;
// Length of the excerpt, which also sets the width of the multi-lead picture.
constexpr int kSeconds = 10;

// Ten seconds of record 208 from kFirstSecond: both signals centred, reference beats (sample ->
// ventricular) from the excerpt's start, the rate.
struct Excerpt {
    // One vector per signal, with the baseline already subtracted in the first two.
    std::vector<std::vector<int32_t>> leads;
    // Keys count from the excerpt's start, so beats before it have negative keys and beats after
    // it lie past the samples. The map's ascending order is what lets OpenExcerpt take differences
    // between neighbours.
    std::map<int, bool> beats;
    int rate = 0;
    int adGain = 200;
    // Set last in Read208. The other fields may be used only when it is true.
    bool ok = false;
};

// Reads the header, samples and annotations in turn. Any failure returns early with ok still
// false, possibly with some fields already filled.
Excerpt Read208()
{
    Excerpt out;
    const fs::path folder = fs::path(GALLERY_SHARED_DATA) / "wfdb";
    wfdb::Header header;
    std::string error;
    std::vector<wfdb::Annotation> annotations;
    if (!wfdb::ReadHeader(folder / "208.hea", &header, &error))
        return out;
    const int rate = static_cast<int>(header.frequency);
    // The range is given in samples: at 360 Hz it starts at 60 * 360 = 21600 and covers 3600. The
    // header must be read first because the rate comes from it.
    if (!wfdb::ReadSignals(folder / "208.hea", &header, &out.leads, &error, int64_t{kFirstSecond} * rate,
                           int64_t{kSeconds} * rate) ||
        out.leads.size() < 2 || !wfdb::ReadAnnotations(folder / "208.atr", &annotations, &error))
        return out;
    Calibration calibration;
    if (!CalibrationOf(header, &calibration))
        return out;
    // Subtracting the baseline makes 0 the rest level, which the pixel scaling in STSheet and the
    // silent third channel both rely on.
    for (int c = 0; c < 2; ++c)
        for (int32_t& v : out.leads[static_cast<size_t>(c)])
            v -= calibration.baseline[c];
    // Annotations that mark no beat are skipped. Sample numbers count from the start of the record
    // and are moved to the excerpt: at 360 Hz, 21700 becomes 100.
    for (const wfdb::Annotation& a : annotations)
        if (wfdb::IsBeatCode(a.code))
            out.beats[static_cast<int>(a.sample - int64_t{kFirstSecond} * rate)] = wfdb::IsVentricularCode(a.code);
    out.rate = rate;
    out.adGain = calibration.adGain;
    out.ok = true;
    return out;
}

// The excerpt as a three-channel recording (the two signals and a silent third); the beats of
// the excerpt into the beat results.
bool OpenExcerpt(const Excerpt& excerpt, const fs::path& file)
{
    std::ofstream out(file, std::ios::binary);
    // The shorter signal sets the length, so both indexes stay in range.
    const size_t frames = std::min(excerpt.leads[0].size(), excerpt.leads[1].size());
    for (size_t i = 0; i < frames; ++i) {
        // Clamping before the cast makes a large value saturate instead of wrapping: 40000 is
        // stored as 32767.
        const int16_t frame[3] = {static_cast<int16_t>(std::clamp(excerpt.leads[0][i], -32768, 32767)),
                                  static_cast<int16_t>(std::clamp(excerpt.leads[1][i], -32768, 32767)), 0};
        // Samples are interleaved, one 6-byte frame of three 16-bit values in the machine's byte
        // order per time step.
        out.write(reinterpret_cast<const char*>(frame), sizeof frame);
    }
    // The data must have left the stream's buffer before the path is handed on. A failed write
    // returns before any shared state is changed.
    if (!out.flush())
        return false;
    // Drops what an earlier sheet left in these singletons, so the beats below go into an empty
    // result set. It must come before the first AddKey.
    CHolterDataGetSingleton::ReleaseObject();
    CHolterDataManager::ReleaseDM();
    int previous = -1;
    for (const auto& [r, ventricular] : excerpt.beats) {
        tagDecResult beat;
        beat.R = r;
        // RR is 0 when there is no earlier beat or when that beat lies before the excerpt, because
        // previous is then negative. Beats at -50, 100 and 390 give 0, 0 and 290.
        beat.RR = previous < 0 ? 0 : r - previous;
        beat.TemplateType = ventricular ? TEMPLATE_V : TEMPLATE_N;
        previous = r;
        // Beats before the excerpt are walked through but not stored, since the file written above
        // has no samples for them.
        if (r >= 0)
            CHolterDataManager::GetInstance()->GetQrsRst()->AddKey(r, beat);
    }
    SRecordInfo record;
    // Matches the three channels in each frame of the file.
    record.LeadType = 3;
    record.SampleRate = excerpt.rate;
    record.ADGain = excerpt.adGain;
    record.DataFilePath = file.string();
    CPatientManager::GetPatientInInstance()->SetRecordInfo(record);
    CHolterGlobalParamSingleton::GetInstance()->SetSizePerMMFromDpi(kDpi, kDpi);
    CEnvSingleton::Instance()->InitParam();
    return true;
}

// The fill is needed because a new QImage has uninitialised pixels.
QImage Blank(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// Takes the path of a real recording: the excerpt goes to a temporary file, the patient singleton
// describes it, and the painter loads its samples from there. A null image is returned when any
// preparation fails.
QImage MultiLeadSheet()
{
    const Excerpt excerpt = Read208();
    // Declared before the painter so that it is destroyed after it, which keeps the data file in
    // place for as long as the painter lives.
    QTemporaryDir folder;
    if (!excerpt.ok || !folder.isValid() || !OpenExcerpt(excerpt, fs::path(folder.path().toStdString()) / "208.dat"))
        return {};
    CDrawMultiWave painter;
    SWaveInfo wave;
    CPatientManager::GetPatientInInstance()->GetWaveInfo(wave);
    painter.SetDrawMultiWaveInfo(wave);
    painter.SetMultiWaveCount(3, 1);
    painter.SetMultiWaveCount(std::vector<EWaveType>{WAVE_I, WAVE_II, WAVE_III});
    // Ten seconds at 25 mm/s are 250 mm, and 250 * 102 / 25.4 gives 1003 pixels after truncation.
    const int width = static_cast<int>(kSeconds * 25 * kDpi / 25.4);
    const int height = CDrawMultiWave::kLabelBandHeight + 3 * 150;
    painter.CalculateDrawWaveBound(RECT{0, 0, width, height});
    // Zero is the start of the temporary file, which is already the 60 second mark of the record.
    int begin = 0;
    painter.LoadWaveDataFromFile(begin, 0.0, {});
    QImage image = Blank(width, height);
    {
        // The block ends the painting before the image is returned.
        DeviceContext dc(&image);
        painter.DrawWave(&dc);
        painter.DrawTemplateInfo(&dc);
        painter.DrawMeaResult(&dc, 300, 400);
        painter.DrawFrame(&dc);
    }
    // Released while the temporary folder still exists, and so that the next sheet finds none of
    // these beats.
    CHolterDataGetSingleton::ReleaseObject();
    CHolterDataManager::ReleaseDM();
    return image;
}

// Needs neither file nor singletons of its own: the points are computed here and handed straight
// to the single-lead painter.
QImage STSheet()
{
    const Excerpt excerpt = Read208();
    if (!excerpt.ok)
        return {};
    // The first normal beat with 0.3 s before and 0.5 s after its R, at 10 mm/mV and 4 px/mm.
    const auto normal = std::find_if(excerpt.beats.begin(), excerpt.beats.end(), [&](const auto& b) {
        // Requiring more than half a second before the beat keeps the window's start, 0.3 s
        // earlier, from going below sample 0.
        return !b.second && b.first > excerpt.rate / 2;
    });
    if (normal == excerpt.beats.end())
        return {};
    // At 360 Hz a beat at 500 gives samples 392 up to, but not including, 680.
    const int from = normal->first - excerpt.rate * 3 / 10, to = normal->first + excerpt.rate / 2;
    SWaveData points;
    // Every second sample is taken, and the size check stops the loop if the beat lies near or
    // past the excerpt's end.
    for (int s = from; s < to && s < static_cast<int>(excerpt.leads[0].size()); s += 2) {
        tagWaveData p;
        // 10 mm/mV at 4 px/mm is 40 pixels per mV, so 100 units at a gain of 200 become 20 pixels.
        p.Value = static_cast<int16_t>(excerpt.leads[0][static_cast<size_t>(s)] * 40 / excerpt.adGain);
        // Each point stands for samples s and s + 1, so exactly one point can carry the beat even
        // when the R sample itself is skipped. BeatPos keeps the exact sample.
        if (s <= normal->first && normal->first < s + 2) {
            p.BeatFlag = 1;
            p.BeatPos = normal->first;
        }
        points.push_back(p);
    }
    CDrawOneWaveEx ex;
    ex.SetSizePerMM({kDpi / 25.4, kDpi / 25.4});
    ex.SetBound(RECT{100, 20, 500, 320});
    ex.SetWaveRect(RECT{100, 20, 500, 320});
    ex.SetWaveData(points, 0);
    QImage image = Blank(520, 340);
    {
        DeviceContext dc(&image);
        ex.DrawBackGround(&dc);
        dc.SelectPen(LogPen{PS_SOLID, 1, RGB(0, 0, 0)});
        ex.DrawWave(&dc, false);
        ex.DrawSTMeasureLine(&dc, 10, 20, 35);
        // Select the second line's handle, as a click on it does.
        const RECT handle = ex.GetHandleRect(1);
        ex.GetPointInRectType(POINT{(handle.left + handle.right) / 2, (handle.top + handle.bottom) / 2});
        // Drawn again with the same positions so that the picture shows the selected state.
        ex.DrawSTMeasureLine(&dc, 10, 20, 35);
    }
    return image;
}

}  // namespace

std::vector<Sheet> StripSheets()
{
    return {
        {QStringLiteral("CDrawMultiWave"), MultiLeadSheet},
        {QStringLiteral("CDrawOneWaveEx"), STSheet},
    };
}

}  // namespace gallery

#else

namespace gallery {

// Keeps the function defined in builds without the recordings, so main can append an empty list
// without a condition.
std::vector<Sheet> StripSheets() { return {}; }

}  // namespace gallery

#endif
