// The diagnosis page: toolbar dispatch, menus, texts, paging, single-lead mode, search, tool
// menu and the case it shows.
#include <WorkstationReview/AnalysisDiagnosis.h>
#include <WorkstationReview/DlgAnalysis.h>
#include <WorkstationReview/DlgDrawWava.h>
#include <WorkstationReview/EcgWavePanel.h>
#include <WorkstationReview/ToolDialogs.h>

#include <CaseQuery.h>
#include <WorkstationAcquisition/SampleDlg.h>
#include <WorkstationBackend/ItSession.h>
#include <WorkstationCases/ItMgrFiles.h>
#include <WorkstationCommon/LoginUser.h>
#include <WorkstationMeasure/CalipersDlg.h>

#include <platform/Text.h>
#include <platform/ui/HostWindow.h>
#include <platform/ui/Layout.h>
#include <platform/ui/Menu.h>
#include <platform/ui/MessageBox.h>
#include <platform/ui/Translator.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTableWidget>
#include <QTextEdit>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <platform/ui/Translator.h>

namespace workstation {
namespace {

using platform::ui::IDNO;
using platform::ui::IDYES;

// One scroll position is one sample, so this step equals ten seconds at 1000 samples per second.
// The paging functions add it straight to scroll bar values.
constexpr int kTenSeconds = 10000;
// Application states of the audit: handed to an auditing doctor, and audited.
constexpr uint32_t kStateAuditing = 2;
constexpr uint32_t kStateAudited = 3;
// Codes above this are dropped by ApplyLayout before they reach the panel, whose SetDisplayMode
// ignores layout codes beyond the same limit.
constexpr int kMaxAppliedLayout = 130;
constexpr int kDiagnosisQueryKind = 13;

// Shared by every page: the lead shown by the next single-lead view item.
int g_singleLeadCounter = 0;

// Tries the three edit classes in turn. A null pointer fails each qobject_cast and gives an empty
// string, so callers can pass the result of Find without checking that the edit exists in the
// layout.
QString EditText(QWidget* edit)
{
    if (auto* plain = qobject_cast<QPlainTextEdit*>(edit)) return plain->toPlainText();
    if (auto* rich = qobject_cast<QTextEdit*>(edit)) return rich->toPlainText();
    if (auto* line = qobject_cast<QLineEdit*>(edit)) return line->text();
    return {};
}

// Counterpart of EditText: a null pointer or a widget of another class is left alone, so a layout
// without the edit needs no special case in the callers.
void SetEditText(QWidget* edit, const QString& text)
{
    if (auto* plain = qobject_cast<QPlainTextEdit*>(edit))
        plain->setPlainText(text);
    else if (auto* rich = qobject_cast<QTextEdit*>(edit))
        rich->setPlainText(text);
    else if (auto* line = qobject_cast<QLineEdit*>(edit))
        line->setText(text);
}

// Multi-line edits keep "\n" for a line break; the page's texts use "\r\n".
std::u16string EditU16(QWidget* edit)
{
    // Walks the text one UTF-16 unit at a time and puts "\r" in front of each "\n": the three
    // units of "a\nb" become the four units of "a\r\nb". Surrogate pairs pass through unchanged
    // because their units are copied one by one.
    std::u16string out;
    for (QChar c : EditText(edit)) {
        if (c == QLatin1Char('\n')) out += u'\r';
        out += char16_t(c.unicode());
    }
    return out;
}

// Undoes the conversion of EditU16 by dropping each "\r", so text with "\r\n" breaks reads back
// the same after being shown. A lone "\r" is not turned into a break, it disappears.
void SetEditU16(QWidget* edit, const std::u16string& text)
{
    QString shown = QString::fromStdU16String(text);
    shown.remove(QLatin1Char('\r'));
    SetEditText(edit, shown);
}

// Builds the string from an explicit length worked out with the field's capacity. Callers must
// pass the real capacity in UTF-16 units, not bytes.
std::u16string FieldText(const char16_t* field, size_t capacity)
{
    return std::u16string(field, platform::FieldLength(field, capacity));
}

// Replaces a result text buffer of the record with a fresh one holding `text` (cut to fit).
void StoreText(char16_t*& buffer, int32_t& length, int32_t capacity, const std::u16string& text)
{
    // Record text buffers are allocated and freed as 16-bit sample arrays, so the new one comes
    // from AllocRecordSamples and is only viewed as char16_t. Allocating it as a char16_t array
    // would not match the delete[] further down.
    auto* fresh = reinterpret_cast<char16_t*>(AllocRecordSamples(uint32_t(capacity)));
    // One unit is kept back for the terminator: with a capacity of 5, a text of 8 units is cut to
    // 4 and the null goes to index 4. `capacity` must therefore be at least 1.
    const auto n = std::min<size_t>(text.size(), size_t(capacity - 1));
    std::copy_n(text.data(), n, fresh);
    fresh[n] = 0;
    // Deleted through the element type it was allocated with. A record that had no text yet holds
    // null here, which delete[] accepts.
    delete[] reinterpret_cast<int16_t*>(buffer);
    buffer = fresh;
    length = int32_t(n);
}

}  // namespace

// Menu ids 400 to 404 arrive here as types 0 to 4. Type 0 and the -1 used by the list button both
// take the default caption.
QString SearchTypeCaption(int type)
{
    switch (type) {
    case 1: return QStringLiteral("查询身份证相同的数据");
    case 2: return QStringLiteral("查询病人号相同的数据");
    case 3: return QStringLiteral("查询申请单号相同的数据");
    case 4: return QStringLiteral("查询门诊/住院号相同的数据");
    default: return QStringLiteral("同名、同性别的数据");
    }
}

// Starts from a value-initialised condition, so nothing of an earlier query survives in it and the
// character fields are already filled with zeros.
void MakeSimilarCaseQuery(tagQueryConditon& condition)
{
    condition = tagQueryConditon{};
    condition.PageIndex = 0;
    condition.PageSize = kSearchRows;
    condition.CheckBeginTime = QuerySystemTime{1990, 1, 0, 1, 0, 0, 0, 0};
    const QDate today = QDate::currentDate();
    // The fields follow the order year, month, day of week, day. Qt counts Monday as 1 and Sunday
    // as 7, while this structure has Sunday as 0, hence the remainder by 7. The time 23:59:59
    // takes in the whole of today.
    condition.CheckEndTime = QuerySystemTime{uint16_t(today.year()), uint16_t(today.month()),
                                             uint16_t(today.dayOfWeek() % 7), uint16_t(today.day()), 23, 59, 59, 0};
    // The copies below bring no terminator with them. The zeros left by the reset at the top end
    // both strings, so that reset must stay ahead of them.
    std::u16string_view order = u"AdviceTime";
    std::copy(order.begin(), order.end(), condition.OrderField);
    std::u16string_view descending = u"DESC";
    std::copy(descending.begin(), descending.end(), condition.Order);
    condition.CheckItem = 4095;
    condition.State = 4095;
}

// Moves back to the previous ten-second mark. With layout 0, window 2500, position 12000 and limit
// 30000, e is 14500 and r is 4500, so the new position is 7500 and the window ends exactly at
// 10000. Other layouts measure e from the limit: the same numbers give -15500, a remainder that is
// not positive, and therefore a full step of 10000 to position 2000.
int PageBackTenSeconds(int window, int position, int limit, int layoutCode)
{
    // The sum is made in 64 bits so that large int values cannot overflow before the limit is
    // taken off.
    const long long e = layoutCode == 0 ? std::llabs(static_cast<long long>(window) + position)
                                        : static_cast<long long>(window) + position - limit;
    const long long r = e % kTenSeconds;
    // Back never moves forward: a window past the limit steps ten seconds.
    const long long step = r > 0 ? r : kTenSeconds;
    // The upper bound is raised to at least 0 because std::clamp needs its low bound not to exceed
    // its high one. A negative limit thus gives position 0.
    return int(std::clamp<long long>(position - step, 0, std::max(limit, 0)));
}

int PageForwardTenSeconds(int window, int position, int limit, int layoutCode)
{
    const long long e = layoutCode == 0 ? std::llabs(static_cast<long long>(window) + position)
                                        : static_cast<long long>(window) + position - limit;
    // The distance from e to the next multiple of ten seconds above it. With layout 0, window 2500
    // and position 12000, e is 14500 and t is 5500, so the position becomes 17500 and the window
    // ends at 20000. An e already on a multiple moves a full 10000.
    long long t = (e / kTenSeconds + 1) * kTenSeconds - e;
    // Below ten seconds a further step is added: window 2500 at position 0 gives 7500 plus 10000,
    // and the window then ends at 20000.
    if (e < kTenSeconds) t += kTenSeconds;
    return int(std::clamp<long long>(position + t, 0, std::max(limit, 0)));
}

// Appends on a new line, then trims line breaks at both ends while keeping those inside. An empty
// `current` with "A" first becomes "\r\nA" and comes out as "A". An empty `added` returns an empty
// string, not `current`, and SetFeatureAndResultText then empties the edit.
std::u16string JoinDiagnosisText(const std::u16string& current, const std::u16string& added)
{
    if (added.empty()) return {};
    std::u16string joined = current + u"\r\n" + added;
    const auto isBreak = [](char16_t c) { return c == u'\r' || c == u'\n'; };
    const auto first = std::find_if_not(joined.begin(), joined.end(), isBreak);
    const auto last = std::find_if_not(joined.rbegin(), joined.rend(), isBreak).base();
    // When the text holds nothing but breaks, `first` is the end and `last` the beginning. The
    // comparison catches this, since a string built from that reversed range would be undefined.
    return first < last ? std::u16string(first, last) : std::u16string();
}

// The record exists for the page's whole life, so other methods dereference caseRecord_ without a
// null check. The search vectors get their full size here because a query hands out raw pointers
// into them and they must not be resized while it runs.
CAnalysisDiagnosis::CAnalysisDiagnosis()
    : caseRecord_(std::make_unique<CItCaseRecord>()),
      searchRows_(kSearchRows),
      searchPatients_(kSearchRows),
      searchDeviceSets_(kSearchRows),
      searchResults_(kSearchRows)
{
}

// The wave host is one window shared by the whole run. Its panel is cleared only if it is still
// this page's, so a panel set by someone else stays in place.
CAnalysisDiagnosis::~CAnalysisDiagnosis()
{
    // The host window outlives the page: it must not keep showing the panel.
    if (waveHost_ && waveHost_->Panel() == panel_.get()) waveHost_->SetPanel(nullptr);
    // The merge window shows the slots' records: it goes before them.
    delete mergeWindow_.data();
}

// Searches below the bound page only. Before BindPageWindows has found a page it returns null for
// each name, which the callers treat as a control that is not in the layout.
QWidget* CAnalysisDiagnosis::Find(const QString& name) const
{
    return page_ ? platform::ui::FindChildByName(page_.data(), name) : nullptr;
}

QWidget* CAnalysisDiagnosis::Owner() const
{
    return page_ ? page_->window() : nullptr;
}

// page_ must be set first, because each Find below searches under it. With a null window or
// without "page_diagnose", the page is unbound and these lookups yield null.
void CAnalysisDiagnosis::BindPageWindows(QWidget* pageWindow)
{
    page_ = pageWindow != nullptr ? platform::ui::FindChildByName(pageWindow, QStringLiteral("page_diagnose")) : nullptr;
    searchFrame_ = Find(QStringLiteral("wnd_searchlist_frame"));
    searchList_ = qobject_cast<QTableWidget*>(Find(QStringLiteral("listctrl_SearchList")));
    checkTab_ = Find(QStringLiteral("checkTab"));
    BindMapTabs();
}

// Returns the id of the button pressed. The callers compare it with IDNO, so an action goes ahead
// on a result other than that one.
int CAnalysisDiagnosis::Ask(const QString& text, const QString& caption)
{
    return platform::ui::MessageBox(Owner(), text, caption, platform::ui::MB_YESNO | platform::ui::MB_ICONQUESTION);
}

void CAnalysisDiagnosis::Notify(const QString& text, const QString& caption)
{
    platform::ui::MessageBox(Owner(), text, caption, platform::ui::MB_OK);
}

// Returns true when the event was consumed. The map tabs get the first look, before the filter on
// commands, so they can also react to other kinds of event. After that, buttons are told apart by
// sender name, and `return X, true` runs the action and reports it as consumed.
bool CAnalysisDiagnosis::ProcessEvent(const platform::ui::KitEvent& event)
{
    using namespace platform::ui;
    // Only the page itself and widgets below it are served, so a button with the same name
    // elsewhere in the main window does not trigger an action here.
    if (!page_ || event.sender == nullptr || (event.sender != page_ && !page_->isAncestorOf(event.sender))) return false;
    if (HandleMapTabEvent(event)) return true;
    if (event.id != EventId::Command) return false;
    const QString& name = event.senderName;
    const auto is = [&name](const char* n) { return name == QLatin1String(n); };
    if (is("Tool_Btn_Next") || is("Tool_Btn_Requisition") || is("btn_assave")) return true;
    if (is("Tool_Btn_List")) {
        // Type -1 refreshes the rows without showing the frame. A type from 0 up would show it
        // inside the query, and the toggle on the next line would then hide it again at once.
        RunSimilarCaseQuery(-1);
        if (searchFrame_) searchFrame_->setVisible(!searchFrame_->isVisible());
        return true;
    }
    if (is("Tool_PopMenu_List")) {
        // The frame is hidden before the menu opens. Choosing an entry runs a query of type 0 to
        // 4, which brings the frame back, while dismissing the menu leaves it hidden.
        if (searchFrame_ && searchFrame_->isVisible()) searchFrame_->hide();
        PopupMenu(QStringLiteral("menu_list"), QStringLiteral("Tool_Btn_List"), MenuIds[kList]);
        return true;
    }
    if (is("Tool_Btn_Check")) {
        CSampleDlg acquisition(Owner());
        acquisition.RunModal(Owner());
        return true;
    }
    if (is("Tool_Btn_Tool")) return PopupMenu(QStringLiteral("menu_tool"), name, MenuIds[kTool]), true;
    if (is("Tool_Btn_Verify")) {
        if (Ask(QStringLiteral("是否确认审核结果")) != IDNO) AuditCase();
        return true;
    }
    if (is("Tool_Btn_Sava")) return SaveConclusion(), true;
    if (is("Tool_Btn_Print")) return PopupMenu(QStringLiteral("menu_print"), name, 0), true;
    if (is("Tool_Btn_Case")) {
        platform::ui::MessageBox(Owner(), QStringLiteral("与电子病历系统的接口已经存在，此处只做调用。"),
                                 QStringLiteral("点击病例后，进入电子病例系统"), MB_OK | MB_ICONINFORMATION);
        return true;
    }
    if (is("Tool_Btn_PrintEcg")) return ShowLeadSetMenu(false), true;
    if (is("Tool_Btn_WavaSpeed")) return PopupMenu(QStringLiteral("menu_speed"), name, MenuIds[kSpeed]), true;
    if (is("Tool_Btn_WavaGain")) return PopupMenu(QStringLiteral("menu_gain"), name, MenuIds[kGain]), true;
    if (is("Tool_Btn_WavaView")) return ShowLeadSetMenu(true), true;
    if (is("Tool_Btn_WavaGrid")) return PopupMenu(QStringLiteral("menu_grid"), name, MenuIds[kGrid]), true;
    if (is("Tool_Btn_Filter")) return PopupMenu(QStringLiteral("menu_filter"), name, 0), true;
    if (is("Tool_Btn_More")) return PopupMenu(QStringLiteral("menu_more"), name, 0), true;
    if (is("Tool_Btn_Data")) return PopupDataMenu(), true;
    if (is("Tool_Btn_Analysis")) {
        if (panel_ && panel_->Record() != nullptr) {
            CDlgAnalysis analysis(*panel_->Record(), Owner());
            analysis.RunModal(Owner());
        }
        return true;
    }
    if (is("Tool_Btn_Measure")) return RunCalipers(), true;
    if (is("btn_pre_ten_sec") || is("btn_next_ten_sec")) return PageTenSeconds(is("btn_next_ten_sec")), true;
    if (is("btn_change_leadmodel")) return ToggleSingleLeadMode(), true;
    if (is("btn_pre_lead")) return PreviousLead(), true;
    if (is("btn_next_lead")) return NextLead(), true;
    if (is("btn_clear")) return SetFeatureAndResultText(nullptr, nullptr), true;
    if (is("btn_thesaurus")) return ShowReportHelper(), true;
    if (is("btn_pull_measure")) return TogglePullMeasure(), true;
    if (is("btn_ParallelDivider")) return ToggleWaveViewMode(), true;
    if (is("AutoDiagnosis")) return AutoDiagnose(), true;
    if (is("MergeMap")) return ShowCombineWaveTab(MergedMaps), true;
    if (is("DelCombine")) return OnDelCombine(), true;
    if (is("DelMerge")) return OnDelMerge(), true;
    if (is("DelMap")) return OnDelMap(), true;
    if (is("CompareMap")) return OnCompareMap(), true;
    if (is("AssociateMap")) return OnAssociateMap(), true;
    // The lead tools come with their own windows.
    static const char* const kLeadTools[] = {"CorrectLead", "AdditionalLead", "CombineLead", "CombineLeadFast15",
                                             "CombineLeadFast18", "MergeMap15", "MergeMap18"};
    // The button name itself is the link handed to the hook. The event counts as consumed even
    // when no hook is installed, so it is not passed on to other handlers.
    for (const char* tool : kLeadTools) {
        if (!is(tool)) continue;
        if (MapToolHooks().LeadTool) MapToolHooks().LeadTool(*this, tool);
        return true;
    }
    return false;
}

// The return value says whether the message is finished with. The text message carries raw
// pointers that are copied into the edits during the call, so the sender has to keep them valid
// only until it returns.
bool CAnalysisDiagnosis::ProcessWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result)
{
    result = 0;
    switch (message) {
    // Only the low 16 bits carry the command id. The message is acted on but reported as
    // unhandled, so further handlers still see it.
    case kMsgCommand: OnMenuCommand(int(wParam & 0xFFFF)); return false;
    case kMsgParallelDivider: ToggleWaveViewMode(); return true;
    case kMsgDiagnosisText:
        SetFeatureAndResultText(reinterpret_cast<const char16_t*>(wParam), reinterpret_cast<const char16_t*>(lParam));
        return true;
    default: return false;
    }
}

