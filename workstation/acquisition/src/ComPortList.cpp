// Listing the serial ports under their COM names.
#include <WorkstationAcquisition/ComPortList.h>

#include <platform/SerialPorts.h>

namespace workstation {

int EnumSerialPorts(std::vector<std::string>& names, const std::filesystem::path& ttyClassDir)
{
    const auto ports = platform::ListSerialPortsIn(ttyClassDir);
    if (!ports)
        return kNoPortList;
    for (const auto& port : *ports)
        names.push_back("COM" + std::to_string(port.number));
    return static_cast<int>(names.size());
}

}  // namespace workstation
