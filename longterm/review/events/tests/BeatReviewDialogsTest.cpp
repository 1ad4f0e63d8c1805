// The beat-review dialogs as real windows: the ST level rules, the lead choice, the segment
// types carrying their keys, and the time dialog's range check and messages.
#include "ReviewFixture.h"

#include <HolterPageParts/BeatReviewDialogs.h>

#include <HolterBase/LanguageLocale.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace holter_review;
using reviewtest::SmallCase;

namespace {

// Looks the message up by its resource id, so the checks compare a dialog's text with whatever the
// string table holds, not with a copy of the wording.
QString Text(unsigned id)
{
    return QString::fromStdString(CLoadStringFromRc::LoadRcString(id));
}

}  // namespace

// Each level runs through a fresh dialog, from SetSTEvent through OnBnClickedOk to GetSTEvent, so
// no case sees what an earlier one left behind.
TEST_F(SmallCase, STDialogTurnsTheLevelIntoTenthsAndRefusesLevelsThatGiveNone)
{
    OpenCase(3, 256, 60);
    struct Case {
        const char* level;
        bool accepted;
        int tenths;
        int type;
    };
    // The expected tenths agree with rounding up: 0.01 is 0.1 tenths and gives 1, 0.25 is 2.5 and
    // gives 3, while -0.04 is -0.4 and gives 0, which is refused like an empty field.
    for (const Case& c : {Case{"0.01", true, 1, EVENT_ST_ELEVATION}, Case{"-1.5", true, -15, EVENT_ST_DEPRESSION},
                          Case{"0.25", true, 3, EVENT_ST_ELEVATION}, Case{"-0.1", true, -1, EVENT_ST_DEPRESSION},
                          Case{"0", false, 0, 0}, Case{"-0.04", false, 0, 0}, Case{"", false, 0, 0}})
    {
        // A new log for each case, so its count of shown boxes starts at zero.
        reviewkit::MessageBoxAnswers answers;
        CDlgAddSTEvent dialog;
        SSTEvent event;
        // Starting as an elevation makes both outcomes visible: an accepted negative level has to
        // change the type, and a refused one such as -0.04 has to leave it alone.
        event.Type = EVENT_ST_ELEVATION;
        event.Begin = 256;
        event.End = 2560;
        event.Channel = -1;
        dialog.SetSTEvent(event);
        ASSERT_TRUE(dialog.LoadHostLayout());
        dialog.OnInitDialog();
        // Lead -1 selects the first row.
        EXPECT_EQ(dialog.FindChildById<QComboBox>(IDC_ST_LEAD)->currentIndex(), 0);
        EXPECT_EQ(dialog.FindChildById<QComboBox>(IDC_ST_LEAD)->count(), 3);
        dialog.FindChildById<QLineEdit>(IDC_ST_LEVEL)->setText(QString::fromLatin1(c.level));
        dialog.OnBnClickedOk();
        SSTEvent out;
        dialog.GetSTEvent(out);
        if (c.accepted) {
            EXPECT_TRUE(answers.shown.empty()) << c.level;
            EXPECT_EQ(out.STLevel, c.tenths) << c.level;
            EXPECT_EQ(out.Type, c.type) << c.level;
            EXPECT_EQ(out.Channel, 0) << c.level;
            EXPECT_EQ(out.Begin, 256);
        } else {
            ASSERT_EQ(answers.shown.size(), 1u) << c.level;
            EXPECT_EQ(answers.shown.front().text, Text(IDS_ST_LEVEL_ZERO));
            EXPECT_EQ(out.STLevel, 0) << c.level;
            EXPECT_EQ(out.Type, EVENT_ST_ELEVATION) << c.level;
        }
    }
}