void CAnalysisDiagnosis::PopupMenu(const QString& resource, const QString& anchorName, int markedId)
{
    platform::ui::KitMenu menu;
    menu.LoadMenu(QStringLiteral("SMENU:") + resource);
    // An id of 0 means the menu has no remembered choice. Otherwise the mark is the last id that
    // OnMenuCommand stored for this menu.
    if (markedId != 0) menu.CheckItem(markedId, true);
    QWidget* anchor = Find(anchorName);
    const QPoint at = anchor != nullptr ? anchor->mapToGlobal(QPoint(0, anchor->height())) : QPoint();
    // The choice comes back here; the page is the menu's only reader.
    const int chosen = menu.TrackPopupMenu(at, nullptr, platform::ui::TPM_RETURNCMD_FLAG);
    if (chosen != 0) OnMenuCommand(chosen);
}

// Lead sets 1 and 2 share the 15-lead menus, and a set not listed here opens no menu at all. The
// index sum below needs the 12-, 15- and 18-lead entries of MenuIds to follow one another in that
// order, for the views and for the prints alike.
void CAnalysisDiagnosis::ShowLeadSetMenu(bool view)
{
    const int leadSet = caseRecord_->Wave.LeadSet;
    int slot = 0;
    const char* suffix = nullptr;
    switch (leadSet) {
    case 0: slot = 0, suffix = "12Lead"; break;
    case 1:
    case 2: slot = 1, suffix = "15Lead"; break;
    case 4: slot = 2, suffix = "18Lead"; break;
    default: return;
    }
    if (view)
        PopupMenu(QStringLiteral("menu_view_") + QLatin1String(suffix), QStringLiteral("Tool_Btn_WavaView"),
                  MenuIds[size_t(kView12 + slot)]);
    else
        PopupMenu(QStringLiteral("menu_print_ecg_") + QLatin1String(suffix), QStringLiteral("Tool_Btn_PrintEcg"),
                  MenuIds[size_t(kPrint12 + slot)]);
}

