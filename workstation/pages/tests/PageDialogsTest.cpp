// The follow-up registration and wave-test dialogs, and a record dropped on a page opening the
// wave-test dialog, offscreen.
#include <WorkstationPages/DataCorrelativePage.h>
#include <WorkstationPages/PageDialogs.h>

#include "PagesTestSupport.h"
#include "PtbRecord.h"

#include <WorkstationCases/ItCaseRecord.h>
#include <WorkstationControls/Wave.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <Wfdb.h>

namespace workstation::pages {
namespace {

namespace ui = platform::ui;
namespace fs = std::filesystem;
using test::WritePtbRecord;

// Runs the dialogs modally and works them from WhenShown callbacks. A callback is registered
// before the dialog opens, because RunModal, like a drop on the page, returns after the dialog has
// closed. The callbacks copy texts or samples into locals of the test, and the comparison follows
// once the dialog has ended. Wave data comes from a record built in memory or from record files
// written to a temporary folder.
QuerySystemTime Time(int year, int month, int day, int hour, int minute, int second)
{
    QuerySystemTime t{};
    t.Year = uint16_t(year);
    t.Month = uint16_t(month);
    t.Day = uint16_t(day);
    t.Hour = uint16_t(hour);
    t.Minute = uint16_t(minute);
    t.Second = uint16_t(second);
    return t;
}

using test::WhenShown;

TEST(FollowupDialog, DatesShowInFullAndAZeroYearLeavesTheField)
{
    struct Case {
        QuerySystemTime date;
        QString text;
    };
    const Case cases[] = {
        {Time(2024, 3, 5, 8, 7, 6), QStringLiteral("2024-03-05 08:07:06")},
        {Time(2024, 12, 31, 23, 59, 59), QStringLiteral("2024-12-31 23:59:59")},
        {Time(0, 3, 5, 8, 7, 6), QString()},
    };
    for (const Case& c : cases) {
        const QString text = FollowupDateText(c.date);
        EXPECT_EQ(text, c.text);
        // A null and an empty QString compare equal, so this line is what proves that a year of 0
        // gives a null text and not merely an empty one.
        EXPECT_EQ(text.isNull(), c.text.isNull());
    }
}

TEST(FollowupDialog, ShowsTheEntryAndBothWaysOfClosingEndWith16)
{
    tagFollowupEntry entry{};
    test::SetField(entry.PatientName, QStringLiteral("张伟"));
    test::SetField(entry.Phone, QStringLiteral("13800000000"));
    test::SetField(entry.SetDoctor, QStringLiteral("李明"));
    test::SetField(entry.RegDoctor, QStringLiteral("王芳"));
    entry.SetDate = Time(2024, 3, 5, 8, 7, 6);  // the registration date has year 0

    QStringList shown;
    {
        // The block ends this dialog's life before the second one is built on the same entry.
        CRegFollowupDlg dialog(nullptr, &entry);
        WhenShown<CRegFollowupDlg>([&](CRegFollowupDlg& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("登记随访"));
            for (const char* name : {"patient_name", "patient_phone", "doctor_set", "date_set", "doctor_reg", "date_reg"}) {
                auto* edit = d.FindChildByName<QLineEdit>(QString::fromLatin1(name));
                // A field missing from the layout becomes a visible text that fails the comparison
                // below, instead of a null pointer that stops the program.
                shown << (edit ? edit->text() : QStringLiteral("<missing>"));
            }
            d.FindChildByName<QPushButton>(QStringLiteral("btn_finish"))->click();  // does nothing
            // The finish button must leave the dialog open, so the loop is still running and the
            // close button below is what ends it.
            EXPECT_TRUE(d.IsRunningModal());
            test::SavePicture(&d, QStringLiteral("page_reg_followup.png"));
            d.FindChildByName<QPushButton>(QStringLiteral("btn_close"))->click();
        });
        EXPECT_EQ(dialog.RunModal(nullptr), kFollowupDialogClosed);
    }
    EXPECT_EQ(shown, (QStringList{"张伟", "13800000000", "李明", "2024-03-05 08:07:06", "王芳", ""}));

