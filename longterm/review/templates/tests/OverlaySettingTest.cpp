// The template views' base window and the overlay's display settings (the dialog as a real
// window offscreen, the values it stores and how the overlay reads them back from the lab ini),
// and the superposition's density colouring and rubber-band hit test.
#include <HolterReviewKit.h>

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/IniReadWrite.h>
#include <HolterTemplates/OverlayPointColours.h>
#include <HolterTemplates/OverlayWaveSettingDlg.h>
#include <HolterTemplates/TemplateBaseDlg.h>
#include <platform/Ini.h>
#include <platform/ui/Events.h>
#include <platform/ui/MessageBox.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

class OverlaySetting : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(CIniReadWrite::GetIniFile(ini, INI_LAB), 0);
        std::filesystem::create_directories(std::filesystem::path(ini).parent_path());
        // Run outside the test driver the data folder is the user's: keep what the file held.
        hadFile = std::filesystem::exists(ini);
        if (hadFile)
            saved = Bytes();
        std::filesystem::remove(ini);
        reviewkit::UseScreenDpi96();
    }
    void TearDown() override
    {
        std::filesystem::remove(ini);
        if (hadFile)
            Write(saved);
    }

    void Write(const std::string& text) const { std::ofstream(ini, std::ios::binary) << text; }
    std::string Bytes() const
    {
        std::ifstream in(ini, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    // A key of "ShowSetting" as the platform's ini engine reads it ("" when missing).
    std::string Key(const char* key) const
    {
        return platform::IniGetString(ini, "ShowSetting", key, "");
    }

    std::string ini;
    bool hadFile = false;
    std::string saved;
};

TEST_F(OverlaySetting, StoredIndexesBecomeListValues)
{
    struct Case {
        const char* file;
        int beats;
        float gain;
        float speed;
        int timeLength;
    };
    const Case cases[] = {
        {"[ShowSetting]\r\nBeats=2\r\nGain=2\r\nTimeLen=2\r\n", 20, 1.0f, 50.0f, 1000},
        {"[ShowSetting]\r\nBeats=0\r\nGain=-1\r\nTimeLen=1\r\n", 10, 0.125f, 25.0f, 500},
        {"[ShowSetting]\r\nBeats=6\r\nGain=3\r\nTimeLen=0\r\n", 40, 2.0f, 12.5f, 250},
        // Another time index scales the window and leaves the speed as it was.
        {"[ShowSetting]\r\nBeats=1\r\nGain=0\r\nTimeLen=4\r\n", 15, 0.25f, 33.0f, 2000},
    };
    for (const auto& c : cases) {
        Write(c.file);
        SOverlayShowSetting setting;
        setting.Speed = 33.0f;
        LoadOverlayShowSetting(setting);
        EXPECT_EQ(setting.BeatsPerPage, c.beats) << c.file;
        EXPECT_FLOAT_EQ(setting.Gain, c.gain) << c.file;
        EXPECT_FLOAT_EQ(setting.Speed, c.speed) << c.file;
        EXPECT_EQ(setting.TimeLength, c.timeLength) << c.file;
    }
}

TEST_F(OverlaySetting, MissingKeysAreWrittenAsZero)
{
    Write("[ShowSetting]\r\nGain=3\r\n");
    SOverlayShowSetting setting;
    LoadOverlayShowSetting(setting);
    EXPECT_EQ(setting.BeatsPerPage, 10);
    EXPECT_FLOAT_EQ(setting.Gain, 2.0f);
    EXPECT_FLOAT_EQ(setting.Speed, 12.5f);
    EXPECT_EQ(Key("Beats"), "0");
    EXPECT_EQ(Key("TimeLen"), "0");
    EXPECT_EQ(Key("Gain"), "3");
}

TEST_F(OverlaySetting, DialogPreselectsTheGivenValues)
{
    struct Case {
        float gain;
        float speed;
        int beats;
        int beatsRow, gainRow, speedRow;
    };
    const Case cases[] = {
        {0.5f, 25.0f, 20, 2, 1, 1},
        {2.0f, 50.0f, 40, 6, 3, 2},
        {1.0f, 6.25f, 10, 0, 2, 2},
        // A gain below the list (read from a stored -1) starts on the first entry.
        {0.125f, 12.5f, 15, 1, 0, 0},
    };
    for (const auto& c : cases) {
        COverlayWaveSettingDlg dialog;
        dialog.SetValues(c.gain, c.speed, c.beats);
        ASSERT_TRUE(dialog.LoadHostLayout());
        dialog.OnInitDialog();
        EXPECT_EQ(dialog.FindChildById<QComboBox>(IDC_OVERLAY_SET_BEATS)->currentIndex(), c.beatsRow) << c.gain;
        EXPECT_EQ(dialog.FindChildById<QComboBox>(IDC_OVERLAY_SET_GAIN)->currentIndex(), c.gainRow) << c.gain;
        EXPECT_EQ(dialog.FindChildById<QComboBox>(IDC_OVERLAY_SET_SPEED)->currentIndex(), c.speedRow) << c.gain;
    }
    COverlayWaveSettingDlg shown;
    shown.SetValues(0.5f, 25.0f, 20);
    ASSERT_TRUE(shown.LoadHostLayout());
    shown.OnInitDialog();
    EXPECT_EQ(shown.FindChildById<QComboBox>(IDC_OVERLAY_SET_BEATS)->currentText(), QStringLiteral("20"));
    EXPECT_EQ(shown.FindChildById<QComboBox>(IDC_OVERLAY_SET_GAIN)->currentText(), QStringLiteral("1/2"));
    EXPECT_EQ(shown.FindChildById<QComboBox>(IDC_OVERLAY_SET_SPEED)->count(), 3);
    EXPECT_EQ(shown.FindChildById<QComboBox>(IDC_OVERLAY_SET_SPEED)->itemText(0), QStringLiteral("12.5 mm/s"));
    EXPECT_EQ(shown.GetTitle(), QStringLiteral("显示设置"));
    reviewkit::GrabToPng(&shown, "overlay-display-settings");
}

TEST_F(OverlaySetting, OkStoresTheChoiceAndTheOverlayReadsItBack)
{
    Write("[ShowSetting]\r\nBeats=2\r\nGain=2\r\nTimeLen=1\r\n");
    const auto previous = COverlayWaveSettingDlg::SetModalHook([](COverlayWaveSettingDlg& d) {
        d.FindChildById<QComboBox>(IDC_OVERLAY_SET_GAIN)->setCurrentIndex(3);
        d.FindChildById<QComboBox>(IDC_OVERLAY_SET_SPEED)->setCurrentIndex(0);
        d.FindChildById<QComboBox>(IDC_OVERLAY_SET_BEATS)->setCurrentIndex(4);
        d.OnOK();
        return d.Result();
    });
    COverlayWaveSettingDlg dialog;
    dialog.SetValues(1.0f, 25.0f, 20);
    EXPECT_EQ(dialog.DoModal(), platform::ui::IDOK);
    COverlayWaveSettingDlg::SetModalHook(previous);
    EXPECT_EQ(dialog.m_nBeatsPerPage, 30);
    EXPECT_FLOAT_EQ(dialog.m_fGain, 2.0f);
    EXPECT_FLOAT_EQ(dialog.m_fSpeed, 12.5f);
    EXPECT_EQ(Key("Gain"), "3");
    EXPECT_EQ(Key("TimeLen"), "0");
    EXPECT_EQ(Key("Beats"), "4");
    SOverlayShowSetting setting;
    LoadOverlayShowSetting(setting);
    EXPECT_FLOAT_EQ(setting.Gain, 2.0f);
    EXPECT_FLOAT_EQ(setting.Speed, 12.5f);
    EXPECT_EQ(setting.BeatsPerPage, 30);
}

TEST_F(OverlaySetting, CancelLeavesTheFileUntouched)
{
    const std::string before = "[ShowSetting]\r\nBeats=2\r\nGain=-1\r\nTimeLen=1\r\n";
    Write(before);
    const auto previous = COverlayWaveSettingDlg::SetModalHook([](COverlayWaveSettingDlg& d) {
        d.FindChildById<QComboBox>(IDC_OVERLAY_SET_GAIN)->setCurrentIndex(3);
        platform::ui::KitEvent cancel;
        cancel.id = platform::ui::EventId::Command;
        cancel.senderId = platform::ui::IDCANCEL;
        d.DispatchEvent(cancel);
        return d.Result();
    });
    COverlayWaveSettingDlg dialog;
    dialog.SetValues(0.125f, 25.0f, 20);
    EXPECT_EQ(dialog.DoModal(), platform::ui::IDCANCEL);
    COverlayWaveSettingDlg::SetModalHook(previous);
    EXPECT_EQ(Bytes(), before);
}

TEST(TemplateBase, BackgroundBrushAndControlColours)
{
    const ETheme stored = CEnvSingleton::Instance()->GetSoftWareTheme();
    for (const ETheme theme : {THEME_0, THEME_1}) {
        CEnvSingleton::Instance()->SetSoftWareTheme(theme);
        CTemplateBaseDlg view(0);
        EXPECT_EQ(view.GetBKColor(), RGB(238, 246, 252));
        EXPECT_EQ(view.BackgroundBrush().color(), QColor(238, 246, 252));
        auto* label = new QLabel(QStringLiteral("Beats"), &view);
        auto* edit = new QLineEdit(&view);
        ASSERT_NE(view.CtlColor(&view), nullptr);
        EXPECT_EQ(view.CtlColor(label), &view.BackgroundBrush());
        EXPECT_FALSE(label->autoFillBackground());
        EXPECT_EQ(view.CtlColor(edit), nullptr);
        view.resize(160, 60);
        label->setGeometry(10, 10, 80, 20);
        edit->setGeometry(10, 32, 120, 22);
        const QImage picture = view.grab().toImage();
        EXPECT_EQ(picture.pixelColor(150, 5), QColor(238, 246, 252));
        // The static text shows the view's colour around its glyphs; the edit its own white.
        EXPECT_EQ(picture.pixelColor(85, 12), QColor(238, 246, 252));
        EXPECT_NE(picture.pixelColor(120, 43), QColor(238, 246, 252));
        if (theme == THEME_1)
            reviewkit::GrabToPng(&view, "template-view-base");
    }
    CEnvSingleton::Instance()->SetSoftWareTheme(stored);
}

}  // namespace

