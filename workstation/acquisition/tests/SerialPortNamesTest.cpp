// The port list: names "COM<n>" in ascending number, ports mapped through QUENTA_COM<n>
// included.
#include <WorkstationAcquisition/SerialPortNames.h>

#include <platform/SerialPorts.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace workstation {
namespace {

TEST(SerialPortNames, NamesEveryListedPortInOrder)
{
    ::setenv("QUENTA_COM97", "/dev/null", 1);
    // The old entry shows that the call replaces the vector's contents instead of appending.
    std::vector<std::string> names{"stale"};
    const int count = EnumSerialPorts(names);
    ::unsetenv("QUENTA_COM97");

    // This list is taken after the variable is removed, so it lacks COM97 and is one shorter than
    // the names.
    const auto ports = platform::ListSerialPorts();
    ASSERT_EQ(count, static_cast<int>(names.size()));
    ASSERT_EQ(names.size(), ports.size() + 1) << "the mapped port is gone again from the platform's list";
    EXPECT_NE(std::find(names.begin(), names.end(), "COM97"), names.end());
    EXPECT_EQ(std::find(names.begin(), names.end(), "stale"), names.end());
    // Order is checked on the numbers, because as text "COM10" would sort before "COM9".
    std::vector<int> numbers;
    for (const auto& name : names) {
        // The prefix must match before the rest is converted, as stoi throws on text without a
        // number.
        ASSERT_EQ(name.rfind("COM", 0), 0u) << name;
        numbers.push_back(std::stoi(name.substr(3)));
    }
    EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
}

}  // namespace
}  // namespace workstation
