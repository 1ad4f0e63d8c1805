// Serial port listing over a fake sysfs tree, the COM-number mapping and identity given through
// the environment, and the search for the acquisition box's USB-serial bridge.
#include <platform/SerialPorts.h>

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace platform {
namespace {

namespace fs = std::filesystem;
using test::ScopedEnv;
using test::ScratchFolder;
using test::WriteBytes;

// A sysfs-shaped tree: <root>/class/tty/<name>/device links to a device folder; USB ttys sit
// two levels under the USB device folder that carries idVendor, idProduct and serial.
class SerialFakeSysfs {
public:
    // Creates the class folder at once, so a tree without any port still lists as empty rather
    // than missing.
    SerialFakeSysfs() { fs::create_directories(TtyClass()); }
    fs::path TtyClass() const { return scratch_ / "class" / "tty"; }

    // A null serial leaves the file out altogether, which models a device without a serial number;
    // an empty string would still write a file.
    void AddUsbTty(const std::string& name, const std::string& vendor, const std::string& product,
                   const std::string* serial)
    {
        const fs::path usb = scratch_ / "devices" / ("usb-" + name);
        // The device link leads to this inner folder, while the identity files lie in usb, two
        // levels up. A lister has to climb from the link target to find them.
        const fs::path iface = usb / "1-1:1.0" / name;
        fs::create_directories(iface);
        WriteBytes(usb / "idVendor", vendor + "\n");
        WriteBytes(usb / "idProduct", product + "\n");
        if (serial)
            WriteBytes(usb / "serial", *serial + "\n");
        fs::create_directories(TtyClass() / name);
        fs::create_directory_symlink(iface, TtyClass() / name / "device");
    }
    // The type file goes into the class entry, not into the device folder. A type of "0" marks a
    // driver slot without hardware, which must not be listed.
    void AddUart(const std::string& name, const std::string& type)
    {
        const fs::path dev = scratch_ / "devices" / "platform" / name;
        fs::create_directories(dev);
        fs::create_directories(TtyClass() / name);
        fs::create_directory_symlink(dev, TtyClass() / name / "device");
        WriteBytes(TtyClass() / name / "type", type + "\n");
    }
    // A console has no device link, and that sets it apart from the real ports.
    void AddConsole(const std::string& name) { fs::create_directories(TtyClass() / name); }

private:
    ScratchFolder scratch_;
};

TEST(SerialPorts, ListsUsbAcmAndRealUartsWithTheirIdentity)
{
    SerialFakeSysfs sys;
    const std::string serial = "0001";
    sys.AddUsbTty("ttyUSB1", "10c4", "ea60", &serial);
    sys.AddUsbTty("ttyACM0", "2341", "0043", nullptr);
    sys.AddUart("ttyS0", "4");
    sys.AddUart("ttyS3", "0");  // listed by the driver, no port behind it
    sys.AddConsole("tty1");

    // Numbers depend on the kind of device: ttyS0 becomes 1, ttyUSB1 becomes 34 and ttyACM0
    // becomes 65. The result is ordered by these numbers, so the UART comes first although it was
    // added third. The identity files hold hexadecimal text without a prefix, so "10c4" reads as
    // 0x10C4.
    const auto ports = ListSerialPortsIn(sys.TtyClass());
    ASSERT_TRUE(ports);
    ASSERT_EQ(ports->size(), 3u);
    EXPECT_EQ((*ports)[0].number, 1);
    EXPECT_EQ((*ports)[0].device, fs::path("/dev/ttyS0"));
    EXPECT_EQ((*ports)[1].number, 34);
    EXPECT_EQ((*ports)[1].usbVendor, 0x10C4);
    EXPECT_EQ((*ports)[1].usbProduct, 0xEA60);
    EXPECT_EQ((*ports)[1].usbSerial, "0001");
    EXPECT_EQ((*ports)[2].number, 65);
    EXPECT_EQ((*ports)[2].usbVendor, 0x2341);
    EXPECT_EQ((*ports)[2].usbSerial, "");
    EXPECT_EQ(FindCp210xPort(*ports), 34);
}

TEST(SerialPorts, AMissingTtyFolderGivesNoListRatherThanAnEmptyOne)
{
    ScratchFolder scratch;
    // No value means the folder could not be read, while an existing folder without ports gives a
    // list of length zero. Callers can tell the two apart.
    EXPECT_FALSE(ListSerialPortsIn(scratch / "nowhere"));
    const auto empty = ListSerialPortsIn(scratch.path());
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
}

TEST(SerialPorts, EnvironmentMapsANumberToADeviceWithAnOptionalUsbIdentity)
{
    ScratchFolder scratch;
    ScopedEnv port("QUENTA_COM97", std::string("/dev/pts/77"));
    // The identity is vendor, product and serial joined by colons, and the serial may contain a
    // space.
    ScopedEnv identity("QUENTA_COM97_USB", std::string("10C4:EA60:box 7"));
    ScopedEnv plain("QUENTA_COM98", std::string("/dev/pts/78"));
    ScopedEnv bad("QUENTA_COM98_USB", std::string("zz"));
    EXPECT_EQ(SerialDevicePath(97), fs::path("/dev/pts/77"));

    // The scanned folder is empty, so both entries come from the environment alone. Port 98 stays
    // in the list in spite of its malformed identity, with vendor 0.
    const auto ports = ListSerialPortsIn(scratch.path());
    ASSERT_TRUE(ports);
    ASSERT_EQ(ports->size(), 2u);
    EXPECT_EQ((*ports)[0].number, 97);
    EXPECT_EQ((*ports)[0].usbVendor, kCp210xVendor);
    EXPECT_EQ((*ports)[0].usbProduct, kCp210xProduct);
    EXPECT_EQ((*ports)[0].usbSerial, "box 7");
    EXPECT_EQ((*ports)[1].usbVendor, 0) << "a malformed identity gives none";
    EXPECT_EQ(FindCp210xPort(*ports), 97);
}

TEST(SerialPorts, TheClassFolderVariableReplacesTheMachinesPorts)
{
    SerialFakeSysfs sys;
    sys.AddUart("ttyS2", "4");
    ScopedEnv port("QUENTA_COM96", std::string("/dev/pts/76"));
    {
        // The inner block ends this override before the next one sets the same variable. Inside
        // it, ttyS2 is listed as 3 ahead of the mapped port 96.
        ScopedEnv folder("QUENTA_SERIAL_SYSFS", sys.TtyClass().string());
        const auto ports = ListSerialPorts();
        ASSERT_EQ(ports.size(), 2u);
        EXPECT_EQ(ports[0].number, 3);
        EXPECT_EQ(ports[1].number, 96);
    }
    // ListSerialPorts returns a plain list, so an unreadable class folder just adds no devices and
    // does not hide the mapped port.
    ScopedEnv missing("QUENTA_SERIAL_SYSFS", (sys.TtyClass() / "nowhere").string());
    const auto ports = ListSerialPorts();
    ASSERT_EQ(ports.size(), 1u) << "only the mapped port is left";
    EXPECT_EQ(ports[0].number, 96);
}

// Builds a port entry by hand, so the search can be tested without a device tree. The device path
// is filler, as the cases judge the number alone.
SerialPortInfo Port(int number, uint16_t vendor, uint16_t product, std::string serial = "0001")
{
    SerialPortInfo info;
    info.number = number;
    info.device = "/dev/ttyUSB" + std::to_string(number);
    info.usbVendor = vendor;
    info.usbProduct = product;
    info.usbSerial = std::move(serial);
    return info;
}

TEST(SerialPorts, Cp210xSearchTakesTheLowestMatchingNumberAndRefusesLongSerials)
{
    // These two lengths sit on either side of the limit: 62 characters are accepted, 63 are not.
    const std::string serial62(62, 'S'), serial63(63, 'S');
    // An expected value of -1 means no match. The entry with product 0xEA70 shows that the vendor
    // alone is not enough, and the pair 40, 35 is given in falling order so that taking the first
    // match would fail.
    struct Case {
        const char* what;
        std::vector<SerialPortInfo> ports;
        int expected;
    } cases[] = {
        {"no ports", {}, -1},
        {"other devices only", {Port(1, 0, 0), Port(34, 0x0403, 0x6001), Port(35, 0x10C4, 0xEA70)}, -1},
        {"one adapter", {Port(1, 0, 0), Port(36, 0x10C4, 0xEA60)}, 36},
        {"two adapters: the lowest number", {Port(40, 0x10C4, 0xEA60), Port(35, 0x10C4, 0xEA60)}, 35},
        {"62-character serial", {Port(33, 0x10C4, 0xEA60, serial62)}, 33},
        {"63-character serial", {Port(33, 0x10C4, 0xEA60, serial63)}, -1},
        {"empty serial", {Port(33, 0x10C4, 0xEA60, "")}, 33},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindCp210xPort(c.ports), c.expected) << c.what;
}

}  // namespace
}  // namespace platform