// Follows one dialog through a refused OK and then an accepted one, with the stored lead settings
// read back after each.
TEST_F(SmallCase, LeadDialogKeepsTheAllBoxInStepAndStoresNothingWithoutALead)
{
    OpenCase(12, 256, 60);
    const std::vector<EWaveType> configured{WAVE_I, WAVE_II, WAVE_V5};
    CEnvSingleton::Instance()->SetShowLead(configured);
    CEnvSingleton::Instance()->SetLockLead(false);
    reviewkit::MessageBoxAnswers answers;
    CDlgSelectLead dialog;
    ASSERT_TRUE(dialog.LoadHostLayout());
    dialog.OnInitDialog();
    auto box = [&](int id) { return dialog.FindChildById<QAbstractButton>(id); };
    EXPECT_TRUE(box(IDC_LEAD_FIRST + WAVE_V5)->isChecked());
    EXPECT_FALSE(box(IDC_LEAD_FIRST + WAVE_III)->isChecked());
    EXPECT_FALSE(box(IDC_LEAD_ALL)->isChecked());

    // setChecked does not emit clicked, so each change of a box is followed by a direct call of
    // the click handler.
    box(IDC_LEAD_ALL)->setChecked(true);
    dialog.OnCheckClicked(IDC_LEAD_ALL);
    for (int lead = 0; lead < 12; ++lead)
        EXPECT_TRUE(box(IDC_LEAD_FIRST + lead)->isChecked()) << lead;
    reviewkit::GrabToPng(&dialog, "select-lead-dialog");
    // The other eleven leads stay checked, so this single box decides whether the all box is on:
    // clearing it turns that off, checking it again turns it back on.
    box(IDC_LEAD_FIRST + 4)->setChecked(false);
    dialog.OnCheckClicked(IDC_LEAD_FIRST + 4);
    EXPECT_FALSE(box(IDC_LEAD_ALL)->isChecked());
    box(IDC_LEAD_FIRST + 4)->setChecked(true);
    dialog.OnCheckClicked(IDC_LEAD_FIRST + 4);
    EXPECT_TRUE(box(IDC_LEAD_ALL)->isChecked());

    // Nothing checked: message 7006, the settings stay.
    box(IDC_LEAD_ALL)->setChecked(false);
    // Clearing the all box has to clear every lead too, otherwise the OK below would find leads to
    // store and show no message.
    dialog.OnCheckClicked(IDC_LEAD_ALL);
    dialog.OnBnClickedOk();
    ASSERT_EQ(answers.shown.size(), 1u);
    EXPECT_EQ(answers.shown.front().text, Text(IDS_NO_LEAD_CHECKED));
    std::vector<EWaveType> stored;
    CEnvSingleton::Instance()->GetShowLead(stored);
    EXPECT_EQ(stored, configured);

    box(IDC_LEAD_FIRST + WAVE_AVF)->setChecked(true);
    box(IDC_LEAD_FIRST + WAVE_V2)->setChecked(true);
    box(IDC_LEAD_LOCK)->setChecked(true);
    dialog.OnBnClickedOk();
    CEnvSingleton::Instance()->GetShowLead(stored);
    // The new choice replaces the three configured leads; none of them is kept.
    EXPECT_EQ(stored, (std::vector<EWaveType>{WAVE_AVF, WAVE_V2}));
    EXPECT_TRUE(CEnvSingleton::Instance()->GetLockLead());
    // The settings object is shared by the whole process, so the lock is taken off again for later
    // tests.
    CEnvSingleton::Instance()->SetLockLead(false);
}

TEST_F(SmallCase, SegmentDialogListsTheBuiltInTypesFirstAndEachUserTypeByItsOwnKey)
{
    OpenCase(3, 256, 60);
    // Two equal names and a gap in the keys: a lookup by name would confuse the first two rows,
    // and counting rows would give the third 203 instead of 205.
    CEnvSingleton::Instance()->SetCustomEvent({{1, "Dizzy"}, {2, "Dizzy"}, {5, "Pain"}});
    CDlgSelectedSegmentName dialog;
    ASSERT_TRUE(dialog.LoadHostLayout());
    dialog.OnInitDialog();
    const auto* types = dialog.FindChildById<QComboBox>(IDC_SEGMENT_TYPE);
    ASSERT_EQ(types->count(), 46 + 3);
    for (int row = 0; row < 46; ++row)
        EXPECT_EQ(dialog.GetSelectedEventType(row), kBuiltInEventTypes[row]) << row;
    // Equal names keep their own keys.
    EXPECT_EQ(dialog.GetSelectedEventType(46), 201);
    EXPECT_EQ(dialog.GetSelectedEventType(47), 202);
    EXPECT_EQ(dialog.GetSelectedEventType(48), 205);
    reviewkit::GrabToPng(&dialog, "segment-name-dialog");
    dialog.FindChildById<QComboBox>(IDC_SEGMENT_TYPE)->setCurrentIndex(46);
    dialog.OnBnClickedOk();
    EXPECT_EQ(dialog.m_nSegmentType, 201);
    CEnvSingleton::Instance()->SetCustomEvent({});
}

