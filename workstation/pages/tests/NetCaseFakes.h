// A recording stand-in of the session's requests for the network-case tests: a small case store
// that honours the query's name, patient-number and date filters and pages its rows, and notes
// every request in order.
#pragma once

#include <WorkstationPages/NetCaseRequests.h>

#include <platform/Text.h>
#include <platform/ui/MessageBox.h>

#include <QString>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace workstation::pages::test {

// Zeroes the whole field first and copies at most N - 1 units, so the field stays terminated and
// keeps nothing of its former text. Longer text is cut silently: u"病人12" in a field of 4 units
// becomes 病人1.
template <std::size_t N>
void Set(char16_t (&field)[N], std::u16string_view text)
{
    std::memset(field, 0, sizeof field);
    std::copy_n(text.begin(), std::min(text.size(), N - 1), field);
}

template <std::size_t N>
std::u16string Text(const char16_t (&field)[N])
{
    return std::u16string(field, platform::FieldLength(field, N));
}

// The upper 32 bits hold the date, with the year from bit 16, the month from bit 8 and the day
// below; the lower 32 bits stay zero. 2026-03-10 gives 0x07EA030A in the upper half, so comparing
// two values as integers compares their dates.
inline PackedDateTime Packed(int year, int month, int day)
{
    return PackedDateTime(uint32_t(year << 16 | month << 8 | day)) << 32;
}

struct StoredCase {
    ECGCheckListEx row{};
    tagECGPatient patient{};
};

class FakeRequests final : public INetCaseRequests {
public:
    std::vector<StoredCase> cases;
    bool online = true;
    // Operations noted without an argument are "list", "departments", "doctors" and "submit";
    // Online and ErrorText note nothing.
    std::vector<std::string> calls;  // "kind:argument"
    std::vector<tagQueryConditon> conditions;
    std::vector<std::pair<std::u16string, int>> submissions;
    std::vector<std::u16string> deleted;
    std::vector<tagDepartmentInfo> departments;
    std::vector<tagUserInfo> doctors;
    int lockedFlag = 0;
    int modifyResult = 0;
    int lookupResult = 0;
    std::u16string lookupName = u"赵六";
    std::u16string lastModifiedName;

    // `count` cases "病人1".. with ids "APP1".., collected on successive days of January 2026.
    void Fill(int count)
    {
        for (int i = 1; i <= count; ++i) {
            StoredCase c;
            const std::u16string n = QString::number(i).toStdU16String();
            Set(c.row.ApplicationId, u"APP" + n);
            Set(c.row.PatientName, u"病人" + n);
            // The name goes into the row and the patient alike, because the name filter of
            // GetApplicationList compares the patient's FirstName.
            Set(c.patient.FirstName, u"病人" + n);
            Set(c.row.PatientNo, u"P" + n);
            // The day wraps after 28: case 28 falls on 28 January and case 29 on 1 January again.
            c.row.CollectTime = Packed(2026, 1, 1 + (i - 1) % 28);
            c.row.State = 3;
            c.row.CheckItem = 0;
            cases.push_back(c);
        }
    }
    // The pointer leads into `cases`, so adding or deleting a case can invalidate it. An unknown
    // id gives null.
    StoredCase* Find(const std::u16string& id)
    {
        for (StoredCase& c : cases)
            if (Text(c.row.ApplicationId) == id)
                return &c;
        return nullptr;
    }

