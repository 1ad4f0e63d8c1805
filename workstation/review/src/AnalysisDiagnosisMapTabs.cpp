// The map tabs of the diagnosis page: the tab model (kinds, paths, the map list), showing a tab,
// the derived "Combine Lead" and "Combine Wave" tabs, the delete links, and the map tools
// reached through the hooks the lead-tools module installs.
//
// A "Combine Lead" tab shows the combined block through a record of the page's own (the derived
// record): the examination's record, the stored map's record and their files never hold combined
// samples, and each record frees only its own buffers.
#include <WorkstationReview/AnalysisDiagnosis.h>
#include <WorkstationReview/DlgDrawWava.h>
#include <WorkstationReview/EcgWavePanel.h>
#include <WorkstationReview/MapTabs.h>

#include <WorkstationBackend/ItSession.h>
#include <WorkstationControls/TabCtrl.h>
#include <WorkstationTexts/LangText.h>

#include <platform/Text.h>
#include <platform/ui/Layout.h>
#include <platform/ui/MessageBox.h>

#include <QEvent>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <platform/ui/Translator.h>

namespace workstation {
namespace {

// Keeps a child window at the size of the window it covers: the merge window lies over the
// wave area and grows and shrinks with it. Owned by the child, so it goes with it.
class FollowCoveredSize : public QObject {
public:
    FollowCoveredSize(QWidget* child, QWidget* covered) : QObject(child), child_(child), covered_(covered)
    {
        covered->installEventFilter(this);
    }
    ~FollowCoveredSize() override
    {
        if (covered_) covered_->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == covered_ && event->type() == QEvent::Resize && child_ && covered_)
            child_->setGeometry(covered_->rect());
        return false;
    }

private:
    QPointer<QWidget> child_;
    QPointer<QWidget> covered_;
};

SMapToolHooks& Hooks()
{
    static SMapToolHooks hooks;
    return hooks;
}

std::u16string ApplicationIdOf(const CItCaseRecord& record)
{
    const auto& id = record.Check.ApplicationId;
    return std::u16string(id, platform::FieldLength(id, std::size(id)));
}

// Lead-set code that holds at least n leads (12, 15, 16 or 18 drawn).
uint16_t LeadSetHolding(int n)
{
    if (n <= 12) return 0;
    if (n <= 15) return 1;
    if (n == 16) return 3;
    return 4;
}

constexpr const char* kStoredLinks[] = {"AutoDiagnosis", "CorrectLead", "AdditionalLead", "CompareMap", "ShareMap"};
constexpr const char* kMergeLinks[] = {"CombineLeadFast15", "CombineLeadFast18", "MergeMap", "MergeMap15", "MergeMap18"};

}  // namespace

void SetMapToolHooks(SMapToolHooks hooks)
{
    Hooks() = std::move(hooks);
}

const SMapToolHooks& MapToolHooks()
{
    return Hooks();
}

