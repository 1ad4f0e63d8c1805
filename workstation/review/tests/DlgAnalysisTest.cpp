// The analysis page's choices, its wave window showing all leads superimposed, the page itself
// on its layout with the review's window classes, and those classes' registration.
#include <WorkstationReview/DlgAnalysis.h>
#include <WorkstationReview/DlgDrawWava.h>
#include <WorkstationReview/EcgWavePanel.h>
#include <WorkstationReview/ReviewWindows.h>
#include <platform/ui/Application.h>
#include <platform/ui/Layout.h>

#include "ReviewTestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QApplication>
#include <QTimer>

#include <cmath>
#include <map>

using namespace workstation;

namespace {

// A case of the lead set whose second sample set is one beat of 600 samples at 500 Hz, a bell
// per lead.
void FillBeat(CItCaseRecord& record, int leadSet = 0)
{
    // The lead count comes from the lead set, so one helper serves both the 12-lead tests and the
    // 18-lead test, which passes set 4.
    const int kLeads = EcgLeadCountOfLeadSet(leadSet);
    constexpr int kSamples = 600;
    // Both buffers hold one lead after the other, 600 values each, which makes 7200 values for 12
    // leads. The index lead * kSamples + i below relies on that order.
    AllocSampleBuffer(&record.Wave.Samples, uint32_t(kLeads * kSamples));
    AllocSampleBuffer(&record.Wave.Templates, uint32_t(kLeads * kSamples));
    for (int lead = 0; lead < kLeads; ++lead)
        for (int i = 0; i < kSamples; ++i) {
            // The bell is centred on sample 300 and 12 samples wide. At sample 312 t is 1, so lead
            // 0 has fallen from its peak of 200 to 74.
            const double t = (i - 300) / 12.0;
            // The peak grows by 60 with the lead, from 200 on lead 0 to 860 on lead 11, so
            // superimposed curves stay distinguishable.
            record.Wave.Templates[lead * kSamples + i] = int16_t(std::lround((200 + 60 * lead) * std::exp(-t * t)));
            // The first sample set is a flat zero line, so a bell in a picture can only come from
            // Templates.
            record.Wave.Samples[lead * kSamples + i] = 0;
        }
    record.Wave.Resolution = 1000;
    record.Wave.SampleRate = 500;
    record.Wave.SampleCount = kSamples;
    record.Wave.TemplateCount = kSamples;
    record.Wave.LeadSet = uint16_t(leadSet);
}

int RunWith(platform::ui::HostDialog& dialog, std::function<void()> actions)
{
    // RunModal blocks until the dialog ends, so the actions are queued first and run once its
    // event loop turns. They must close the dialog themselves, or RunModal never returns.
    QTimer::singleShot(0, qApp, std::move(actions));
    return dialog.RunModal(nullptr);
}

}  // namespace

TEST(DlgAnalysis, LeadButtonsFollowTheLeadSet)
{
    // The mask has one character per button from 530 to 548, where 1 means shown. Thirteen ones
    // therefore cover 530 to 542.
    EXPECT_EQ(LeadButtonMask(0), "1111111111111000000");  // 12 leads: 543..548 hidden
    // The three zeros stand at positions 13 to 15 and hide 543 to 545, while 546 to 548 stay
    // shown.
    EXPECT_EQ(LeadButtonMask(1), "1111111111111000111");
    EXPECT_EQ(LeadButtonMask(2), "1111111111111000111");
    EXPECT_EQ(LeadButtonMask(3), "1111111111111111100");
    EXPECT_EQ(LeadButtonMask(9), "1111111111111111111");
    struct Case {
        int id, lead;
    };
    // Button 530 means all leads and gives -1. From 531 on the lead is the id less 531, so 548
    // gives 17. Ids outside the row give -2, which cannot be mistaken for the all-leads value.
    for (const Case c : {Case{530, -1}, Case{531, 0}, Case{542, 11}, Case{548, 17}, Case{529, -2}, Case{549, -2}})
        EXPECT_EQ(OverlayLeadOfButton(c.id), c.lead) << c.id;
    EXPECT_EQ(AnalysisSpeedOfIndex(2), 200.0f);
    // An index of -1 is what a combo box reports without a selection. It gives 0, as does an index
    // past the last entry.
    EXPECT_EQ(AnalysisSpeedOfIndex(-1), 0.0f);
    EXPECT_EQ(AnalysisSpeedOfIndex(4), 0.0f);
    EXPECT_EQ(AnalysisGainOfIndex(0), 25.0f);
    EXPECT_EQ(AnalysisGainOfIndex(4), 200.0f);
    EXPECT_EQ(AnalysisGainOfIndex(5), 0.0f);
}

