// The logged-in user of the consultation service, and one row of the auditing doctors.
//
// Travels only in memory between the workstation and the consultation client, so the texts are
// UTF-16 strings of any length.
#pragma once

#include <cstdint>
#include <string>

struct tagUserInfo {
    int32_t Extra0;               // the workstation's own; never set by the consultation client
    int32_t UserId;               // the user's id on the server; -1 when the server did not say
    int32_t DepartmentId;         // the user's department; -1 when the server did not say
    int32_t HospitalId;           // the user's hospital; -1 when the server did not say
    std::u16string UserName;      // login name
    std::u16string RealName;      // the person's name
    std::u16string ExtraText1;    // the workstation's own
    std::u16string ExtraText2;    // the workstation's own
    std::u16string DepartmentName;
    std::u16string ExtraText3;    // the workstation's own
    std::u16string IDNo;          // identity-card number
    std::u16string ExtraText4;    // the workstation's own
};
