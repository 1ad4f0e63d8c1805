// Taking device records: the two device inputs as the case-file manager sees them, and the
// statement grades that rate a received record's urgency.
//
// The inputs themselves (the TCP listener and the COM input) belong to the request layer, which
// sits above the case services; the program hands them to the manager at start-up through
// IDeviceReceivers (CItMgrFiles::SetDeviceReceivers), so the manager starts and releases them
// without depending on the layer that implements them.
#pragma once

#include <EcgResult.h>
#include <platform/WindowPoster.h>

#include <cstdint>
#include <map>
#include <span>

namespace workstation {

// Results of the starters.
inline constexpr int kReceiverStarted = 0;
inline constexpr int kReceiverFailed = -1;
inline constexpr int kReceiverNotConfigured = -2;

// Results of CItMgrFiles::OnDeviceRecordReceived.
inline constexpr int kRecordTaken = 0;
inline constexpr int kRecordNotRecognised = 1;

// Bytes of the sending device's id in front of a device record (multibyte text, zero-filled).
inline constexpr uint32_t kDeviceIdBytes = 32;

// The two device inputs, started with the window that receives their complete records.
class IDeviceReceivers {
public:
    virtual ~IDeviceReceivers() = default;
    // Machine_Type 1 or 2: listens on NET_PORTID. 0 listening, -1 the socket could not be
    // opened, -2 not configured.
    virtual int StartNetReceiver(platform::WindowPoster window) = 0;
    // COM_Used set and COM_PORTNO above 0: opens that port at COM_BPM baud. 0 when open, -1 in
    // every other case.
    virtual int StartComReceiver(platform::WindowPoster window) = 0;
};

// One entry of a statement grade table.
struct StatementGrade {
    int32_t code;
    int32_t grade;  // 1010 .. 1014
};

// The workstation's built-in grade table (218 entries, codes by grade; the code 0 stands twice).
std::span<const StatementGrade> BuiltInStatementGrades();
// Code -> grade of a table; of a code listed twice only its first entry counts.
std::map<int32_t, int32_t> MakeStatementGrades(std::span<const StatementGrade> table);
// Urgency of a result by the grades of its 16 statements (codes 0 and codes not in the map are
// skipped): 4 with any grade 1014, else 3 with 1013, else 2 with 1012, else 0 with 1011, else 1.
// An empty map gives 1.
uint32_t EmergencyLevelOf(const std::map<int32_t, int32_t>& grades, const tagECGResult& result);

}  // namespace workstation
