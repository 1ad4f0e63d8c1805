// A window as seen from threads that must not touch it: a callable that posts a window message
// to the thread that owns the window.
#pragma once

#include <cstdint>
#include <functional>

namespace platform {

// Frees what a message's wParam owns when the message does not reach its window.
using MessageDrop = void (*)(uintptr_t wParam);

// Posts `message` to a window; may be called from any thread. A delivered message hands whatever
// wParam owns to the window. A message that does not reach the window — not posted, or its window
// gone before delivery — is dropped, and `drop` (when given) is called with its wParam: either
// way what wParam owns is freed exactly once, and the caller never frees it after the call.
// Returns whether the message was posted.
using WindowPoster = std::function<bool(uint32_t message, uintptr_t wParam, intptr_t lParam, MessageDrop drop)>;

}  // namespace platform
