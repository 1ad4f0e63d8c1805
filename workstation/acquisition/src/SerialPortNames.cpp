/*
 * Replaces the caller's list with the names of the system's serial ports, such as COM3, and
 * returns their count.
 */
#include <WorkstationAcquisition/SerialPortNames.h>

#include <platform/SerialPorts.h>

namespace workstation {

int EnumSerialPorts(std::vector<std::string>& names)
{
    names.clear();
    for (const platform::SerialPortInfo& port : platform::ListSerialPorts())
        names.push_back("COM" + std::to_string(port.number));
    return static_cast<int>(names.size());
}

}  // namespace workstation
