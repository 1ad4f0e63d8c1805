// Support of the turbulence and capacity page tests: a small case over a sparse recording of zero
// samples (three leads at 128 Hz, beginning at the review kit's begin time), turbulence results
// put straight into the engine's store, a parent page that keeps the messages it receives,
// printing to a PDF file, and the pictures kept in build/artefacts/HolterView/.
#pragma once

#include <HolterReviewKit.h>

#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterEngine/HolterUpdate.h>
#include <HolterReport/PrintFrame.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

namespace hrttest {

inline constexpr int kRate = 128;
inline constexpr int kMinutes = 60;

class MessageLog : public CVelmoraBaseWnd {
public:
    bool OnWindowMessage(uint32_t message, uintptr_t, intptr_t, intptr_t& result) override
    {
        messages.push_back(message);
        result = 0;
        return true;
    }
    int Count(uint32_t message) const { return static_cast<int>(std::count(messages.begin(), messages.end(), message)); }
    std::vector<uint32_t> messages;
};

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

inline QImage Grab(QWidget* widget, const QString& name)
{
    const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QDir().mkpath(QStringLiteral(QUENTA_ARTEFACTS_DIR));
    image.save(QStringLiteral(QUENTA_ARTEFACTS_DIR "/%1.png").arg(name));
    return image;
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

// Sends printing to a PDF file with the print dialog answered, for the life of the object.
class PdfPrinting {
public:
    explicit PdfPrinting(const QString& pdf) : m_saved(qgetenv("QUENTA_PRINTER_PDF"))
    {
        qputenv("QUENTA_PRINTER_PDF", pdf.toUtf8());
        m_hook = CPrintFrame::SetPrintDialogHook([](QPrinter&, SPrintDialogRange&) { return true; });
    }
    ~PdfPrinting()
    {
        CPrintFrame::SetPrintDialogHook(m_hook);
        if (m_saved.isNull())
            qunsetenv("QUENTA_PRINTER_PDF");
        else
            qputenv("QUENTA_PRINTER_PDF", m_saved);
    }
    PdfPrinting(const PdfPrinting&) = delete;
    PdfPrinting& operator=(const PdfPrinting&) = delete;

private:
    QByteArray m_saved;
    decltype(CPrintFrame::SetPrintDialogHook({})) m_hook;
};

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
        folder = std::filesystem::temp_directory_path() /
                 ("hrtdc-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        reviewkit::UseScreenDpi96();
        reviewkit::ClearStore();
        const std::filesystem::path data = folder / "rec_1.DAT";
        { std::ofstream touch(data, std::ios::binary); }
        std::filesystem::resize_file(data, static_cast<uintmax_t>(kMinutes) * 60 * kRate * 3 * 2);
        SRecordInfo record;
        record.SampleRate = kRate;
        record.LeadType = 3;
        record.ADGain = 200;
        record.TimeLenth = kMinutes * 60;
        record.BeginRecordTime = reviewkit::BeginTime();
        record.DataFilePath = data.string();
        CPatientManager::GetPatientInInstance()->SetRecordInfo(record);
        CPatientManager::GetPatientInInstance()->SetClientType(1);
        for (int flag = 0; flag < kHolterAnalysisTypes; ++flag)
            CHolterUpdate::GetInstance()->SetAnalysisState(static_cast<EAnalysisType>(flag), 0);
    }
    void TearDown() override
    {
        reviewkit::ClearStore();
        CPatientManager::GetPatientInInstance()->SetRecordInfo(SRecordInfo{});
        CPatientManager::GetPatientInInstance()->SetClientType(0);
        std::filesystem::remove_all(folder);
    }

    std::filesystem::path folder;
};

}  // namespace hrttest
