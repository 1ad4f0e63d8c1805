// The host-window animation: a top-level window hides collapsing towards its centre (or
// fades), or shows growing from it. Flags are the Win32 AnimateWindow values the callers use.
#pragma once

#include <platform/ui/Export.h>

#include <cstdint>
#include <functional>

class QWidget;

namespace platform::ui {

inline constexpr uint32_t AW_HOR_POSITIVE = 0x00000001;
inline constexpr uint32_t AW_HOR_NEGATIVE = 0x00000002;
inline constexpr uint32_t AW_VER_POSITIVE = 0x00000004;
inline constexpr uint32_t AW_VER_NEGATIVE = 0x00000008;
inline constexpr uint32_t AW_CENTER = 0x00000010;
inline constexpr uint32_t AW_HIDE = 0x00010000;
inline constexpr uint32_t AW_ACTIVATE = 0x00020000;
inline constexpr uint32_t AW_SLIDE = 0x00040000;
inline constexpr uint32_t AW_BLEND = 0x00080000;

// Starts the animation and returns at once; `done` runs when it has finished (the window is
// then hidden for AW_HIDE, with its geometry and opacity restored for a later show). A null or
// already hidden window (for AW_HIDE) finishes at once.
PLATFORM_UI_EXPORT void StartWindowAnimation(QWidget* window, int durationMs, uint32_t flags,
                                             std::function<void()> done = {});
// Runs the animation to its end before returning, like the original's synchronous call. User
// input is held back meanwhile; timers and painting go on. Never waits longer than the duration
// plus a margin.
PLATFORM_UI_EXPORT void AnimateWindow(QWidget* window, int durationMs, uint32_t flags);

// The kit's timeline: registered handlers get OnNextFrame every TIMELINE_INTERVAL_MS on the GUI
// thread (each call counts as one 10 ms step), in registration order, until they unregister.
// Registering twice is registering once; a handler may unregister itself (or another) from
// OnNextFrame. The timeline runs only while it has handlers.
inline constexpr int TIMELINE_INTERVAL_MS = 10;

class PLATFORM_UI_EXPORT TimelineHandler {
 public:
  virtual ~TimelineHandler();
  virtual void OnNextFrame() = 0;
};

PLATFORM_UI_EXPORT void RegisterTimelineHandler(TimelineHandler* handler);
PLATFORM_UI_EXPORT void UnregisterTimelineHandler(TimelineHandler* handler);
PLATFORM_UI_EXPORT bool IsTimelineHandlerRegistered(const TimelineHandler* handler);

// Turns the animations off (they then finish at once), e.g. for tests. Default: on.
PLATFORM_UI_EXPORT void SetAnimationsEnabled(bool enabled);

}  // namespace platform::ui
