// The overlay view as a real window offscreen. List mode: rows and gain from the lab ini file,
// the page of a selected beat, paging that carries the selection along, row clicks (not without
// the edit right). Superposition mode on a recording of flat beats each with a pulse of its own
// height, loaded through the analysis manager: a band over two pulses takes exactly those beats
// out of the list and the picture and tells the owner; bands without height, with evaluation off
// or without the edit right take nothing; the remaining list goes to the Lorenz owner; the
// density colouring of the point mode.
#include "OverlayTestSupport.h"
#include "TilesFixture.h"

#include <HolterBase/IniReadWrite.h>
#include <HolterEngine/HolterUpdate.h>
#include <HolterTemplates/OverlayWaveDlg.h>
#include <HolterTemplates/OverlayWaveSettingDlg.h>
#include <HolterTemplates/SuperPositionWaveDlg.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <platform/Ini.h>
#include <platform/ui/HostWindow.h>

#include <HolterPageParts/LorenzPlotContext.h>
#include <HolterPageParts/LorenzPlotDlg.h>
#include <HolterPageParts/ReviewCommon.h>
#include <HolterPageParts/TileMessages.h>

#include <QComboBox>
#include <QMouseEvent>
#include <QScrollBar>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

using holter_templates::WM_HOLTER_CLASS_BEATS;
using holter_review::WM_HOLTER_CUR_BEAT;
using overlaytest::Band;
using overlaytest::Mouse;
using tilestest::DeliverPosted;
using tilestest::TileCase;

// A window that keeps the messages it receives and copies the beat lists they point to.
class OverlayOwner : public CVelmoraBaseWnd {
public:
    struct Message {
        uint32_t message;
        int64_t wParam;
        int64_t lParam;
        std::vector<int> beats;
    };
    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override
    {
        Message m{message, static_cast<int64_t>(wParam), static_cast<int64_t>(lParam), {}};
        if (message == WM_HOLTER_CLASS_BEATS && wParam != 0)
            m.beats = *reinterpret_cast<const std::vector<int>*>(wParam);
        if (message == WM_HOLTER_LORENZ_BEATS && lParam != 0)
            m.beats = *reinterpret_cast<const std::vector<int>*>(lParam);
        messages.push_back(m);
        if (react)
            react(messages.back());
        result = 0;
        return true;
    }
    std::vector<const Message*> Of(uint32_t message) const
    {
        std::vector<const Message*> out;
        for (const auto& m : messages)
            if (m.message == message)
                out.push_back(&m);
        return out;
    }
    std::vector<Message> messages;
    // What the window does with a message it received (as the detail dialog would).
    std::function<void(const Message&)> react;
};

