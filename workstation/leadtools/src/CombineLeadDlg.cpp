// The lead combination dialog: picking examinations of the patient, adding their leads into the
// combined block, naming and ordering the combined leads.
#include <WorkstationLeadTools/CombineLeadDlg.h>
#include <WorkstationControls/ColumnFit.h>
#include <WorkstationLeadTools/LeadCombineDlg.h>

#include <WorkstationBackend/ItSession.h>
#include <WorkstationCases/CaseTexts.h>
#include <WorkstationCases/ItMgrFiles.h>
#include <WorkstationCommon/LoginUser.h>
#include <WorkstationReview/ToolDialogs.h>
#include <platform/Text.h>
#include <platform/ui/Layout.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDate>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <platform/ui/Translator.h>

namespace workstation {
namespace {

using platform::ui::KitEvent;

constexpr int kNameLimit = kCombineNameUnits - 1;

std::u16string CombineField(const char16_t* field, size_t capacity)
{
    size_t n = 0;
    while (n < capacity && field[n] != u'\0') ++n;
    return std::u16string(field, n);
}

template <size_t N>
std::u16string CombineField(const char16_t (&field)[N])
{
    return CombineField(field, N);
}

QString Q(const std::u16string& text) { return QString::fromStdU16String(text); }

void SetCell(QTableWidget* list, int row, int column, const QString& text)
{
    if (list == nullptr || row < 0 || row >= list->rowCount()) return;
    if (QTableWidgetItem* item = list->item(row, column)) item->setText(text);
    else list->setItem(row, column, new QTableWidgetItem(text));
}

QString CellText(const QTableWidget* list, int row, int column)
{
    const QTableWidgetItem* item = list != nullptr ? list->item(row, column) : nullptr;
    return item != nullptr ? item->text() : QString();
}

void SetColumns(QTableWidget* list, std::initializer_list<std::pair<const char16_t*, int>> columns)
{
    if (list == nullptr) return;
    list->setColumnCount(int(columns.size()));
    int c = 0;
    for (const auto& [title, width] : columns) {
        const QString heading = platform::ui::Translate(QString::fromUtf16(title));
        list->setHorizontalHeaderItem(c, new QTableWidgetItem(heading));
        list->setColumnWidth(c, ColumnWidthForHeading(*list, heading, width));
        ++c;
    }
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->verticalHeader()->hide();
}

}  // namespace

std::u16string CombinedLeadName(std::u16string_view name, std::u16string_view remark)
{
    name = name.substr(0, std::min<size_t>(name.size(), kNameLimit));
    // The remark's room; a name of 30 or 31 units leaves none (never a negative length).
    const size_t room = name.size() < 29 ? 29 - name.size() : 0;
    std::u16string text(name);
    text += u'(';
    text += remark.substr(0, std::min(room, remark.size()));
    text += u')';
    if (text.size() > kNameLimit) text.resize(kNameLimit);
    return text;
}

void SetCombinedName(char16_t (&slot)[kCombineNameUnits], std::u16string_view text)
{
    std::fill(std::begin(slot), std::end(slot), u'\0');
    std::copy_n(text.begin(), std::min<size_t>(text.size(), kNameLimit), slot);
}

bool CopyLeadIntoRow(const CItCaseRecord& source, int lead, int16_t* block, int row)
{
    if (block == nullptr || row < 0 || row >= kCombineRows) return false;
    const int leads = NaviRecordLeadCount(source);
    const int n = source.Wave.SampleCount;
    if (source.Wave.Samples == nullptr || lead < 0 || lead >= leads || n <= 0) return false;
    const size_t copied = size_t(std::min(n, kCombineRowSamples));
    const int16_t* from = source.Wave.Samples + size_t(lead) * size_t(n);
    int16_t* to = block + size_t(row) * kCombineRowSamples;
    std::copy_n(from, copied, to);
    std::fill(to + copied, to + kCombineRowSamples, int16_t(0));
    return true;
}

void GiveCombinedBlock(CItCaseRecord& record)
{
    FreeSampleBuffer(&record.Wave.Samples);
    record.Wave.Samples = AllocRecordSamples(kCombineBlockSamples);
    record.Wave.SampleCount = kCombineRowSamples;
}

CCombineLeadDlg::CCombineLeadDlg(CItCaseRecord* target, char16_t (*names)[kCombineNameUnits], QWidget* parent)
    : platform::ui::HostDialog(QStringLiteral("LAYOUT:page_CombineLead"), parent), target_(target), names_(names),
      rows_(kCombineCaseRows), patients_(kCombineCaseRows), deviceSets_(kCombineCaseRows), results_(kCombineCaseRows)
{
    if (target_ != nullptr) GiveCombinedBlock(*target_);
    if (names_ != nullptr) std::memset(names_, 0, sizeof(char16_t) * kCombineRows * kCombineNameUnits);
}

CCombineLeadDlg::~CCombineLeadDlg() = default;

float CCombineLeadDlg::Speed() const
{
    const int s = speedCombo_ ? std::clamp(speedCombo_->currentIndex(), 0, 2) : 0;
    return 12.5f * float(1 << s);
}

float CCombineLeadDlg::Gain() const
{
    const int g = gainCombo_ ? std::clamp(gainCombo_->currentIndex(), 0, 2) : 0;
    return 5.0f * float(1 << g);
}

bool CCombineLeadDlg::Taken(int row, int lead) const
{
    if (row < 0 || row >= kCombineCaseRows || lead < 0 || lead >= kCombineRows) return false;
    return taken_[size_t(row)][size_t(lead)] != 0;
}

void CCombineLeadDlg::OnInitDialog()
{
    auto* element = FindChildByName<platform::ui::RealWindowElement>(QStringLiteral("CombineLeadWaveArea"));
    if (element != nullptr) {
        wave_ = dynamic_cast<CLeadCombineDlg*>(element->RealWindow());
        if (!wave_) {
            // No real-window handler knows the class: the dialog gives the area its own window.
            wave_ = new CLeadCombineDlg(element);
            auto* layout = new QVBoxLayout(element);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(wave_);
        }
        element->show();
        wave_->resize(element->size());
    }
    caseList_ = FindChildByName<QTableWidget>(QStringLiteral("CombineLeadOriginalDataList"));
    resultList_ = FindChildByName<QTableWidget>(QStringLiteral("CombineLeadDataResultList"));
    speedCombo_ = FindChildByName<QComboBox>(QStringLiteral("CombineLeadWalkSpeedCmb"));
    gainCombo_ = FindChildByName<QComboBox>(QStringLiteral("CombineLeadGainCmb"));
    {
        const QSignalBlocker a(speedCombo_.data()), b(gainCombo_.data());
        if (speedCombo_) speedCombo_->setCurrentIndex(0);
        if (gainCombo_) gainCombo_->setCurrentIndex(0);
    }
    SetColumns(caseList_, {{u"索引", 100}, {u"采集", 150}, {u"已选", 100}});
    SetColumns(resultList_, {{u"导联", 100}, {u"采集", 150}, {u"备注", 100}});
    SetActionsEnabled(true);
    if (auto* up = FindChildByName(QStringLiteral("CombineLeadUp"))) up->setEnabled(false);
    if (auto* down = FindChildByName(QStringLiteral("CombineLeadDown"))) down->setEnabled(false);
    QueryPatientCases();
    if (rowCount_ > 0) {
        LoadCaseRow(0);
        if (caseList_) {
            const QSignalBlocker block(caseList_->selectionModel());
            caseList_->selectRow(0);
        }
    }
}

void CCombineLeadDlg::QueryPatientCases()
{
    rowCount_ = 0;
    total_ = 0;
    if (caseList_) caseList_->setRowCount(0);
    if (target_ == nullptr) return;
    tagQueryConditon condition{};
    // The target's patient block selects the patient's examinations.
    condition.Patient = target_->Patient;
    condition.CheckBeginTime = QuerySystemTime{1900, 1, 1, 1, 0, 0, 0, 0};
    const QDate today = QDate::currentDate();
    condition.CheckEndTime = QuerySystemTime{uint16_t(today.year()), uint16_t(today.month()),
                                             uint16_t(today.dayOfWeek() % 7), uint16_t(today.day()), 23, 59, 59, 0};
    condition.PageIndex = 0;
    condition.PageSize = kCombineCaseRows;
    std::u16string_view order = u"AdviceTime";
    std::copy(order.begin(), order.end(), condition.OrderField);
    std::u16string_view descending = u"DESC";
    std::copy(descending.begin(), descending.end(), condition.Order);
    condition.CheckItem = 4095;
    condition.State = 4095;
    std::fill(rows_.begin(), rows_.end(), ECGCheckListEx{});
    std::fill(patients_.begin(), patients_.end(), tagECGPatient{});
    std::fill(deviceSets_.begin(), deviceSets_.end(), tagDeviceSet{});
    std::vector<char16_t> diagnoses(size_t(kCombineCaseRows) * kEcgDiagnosisCapacity, 0);
    tagQueryResult result{0, 0, rows_.data(), patients_.data(), deviceSets_.data(), diagnoses.data()};
    if (CItSession::GetInstance().GetApplicationList(condition, result) != 0) return;
    rowCount_ = std::clamp(result.Count, 0, kCombineCaseRows);
    total_ = result.Total;
    if (!caseList_) return;
    caseList_->setRowCount(rowCount_);
    for (int row = 0; row < rowCount_; ++row) {
        SetCell(caseList_, row, 0, QString::number(row));
        SetCell(caseList_, row, 1, Q(CombineField(rows_[size_t(row)].CollectTimeText)));
        SetCell(caseList_, row, 2, QString());
    }
}

bool CCombineLeadDlg::LoadCaseRow(int row)
{
    if (row < 0 || row >= rowCount_) return false;
    CItSession& session = CItSession::GetInstance();
    const std::u16string id = CombineField(rows_[size_t(row)].ApplicationId);
    ECGCheckListEx full{};
    tagECGPatient patient{};
    tagDeviceSet deviceSet{};
    if (session.GetDetailsAppInfo(id, full, patient, deviceSet) != 0) return false;
    if (full.State == 2 && session.m_online != 0) return false;
    int locked = 0;
    if (session.GetLockState(id, CLoginUser::GetInstance().m_user.UserId, locked) != 0 || locked != 0) return false;
    std::u16string path;
    int customFile = 0;
    // An examination without a record file to download (a custom file only, none, or no file
    // list) is refused; one whose download did not arrive is taken with nothing loaded.
    if (CItMgrFiles::GetInstance().DownloadCaseFiles(full, path, customFile) != kDownloadRecordFile) return false;
    if (full.CheckItem == 8 || full.CheckItem == 9 || full.CheckItem == 10) return false;
    const std::filesystem::path file(platform::Utf16ToUtf8(path));
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(file, error)) return true;
    auto loaded = std::make_unique<CItCaseRecord>();
    if (loaded->LoadFile(file) != kCaseOk) return true;
    source_ = std::move(loaded);
    selectedCase_ = row;
    if (wave_) {
        wave_->LeadCountOverride = 0;
        wave_->SetRecord(source_.get());
    }
    RedrawWave();
    return true;
}

