/*
 * Builds the gSOAP prefix table, whose service row borrows its URI from the string held beside it.
 */
#include "CaNamespaces.h"

namespace casign {

ServiceNamespaceTable::ServiceNamespaceTable(std::string serviceNamespace) : uri_(std::move(serviceNamespace))
{
    rows_[0] = {"SOAP-ENV", "http://schemas.xmlsoap.org/soap/envelope/", "http://www.w3.org/2003/05/soap-envelope", nullptr};
    rows_[1] = {"SOAP-ENC", "http://schemas.xmlsoap.org/soap/encoding/", "http://www.w3.org/2003/05/soap-encoding", nullptr};
    // gSOAP also accepts the third column on input; the * matches any year.
    rows_[2] = {"xsi", "http://www.w3.org/2001/XMLSchema-instance", "http://www.w3.org/*/XMLSchema-instance", nullptr};
    rows_[3] = {"xsd", "http://www.w3.org/2001/XMLSchema", "http://www.w3.org/*/XMLSchema", nullptr};
    // Points into uri_, so changing uri_ later could leave this dangling.
    rows_[4] = {"ns1", uri_.c_str(), nullptr, nullptr};
    // The null prefix ends gSOAP's table scan, so this row stays last.
    rows_[5] = {nullptr, nullptr, nullptr, nullptr};
}

}  // namespace casign
