// The template page in the real module window on the review kit's day-long case (MIT-BIH 100
// and 208 in turn) analysed whole by the analysis manager: every tile lists the engine's beats
// of its type and lead on every page; moving one of the V templates to N refreshes the page
// before the move returns and the beats keep type N after a save and a reopen; a case opened
// for viewing offers no tile menu.
#include "RealCaseSupport.h"

#include <HolterReviewKit.h>

#include <HolterTemplates/DlgTemplate.h>
#include <HolterTemplates/TemplateSubDlg.h>
#include <HolterTemplates/TemplateSubPanelDlg.h>

#include <HolterCaseWindow/Modules.h>
#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataGetSingleton.h>
#include <platform/ui/Menu.h>

#include <QScrollBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using realcase::TypeAt;

std::vector<int> EngineBeats(int type, int lead)
{
    std::vector<int> out;
    CHolterDataGetSingleton::GetInstance()->GetTemplateRPos(out, static_cast<ETemplateType>(type), static_cast<EWaveType>(lead));
    return out;
}

// Every template of every page: the tile's list is the engine's.
void ExpectTilesHoldTheEngineBeats(CTemplateSubPanelDlg& panel)
{
    int seen = 0;
    for (int page = 0; page < std::max(1, panel.PageCount()); ++page) {
        panel.GoToPage(page);
        for (const CTemplateSubDlg* tile : panel.Tiles()) {
            if (tile->isHidden())
                continue;
            ++seen;
            EXPECT_EQ(tile->BeatList(), EngineBeats(tile->TemplateType(), tile->Lead()))
                << tile->Lead() << " " << tile->TemplateType();
        }
    }
    size_t templates = 0;
    for (const auto& [lead, types] : panel.Templates())
        templates += types.size();
    EXPECT_EQ(static_cast<size_t>(seen), templates);
    panel.GoToPage(0);
}

TEST(TemplateRealCase, TilesHoldTheEngineBeatsAndAMovedTemplateSurvivesASaveAndReopen)
{
    reviewkit::UseScreenDpi96();
    reviewkit::ReviewCase kase;
    ASSERT_TRUE(kase.OpenAnalysed());
    SDiagnosisInfo info;
    CPatientManager::GetPatientInInstance()->GetDiagnosisInfo(info);

    std::vector<int> moved;
    bool checked = false;
    CModules window;
    window.SetDiagnosisInfo(info);
    window.resize(1600, 1000);
    QTimer::singleShot(0, &window, [&] {
        window.SwitchModule(MODULE_TEMPLATE);
        auto* page = dynamic_cast<CDlgTemplate*>(window.Page(MODULE_TEMPLATE)->Window());
        ASSERT_NE(page, nullptr);
        realcase::Deliver();
        CTemplateSubPanelDlg& panel = *page->Panel();
        ExpectTilesHoldTheEngineBeats(panel);

        // The V tile with the most beats, activated, moved to N through its menu.
        CTemplateSubDlg* v = nullptr;
        for (int p = 0; p < std::max(1, panel.PageCount()) && v == nullptr; ++p) {
            panel.GoToPage(p);
            for (CTemplateSubDlg* tile : panel.Tiles())
                if (!tile->isHidden() && tile->TemplateType() == TEMPLATE_V &&
                    (v == nullptr || tile->BeatList().size() > v->BeatList().size()))
                    v = tile;
        }
        ASSERT_NE(v, nullptr);
        const int lead = v->Lead();
        moved = v->BeatList();
        ASSERT_GE(moved.size(), 10u);
        v->ActivateTile();
        realcase::Deliver();
        reviewkit::GrabToPng(&window, "template-module-window");
        platform::ui::SetMenuHook([](const platform::ui::KitMenu&, const QPoint&) { return 35001; });
        v->OnContextMenu(QPoint(20, 20));
        // The page was refreshed within the move: no tile of V on that lead is left, and the
        // tiles hold the engine's new lists.
        for (const CTemplateSubDlg* tile : panel.Tiles())
            if (!tile->isHidden())
                EXPECT_FALSE(tile->Lead() == lead && tile->TemplateType() == TEMPLATE_V);
        EXPECT_TRUE(EngineBeats(TEMPLATE_V, lead).empty());
        for (int r : moved)
            EXPECT_EQ(TypeAt(r), TEMPLATE_N) << r;
        ExpectTilesHoldTheEngineBeats(panel);

        // Opened for viewing only: no menu.
        CPatientManager::GetPatientInInstance()->SetClientType(0);
        int menus = 0;
        platform::ui::SetMenuHook([&](const platform::ui::KitMenu&, const QPoint&) {
            ++menus;
            return 35002;
        });
        for (CTemplateSubDlg* tile : panel.Tiles())
            if (!tile->isHidden()) {
                tile->ActivateTile();
                tile->OnContextMenu(QPoint(20, 20));
            }
        EXPECT_EQ(menus, 0);
        platform::ui::SetMenuHook({});
        CPatientManager::GetPatientInInstance()->SetClientType(1);
        checked = true;
        window.EndDialog(-1);
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &window, [&] { window.EndDialog(-1); });
    guard.start(300000);
    window.DoModal();
    ASSERT_TRUE(checked);
    ASSERT_FALSE(moved.empty());

    ASSERT_TRUE(kase.SaveAndReopen());
    for (int r : moved)
        EXPECT_EQ(TypeAt(r), TEMPLATE_N) << r;
}

}  // namespace
