#include "ServiceNamespaces.h"

#include <stdsoap2.h>

namespace teleconsult {

// Requests start in SOAP 1.2 because its envelope namespace stands first; replies in SOAP 1.1 are
// read too, and the runtime writes the next request in the version of the last reply.
const struct Namespace kServiceNamespaceTable[] = {
    {"SOAP-ENV", "http://www.w3.org/2003/05/soap-envelope", "http://schemas.xmlsoap.org/soap/envelope/", nullptr},
    {"SOAP-ENC", "http://www.w3.org/2003/05/soap-encoding", "http://schemas.xmlsoap.org/soap/encoding/", nullptr},
    {"xsi", "http://www.w3.org/2001/XMLSchema-instance", "http://www.w3.org/*/XMLSchema-instance", nullptr},
    {"xsd", "http://www.w3.org/2001/XMLSchema", "http://www.w3.org/*/XMLSchema", nullptr},
    {"ns1", kServiceNamespace, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr}};

const struct Namespace kServiceNamespaceTable11[] = {
    {"SOAP-ENV", "http://schemas.xmlsoap.org/soap/envelope/", "http://www.w3.org/2003/05/soap-envelope", nullptr},
    {"SOAP-ENC", "http://schemas.xmlsoap.org/soap/encoding/", "http://www.w3.org/2003/05/soap-encoding", nullptr},
    {"xsi", "http://www.w3.org/2001/XMLSchema-instance", "http://www.w3.org/*/XMLSchema-instance", nullptr},
    {"xsd", "http://www.w3.org/2001/XMLSchema", "http://www.w3.org/*/XMLSchema", nullptr},
    {"ns1", kServiceNamespace, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr}};

}  // namespace teleconsult
