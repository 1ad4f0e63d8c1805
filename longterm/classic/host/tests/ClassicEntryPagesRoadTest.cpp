// The older module window's template, event, page-scan and saved-segment pages on their road
// through the module's entry (slow, offscreen, the real VelmoraZip): the MIT-BIH 100 card case
// opened through GetHolterDlg without results and analysed by the older full run; the template
// page lists the controller's beat classes and sub-templates and one sub-template is moved to
// another class through its tile's menu; the event page lists the controller's event types and
// events, and through its menus one event's strip is saved as a segment, a pause (or R-on-T
// event) deleted, two tachycardia events inserted, a run given another type and a whole type
// deleted; the page scan, paged by its button, shows an inserted event, deleted through its
// row's menu; the segment page lists the controller's segments, the new one among them, and
// through its menu another type's segment is deleted and one filed under another type. The
// report page, made after the edits and shown again after normal beats are moved into the
// ventricular class, prints the session's ventricular count. The window's close asks about the
// changed results and saves them;
// after a restart of the program (the test program started again as a new process) the case
// opened on its result file has every edit, and the printed report shows them (the summary's
// class and pause counts, the small-segment page, the segments the strip pages print).
#include "ClassicEntryRoad.h"
#include "ClassicEntryTestSupport.h"
#include "ClassicPrintedPage.h"
#include <FileBytes.h>

#include <VelmoraEcgLab/ClassicEventPage.h>
#include <VelmoraEcgLab/ClassicPageScanPage.h>
#include <VelmoraEcgLab/ClassicSegmentPage.h>
#include <VelmoraEcgLab/ClassicTemplatePage.h>

#include <HolterAnalysisDialogs/DlgAnsData.h>
#include <HolterCaseWindow/Modules.h>
#include <HolterPageParts/ReviewCommon.h>
#include <HolterReport/DataManager.h>
#include <HolterReport/HolterReportFactory.h>
#include <HolterReport/HolterReportInterface.h>
#include <HolterReviewKit.h>
#include <HolterTemplates/TemplateSubDlg.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <VelmoraDrawWave/FileCtrlEx.h>
#include <VelmoraPrint/DataManager.h>
#include <platform/ui/Menu.h>
#include <platform/ui/MessageBox.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QListWidget>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

using classicentrytest::EntryExamination;
using classicentrytest::EntryItem;

// The controller's classes with their beat counts, ascending.
std::vector<std::pair<int, int>> ControllerClasses()
{
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    std::vector<classic::ETemplateType> types;
    controller->GetAllTemplate(types);
    std::vector<std::pair<int, int>> classes;
    for (const classic::ETemplateType type : types) {
        std::vector<int> beats;
        controller->GetTemplateRPos(beats, type);
        if (!beats.empty())
            classes.emplace_back(type, static_cast<int>(beats.size()));
    }
    return classes;
}

int ControllerBeatsOfClass(int type)
{
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    CAutoLock lock(controller->GetDecResultLock());
    return static_cast<int>(std::count_if(controller->GetMapDecResult().begin(), controller->GetMapDecResult().end(),
                                          [type](const auto& beat) { return beat.second.TemplateType == type; }));
}

bool HasSegment(const std::map<int, std::vector<classic::SSegment>>& segments, const classic::SSegment& wanted)
{
    const auto list = segments.find(wanted.Type);
    return list != segments.end() && std::any_of(list->second.begin(), list->second.end(), [&](const auto& s) {
               return s.Begin == wanted.Begin && s.End == wanted.End;
           });
}

// Opens the context menu of `widget` at its centre, the menu answered with `command`.
void ChooseFromContextMenu(QWidget* widget, int command)
{
    const platform::ui::MenuHook previous =
        platform::ui::SetMenuHook([command](const platform::ui::KitMenu& menu, const QPoint&) {
            // Only a command the menu offers, enabled, is chosen.
            std::vector<const platform::ui::MenuItem*> items;
            for (const auto& item : menu.Items())
                items.push_back(&item);
            for (size_t i = 0; i < items.size(); ++i) {
                for (const auto& child : items[i]->children)
                    items.push_back(&child);
                if (items[i]->id == command && items[i]->enabled)
                    return command;
            }
            return 0;
        });
    const QPoint centre = widget->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, centre, widget->mapToGlobal(centre));
    QApplication::sendEvent(widget, &event);
    platform::ui::SetMenuHook(previous);
}