// The density colouring: red near the column mean, yellow within one deviation, green beyond.
TEST(OverlayPointColours, ColumnsColourByDistanceFromTheMean)
{
    // Five beats of two columns around baselines 100, 0, 0, 0, 0: column 0 holds -4, 0, 0, 0, +4.
    const std::vector<std::vector<short>> beats = {{96, 100}, {0, 0}, {0, 1}, {0, 2}, {4, 3}};
    const std::vector<short> baselines = {100, 0, 0, 0, 0};
    const SOverlayPointColours out = CalcPointColours(beats, baselines);
    ASSERT_EQ(out.Colours.size(), 2u);
    EXPECT_EQ(out.Colours.at(0).at(0), RGB(255, 0, 0));
    EXPECT_EQ(out.Colours.at(0).at(-4), RGB(0, 255, 0));
    EXPECT_EQ(out.Colours.at(0).at(4), RGB(0, 255, 0));
    EXPECT_FLOAT_EQ(out.Means[0], 0.0f);
    // Column 1 holds 0, 0, 1, 2, 3: mean 1.2, deviation about 1.30.
    EXPECT_EQ(out.Colours.at(1).at(1), RGB(255, 0, 0));
    EXPECT_EQ(out.Colours.at(1).at(2), RGB(255, 255, 0));
    EXPECT_EQ(out.Colours.at(1).at(0), RGB(255, 255, 0));
    EXPECT_EQ(out.Colours.at(1).at(3), RGB(0, 255, 0));
    EXPECT_EQ(out.LargestAmplitude, 4);
    // All beats alike: no deviation, every amplitude lies outside both open bands.
    const SOverlayPointColours flat = CalcPointColours({{5}, {5}}, {0, 0});
    EXPECT_EQ(flat.Colours.at(0).at(5), RGB(0, 255, 0));
    EXPECT_TRUE(CalcPointColours({}, {}).Colours.empty());
}