TEST_F(SmallCase, TimeDialogAcceptsTimesWithinTheRecordingOnlyAndTellsThePanel)
{
    // A recording of 86400 seconds that begins on 1 May at 10:00:00 and so ends on 2 May at
    // 10:00:00.
    OpenCase(3, 256, 86400);
    reviewkit::MessageBoxAnswers answers;
    reviewtest::MessageLog panel;
    CDlgTimeQrs dialog;
    dialog.m_hNotifyWnd = &panel;
    dialog.SetDate(reviewkit::BeginTime());
    // The time is given in milliseconds from the beginning of the recording: 59000 shows as
    // 10:00:59.
    dialog.SetTime(59 * 1000);
    ASSERT_TRUE(dialog.Create(nullptr));
    auto* date = dialog.FindChildById<QDateTimeEdit>(IDC_TIME_DATE);
    auto* time = dialog.FindChildById<QDateTimeEdit>(IDC_TIME_TIME);
    EXPECT_EQ(date->date(), QDate(2023, 5, 1));
    EXPECT_EQ(time->time(), QTime(10, 0, 59));
    reviewkit::GrabToPng(&dialog, "time-dialog");

    // 10:00:59 -> 10:01:00: the seconds changed and went down.
    time->setTime(QTime(10, 1, 0));
    // A count of one also shows that filling the controls during Create sent the panel nothing.
    ASSERT_EQ(panel.messages.size(), 1u);
    EXPECT_EQ(panel.messages.back(), (std::pair<uint32_t, int64_t>{WM_HOLTER_QRS_JUMP_TIME, 1}));
    EXPECT_EQ(panel.lParams.back(), -1);

    struct Case {
        QDate date;
        QTime time;
        bool accepted;
    };
    // Both ends of the recording are accepted, and one second beyond either is refused. The order
    // matters, since each case starts from the last accepted time.
    for (const Case& c : {Case{QDate(2023, 5, 2), QTime(10, 0, 0), true}, Case{QDate(2023, 5, 2), QTime(10, 0, 1), false},
                          Case{QDate(2023, 5, 1), QTime(9, 59, 59), false}, Case{QDate(2023, 5, 1), QTime(10, 0, 0), true}})
    {
        // The logs keep growing over the cases, so each one is checked against the counts taken
        // here.
        const size_t sent = panel.messages.size();
        const size_t boxes = answers.shown.size();
        const QDate oldDate = dialog.GetDate();
        const QTime oldTime = dialog.GetTime();
        {
            // With signals on, the new date would be checked together with the old time. In the
            // first case that is 2 May 10:01:00, past the end, and would bring up a message box of
            // its own.
            const QSignalBlocker block(date);
            date->setDate(c.date);
        }
        time->setTime(c.time);
        // Setting an unchanged time emits no signal, so the handler is called directly. This
        // happens in the last case, where the refusals have left the control at 10:00:00 and only
        // the date differs.
        if (c.time == oldTime)
            dialog.OnDateTimeChange(IDC_TIME_TIME);
        if (c.accepted) {
            EXPECT_EQ(panel.messages.size(), sent + 1) << c.date.toString().toStdString() << c.time.toString().toStdString();
            EXPECT_EQ(dialog.GetDate(), c.date);
            EXPECT_EQ(dialog.GetTime(), c.time);
        } else {
            EXPECT_EQ(panel.messages.size(), sent);
            ASSERT_EQ(answers.shown.size(), boxes + 1);
            EXPECT_EQ(answers.shown.back().text, Text(IDS_TIME_OUT_OF_RANGE));
            EXPECT_EQ(dialog.GetDate(), oldDate);
            EXPECT_EQ(dialog.GetTime(), oldTime);
            // A refusal has to put both controls back as well as the dialog's own values,
            // including the date that was changed while its signals were blocked.
            EXPECT_EQ(time->time(), oldTime);
            EXPECT_EQ(date->date(), oldDate);
        }
    }
    // A new date within the range sends (0, 0).
    date->setDate(QDate(2023, 5, 1));
    EXPECT_EQ(panel.messages.back(), (std::pair<uint32_t, int64_t>{WM_HOLTER_QRS_JUMP_TIME, 0}));
}