void CAnalysisDiagnosis::BindMapTabs()
{
    mapStrip_ = nullptr;
    if (!checkTab_) return;
    if (auto* strip = qobject_cast<ECGTabCtrl*>(checkTab_.data())) {
        mapStrip_ = strip;
        return;
    }
    // A plain area in the layout: the page puts its own strip into it.
    auto* strip = new ECGTabCtrl(checkTab_);
    strip->setObjectName(QStringLiteral("checkTabStrip"));
    auto* layout = new QVBoxLayout(checkTab_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(strip);
    mapStrip_ = strip;
}

ECGTabCtrl* CAnalysisDiagnosis::MapTabStrip() const
{
    return mapStrip_.data();
}

int CAnalysisDiagnosis::CurrentMapTab() const
{
    return mapStrip_ ? mapStrip_->GetCurSel() : -1;
}

bool CAnalysisDiagnosis::HandleMapTabEvent(const platform::ui::KitEvent& event)
{
    if (!mapStrip_ || event.sender != mapStrip_.data()) return false;
    switch (event.id) {
    case kEventECGTabSelChanged: SelectMapTab(event.index); return true;
    case kEventECGTabNew: {
        if (insertingTab_) return true;
        // The strip's add button: the new tab gets a stored map chosen with the picker, or goes
        // again when none is chosen.
        ++lastTab_;
        const int index = event.index;
        std::filesystem::path path;
        std::u16string acquired;
        const auto& pick = Hooks().PickStoredMap;
        if (pick && pick(Owner(), path, acquired) && !path.empty()) {
            RegisterStoredMap(index, path, acquired);
            if (ECGTab* tab = mapStrip_->TabAt(index)) tab->SetText(QString::fromStdU16String(acquired));
            mapStrip_->SetCurSel(index);
        } else {
            RemoveMapTab(index);
        }
        return true;
    }
    case kEventECGTabClose: {
        // A closed tab leaves the model like a deleted one (the strip drops the tab itself); a
        // closed "Combine Wave" tab takes the merge window with it.
        const int index = event.index;
        if (index < 0) return true;
        const int kind = MapTabKindOf(index);
        if (IsCombineWaveKind(kind)) {
            OnDelMerge();
        } else {
            RemoveMapTab(index);
            RemoveMapTabPath(index);
            RemoveMapListEntry(index);
        }
        return true;
    }
    default: return false;
    }
}

int CAnalysisDiagnosis::MapTabKindOf(int index)
{
    if (index < 0) return StoredMap;
    return tabKinds_.try_emplace(unsigned(index), StoredMap).first->second;
}

std::filesystem::path CAnalysisDiagnosis::MapTabPath(int index) const
{
    if (index < 0) return {};
    const auto it = tabPaths_.find(unsigned(index));
    return it != tabPaths_.end() ? it->second : std::filesystem::path();
}

void CAnalysisDiagnosis::RegisterStoredMap(int index, const std::filesystem::path& path, const std::u16string& name)
{
    if (index < 0) return;
    tabPaths_[unsigned(index)] = path;
    tabKinds_[unsigned(index)] = StoredMap;
    // The map list has 20 places: later tabs show their map but cannot be merged.
    if (index < kDataMenuEntries) DataMenu[size_t(index)] = SDataMenuEntry{index, index, 0, name};
}

int CAnalysisDiagnosis::AddStoredMapTab(const std::filesystem::path& path, const std::u16string& name)
{
    if (!mapStrip_) return -1;
    insertingTab_ = true;
    ECGTab* tab = mapStrip_->InsertItem(name.empty() ? platform::ui::Translate(QStringLiteral("图谱")) : QString::fromStdU16String(name), lastTab_ >= 0);
    insertingTab_ = false;
    if (tab == nullptr) return -1;
    ++lastTab_;
    const int index = tab->Index();
    RegisterStoredMap(index, path, name);
    // The first tab is the case that is already shown.
    if (index == 0) mapStrip_->SetCurSel(0, false);
    return index;
}

void CAnalysisDiagnosis::SetLink(const char* name, bool enabled)
{
    if (QWidget* link = Find(QLatin1String(name))) {
        link->setEnabled(enabled);
        link->update();
    }
}

void CAnalysisDiagnosis::SetToolPos(const char* name, const char* pos)
{
    if (QWidget* button = Find(QLatin1String(name))) {
        // QWidget's own "pos" is its position: the attribute goes under a name of its own.
        button->setProperty(kToolPosProperty, QString::fromLatin1(pos));
        button->setVisible(std::string_view(pos) != kHiddenToolPos);
    }
}

void CAnalysisDiagnosis::HideMergeWindow()
{
    if (mergeWindow_) mergeWindow_->hide();
}

void CAnalysisDiagnosis::SelectMapTab(int index)
{
    const std::filesystem::path path = MapTabPath(index);
    const int kind = MapTabKindOf(index);
    if (kind == StoredMap) {
        for (const char* link : kStoredLinks) SetLink(link, true);
        SetLink("DelCombine", false);
        SetLink("DelMerge", false);
        if (QWidget* bottom = Find(QStringLiteral("BottomAreaWnd"))) bottom->show();
        SetToolPos("Tool_Btn_WavaView", "[0,0,%75,-0");
        SetToolPos("Tool_Btn_WavaGrid", "[0,0,%80,-0");
        SetToolPos("Tool_Btn_Filter", "[0,0,%85,-0");
        SetToolPos("Tool_Btn_Analysis", "[0,0,%90,-0");
        SetToolPos("Tool_Btn_Measure", "[0,0,%94,-0");
        SetToolPos("Tool_Btn_More", "[0,0,%-0,-0");
        SetToolPos("Tool_Btn_Data", kHiddenToolPos);
        HideMergeWindow();
        if (tabPaths_.size() < 2)
            for (const char* link : kMergeLinks) SetLink(link, false);
        ShowStoredMap(path);
        return;
    }
    if (!panel_ || panel_->Record() == nullptr) return;
    if (IsCombineLeadKind(kind)) {
        const int leads = kind == Fast15Leads ? 15 : kind == Fast18Leads ? 18 : ((CombineResult >> 16) & 0xFFFF) + 1;
        ShowDerivedRecord(leads);
        SetLink("DelMerge", false);
        SetLink("DelCombine", true);
        HideMergeWindow();
    } else if (IsCombineWaveKind(kind)) {
        SetLink("DelMerge", true);
        SetLink("DelCombine", false);
        if (mergeWindow_) mergeWindow_->show();
        SetToolPos("Tool_Btn_WavaView", kHiddenToolPos);
        SetToolPos("Tool_Btn_WavaGrid", "[0,0,%75,-0");
        SetToolPos("Tool_Btn_Filter", "[0,0,%80,-0");
        SetToolPos("Tool_Btn_Analysis", "[0,0,%85,-0");
        SetToolPos("Tool_Btn_Measure", "[0,0,%90,-0");
        SetToolPos("Tool_Btn_More", "[0,0,%94,-0");
        SetToolPos("Tool_Btn_Data", "[0,0,%-0,-0");
    } else {
        return;
    }
    for (const char* link : kStoredLinks) SetLink(link, false);
    if (QWidget* bottom = Find(QStringLiteral("BottomAreaWnd"))) bottom->hide();
    if (tabPaths_.size() > 1)
        for (const char* link : kMergeLinks) SetLink(link, true);
}

void CAnalysisDiagnosis::ReselectMapTab()
{
    SelectMapTab(CurrentMapTab());
}

void CAnalysisDiagnosis::ShowStoredMap(const std::filesystem::path& path)
{
    if (!panel_ || panel_->Record() == nullptr || path.empty()) return;
    // Loaded into a fresh record first: a file that cannot be read leaves the view as it was.
    auto loaded = std::make_unique<CItCaseRecord>();
    if (loaded->LoadFile(path) != kCaseOk) return;
    panel_->ExtraLeadCount = 0;
    // The record knows its file: an association writes the map back where it came from.
    loaded->FilePath = path;
    panel_->BindRecord(loaded.get());
    storedRecord_ = std::move(loaded);
    if (singleLeadMode_ != 0) {
        singleLeadIndex_ = 0;
        ShowSingleLead(0);
    } else {
        panel_->Redraw();
    }
    panel_->UpdateScrollRange();
    if (waveHost_) waveHost_->SetPanel(panel_.get());
}

void CAnalysisDiagnosis::ShowDerivedRecord(int leadCount)
{
    if (!panel_) return;
    const int leads = std::clamp(leadCount, 1, kCombinedRows);
    const CItCaseRecord* source = panel_->Record();
    auto derived = std::make_unique<CItCaseRecord>();
    if (source != nullptr && source != derivedRecord_.get()) {
        derived->Header = source->Header;
        derived->Patient = source->Patient;
        derived->Wave = source->Wave;
    } else if (derivedRecord_) {
        derived->Header = derivedRecord_->Header;
        derived->Patient = derivedRecord_->Patient;
        derived->Wave = derivedRecord_->Wave;
    }
    // The derived record belongs to no examination: a save from it cannot reach one.
    derived->Check = tagECGCheckList{};
    derived->Check.CheckItem = 99;
    derived->Wave.Samples = AllocRecordSamples(uint32_t(CombinedBlock.Samples.size()));
    std::copy(CombinedBlock.Samples.begin(), CombinedBlock.Samples.end(), derived->Wave.Samples);
    derived->Wave.Templates = nullptr;
    derived->Wave.TemplateCount = 0;
    derived->Wave.SampleCount = kCombinedRowSamples;
    derived->Wave.LeadSet = LeadSetHolding(leads);
    panel_->BindRecord(derived.get());
    derivedRecord_ = std::move(derived);
    panel_->ExtraLeadCount = leads;
    panel_->Redraw();
    panel_->SetCellNames(CombinedBlock.Names, leads);
    panel_->RedrawShifted();
    panel_->UpdateScrollRange();
}

int CAnalysisDiagnosis::AppendDerivedTab(const char16_t* text, int kind, bool (*matches)(int))
{
    const int count = int(tabKinds_.size());
    for (int i = 0; i < count; ++i)
        if (matches(MapTabKindOf(i))) {
            tabKinds_[unsigned(i)] = kind;
            if (mapStrip_) {
                if (mapStrip_->GetCurSel() == i)
                    SelectMapTab(i);
                else
                    mapStrip_->SetCurSel(i);
            }
            return i;
        }
    if (!mapStrip_) return -1;
    insertingTab_ = true;
    ECGTab* tab = mapStrip_->InsertItem(QString::fromStdU16String(text), true);
    insertingTab_ = false;
    if (tab == nullptr) return -1;
    ++lastTab_;
    const int index = tab->Index();
    tabKinds_[unsigned(index)] = kind;
    mapStrip_->SetCurSel(index);
    return index;
}

void CAnalysisDiagnosis::ShowCombineLeadTab(const CItCaseRecord* source, int leadCount, int kind)
{
    if (!IsCombineLeadKind(kind) || !panel_) return;
    // The derived record takes its settings from the given record (not from an earlier
    // derived one), then the tab shows it.
    if (source != nullptr && source != derivedRecord_.get() && source != panel_->Record()) {
        auto lender = std::make_unique<CItCaseRecord>();
        lender->Header = source->Header;
        lender->Patient = source->Patient;
        lender->Wave = source->Wave;
        lender->Wave.Samples = nullptr;
        lender->Wave.Templates = nullptr;
        derivedRecord_ = std::move(lender);
        panel_->BindRecord(derivedRecord_.get());
    }
    if (kind == CombinedLeads) CombineResult = int32_t((uint32_t(std::clamp(leadCount, 1, kCombinedRows) - 1) << 16) | 1u);
    AppendDerivedTab(kCombineLeadTabText, kind, [](int k) { return IsCombineLeadKind(k); });
    if (MapTabKindOf(CurrentMapTab()) != kind) ShowDerivedRecord(leadCount);
}

void CAnalysisDiagnosis::ShowCombineWaveTab(int kind)
{
    if (!IsCombineWaveKind(kind)) return;
    AppendDerivedTab(kCombineWaveTabText, kind, [](int k) { return IsCombineWaveKind(k); });
    for (SMergeSlot& slot : MergeSlots)
        if (!slot.Record) slot.Record = std::make_unique<CItCaseRecord>();
    ShowMergeWindow();
}

int CAnalysisDiagnosis::FindStoredMapTab(int n)
{
    const int count = int(tabKinds_.size());
    int seen = 0;
    for (int i = 0; i < count; ++i)
        if (MapTabKindOf(i) == StoredMap && ++seen == n) return i;
    return -1;
}

void CAnalysisDiagnosis::ShowMergeWindow()
{
    int loaded = 0;
    for (int i = 0; i < kDataMenuEntries && loaded < kMergeSlots; ++i) {
        const SDataMenuEntry& entry = DataMenu[size_t(i)];
        if (entry.Checked == 0) continue;
        const std::filesystem::path path = MapTabPath(i);
        if (path.empty()) continue;
        SMergeSlot& slot = MergeSlots[size_t(loaded)];
        if (!slot.Record) slot.Record = std::make_unique<CItCaseRecord>();
        // A map that cannot be loaded takes no slot (the next map moves up).
        auto fresh = std::make_unique<CItCaseRecord>();
        if (fresh->LoadFile(path) != kCaseOk) continue;
        fresh->FilePath = path;
        slot.Record = std::move(fresh);
        ++loaded;
    }
    if (loaded < 1) return;
    const SMapToolHooks& hooks = Hooks();
    QWidget* parent = waveHost_.data();
    if (!mergeWindow_ && hooks.CreateMergeWindow) {
        mergeWindow_ = hooks.CreateMergeWindow(MergeSlots, loaded, parent);
        if (mergeWindow_ && parent != nullptr) new FollowCoveredSize(mergeWindow_.data(), parent);
    }
    if (mergeWindow_ && parent != nullptr) mergeWindow_->setGeometry(parent->rect());
    if (!mergeWindow_) return;
    mergeWindow_->show();
    if (hooks.ShowMergeRecords) hooks.ShowMergeRecords(mergeWindow_.data(), loaded);
}

void CAnalysisDiagnosis::RemoveMapTab(int index, bool found)
{
    if (!found || index < 0) return;
    --lastTab_;
    if (mapStrip_) {
        if (ECGTab* tab = mapStrip_->TabAt(index)) mapStrip_->RemoveItem(tab);
    }
    const unsigned last = tabKinds_.empty() ? 0 : tabKinds_.rbegin()->first;
    for (unsigned i = unsigned(index); i < last; ++i) tabKinds_[i] = MapTabKindOf(int(i + 1));
    if (!tabKinds_.empty() && tabKinds_.rbegin()->first >= unsigned(index)) tabKinds_.erase(std::prev(tabKinds_.end()));
    if (mapStrip_) {
        const int select = index < 1 ? 0 : index - 1;
        if (mapStrip_->GetCurSel() == select)
            SelectMapTab(select);
        else
            mapStrip_->SetCurSel(select);
    }
}

void CAnalysisDiagnosis::RemoveMapTabPath(int index)
{
    if (index < 0) return;
    // Paths keep their tabs' positions: every later path moves down by one.
    std::map<unsigned, std::filesystem::path> moved;
    for (auto& [tab, path] : tabPaths_) {
        if (tab < unsigned(index))
            moved.emplace(tab, std::move(path));
        else if (tab > unsigned(index))
            moved.emplace(tab - 1, std::move(path));
    }
    tabPaths_ = std::move(moved);
}

void CAnalysisDiagnosis::RemoveMapListEntry(int index)
{
    // Tabs past the list have no entry.
    if (index < 0 || index >= kDataMenuEntries) return;
    for (int i = index; i + 1 < kDataMenuEntries; ++i) {
        DataMenu[size_t(i)] = DataMenu[size_t(i + 1)];
        SDataMenuEntry& entry = DataMenu[size_t(i)];
        if (entry.TabIndex != 20) entry.TabIndex = entry.MenuPosition = i;
    }
    DataMenu[size_t(kDataMenuEntries - 1)] = SDataMenuEntry{};
}

void CAnalysisDiagnosis::OnDelCombine()
{
    const int count = int(tabKinds_.size());
    for (int i = 0; i < count; ++i)
        if (IsCombineLeadKind(MapTabKindOf(i))) {
            RemoveMapTab(i);
            RemoveMapTabPath(i);
            RemoveMapListEntry(i);
            return;
        }
}

void CAnalysisDiagnosis::OnDelMerge()
{
    const int count = int(tabKinds_.size());
    for (int i = 0; i < count; ++i)
        if (IsCombineWaveKind(MapTabKindOf(i))) {
            RemoveMapTab(i);
            RemoveMapTabPath(i);
            RemoveMapListEntry(i);
            break;
        }
    // The window goes before the records it shows.
    delete mergeWindow_.data();
    mergeWindow_ = nullptr;
    for (SMergeSlot& slot : MergeSlots) {
        slot.Record.reset();
        std::fill(&slot.Names[0][0], &slot.Names[0][0] + sizeof slot.Names / sizeof(char16_t), u'\0');
    }
}

void CAnalysisDiagnosis::OnDelMap()
{
    const int index = CurrentMapTab();
    if (index < 0 || MapTabKindOf(index) != StoredMap) return;
    if (panel_ && panel_->Record() != nullptr) {
        // The examination of the map the panel shows; a derived record belongs to none.
        const CItCaseRecord* shown = panel_->Record();
        if (shown == derivedRecord_.get()) return;
        const std::u16string id = ApplicationIdOf(*shown);
        if (platform::ui::MessageBox(Owner(), QStringLiteral("是否删除当前图谱？删除后无法恢复。"), QStringLiteral("删除图谱"),
                                     platform::ui::MB_YESNO | platform::ui::MB_ICONQUESTION) != platform::ui::IDYES)
            return;
        const int code = CItSession::GetInstance().DeleteCheck(id);
        if (code != 0) {
            const int text = ErrorTextId(code);
            platform::ui::MessageBox(Owner(), text >= 0 ? QString::fromUtf8(CLangText::GetInstance().GetText(text)) : QString(),
                                     QStringLiteral("删除图谱"), platform::ui::MB_OK | platform::ui::MB_ICONERROR);
            return;
        }
    }
    RemoveMapTab(index);
    RemoveMapTabPath(index);
    RemoveMapListEntry(index);
}

void CAnalysisDiagnosis::OnCompareMap()
{
    if (!panel_ || panel_->Record() == nullptr) return;
    const int index = CurrentMapTab();
    const std::filesystem::path path = MapTabPath(index);
    if (path.empty() || !Hooks().CompareMaps) return;
    const std::u16string name = index < kDataMenuEntries ? DataMenu[size_t(index)].Name : std::u16string();
    Hooks().CompareMaps(*panel_->Record(), path, name, Owner());
}

void CAnalysisDiagnosis::OnAssociateMap()
{
    if (!panel_ || panel_->Record() == nullptr || !Hooks().AssociateMap) return;
    // Only a stored map has a patient block to give a new patient.
    const int index = CurrentMapTab();
    if (MapTabKindOf(index) != StoredMap) return;
    CItCaseRecord& record = *panel_->Record();
    if (record.FilePath.empty()) record.FilePath = MapTabPath(index);
    Hooks().AssociateMap(record, Owner());
}

}  // namespace workstation
