/*
 * Gives the painter tests their shared set-up and their checks on painted pictures. State lives in
 * process-wide singletons: AddBeat and StoredRR work on the beat store that ResetResults releases,
 * and ThreeLeadPainter changes the current case and the screen scale, so tests affect one another
 * unless they reset. TextStandsAt draws its text on a picture from WhiteImage and compares the
 * result with the painter's.
 */
#include "PainterSupport.h"

#include <HolterContainers.h>
#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterResults.h>
#include <HolterBase/HolterGlobalParam.h>
#include <HolterCases/PatientManager.h>
#include <HolterWidgets/DrawMultiWave.h>

namespace paintertest {

using namespace platform::ui;

void ResetResults()
{
    CHolterDataGetSingleton::ReleaseObject();
    CHolterDataManager::ReleaseDM();
}

void AddBeat(int r, int rr, int type)
{
    tagDecResult beat;
    beat.R = r;
    beat.RR = rr;
    beat.TemplateType = type;
    CHolterDataManager::GetInstance()->GetQrsRst()->AddKey(r, beat);
}

// -1 keeps a missing beat apart from a stored RR of 0; the pointer is read only when FindKey
// succeeds.
int StoredRR(int r)
{
    tagDecResult* beat = nullptr;
    return CHolterDataManager::GetInstance()->GetQrsRst()->FindKey(r, &beat) ? beat->RR : -1;
}

std::unique_ptr<CDrawMultiWave> ThreeLeadPainter(const std::string& path, int rate, int adGain, int dpi, float speed,
                                                 RECT bound)
{
    SRecordInfo record;
    record.LeadType = 3;
    record.SampleRate = rate;
    record.ADGain = adGain;
    record.DataFilePath = path;
    CPatientManager::GetPatientInInstance()->SetRecordInfo(record);
    CHolterGlobalParamSingleton::GetInstance()->SetSizePerMMFromDpi(dpi, dpi);

    auto painter = std::make_unique<CDrawMultiWave>();
    SWaveInfo wave;
    CPatientManager::GetPatientInInstance()->GetWaveInfo(wave);
    // Set after GetWaveInfo has been given the struct, so the caller's speed is the one the
    // painter receives.
    wave.PaperSpeed = speed;
    painter->SetDrawMultiWaveInfo(wave);
    painter->SetMultiWaveCount(3, 1);
    painter->SetMultiWaveCount(std::vector<EWaveType>{WAVE_I, WAVE_II, WAVE_III});
    painter->CalculateDrawWaveBound(bound);
    return painter;
}

QImage WhiteImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

COLORREF PixelAt(const QImage& image, int x, int y)
{
    if (!image.valid(x, y))
        return 0xFFFFFFFFu;
    const QRgb p = image.pixel(x, y);
    return RGB(static_cast<uint8_t>(qRed(p)), static_cast<uint8_t>(qGreen(p)), static_cast<uint8_t>(qBlue(p)));
}

SWaveData FlatPoints(int count, const std::vector<int>& beats, int firstSample, int samplesPerPoint)
{
    SWaveData points(static_cast<size_t>(count));
    // Indices must lie in 0 to count - 1. With firstSample 1000 and samplesPerPoint 4, index 5
    // gets BeatPos 1020.
    for (int i : beats) {
        points[static_cast<size_t>(i)].BeatFlag = 1;
        points[static_cast<size_t>(i)].BeatPos = firstSample + i * samplesPerPoint;
    }
    return points;
}

bool TextStandsAt(const QImage& image, const QString& text, RECT box, uint32_t flags, const LogFont& font)
{
    QImage alone = WhiteImage(image.width(), image.height());
    {
        DeviceContext dc(&alone);
        dc.SelectFont(font);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(RGB(0, 0, 0));
        dc.DrawText(text, box, flags);
    }
    // Glyph edges are smoothed: a pixel counts as ink when every channel is dark.
    const auto dark = [](QRgb p) { return qRed(p) < 128 && qGreen(p) < 128 && qBlue(p) < 128; };
    int inked = 0;
    for (int y = 0; y < alone.height(); ++y)
        for (int x = 0; x < alone.width(); ++x)
            if (dark(alone.pixel(x, y))) {
                ++inked;
                if (!dark(image.pixel(x, y)))
                    return false;
            }
    // Without this, a text that drew nothing would pass with no pixel compared.
    return inked > 0;
}

}  // namespace paintertest