// The band takes the beats drawn under it, one pixel per sample from the left edge.
TEST(OverlayBand, TakesTheBeatsDrawnUnderIt)
{
    // Three beats of 10 samples on baseline 0: flat at 0, a peak of 40 at sample 5, a dip of -30
    // at sample 8. Picture left edge 10, middle 100 (amplitude a is drawn at y = 100 - a).
    std::vector<short> flat(10, 0), peak(10, 0), dip(10, 0);
    peak[5] = 40;
    dip[8] = -30;
    const std::map<int, std::vector<short>> beats = {{1000, flat}, {2000, peak}, {3000, dip}};
    const std::map<int, short> baselines = {{1000, 0}, {2000, 0}, {3000, 0}};
    struct Case {
        const char* what;
        int x0, y0, x1, y1;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"over the peak", 14, 50, 16, 70, {2000}},
        {"drawn right to left, bottom to top", 16, 70, 14, 50, {2000}},
        {"over peak and dip", 15, 50, 18, 140, {1000, 2000, 3000}},
        {"peak and dip only", 15, 55, 19, 65, {2000}},
        {"the dip alone", 17, 125, 18, 135, {3000}},
        {"left of the dip's column", 16, 125, 17, 135, {}},
        {"purely horizontal", 10, 100, 19, 100, {}},
        {"purely vertical", 15, 0, 15, 200, {}},
        {"beyond the samples", 30, 0, 40, 200, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SelectBeatsInRect(beats, baselines, 10, 100, c.x0, c.y0, c.x1, c.y1), c.expected) << c.what;
}