std::u16string CCombineLeadDlg::DisplayName(int lead) const
{
    if (lead >= 6 && wave_ && source_ && wave_->Record == source_.get() && size_t(lead - 6) < wave_->LeadNames.size())
        return wave_->LeadNames[size_t(lead - 6)].substr(0, kNameLimit);
    return platform::Utf8ToUtf16(GetLeadName(lead)).substr(0, kNameLimit);
}

void CCombineLeadDlg::AppendLead(int lead)
{
    ++last_;
    const std::u16string name = DisplayName(lead);
    if (names_ != nullptr) SetCombinedName(names_[last_], name);
    if (target_ != nullptr && source_) {
        CopyLeadIntoRow(*source_, lead, target_->Wave.Samples, last_);
        target_->Wave.SampleCount = kCombineRowSamples;
        target_->Wave.SampleRate = source_->Wave.SampleRate;
        target_->Wave.Resolution = source_->Wave.Resolution;
    }
    RewriteTakenColumn();
    if (resultList_) {
        resultList_->insertRow(0);
        SetCell(resultList_, 0, 0, Q(name));
        SetCell(resultList_, 0, 1, Q(CombineField(rows_[size_t(selectedCase_)].CollectTimeText)));
        SetCell(resultList_, 0, 2, QString());
    }
}