void CAnalysisDiagnosis::PopupDataMenu()
{
    platform::ui::KitMenu menu;
    menu.LoadMenu(QStringLiteral("SMENU:menu_data"));
    std::vector<platform::ui::MenuItem> items = menu.Items();
    for (int i = 0; i < kDataMenuEntries; ++i) {
        const SDataMenuEntry& entry = DataMenu[size_t(i)];
        // A skipped entry still uses up its index, so the ids of the later ones do not shift.
        // ToggleDataMenuEntry relies on this when it turns an id back into a table index.
        if (entry.TabIndex == 20) continue;
        platform::ui::MenuItem item;
        item.id = kFirstDataMenuId + i;
        item.text = QString::fromStdU16String(entry.Name);
        item.checked = entry.Checked != 0;
        // The position is forced into 0..size, so a value past the end appends. It counts entries
        // inserted earlier in this loop as well: of two entries that both ask for position 2, the
        // later one ends up above the earlier one.
        const size_t at = std::min(size_t(std::max(entry.MenuPosition, 0)), items.size());
        items.insert(items.begin() + std::ptrdiff_t(at), item);
    }
    menu.SetItems(std::move(items));
    QWidget* anchor = Find(QStringLiteral("Tool_Btn_Data"));
    const QPoint at = anchor != nullptr ? anchor->mapToGlobal(QPoint(0, anchor->height())) : QPoint();
    const int chosen = menu.TrackPopupMenu(at, nullptr, platform::ui::TPM_RETURNCMD_FLAG);
    if (chosen != 0) OnMenuCommand(chosen);
}

