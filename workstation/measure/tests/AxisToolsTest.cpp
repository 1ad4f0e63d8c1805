// The QRS axis entry, dial and table.
#include "MeasureTestSupport.h"

#include <WorkstationMeasure/AxisTools.h>
#include <WorkstationMeasure/CaliperResult.h>

#include <QLineEdit>
#include <QPushButton>

#include <cmath>

#include <gtest/gtest.h>

using namespace workstation;
using measure_test::RecordingOwner;

// Each step is 0.01. Text that holds no number, such as an empty string, "abc" or a lone "-",
// counts as zero, and stepping up from -0.01 gives "0.00" without a sign.
TEST(AxisEntry, StepsKeepTheSignInFront) {
    struct Case {
        const char* text;
        bool plus;
        const char* result;
    };
    const Case cases[] = {
        {"0.00", false, "-0.01"}, {"-0.01", true, "0.00"},  {"-0.01", false, "-0.02"}, {"0.00", true, "0.01"},
        {"0.05", false, "0.04"},  {"0.01", false, "0.00"},  {"-0.50", true, "-0.49"},  {"1.99", true, "2.00"},
        {"", false, "-0.01"},     {"abc", true, "0.01"},    {"-", true, "0.01"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StepAmplitude(QString::fromLatin1(c.text), c.plus), QString::fromLatin1(c.result))
            << '"' << c.text << "\" " << (c.plus ? "plus" : "minus");
}

// The needle runs the opposite way to the axis: 60 gives 360 - 60 = 300, while -30 gives 30. Axis
// 0 gives 360 rather than 0. Trailing letters are ignored, so "75x" reads as 75.
TEST(AxisEntry, AxisTextGivesAxisAndNeedle) {
    struct Case {
        const char* text;
        int axis, needle;
    };
    for (const Case c : {Case{"60", 60, 300}, Case{"-30", -30, 30}, Case{"", 0, 360}, Case{"90", 90, 270},
                         Case{"-120", -120, 120}, Case{"75x", 75, 285}}) {
        const SAxisSend send = ParseAxisText(QString::fromLatin1(c.text));
        EXPECT_EQ(send.Axis, c.axis) << c.text;
        EXPECT_EQ(send.Needle, c.needle) << c.text;
    }
}

TEST(AxisEntry, ButtonsStepAndSendIntoTheRecord) {
    RecordingOwner owner;
    SCaliperResult result{};
    SCaliperShared& shared = CaliperShared();
    // The shared state outlives this test but points at its local variables, so both pointers are
    // set back to null before the end.
    shared.Result = &result;
    shared.Owner = &owner;

    CEcgAxisMeterDlg meter;
    meter.CreateTool();
    CEcgAxisMeasureDlg entry;
    entry.CreateTool();
    entry.SetMeter(&meter);
    // Box 1002 is stepped down by button 1000 and up by 1007; button 1008 steps up box 1003;
    // button 1009 sends the axis typed in box 1004.
    auto* leadI = entry.FindChildById<QLineEdit>(1002);
    auto* axis = entry.FindChildById<QLineEdit>(1004);
    ASSERT_TRUE(leadI && axis);
    EXPECT_EQ(leadI->text(), QStringLiteral("0.00"));
    EXPECT_EQ(axis->text(), QStringLiteral("0"));
    entry.FindChildById<QPushButton>(1000)->click();
    EXPECT_EQ(leadI->text(), QStringLiteral("-0.01"));
    entry.FindChildById<QPushButton>(1000)->click();
    EXPECT_EQ(leadI->text(), QStringLiteral("-0.02"));
    // Two steps up from -0.02 pass through -0.01 and must end at a plain zero.
    entry.FindChildById<QPushButton>(1007)->click();
    entry.FindChildById<QPushButton>(1007)->click();
    EXPECT_EQ(leadI->text(), QStringLiteral("0.00"));
    entry.FindChildById<QPushButton>(1008)->click();
    EXPECT_EQ(entry.FindChildById<QLineEdit>(1003)->text(), QStringLiteral("0.01"));

    struct Case {
        const char* text;
        int axis, needle;
    };
    int posted = 0;
    for (const Case c : {Case{"60", 60, 300}, Case{"-30", -30, 30}, Case{"", 0, 360}}) {
        // A value no case produces, so the 0 expected for empty text proves that the field was
        // written.
        result.QrsAxis = 12345;
        axis->setText(QString::fromLatin1(c.text));
        entry.FindChildById<QPushButton>(1009)->click();
        // The owner's message is posted, so the event queue has to run before it is counted.
        measure_test::Pump();
        EXPECT_EQ(result.QrsAxis, c.axis) << c.text;
        EXPECT_EQ(meter.Meter()->NeedleAngle(), c.needle) << c.text;
        EXPECT_TRUE(meter.Meter()->NeedleShown());
        ++posted;
        // The count is asserted so that messages.back() is not reached when the message did not
        // arrive.
        ASSERT_EQ(owner.Count(CaliperMsg::ResultWritten), posted) << c.text;
        EXPECT_EQ(owner.messages.back().WParam, reinterpret_cast<uintptr_t>(&result));
        EXPECT_EQ(owner.messages.back().LParam, 0);
    }
    // Without a record the needle still moves, and nothing is posted.
    shared.Result = nullptr;
    axis->setText(QStringLiteral("45"));
    entry.FindChildById<QPushButton>(1009)->click();
    measure_test::Pump();
    // 360 - 45 = 315.
    EXPECT_EQ(meter.Meter()->NeedleAngle(), 315);
    EXPECT_EQ(owner.Count(CaliperMsg::ResultWritten), posted);
    entry.show();
    measure_test::SaveGrab(&entry, QStringLiteral("axis_entry"));
    shared.Owner = nullptr;
}

// The dial is checked at two sizes: ring colours at 210 pixels, then the new radius, face size and
// needle at 300.
TEST(AxisDial, RingSectorsAndRebuildOnResize) {
    CMeter meter;
    meter.resize(210, 210);
    EXPECT_EQ(meter.Radius(), 90);
    EXPECT_EQ(meter.RingWidth(), 18);
    const QImage face = meter.grab().toImage();
    // Pixels in the middle of the ring (radius 81), clockwise on screen from the positive x axis.
    struct Probe {
        double degrees;
        QColor colour;
    };
    // The probes stay clear of the sector borders. 345 and 45 degrees expect the same colour, as
    // that sector runs across the positive x axis.
    for (const Probe p : {Probe{45, QColor(153, 207, 23)}, Probe{135, QColor(113, 139, 206)}, Probe{200, QColor(255, 0, 0)},
                          Probe{300, QColor(255, 255, 0)}, Probe{345, QColor(153, 207, 23)}}) {
        const double a = p.degrees * M_PI / 180.0;
        // Screen y grows downwards, so adding the sine makes the angles run clockwise. At 45
        // degrees 81 * 0.707 rounds to 57, which gives pixel (162, 162).
        const int x = 105 + int(std::lround(81 * std::cos(a))), y = 105 + int(std::lround(81 * std::sin(a)));
        EXPECT_EQ(face.pixelColor(x, y), p.colour) << p.degrees << " degrees";
    }
    meter.resize(300, 300);
    EXPECT_EQ(meter.Radius(), 128);
    EXPECT_EQ(meter.Face().size(), QSize(300, 300));
    meter.SetNeedle(300);  // axis +60: below the right-hand horizontal
    const QImage withNeedle = meter.grab().toImage();
    const double a = 300 * 3.141592 / 180.0;
    const int f = 128 - 2 * 12;
    // Here the sine is subtracted, so needle angles run anticlockwise, unlike the probes above.
    // Half of f is 52, which puts the pixel about 26 right of the centre and 45 below it; a low
    // value means it is dark.
    EXPECT_LT(withNeedle.pixelColor(150 + int(std::cos(a) * f / 2), 150 - int(std::sin(a) * f / 2)).value(), 80);  // the needle, half way out
    withNeedle.save(measure_test::ArtefactPath(QStringLiteral("axis_dial")));
}

TEST(AxisTable, ShowsTheTablePicture) {
    CEcgAxisTableDlg table;
    table.LoadHostLayout();
    table.show();
    EXPECT_EQ(table.windowTitle(), QStringLiteral("心电轴对照表"));
    const QImage picture = table.grab().toImage();
    // The header row is grey, the body white and coloured: the picture was drawn.
    EXPECT_NE(picture.pixelColor(5, 3), picture.pixelColor(picture.width() / 2, picture.height() / 2));
    picture.save(measure_test::ArtefactPath(QStringLiteral("axis_table")));
}