// The texts of a printed first page.
template <class Print>
std::string PrintedWords(Print&& print)
{
    RecordingPaintDevice device(kClassicPrintedPageWidth, kClassicPrintedPageHeight, 600);
    PrintClassicFirstPage(device, [&](platform::ui::DeviceContext& dc, CPrintInfo& info) {
        if (CHolterReportInterface* pages = CHolterReportFactory::GetInstance(PRINT_TYPE_GDI))
            print(*pages, dc, info);
    });
    std::string words;
    for (const QString& text : device.Texts())
        words += text.toStdString() + " | ";
    return words;
}

// The user of the road: the set-up's analysis button once; in the module window the template
// page (by its button), a sub-template moved to another class by its tile's menu, the event page
// (by its button), the first event's strip saved as a segment by the event list's menu, and the
// window closed with its return button. Boxes: the close question answered Yes, every other OK.
struct TemplateEventUser : classicentrytest::RoadUser {
    bool edit = false;
    bool done = false;
    // the template page
    std::vector<std::pair<int, int>> pageClasses, controllerClasses;
    std::vector<std::pair<int, size_t>> pageTiles, controllerTiles;  // sub-template, beats
    int movedFrom = -1, movedTo = -1;
    std::vector<int> movedBeats;
    int targetBeatsBefore = -1;
    std::vector<std::pair<int, int>> pageClassesAfter, controllerClassesAfter;
    int targetBeatsAfter = -1;
    // the event page
    std::vector<std::pair<int, int>> pageTypes, controllerTypes;
    size_t pageEvents = 0, controllerEvents = 0;
    int pageFirstRate = -1, controllerFirstRate = -2;
    classic::SSegment saved{};
    int deletedType = -1, deletedBegin = -1, deletedCountBefore = -1, deletedCountAfter = -1, pageCountAfter = -2;
    int insertedBefore = -1, insertedAfter = -1, insertedOver = -1, insertedEnd = -1;
    // the page scan
    int scanPage = -1;
    bool scanBarShown = false;
    int scanCountAfter = -1;
    bool scanBarGone = false;
    int typeDeleted = -1, typeCountAfter = -1;
    int svtBefore = -1, svtAfter = -2, othersBefore = -1, othersAfter = -1;
    // the segment page
    std::vector<std::pair<int, int>> pageSegmentTypes, controllerSegmentTypes;
    bool savedListed = false;
    classic::SSegment removed{};
    bool removedFromController = false;
    classic::SSegment retyped{};
    fs::path templatePicture, eventPicture, segmentPicture, scanPicture;
    // the report page after the edits and before the close: made (first), then shown again
    // after one more move of normal beats into the ventricular class on the template page
    struct ReportSeen {
        bool shown = false;
        int controllerV = -1, overviewV = -2;
        std::string summary;
    };
    ReportSeen reportMade, reportAgain;
    size_t laterMoved = 0;

    // The template page by its button.
    static classichost::CClassicTemplatePage* ShowTemplatePage(CModules* window)
    {
        window->ModuleButton(IDC_MODULE_TEMPLATE)->click();
        IModulePage* module = window->Page(MODULE_TEMPLATE);
        return module != nullptr ? qobject_cast<classichost::CClassicTemplatePage*>(module->Window()) : nullptr;
    }

    void OnTemplatePage(CModules* window)
    {
        classichost::CClassicTemplatePage* page = ShowTemplatePage(window);
        if (page == nullptr)
            return;
        pageClasses = page->Rows();
        controllerClasses = ControllerClasses();
        // The source: the smallest sub-template of a class other than N when there is one (else
        // of N); the target: V, or N for a ventricular source.
        int row = 0;
        for (size_t i = 0; i < pageClasses.size(); ++i)
            if (pageClasses[i].first != classic::TEMPLATE_N)
                row = static_cast<int>(i);
        page->TemplateList()->setCurrentRow(row);
        std::map<int, std::vector<int>> subTemplates;
        CFileCtrlEx::GetInstance()->GetClassifyTemplate(subTemplates,
                                                        static_cast<classic::ETemplateType>(page->CurrentType()));
        for (const auto& [index, beats] : subTemplates)
            if (!beats.empty())
                controllerTiles.emplace_back(index, beats.size());
        classichost::CClassicTemplateTile* smallest = nullptr;
        for (classichost::CClassicTemplateTile* tile : page->Tiles()) {
            pageTiles.emplace_back(tile->Info().subTemplate, tile->Info().beats.size());
            if (smallest == nullptr || tile->Info().beats.size() < smallest->Info().beats.size())
                smallest = tile;
        }
        templatePicture = reviewkit::GrabToPng(window, "classic-entry-road-template-page");
        if (smallest == nullptr)
            return;
        movedFrom = smallest->Info().type;
        movedTo = movedFrom == classic::TEMPLATE_V ? classic::TEMPLATE_N : classic::TEMPLATE_V;
        movedBeats = smallest->Info().beats;
        targetBeatsBefore = ControllerBeatsOfClass(movedTo);
        ChooseFromContextMenu(smallest, static_cast<int>(holter_review::ID_RELABEL_FIRST) + movedTo);
        pageClassesAfter = page->Rows();
        controllerClassesAfter = ControllerClasses();
        targetBeatsAfter = ControllerBeatsOfClass(movedTo);
    }