// Keeps at most four entries checked. With 0, 2, 5 and 7 checked, choosing 3 first clears 0 and
// leaves 2, 3, 5 and 7. The one given up is the first in table order, not the one chosen longest
// ago. Unchecking skips this step.
void CAnalysisDiagnosis::ToggleDataMenuEntry(int entry)
{
    if (entry < 0 || entry >= kDataMenuEntries) return;
    SDataMenuEntry& chosen = DataMenu[size_t(entry)];
    if (chosen.Checked == 0) {
        const auto checked = std::count_if(DataMenu.begin(), DataMenu.end(), [](const SDataMenuEntry& e) { return e.Checked != 0; });
        if (checked >= 4)
            for (SDataMenuEntry& e : DataMenu)
                if (e.Checked != 0) {
                    e.Checked = 0;
                    break;
                }
    }
    chosen.Checked = chosen.Checked != 0 ? 0 : 1;
    ShowMergeWindow();
}

// The scroll range is taken after the mode is set, because its page size depends on the visible
// samples and columns of the layout just drawn.
void CAnalysisDiagnosis::ApplyLayout(int layoutCode)
{
    if (!panel_ || layoutCode > kMaxAppliedLayout) return;
    panel_->SetDisplayMode(kWaveModeLayout, layoutCode);
    panel_->UpdateScrollRange();
}

// The lead number is passed on as it comes. The callers bound it: the menu gives 0 to 11, the view
// item takes a remainder by 12, and the lead buttons stop at the ends.
void CAnalysisDiagnosis::ShowSingleLead(int lead)
{
    if (!panel_) return;
    panel_->SetDisplayMode(kWaveModeSingle, lead);
    panel_->UpdateScrollRange();
}

// Indexes 0 to 7 are the layout codes themselves. Index 8 steps through the leads: the first
// choice shows lead 0, the twelfth lead 11, and the thirteenth lead 0 again. The counter is
// shared, so a choice on one page moves it for the others. Larger indexes change nothing in the
// picture.
void CAnalysisDiagnosis::SelectTwelveLeadView(int index)
{
    if (index >= 0 && index <= 7) {
        ApplyLayout(index);
    } else if (index == 8) {
        ShowSingleLead(g_singleLeadCounter % 12);
        ++g_singleLeadCounter;
    }
}

// Menu choices arrive here, either straight from a popup or through the command message. Most
// branches store the id in MenuIds first, so that the next popup can tick it, and then act on it.
// The bounds of each range protect the table lookups: changing a range means changing its table
// too.
void CAnalysisDiagnosis::OnMenuCommand(int id)
{
    static constexpr int k15Layouts[] = {16, 17, 18, 19, 20, 22, 23};
    // The order follows the menu, not the code values: 490 selects layout 68, 491 layout 64 and
    // 496 layout 71. Ids 497 to 499 are only remembered, as are 487 to 489 in the 15-lead menu.
    static constexpr int k18Layouts[] = {68, 64, 65, 67, 66, 70, 71};
    static constexpr float kSpeeds[] = {6.25f, 12.5f, 25.0f, 50.0f, 100.0f};
    static constexpr float kGains[] = {2.5f, 5.0f, 10.0f, 20.0f};
    if (id >= 400 && id <= 404) {
        MenuIds[kList] = id;
        RunSimilarCaseQuery(id - 400);
    } else if (id >= 410 && id <= 417) {
        MenuIds[kTool] = id;
        RunToolMenu(id - 410);
    } else if (id == 420 || id == 421) {
        PrintCase(id == 421);
    } else if (id >= 515 && id <= 519) {
        ExportCase(id);
    } else if ((id >= 425 && id <= 432) || id == 434) {
        // Choosing a print layout draws nothing. It is kept as the marked item of its menu,
        // separately for each lead set.
        MenuIds[kPrint12] = id;
    } else if ((id >= 435 && id <= 441) || id == 443) {
        MenuIds[kPrint15] = id;
    } else if ((id >= 445 && id <= 451) || id == 453) {
        MenuIds[kPrint18] = id;
    } else if (id >= 455 && id <= 459) {
        MenuIds[kSpeed] = id;
        if (panel_) {
            // Id 457 has index 2, which is 25 mm/s. A new speed changes how many samples fit into
            // the window, so the scroll range is renewed after the redraw. The gain branch changes
            // heights only and leaves the range alone.
            panel_->Speed = kSpeeds[id - 455];
            panel_->Redraw();
            panel_->UpdateScrollRange();
        }
    } else if (id >= 460 && id <= 463) {
        MenuIds[kGain] = id;
        if (panel_) {
            panel_->Gain = kGains[id - 460];
            panel_->Redraw();
        }
    } else if (id >= 465 && id <= 475) {
        MenuIds[kView12] = id;
        SelectTwelveLeadView(id - 465);
    } else if (id >= 480 && id <= 489) {
        MenuIds[kView15] = id;
        if (id <= 486) ApplyLayout(k15Layouts[id - 480]);
    } else if (id >= 490 && id <= 499) {
        MenuIds[kView18] = id;
        if (id <= 496) ApplyLayout(k18Layouts[id - 490]);
    } else if (id >= 500 && id <= 502) {
        MenuIds[kGrid] = id;
        if (panel_) {
            // Id 500 switches the grid off and keeps the square size for the next time it is
            // shown. Id 501 sets the big squares (2) and 502 the small ones (1).
            panel_->GridOn = id == 500 ? 0 : 1;
            if (id != 500) panel_->GridStyle = id == 501 ? 2 : 1;
            panel_->Redraw();
        }
    } else if (id >= 600 && id <= 611) {
        // "单导显示" with a lead: that lead alone.
        ShowSingleLead(id - 600);
    } else if (id >= kFirstDataMenuId && id < kFirstDataMenuId + kDataMenuEntries) {
        ToggleDataMenuEntry(id - kFirstDataMenuId);
    }
}

