// The serial ports of the machine by the names the workstation shows and stores ("COM3").
#pragma once

#include <string>
#include <vector>

namespace workstation {

// Fills `names` (emptied first) with "COM<n>" of every serial port the machine has, in
// ascending port number (ports mapped by QUENTA_COM<n> included); returns how many there are.
int EnumSerialPorts(std::vector<std::string>& names);

}  // namespace workstation