    void OnEventPage(CModules* window)
    {
        window->ModuleButton(IDC_MODULE_EVENT)->click();
        IModulePage* module = window->Page(MODULE_EVENT);
        auto* page = module != nullptr ? qobject_cast<classichost::CClassicEventPage*>(module->Window()) : nullptr;
        if (page == nullptr)
            return;
        pageTypes = page->TypeRows();
        CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
        std::vector<classic::EEventType> types;
        controller->GetAllEventType(types);
        for (const classic::EEventType type : types)
            controllerTypes.emplace_back(type, controller->GetEventCount(type));
        if (pageTypes.empty())
            return;
        page->TypeList()->setCurrentRow(0);
        std::vector<classic::SEvent> events;
        controller->GetEvent(events, static_cast<classic::EEventType>(pageTypes.front().first));
        controllerEvents = events.size();
        pageEvents = static_cast<size_t>(page->EventList()->rowCount());
        if (events.empty() || pageEvents == 0)
            return;
        controllerFirstRate = events.front().nHeartRate;
        pageFirstRate = page->EventList()->item(0, 2)->text().toInt();
        page->EventList()->setCurrentCell(0, 0);
        page->EventList()->selectRow(0);
        eventPicture = reviewkit::GrabToPng(window, "classic-entry-road-event-page");
        saved = classic::SSegment{events.front().Type, events.front().Begin, events.front().End, 0};
        ChooseFromContextMenu(page->EventList()->viewport(), static_cast<int>(classichost::ID_CLASSIC_EVENT_SEGMENT));

        // A pause (else an R-on-T event) deleted by the event list's menu: both are erased from
        // their list (deleted premature-beat events stay and reset their beats instead).
        int row = -1;
        for (size_t i = 0; i < page->TypeRows().size(); ++i)
            if (page->TypeRows()[i].first == EVENT_PAUSE || (row < 0 && page->TypeRows()[i].first == EVENT_R_ON_T))
                row = static_cast<int>(i);
        if (row < 0)
            return;
        page->TypeList()->setCurrentRow(row);
        deletedType = page->CurrentType();
        deletedCountBefore = controller->GetEventCount(static_cast<classic::EEventType>(deletedType));
        if (page->Events().empty())
            return;
        page->EventList()->setCurrentCell(0, 0);
        page->EventList()->selectRow(0);
        deletedBegin = page->Events().front().Begin;
        ChooseFromContextMenu(page->EventList()->viewport(), static_cast<int>(classichost::ID_CLASSIC_EVENT_DELETE));
        deletedCountAfter = controller->GetEventCount(static_cast<classic::EEventType>(deletedType));
        for (const auto& [type, count] : page->TypeRows())
            if (type == deletedType)
                pageCountAfter = count;
        if (deletedCountAfter == 0)
            pageCountAfter = 0;  // the type has left the list

        // Tachycardia events inserted over the first two events of the first type by the event
        // list's menu.
        page->TypeList()->setCurrentRow(0);
        page->EventList()->setCurrentCell(0, 0);
        page->EventList()->selectRow(0);
        page->EventList()->selectionModel()->select(page->EventList()->model()->index(1, 0),
                                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
        const std::vector<int>& offered = classichost::CClassicEventPage::OfferedEventTypes();
        const auto tachycardia = std::find(offered.begin(), offered.end(), EVENT_TACHYCARDIA);
        insertedBefore = controller->GetEventCount(EVENT_TACHYCARDIA);
        if (tachycardia != offered.end() && page->Events().size() >= 2) {
            insertedOver = page->Events()[0].Begin;
            insertedEnd = page->Events()[0].End;
            ChooseFromContextMenu(page->EventList()->viewport(),
                                  static_cast<int>(classichost::ID_CLASSIC_EVENT_INSERT_FIRST) +
                                      static_cast<int>(tachycardia - offered.begin()));
        }
        insertedAfter = controller->GetEventCount(EVENT_TACHYCARDIA);

        // The first supraventricular tachycardia given the type "other" by the event list's menu:
        // its entry stays, an event of the new type is filed.
        for (size_t i = 0; i < page->TypeRows().size(); ++i)
            if (page->TypeRows()[i].first == EVENT_SVT) {
                page->TypeList()->setCurrentRow(static_cast<int>(i));
                page->EventList()->setCurrentCell(0, 0);
                page->EventList()->selectRow(0);
                const auto otherType = std::find(offered.begin(), offered.end(), EVENT_OTHER);
                svtBefore = controller->GetEventCount(EVENT_SVT);
                othersBefore = controller->GetEventCount(EVENT_OTHER);
                ChooseFromContextMenu(page->EventList()->viewport(),
                                      static_cast<int>(classichost::ID_CLASSIC_EVENT_CHANGE_FIRST) +
                                          static_cast<int>(otherType - offered.begin()));
                svtAfter = controller->GetEventCount(EVENT_SVT);
                othersAfter = controller->GetEventCount(EVENT_OTHER);
            }

        // Every R-on-T event deleted by the type list's menu (a type of its own list, erased).
        for (size_t i = 0; i < page->TypeRows().size(); ++i)
            if (page->TypeRows()[i].first == EVENT_R_ON_T && deletedType != EVENT_R_ON_T) {
                page->TypeList()->setCurrentRow(static_cast<int>(i));
                typeDeleted = EVENT_R_ON_T;
                ChooseFromContextMenu(page->TypeList()->viewport(),
                                      static_cast<int>(classichost::ID_CLASSIC_EVENT_TYPE_DELETE));
                typeCountAfter = controller->GetEventCount(EVENT_R_ON_T);
            }
    }

    // The page scan: paged by its next button to the first inserted tachycardia, whose bar is
    // shown, then the event deleted through the row's menu at its place.
    void OnPageScan(CModules* window)
    {
        window->ModuleButton(IDC_MODULE_PAGE_SCAN)->click();
        IModulePage* module = window->Page(MODULE_PAGE_SCAN);
        auto* page = module != nullptr ? qobject_cast<classichost::CClassicPageScanPage*>(module->Window()) : nullptr;
        if (page == nullptr || insertedOver < 0)
            return;
        const int wanted = page->PageOf(insertedOver);
        while (page->Page() < wanted && page->NextButton()->isEnabled())
            page->NextButton()->click();
        scanPage = page->Page();
        const auto covering = [&] {
            for (int row = 0; row < classichost::CClassicPageScanPage::kRows; ++row)
                for (const auto& bar : page->Bars(row))
                    if (bar.event.Type == EVENT_TACHYCARDIA && bar.event.Begin == insertedOver)
                        return true;
            return false;
        };
        scanBarShown = covering();
        scanPicture = reviewkit::GrabToPng(window, "classic-entry-road-page-scan");
        // The middle of the event (a pixel column holds many samples).
        const QPoint place = page->PointOf(insertedOver + (insertedEnd - insertedOver) / 2);
        const platform::ui::MenuHook previous = platform::ui::SetMenuHook([](const platform::ui::KitMenu&, const QPoint&) {
            return static_cast<int>(classichost::ID_CLASSIC_PAGE_SCAN_DELETE);
        });
        QContextMenuEvent press(QContextMenuEvent::Mouse, place, page->mapToGlobal(place));
        QApplication::sendEvent(page, &press);
        platform::ui::SetMenuHook(previous);
        scanCountAfter = CFileCtrlEx::GetInstance()->GetEventCount(EVENT_TACHYCARDIA);
        scanBarGone = !covering();
    }

    void OnSegmentPage(CModules* window)
    {
        window->ModuleButton(IDC_MODULE_SEGMENT)->click();
        IModulePage* module = window->Page(MODULE_SEGMENT);
        auto* page = module != nullptr ? qobject_cast<classichost::CClassicSegmentPage*>(module->Window()) : nullptr;
        if (page == nullptr)
            return;
        pageSegmentTypes = page->TypeRows();
        const std::map<int, std::vector<classic::SSegment>> segments = CFileCtrlEx::GetInstance()->GetSegment();
        for (const auto& [type, list] : segments)
            controllerSegmentTypes.emplace_back(type, static_cast<int>(list.size()));
        // The strip saved on the event page is listed under its type.
        for (size_t i = 0; i < pageSegmentTypes.size(); ++i)
            if (pageSegmentTypes[i].first == saved.Type) {
                page->TypeList()->setCurrentRow(static_cast<int>(i));
                for (const classic::SSegment& segment : page->Segments())
                    savedListed = savedListed || (segment.Begin == saved.Begin && segment.End == saved.End);
            }
        // Another type's first strip deleted by the strip list's menu.
        for (size_t i = 0; i < pageSegmentTypes.size(); ++i)
            if (pageSegmentTypes[i].first != saved.Type) {
                page->TypeList()->setCurrentRow(static_cast<int>(i));
                break;
            }
        if (page->Segments().empty() || page->CurrentType() == saved.Type)
            return;
        page->StripList()->setCurrentCell(0, 0);
        page->StripList()->selectRow(0);
        segmentPicture = reviewkit::GrabToPng(window, "classic-entry-road-segment-page");
        removed = page->Segments().front();
        ChooseFromContextMenu(page->StripList()->viewport(), static_cast<int>(classichost::ID_CLASSIC_SEGMENT_DELETE));
        removedFromController = !HasSegment(CFileCtrlEx::GetInstance()->GetSegment(), removed);

        // The slowest-rate strip filed under "other" by the strip list's menu.
        for (size_t i = 0; i < page->TypeRows().size(); ++i)
            if (page->TypeRows()[i].first == EVENT_SLOWEST_HR) {
                page->TypeList()->setCurrentRow(static_cast<int>(i));
                page->StripList()->setCurrentCell(0, 0);
                page->StripList()->selectRow(0);
                retyped = page->Segments().front();
                const std::vector<int>& offered = classichost::CClassicEventPage::OfferedEventTypes();
                const auto other = std::find(offered.begin(), offered.end(), EVENT_OTHER);
                ChooseFromContextMenu(page->StripList()->viewport(),
                                      static_cast<int>(classichost::ID_CLASSIC_SEGMENT_TYPE_FIRST) +
                                          static_cast<int>(other - offered.begin()));
                break;
            }
    }

    // The report page by its button, in the same window after the edits: the summary it prints.
    static ReportSeen OnReportPage(CModules* window)
    {
        window->ModuleButton(IDC_MODULE_REPORT)->click();
        ReportSeen seen;
        seen.shown = window->CurrentModule() == MODULE_REPORT && window->Page(MODULE_REPORT) != nullptr;
        seen.controllerV = ControllerBeatsOfClass(classic::TEMPLATE_V);
        seen.overviewV = CFileCtrlEx::GetInstance()->GetSOverviewInfo().nVBeats;
        seen.summary = PrintedWords([](CHolterReportInterface& pages, platform::ui::DeviceContext& dc,
                                       CPrintInfo& info) { pages.PrintHolterSummary(&dc, &info, 0); });
        return seen;
    }

    // Back on the template page: the smallest normal sub-template without a beat moved before
    // filed as ventricular by its tile's menu.
    void MoveNormalBeats(CModules* window)
    {
        classichost::CClassicTemplatePage* page = ShowTemplatePage(window);
        if (page == nullptr)
            return;
        const std::vector<std::pair<int, int>> rows = page->Rows();
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].first == classic::TEMPLATE_N)
                page->TemplateList()->setCurrentRow(static_cast<int>(i));
        if (page->CurrentType() != classic::TEMPLATE_N)
            return;
        classichost::CClassicTemplateTile* smallest = nullptr;
        for (classichost::CClassicTemplateTile* tile : page->Tiles()) {
            const std::vector<int>& beats = tile->Info().beats;
            const bool movedBefore = std::any_of(beats.begin(), beats.end(), [&](int r) {
                return std::find(movedBeats.begin(), movedBeats.end(), r) != movedBeats.end();
            });
            if (!movedBefore && !beats.empty() && (smallest == nullptr || beats.size() < smallest->Info().beats.size()))
                smallest = tile;
        }
        if (smallest == nullptr)
            return;
        const int before = ControllerBeatsOfClass(classic::TEMPLATE_V);
        ChooseFromContextMenu(smallest, static_cast<int>(holter_review::ID_RELABEL_FIRST) + classic::TEMPLATE_V);
        laterMoved = static_cast<size_t>(ControllerBeatsOfClass(classic::TEMPLATE_V) - before);
    }

    void Step(QWidget* modal) override
    {
        if (auto* window = qobject_cast<CModules*>(modal)) {
            ReadModuleButtons(window);
            if (edit && !done) {
                done = true;
                OnTemplatePage(window);
                OnEventPage(window);
                OnPageScan(window);
                OnSegmentPage(window);
                reportMade = OnReportPage(window);
                MoveNormalBeats(window);
                reportAgain = OnReportPage(window);
                return;
            }
            Return(window);
        }
    }
};


