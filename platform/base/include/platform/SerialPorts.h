// The machine's serial ports under the "COM<n>" numbers the workstation stores.
//
// Ports are found in sysfs (/sys/class/tty/*/device) and numbered so that a number stays
// the same while the hardware does: /dev/ttyS<k> is COM<k+1>, /dev/ttyUSB<k> is COM<k+33>,
// /dev/ttyACM<k> is COM<k+65>. The environment variable QUENTA_COM<n>=<device path> maps a
// number to any device (a pseudo-terminal in tests, a udev alias on a workstation) and
// takes precedence; QUENTA_COM<n>_USB=<vendor hex>:<product hex>[:<serial>] gives that device
// a USB identity (a pseudo-terminal standing in for a USB-serial adapter).
#pragma once

#include <platform/Export.h>

#include <cstddef>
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
// variables included). The variable QUENTA_SERIAL_SYSFS=<folder> lists from that tty class
// folder instead of /sys/class/tty; a folder that cannot be read leaves only the QUENTA_COM<n>
// ports.
PLATFORM_BASE_EXPORT std::vector<SerialPortInfo> ListSerialPorts();

// The same list from the tty class folder `ttyClassDir` (sysfs layout: <dir>/ttyUSB0/device
// linking into the device tree); nullopt when that folder cannot be read, so that "no list"
// differs from "no ports".
PLATFORM_BASE_EXPORT std::optional<std::vector<SerialPortInfo>> ListSerialPortsIn(
    const std::filesystem::path& ttyClassDir);

// The USB identity of the acquisition box's CP210x USB-serial bridge.
inline constexpr uint16_t kCp210xVendor = 0x10C4;
inline constexpr uint16_t kCp210xProduct = 0xEA60;
// A serial number text of this many characters or more is refused (the adapter's serial field
// holds 63 characters and a terminator).
inline constexpr std::size_t kCp210xSerialLimit = 63;

// COM number of the CP210x bridge among `ports` (vendor 10C4, product EA60). Of several, the
// one with the lowest COM number is the adapter; -1 when there is none or its serial number has
// kCp210xSerialLimit characters or more.
PLATFORM_BASE_EXPORT int FindCp210xPort(const std::vector<SerialPortInfo>& ports);
// The same over ListSerialPorts().
PLATFORM_BASE_EXPORT int FindCp210xPort();

// Device path of COM<number>, or nullopt when the number maps to no device path.
PLATFORM_BASE_EXPORT std::optional<std::filesystem::path> SerialDevicePath(int number);

// COM number of a tty device name ("ttyUSB2" → 35); 0 when the name has no number here.
PLATFORM_BASE_EXPORT int SerialNumberOfDevice(std::string_view ttyName);

}  // namespace platform
