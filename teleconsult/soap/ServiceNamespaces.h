// Constants of the consultation service binding.
#pragma once

struct Namespace;

namespace teleconsult {

// The service namespace: qualifies every element of the service; followed by the operation name it
// is the SOAPAction. Must equal the namespace written in EcgTeleconsultService.gsoap.h.
inline constexpr const char* kServiceNamespace = "http://tempuri.org/";

// The endpoint used until SetWebServiceURL is called.
inline constexpr const char* kDefaultEndpoint = "http://localhost:81/EcgTeleconsult.asmx";

// Namespace table of both client contexts and of the test service.
extern const struct Namespace kServiceNamespaceTable[];

}  // namespace teleconsult