TEST(DlgAnalysis, WaveWindowPaintsThePanelInOverlay)
{
    CDlgAnalysisWava window;
    window.resize(900, 500);
    QDir().mkpath(QUENTA_ARTEFACTS_DIR);
    // Without a panel: white.
    const QImage empty = window.grab().toImage();
    // The mask drops the alpha byte, so only the colour is compared.
    EXPECT_EQ(empty.pixel(450, 250) & 0xFFFFFF, 0xFFFFFFu);

    CItCaseRecord record;
    FillBeat(record);
    // The panel is declared after the window and the record it works with, so it is destroyed
    // before both.
    CEcgWavePanel panel(&window, record);
    // The scroll bar, gain and speed are set before SetDisplayMode, because that call draws the
    // image.
    panel.ScrollBarOn = 0;
    panel.Gain = AnalysisGainOfIndex(0);
    panel.Speed = AnalysisSpeedOfIndex(0);
    ASSERT_EQ(panel.SetDisplayMode(2, OverlayLeadOfButton(530)), 1);
    EXPECT_EQ(panel.OverlayLead, -1);
    window.SetPanel(&panel);
    const QImage shown = window.grab().toImage();
    shown.save(QString(QUENTA_ARTEFACTS_DIR) + "/analysis_wava_overlay.png");
    // With the scroll bar off, the panel's image covers the whole window.
    EXPECT_EQ(shown.size(), panel.Image().size());
}

TEST(DlgAnalysis, ReviewWindowClassesAreRegisteredWithTheirSharing)
{
    ReviewWindowHandler handler;
    ASSERT_EQ(handler.classes.size(), 3u);
    // Each entry pairs a sharing flag with a function that makes the window. True goes with the
    // window that is handed out again on later requests.
    EXPECT_TRUE(handler.classes.at(QStringLiteral("Diagnose_DrawWava")).first);
    EXPECT_FALSE(handler.classes.at(QStringLiteral("Diagnose_Analysis")).first);
    EXPECT_FALSE(handler.classes.at(QStringLiteral("fastcase_DrawECG")).first);
    platform::ui::RealWindowElement element;
    // The diagnosis page's host window is the program's one.
    QWidget* first = handler.classes.at(kWndClassDrawWave).second(element);
    EXPECT_EQ(first, &CDlgDrawWava::Instance());
    EXPECT_EQ(handler.classes.at(kWndClassDrawWave).second(element), first);
    delete first;  // as the handler does at its end: the next request makes a new one
    EXPECT_NE(&CDlgDrawWava::Instance(), nullptr);
    // Analysis windows: a new one per element.
    std::unique_ptr<QWidget> a(handler.classes.at(kWndClassAnalysis).second(element));
    // Two class names lead to the same window type. The caller owns what comes back, hence the
    // unique_ptr.
    std::unique_ptr<QWidget> b(handler.classes.at(kWndClassFastCaseDraw).second(element));
    EXPECT_NE(dynamic_cast<CDlgAnalysisWava*>(a.get()), nullptr);
    EXPECT_NE(dynamic_cast<CDlgAnalysisWava*>(b.get()), nullptr);
    // Both windows are alive here, so different addresses prove different objects.
    EXPECT_NE(a.get(), b.get());
    // The null check above made another window, which is deleted while the application object
    // still exists.
    delete &CDlgDrawWava::Instance();
}

