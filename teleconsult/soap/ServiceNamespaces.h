// Constants of the consultation service binding.
#pragma once

struct Namespace;

namespace teleconsult {

// The service namespace: qualifies every element of the service; followed by the operation name it
// is the SOAPAction. Must equal the namespace written in EcgTeleconsultService.gsoap.h.
inline constexpr const char* kServiceNamespace = "http://tempuri.org/";

// The endpoint used until SetWebServiceURL is called.
inline constexpr const char* kDefaultEndpoint = "http://localhost:81/EcgTeleconsult.asmx";

// Namespace table of both client contexts and of the test service: requests go out in SOAP 1.2.
extern const struct Namespace kServiceNamespaceTable[];
// The same table with the SOAP 1.1 envelope first: installed after a server answered in SOAP 1.1,
// so that the next request on that context goes out in SOAP 1.1.
extern const struct Namespace kServiceNamespaceTable11[];

}  // namespace teleconsult