    bool Online() override { return online; }
    int GetApplicationList(const tagQueryConditon& condition, tagQueryResult& result) override
    {
        calls.push_back("list");
        conditions.push_back(condition);
        const std::u16string name = Text(condition.Patient.FirstName);
        const std::u16string number = Text(condition.CheckList.PatientNo);
        // The same layout as the upper half of Packed, so both sides compare as plain integers.
        // The time of day is left out, which makes both end days inclusive.
        const auto day = [](const QuerySystemTime& t) { return uint32_t(t.Year << 16 | t.Month << 8 | t.Day); };
        std::vector<const StoredCase*> matching;
        for (const StoredCase& c : cases) {
            const uint32_t date = uint32_t(c.row.CollectTime >> 32);
            // An empty filter lets every case through; otherwise the match is exact, so 病人1 does
            // not find 病人12.
            if ((!name.empty() && Text(c.patient.FirstName) != name) || (!number.empty() && Text(c.row.PatientNo) != number))
                continue;
            if (date < day(condition.CheckBeginTime) || date > day(condition.CheckEndTime))
                continue;
            matching.push_back(&c);
        }
        // PageIndex counts from zero. With 60 matches and 50 a page, index 1 starts at 50 and
        // yields 10 rows; an index past the end gives a negative remainder, which the clamp turns
        // into 0.
        const int first = condition.PageIndex * condition.PageSize;
        const int count = std::clamp(int(matching.size()) - first, 0, condition.PageSize);
        for (int i = 0; i < count; ++i) {
            result.CheckLists[i] = matching[size_t(first + i)]->row;
            result.Patients[i] = matching[size_t(first + i)]->patient;
        }
        result.Count = count;
        // All matches before paging, from which a caller can work out the number of pages.
        result.Total = int(matching.size());
        return 0;
    }
    int GetResult(const std::u16string& appId, tagECGResult& result) override
    {
        calls.push_back("result:" + platform::Utf16ToUtf8(appId));
        const std::u16string text = u"窦性心律 " + appId;
        // Written through the pointer already in `result`, so the caller must provide the buffers
        // beforehand.
        std::copy(text.begin(), text.end(), result.Diagnosis);
        std::copy_n(u"特征", 2, result.Feature);
        return 0;
    }
    int GetDetailsAppInfo(const std::u16string& appId, ECGCheckListEx& row, tagECGPatient& patient,
                          tagDeviceSet&) override
    {
        calls.push_back("details:" + platform::Utf16ToUtf8(appId));
        // An unknown id leaves both outputs as they were and still reports 0.
        if (StoredCase* c = Find(appId)) {
            row = c->row;
            patient = c->patient;
        }
        return 0;
    }
    int GetLockState(const std::u16string& appId, int, int& locked) override
    {
        calls.push_back("lock:" + platform::Utf16ToUtf8(appId));
        // One flag answers for every id.
        locked = lockedFlag;
        return 0;
    }
    int DeleteCheck(const std::u16string& appId) override
    {
        calls.push_back("delete:" + platform::Utf16ToUtf8(appId));
        // Noted even when no stored case has this id; the return is 0 either way.
        deleted.push_back(appId);
        std::erase_if(cases, [&](const StoredCase& c) { return Text(c.row.ApplicationId) == appId; });
        return 0;
    }
    int GetDepartmentList(int, std::vector<tagDepartmentInfo>& out) override
    {
        calls.push_back("departments");
        out = departments;
        return 0;
    }
    int GetAuditDoctors(int, std::vector<tagUserInfo>& out) override
    {
        calls.push_back("doctors");
        out = doctors;
        return 0;
    }
    int SubmitPendingApplication(const std::u16string& appId, int doctorId) override
    {
        calls.push_back("submit");
        submissions.emplace_back(appId, doctorId);
        return 0;
    }
    int ModifyCheck(const std::u16string& appId, const tagECGCheckList&, const tagECGPatient& patient,
                    const tagDeviceSet&) override
    {
        calls.push_back("modify:" + platform::Utf16ToUtf8(appId));
        // Noted whatever modifyResult says. The stored cases are not changed, so a later list
        // still shows the old name.
        lastModifiedName = Text(patient.FirstName);
        return modifyResult;
    }
    int LookupPatient(const std::u16string& number, tagECGCheckList& checkList, tagECGPatient& patient) override
    {
        calls.push_back("lookup:" + platform::Utf16ToUtf8(number));
        // A failing lookup leaves both records untouched. On success number 5 yields the
        // outpatient number MZ5.
        if (lookupResult == 0) {
            Set(patient.FirstName, lookupName);
            Set(checkList.OutpatientNo, u"MZ" + number);
        }
        return lookupResult;
    }
    QString ErrorText(int code) override { return QStringLiteral("错误%1").arg(code); }

    std::size_t Count(const std::string& prefix) const
    {
        // rfind from position 0 matches only at the start of an entry. "de" would count details,
        // deletions and departments together, so the prefix must be long enough to tell them
        // apart.
        return size_t(std::count_if(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
    }
};

// Message boxes answered by the test and noted as (text, caption).
struct BoxLog {
    std::vector<std::pair<QString, QString>> boxes;
    int answer = platform::ui::IDOK;
    BoxLog()
    {
        // The hook captures this object, which therefore has to stay in place until the destructor
        // removes the hook.
        platform::ui::SetMessageBoxHook([this](const platform::ui::MessageBoxRequest& request) {
            boxes.emplace_back(request.text, request.caption);
            return answer;
        });
    }
    // Installs an empty hook instead of the previous one, so two logs must not overlap in
    // lifetime.
    ~BoxLog() { platform::ui::SetMessageBoxHook({}); }
};

}  // namespace workstation::pages::test