void CAnalysisDiagnosis::RunToolMenu(int item)
{
    const uint32_t state = caseRecord_->Check.State;
    switch (item) {
    case 0:
    case 1: {
        const bool assist = item == 0;
        // The pending bit is tested first, 0x800 for the assisted diagnosis and 0x40 for the
        // consultation, so it wins when the second bit (0x1000 or 0x20) is set as well. The dialog
        // opens when neither bit is set, and it is the same for both items.
        if (state & (assist ? 0x800u : 0x40u)) {
            if (assist) {
                const int first = Ask(QStringLiteral("当前病历为待协诊状态，是否取消协诊？"));
                const int second = Ask(QStringLiteral("确认取消协诊?"));
                if (first != IDNO && second != IDNO) Notify(QStringLiteral("调用取消协诊接口"));
            } else if (Ask(QStringLiteral("当前病历为待会诊状态，是否取消会诊？")) != IDNO) {
                if (Ask(QStringLiteral("确认取消会诊?")) != IDNO) Notify(QStringLiteral("调用取消会诊接口"));
            }
        } else if (state & (assist ? 0x1000u : 0x20u)) {
            if (Ask(assist ? QStringLiteral("确认诊断结果，完成协诊？") : QStringLiteral("确认诊断结果，完成会诊？")) != IDNO)
                Notify(assist ? QStringLiteral("将病历的状态设置为已诊断") : QStringLiteral("将病历的状态设置为已会诊"));
        } else {
            CInnerAssistDiagnosisDlg dialog(Owner());
            dialog.RunModal(Owner());
        }
        break;
    }
    case 2:
        if (platform::ui::MessageBox(Owner(), QStringLiteral("是否退回诊断"), QStringLiteral("诊断退回"),
                                     platform::ui::MB_YESNO) == IDYES)
            Notify(QStringLiteral("调用退回诊断接口"), QStringLiteral("诊断退回"));
        break;
    case 3: {
        CDiagnosisReviewDlg dialog(Owner());
        dialog.RunModal(Owner());
        break;
    }
    case 4:
        Notify(QStringLiteral("配合‘组内协诊’‘专家会诊’工作，故只对已申请‘组内协诊’‘专家会诊’的病历有效，点击后，协诊病历并标记为‘优先病历’。"),
               QStringLiteral("工具"));
        break;
    case 5: Notify(QStringLiteral("将当前病历加入收藏夹，在病历收藏模块中可查看。"), QStringLiteral("工具")); break;
    case 6:
        Notify(QStringLiteral("点击‘删除报告’后，弹出删除确认框，选择确认后，删除当前病历的图谱及诊断结果，保留病历及病人信息。"),
               QStringLiteral("工具"));
        break;
    case 7: {
        CFollowupMarkDlg dialog(Owner());
        dialog.RunModal(Owner());
        break;
    }
    default: break;
    }
}

// Which pointers are null selects the action. Both given: each text is appended to its own edit.
// Only the feature: it is inserted into the result edit. Both null: the two edits are emptied,
// which is what "btn_clear" uses. A conclusion alone changes nothing. An empty string counts as
// given.
void CAnalysisDiagnosis::SetFeatureAndResultText(const char16_t* feature, const char16_t* conclusion)
{
    QWidget* featureEdit = Find(QStringLiteral("edit_text_feature"));
    QWidget* resultEdit = Find(QStringLiteral("edit_text_result"));
    if (feature != nullptr && conclusion != nullptr) {
        if (featureEdit) SetEditU16(featureEdit, JoinDiagnosisText(EditU16(featureEdit), feature));
        if (resultEdit) SetEditU16(resultEdit, JoinDiagnosisText(EditU16(resultEdit), conclusion));
    } else if (feature != nullptr) {
        // In place of the selection (at the caret without one), undoable.
        if (auto* plain = qobject_cast<QPlainTextEdit*>(resultEdit))
            plain->insertPlainText(QString::fromUtf16(feature));
        else if (auto* rich = qobject_cast<QTextEdit*>(resultEdit))
            rich->insertPlainText(QString::fromUtf16(feature));
        else if (auto* line = qobject_cast<QLineEdit*>(resultEdit))
            line->insert(QString::fromUtf16(feature));
    } else if (conclusion == nullptr) {
        if (featureEdit) SetEditText(featureEdit, QString());
        if (resultEdit) SetEditText(resultEdit, QString());
    }
}

void CAnalysisDiagnosis::ToggleSingleLeadMode()
{
    auto* mode = qobject_cast<QAbstractButton*>(Find(QStringLiteral("btn_change_leadmodel")));
    QWidget* previous = Find(QStringLiteral("btn_pre_lead"));
    QWidget* next = Find(QStringLiteral("btn_next_lead"));
    // Checked before the mode flips, so singleLeadMode_ cannot get out of step with the captions
    // and the visibility of the two lead buttons.
    if (mode == nullptr || previous == nullptr || next == nullptr) return;
    singleLeadMode_ = singleLeadMode_ != 0 ? 0 : 1;
    const bool single = singleLeadMode_ != 0;
    mode->setText(platform::ui::Translate(single ? QStringLiteral("切换到视图模式") : QStringLiteral("切换到单导模式")));
    mode->setToolTip(platform::ui::Translate(single ? QStringLiteral("当前模式:单导模式") : QStringLiteral("当前模式:视图模式")));
    previous->setVisible(single);
    next->setVisible(single);
    if (!panel_) return;
    if (single)
        ShowSingleLead(singleLeadIndex_);
    else
        ApplyLayout(panel_->LayoutCode);
}

// Stops at lead 0 without wrapping round. At the end stop the same lead is simply shown again.
void CAnalysisDiagnosis::PreviousLead()
{
    if (singleLeadIndex_ > 0) --singleLeadIndex_;
    ShowSingleLead(singleLeadIndex_);
}

void CAnalysisDiagnosis::NextLead()
{
    if (!panel_ || panel_->Record() == nullptr) return;
    // One cell per lead of the record.
    const int count = std::min(EcgLeadCountOfLeadSet(panel_->Record()->Wave.LeadSet), int(panel_->Cells.size()));
    // With 12 leads the index stops at 11. Limiting the count by the size of Cells as well keeps
    // the index inside the panel's cell array.
    if (singleLeadIndex_ < count - 1) ++singleLeadIndex_;
    ShowSingleLead(singleLeadIndex_);
}

void CAnalysisDiagnosis::PageTenSeconds(bool forward)
{
    if (!panel_) return;
    QScrollBar* bar = panel_->ScrollBar();
    if (bar == nullptr) return;
    const SLeadCell& first = panel_->Cells[0];
    const int code = panel_->LayoutCode;
    // The window length comes from the first cell. Layouts 0, 35 and 67 take the span between its
    // first and last sample, the others its sample count. The paging functions make their own
    // distinction, by layout 0 alone.
    const int window = code == 0 || code == 35 || code == 67 ? first.Last - first.First : first.SampleCount;
    const int position = bar->value();
    const int limit = bar->maximum();
    bar->setValue(forward ? PageForwardTenSeconds(window, position, limit, code)
                          : PageBackTenSeconds(window, position, limit, code));
    panel_->Redraw();
}

void CAnalysisDiagnosis::ToggleWaveViewMode()
{
    if (!panel_) return;
    // Runs before the flip, so it clears the marks when the mode is being left. Divider spacing is
    // derived from beats, which is why the analysis comes ahead of the redraw.
    if (dividerMode_ != 0) panel_->Dividers.clear();
    dividerMode_ = dividerMode_ != 0 ? 0 : 1;
    panel_->DividerOn = dividerMode_;
    panel_->Analyse();
    panel_->Redraw();
}

