// Support of the QT page tests: a three-hour case (a sparse recording of zero samples, three leads
// at 128 Hz, beginning 2023-05-01 10:00:00) with per-minute and hourly QT records put straight
// into the engine's store, a parent page that keeps the messages it receives, pixel searches in
// window pictures and the pictures kept in build/artefacts/HolterView/.
#pragma once

#include <HolterReviewKit.h>
#include <ReviewPageKit.h>

#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterEngine/HolterUpdate.h>
#include <HolterReport/PrintFrame.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <utility>
#include <vector>

namespace qttest {

inline constexpr int kRate = 128;
inline constexpr int kMinutes = 180;

using reviewkit::MessageLog;

// The record of minute i: QT values that differ by kind and minute.
inline SHRInfo MinuteRecord(int i)
{
    SHRInfo m;
    m.Position = i * 60 * kRate + 64;
    m.MeanHR = 70;
    m.MinHR = 60;
    m.MaxHR = 80;
    m.Beats = 70;
    m.MaxQT = 420 + i % 10, m.MeanQT = 390 + i % 7, m.MinQT = 360 + i % 5;
    m.MaxQTc = 450 + i % 9, m.MeanQTc = 430, m.MinQTc = 410 - i % 3;
    m.MaxQTd = 80 + i % 4, m.MeanQTd = 50, m.MinQTd = 20 + i % 6;
    return m;
}

inline void AddMinutes(int count)
{
    CHolterVectorData<SHRInfo>* minutes = CHolterDataManager::GetInstance()->GetMinHRInfo();
    for (int i = 0; i < count; ++i)
        minutes->Add(MinuteRecord(i));
}

inline SHRInfo* Minute(int i)
{
    SHRInfo* m = nullptr;
    CHolterDataManager::GetInstance()->GetMinHRInfo()->GetAt(i, nullptr, &m);
    return m;
}

inline void DeliverPosted()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// Whether the picture has a pixel of `colour` (0x00BBGGRR) in rows [top, bottom).
inline bool HasColour(const QImage& image, COLORREF colour, int top = 0, int bottom = -1)
{
    const QRgb wanted = qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour));
    const int end = bottom < 0 ? image.height() : std::min(bottom, image.height());
    for (int y = std::max(0, top); y < end; ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (wanted & 0xFFFFFF))
                return true;
    return false;
}

inline bool SaveArtefact(QWidget* widget, const QString& name)
{
    QDir().mkpath(QString::fromUtf8(QUENTA_ARTEFACTS_DIR));
    return widget->grab().save((QString::fromUtf8(QUENTA_ARTEFACTS_DIR) + QStringLiteral("/%1.png")).arg(name));
}

using reviewkit::CloseZeroCase;
using reviewkit::OpenZeroCase;
using reviewkit::PdfPrinting;

class QtCase : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = OpenZeroCase("qt", kRate, kMinutes, 3);
        // Nothing pending: the panel would otherwise run the QT analysis on the zero recording.
        for (int flag = 0; flag < kHolterAnalysisTypes; ++flag)
            CHolterUpdate::GetInstance()->SetAnalysisState(static_cast<EAnalysisType>(flag), 0);
        CHolterUpdate::GetInstance()->SetWndState(WND_QT, 0);
    }
    void TearDown() override { CloseZeroCase(folder); }

    std::filesystem::path folder;
};

}  // namespace qttest
