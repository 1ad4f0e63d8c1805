// Process-wide state of the window kit.
#include "KitState.h"

namespace platform::ui::detail {

Q_LOGGING_CATEGORY(lcKit, "quenta.kit", QtInfoMsg)

KitState& State() {
  static KitState state;
  return state;
}

}  // namespace platform::ui::detail