void CAnalysisDiagnosis::RunCalipers()
{
    // The calipers measure on the page's drawing at 12.5 mm/s and 5 mm/mV; the main window gets
    // their messages.
    const SEcgWaveSettings* wave = panel_ && panel_->Record() != nullptr ? &panel_->Record()->Wave : nullptr;
    CCalipersDlg calipers(12.5f, &caliperResult_, wave, 5.0f, Owner(), waveHost_.data());
    calipers.RunModal(Owner());
}

void CAnalysisDiagnosis::TogglePullMeasure()
{
    pullMeasure_ = pullMeasure_ != 0 ? 0 : 1;
    // The host window handles the mouse, so the mode is passed to it as a state: 2 when switched
    // on, 0 when switched off.
    if (waveHost_) waveHost_->PullState = pullMeasure_ != 0 ? 2 : 0;
    if (panel_) panel_->Redraw();
}

void CAnalysisDiagnosis::RunSimilarCaseQuery(int type)
{
    // -1 is the quiet refresh of the list button and 0 to 4 are the menu entries. Anything else
    // returns before the previous rows are touched.
    if (type < -1 || type > 4) return;
    // The search runs as the user who is logged in: it never switches the session to another
    // server or account.
    tagQueryConditon condition;
    MakeSimilarCaseQuery(condition);
    // The vectors are reused between searches, so they are blanked in place. Rows of a longer
    // earlier answer would otherwise remain behind the new ones, and resizing could move the
    // memory that `result` points to.
    std::fill(searchRows_.begin(), searchRows_.end(), ECGCheckListEx{});
    std::fill(searchPatients_.begin(), searchPatients_.end(), tagECGPatient{});
    std::fill(searchDeviceSets_.begin(), searchDeviceSets_.end(), tagDeviceSet{});
    // One block with room for a full diagnosis per row. It lives only for this call, so the
    // pointer in `result` must not be kept afterwards.
    std::vector<char16_t> diagnoses(size_t(kSearchRows) * kEcgDiagnosisCapacity, 0);
    tagQueryResult result{0, 0, searchRows_.data(), searchPatients_.data(), searchDeviceSets_.data(), diagnoses.data()};
    const int code = CItSession::GetInstance().GetApplicationList(condition, result);
    // A failed request shows an empty list. The reported count is limited to the rows the vectors
    // can hold, because the loop below indexes them with it.
    searchCount_ = code == 0 ? std::clamp(result.Count, 0, kSearchRows) : 0;
    if (searchList_) {
        searchList_->setRowCount(0);
        if (searchList_->columnCount() < 3) searchList_->setColumnCount(3);
        const QString caption = QStringLiteral("test --") + SearchTypeCaption(type);
        for (int row = 0; row < searchCount_; ++row) {
            searchList_->insertRow(row);
            const tagECGPatient& patient = searchPatients_[size_t(row)];
            searchList_->setItem(row, 0, new QTableWidgetItem(QString::number(row)));
            searchList_->setItem(row, 1, new QTableWidgetItem(QString::fromStdU16String(
                                             FieldText(patient.PatientId, std::size(patient.PatientId)))));
            searchList_->setItem(row, 2, new QTableWidgetItem(caption));
        }
    }
    if (type >= 0 && searchFrame_) searchFrame_->show();
}

// Writes the record's values into the page, skipping fields the layout lacks. ShowStoredResult and
// ShowSigner may replace the texts and the verifying doctor later, so this has to run before them.
void CAnalysisDiagnosis::FillCaseFields()
{
    const CItCaseRecord& record = *caseRecord_;
    const auto set = [this](const char* name, const QString& text) {
        if (QWidget* edit = Find(QLatin1String(name))) SetEditText(edit, text);
    };
    set("edit_name", QString::fromStdU16String(GetPatientFullName(&record.Patient)));
    // The record keeps the age in days; the field shows whole years.
    set("edit_age", QString::asprintf("%d", int(record.Patient.Age / 365)));
    if (auto* sex = qobject_cast<QComboBox*>(Find(QStringLiteral("cmb_sex"))))
        if (record.Patient.Sex <= 2) sex->setCurrentIndex(record.Patient.Sex);
    const int visit = record.Check.MedicalType;
    // In the interface language, as the page's other texts and choices.
    set("edit_type", platform::ui::Translate(visit == 1   ? QStringLiteral("门诊")
                                             : visit == 2 ? QStringLiteral("住院")
                                                          : QStringLiteral("未知")));
    set("edit_ReportDoctor", QString::fromStdU16String(FieldText(record.Check.ReportDoctor, 32)));
    set("edit_VerifyDoctor", QString::fromStdU16String(FieldText(record.Check.RefPhysician, 32)));
    set("edit_ClinicalInfo", QString::fromStdU16String(FieldText(record.Check.ClinicalInfo, 256)));
    FillMeasurementFields(record.Result.Measurements);
    // A null buffer or a length of 0 or less gives an empty text. The stored length is limited by
    // the capacity, so a length too large for the buffer is not used as it stands.
    const auto text = [](const char16_t* buffer, int32_t length, int32_t capacity) {
        if (buffer == nullptr || length <= 0) return std::u16string();
        return FieldText(buffer, size_t(std::min(length, capacity)));
    };
    // A stored record's diagnosis area holds its beat list, not a text: only a result fetched
    // with its texts fills the edits.
    if (record.Result.Feature != nullptr)
        SetEditU16(Find(QStringLiteral("edit_text_feature")),
                   text(record.Result.Feature, record.Result.FeatureLength, kEcgFeatureCapacity));
}

void CAnalysisDiagnosis::FillMeasurementFields(const tagECGMeasurements& m)
{
    const auto set = [this](const char* name, const QString& text) {
        if (QWidget* edit = Find(QLatin1String(name))) SetEditText(edit, text);
    };
    // A case that was never analysed (or whose analysis found no beat) has no measurement at
    // all: every field stays empty, so that neither the page nor the printed page shows a 0 as
    // if it were measured. Of an analysed case a duration or interval the analysis could not
    // determine (0, or its "not measured" mark) stays empty too; axes and amplitudes are shown as
    // they are, 0 being a real value there.
    const bool analysed = m.Rate > 0 || m.PRInterval > 0 || m.QRSDuration > 0 || m.QTInterval > 0 ||
                          m.QTcInterval > 0 || m.QrsCount > 0;
    const auto duration = [analysed](int value) {
        return analysed && value > 0 && value < kNotMeasured ? QString::number(value) : QString();
    };
    // The "not measured" mark can appear with either sign, so both are left blank. An axis of 0 or
    // -30 is shown as it is.
    const auto axis = [analysed](int value) {
        return analysed && value != kNotMeasured && value != -kNotMeasured ? QString::number(value) : QString();
    };
    // Two decimals: with RV5 at 1.2 and SV1 at 0.85, the sum field shows 2.05. The sum is formed
    // before rounding, so it can differ in the last digit from the two values shown.
    const auto amplitude = [analysed](float value) {
        return analysed ? QString::asprintf("%.2f", double(value)) : QString();
    };
    set("edit_HR", duration(m.Rate));
    set("edit_Pdur", duration(m.PDuration));
    set("edit_PR", duration(m.PRInterval));
    set("edit_Paxis", axis(m.PAxes));
    set("edit_QRStime", duration(m.QRSDuration));
    set("edit_QT", duration(m.QTInterval));
    set("edit_QTC", duration(m.QTcInterval));
    set("edit_RV5", amplitude(m.RV5));
    set("edit_SV1", amplitude(m.SV1));
    set("edit_RandS", amplitude(m.RV5 + m.SV1));
}

