// Serial port discovery through sysfs and the COM-number mapping.
#include <platform/SerialPorts.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <system_error>

extern char** environ;

namespace platform {
namespace {

// A tty name prefix and the COM number of that family's device 0.
struct Family {
    std::string_view prefix;
    int firstNumber;
};

// Each family owns 32 numbers: ttyS0-31 are 1-32, ttyUSB0-31 are 33-64 and ttyACM0-31 are 65-96.
// The ranges must not overlap, or SerialDevicePath could not turn a number back into one device.
constexpr Family kFamilies[] = {{"ttyUSB", 33}, {"ttyACM", 65}, {"ttyS", 1}};

// Returns the first line without trailing blanks or line ends. A missing or unreadable file gives
// an empty string, which the callers treat as "no value".
std::string SerialPortsReadSmallFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string text;
    std::getline(in, text);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    return text;
}

// Text without leading hex digits and values above FFFF give 0, so 0 stands for "no identity". The
// digits are expected without 0x: "10c4" gives 0x10C4, but "0x10c4" stops after its first 0.
uint16_t ParseHex16(const std::string& text) {
    unsigned value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    return ec == std::errc() && value <= 0xFFFF ? static_cast<uint16_t>(value) : 0;
}

// Walks up from the tty's device link to the USB device that carries idVendor/idProduct.
void FillUsbIdentity(const std::filesystem::path& ttySysDir, SerialPortInfo& info) {
    std::error_code ec;
    // The link is resolved first so that parent_path() climbs the real device tree. Without a
    // readable link the identity fields stay as they were.
    auto dev = std::filesystem::canonical(ttySysDir / "device", ec);
    if (ec) return;
    // The tty hangs below a USB interface, which hangs below the USB device, so a few steps up are
    // enough. The limit and the root check end the walk for ports that are not on USB.
    for (int depth = 0; depth < 6 && !dev.empty() && dev != dev.root_path(); ++depth) {
        if (std::filesystem::exists(dev / "idVendor", ec)) {
            info.usbVendor = ParseHex16(SerialPortsReadSmallFile(dev / "idVendor"));
            info.usbProduct = ParseHex16(SerialPortsReadSmallFile(dev / "idProduct"));
            info.usbSerial = SerialPortsReadSmallFile(dev / "serial");
            return;
        }
        dev = dev.parent_path();
    }
}

// QUENTA_COM<n>_USB=<vendor hex>:<product hex>[:<serial>]: the USB identity given to the
// device of QUENTA_COM<n>. A malformed value gives no identity.
void FillEnvironmentIdentity(SerialPortInfo& info) {
    // Needs info.number to be set already, since the variable's name is built from it.
    const std::string var = "QUENTA_COM" + std::to_string(info.number) + "_USB";
    const char* value = std::getenv(var.c_str());
    if (!value) return;
    const std::string_view text(value);
    const auto first = text.find(':');
    if (first == std::string_view::npos) return;
    // Only the first two colons separate fields, so a serial may contain more: "1234:abcd:X:1"
    // gives vendor 0x1234, product 0xABCD and serial "X:1".
    const auto second = text.find(':', first + 1);
    const std::string vendor(text.substr(0, first));
    const std::string product(text.substr(first + 1, second == std::string_view::npos ? std::string_view::npos
                                                                                       : second - first - 1));
    const uint16_t v = ParseHex16(vendor), p = ParseHex16(product);
    // Both numbers are checked before anything is stored, so the vendor is never set without its
    // product.
    if (v == 0 || p == 0) return;
    info.usbVendor = v;
    info.usbProduct = p;
    if (second != std::string_view::npos) info.usbSerial = std::string(text.substr(second + 1));
}

// QUENTA_COM<n>=<path> entries of the environment.
std::vector<SerialPortInfo> EnvironmentPorts() {
    std::vector<SerialPortInfo> ports;
    constexpr std::string_view kPrefix = "QUENTA_COM";
    for (char** env = environ; env && *env; ++env) {
        std::string_view entry(*env);
        if (entry.substr(0, kPrefix.size()) != kPrefix) continue;
        auto eq = entry.find('=');
        if (eq == std::string_view::npos || eq == kPrefix.size()) continue;
        int number = 0;
        auto digits = entry.substr(kPrefix.size(), eq - kPrefix.size());
        auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        // The digits must fill the whole name up to "=". This also drops the identity variables:
        // for QUENTA_COM3_USB the parse stops at "_", so it is not taken for a port.
        if (ec != std::errc() || ptr != digits.data() + digits.size() || number <= 0) continue;
        auto path = entry.substr(eq + 1);
        if (path.empty()) continue;
        SerialPortInfo info;
        info.number = number;
        info.device = std::filesystem::path(std::string(path));
        FillEnvironmentIdentity(info);
        ports.push_back(std::move(info));
    }
    return ports;
}

void SortByNumber(std::vector<SerialPortInfo>& ports) {
    std::sort(ports.begin(), ports.end(),
              [](const SerialPortInfo& a, const SerialPortInfo& b) { return a.number < b.number; });
}

}  // namespace