bool CCombineLeadDlg::AddLead(int lead)
{
    if (selectedCase_ < 0 || !source_ || last_ >= kCombineRows - 1) return false;
    if (lead < 0 || lead >= std::min(NaviRecordLeadCount(*source_), kCombineRows)) return false;
    int& flag = taken_[size_t(selectedCase_)][size_t(lead)];
    if (flag != 0) return false;
    flag = 1;
    AppendLead(lead);
    return true;
}

void CCombineLeadDlg::AddAll()
{
    if (selectedCase_ < 0 || !source_) return;
    const int leads = std::min(NaviRecordLeadCount(*source_), kCombineRows);
    if (leads + last_ > kCombineRows - 1) return;
    for (int k = 0; k < leads; ++k) AddLead(k);
    RedrawWave();
}

void CCombineLeadDlg::AddAtropine()
{
    if (rowCount_ + last_ > kCombineRows - 1) return;
    for (int row = 0; row < rowCount_; ++row)
        if (LoadCaseRow(row) && selectedCase_ == row) AddLead(1);
    RedrawWave();
}

void CCombineLeadDlg::AddLimb()
{
    if (last_ > 14) return;
    for (int k = 0; k <= 5; ++k) AddLead(k);
    RedrawWave();
}

void CCombineLeadDlg::AddV123()
{
    if (last_ > 17) return;
    for (int k = 6; k <= 8; ++k) AddLead(k);
    RedrawWave();
}

