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

struct Family {
    std::string_view prefix;
    int firstNumber;
};

constexpr Family kFamilies[] = {{"ttyUSB", 33}, {"ttyACM", 65}, {"ttyS", 1}};

std::string ReadSmallFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string text;
    std::getline(in, text);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    return text;
}

uint16_t ParseHex16(const std::string& text) {
    unsigned value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    return ec == std::errc() && value <= 0xFFFF ? static_cast<uint16_t>(value) : 0;
}

// Walks up from the tty's device link to the USB device that carries idVendor/idProduct.
void FillUsbIdentity(const std::filesystem::path& ttySysDir, SerialPortInfo& info) {
    std::error_code ec;
    auto dev = std::filesystem::canonical(ttySysDir / "device", ec);
    if (ec) return;
    for (int depth = 0; depth < 6 && !dev.empty() && dev != dev.root_path(); ++depth) {
        if (std::filesystem::exists(dev / "idVendor", ec)) {
            info.usbVendor = ParseHex16(ReadSmallFile(dev / "idVendor"));
            info.usbProduct = ParseHex16(ReadSmallFile(dev / "idProduct"));
            info.usbSerial = ReadSmallFile(dev / "serial");
            return;
        }
        dev = dev.parent_path();
    }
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
        if (ec != std::errc() || ptr != digits.data() + digits.size() || number <= 0) continue;
        auto path = entry.substr(eq + 1);
        if (path.empty()) continue;
        SerialPortInfo info;
        info.number = number;
        info.device = std::filesystem::path(std::string(path));
        ports.push_back(std::move(info));
    }
    return ports;
}

}  // namespace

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

std::vector<SerialPortInfo> ListSerialPorts() {
    std::vector<SerialPortInfo> ports = EnvironmentPorts();
    std::error_code ec;
    for (std::filesystem::directory_iterator it("/sys/class/tty", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const int number = SerialNumberOfDevice(name);
        if (number == 0) continue;
        // A tty without a device link is a virtual console, not a port.
        if (!std::filesystem::exists(it->path() / "device", ec)) continue;
        // The legacy 8250 driver lists every possible ttyS; only those with a real port type count.
        if (name.rfind("ttyS", 0) == 0) {
            const std::string type = ReadSmallFile(it->path() / "type");
            if (type.empty() || type == "0") continue;
        }
        if (std::any_of(ports.begin(), ports.end(), [&](const SerialPortInfo& p) { return p.number == number; }))
            continue;
        SerialPortInfo info;
        info.number = number;
        info.device = std::filesystem::path("/dev") / name;
        FillUsbIdentity(it->path(), info);
        ports.push_back(std::move(info));
    }
    std::sort(ports.begin(), ports.end(),
              [](const SerialPortInfo& a, const SerialPortInfo& b) { return a.number < b.number; });
    return ports;
}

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