// Replaces both texts with the statements of the analysis. Only the measurements are copied into
// the page's record here. The texts reach the records with the next SaveConclusion or AuditCase,
// and until then HasUnsavedChanges can report them.
void CAnalysisDiagnosis::AutoDiagnose()
{
    if (!panel_) return;
    // Only 1, a result with beats, is accepted. The value 2, measurements without beats, ends here
    // just like no result.
    if (panel_->Analyse() != 1) {
        // The analysis found no beats to measure: the fields keep what they showed, and the user
        // learns why nothing changed.
        Notify(QStringLiteral("分析未得到结果"), QStringLiteral("自动诊断"));
        return;
    }
    // The analysis's measurements are the case's now, and the fields show them at once.
    if (CItCaseRecord* analysed = panel_->Record()) {
        // The panel loaded its own copy of the case from the file, so the page's record does not
        // see the analysis unless the values are copied over.
        caseRecord_->Result.Measurements = analysed->Result.Measurements;
        FillMeasurementFields(analysed->Result.Measurements);
    }
    std::u16string feature, conclusion;
    panel_->GetStatementTexts(1, feature, conclusion);
    SetEditU16(Find(QStringLiteral("edit_text_feature")), feature);
    SetEditU16(Find(QStringLiteral("edit_text_result")), conclusion);
}

// The window that receives the phrases is settled when the helper is first initialised: the active
// window, or the page's top-level window if there is none. Later openings only show the helper
// again and keep that target.
void CAnalysisDiagnosis::ShowReportHelper()
{
    if (!reportHelper_.Initialised()) {
        QWidget* active = QApplication::activeWindow();
        if (active == nullptr) active = Owner();
        reportHelper_.Initialise(active, active);
    }
    reportHelper_.show();
}

void CAnalysisDiagnosis::SaveConclusion()
{
    CItCaseRecord* record = panel_ ? panel_->Record() : nullptr;
    // Without an open case nothing is saved, and no notice may claim otherwise.
    if (record == nullptr) return;
    {
        const std::u16string feature = EditU16(Find(QStringLiteral("edit_text_feature")));
        const std::u16string conclusion = EditU16(Find(QStringLiteral("edit_text_result")));
        // The case exists twice, in the panel and in the page. The panel's copy is the one
        // SaveCaseResult stores, and the page's copy is kept equal so that its later readers see
        // the same texts.
        for (CItCaseRecord* target : {record, caseRecord_.get()}) {
            StoreText(target->Result.Feature, target->Result.FeatureLength, kEcgFeatureCapacity, feature);
            StoreText(target->Result.Diagnosis, target->Result.DiagnosisLength, kEcgDiagnosisCapacity, conclusion);
        }
        // The conclusion is the logged-in user's report: the store takes that user as the report
        // doctor, and so do the record file, the page field and the print.
        const std::u16string doctor = CItMgrFiles::GetUserRealName();
        for (CItCaseRecord* target : {record, caseRecord_.get()}) {
            // Blanking the whole field removes the rest of a longer earlier name. The copy then
            // leaves the last unit untouched, so a name too long for the field is cut and still
            // ends with a null.
            std::fill(std::begin(target->Check.ReportDoctor), std::end(target->Check.ReportDoctor), u'\0');
            std::copy_n(doctor.data(), std::min(doctor.size(), std::size(target->Check.ReportDoctor) - 1),
                        target->Check.ReportDoctor);
        }
        // A failure has been shown by the saving; the notices would claim otherwise.
        if (panel_->SaveCaseResult() != 0) return;
        if (QWidget* edit = Find(QStringLiteral("edit_ReportDoctor"))) SetEditText(edit, QString::fromStdU16String(doctor));
        // Reached only after a successful save. After a failed one the old texts stay remembered,
        // so HasUnsavedChanges goes on reporting the edit.
        RememberSavedTexts();
    }
    Notify(QStringLiteral("保存结论"), QStringLiteral("分析诊断"));
    Notify(QStringLiteral("添加一条报告记录"));
}

// The steps run in a fixed order: read the server's state, save the result, sign, and only then
// mark the examination as audited. Each failure stops the rest, so the state is not raised for a
// result that was not saved or not signed, and the user can start the audit again.
void CAnalysisDiagnosis::AuditCase()
{
    const QString caption = QStringLiteral("审核");
    CItSession& session = CItSession::GetInstance();
    if (session.m_online == 0) {
        Notify(QStringLiteral("脱机登录时不能审核，请联网登录后再审核"), caption);
        return;
    }
    CItCaseRecord* record = panel_ ? panel_->Record() : nullptr;
    if (record == nullptr) return;
    const std::u16string appId = FieldText(record->Check.ApplicationId, std::size(record->Check.ApplicationId));
    // The state the server holds now decides, not the one the record was opened with.
    ECGCheckListEx held{};
    tagECGPatient patient{};
    tagDeviceSet deviceSet{};
    // The empty id is tested first, which spares a request that has no examination to ask about.
    if (appId.empty() || session.GetDetailsAppInfo(appId, held, patient, deviceSet) != kRequestOk) {
        Notify(QStringLiteral("无法从服务器读取检查，未审核"), caption);
        return;
    }
    if (held.State != kStateAuditing) {
        Notify(held.State == kStateAudited ? QStringLiteral("该检查已审核") : QStringLiteral("该检查未提交审核，不能审核"),
               caption);
        return;
    }
    record->Check.State = held.State;
    caseRecord_->Check.State = held.State;
    const std::u16string feature = EditU16(Find(QStringLiteral("edit_text_feature")));
    const std::u16string conclusion = EditU16(Find(QStringLiteral("edit_text_result")));
    for (CItCaseRecord* target : {record, caseRecord_.get()}) {
        StoreText(target->Result.Feature, target->Result.FeatureLength, kEcgFeatureCapacity, feature);
        StoreText(target->Result.Diagnosis, target->Result.DiagnosisLength, kEcgDiagnosisCapacity, conclusion);
    }
    // The audit result first (its failure has been shown); the signature covers what was saved.
    if (panel_->SaveCaseResult() != kRequestOk) return;
    RememberSavedTexts();
    const tagUserInfo& user = CLoginUser::GetInstance().m_user;
    tagUkeyinfo signature;
    signature.ReportDoctorId = user.UserId;
    signature.ReportTime = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdU16String();
    signature.Content = conclusion;
    signature.ApplicationId = appId;
    tagUkeyinfo stored;
    // The preset -1 makes an answer that fills in no doctor count as unsigned. The flag matters
    // when an audit is repeated after its last step failed: the signature already exists then, and
    // SaveSignature is called with 1 instead of 0.
    stored.ReportDoctorId = -1;
    const bool signedBefore = session.GetSignature(appId, stored) == kRequestOk && stored.ReportDoctorId > 0;
    if (session.SaveSignature(signature, signedBefore ? 1 : 0) != kRequestOk) {
        Notify(QStringLiteral("审核结果已保存，但签名失败，检查仍在审核中"), caption);
        return;
    }
    if (session.SetAppState(appId, kStateAudited) != kRequestOk) {
        Notify(QStringLiteral("审核结果已签名，但检查状态未能改为已审核"), caption);
        return;
    }
    // The local copies change only after the server has accepted the new state. Until then they
    // hold the auditing state read above.
    record->Check.State = kStateAudited;
    caseRecord_->Check.State = kStateAudited;
    if (QWidget* signer = Find(QStringLiteral("edit_VerifyDoctor")))
        SetEditText(signer, QString::fromStdU16String(user.RealName));
    Notify(QStringLiteral("审核完成"), caption);
}