TEST_F(ClassicEntryRoad, EditsOnTheOlderPagesAreSavedAndPrintedAfterARestart)
{
    SDiagnosisInfo info;
    fs::path data;
    ASSERT_TRUE(CopyUnanalysedCardCase(info, data));
    EntryExamination exam(info);
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    const std::string rst = data.string() + "Rst";

    HolterFileList files{EntryItem(100, data)};
    TemplateEventUser user;
    user.edit = true;
    EXPECT_EQ(exam.Open(*m_holter, files), 0);
    std::printf("pictures: %s, %s, %s\n", user.templatePicture.string().c_str(), user.eventPicture.string().c_str(),
                user.segmentPicture.string().c_str());

    // Both pages are there (their buttons enabled) and show the controller's figures.
    const std::vector<std::pair<int, bool>> expected{
        {IDC_MODULE_PATIENT, true},   {IDC_MODULE_TEMPLATE, true}, {IDC_MODULE_EVENT, true},
        {IDC_MODULE_PAGE_SCAN, true},  {IDC_MODULE_SEGMENT, true},  {IDC_MODULE_SUMMARY, true},
        {IDC_MODULE_REPORT, true},     {IDC_MODULE_PLOT, false}};
    EXPECT_EQ(user.moduleButtons, expected);
    ASSERT_FALSE(user.controllerClasses.empty()) << "the older run formed templates";
    EXPECT_EQ(user.pageClasses, user.controllerClasses) << "the template list is the controller's classes";
    EXPECT_EQ(user.pageTiles, user.controllerTiles) << "the tiles are the class's sub-templates";
    std::printf("template page: %zu classes, %zu tiles; moved %zu beats from class %d to %d\n",
                user.pageClasses.size(), user.pageTiles.size(), user.movedBeats.size(), user.movedFrom, user.movedTo);
    ASSERT_FALSE(user.movedBeats.empty());
    EXPECT_EQ(user.pageClassesAfter, user.controllerClassesAfter) << "the page shows the edit at once";
    EXPECT_EQ(user.targetBeatsAfter, user.targetBeatsBefore + static_cast<int>(user.movedBeats.size()));
    // The later event edits make supraventricular beats normal: the target's count at the close.
    const int targetBeats = ControllerBeatsOfClass(user.movedTo);
    {
        CAutoLock lock(controller->GetDecResultLock());
        for (const int r : user.movedBeats)
            EXPECT_EQ(controller->GetMapDecResult().at(r).TemplateType, user.movedTo) << r;
    }

    ASSERT_FALSE(user.controllerTypes.empty()) << "the older run found events";
    EXPECT_EQ(user.pageTypes, user.controllerTypes) << "the type list is the controller's event types";
    EXPECT_EQ(user.pageEvents, user.controllerEvents) << "the event list is the controller's events of the type";
    EXPECT_EQ(user.pageFirstRate, user.controllerFirstRate);
    std::printf("event page: %zu types, %zu events of type %d; segment (%d, %d, %d)\n", user.pageTypes.size(),
                user.pageEvents, user.pageTypes.front().first, user.saved.Type, user.saved.Begin, user.saved.End);
    EXPECT_TRUE(HasSegment(controller->GetSegment(), user.saved)) << "the list's menu reached the controller";
    ASSERT_NE(user.deletedType, -1) << "the older run found a pause or an R-on-T event";
    std::printf("deleted the event at %d of type %d: %d events before, %d after\n", user.deletedBegin,
                user.deletedType, user.deletedCountBefore, user.deletedCountAfter);
    EXPECT_EQ(user.deletedCountAfter, user.deletedCountBefore - 1) << "the list's menu deleted it in the controller";
    EXPECT_EQ(user.pageCountAfter, user.deletedCountAfter) << "the type list shows the deletion";
    EXPECT_EQ(user.insertedAfter, user.insertedBefore + 2) << "the list's menu inserted an event over each chosen one";
    ASSERT_NE(user.svtBefore, -1) << "the older run found supraventricular tachycardias";
    EXPECT_EQ(user.othersAfter, user.othersBefore + 1) << "the list's menu filed the event under its new type";
    EXPECT_EQ(user.svtAfter, user.svtBefore) << "a retyped run stays in its own list";
    ASSERT_EQ(user.typeDeleted, EVENT_R_ON_T) << "the older run found R-on-T events";
    EXPECT_EQ(user.typeCountAfter, 0) << "the type list's menu deleted the type's events";

    std::printf("page scan: page %d, the inserted tachycardia %s, %d tachycardia events left (%s)\n", user.scanPage,
                user.scanBarShown ? "shown" : "not shown", user.scanCountAfter, user.scanPicture.string().c_str());
    EXPECT_TRUE(user.scanBarShown) << "the page scan shows the controller's event";
    EXPECT_EQ(user.scanCountAfter, user.insertedAfter - 1) << "the row's menu deleted it in the controller";
    EXPECT_TRUE(user.scanBarGone);
    EXPECT_EQ(user.pageSegmentTypes, user.controllerSegmentTypes) << "the segment page lists the controller's types";
    EXPECT_TRUE(user.savedListed) << "the strip saved on the event page is on the segment page";
    std::printf("segment page: %zu types; deleted the segment (%d, %d, %d)\n", user.pageSegmentTypes.size(),
                user.removed.Type, user.removed.Begin, user.removed.End);
    ASSERT_NE(user.removed.Type, 0) << "a second segment type to delete from";
    EXPECT_TRUE(user.removedFromController) << "the strip list's menu deleted it in the controller";
    ASSERT_EQ(user.retyped.Type, EVENT_SLOWEST_HR) << "the older run saved the slowest-rate strip";
    classic::SSegment filed = user.retyped;
    filed.Type = EVENT_OTHER;
    EXPECT_FALSE(HasSegment(controller->GetSegment(), user.retyped)) << "the strip left its type";
    EXPECT_TRUE(HasSegment(controller->GetSegment(), filed)) << "and is filed under the new one";

    // The report page shown after the edits prints them in the same session, when it is made and
    // when it is shown again after a later edit.
    ASSERT_GT(user.laterMoved, 0u) << "normal beats moved into the ventricular class after the report page";
    for (const auto* seen : {&user.reportMade, &user.reportAgain}) {
        const char* when = seen == &user.reportMade ? "made" : "shown again";
        std::printf("report page %s: %d ventricular beats in the controller, %d in the summary record\n", when,
                    seen->controllerV, seen->overviewV);
        EXPECT_TRUE(seen->shown) << when;
        EXPECT_EQ(seen->overviewV, seen->controllerV) << "the summary record is made again for the report: " << when;
        EXPECT_NE(seen->summary.find(std::to_string(seen->controllerV) + "("), std::string::npos)
            << when << ": " << seen->summary;
    }
    EXPECT_EQ(user.reportAgain.controllerV, user.reportMade.controllerV + static_cast<int>(user.laterMoved));

    EXPECT_EQ(user.questions, 1) << "the close asks about the changed results";
    EXPECT_EQ(user.returns, 1);
    const std::string savedFile = quentatest::FileBytes(rst);
    ASSERT_FALSE(savedFile.empty());
    EXPECT_TRUE(controller->CheckRstFileSame()) << "the saved file holds the edits";

    // The second process reads the case from its result file.
    const fs::path state = fs::path(m_store.path().toStdString()) / "pages-road-state.txt";
    {
        std::ofstream out(state);
        out << data.string() << "\n" << m_store.path().toStdString() << "\n" << info.Record.SampleRate << "\n"
            << info.Record.BeginRecordTime << "\n" << user.movedTo << " " << targetBeats << " "
            << ControllerBeatsOfClass(classic::TEMPLATE_V) << " "
            << user.saved.Type << " " << user.saved.Begin << " " << user.saved.End << " " << user.deletedType << " "
            << user.deletedBegin << " " << user.deletedCountAfter << " " << user.removed.Type << " "
            << user.removed.Begin << " " << user.removed.End << " " << user.scanCountAfter << " "
            << user.othersAfter << " " << user.retyped.Begin << " " << user.retyped.End << " "
            << user.movedBeats.size();
        for (const int r : user.movedBeats)
            out << " " << r;
        out << "\n";
    }
    RunAfterRestart("CLASSIC_ENTRY_PAGES_STATE", state, "ClassicEntryRoadPagesAfterRestart", rst);
}

