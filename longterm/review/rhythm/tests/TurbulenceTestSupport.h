// Support of the turbulence and capacity page tests: the review kit's small case (three leads at
// 128 Hz, an hour), turbulence results put straight into the engine's store, the print preview a
// page opened, pixel counts, and the pictures kept in build/artefacts/HolterView/.
#pragma once

#include "RhythmTestSupport.h"

#include <HolterReviewKit.h>
#include <ReviewPageKit.h>

#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterEngine/HolterUpdate.h>
#include <HolterReport/PrintFrame.h>

#include <QApplication>
#include <QCoreApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace hrttest {

inline constexpr int kRate = 128;
inline constexpr int kMinutes = 60;

using reviewkit::MessageLog;
using reviewkit::PdfPrinting;
using rhythmtest::Grab;

// How many times the page received `message`.
inline int Count(const MessageLog& log, uint32_t message)
{
    return static_cast<int>(std::count_if(log.messages.begin(), log.messages.end(),
                                          [message](const MessageLog::Message& m) { return m.message == message; }));
}

inline void Deliver()
{
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// A turbulence result at `r`: onset and slope in thousandths, the curve `base` + 10 i, and the
// index of the slope's first interval.
inline SHRTResult Hrt(int r, int onset, int slope, int base = 700, int slopeIndex = 3)
{
    SHRTResult result;
    result.R = r;
    result.TurbulenceOnset = onset;
    for (int i = 0; i < kHrtCurvePoints; ++i)
        result.RRCurve[i] = base + 10 * i;
    result.SlopeFirst = static_cast<float>(slopeIndex);
    result.SlopeSecond = slope;
    return result;
}

inline void AddHrt(const SHRTResult& result)
{
    CHolterDataManager::GetInstance()->GetHRTRst()->AddKey(result.R, result);
}

// The pixels of `colour` (0x00BBGGRR) inside `area` of the picture.
inline int CountColour(const QImage& image, COLORREF colour, const QRect& area)
{
    const QRgb wanted = qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour)) & 0xFFFFFF;
    const QRect r = area.intersected(image.rect());
    int count = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            count += (image.pixel(x, y) & 0xFFFFFF) == wanted ? 1 : 0;
    return count;
}

// The print preview a page opened.
inline CPreviewPrint* ShownPreview()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* shown = qobject_cast<CPreviewPrint*>(widget); shown != nullptr && shown->isVisible())
            return shown;
    return nullptr;
}

// A case over a sparse recording of zero samples in a fresh temporary folder (editable).
class ZeroCase : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = reviewkit::OpenZeroCase("hrtdc", kRate, kMinutes, 3);
        for (int flag = 0; flag < kHolterAnalysisTypes; ++flag)
            CHolterUpdate::GetInstance()->SetAnalysisState(static_cast<EAnalysisType>(flag), 0);
    }
    void TearDown() override { reviewkit::CloseZeroCase(folder); }

    std::filesystem::path folder;
};

}  // namespace hrttest
