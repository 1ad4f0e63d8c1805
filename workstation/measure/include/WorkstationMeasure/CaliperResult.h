// The measurement record an opener of the screen calipers owns and the tool fills, the window
// messages of the tool (posted with platform::ui::PostWindowMessage) and the values the tool
// keeps between openings.
#pragma once

#include <QPointer>
#include <QWidget>

#include <cstddef>
#include <cstdint>

namespace workstation {

// Filled field by field by the calipers' send commands and the axis entry; the opener keeps it
// alive while the tool runs and reads it when 3031 arrives.
struct SCaliperResult {
    int32_t PDuration;    // P-wave duration, ms
    int32_t PRInterval;   // PR interval, ms
    int32_t QRSDuration;  // QRS duration, ms
    int32_t QTInterval;   // QT interval, ms
    int32_t TDuration;    // T-wave duration, ms
    int32_t HeartRate;    // beats per minute
    float SV1, SV2, SV5;  // mV
    float RV1, RV5, RV6;  // mV
    int32_t QrsAxis;      // degrees
};
static_assert(sizeof(SCaliperResult) == 52 && offsetof(SCaliperResult, SV1) == 24 &&
              offsetof(SCaliperResult, QrsAxis) == 48);

// Messages of the tool.
namespace CaliperMsg {
inline constexpr uint32_t SliderDrag = 3024;     // to the ruler bar: wParam = const SDragReport*
inline constexpr uint32_t BarDrag = 3025;        // to the stand: wParam = const SDragReport*
inline constexpr uint32_t CreateTools = 3026;    // to the ruler bar, posted by its initialisation
inline constexpr uint32_t HideTool = 3028;       // to the ruler bar: hide every tool window but the table
inline constexpr uint32_t TrayNotify = 3029;     // to the ruler bar: wParam icon id 128, lParam mouse message
inline constexpr uint32_t SendValue = 3030;      // to the ruler bar: wParam a send command 2018..2029
inline constexpr uint32_t ResultWritten = 3031;  // to the owner: wParam = SCaliperResult*, lParam 0
inline constexpr uint32_t ToggleDivider = 3032;  // to the owner: "分规倍数" was toggled
}  // namespace CaliperMsg

// A drag report of messages 3024 and 3025: state and point in the receiver's client co-ordinates.
struct SDragReport {
    int32_t State;  // 1 pressed, 2 moving, 3 released
    int32_t X, Y;
};

// Mouse messages carried by the tray notification (lParam of 3029).
inline constexpr intptr_t kTrayLeftDoubleClick = 0x0203;
inline constexpr intptr_t kTrayRightButtonUp = 0x0205;
inline constexpr int kTrayIconId = 128;


// The values the tool keeps for the whole process (one tool at a time), set by each opener.
struct SCaliperShared {
    float Speed = 25.0f;                // paper speed, mm/s
    float Gain = 10.0f;                 // mm/mV
    SCaliperResult* Result = nullptr;   // the opener's record (may be null)
    int SamplingRate = 0;               // Hz, of the open case's record
    int32_t SamplesPerLead = 0;
    QPointer<QWidget> Owner;            // receives 3031 and 3032 (a kit host)
};
SCaliperShared& CaliperShared();

// Stores nothing; posts 3031 with the record to the owner when both exist. True when posted.
bool PostCaliperResult();

}  // namespace workstation
