// The event page in the real module window on the review kit's day-long case (MIT-BIH 100 and 208
// in turn, beats from the reference annotations, events from the real runner): one event refused
// on the edit page of a type-list double click and two in the strips, then a switch to another
// module; all three are gone from the engine when the switch returns, the type's row counts three
// fewer when the page is shown again, and the deletions survive a save and a reopen.
#include "RealCaseSupport.h"

#include <HolterReviewKit.h>

#include <HolterCaseWindow/Modules.h>
#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterEvents/DlgEventSelectList.h>
#include <HolterPageParts/DlgSingleWaveMain.h>
#include <HolterEvents/DlgVelmoraEvent.h>
#include <HolterTemplates/DlgEventEditMain.h>
#include <HolterTemplates/DlgEventEditWave.h>

#include <QApplication>
#include <QListWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using realcase::Deliver;

std::vector<int> Begins(EEventType type)
{
    std::vector<SEvent*> events;
    CHolterDataGetSingleton::GetInstance()->GetEvent(events, type);
    std::vector<int> out;
    for (const SEvent* e : events)
        out.push_back(e->Begin);
    return out;
}

TEST(RealCaseEventPage, RefusalsOfTheEditPageAndTheStripsAreGoneWhenTheModuleSwitches)
{
    reviewkit::UseScreenDpi96();
    reviewkit::ReviewCase kase;
    ASSERT_TRUE(kase.Open());
    ASSERT_TRUE(kase.FillFromReference());
    SDiagnosisInfo info;
    CPatientManager::GetPatientInInstance()->GetDiagnosisInfo(info);

    EEventType type = static_cast<EEventType>(0);
    std::vector<int> refused;
    size_t before = 0;
    bool ran = false;
    CModules window;
    window.SetDiagnosisInfo(info);
    window.resize(1600, 1000);
    QTimer::singleShot(0, &window, [&] {
        window.SwitchModule(MODULE_EVENT);
        auto* page = dynamic_cast<CDlgVelmoraEvent*>(window.Page(MODULE_EVENT)->Window());
        ASSERT_NE(page, nullptr);
        CDlgEventSelectList& list = *page->TypeList();
        // The arrhythmia type with the most events.
        int row = -1;
        for (int i = 0; i < static_cast<int>(list.Rows().size()); ++i) {
            const auto [t, count] = list.Rows()[static_cast<size_t>(i)];
            if (t < EVENT_ST_ELEVATION && static_cast<size_t>(count) > before) {
                row = i;
                type = t;
                before = static_cast<size_t>(count);
            }
        }
        ASSERT_GE(before, 5u);
        list.List()->setCurrentRow(row);
        Deliver();
        ASSERT_EQ(page->CurrentType(), type);

        // The edit page of a double click: the first event refused, the page left by its exit.
        QTimer::singleShot(0, &window, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* edit = qobject_cast<CDlgEventEditMain*>(w); edit != nullptr && edit->isVisible()) {
                    refused.push_back(edit->Wave()->Events()[0].Begin);
                    edit->Wave()->OnTileMouse(0, 0, Qt::NoModifier);
                    edit->Wave()->OnTileMouse(0, 2, Qt::NoModifier);
                    edit->OnCommand(IDC_EDIT_REFUSE);
                    reviewkit::GrabToPng(edit, "event-edit-page-real-case");
                    edit->OnBnClickedModalExitBtn();
                }
        });
        list.OnDblClk(row);
        Deliver();
        ASSERT_EQ(refused.size(), 1u);
        const std::vector<int> afterEdit = Begins(type);
        EXPECT_EQ(afterEdit.size(), before - 1);
        EXPECT_EQ(std::count(afterEdit.begin(), afterEdit.end(), refused[0]), 0);

        // Two more refused in the strips, kept until the page is left.
        CDlgSingleWave& strips = *page->StripPanel()->m_pSingleWave;
        strips.m_nPage = strips.m_nFirstIndex = strips.m_nCurIndex = 0;
        page->StripPanel()->ReloadEventType();
        refused.push_back(strips.ShownEvents()[0].Begin);
        refused.push_back(strips.ShownEvents()[1].Begin);
        page->StripPanel()->OnRefuseCurrent();
        page->StripPanel()->OnRefuseCurrent();
        EXPECT_EQ(Begins(type).size(), before - 1);
        reviewkit::GrabToPng(&window, "event-page-module-window");

        window.SwitchModule(MODULE_PAGE_SCAN);
        const std::vector<int> left = Begins(type);
        EXPECT_EQ(left.size(), before - 3);
        for (int begin : refused)
            EXPECT_EQ(std::count(left.begin(), left.end(), begin), 0) << begin;

        // Shown again: the row counts the events the engine holds now.
        window.SwitchModule(MODULE_EVENT);
        EXPECT_TRUE(list.List()->item(row)->text().endsWith(QString("(%1)").arg(before - 3)))
            << list.List()->item(row)->text().toStdString();
        ran = true;
        window.EndDialog(-1);
    });
    realcase::RunGuarded(window);
    ASSERT_TRUE(ran);

    ASSERT_TRUE(kase.SaveAndReopen());
    const std::vector<int> reopened = Begins(type);
    EXPECT_EQ(reopened.size(), before - 3);
    for (int begin : refused)
        EXPECT_EQ(std::count(reopened.begin(), reopened.end(), begin), 0) << begin;
}

}  // namespace
