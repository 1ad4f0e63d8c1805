// The acquisition box's filter command.
#include <WorkstationAcquisition/AcqCommand.h>

namespace workstation {

// Checks all four filter indices before packing them into the five-byte command; one index out of
// range yields nullopt, so no partly valid command comes back.
std::optional<AcqCommand> BuildAcqCommand(const AcqFilterIndices& filters)
{
    auto inside = [](int index, int count) { return index >= 0 && index < count; };
    if (!inside(filters.highPassStep, 4) || !inside(filters.timeConstant, 3) ||
        !inside(filters.lowPass, static_cast<int>(kAcqLowPassHz.size())) ||
        !inside(filters.notch, static_cast<int>(kAcqNotchHz.size())))
        return std::nullopt;
    // Step 2, low-pass 3 and notch 1 give 64 + 12 + 1 = 77 (0x4D).
    const auto setting1 = static_cast<uint8_t>(filters.highPassStep * 32 + filters.lowPass * 4 + filters.notch);
    const auto setting2 = static_cast<uint8_t>(0x10 + filters.timeConstant);
    return AcqCommand{0xAA, setting1, setting2, 0x00, 0x55};
}

}  // namespace workstation
