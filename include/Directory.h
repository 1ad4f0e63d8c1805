// Directory and message rows of the consultation service: consultation hospitals, departments
// and server messages. HospitalInfo and WebMessage are fixed-size plain values; a new row is all
// zero (integers 0, texts empty).
#pragma once

#include <cstdint>
#include <string>

struct HospitalInfo {
    int32_t HospitalId;
    char16_t HospitalName[512];   // at most 511 units and a terminator
};
static_assert(sizeof(HospitalInfo) == 4 + 1024);

struct tagDepartmentInfo {
    int32_t DepartmentId = 0;
    int32_t HospitalId = 0;
    std::u16string DepartmentName;
};

struct WebMessage {
    int32_t MessageId;            // SetMessageRead takes such ids
    int32_t PublisherId;
    int32_t MsgType;              // as the server numbers it
    char16_t Body[512];
    char16_t ApplicationId[64];   // the examination the message concerns
    char16_t CreatedAt[64];       // the server's text, not parsed
};
static_assert(sizeof(WebMessage) == 12 + 2 * (512 + 64 + 64));