// Replaces the verifying doctor's field with the name behind the stored signature. Offline,
// without an application id or without a signature, it returns early and the name set by
// FillCaseFields stays.
void CAnalysisDiagnosis::ShowSigner(const std::u16string& appId)
{
    CItSession& session = CItSession::GetInstance();
    if (session.m_online == 0 || appId.empty()) return;
    tagUkeyinfo signature;
    signature.ReportDoctorId = -1;
    if (session.GetSignature(appId, signature) != kRequestOk || signature.ReportDoctorId <= 0) return;
    const CLoginUser& login = CLoginUser::GetInstance();
    std::u16string name;
    // The user's own name is at hand, so no doctor list is requested in this case.
    if (signature.ReportDoctorId == login.m_user.UserId) {
        name = login.m_user.RealName;
    } else {
        std::vector<tagUserInfo> doctors;
        if (session.GetAuditDoctors(login.m_user.HospitalId, doctors) == kRequestOk)
            for (const tagUserInfo& doctor : doctors)
                if (doctor.UserId == signature.ReportDoctorId) name = doctor.RealName;
    }
    // When the list cannot be fetched or lacks the signer, the field shows the number instead: id
    // 57 appears as "57".
    if (name.empty()) name = QString::number(signature.ReportDoctorId).toStdU16String();
    if (QWidget* signer = Find(QStringLiteral("edit_VerifyDoctor")))
        SetEditText(signer, QString::fromStdU16String(name));
}

void CAnalysisDiagnosis::RememberSavedTexts()
{
    // The texts are read back from the edits, not taken from the strings last set.
    // HasUnsavedChanges reads them the same way, so the line-break conversion cannot make equal
    // texts look different.
    savedTexts_.emplace(EditU16(Find(QStringLiteral("edit_text_feature"))), EditU16(Find(QStringLiteral("edit_text_result"))));
}

bool CAnalysisDiagnosis::HasUnsavedChanges() const
{
    // Before a case has been opened or without a panel there is nothing to compare with, and the
    // answer is no.
    if (!savedTexts_ || !panel_) return false;
    return EditU16(Find(QStringLiteral("edit_text_feature"))) != savedTexts_->first ||
           EditU16(Find(QStringLiteral("edit_text_result"))) != savedTexts_->second;
}

void CAnalysisDiagnosis::ShowStoredResult()
{
    const std::u16string appId = FieldText(caseRecord_->Check.ApplicationId, std::size(caseRecord_->Check.ApplicationId));
    if (appId.empty()) return;
    std::vector<char16_t> diagnosis(kEcgDiagnosisCapacity, 0);
    std::vector<char16_t> feature(kEcgFeatureCapacity, 0);
    tagECGResult stored{};
    // The result structure only borrows these buffers, which end with this method. The texts are
    // therefore copied into strings before anything else uses them.
    stored.Diagnosis = diagnosis.data();
    stored.Feature = feature.data();
    if (CItSession::GetInstance().GetResult(appId, stored) != kRequestOk) return;
    const auto text = [](const std::vector<char16_t>& buffer, int32_t length) {
        // The length comes from the reply, so it is forced into range: a negative one becomes 0,
        // and one at or above the buffer size becomes size minus 1.
        const size_t n = size_t(std::clamp<int32_t>(length, 0, int32_t(buffer.size()) - 1));
        return FieldText(buffer.data(), n);
    };
    const std::u16string featureText = text(feature, stored.FeatureLength);
    const std::u16string conclusionText = text(diagnosis, stored.DiagnosisLength);
    SetEditU16(Find(QStringLiteral("edit_text_feature")), featureText);
    SetEditU16(Find(QStringLiteral("edit_text_result")), conclusionText);
    ShowSigner(appId);
    CItCaseRecord* shown = panel_ ? panel_->Record() : nullptr;
    // The panel may be missing or hold no record, so the second target can be null. StoreText
    // gives each record a buffer of its own, so neither frees the other's.
    for (CItCaseRecord* target : {caseRecord_.get(), shown}) {
        if (target == nullptr) continue;
        StoreText(target->Result.Feature, target->Result.FeatureLength, kEcgFeatureCapacity, featureText);
        StoreText(target->Result.Diagnosis, target->Result.DiagnosisLength, kEcgDiagnosisCapacity, conclusionText);
    }
}

// Loads the file into the page's record and, separately, into a panel. The fields come first, then
// the server's texts over them, and the remembered texts last, so a freshly opened case does not
// count as changed.
void CAnalysisDiagnosis::OpenCaseWave(const std::filesystem::path& path)
{
    if (path.empty()) return;
    CDlgDrawWava& host = CDlgDrawWava::Instance();
    waveHost_ = &host;
    if (caseRecord_->LoadFile(path) == kCaseOk) {
        if (!panel_) {
            panel_ = std::make_unique<CEcgWavePanel>(&host, path);
            // A panel without a record means its load failed. It is dropped, so that a non-null
            // panel_ made here has a case to draw.
            if (panel_->Record() == nullptr) panel_.reset();
        } else {
            // The replacement is built before the old panel is given up, so a failed load leaves
            // the current panel in use.
            auto reloaded = std::make_unique<CEcgWavePanel>(&host, path);
            if (reloaded->Record() != nullptr) {
                // The host must let go of the old panel before the move below destroys it.
                // Otherwise it would keep a pointer to a deleted object until SetPanel runs
                // further down.
                if (host.Panel() == panel_.get()) host.SetPanel(nullptr);
                panel_ = std::move(reloaded);
            }
        }
        FillCaseFields();
        ShowStoredResult();
        RememberSavedTexts();
        // The opened case is the first stored map of the page's tabs.
        if (tabPaths_.empty()) AddStoredMapTab(path, GetPatientFullName(&caseRecord_->Patient));
    }
    // Done on each opening, even after a failed load, because the shared host may be showing
    // another page's panel. With no panel here the host gets null.
    host.SetPanel(panel_.get());
    if (panel_) {
        panel_->Redraw();
        panel_->UpdateScrollRange();
    }
}

}  // namespace workstation
