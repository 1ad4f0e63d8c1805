// What the page tests of the long-term review share besides the review kit: a small case over a
// sparse recording of zero samples in a temporary folder, a parent page that keeps the messages
// it receives, and printing to a PDF file with the
// print dialog answered. Header only; the including test links HolterView, HolterReport and
// GoogleTest.
#pragma once

#include <HolterReviewKit.h>

#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterReport/PrintFrame.h>
#include <HolterWidgets/VelmoraBaseWnd.h>
#include <platform/ui/Printing.h>

#include <QByteArray>
#include <QPrinter>
#include <QString>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace reviewkit {

// A page that takes the messages of its children.
class MessageLog : public CVelmoraBaseWnd {
public:
    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override
    {
        messages.push_back({message, wParam, lParam});
        result = 0;
        return true;
    }
    struct Message {
        uint32_t message;
        uintptr_t wParam;
        intptr_t lParam;
    };
    std::vector<Message> messages;
};

// Opens a case over a sparse recording of zero samples in a fresh temporary folder named after
// `prefix` and the running test (AD gain 200, editable, beginning at the kit's begin time); the
// folder.
inline std::filesystem::path OpenZeroCase(const std::string& prefix, int rate, int minutes, int leads)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         (prefix + "-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    reviewkit::UseScreenDpi96();
    reviewkit::ClearStore();
    const std::filesystem::path data = folder / "rec_1.DAT";
    { std::ofstream touch(data, std::ios::binary); }
    std::filesystem::resize_file(data, static_cast<uintmax_t>(minutes) * 60 * rate * leads * 2);
    SRecordInfo record;
    record.SampleRate = rate;
    record.LeadType = leads;
    record.ADGain = 200;
    record.TimeLenth = minutes * 60;
    record.BeginRecordTime = reviewkit::BeginTime();
    record.DataFilePath = data.string();
    reviewkit::OpenForReview(record);
    return folder;
}

// Closes what OpenZeroCase opened and removes its folder.
inline void CloseZeroCase(const std::filesystem::path& folder)
{
    reviewkit::CloseCase();
    std::filesystem::remove_all(folder);
}

// Sends printing to a PDF printer of its own writing `pdf`, whether or not the machine has a
// default printer, with the print dialog answered, for the life of the object.
class PdfPrinting {
public:
    explicit PdfPrinting(const QString& pdf) : m_saved(qgetenv("QUENTA_PRINTER_PDF"))
    {
        qputenv("QUENTA_PRINTER_PDF", pdf.toUtf8());
        m_source = platform::ui::SetPrinterSource(
            [pdf] { return platform::ui::PdfPrinter(pdf.toUtf8().constData()); });
        m_hook = CPrintFrame::SetPrintDialogHook([](QPrinter&, SPrintDialogRange&) { return true; });
    }
    ~PdfPrinting()
    {
        CPrintFrame::SetPrintDialogHook(m_hook);
        platform::ui::SetPrinterSource(m_source);
        if (m_saved.isNull())
            qunsetenv("QUENTA_PRINTER_PDF");
        else
            qputenv("QUENTA_PRINTER_PDF", m_saved);
    }
    PdfPrinting(const PdfPrinting&) = delete;
    PdfPrinting& operator=(const PdfPrinting&) = delete;

private:
    QByteArray m_saved;
    platform::ui::PrinterSource m_source;
    decltype(CPrintFrame::SetPrintDialogHook({})) m_hook;
};

}  // namespace reviewkit