// Maps a tty name to its COM number, or 0 when the name is outside the known families. ttyS0 gives
// 1 and ttyUSB3 gives 33 + 3 = 36; ttyUSB32 gives 0, because 65 already belongs to ttyACM0. A bare
// prefix or trailing letters also give 0.
int SerialNumberOfDevice(std::string_view ttyName) {
    for (const auto& family : kFamilies) {
        if (ttyName.substr(0, family.prefix.size()) != family.prefix) continue;
        auto digits = ttyName.substr(family.prefix.size());
        int k = -1;
        auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), k);
        if (digits.empty() || ec != std::errc() || ptr != digits.data() + digits.size() || k < 0 || k > 31)
            return 0;
        return family.firstNumber + k;
    }
    return 0;
}

// Returns nullopt only when the folder cannot be opened, so a caller can tell that from a machine
// without ports, which gives a list. An error during the walk ends it and keeps the ports found so
// far.
std::optional<std::vector<SerialPortInfo>> ListSerialPortsIn(const std::filesystem::path& ttyClassDir) {
    std::error_code ec;
    std::filesystem::directory_iterator it(ttyClassDir, ec);
    if (ec) return std::nullopt;
    // Environment ports go in first so that they win: the check in the loop skips a machine port
    // whose number is already taken.
    std::vector<SerialPortInfo> ports = EnvironmentPorts();
    for (std::filesystem::directory_iterator end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const int number = SerialNumberOfDevice(name);
        if (number == 0) continue;
        // A tty without a device link is a virtual console, not a port.
        std::error_code linkError;
        if (!std::filesystem::exists(it->path() / "device", linkError)) continue;
        // The legacy 8250 driver lists every possible ttyS; only those with a real port type count.
        if (name.rfind("ttyS", 0) == 0) {
            const std::string type = SerialPortsReadSmallFile(it->path() / "type");
            if (type.empty() || type == "0") continue;
        }
        // With QUENTA_COM33 set, for instance, ttyUSB0 is left out, since it would also be number
        // 33.
        if (std::any_of(ports.begin(), ports.end(), [&](const SerialPortInfo& p) { return p.number == number; }))
            continue;
        SerialPortInfo info;
        info.number = number;
        info.device = std::filesystem::path("/dev") / name;
        FillUsbIdentity(it->path(), info);
        ports.push_back(std::move(info));
    }
    SortByNumber(ports);
    return ports;
}

std::vector<SerialPortInfo> ListSerialPorts() {
    // QUENTA_SERIAL_SYSFS names another tty class folder (a test leaves the machine's own ports
    // out with a folder that does not exist).
    const char* classDir = std::getenv("QUENTA_SERIAL_SYSFS");
    // If the folder cannot be opened, the ports named in the environment are still returned,
    // sorted in the same way.
    if (auto ports = ListSerialPortsIn(classDir && *classDir ? classDir : "/sys/class/tty")) return std::move(*ports);
    std::vector<SerialPortInfo> ports = EnvironmentPorts();
    SortByNumber(ports);
    return ports;
}

// Picks the matching adapter with the lowest number, whatever the order of the list, and only then
// looks at its serial. Returns -1 when there is no match or that adapter's serial has reached the
// length limit; a higher-numbered match is not tried instead.
int FindCp210xPort(const std::vector<SerialPortInfo>& ports) {
    const SerialPortInfo* adapter = nullptr;
    for (const auto& port : ports) {
        if (port.usbVendor != kCp210xVendor || port.usbProduct != kCp210xProduct) continue;
        if (!adapter || port.number < adapter->number) adapter = &port;
    }
    if (!adapter || adapter->usbSerial.size() >= kCp210xSerialLimit) return -1;
    return adapter->number;
}

// Lists the ports anew on each call, so the answer follows adapters being plugged in or removed.
int FindCp210xPort() { return FindCp210xPort(ListSerialPorts()); }

// The reverse of SerialNumberOfDevice, with the environment taking precedence as it does in the
// listing. Number 36 is 36 - 33 = 3 in the ttyUSB family, so /dev/ttyUSB3. The path is built
// without checking that the device exists; numbers below 1, or above 96 with no variable, give
// nullopt.
std::optional<std::filesystem::path> SerialDevicePath(int number) {
    if (number <= 0) return std::nullopt;
    const std::string var = "QUENTA_COM" + std::to_string(number);
    if (const char* path = std::getenv(var.c_str()); path && *path) return std::filesystem::path(path);
    for (const auto& family : kFamilies) {
        const int k = number - family.firstNumber;
        if (k >= 0 && k <= 31) return std::filesystem::path("/dev") / (std::string(family.prefix) + std::to_string(k));
    }
    return std::nullopt;
}

}  // namespace platform
