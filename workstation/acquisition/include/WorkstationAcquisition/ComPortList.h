// The serial ports offered by the settings page, as "COM<n>" names.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace workstation {

inline constexpr int kNoPortList = -1;

// Appends "COM<n>" for every serial port of the machine (ascending numbers; see
// platform/SerialPorts.h) to `names` and returns the number of entries in `names`, or
// kNoPortList (names unchanged) when the tty class folder `ttyClassDir` cannot be read.
int EnumSerialPorts(std::vector<std::string>& names,
                    const std::filesystem::path& ttyClassDir = "/sys/class/tty");

}  // namespace workstation