class OverlayWave : public TileCase {
protected:
    void SetUp() override
    {
        TileCase::SetUp();
        ASSERT_EQ(CIniReadWrite::GetIniFile(ini, INI_LAB), 0);
        std::filesystem::create_directories(std::filesystem::path(ini).parent_path());
        hadIni = std::filesystem::exists(ini);
        if (hadIni) {
            std::ifstream in(ini, std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            savedIni = bytes.str();
        }
        std::filesystem::remove(ini);
        GetLorenzPlotContext() = SLorenzPlotContext{};
    }
    void TearDown() override
    {
        std::filesystem::remove(ini);
        if (hadIni)
            std::ofstream(ini, std::ios::binary) << savedIni;
        GetLorenzPlotContext() = SLorenzPlotContext{};
        TileCase::TearDown();
    }
    void WriteIni(const std::string& text) const { std::ofstream(ini, std::ios::binary) << text; }

    // Beats of `type` at the positions, listed in the engine's template classes as well.
    static void AddTypedBeats(const std::vector<int>& positions, int type)
    {
        std::vector<std::pair<int, int>> beats;
        CHolterSetData<int> members;
        for (int r : positions) {
            beats.emplace_back(r, type);
            members.Add(r);
        }
        AddBeats(beats, 128);
        CHolterDataManager::GetInstance()->GetTemplateClassify()->AddKey(type, members);
    }

    // A three-channel recording at 128 Hz, flat except for a pulse of pulses[k].second over
    // R - 2 .. R + 2 around each R = pulses[k].first.
    void OpenPulseCase(const std::vector<std::pair<int, int>>& pulses, int seconds)
    {
        const int rate = 128;
        std::vector<int16_t> samples(static_cast<size_t>(rate * seconds), 0);
        for (const auto& [r, height] : pulses)
            for (int s = r - 2; s <= r + 2; ++s)
                if (s >= 0 && s < static_cast<int>(samples.size()))
                    samples[static_cast<size_t>(s)] = static_cast<int16_t>(height);
        const std::filesystem::path data = folder / "rec_1.DAT";
        {
            std::ofstream out(data, std::ios::binary);
            for (const int16_t v : samples) {
                const int16_t frame[3] = {v, v, v};
                out.write(reinterpret_cast<const char*>(frame), sizeof frame);
            }
        }
        SRecordInfo record;
        record.SampleRate = rate;
        record.LeadType = 3;
        record.ADGain = 200;
        record.TimeLenth = seconds;
        record.BeginRecordTime = reviewkit::BeginTime();
        record.DataFilePath = data.string();
        reviewkit::OpenForReview(record);
    }

    // A superposition of the V beats, 400 x 400, under `owner`.
    std::unique_ptr<COverlayWaveDlg> Superpose(OverlayOwner& owner, const std::vector<int>& beats)
    {
        owner.resize(420, 420);
        auto view = std::make_unique<COverlayWaveDlg>();
        view->m_bListMode = false;
        view->m_nBeatsPerPage = 500;
        view->m_nOwnerType = TEMPLATE_V;
        view->m_bBandEvaluationOff = false;
        view->SetBeatList(beats, false);
        view->Create(IDD_OVERLAY_WAVE, &owner);
        view->setGeometry(0, 0, 400, 400);
        view->SetBeatList(beats, true);
        view->show();
        return view;
    }

    // The highest amplitude of a loaded beat (its pulse above its baseline).
    static int Peak(const COverlayWaveDlg& view, int r)
    {
        const auto& samples = view.BeatWaves().at(r);
        return *std::max_element(samples.begin(), samples.end()) - view.Baselines().at(r);
    }

    std::string ini;
    bool hadIni = false;
    std::string savedIni;
};

// The V beats of the pulse case: twelve beats 2 s apart, pulse heights 40, 80, ... 480.
std::vector<std::pair<int, int>> Pulses()
{
    std::vector<std::pair<int, int>> out;
    for (int k = 0; k < 12; ++k)
        out.emplace_back(256 + k * 256, 40 * (k + 1));
    return out;
}
std::vector<int> PulseBeats()
{
    std::vector<int> out;
    for (const auto& p : Pulses())
        out.push_back(p.first);
    return out;
}

TEST_F(OverlayWave, ListModeTakesItsRowsAndGainFromTheSettingsFile)
{
    OpenCase(128, 30);
    struct Case {
        const char* file;
        int rows;
        float gain;
        float speed;
        const char* beatsAfter;
    };
    const Case cases[] = {
        {"[ShowSetting]\r\nBeats=2\r\nGain=-1\r\nTimeLen=0\r\n", 20, 0.125f, 12.5f, "2"},
        {"[ShowSetting]\r\nGain=3\r\nTimeLen=2\r\n", 10, 2.0f, 50.0f, "0"},
    };
    for (const auto& c : cases) {
        WriteIni(c.file);
        OverlayOwner owner;
        COverlayWaveDlg view;
        view.Create(IDD_OVERLAY_WAVE, &owner);
        EXPECT_EQ(view.m_nBeatsPerPage, c.rows) << c.file;
        EXPECT_FLOAT_EQ(view.GainFactor(), c.gain) << c.file;
        EXPECT_FLOAT_EQ(view.DisplaySpeed(), c.speed) << c.file;
        EXPECT_EQ(platform::IniGetString(ini, "ShowSetting", "Beats", ""), c.beatsAfter) << c.file;
    }
}

TEST_F(OverlayWave, ListPagesToTheSelectedBeatAndCarriesItWhenScrolled)
{
    OpenCase(128, 200);
    WriteIni("[ShowSetting]\r\nBeats=2\r\nGain=2\r\nTimeLen=1\r\n");
    std::vector<int> positions;
    for (int k = 0; k < 100; ++k)
        positions.push_back(100 + k * 200);
    AddTypedBeats(positions, TEMPLATE_V);
    OverlayOwner owner;
    owner.resize(420, 620);
    COverlayWaveDlg view;
    view.m_bHostedByTemplatePage = true;
    view.Create(IDD_OVERLAY_WAVE, &owner);
    view.setGeometry(0, 0, 400, 600);
    view.show();
    view.m_nSelectedBeat = positions[45];
    view.ShowBeatTemplate();
    EXPECT_EQ(view.BeatList(), positions);
    EXPECT_EQ(view.FirstShown(), 40);
    EXPECT_EQ(view.ThumbPosition(), 40);
    EXPECT_EQ(view.ScrollMax(), 80);
    EXPECT_EQ(view.TitleText(), QStringLiteral("41-60 CH1"));
    ASSERT_EQ(view.PageWaves().size(), 20u);
    EXPECT_FALSE(view.PageWaves().front().empty());
    reviewkit::GrabToPng(&view, "overlay-list");

    // A beat without a result leaves the view as it is.
    view.m_nSelectedBeat = 7;
    view.ShowBeatTemplate();
    EXPECT_EQ(view.FirstShown(), 40);

    // Scrolled on so that the selected beat leaves the top: the page's first beat becomes the
    // selected one and the page hears of it (source 2).
    view.m_nSelectedBeat = positions[41];
    view.OnVScroll(QAbstractSlider::SliderPageStepAdd, 0);
    EXPECT_EQ(view.FirstShown(), 60);
    EXPECT_EQ(view.m_nSelectedBeat, positions[60]);
    DeliverPosted();
    auto cur = owner.Of(WM_HOLTER_CUR_BEAT);
    ASSERT_EQ(cur.size(), 1u);
    EXPECT_EQ(cur[0]->wParam, positions[60]);
    EXPECT_EQ(cur[0]->lParam, 2);
    // One beat back the selection stays on the page; a page back it becomes the last beat.
    view.OnVScroll(QAbstractSlider::SliderSingleStepSub, 0);
    EXPECT_EQ(view.FirstShown(), 59);
    EXPECT_EQ(view.m_nSelectedBeat, positions[60]);
    view.OnVScroll(QAbstractSlider::SliderPageStepSub, 0);
    EXPECT_EQ(view.FirstShown(), 39);
    EXPECT_EQ(view.m_nSelectedBeat, positions[58]);

    // A click on a row selects its beat; without the edit right clicks are dropped.
    DeliverPosted();
    owner.messages.clear();
    const int rowY = COverlayWaveDlg::kTitleHeight + 3 * view.RowHeight() + view.RowHeight() / 2;
    CPatientManager::GetPatientInInstance()->SetClientType(0);
    Mouse(&view, QEvent::MouseButtonPress, QPoint(100, rowY));
    DeliverPosted();
    EXPECT_TRUE(owner.messages.empty());
    CPatientManager::GetPatientInInstance()->SetClientType(1);
    Mouse(&view, QEvent::MouseButtonPress, QPoint(100, rowY));
    DeliverPosted();
    EXPECT_EQ(view.m_nSelectedBeat, positions[42]);
    ASSERT_EQ(owner.Of(WM_HOLTER_CUR_BEAT).size(), 1u);
    view.OnVScroll(QAbstractSlider::SliderToMaximum, 0);
    EXPECT_EQ(view.FirstShown(), 80);

    // The display settings: 30 rows at gain "2" and the first speed start again at the top with
    // the first beat selected.
    const auto previous = COverlayWaveSettingDlg::SetModalHook([](COverlayWaveSettingDlg& d) {
        d.FindChildById<QComboBox>(IDC_OVERLAY_SET_BEATS)->setCurrentIndex(4);
        d.FindChildById<QComboBox>(IDC_OVERLAY_SET_GAIN)->setCurrentIndex(3);
        d.FindChildById<QComboBox>(IDC_OVERLAY_SET_SPEED)->setCurrentIndex(0);
        d.OnOK();
        return d.Result();
    });
    view.OnCommand(ID_OVERLAY_SETTINGS);
    COverlayWaveSettingDlg::SetModalHook(previous);
    EXPECT_EQ(view.m_nBeatsPerPage, 30);
    EXPECT_FLOAT_EQ(view.GainFactor(), 2.0f);
    EXPECT_FLOAT_EQ(view.DisplaySpeed(), 12.5f);
    EXPECT_EQ(view.FirstShown(), 0);
    EXPECT_EQ(view.ScrollMax(), 70);
    EXPECT_EQ(view.m_nSelectedBeat, positions[0]);
    EXPECT_EQ(view.PageWaves().size(), 30u);
    EXPECT_EQ(platform::IniGetString(ini, "ShowSetting", "Gain", ""), "3");

    // A lead command switches the lead and tells the page.
    owner.messages.clear();
    view.OnCommand(ID_OVERLAY_LEAD_FIRST + 1);
    DeliverPosted();
    EXPECT_EQ(view.m_nLead, 1);
    ASSERT_EQ(owner.Of(holter_templates::WM_HOLTER_LEAD_CHANGED).size(), 1u);
    EXPECT_EQ(owner.Of(holter_templates::WM_HOLTER_LEAD_CHANGED)[0]->lParam, 1);
    EXPECT_TRUE(view.TitleText().endsWith(QStringLiteral("CH2")));
}

TEST_F(OverlayWave, BandTakesTheBeatsDrawnUnderIt)
{
    OpenPulseCase(Pulses(), 40);
    AddTypedBeats(PulseBeats(), TEMPLATE_V);
    OverlayOwner owner;
    OverlayOwner lorenz;
    GetLorenzPlotContext().LorenzOwner = &lorenz;
    auto view = Superpose(owner, PulseBeats());
    ASSERT_EQ(view->BeatWaves().size(), 12u);
    EXPECT_FALSE(view->ReadOneByOne());
    EXPECT_EQ(view->TitleText(), QStringLiteral("12 CH1"));
    const int middle = (COverlayWaveDlg::kTitleHeight + view->height()) / 2;
    const int r4 = PulseBeats()[4];
    const int r5 = PulseBeats()[5];
    const int p4 = Peak(*view, r4);
    const int p5 = Peak(*view, r5);
    ASSERT_LT(p4, p5);
    ASSERT_GT(Peak(*view, PulseBeats()[6]), p5 + 1);
    ASSERT_LT(Peak(*view, PulseBeats()[3]), p4 - 1);
    // The pulse stands at R, 30 % into the beat.
    const int x = static_cast<int>(COverlayWaveDlg::kBeatSamples * 0.3);
    EXPECT_EQ(view->CachedPicture().pixelColor(x, middle - p4), QColor(0, 255, 0));
    reviewkit::GrabToPng(view.get(), "overlay-superposition-lines");

    struct Refusal {
        const char* name;
        QPoint from, to;
        int clientType;
        bool evaluationOff;
    };
    const Refusal refusals[] = {
        {"horizontal", {x - 10, middle - p5 - 1}, {x + 10, middle - p5 - 1}, 1, false},
        {"vertical", {x, middle - p5 - 1}, {x, middle - p4 + 1}, 1, false},
        {"same class", {x - 10, middle - p5 - 1}, {x + 10, middle - p4 + 1}, 1, true},
        {"no edit right", {x - 10, middle - p5 - 1}, {x + 10, middle - p4 + 1}, 0, false},
    };
    for (const auto& r : refusals) {
        CPatientManager::GetPatientInInstance()->SetClientType(r.clientType);
        view->m_bBandEvaluationOff = r.evaluationOff;
        Band(view.get(), r.from, r.to);
        EXPECT_TRUE(owner.Of(WM_HOLTER_CLASS_BEATS).empty()) << r.name;
        EXPECT_EQ(view->BeatList().size(), 12u) << r.name;
    }
    CPatientManager::GetPatientInInstance()->SetClientType(1);
    view->m_bBandEvaluationOff = false;

    // A band over the two pulses: exactly those beats, mode 2; they leave the list and the
    // picture (overdrawn in black) while the others stay.
    Band(view.get(), {x - 10, middle - p5 - 1}, {x + 10, middle - p4 + 1});
    const auto taken = owner.Of(WM_HOLTER_CLASS_BEATS);
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0]->beats, (std::vector<int>{r4, r5}));
    EXPECT_EQ(taken[0]->lParam, 2);
    EXPECT_EQ(view->BeatList().size(), 10u);
    EXPECT_EQ(view->BeatWaves().count(r4), 0u);
    EXPECT_EQ(view->CachedPicture().pixelColor(x, middle - p4), QColor(0, 0, 0));
    EXPECT_EQ(view->CachedPicture().pixelColor(x, middle - Peak(*view, PulseBeats()[8])), QColor(0, 255, 0));
    EXPECT_EQ(view->TitleText(), QStringLiteral("10 CH1"));

    // The owner's removal passes the remaining list, ascending, to the Lorenz owner.
    const int r9 = PulseBeats()[9];
    view->RemoveBeats({r9});
    const auto sent = lorenz.Of(WM_HOLTER_LORENZ_BEATS);
    ASSERT_EQ(sent.size(), 1u);
    std::vector<int> expected = PulseBeats();
    std::erase_if(expected, [&](int r) { return r == r4 || r == r5 || r == r9; });
    EXPECT_EQ(sent[0]->beats, expected);
    EXPECT_EQ(view->BeatList(), expected);
}

