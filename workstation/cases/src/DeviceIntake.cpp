// Taking device records: the starters of the two device inputs, the intake of a received record
// into the current case, and the statement grades that rate its urgency.
#include <WorkstationCases/DeviceIntake.h>

#include <WorkstationCases/CaseRequests.h>
#include <WorkstationCases/ItCaseRecord.h>
#include <WorkstationCases/ItMgrFiles.h>

#include <WorkstationCommon/LoginUser.h>
#include <WorkstationCommon/TextHelpers.h>
#include <WorkstationConfig/SystemSet.h>

#include <platform/Text.h>

#include <algorithm>
#include <cstring>
#include <string_view>

namespace workstation {

namespace {

// The workstation's statement grades, codes by grade, as the table lists them.
constexpr StatementGrade kBuiltInGrades[] = {
    // grade 1010
    {8110, 1010}, {8102, 1010}, {732, 1010}, {742, 1010}, {51, 1010}, {52, 1010}, {53, 1010}, {54, 1010}, {55, 1010},
    {561, 1010}, {562, 1010}, {571, 1010}, {572, 1010}, {21, 1010}, {25, 1010}, {0, 1010}, {0, 1010},
    // grade 1011
    {8108, 1011}, {723, 1011}, {724, 1011}, {731, 1011}, {171, 1011}, {172, 1011}, {173, 1011}, {174, 1011},
    {175, 1011}, {176, 1011}, {177, 1011}, {311, 1011}, {321, 1011}, {323, 1011}, {331, 1011}, {341, 1011},
    {22, 1011}, {23, 1011}, {24, 1011}, {973, 1011}, {2102, 1011}, {2107, 1011}, {2108, 1011}, {2131, 1011},
    {2151, 1011}, {2152, 1011}, {2154, 1011}, {2155, 1011}, {2161, 1011},
    // grade 1012
    {86006, 1012}, {86007, 1012}, {8901, 1012}, {8902, 1012}, {631, 1012}, {26, 1012}, {912, 1012}, {913, 1012},
    {971, 1012}, {972, 1012},
    // grade 1013
    {8002, 1013}, {8120, 1013}, {8200, 1013}, {8210, 1013}, {82101, 1013}, {82102, 1013}, {82103, 1013},
    {82108, 1013}, {82109, 1013}, {8220, 1013}, {8250, 1013}, {82503, 1013}, {82505, 1013}, {8300, 1013},
    {8320, 1013}, {8400, 1013}, {8420, 1013}, {8430, 1013}, {8470, 1013}, {8474, 1013}, {8475, 1013}, {8500, 1013},
    {8520, 1013}, {8570, 1013}, {8574, 1013}, {8575, 1013}, {8970, 1013}, {8974, 1013}, {8975, 1013},
    // grade 1014
    {8130, 1014}, {611, 1014}, {621, 1014}, {622, 1014}, {623, 1014}, {641, 1014}, {642, 1014}, {643, 1014},
    {644, 1014}, {711, 1014}, {712, 1014}, {721, 1014}, {722, 1014}, {741, 1014}, {1113, 1014}, {1114, 1014},
    {1121, 1014}, {1122, 1014}, {1123, 1014}, {1124, 1014}, {1131, 1014}, {1132, 1014}, {1133, 1014}, {1134, 1014},
    {1213, 1014}, {1214, 1014}, {1221, 1014}, {1222, 1014}, {1223, 1014}, {1224, 1014}, {1231, 1014}, {1232, 1014},
    {1233, 1014}, {1234, 1014}, {1313, 1014}, {1314, 1014}, {1321, 1014}, {1322, 1014}, {1323, 1014}, {1324, 1014},
    {1331, 1014}, {1332, 1014}, {1333, 1014}, {1334, 1014}, {1413, 1014}, {1414, 1014}, {1421, 1014}, {1422, 1014},
    {1423, 1014}, {1424, 1014}, {1431, 1014}, {1432, 1014}, {1433, 1014}, {1434, 1014}, {1513, 1014}, {1514, 1014},
    {1521, 1014}, {1522, 1014}, {1523, 1014}, {1524, 1014}, {1531, 1014}, {1532, 1014}, {1533, 1014}, {1534, 1014},
    {1613, 1014}, {1614, 1014}, {1621, 1014}, {1622, 1014}, {1623, 1014}, {1624, 1014}, {1631, 1014}, {1632, 1014},
    {1633, 1014}, {1634, 1014}, {16132, 1014}, {16142, 1014}, {16212, 1014}, {16222, 1014}, {16232, 1014},
    {16242, 1014}, {16312, 1014}, {16322, 1014}, {16332, 1014}, {16342, 1014}, {312, 1014}, {313, 1014}, {322, 1014},
    {324, 1014}, {325, 1014}, {332, 1014}, {342, 1014}, {911, 1014}, {941, 1014}, {942, 1014}, {974, 1014},
    {981, 1014}, {982, 1014}, {300, 1014}, {2101, 1014}, {2103, 1014}, {2104, 1014}, {2105, 1014}, {2106, 1014},
    {2111, 1014}, {2112, 1014}, {2113, 1014}, {2114, 1014}, {2115, 1014}, {2116, 1014}, {2117, 1014}, {2118, 1014},
    {2119, 1014}, {21110, 1014}, {21111, 1014}, {21112, 1014}, {2121, 1014}, {2122, 1014}, {2123, 1014}, {2124, 1014},
    {2125, 1014}, {2126, 1014}, {2127, 1014}, {2128, 1014}, {2129, 1014}, {21210, 1014}, {21211, 1014}, {21212, 1014},
    {2132, 1014}, {2133, 1014}, {2141, 1014}, {2142, 1014}, {2153, 1014}, {85201, 1014},
};
static_assert(std::size(kBuiltInGrades) == 218);

template <std::size_t N>
void DeviceIntakeSetField(char16_t (&field)[N], std::u16string_view text)
{
    std::memset(field, 0, sizeof field);
    std::copy_n(text.begin(), std::min(text.size(), N - 1), field);
}

}  // namespace

std::span<const StatementGrade> BuiltInStatementGrades()
{
    return kBuiltInGrades;
}

std::map<int32_t, int32_t> MakeStatementGrades(std::span<const StatementGrade> table)
{
    std::map<int32_t, int32_t> grades;
    for (const StatementGrade& entry : table)
        grades.emplace(entry.code, entry.grade);  // a code already there keeps its first grade
    return grades;
}

uint32_t EmergencyLevelOf(const std::map<int32_t, int32_t>& grades, const tagECGResult& result)
{
    if (grades.empty())
        return 1;
    bool seen[5] = {};  // grades 1010 .. 1014
    const auto note = [&](const EcgStatementPair& statement) {
        if (statement.Code == 0)
            return;
        const auto found = grades.find(statement.Code);
        if (found != grades.end() && found->second >= 1010 && found->second <= 1014)
            seen[found->second - 1010] = true;
    };
    std::for_each(std::begin(result.Statements), std::end(result.Statements), note);
    std::for_each(std::begin(result.MoreStatements), std::end(result.MoreStatements), note);
    if (seen[4]) return 4;
    if (seen[3]) return 3;
    if (seen[2]) return 2;
    if (seen[1]) return 0;
    return 1;
}

// ---- the manager's part ----

uint32_t CItMgrFiles::EmergencyLevelOf(const tagECGResult& result) const
{
    return workstation::EmergencyLevelOf(statementGrades_, result);
}

void CItMgrFiles::SetDeviceReceivers(std::unique_ptr<IDeviceReceivers> receivers)
{
    receivers_ = std::move(receivers);
}

int CItMgrFiles::StartNetReceiver(platform::WindowPoster window)
{
    // Without the request layer's inputs the program has no network input to start.
    return receivers_ ? receivers_->StartNetReceiver(std::move(window)) : kReceiverFailed;
}

int CItMgrFiles::StartComReceiver(platform::WindowPoster window)
{
    return receivers_ ? receivers_->StartComReceiver(std::move(window)) : kReceiverFailed;
}

int CItMgrFiles::OnDeviceRecordReceived(const uint8_t* data, uint32_t length)
{
    CItCaseRecord& current = CurrentCase();
    if (current.Codec == nullptr)
        return kRecordNotRecognised;
    // The sending device's id, then the record; a packet shorter than the id holds no record and
    // still empties the current case, as an unrecognised record does.
    const bool whole = data != nullptr && length >= kDeviceIdBytes;
    if (current.ParseRecord(whole ? data + kDeviceIdBytes : nullptr, whole ? length - kDeviceIdBytes : 0, 0) != kCaseOk)
        return kRecordNotRecognised;

    // The id is text as the device wrote it (zero-filled, perhaps without a terminator): it is
    // copied, never used as a format.
    const char* id = reinterpret_cast<const char*>(data);
    DeviceIntakeSetField(current.Check.DeviceId, AnsiToWString(std::string_view(id, platform::FieldLength(id, kDeviceIdBytes))));
    current.Check.EmergencyLevel = EmergencyLevelOf(current.Result);
    const tagUserInfo& user = CLoginUser::GetInstance().m_user;
    DeviceIntakeSetField(current.Check.AdviceDoctor, user.RealName);
    DeviceIntakeSetField(current.Check.AdviceDept, user.DepartmentName);
    DeviceIntakeSetField(current.Check.ReportDoctor, u"");
    if (CSystemSet::GetInstance().UseGDT != 0)
        current.ImportGdt();
    // A failed registration or upload leaves the examination local or unregistered, without a
    // message; the special-analysis step runs or is skipped by the collection mode alone.
    const tagECGCheckList none{};
    static_cast<void>(CommitCase(none));
    static_cast<void>(OpenCase(0));
    return kRecordTaken;
}

// ---- showing a failed request ----

namespace {

std::function<void(int code)>& RequestErrorShower()
{
    static std::function<void(int code)> shower;
    return shower;
}

}  // namespace

void CItMgrFiles::SetRequestErrorShower(std::function<void(int code)> shower)
{
    RequestErrorShower() = std::move(shower);
}

void CItMgrFiles::ShowRequestError(int code)
{
    if (RequestErrorShower())
        RequestErrorShower()(code);
    else
        CaseRequests().LogInfo("CItMgrFiles: request failed with result " + std::to_string(code));
}

}  // namespace workstation
