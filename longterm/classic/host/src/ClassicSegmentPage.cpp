/*
 * Shows the case's segments grouped by event type and lets the user retype or delete the chosen
 * ones. Reload turns the controller's segment map into type rows, then FillStrips reads the
 * current type's segments into m_shown and passes them on as strips in the same order, so a strip
 * row is also an index into m_shown. StripMenu offers the commands and hands the picked id to
 * OnSegmentCommand, which edits through the CFileCtrlEx singleton and reloads the page.
 */
#include <VelmoraEcgLab/ClassicSegmentPage.h>

#include <VelmoraEcgLab/ClassicEventPage.h>
#include <VelmoraEcgLab/ClassicReviewPages.h>

#include <HolterPageParts/ReviewCommon.h>
#include <VelmoraDrawWave/FileCtrlEx.h>

#include <HolterWidgets/UiText.h>
#include <platform/ui/Menu.h>

#include <map>

using classichost::CClassicSegmentPage;

namespace {

constexpr unsigned IDS_SEGMENT_EVENT_TYPE = 39142;

}  // namespace

CClassicSegmentPage::CClassicSegmentPage(QWidget* parent) : CClassicStripListPage(parent) { Reload(); }

CClassicSegmentPage::~CClassicSegmentPage() = default;

void CClassicSegmentPage::Reload()
{
    std::vector<std::pair<int, int>> rows;
    for (const auto& [type, segments] : CFileCtrlEx::GetInstance()->GetSegment())
        if (!segments.empty())
            rows.emplace_back(type, static_cast<int>(segments.size()));
    SetTypeRows(std::move(rows),
                [](int type, int count) { return ClassicEventName(type) + QString::asprintf("(%d)", count); });
    ReloadBrowser();
    // SetTypeRows picks a row with the list's signals blocked, so the strips of that type have to
    // be filled here.
    FillStrips();
}

void CClassicSegmentPage::FillStrips()
{
    // Cleared first so that a current type of -1, when no type has segments, leaves both m_shown
    // and the strip table empty.
    m_shown.clear();
    const int type = CurrentType();
    if (type >= 0)
        CFileCtrlEx::GetInstance()->GetSegment(m_shown, static_cast<classic::EEventType>(type));
    std::vector<SStrip> strips;
    for (const classic::SSegment& segment : m_shown)
        strips.push_back({segment.Begin, segment.End, segment.HeartRate});
    SetStrips(strips);
}

void CClassicSegmentPage::OnSegmentCommand(unsigned id)
{
    if (!holter_review::CanEditCase())
        return;
    // The segments are copied by value, since Reload refills m_shown after the edit.
    std::vector<classic::SSegment> chosen;
    for (const int row : ChosenRows())
        if (row >= 0 && row < static_cast<int>(m_shown.size()))
            chosen.push_back(m_shown[static_cast<size_t>(row)]);
    if (chosen.empty())
        return;
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    const std::vector<int>& offered = CClassicEventPage::OfferedEventTypes();
    if (id == ID_CLASSIC_SEGMENT_DELETE) {
        controller->DeleteSegment(chosen);
    } else if (id >= ID_CLASSIC_SEGMENT_TYPE_FIRST && id < ID_CLASSIC_SEGMENT_TYPE_FIRST + offered.size()) {
        const int type = offered[id - ID_CLASSIC_SEGMENT_TYPE_FIRST];
        if (type == CurrentType())
            return;
        controller->ModifySegment(chosen, static_cast<classic::EEventType>(type));
    } else {
        return;
    }
    Reload();
}

void CClassicSegmentPage::StripMenu(const QPoint& global)
{
    if (ChosenRows().empty() || m_shown.empty() || !holter_review::CanEditCase())
        return;
    platform::ui::MenuItem retype;
    retype.text = holter_ui::Text(IDS_SEGMENT_EVENT_TYPE);
    const std::vector<int>& offered = CClassicEventPage::OfferedEventTypes();
    for (size_t i = 0; i < offered.size(); ++i) {
        platform::ui::MenuItem item;
        item.id = static_cast<int>(ID_CLASSIC_SEGMENT_TYPE_FIRST + i);
        item.text = ClassicEventName(offered[i]);
        // The current type is shown but disabled, as retyping to it would change nothing.
        item.enabled = offered[i] != CurrentType();
        retype.children.push_back(item);
    }
    platform::ui::MenuItem remove;
    remove.id = static_cast<int>(ID_CLASSIC_SEGMENT_DELETE);
    remove.text = holter_ui::Text(ID_CLASSIC_SEGMENT_DELETE);
    platform::ui::KitMenu menu;
    menu.SetItems({retype, remove});
    const int chosen = menu.TrackPopupMenu(global, nullptr, platform::ui::TPM_RETURNCMD_FLAG);
    if (chosen > 0)
        OnSegmentCommand(static_cast<unsigned>(chosen));
}