TEST(DlgAnalysis, PageShowsTheOpenCaseSuperimposedAndFollowsItsButtonsAndCombos)
{
    // The handler must exist before the dialog, because the layout's wave window is created
    // through the registered classes.
    ReviewWindowHandler handler;
    CItCaseRecord record;
    FillBeat(record);
    CDlgAnalysis dialog(record);
    const int code = RunWith(dialog, [&] {
        // A 12-lead record shows ALL and I .. V6 only.
        for (int id = 530; id <= 548; ++id) {
            QWidget* button = dialog.FindChildById(id);
            ASSERT_NE(button, nullptr) << id;
            // isHidden reads the button's own flag, so the result does not depend on whether its
            // parents are on screen.
            EXPECT_EQ(button->isHidden(), id >= 543) << id;
        }
        CEcgWavePanel* panel = dialog.Panel();
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(dialog.WaveWindow(), nullptr) << "the layout's mfcwnd_analysis gives the wave window";
        EXPECT_EQ(dialog.WaveWindow()->Panel(), panel);
        // The page's own copy of the open case, all leads superimposed at 100 mm/s and 25 mm/mV.
        ASSERT_NE(panel->Record(), nullptr);
        EXPECT_NE(panel->Record(), &record);
        // The sample buffers are separate too, so the copy is deep and the page does not share
        // memory with the caller's record.
        EXPECT_NE(panel->Record()->Wave.Templates, record.Wave.Templates);
        EXPECT_EQ(panel->DisplayMode, kWaveModeOverlay);
        EXPECT_EQ(panel->OverlayLead, -1);
        EXPECT_EQ(panel->Speed, 100.0f);
        EXPECT_EQ(panel->Gain, 25.0f);
        EXPECT_EQ(panel->ScrollBarOn, 0);
        QDir().mkpath(QUENTA_ARTEFACTS_DIR);
        const QImage page = dialog.grab().toImage();
        page.save(QString(QUENTA_ARTEFACTS_DIR) + "/page_analysis.png");
        const QImage wave = dialog.WaveWindow()->grab().toImage();
        // Trace ink above the baseline, right of the calibration pulse: the superimposed bells.
        int inked = 0;
        // Stopping 8 pixels above the middle keeps the baseline out of the count. The packed
        // colour is decided mainly by its red byte: black counts as ink, a light red such as
        // 0xFF8080 does not.
        for (int y = 0; y < wave.height() / 2 - 8; ++y)
            for (int x = wave.width() / 8; x < wave.width(); ++x) inked += (wave.pixel(x, y) & 0xFFFFFF) < 0x404040 ? 1 : 0;
        EXPECT_GT(inked, 100);

        // click() runs the handler before it returns, so the results can be checked at once.
        // Button 533 is lead 533 - 531 = 2.
        dialog.FindChildById<QAbstractButton>(533)->click();
        EXPECT_EQ(dialog.SelectedLead(), 2);
        EXPECT_EQ(panel->OverlayLead, 2);
        dialog.FindChildById<QAbstractButton>(530)->click();
        EXPECT_EQ(panel->OverlayLead, -1);
        auto* speed = dialog.FindChildByName<QComboBox>(QStringLiteral("cmb_wava_speed"));
        auto* gain = dialog.FindChildByName<QComboBox>(QStringLiteral("cmb_wava_gain"));
        ASSERT_NE(speed, nullptr);
        ASSERT_NE(gain, nullptr);
        speed->setCurrentIndex(2);
        EXPECT_EQ(panel->Speed, 200.0f);
        gain->setCurrentIndex(3);
        EXPECT_EQ(panel->Gain, 100.0f);
        speed->setCurrentIndex(-1);  // no selection: ignored
        // Index -1 translates to speed 0, and the unchanged 200 shows that this zero never reaches
        // the panel.
        EXPECT_EQ(panel->Speed, 200.0f);
        dialog.FindChildByName<QAbstractButton>(QStringLiteral("btn_sava"))->click();
        EXPECT_TRUE(dialog.IsRunningModal()) << "the save button does nothing";
        dialog.FindChildByName<QAbstractButton>(QStringLiteral("btn_quit"))->click();
    });
    // The quit button ends the modal loop with code 16.
    EXPECT_EQ(code, 16);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(DlgAnalysis, LeadButtonsOfAnEighteenLeadRecordAllShow)
{
    ReviewWindowHandler handler;
    CItCaseRecord record;
    FillBeat(record, 4);
    CDlgAnalysis dialog(record);
    RunWith(dialog, [&] {
        for (int id = 530; id <= 548; ++id) EXPECT_FALSE(dialog.FindChildById(id)->isHidden()) << id;
        // This test leaves the modal loop by btn_close, the one above by btn_quit.
        dialog.FindChildByName<QAbstractButton>(QStringLiteral("btn_close"))->click();
    });
}
