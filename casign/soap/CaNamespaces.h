// The namespace table of a validation-service context.
#pragma once

#include <stdsoap2.h>

#include <array>
#include <string>

namespace casign {

// Rows: SOAP 1.1 envelope and encoding first (requests go out in SOAP 1.1, SOAP 1.2 replies are
// read too), the schema prefixes, then "ns1" bound to the service namespace, which is a setting.
// The table must outlive every context it is installed in.
class ServiceNamespaceTable {
public:
    explicit ServiceNamespaceTable(std::string serviceNamespace);
    ServiceNamespaceTable(const ServiceNamespaceTable&) = delete;
    ServiceNamespaceTable& operator=(const ServiceNamespaceTable&) = delete;
    const struct Namespace* Rows() const { return rows_.data(); }

private:
    std::string uri_;
    std::array<struct Namespace, 6> rows_{};
};

}  // namespace casign