TEST_F(OverlayWave, PointModeColoursTheDensity)
{
    OpenPulseCase(Pulses(), 40);
    AddTypedBeats(PulseBeats(), TEMPLATE_V);
    OverlayOwner owner;
    auto view = Superpose(owner, PulseBeats());
    view->OnCommand(IDC_OVERLAY_DRAW_MODE);
    ASSERT_TRUE(view->m_bPointMode);
    const SOverlayPointColours& colours = view->PointColours();
    EXPECT_EQ(colours.Colours.size(), static_cast<size_t>(COverlayWaveDlg::kBeatSamples));
    EXPECT_EQ(colours.Means.size(), static_cast<size_t>(COverlayWaveDlg::kBeatSamples));
    int red = 0;
    const QImage& picture = view->CachedPicture();
    for (int y = COverlayWaveDlg::kTitleHeight; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            red += picture.pixelColor(x, y) == QColor(255, 0, 0) ? 1 : 0;
    EXPECT_GT(red, 0);
    reviewkit::GrabToPng(view.get(), "overlay-superposition-points");
    // Back to lines.
    view->OnCommand(IDC_OVERLAY_DRAW_MODE);
    EXPECT_FALSE(view->m_bPointMode);
}

TEST_F(OverlayWave, SuperpositionPanelCutsBeatsAndFeedsTheLorenzPlot)
{
    OpenPulseCase(Pulses(), 40);
    AddTypedBeats(PulseBeats(), TEMPLATE_V);
    OverlayOwner detail;
    detail.resize(420, 720);
    CSuperPositionWaveDlg panel;
    panel.Create(IDD_SUPERPOSITION, &detail);
    panel.setGeometry(0, 0, 400, 700);
    panel.show();
    panel.SetBeatPositions(PulseBeats(), false);
    panel.m_pDetailWnd = &detail;
    panel.m_nTemplateType = TEMPLATE_V;
    // The Lorenz series are out of date: the compact plot has them computed.
    CHolterUpdate::GetInstance()->SetAnalysisState(ANALYSIS_LORENZ, 1);
    panel.CreateChildren();
    EXPECT_FALSE(panel.LorenzPlot()->Points().empty());
    ASSERT_NE(panel.Overlay(), nullptr);
    ASSERT_NE(panel.LorenzPlot(), nullptr);
    EXPECT_FALSE(panel.PointMode());
    EXPECT_FALSE(panel.Overlay()->m_bPointMode);
    EXPECT_EQ(panel.Overlay()->BeatList(), PulseBeats());
    EXPECT_EQ(panel.LorenzPlot()->m_vecBeats, PulseBeats());
    // Overlay between the button row and the Lorenz plot, which takes the lowest third.
    EXPECT_EQ(panel.Overlay()->geometry().top(), panel.Button(IDC_SUPERPOSITION_LINES)->height() + 10);
    EXPECT_EQ(panel.Overlay()->geometry().bottom() + 1, panel.LorenzPlot()->geometry().top());
    EXPECT_EQ(panel.LorenzPlot()->geometry().bottom(), 699);

    // Points and back to lines.
    panel.OnCommand(IDC_SUPERPOSITION_POINTS);
    EXPECT_TRUE(panel.Overlay()->m_bPointMode);
    EXPECT_FALSE(panel.Overlay()->PointColours().Colours.empty());
    panel.OnCommand(IDC_SUPERPOSITION_LINES);
    EXPECT_FALSE(panel.Overlay()->m_bPointMode);

    // The detail dialog moves what the band took and has the overlay drop it.
    detail.react = [&panel](const OverlayOwner::Message& m) {
        if (m.message == WM_HOLTER_CLASS_BEATS)
            panel.Overlay()->RemoveBeats(m.beats);
    };
    COverlayWaveDlg* overlay = panel.Overlay();
    const int middle = (COverlayWaveDlg::kTitleHeight + overlay->height()) / 2;
    const int x = static_cast<int>(COverlayWaveDlg::kBeatSamples * 0.3);
    const int r4 = PulseBeats()[4];
    const int r5 = PulseBeats()[5];
    const QPoint from(x - 10, middle - Peak(*overlay, r5) - 1);
    const QPoint to(x + 10, middle - Peak(*overlay, r4) + 1);
    // Current class = reference class: the band takes nothing.
    panel.SetSameClass(true);
    Band(overlay, from, to);
    EXPECT_TRUE(detail.Of(WM_HOLTER_CLASS_BEATS).empty());
    panel.SetSameClass(false);
    Band(overlay, from, to);
    const auto taken = detail.Of(WM_HOLTER_CLASS_BEATS);
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0]->beats, (std::vector<int>{r4, r5}));
    EXPECT_EQ(taken[0]->lParam, 2);
    std::vector<int> remaining = PulseBeats();
    std::erase_if(remaining, [&](int r) { return r == r4 || r == r5; });
    EXPECT_EQ(panel.LorenzPlot()->m_vecBeats, remaining);
    reviewkit::GrabToPng(&panel, "superposition-panel");

    // A new list while the large Lorenz window is open reaches it as well.
    panel.LorenzPlot()->OpenLargePlot();
    ASSERT_NE(LargeLorenzPlot(), nullptr);
    panel.SetBeatPositions({PulseBeats()[0], PulseBeats()[1]}, true);
    EXPECT_EQ(LargeLorenzPlot()->m_vecBeats, (std::vector<int>{PulseBeats()[0], PulseBeats()[1]}));
    EXPECT_EQ(panel.Overlay()->BeatWaves().size(), 2u);

    // Closing the panel takes both children and the large window with it; reopening makes new
    // children on the owner's current list.
    panel.close();
    EXPECT_EQ(panel.Overlay(), nullptr);
    EXPECT_EQ(panel.LorenzPlot(), nullptr);
    EXPECT_EQ(LargeLorenzPlot(), nullptr);
    EXPECT_EQ(GetLorenzPlotContext().LorenzOwner, nullptr);
    panel.show();
    panel.SetBeatPositions(remaining, false);
    panel.CreateChildren();
    ASSERT_NE(panel.Overlay(), nullptr);
    EXPECT_EQ(panel.Overlay()->BeatList(), remaining);
    EXPECT_EQ(panel.LorenzPlot()->m_vecBeats, remaining);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