// The second half of the road, in a new process started by the first: the case opened through a
// fresh entry object on its result file; the moved beats, the saved segment and the deletions
// are the controller's and the printed report's.
class ClassicEntryRoadPagesAfterRestart : public classicentrytest::EntryObjectTest {};

TEST_F(ClassicEntryRoadPagesAfterRestart, TheEditsAreReadFromTheResultFileAndPrinted)
{
    const char* statePath = std::getenv("CLASSIC_ENTRY_PAGES_STATE");
    if (statePath == nullptr)
        GTEST_SKIP() << "run by ClassicEntryRoad as the program's restart";
    std::ifstream in(statePath);
    std::string dataPath, store;
    int rate = 0, movedTo = -1, targetBeats = -1, ventricular = -1;
    int64_t beginTime = 0;
    classic::SSegment saved{};
    int deletedType = -1, deletedBegin = -1, deletedCount = -1;
    classic::SSegment removed{};
    int others = -1, otherEvents = -1;
    classic::SSegment retyped{EVENT_SLOWEST_HR, -1, -1, 0};
    size_t moved = 0;
    std::getline(in, dataPath);
    std::getline(in, store);
    in >> rate >> beginTime >> movedTo >> targetBeats >> ventricular >> saved.Type >> saved.Begin >> saved.End >> deletedType >> deletedBegin >>
        deletedCount >> removed.Type >> removed.Begin >> removed.End >> others >> otherEvents >> retyped.Begin >>
        retyped.End >> moved;
    std::vector<int> movedBeats(moved);
    for (int& r : movedBeats)
        in >> r;
    ASSERT_TRUE(in) << statePath;
    UseStore(store);
    EntryExamination exam(classicentrytest::RestartedCardCase(dataPath, rate, beginTime));
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    ASSERT_TRUE(controller->GetSegment().empty()) << "a new process";
    HolterFileList files{EntryItem(100, dataPath), EntryItem(102, dataPath + "Rst")};
    {
        TemplateEventUser user;
        EXPECT_EQ(exam.Open(*m_holter, files), 0);
        EXPECT_TRUE(user.boxes.empty()) << "nothing changed";
        EXPECT_EQ(user.returns, 1);
    }
    EXPECT_EQ(ControllerBeatsOfClass(movedTo), targetBeats);
    {
        CAutoLock lock(controller->GetDecResultLock());
        for (const int r : movedBeats)
            EXPECT_EQ(controller->GetMapDecResult().at(r).TemplateType, movedTo) << r;
    }
    EXPECT_TRUE(HasSegment(controller->GetSegment(), saved));
    EXPECT_FALSE(HasSegment(controller->GetSegment(), removed)) << "the deleted segment stays deleted";
    // The segments the printed strip pages read (the report accessor of the module).
    std::map<int, std::vector<classic::SSegment>> printed;
    if (CHolterMapData<CHolterVectorData<SSegment>>* lists = report_data::Accessor()->GetSegment())
        for (int t = 0; t < lists->GetSize(); ++t) {
            CHolterVectorData<SSegment>* list = nullptr;
            if (lists->GetAt(t, nullptr, &list) && list != nullptr)
                for (int k = 0; k < list->GetSize(); ++k) {
                    SSegment* strip = nullptr;
                    if (list->GetAt(k, nullptr, &strip) && strip != nullptr)
                        printed[strip->Type].push_back({strip->Type, strip->Begin, strip->End, strip->HeartRate});
                }
        }
    EXPECT_TRUE(HasSegment(printed, saved)) << "the report prints the saved segment";
    EXPECT_FALSE(HasSegment(printed, removed)) << "and not the deleted one";
    std::vector<classic::SEvent> left;
    controller->GetEvent(left, static_cast<classic::EEventType>(deletedType));
    EXPECT_EQ(static_cast<int>(left.size()), deletedCount);
    EXPECT_TRUE(std::none_of(left.begin(), left.end(), [&](const classic::SEvent& e) { return e.Begin == deletedBegin; }))
        << "the deleted event stays deleted";
    EXPECT_EQ(controller->GetEventCount(EVENT_TACHYCARDIA), others) << "the inserted events are read back";
    EXPECT_EQ(controller->GetEventCount(EVENT_R_ON_T), 0) << "the deleted type stays empty";
    EXPECT_EQ(controller->GetEventCount(EVENT_OTHER), otherEvents) << "the retyped event is read back";
    classic::SSegment filed = retyped;
    filed.Type = EVENT_OTHER;
    EXPECT_FALSE(HasSegment(controller->GetSegment(), retyped));
    EXPECT_TRUE(HasSegment(controller->GetSegment(), filed)) << "the retyped segment is read back";
    if (deletedType == EVENT_PAUSE)
        EXPECT_EQ(controller->GetSOverviewInfo().nPauses, deletedCount) << "the summary counts the pauses left";

    // The printed report: the summary's ventricular count (the moved beats went into or out of
    // the class), and the segment's time on the small-segment page.
    EXPECT_EQ(ControllerBeatsOfClass(classic::TEMPLATE_V), ventricular);
    EXPECT_EQ(controller->GetSOverviewInfo().nVBeats, ventricular) << "the summary counts the moved beats";
    const std::string summary = PrintedWords([](CHolterReportInterface& pages, platform::ui::DeviceContext& dc,
                                                CPrintInfo& info) { pages.PrintHolterSummary(&dc, &info, 0); });
    EXPECT_NE(summary.find(std::to_string(ventricular) + "("), std::string::npos) << summary;
    const std::string segments = PrintedWords([](CHolterReportInterface& pages, platform::ui::DeviceContext& dc,
                                                 CPrintInfo& info) { pages.PrintSmallSegment(&dc, &info, 0); });
    const std::string time = classic::CDataManager::GetInstance()->GetPointTime(saved.Begin);
    EXPECT_NE(segments.find(time), std::string::npos) << time << " not among: " << segments;
}

}  // namespace
