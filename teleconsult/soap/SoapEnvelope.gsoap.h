// Envelope parts shared by every SOAP binding of a library: the header record and the fault
// records. The runtime reads and writes them outside any binding's C++ namespace, so they are
// generated once, with the prefix "env", into the global namespace.
//
// The header carries the consultation service's login token. It is marked mustUnderstand:
// written as "true" in SOAP 1.2 and "1" in SOAP 1.1.

//gsoap ns1 schema namespace: http://tempuri.org/
//gsoap ns1 schema elementForm: qualified

class ns1__SecurityToken
{ public:
    char *TokenId 0;
    struct soap *soap;
};

struct SOAP_ENV__Header
{
    mustUnderstand ns1__SecurityToken *ns1__SecurityToken_;
};
