// The machine's serial ports under the "COM<n>" numbers the workstation stores.
//
// Ports are found in sysfs (/sys/class/tty/*/device) and numbered so that a number stays
// the same while the hardware does: /dev/ttyS<k> is COM<k+1>, /dev/ttyUSB<k> is COM<k+33>,
// /dev/ttyACM<k> is COM<k+65>. The environment variable QUENTA_COM<n>=<device path> maps a
// number to any device (a pseudo-terminal in tests, a udev alias on a workstation) and
// takes precedence.
#pragma once

#include <platform/Export.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct SerialPortInfo {
    int number = 0;               // n of "COM<n>"
    std::filesystem::path device; // /dev/ttyUSB0 …
    uint16_t usbVendor = 0;       // USB vendor id of the adapter, 0 when not a USB device
    uint16_t usbProduct = 0;
    std::string usbSerial;        // USB serial number text, empty when unknown
};

// Every serial port the machine has, in ascending COM number (ports from QUENTA_COM<n>
// variables included).
PLATFORM_BASE_EXPORT std::vector<SerialPortInfo> ListSerialPorts();

// Device path of COM<number>, or nullopt when the number maps to no device path.
PLATFORM_BASE_EXPORT std::optional<std::filesystem::path> SerialDevicePath(int number);

// COM number of a tty device name ("ttyUSB2" → 35); 0 when the name has no number here.
PLATFORM_BASE_EXPORT int SerialNumberOfDevice(std::string_view ttyName);

}  // namespace platform