void CCombineLeadDlg::RewriteTakenColumn()
{
    if (!caseList_) return;
    for (int row = 0; row < std::min(rowCount_, caseList_->rowCount()); ++row) {
        std::u16string text;
        for (int lead = 0; lead < kCombineRows; ++lead)
            if (taken_[size_t(row)][size_t(lead)] != 0) {
                // The names of the row's own record are not at hand: standard names, except for
                // the loaded row's chest channels.
                text += row == selectedCase_ ? DisplayName(lead) : platform::Utf8ToUtf16(GetLeadName(lead));
                text += u' ';
            }
        SetCell(caseList_, row, 2, Q(text));
    }
}

void CCombineLeadDlg::Modify(const std::u16string& remark)
{
    const int count = resultList_ ? resultList_->rowCount() : last_ + 1;
    const int r = selectedResult_;
    if (r < 0 || r >= count || names_ == nullptr) return;
    const int lead = count - r - 1;
    if (lead < 0 || lead > last_) return;
    const std::u16string name = CombineField(names_[lead], kCombineNameUnits);
    SetCombinedName(names_[lead], CombinedLeadName(name, remark));
    if (wave_) wave_->SetLeadNames(names_, last_ + 1);
    RedrawWave();
    SetCell(resultList_, r, 2, Q(remark));
}

void CCombineLeadDlg::SwapResultRows(int a, int b, int listA, int listB)
{
    if (target_ != nullptr && target_->Wave.Samples != nullptr)
        std::swap_ranges(target_->Wave.Samples + size_t(a) * kCombineRowSamples,
                         target_->Wave.Samples + size_t(a + 1) * kCombineRowSamples,
                         target_->Wave.Samples + size_t(b) * kCombineRowSamples);
    if (names_ != nullptr) std::swap(names_[a], names_[b]);
    if (wave_) wave_->SetLeadNames(names_, last_ + 1);
    RedrawWave();
    if (resultList_)
        for (int c = 0; c < resultList_->columnCount(); ++c) {
            const QString first = CellText(resultList_, listA, c);
            SetCell(resultList_, listA, c, CellText(resultList_, listB, c));
            SetCell(resultList_, listB, c, first);
        }
}

void CCombineLeadDlg::MoveUp()
{
    const int count = resultList_ ? resultList_->rowCount() : last_ + 1;
    const int r = selectedResult_;
    if (r <= 0 || r >= count) return;
    const int lead = count - r - 1;
    SwapResultRows(lead, lead + 1, r, r - 1);
}

void CCombineLeadDlg::MoveDown()
{
    const int count = resultList_ ? resultList_->rowCount() : last_ + 1;
    const int r = selectedResult_;
    if (r < 0 || r >= count - 1) return;
    const int lead = count - r - 1;
    SwapResultRows(lead, lead - 1, r, r + 1);
}

void CCombineLeadDlg::Clear()
{
    selectedResult_ = -1;
    last_ = -1;
    for (auto& row : taken_) row.fill(0);
    if (names_ != nullptr) std::memset(names_, 0, sizeof(char16_t) * kCombineRows * kCombineNameUnits);
    if (target_ != nullptr && target_->Wave.Samples != nullptr)
        std::fill_n(target_->Wave.Samples, kCombineBlockSamples, int16_t(0));
    if (resultList_) resultList_->setRowCount(0);
    RewriteTakenColumn();
}

void CCombineLeadDlg::SetActionsEnabled(bool adding)
{
    for (const char* name : {"CombineLeadAll", "CombineLeadAllII", "CombineLeadLimb", "CombineLeadV123"})
        if (QWidget* w = FindChildByName(QString::fromLatin1(name))) w->setEnabled(adding);
    for (const char* name : {"CombineLeadUp", "CombineLeadDown"})
        if (QWidget* w = FindChildByName(QString::fromLatin1(name))) w->setEnabled(!adding);
}

