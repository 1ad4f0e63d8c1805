// The acquisition window on its layout, offscreen: the live view in the "sample_dlg" place, the
// toolbar menus setting their value labels and reaching the view, the start/stop toggle.
#include <WorkstationAcquisition/SampleChildDlg.h>
#include <WorkstationAcquisition/SampleDlg.h>

#include "AcquisitionTestSupport.h"

#include <WorkstationConfig/SystemSet.h>

#include <platform/ui/Layout.h>
#include <platform/ui/Menu.h>

#include <QCoreApplication>
#include <QLabel>

#include <gtest/gtest.h>

namespace workstation {
namespace {

namespace ui = platform::ui;

// Puts a live view (timers not started) into every "sample_dlg" place.
class LiveViews final : public ui::RealWindowHandler {
public:
    // The handler is global to the window kit, so this object must exist before the dialog builds
    // its layout and must outlive it. The test declares it ahead of the dialog, which makes it the
    // later of the two to be destroyed.
    LiveViews() { ui::SetRealWindowHandler(this); }
    ~LiveViews() override { ui::SetRealWindowHandler(nullptr); }
    QWidget* CreateRealWindow(ui::RealWindowElement& element) override
    {
        // Other window classes get no real window here, so the live view is the only child this
        // handler creates.
        if (element.WindowClass() != QLatin1String("sample_dlg")) return nullptr;
        CSampleChildDlg::Services services;
        // With the timers off nothing ticks by itself, and the view changes only through the
        // commands the test sends.
        services.startTimers = false;
        return new CSampleChildDlg(nullptr, &element, services);
    }
    void DestroyRealWindow(ui::RealWindowElement& element) override { delete element.RealWindow(); }
};

// A missing label reads as an empty text, so a wrong name fails the comparison instead of
// dereferencing null.
QString LabelText(const CSampleDlg& dlg, const char* name)
{
    auto* label = dlg.FindChildByName<QLabel>(QLatin1String(name));
    return label ? label->text() : QString();
}

TEST(SampleWindow, ToolbarMenusSetTheirLabelsAndTheView)
{
    // The settings object is shared by the whole process, so the value is set here and not
    // assumed.
    CSystemSet::GetInstance().Machine_Type = 0;
    LiveViews views;
    CSampleDlg dlg;
    int chosen = 0;
    // The hook stands in for the user's pick. It captures the variable by reference, so each later
    // assignment decides what the next popup returns. The earlier hook is kept because the lambda
    // must not remain installed once the variable is gone.
    const ui::MenuHook previous = ui::SetMenuHook([&chosen](const ui::KitMenu&, const QPoint&) { return chosen; });
    const int code = acqtest::RunWith(dlg, [&] {
        CSampleChildDlg* view = dlg.LiveView();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("快速心电"));
        // The layout's own texts until a menu item is chosen.
        EXPECT_EQ(LabelText(dlg, "current_sample_hp"), QStringLiteral("0.50 HZ"));
        EXPECT_EQ(LabelText(dlg, "current_sample_notch"), QStringLiteral("ACC_OFF"));

        struct Case {
            const char* button;
            int id;
            const char* label;
            const char* text;
        };
        // The tens digit of an id tells the menu and the units digit the entry: 12 is the second
        // entry of the first menu, 63 the third entry of the sixth.
        const Case cases[] = {
            {"btn_layout_mode", 12, "current_layout_mode", "两列"},
            {"btn_gain", 23, "current_sample_gain", "20 mm/mV"},
            {"btn_speed", 31, "current_sample_speed", "12.5 mm/s"},
            {"btn_hp", 46, "current_sample_hp", "0.80 HZ"},
            {"btn_lp", 53, "current_sample_lp", "75 HZ"},
            {"btn_notch", 63, "current_sample_notch", "AC_60"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.button);
            chosen = c.id;
            dlg.PopupToolMenu(QLatin1String(c.button));
            EXPECT_EQ(LabelText(dlg, c.label), QString::fromUtf8(c.text));
        }
        // The view is read only after all six choices, so these checks also show that a later
        // choice leaves the earlier ones standing. Both highPassStep 3 and timeConstant 2 come
        // from the single id 46.
        EXPECT_EQ(view->Columns(), 2);
        EXPECT_FLOAT_EQ(view->Gain(), 20.0f);
        EXPECT_FLOAT_EQ(view->Speed(), 12.5f);
        const AcqFilterIndices f = view->Filters();
        EXPECT_EQ(f.highPassStep, 3);
        EXPECT_EQ(f.timeConstant, 2);
        EXPECT_EQ(f.lowPass, 2);
        EXPECT_EQ(f.notch, 2);

        // Nothing chosen: nothing changes.
        chosen = 0;
        // The expected gain text is the one left by id 23 in the loop, not the layout's own.
        dlg.PopupToolMenu(QStringLiteral("btn_gain"));
        EXPECT_EQ(LabelText(dlg, "current_sample_gain"), QStringLiteral("20 mm/mV"));

        // Start and stop toggle the button and reach the view after the press.
        dlg.ToggleStart();
        EXPECT_TRUE(dlg.Recording());
        EXPECT_EQ(LabelText(dlg, "txt_sample_start"), QStringLiteral("停止"));
        // The label changes within the call, but the command to the view waits in the event queue.
        // Without this the view would not have started yet.
        QCoreApplication::processEvents();
        // No blocks have been taken in, so the recording starts at sample 0.
        EXPECT_EQ(view->RecordingStartSample(), 0);
        // The log is created between start and stop, so it holds only what the stop shows. Nothing
        // was recorded, which is below the 12 seconds needed, hence the single refusal.
        acqtest::BoxLog boxes;
        dlg.ToggleStart();
        EXPECT_EQ(LabelText(dlg, "txt_sample_start"), QStringLiteral("开始"));
        QCoreApplication::processEvents();
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("采集不够12秒，数据无法保存"));
        EXPECT_EQ(boxes.boxes[0].caption, QStringLiteral("采集"));

        dlg.resize(1366, 768);
        // The resize has to be worked through by the layout before the picture is taken.
        QCoreApplication::processEvents();
        acqtest::SaveGrab(&dlg, QStringLiteral("page_sample"));
        dlg.EndDialog(ui::IDCANCEL);
    });
    ui::SetMenuHook(previous);
    EXPECT_EQ(code, ui::IDCANCEL);
}

}  // namespace
}  // namespace workstation
