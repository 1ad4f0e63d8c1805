// A window as seen from threads that must not touch it: a callable that posts a window message
// to the thread that owns the window.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

// Posts `message` to a window; may be called from any thread. `payload` (null for none) is the
// object the message's wParam points to (wParam 0 without one). It stays alive until the window
// has handled the message and is freed by whoever holds it last — also when the message is
// dropped because the window is gone. Returns false when the message could not be posted; the
// payload is then freed by the caller's last reference.
using WindowPoster = std::function<bool(uint32_t message, std::shared_ptr<void> payload, intptr_t lParam)>;

}  // namespace platform
