// The consultation server's directory (consultation hospitals, departments, doctors, auditing
// doctors), a user's permissions, and server messages.
//
// The lists come back as one JSON array per reply, one element per row, and are appended to the
// caller's list only when the whole reply has been read: a reply of the wrong shape (an object
// with members, a row that is neither an object nor null) appends nothing and gives 1.
//
// The two message operations run on the message context without the main lock, so a polling
// thread is served while another operation waits for the server on the main context.
#include "ClientImpl.h"
#include "RecordJson.h"
#include "TextConvert.h"

#include <cmath>
#include <cstdio>

namespace teleconsult {
namespace {

// A JSON number or boolean as a 32-bit signed number, a fraction cut toward zero.
bool IntValue(const Json::Value& value, int32_t& out)
{
    // Booleans are handled before the numeric test, so true becomes 1 and false 0. A false return
    // leaves the output untouched, which lets callers keep a default.
    if (value.isBool()) {
        out = value.asBool() ? 1 : 0;
        return true;
    }
    if (!value.isNumeric())
        return false;
    // The fraction is cut before the range test, so 2147483647.9 passes as 2147483647 while
    // 2147483648 is refused.
    const double whole = std::trunc(value.asDouble());
    // The test is negated so that NaN, which fails both comparisons, is refused too. Converting an
    // out-of-range double to int32_t would be undefined behaviour, hence the check before the
    // cast.
    if (!(whole >= -2147483648.0 && whole <= 2147483647.0))
        return false;
    out = static_cast<int32_t>(whole);
    return true;
}

// Finds a key's value, treating an absent key and an explicit null alike. The pointer refers into
// the row and is valid only while the row lives unchanged.
const Json::Value* DirectoryPresent(const Json::Value& row, const char* key)
{
    // JsonCpp's find may not be called on an array or scalar. A null row also ends here, so each
    // reader built on this lookup leaves its field alone for such a row.
    if (!row.isObject())
        return nullptr;
    const Json::Value* value = row.find(key, key + std::char_traits<char>::length(key));
    return value != nullptr && !value->isNull() ? value : nullptr;
}

// Integer key: absent, null or of another type leaves the field (0 in a fresh row).
void ReadInt(const Json::Value& row, const char* key, int32_t& field)
{
    // The result of IntValue can be ignored because a refused value, such as a string or
    // 3000000000, does not write the field.
    if (const Json::Value* value = DirectoryPresent(row, key))
        IntValue(*value, field);
}

// Text key that may also hold a number or true/false, taken in its JSON text form.
void ReadScalarText(const Json::Value& row, const char* key, std::u16string& field)
{
    // An absent or null key, an array or an object leaves the field as it was. A real without a
    // fraction counts as integral in JsonCpp, so 3.0 gives "3", while 2.5 goes through asString.
    // The unsigned branch serves whole numbers above the signed 64-bit maximum.
    const Json::Value* value = DirectoryPresent(row, key);
    if (value == nullptr)
        return;
    if (value->isString())
        ReadTextMember(row, key, field);
    else if (value->isBool())
        field = value->asBool() ? u"true" : u"false";
    else if (value->isIntegral())
        field = Utf8ToWString(value->isInt64() ? std::to_string(value->asInt64())
                                               : std::to_string(value->asUInt64()));
    else if (value->isNumeric())
        field = Utf8ToWString(value->asString());
}

// The array length is deduced from the field itself, so the size passed to CopyToField cannot
// drift from the declaration. The field is written only when the key yields text.
template <std::size_t N>
void ReadFieldText(const Json::Value& row, const char* key, char16_t (&field)[N])
{
    std::u16string text;
    if (ReadTextMember(row, key, text))
        CopyToField(text, field, N);
}

// NotJson also covers a null or empty reply text. The callers here turn both failures into 1.
enum class Rows { Read, NotJson, WrongShape };

// Parses a list reply. Null, a scalar or an empty object hold no rows; an object with members
// is no list. `rowOk` tells whether one element can be read as a row.
template <typename RowOk>
Rows ParseRows(const char* text, Json::Value& rows, RowOk&& rowOk)
{
    // An empty text is a failure here. A caller for which an empty reply is normal has to test for
    // it first, as GetMessgaes does.
    if (text == nullptr || *text == '\0' || !ParseJsonText(text, rows))
        return Rows::NotJson;
    // An object with members, for example {"Message":"x"}, must not pass as an empty list. A bare
    // {} does pass and yields no rows.
    if (rows.isObject() && rows.size() > 0)
        return Rows::WrongShape;
    // Whatever else is not an array is replaced by an empty one, so callers can use size() and
    // iterate without checking the type again.
    if (!rows.isArray()) {
        rows = Json::Value(Json::arrayValue);
        return Rows::Read;
    }
    // Each row is checked before the caller converts the first one, so a bad last row rejects the
    // whole reply.
    for (const Json::Value& row : rows) {
        if (!rowOk(row))
            return Rows::WrongShape;
    }
    return Rows::Read;
}

// Null rows are let through on purpose. They become rows with default fields, which keeps the
// number of results equal to the number of elements.
bool ObjectOrNull(const Json::Value& row) { return row.isObject() || row.isNull(); }

// Reads a list reply into new rows and appends them to `list`; 0, or 1 for a reply that is not a
// list of such rows.
template <typename Row, typename Fill>
int AppendRows(const char* text, std::vector<Row>& list, Fill&& fill)
{
    // For [null, {"HospitalId":7}] two rows are appended, the first with nothing read into it. For
    // [{"HospitalId":7}, 5] the result is 1 and the list keeps its old content.
    Json::Value rows;
    if (ParseRows(text, rows, ObjectOrNull) != Rows::Read)
        return 1;
    // Rows are built in a separate vector, so an exception while filling one leaves the caller's
    // list as it was.
    std::vector<Row> added;
    added.reserve(rows.size());
    for (const Json::Value& element : rows)
        added.push_back(fill(element));
    list.insert(list.end(), added.begin(), added.end());
    return 0;
}

// A list of integers for a request; the request refers to `values`.
void FillIntArray(EcgSoap::ns1__ArrayOfInt& array, std::vector<int>& values)
{
    // Only a pointer is stored. The vector must outlive the exchange and must not be resized after
    // this call. An empty vector gives size 0 and a null pointer.
    array.__sizeint = static_cast<int>(values.size());
    array.int_ = values.empty() ? nullptr : values.data();
}

// Writes to standard error, with a line break on both sides of the text.
void DebugLine(const char* text)
{
    std::fprintf(stderr, "\n%s\n", text);
}

}  // namespace

// The pattern of the list operations: the request and response live outside both lambdas, the
// first lambda makes the call, and the second converts the reply text. The argument true sends the
// session token, which only a login omits.
int CEcgTeleconsult::GetConsultationHospitals(int hospitalId,
                                              std::vector<HospitalInfo>& hospitals)
{
    return Guarded(kInternalFailure, [&] {
        EcgSoap::_ns1__GetConsultationHospitals request;
        request.hospitalId = hospitalId;
        EcgSoap::_ns1__GetConsultationHospitalsResponse response;
        return d->MainExchange(
            true,
            [&](Proxy& proxy) { return proxy.GetConsultationHospitals(&request, response); },
            [&] {
                return AppendRows(response.GetConsultationHospitalsResult, hospitals,
                                  [](const Json::Value& row) {
                                      // Value-initialised, so a key missing from the reply leaves
                                      // zeros rather than indeterminate memory.
                                      HospitalInfo hospital{};
                                      ReadFieldText(row, "HospitalName", hospital.HospitalName);
                                      ReadInt(row, "HospitalId", hospital.HospitalId);
                                      return hospital;
                                  });
            });
    });
}

// Works like GetConsultationHospitals, but DepartmentName is read as a scalar, so a name sent as
// the number 12 arrives as "12" instead of being lost.
int CEcgTeleconsult::GetDepartmentList(int hospitalId, std::vector<tagDepartmentInfo>& departments)
{
    return Guarded(kInternalFailure, [&] {
        EcgSoap::_ns1__GetDepartments request;
        request.hospitalId = hospitalId;
        EcgSoap::_ns1__GetDepartmentsResponse response;
        return d->MainExchange(
            true, [&](Proxy& proxy) { return proxy.GetDepartments(&request, response); },
            [&] {
                return AppendRows(response.GetDepartmentsResult, departments,
                                  [](const Json::Value& row) {
                                      tagDepartmentInfo department;
                                      ReadInt(row, "DepartmentId", department.DepartmentId);
                                      ReadInt(row, "HospitalId", department.HospitalId);
                                      ReadScalarText(row, "DepartmentName",
                                                     department.DepartmentName);
                                      return department;
                                  });
            });
    });
}

// The rows are objects of which only RealName is kept. A doctor without that key still adds an
// empty string, so the list length matches the reply.
int CEcgTeleconsult::GetDoctorList(int hospitalId, std::vector<std::u16string>& doctors)
{
    return Guarded(kInternalFailure, [&] {
        EcgSoap::_ns1__GetDoctors request;
        request.hospitalId = hospitalId;
        EcgSoap::_ns1__GetDoctorsResponse response;
        return d->MainExchange(
            true, [&](Proxy& proxy) { return proxy.GetDoctors(&request, response); },
            [&] {
                return AppendRows(response.GetDoctorsResult, doctors, [](const Json::Value& row) {
                    std::u16string name;
                    ReadScalarText(row, "RealName", name);
                    return name;
                });
            });
    });
}

// Fills only the three ids and the two names. The other fields of each appended record keep their
// initial values.
int CEcgTeleconsult::GetAuditDoctors(int hospitalId, std::vector<tagUserInfo>& doctors)
{
    return Guarded(kInternalFailure, [&] {
        EcgSoap::_ns1__GetAuditDoctors request;
        request.hospitalId = hospitalId;
        EcgSoap::_ns1__GetAuditDoctorsResponse response;
        return d->MainExchange(
            true, [&](Proxy& proxy) { return proxy.GetAuditDoctors(&request, response); },
            [&] {
                return AppendRows(response.GetAuditDoctorsResult, doctors,
                                  [](const Json::Value& row) {
                                      tagUserInfo doctor{};
                                      ReadInt(row, "UserId", doctor.UserId);
                                      ReadInt(row, "HospitalId", doctor.HospitalId);
                                      ReadInt(row, "DepartmentId", doctor.DepartmentId);
                                      ReadTextMember(row, "UserName", doctor.UserName);
                                      ReadTextMember(row, "RealName", doctor.RealName);
                                      return doctor;
                                  });
            });
    });
}

// The elements are plain numbers rather than objects, so this does not go through AppendRows and
// supplies its own row test. A reply of [3, null, true, 2.9] appends 3, 0, 1 and 2, while [3, "4"]
// appends nothing and gives 1.
int CEcgTeleconsult::GetPermissionsList(int userId, std::vector<int>& permissions)
{
    return Guarded(kInternalFailure, [&] {
        EcgSoap::_ns1__GetPermissions request;
        request.userId = userId;
        EcgSoap::_ns1__GetPermissionsResponse response;
        return d->MainExchange(
            true, [&](Proxy& proxy) { return proxy.GetPermissions(&request, response); },
            [&] {
                Json::Value rows;
                // Receives the value during the row test and is never read. The conversion that
                // counts happens in the loop below.
                int32_t scratch;
                if (ParseRows(response.GetPermissionsResult, rows,
                              [&](const Json::Value& row) {
                                  return row.isNull() || IntValue(row, scratch);
                              })
                    != Rows::Read)
                    return 1;
                std::vector<int> added;
                added.reserve(rows.size());
                for (const Json::Value& row : rows) {
                    // Null elements stay 0. IntValue cannot fail here, since ParseRows has already
                    // accepted each element with the same function.
                    int32_t id = 0;
                    if (!row.isNull())
                        IntValue(row, id);
                    added.push_back(id);
                }
                permissions.insert(permissions.end(), added.begin(), added.end());
                return 0;
            });
    });
}

// A refusal by the server and a failed exchange both give false, so callers cannot tell them
// apart.
bool CEcgTeleconsult::HasPermission(int userId, int permissionId)
{
    return Guarded(false, [&] {
        EcgSoap::_ns1__HasPermission request;
        request.userId = userId;
        request.permissionId = permissionId;
        EcgSoap::_ns1__HasPermissionResponse response;
        // The reply lambda maps a denied permission to 1, leaving 0 to mean that the exchange
        // succeeded and the permission is granted.
        const int code = d->MainExchange(
            true, [&](Proxy& proxy) { return proxy.HasPermission(&request, response); },
            [&] { return response.HasPermissionResult ? 0 : 1; });
        return code == 0;
    });
}

int CEcgTeleconsult::GetMessgaes(int userId, const std::vector<int>& types, int top,
                                 std::vector<WebMessage>& messages)
{
    return Guarded(kInternalFailure, [&] {
        // The request's array takes a non-const pointer, so the const argument is copied. The copy
        // and the array are declared outside the lambdas because the request points at them during
        // the exchange.
        std::vector<int> typeCopy = types;
        EcgSoap::ns1__ArrayOfInt array;
        FillIntArray(array, typeCopy);
        EcgSoap::_ns1__GetMessages request;
        request.userId = userId;
        request.messageTypes = &array;
        request.top = top;
        EcgSoap::_ns1__GetMessagesResponse response;
        return d->MessageExchange(
            [&](Proxy& proxy) { return proxy.GetMessages(&request, response); },
            [&] {
                const char* text = response.GetMessagesResult;
                // No text means no messages, which is a success. Without this test ParseRows would
                // report NotJson and the poll would give 1.
                if (text == nullptr || *text == '\0') {
                    DebugLine("ECG:未收到消息");
                    return 0;
                }
                Json::Value rows;
                if (ParseRows(text, rows, ObjectOrNull) != Rows::Read) {
                    DebugLine("ECG:解析web message失败");
                    return 1;
                }
                // Same all-or-nothing append as AppendRows, written out here so that a reply that
                // cannot be read also leaves a diagnostic line.
                std::vector<WebMessage> added;
                added.reserve(rows.size());
                for (const Json::Value& row : rows) {
                    WebMessage message{};
                    // Body, ApplicationId and CreatedAt are fixed-size character arrays, hence the
                    // reader that copies with the field's length.
                    ReadFieldText(row, "Body", message.Body);
                    ReadFieldText(row, "ApplicationId", message.ApplicationId);
                    ReadFieldText(row, "CreatedAt", message.CreatedAt);
                    ReadInt(row, "MessageId", message.MessageId);
                    ReadInt(row, "MsgType", message.MsgType);
                    ReadInt(row, "PublisherId", message.PublisherId);
                    added.push_back(message);
                }
                messages.insert(messages.end(), added.begin(), added.end());
                return 0;
            });
    });
}

// Sends all ids in one request, so a single true or false from the server answers for the whole
// list; false gives 1. An empty list is still sent, as an array of size 0.
int CEcgTeleconsult::SetMessageRead(int userId, const std::vector<int>& messageIds)
{
    return Guarded(kInternalFailure, [&] {
        std::vector<int> idCopy = messageIds;
        EcgSoap::ns1__ArrayOfInt array;
        FillIntArray(array, idCopy);
        EcgSoap::_ns1__ViewMessage request;
        request.userId = userId;
        request.messageIds = &array;
        EcgSoap::_ns1__ViewMessageResponse response;
        return d->MessageExchange(
            [&](Proxy& proxy) { return proxy.ViewMessage(&request, response); },
            [&] { return response.ViewMessageResult ? 0 : 1; });
    });
}

}  // namespace teleconsult