    CRegFollowupDlg dialog(nullptr, &entry);
    // Closing the window must give the same result code as the close button, so callers need not
    // tell the two apart.
    WhenShown<CRegFollowupDlg>([](CRegFollowupDlg& d) { d.close(); });  // the window's own close
    EXPECT_EQ(dialog.RunModal(nullptr), kFollowupDialogClosed);
}

TEST(WaveTestDialog, ShowsExactlyTheFirstLead)
{
    CItCaseRecord record;
    constexpr int kLeads = 12, kSamples = 5000;
    // Samples lie lead after lead: sample i of a lead is at lead * 5000 + i. The buffer has room
    // for 12 * 5000 = 60000 values, while SampleCount holds the 5000 of one lead.
    record.Wave.Samples = AllocRecordSamples(kLeads * kSamples);
    record.Wave.SampleCount = kSamples;
    // Lead 0 has values from 0 to 299, lead 1 from 1000 to 1299 and so on up to 11299, which still
    // fits 16 bits. A sample taken from a wrong lead therefore cannot match.
    for (int lead = 0; lead < kLeads; ++lead)
        for (int i = 0; i < kSamples; ++i)
            record.Wave.Samples[lead * kSamples + i] = int16_t(lead * 1000 + i % 300);
    CWaveTestDlg dialog(&record);
    std::vector<int16_t> samples;
    WhenShown<CWaveTestDlg>([&](CWaveTestDlg& d) {
        EXPECT_TRUE(d.Initialised());
        if (auto* wave = d.FindChildByName<SWave>(QStringLiteral("my_wave")))
            samples = wave->Samples();
        d.FindChildByName<QPushButton>(QStringLiteral("btn_close"))->click();
    });
    dialog.RunModal(nullptr);
    ASSERT_EQ(samples.size(), size_t(kSamples));
    // The record's buffer begins with lead 0, so comparing from its start covers exactly the first
    // lead.
    EXPECT_TRUE(std::equal(samples.begin(), samples.end(), record.Wave.Samples));

    // A record without samples gives an empty trace.
    CItCaseRecord empty;
    CWaveTestDlg none(&empty);
    // Three dummy values, so the empty result at the end has to come from the dialog.
    samples.assign(3, 1);
    WhenShown<CWaveTestDlg>([&](CWaveTestDlg& d) {
        samples = d.FindChildByName<SWave>(QStringLiteral("my_wave"))->Samples();
        d.EndDialog(0);
    });
    none.RunModal(nullptr);
    EXPECT_TRUE(samples.empty());
}

TEST(WaveTestDialog, ARecordDroppedOnAPageOpensWithItsFirstLeadUnlessItIsOfKind8)
{
    QTemporaryDir dir;
    const fs::path resting = fs::path(dir.path().toStdString()) / "s0010_re.ECG";
    const fs::path rhythm = fs::path(dir.path().toStdString()) / "rhythm.ECG";
    ASSERT_NO_FATAL_FAILURE(WritePtbRecord(resting, 0));
    ASSERT_NO_FATAL_FAILURE(WritePtbRecord(rhythm, 8));
    wfdb::Header header;
    std::vector<std::vector<int32_t>> signals;
    std::string error;
    // Reads the same recording through the WFDB library as the reference, limited to the 10000
    // samples that the dialog is expected to show.
    ASSERT_TRUE(wfdb::ReadSignals(fs::path(QUENTA_SHARED_DATA) / "wfdb" / "s0010_re.hea", &header, &signals, &error, 0, 10000));

    test::TabPage page(QStringLiteral("layout:page_data_correlative"));
    CDataCorrelativeHandler handler;
    handler.InitPage(page.tab.get());
    int opened = 0;
    std::vector<int16_t> samples;
    WhenShown<CWaveTestDlg>([&](CWaveTestDlg& d) {
        ++opened;
        samples = d.FindChildByName<SWave>(QStringLiteral("my_wave"))->Samples();
        d.resize(800, 400);
        test::SavePicture(&d, QStringLiteral("page_wave_test.png"));
        d.FindChildByName<QPushButton>(QStringLiteral("btn_close"))->click();
    });
    // Both files go in with one drop; the count of 1 shows that the record of kind 8 was passed
    // over while the other one opened.
    handler.OnDropFile({QString::fromStdString(resting.string()), QString::fromStdString(rhythm.string())});
    ASSERT_EQ(opened, 1);
    ASSERT_EQ(samples.size(), 10000u);
    // The reference values have 32 bits and are limited before the cast: 40000 becomes 32767,
    // where a bare cast would wrap round to -25536.
    for (size_t i = 0; i < samples.size(); ++i)
        ASSERT_EQ(samples[i], int16_t(std::clamp(signals[0][i], -32768, 32767))) << i;

    // A record of kind 8 opens nothing (the pending check would report "no dialog shown").
    handler.OnDropFile({QString::fromStdString(rhythm.string())});
    QApplication::processEvents();
    EXPECT_EQ(opened, 1);
}

}  // namespace
}  // namespace workstation::pages