void CCombineLeadDlg::SelectCaseRow(int row)
{
    selectedResult_ = -1;
    if (resultList_) {
        const QSignalBlocker block(resultList_->selectionModel());
        resultList_->clearSelection();
    }
    SetActionsEnabled(true);
    LoadCaseRow(row);
}

void CCombineLeadDlg::SelectResultRow(int row)
{
    selectedResult_ = row;
    selectedCase_ = -1;
    if (caseList_) {
        const QSignalBlocker block(caseList_->selectionModel());
        caseList_->clearSelection();
    }
    SetActionsEnabled(false);
    if (wave_ && target_ != nullptr) {
        wave_->SetRecord(target_);
        wave_->LeadCountOverride = last_ + 1;
        wave_->SetLeadNames(names_, last_ + 1);
    }
    RedrawWave();
}

void CCombineLeadDlg::RedrawWave()
{
    if (!wave_) return;
    if (selectedCase_ >= 0 && source_) {
        if (wave_->Record != source_.get()) wave_->SetRecord(source_.get());
        wave_->LeadCountOverride = 0;
    } else if (selectedResult_ >= 0 && target_ != nullptr) {
        if (wave_->Record != target_) wave_->SetRecord(target_);
        wave_->LeadCountOverride = std::max(last_ + 1, 1);
    }
    if (wave_->Record == nullptr) return;
    wave_->Speed = Speed();
    wave_->Gain = Gain();
    wave_->Redraw();
    if (wave_->Record == target_) wave_->SetLeadNames(names_, last_ + 1);
}

void CCombineLeadDlg::Close()
{
    CloseHostWindowAnimated(*this);
}

bool CCombineLeadDlg::OnEvent(const KitEvent& event)
{
    auto is = [&](const char* name) { return event.senderName == QLatin1String(name); };
    if (event.id == platform::ui::EventId::Command) {
        if (is("CombineLeadBtnClose")) return Close(), true;
        if (is("CombineLeadAll")) return AddAll(), true;
        if (is("CombineLeadAllII")) return AddAtropine(), true;
        if (is("CombineLeadLimb")) return AddLimb(), true;
        if (is("CombineLeadV123")) return AddV123(), true;
        if (is("CombineLeadModify")) {
            auto* edit = FindChildByName<QLineEdit>(QStringLiteral("CombineLeadRemarkEdt"));
            Modify(edit != nullptr ? edit->text().toStdU16String() : std::u16string());
            return true;
        }
        if (is("CombineLeadUp")) return MoveUp(), true;
        if (is("CombineLeadDown")) return MoveDown(), true;
        if (is("CombineLeadClear")) return Clear(), true;
        if (is("CombineLeadOkBtn")) {
            // An empty combination is no result: the dialog stays open.
            if (last_ < 0) return true;
            ok_ = 1;
            return Close(), true;
        }
        if (is("CombineLeadExitBtn")) {
            ok_ = 0;
            return Close(), true;
        }
        return false;
    }
    if (event.id == platform::ui::EventId::ListSelChanged) {
        // A list losing its selection to the other list is no choice.
        if (event.index < 0) return true;
        if (is("CombineLeadOriginalDataList")) return SelectCaseRow(event.index), true;
        if (is("CombineLeadDataResultList")) return SelectResultRow(event.index), true;
        return false;
    }
    if (event.id == platform::ui::EventId::ComboSelChange) {
        QComboBox* combo = is("CombineLeadWalkSpeedCmb") ? speedCombo_.data()
                           : is("CombineLeadGainCmb")    ? gainCombo_.data()
                                                         : nullptr;
        if (combo == nullptr) return false;
        if (event.index >= 0 && event.index < combo->count() && combo->currentIndex() != event.index) {
            const QSignalBlocker block(combo);
            combo->setCurrentIndex(event.index);
        }
        RedrawWave();
        return true;
    }
    return false;
}

bool CCombineLeadDlg::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t, intptr_t& result)
{
    result = 0;
    if (message != kMsgCombineLeadPicked) return false;
    if (last_ <= kCombineRows - 2 && selectedCase_ >= 0) {
        AddLead(int(wParam));
        RedrawWave();
    }
    return true;
}

}  // namespace workstation
