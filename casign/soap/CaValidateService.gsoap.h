// Interface header of the certificate authority's validation service, the input of soapcpp2.
//
// The service is document/literal in SOAP 1.1: one request and one response element per operation
// in the service namespace, children unqualified, every text optional (minOccurs 0). The integer
// "type" is always written; a missing one reads as 0 (strict reading requires it). The 54
// operations stand in the order of the service description, each with an empty SOAPAction. The
// names are the service's own, spelling and case included ("useage", "edcryptedString",
// "cleintIP", "certBase64" beside "certbase64").
//
// The service namespace is a setting: the namespace below is a placeholder that
// the client replaces in every context it makes (CaNamespaces.h), and the location is
// empty, so a proxy that is given no endpoint connects nowhere.

//gsoap ns1 service name: SZCASafeServiceServiceSoapBinding
//gsoap ns1 service namespace: urn:casign-service-namespace-setting
//gsoap ns1 service location:
//gsoap ns1 schema namespace: urn:casign-service-namespace-setting
//gsoap ns1 schema elementForm: unqualified
//gsoap ns1 schema attributeForm: unqualified
//gsoap ns1 service style: document
//gsoap ns1 service encoding: literal

// The login record of "szcaAppLoginRequest".
class ns1__appLoginRequest
{ public:
    char *browser 0;
    char *cleintIP 0;
    char *clientOS 0;
    char *entName 0;
    char *loginSys 0;
    char *loginType 0;
    char *userId 0;
    struct soap *soap;
};

// szcaGetPkcs7SignatureDataReturnForSM2
class ns1__szcaGetPkcs7SignatureDataReturnForSM2
{ public:
    char *signdata 0;
    struct soap *soap;
};
class ns1__szcaGetPkcs7SignatureDataReturnForSM2Response
{ public:
    char *return_ 0;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: szcaGetPkcs7SignatureDataReturnForSM2 SOAP
//gsoap ns1 service method-style: szcaGetPkcs7SignatureDataReturnForSM2 document
//gsoap ns1 service method-encoding: szcaGetPkcs7SignatureDataReturnForSM2 literal
//gsoap ns1 service method-action: szcaGetPkcs7SignatureDataReturnForSM2 ""
int __ns1__szcaGetPkcs7SignatureDataReturnForSM2(ns1__szcaGetPkcs7SignatureDataReturnForSM2 *ns1__szcaGetPkcs7SignatureDataReturnForSM2_, ns1__szcaGetPkcs7SignatureDataReturnForSM2Response &ns1__szcaGetPkcs7SignatureDataReturnForSM2Response_);

// szcaGetPkcs7SignatureDataReturn
class ns1__szcaGetPkcs7SignatureDataReturn
{ public:
    char *signdata 0;
    struct soap *soap;
};
class ns1__szcaGetPkcs7SignatureDataReturnResponse
{ public:
    char *return_ 0;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: szcaGetPkcs7SignatureDataReturn SOAP
//gsoap ns1 service method-style: szcaGetPkcs7SignatureDataReturn document
//gsoap ns1 service method-encoding: szcaGetPkcs7SignatureDataReturn literal
//gsoap ns1 service method-action: szcaGetPkcs7SignatureDataReturn ""
int __ns1__szcaGetPkcs7SignatureDataReturn(ns1__szcaGetPkcs7SignatureDataReturn *ns1__szcaGetPkcs7SignatureDataReturn_, ns1__szcaGetPkcs7SignatureDataReturnResponse &ns1__szcaGetPkcs7SignatureDataReturnResponse_);

// szcaWSSignatureValidateFileForSM2
class ns1__szcaWSSignatureValidateFileForSM2
{ public:
    char *datafilepath 0;
    char *criptfilepath 0;
    char *certbase64 0;
    struct soap *soap;
};
class ns1__szcaWSSignatureValidateFileForSM2Response
{ public:
    char *return_ 0;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: szcaWSSignatureValidateFileForSM2 SOAP
//gsoap ns1 service method-style: szcaWSSignatureValidateFileForSM2 document
//gsoap ns1 service method-encoding: szcaWSSignatureValidateFileForSM2 literal
//gsoap ns1 service method-action: szcaWSSignatureValidateFileForSM2 ""
int __ns1__szcaWSSignatureValidateFileForSM2(ns1__szcaWSSignatureValidateFileForSM2 *ns1__szcaWSSignatureValidateFileForSM2_, ns1__szcaWSSignatureValidateFileForSM2Response &ns1__szcaWSSignatureValidateFileForSM2Response_);

// rsaDeviceSignFileP7
class ns1__rsaDeviceSignFileP7
{ public:
    char *arg0 0;
    char *arg1 0;
    struct soap *soap;
};
class ns1__rsaDeviceSignFileP7Response
{ public:
    char *return_ 0;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: rsaDeviceSignFileP7 SOAP
//gsoap ns1 service method-style: rsaDeviceSignFileP7 document
//gsoap ns1 service method-encoding: rsaDeviceSignFileP7 literal
//gsoap ns1 service method-action: rsaDeviceSignFileP7 ""
int __ns1__rsaDeviceSignFileP7(ns1__rsaDeviceSignFileP7 *ns1__rsaDeviceSignFileP7_, ns1__rsaDeviceSignFileP7Response &ns1__rsaDeviceSignFileP7Response_);

// certValidateFromP7s
class ns1__certValidateFromP7s
{ public:
    char *p7s 0;
    struct soap *soap;
};
class ns1__certValidateFromP7sResponse
{ public:
    char *return_ 0;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: certValidateFromP7s SOAP
//gsoap ns1 service method-style: certValidateFromP7s document
//gsoap ns1 service method-encoding: certValidateFromP7s literal
//gsoap ns1 service method-action: certValidateFromP7s ""
int __ns1__certValidateFromP7s(ns1__certValidateFromP7s *ns1__certValidateFromP7s_, ns1__certValidateFromP7sResponse &ns1__certValidateFromP7sResponse_);

// rsaDeviceSignP7
class ns1__rsaDeviceSignP7
{ public:
    char *data 0;
    struct soap *soap;
};
class ns1__rsaDeviceSignP7Response
{ public:
    char *return_ 0;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: rsaDeviceSignP7 SOAP
//gsoap ns1 service method-style: rsaDeviceSignP7 document
//gsoap ns1 service method-encoding: rsaDeviceSignP7 literal
//gsoap ns1 service method-action: rsaDeviceSignP7 ""
int __ns1__rsaDeviceSignP7(ns1__rsaDeviceSignP7 *ns1__rsaDeviceSignP7_, ns1__rsaDeviceSignP7Response &ns1__rsaDeviceSignP7Response_);

// szcaWSSignatureValidateStringForSM2
class ns1__szcaWSSignatureValidateStringForSM2
{ public:
    char *certBase64 0;
    char *signData 0;
    char *data 0;
    struct soap *soap;
};
class ns1__szcaWSSignatureValidateStringForSM2Response
{ public:
    char *return_ 0;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: szcaWSSignatureValidateStringForSM2 SOAP
//gsoap ns1 service method-style: szcaWSSignatureValidateStringForSM2 document
//gsoap ns1 service method-encoding: szcaWSSignatureValidateStringForSM2 literal
//gsoap ns1 service method-action: szcaWSSignatureValidateStringForSM2 ""
int __ns1__szcaWSSignatureValidateStringForSM2(ns1__szcaWSSignatureValidateStringForSM2 *ns1__szcaWSSignatureValidateStringForSM2_, ns1__szcaWSSignatureValidateStringForSM2Response &ns1__szcaWSSignatureValidateStringForSM2Response_);

// szcaWSSignatureStringForSM2
class ns1__szcaWSSignatureStringForSM2
{ public:
    char *data 0;
    struct soap *soap;
};
class ns1__szcaWSSignatureStringForSM2Response
{ public:
    char *return_ 0;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: szcaWSSignatureStringForSM2 SOAP
//gsoap ns1 service method-style: szcaWSSignatureStringForSM2 document
//gsoap ns1 service method-encoding: szcaWSSignatureStringForSM2 literal
//gsoap ns1 service method-action: szcaWSSignatureStringForSM2 ""
int __ns1__szcaWSSignatureStringForSM2(ns1__szcaWSSignatureStringForSM2 *ns1__szcaWSSignatureStringForSM2_, ns1__szcaWSSignatureStringForSM2Response &ns1__szcaWSSignatureStringForSM2Response_);

// szcaGetCertInfo
class ns1__szcaGetCertInfo
{ public:
    char *base64EncodeCert 0;
    int type 1;
    struct soap *soap;
};
class ns1__szcaGetCertInfoResponse
{ public:
    char *return_ 0;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: szcaGetCertInfo SOAP
//gsoap ns1 service method-style: szcaGetCertInfo document
//gsoap ns1 service method-encoding: szcaGetCertInfo literal
//gsoap ns1 service method-action: szcaGetCertInfo ""
int __ns1__szcaGetCertInfo(ns1__szcaGetCertInfo *ns1__szcaGetCertInfo_, ns1__szcaGetCertInfoResponse &ns1__szcaGetCertInfoResponse_);

// szcaWSGetPKCS7SignatureStringForSM2
class ns1__szcaWSGetPKCS7SignatureStringForSM2
{ public:
    char *data 0;
    struct soap *soap;
};
class ns1__szcaWSGetPKCS7SignatureStringForSM2Response
{ public:
    char *return_ 0;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: szcaWSGetPKCS7SignatureStringForSM2 SOAP
//gsoap ns1 service method-style: szcaWSGetPKCS7SignatureStringForSM2 document
//gsoap ns1 service method-encoding: szcaWSGetPKCS7SignatureStringForSM2 literal
//gsoap ns1 service method-action: szcaWSGetPKCS7SignatureStringForSM2 ""
int __ns1__szcaWSGetPKCS7SignatureStringForSM2(ns1__szcaWSGetPKCS7SignatureStringForSM2 *ns1__szcaWSGetPKCS7SignatureStringForSM2_, ns1__szcaWSGetPKCS7SignatureStringForSM2Response &ns1__szcaWSGetPKCS7SignatureStringForSM2Response_);

// szcaWSDecryptString
class ns1__szcaWSDecryptString
{ public:
    char *edcryptedString 0;
    struct soap *soap;
};
class ns1__szcaWSDecryptStringResponse
{ public:
    char *return_ 0;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: szcaWSDecryptString SOAP
//gsoap ns1 service method-style: szcaWSDecryptString document
//gsoap ns1 service method-encoding: szcaWSDecryptString literal
//gsoap ns1 service method-action: szcaWSDecryptString ""
int __ns1__szcaWSDecryptString(ns1__szcaWSDecryptString *ns1__szcaWSDecryptString_, ns1__szcaWSDecryptStringResponse &ns1__szcaWSDecryptStringResponse_);

// getExtValFromP1
class ns1__getExtValFromP1
{ public:
    char *certBase64 0;
    char *oid 0;
    struct soap *soap;
};
class ns1__getExtValFromP1Response
{ public:
    char *return_ 0;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: getExtValFromP1 SOAP
//gsoap ns1 service method-style: getExtValFromP1 document
//gsoap ns1 service method-encoding: getExtValFromP1 literal
//gsoap ns1 service method-action: getExtValFromP1 ""
int __ns1__getExtValFromP1(ns1__getExtValFromP1 *ns1__getExtValFromP1_, ns1__getExtValFromP1Response &ns1__getExtValFromP1Response_);

// szcaWSSymDecodeString
class ns1__szcaWSSymDecodeString
{ public:
    char *data 0;
    char *key 0;
    struct soap *soap;
};
class ns1__szcaWSSymDecodeStringResponse
{ public:
    char *return_ 0;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: szcaWSSymDecodeString SOAP
//gsoap ns1 service method-style: szcaWSSymDecodeString document
//gsoap ns1 service method-encoding: szcaWSSymDecodeString literal
//gsoap ns1 service method-action: szcaWSSymDecodeString ""
int __ns1__szcaWSSymDecodeString(ns1__szcaWSSymDecodeString *ns1__szcaWSSymDecodeString_, ns1__szcaWSSymDecodeStringResponse &ns1__szcaWSSymDecodeStringResponse_);

// rsaDeviceSignP1
class ns1__rsaDeviceSignP1
{ public:
    char *data 0;
    struct soap *soap;
};
class ns1__rsaDeviceSignP1Response
{ public:
    char *return_ 0;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: rsaDeviceSignP1 SOAP
//gsoap ns1 service method-style: rsaDeviceSignP1 document
//gsoap ns1 service method-encoding: rsaDeviceSignP1 literal
//gsoap ns1 service method-action: rsaDeviceSignP1 ""
int __ns1__rsaDeviceSignP1(ns1__rsaDeviceSignP1 *ns1__rsaDeviceSignP1_, ns1__rsaDeviceSignP1Response &ns1__rsaDeviceSignP1Response_);

// szcaWSSignatureString
class ns1__szcaWSSignatureString
{ public:
    char *data 0;
    struct soap *soap;
};
class ns1__szcaWSSignatureStringResponse
{ public:
    char *return_ 0;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: szcaWSSignatureString SOAP
//gsoap ns1 service method-style: szcaWSSignatureString document
//gsoap ns1 service method-encoding: szcaWSSignatureString literal
//gsoap ns1 service method-action: szcaWSSignatureString ""
int __ns1__szcaWSSignatureString(ns1__szcaWSSignatureString *ns1__szcaWSSignatureString_, ns1__szcaWSSignatureStringResponse &ns1__szcaWSSignatureStringResponse_);

// szcaGetEXCertInfo
class ns1__szcaGetEXCertInfo
{ public:
    char *base64EncodeCert 0;
    char *OID 0;
    struct soap *soap;
};
class ns1__szcaGetEXCertInfoResponse
{ public:
    char *return_ 0;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: szcaGetEXCertInfo SOAP
//gsoap ns1 service method-style: szcaGetEXCertInfo document
//gsoap ns1 service method-encoding: szcaGetEXCertInfo literal
//gsoap ns1 service method-action: szcaGetEXCertInfo ""
int __ns1__szcaGetEXCertInfo(ns1__szcaGetEXCertInfo *ns1__szcaGetEXCertInfo_, ns1__szcaGetEXCertInfoResponse &ns1__szcaGetEXCertInfoResponse_);

// szcaEnvelopForSM2
class ns1__szcaEnvelopForSM2
{ public:
    char *data 0;
    struct soap *soap;
};
class ns1__szcaEnvelopForSM2Response
{ public:
    char *return_ 0;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: szcaEnvelopForSM2 SOAP
//gsoap ns1 service method-style: szcaEnvelopForSM2 document
//gsoap ns1 service method-encoding: szcaEnvelopForSM2 literal
//gsoap ns1 service method-action: szcaEnvelopForSM2 ""
int __ns1__szcaEnvelopForSM2(ns1__szcaEnvelopForSM2 *ns1__szcaEnvelopForSM2_, ns1__szcaEnvelopForSM2Response &ns1__szcaEnvelopForSM2Response_);

// rsaDeviceSignFileP1
class ns1__rsaDeviceSignFileP1
{ public:
    char *arg0 0;
    char *arg1 0;
    struct soap *soap;
};
class ns1__rsaDeviceSignFileP1Response
{ public:
    char *return_ 0;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: rsaDeviceSignFileP1 SOAP
//gsoap ns1 service method-style: rsaDeviceSignFileP1 document
//gsoap ns1 service method-encoding: rsaDeviceSignFileP1 literal
//gsoap ns1 service method-action: rsaDeviceSignFileP1 ""
int __ns1__rsaDeviceSignFileP1(ns1__rsaDeviceSignFileP1 *ns1__rsaDeviceSignFileP1_, ns1__rsaDeviceSignFileP1Response &ns1__rsaDeviceSignFileP1Response_);

// szcaGetCertInfoForSM2
class ns1__szcaGetCertInfoForSM2
{ public:
    char *base64EncodeCert 0;
    int type 1;
    struct soap *soap;
};
class ns1__szcaGetCertInfoForSM2Response
{ public:
    char *return_ 0;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: szcaGetCertInfoForSM2 SOAP
//gsoap ns1 service method-style: szcaGetCertInfoForSM2 document
//gsoap ns1 service method-encoding: szcaGetCertInfoForSM2 literal
//gsoap ns1 service method-action: szcaGetCertInfoForSM2 ""
int __ns1__szcaGetCertInfoForSM2(ns1__szcaGetCertInfoForSM2 *ns1__szcaGetCertInfoForSM2_, ns1__szcaGetCertInfoForSM2Response &ns1__szcaGetCertInfoForSM2Response_);

// szcaWSCertificateValidateString
class ns1__szcaWSCertificateValidateString
{ public:
    char *certBase64 0;
    struct soap *soap;
};
class ns1__szcaWSCertificateValidateStringResponse
{ public:
    char *return_ 0;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: szcaWSCertificateValidateString SOAP
//gsoap ns1 service method-style: szcaWSCertificateValidateString document
//gsoap ns1 service method-encoding: szcaWSCertificateValidateString literal
//gsoap ns1 service method-action: szcaWSCertificateValidateString ""
int __ns1__szcaWSCertificateValidateString(ns1__szcaWSCertificateValidateString *ns1__szcaWSCertificateValidateString_, ns1__szcaWSCertificateValidateStringResponse &ns1__szcaWSCertificateValidateStringResponse_);

// szcaWSSignatureValidatePkcs7FileForSM2
class ns1__szcaWSSignatureValidatePkcs7FileForSM2
{ public:
    char *filepath 0;
    char *outpath 0;
    char *certbase64 0;
    struct soap *soap;
};
class ns1__szcaWSSignatureValidatePkcs7FileForSM2Response
{ public:
    char *return_ 0;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: szcaWSSignatureValidatePkcs7FileForSM2 SOAP
//gsoap ns1 service method-style: szcaWSSignatureValidatePkcs7FileForSM2 document
//gsoap ns1 service method-encoding: szcaWSSignatureValidatePkcs7FileForSM2 literal
//gsoap ns1 service method-action: szcaWSSignatureValidatePkcs7FileForSM2 ""
int __ns1__szcaWSSignatureValidatePkcs7FileForSM2(ns1__szcaWSSignatureValidatePkcs7FileForSM2 *ns1__szcaWSSignatureValidatePkcs7FileForSM2_, ns1__szcaWSSignatureValidatePkcs7FileForSM2Response &ns1__szcaWSSignatureValidatePkcs7FileForSM2Response_);

// rsaDeviceVerifyFilep7
class ns1__rsaDeviceVerifyFilep7
{ public:
    char *arg0 0;
    char *arg1 0;
    char *arg2 0;
    struct soap *soap;
};
class ns1__rsaDeviceVerifyFilep7Response
{ public:
    char *return_ 0;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: rsaDeviceVerifyFilep7 SOAP
//gsoap ns1 service method-style: rsaDeviceVerifyFilep7 document
//gsoap ns1 service method-encoding: rsaDeviceVerifyFilep7 literal
//gsoap ns1 service method-action: rsaDeviceVerifyFilep7 ""
int __ns1__rsaDeviceVerifyFilep7(ns1__rsaDeviceVerifyFilep7 *ns1__rsaDeviceVerifyFilep7_, ns1__rsaDeviceVerifyFilep7Response &ns1__rsaDeviceVerifyFilep7Response_);

// szcaWSEnCryptString
class ns1__szcaWSEnCryptString
{ public:
    char *data 0;
    struct soap *soap;
};
class ns1__szcaWSEnCryptStringResponse
{ public:
    char *return_ 0;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: szcaWSEnCryptString SOAP
//gsoap ns1 service method-style: szcaWSEnCryptString document
//gsoap ns1 service method-encoding: szcaWSEnCryptString literal
//gsoap ns1 service method-action: szcaWSEnCryptString ""
int __ns1__szcaWSEnCryptString(ns1__szcaWSEnCryptString *ns1__szcaWSEnCryptString_, ns1__szcaWSEnCryptStringResponse &ns1__szcaWSEnCryptStringResponse_);

// szcaGetServerCertInfo
class ns1__szcaGetServerCertInfo
{ public:
    char *useage 0;
    struct soap *soap;
};
class ns1__szcaGetServerCertInfoResponse
{ public:
    char *return_ 0;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: szcaGetServerCertInfo SOAP
//gsoap ns1 service method-style: szcaGetServerCertInfo document
//gsoap ns1 service method-encoding: szcaGetServerCertInfo literal
//gsoap ns1 service method-action: szcaGetServerCertInfo ""
int __ns1__szcaGetServerCertInfo(ns1__szcaGetServerCertInfo *ns1__szcaGetServerCertInfo_, ns1__szcaGetServerCertInfoResponse &ns1__szcaGetServerCertInfoResponse_);

// szcaWSValidateTSADateString
class ns1__szcaWSValidateTSADateString
{ public:
    char *data 0;
    struct soap *soap;
};
class ns1__szcaWSValidateTSADateStringResponse
{ public:
    char *return_ 0;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: szcaWSValidateTSADateString SOAP
//gsoap ns1 service method-style: szcaWSValidateTSADateString document
//gsoap ns1 service method-encoding: szcaWSValidateTSADateString literal
//gsoap ns1 service method-action: szcaWSValidateTSADateString ""
int __ns1__szcaWSValidateTSADateString(ns1__szcaWSValidateTSADateString *ns1__szcaWSValidateTSADateString_, ns1__szcaWSValidateTSADateStringResponse &ns1__szcaWSValidateTSADateStringResponse_);

// rsaDeviceEnvelop
class ns1__rsaDeviceEnvelop
{ public:
    char *arg0 0;
    struct soap *soap;
};
class ns1__rsaDeviceEnvelopResponse
{ public:
    char *return_ 0;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: rsaDeviceEnvelop SOAP
//gsoap ns1 service method-style: rsaDeviceEnvelop document
//gsoap ns1 service method-encoding: rsaDeviceEnvelop literal
//gsoap ns1 service method-action: rsaDeviceEnvelop ""
int __ns1__rsaDeviceEnvelop(ns1__rsaDeviceEnvelop *ns1__rsaDeviceEnvelop_, ns1__rsaDeviceEnvelopResponse &ns1__rsaDeviceEnvelopResponse_);

// szcaGetRootCertInfoForSM2
class ns1__szcaGetRootCertInfoForSM2
{ public:
    struct soap *soap;
};
class ns1__szcaGetRootCertInfoForSM2Response
{ public:
    char *return_ 0;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: szcaGetRootCertInfoForSM2 SOAP
//gsoap ns1 service method-style: szcaGetRootCertInfoForSM2 document
//gsoap ns1 service method-encoding: szcaGetRootCertInfoForSM2 literal
//gsoap ns1 service method-action: szcaGetRootCertInfoForSM2 ""
int __ns1__szcaGetRootCertInfoForSM2(ns1__szcaGetRootCertInfoForSM2 *ns1__szcaGetRootCertInfoForSM2_, ns1__szcaGetRootCertInfoForSM2Response &ns1__szcaGetRootCertInfoForSM2Response_);

// szcaCheckAppLogin
class ns1__szcaCheckAppLogin
{ public:
    char *loginId 0;
    struct soap *soap;
};
class ns1__szcaCheckAppLoginResponse
{ public:
    char *return_ 0;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: szcaCheckAppLogin SOAP
//gsoap ns1 service method-style: szcaCheckAppLogin document
//gsoap ns1 service method-encoding: szcaCheckAppLogin literal
//gsoap ns1 service method-action: szcaCheckAppLogin ""
int __ns1__szcaCheckAppLogin(ns1__szcaCheckAppLogin *ns1__szcaCheckAppLogin_, ns1__szcaCheckAppLoginResponse &ns1__szcaCheckAppLoginResponse_);

// szcaWSSignatureValidatePkcs7String
class ns1__szcaWSSignatureValidatePkcs7String
{ public:
    char *signdata 0;
    struct soap *soap;
};
class ns1__szcaWSSignatureValidatePkcs7StringResponse
{ public:
    char *return_ 0;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: szcaWSSignatureValidatePkcs7String SOAP
//gsoap ns1 service method-style: szcaWSSignatureValidatePkcs7String document
//gsoap ns1 service method-encoding: szcaWSSignatureValidatePkcs7String literal
//gsoap ns1 service method-action: szcaWSSignatureValidatePkcs7String ""
int __ns1__szcaWSSignatureValidatePkcs7String(ns1__szcaWSSignatureValidatePkcs7String *ns1__szcaWSSignatureValidatePkcs7String_, ns1__szcaWSSignatureValidatePkcs7StringResponse &ns1__szcaWSSignatureValidatePkcs7StringResponse_);

// szcaGetEXCertInfoForSM2
class ns1__szcaGetEXCertInfoForSM2
{ public:
    char *base64EncodeCert 0;
    char *OID 0;
    struct soap *soap;
};
class ns1__szcaGetEXCertInfoForSM2Response
{ public:
    char *return_ 0;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: szcaGetEXCertInfoForSM2 SOAP
//gsoap ns1 service method-style: szcaGetEXCertInfoForSM2 document
//gsoap ns1 service method-encoding: szcaGetEXCertInfoForSM2 literal
//gsoap ns1 service method-action: szcaGetEXCertInfoForSM2 ""
int __ns1__szcaGetEXCertInfoForSM2(ns1__szcaGetEXCertInfoForSM2 *ns1__szcaGetEXCertInfoForSM2_, ns1__szcaGetEXCertInfoForSM2Response &ns1__szcaGetEXCertInfoForSM2Response_);

// rsaDeviceUnenvelop
class ns1__rsaDeviceUnenvelop
{ public:
    char *arg0 0;
    struct soap *soap;
};
class ns1__rsaDeviceUnenvelopResponse
{ public:
    char *return_ 0;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: rsaDeviceUnenvelop SOAP
//gsoap ns1 service method-style: rsaDeviceUnenvelop document
//gsoap ns1 service method-encoding: rsaDeviceUnenvelop literal
//gsoap ns1 service method-action: rsaDeviceUnenvelop ""
int __ns1__rsaDeviceUnenvelop(ns1__rsaDeviceUnenvelop *ns1__rsaDeviceUnenvelop_, ns1__rsaDeviceUnenvelopResponse &ns1__rsaDeviceUnenvelopResponse_);

// szcaGetServerCertInfoForSM2
class ns1__szcaGetServerCertInfoForSM2
{ public:
    char *useage 0;
    struct soap *soap;
};
class ns1__szcaGetServerCertInfoForSM2Response
{ public:
    char *return_ 0;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: szcaGetServerCertInfoForSM2 SOAP
//gsoap ns1 service method-style: szcaGetServerCertInfoForSM2 document
//gsoap ns1 service method-encoding: szcaGetServerCertInfoForSM2 literal
//gsoap ns1 service method-action: szcaGetServerCertInfoForSM2 ""
int __ns1__szcaGetServerCertInfoForSM2(ns1__szcaGetServerCertInfoForSM2 *ns1__szcaGetServerCertInfoForSM2_, ns1__szcaGetServerCertInfoForSM2Response &ns1__szcaGetServerCertInfoForSM2Response_);

// szcaGetCertInforeturn
class ns1__szcaGetCertInforeturn
{ public:
    char *base64EncodeCert 0;
    struct soap *soap;
};
class ns1__szcaGetCertInforeturnResponse
{ public:
    char *return_ 0;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: szcaGetCertInforeturn SOAP
//gsoap ns1 service method-style: szcaGetCertInforeturn document
//gsoap ns1 service method-encoding: szcaGetCertInforeturn literal
//gsoap ns1 service method-action: szcaGetCertInforeturn ""
int __ns1__szcaGetCertInforeturn(ns1__szcaGetCertInforeturn *ns1__szcaGetCertInforeturn_, ns1__szcaGetCertInforeturnResponse &ns1__szcaGetCertInforeturnResponse_);

// szcaGetCertInforeturnForSM2
class ns1__szcaGetCertInforeturnForSM2
{ public:
    char *base64EncodeCert 0;
    struct soap *soap;
};
class ns1__szcaGetCertInforeturnForSM2Response
{ public:
    char *return_ 0;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: szcaGetCertInforeturnForSM2 SOAP
//gsoap ns1 service method-style: szcaGetCertInforeturnForSM2 document
//gsoap ns1 service method-encoding: szcaGetCertInforeturnForSM2 literal
//gsoap ns1 service method-action: szcaGetCertInforeturnForSM2 ""
int __ns1__szcaGetCertInforeturnForSM2(ns1__szcaGetCertInforeturnForSM2 *ns1__szcaGetCertInforeturnForSM2_, ns1__szcaGetCertInforeturnForSM2Response &ns1__szcaGetCertInforeturnForSM2Response_);

// szcaWSSymCodeStringForSM2
class ns1__szcaWSSymCodeStringForSM2
{ public:
    char *data 0;
    struct soap *soap;
};
class ns1__szcaWSSymCodeStringForSM2Response
{ public:
    char *return_ 0;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: szcaWSSymCodeStringForSM2 SOAP
//gsoap ns1 service method-style: szcaWSSymCodeStringForSM2 document
//gsoap ns1 service method-encoding: szcaWSSymCodeStringForSM2 literal
//gsoap ns1 service method-action: szcaWSSymCodeStringForSM2 ""
int __ns1__szcaWSSymCodeStringForSM2(ns1__szcaWSSymCodeStringForSM2 *ns1__szcaWSSymCodeStringForSM2_, ns1__szcaWSSymCodeStringForSM2Response &ns1__szcaWSSymCodeStringForSM2Response_);

// szcaWSSymDecodeStringForSM2
class ns1__szcaWSSymDecodeStringForSM2
{ public:
    char *data 0;
    char *key 0;
    struct soap *soap;
};
class ns1__szcaWSSymDecodeStringForSM2Response
{ public:
    char *return_ 0;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: szcaWSSymDecodeStringForSM2 SOAP
//gsoap ns1 service method-style: szcaWSSymDecodeStringForSM2 document
//gsoap ns1 service method-encoding: szcaWSSymDecodeStringForSM2 literal
//gsoap ns1 service method-action: szcaWSSymDecodeStringForSM2 ""
int __ns1__szcaWSSymDecodeStringForSM2(ns1__szcaWSSymDecodeStringForSM2 *ns1__szcaWSSymDecodeStringForSM2_, ns1__szcaWSSymDecodeStringForSM2Response &ns1__szcaWSSymDecodeStringForSM2Response_);

// rsaDeviceVerifyFileP1
class ns1__rsaDeviceVerifyFileP1
{ public:
    char *arg0 0;
    char *arg1 0;
    char *arg2 0;
    struct soap *soap;
};
class ns1__rsaDeviceVerifyFileP1Response
{ public:
    char *return_ 0;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: rsaDeviceVerifyFileP1 SOAP
//gsoap ns1 service method-style: rsaDeviceVerifyFileP1 document
//gsoap ns1 service method-encoding: rsaDeviceVerifyFileP1 literal
//gsoap ns1 service method-action: rsaDeviceVerifyFileP1 ""
int __ns1__rsaDeviceVerifyFileP1(ns1__rsaDeviceVerifyFileP1 *ns1__rsaDeviceVerifyFileP1_, ns1__rsaDeviceVerifyFileP1Response &ns1__rsaDeviceVerifyFileP1Response_);

// rsaDeviceVerifyP1
class ns1__rsaDeviceVerifyP1
{ public:
    char *certBase64 0;
    char *signedData 0;
    char *data 0;
    struct soap *soap;
};
class ns1__rsaDeviceVerifyP1Response
{ public:
    char *return_ 0;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: rsaDeviceVerifyP1 SOAP
//gsoap ns1 service method-style: rsaDeviceVerifyP1 document
//gsoap ns1 service method-encoding: rsaDeviceVerifyP1 literal
//gsoap ns1 service method-action: rsaDeviceVerifyP1 ""
int __ns1__rsaDeviceVerifyP1(ns1__rsaDeviceVerifyP1 *ns1__rsaDeviceVerifyP1_, ns1__rsaDeviceVerifyP1Response &ns1__rsaDeviceVerifyP1Response_);

// szcaWSCertificateValidateStringForSM2
class ns1__szcaWSCertificateValidateStringForSM2
{ public:
    char *certBase64 0;
    struct soap *soap;
};
class ns1__szcaWSCertificateValidateStringForSM2Response
{ public:
    char *return_ 0;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: szcaWSCertificateValidateStringForSM2 SOAP
//gsoap ns1 service method-style: szcaWSCertificateValidateStringForSM2 document
//gsoap ns1 service method-encoding: szcaWSCertificateValidateStringForSM2 literal
//gsoap ns1 service method-action: szcaWSCertificateValidateStringForSM2 ""
int __ns1__szcaWSCertificateValidateStringForSM2(ns1__szcaWSCertificateValidateStringForSM2 *ns1__szcaWSCertificateValidateStringForSM2_, ns1__szcaWSCertificateValidateStringForSM2Response &ns1__szcaWSCertificateValidateStringForSM2Response_);

// genSignerInfo
class ns1__genSignerInfo
{ public:
    struct soap *soap;
};
class ns1__genSignerInfoResponse
{ public:
    char *return_ 0;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: genSignerInfo SOAP
//gsoap ns1 service method-style: genSignerInfo document
//gsoap ns1 service method-encoding: genSignerInfo literal
//gsoap ns1 service method-action: genSignerInfo ""
int __ns1__genSignerInfo(ns1__genSignerInfo *ns1__genSignerInfo_, ns1__genSignerInfoResponse &ns1__genSignerInfoResponse_);

// szcaWSgetTSADateString
class ns1__szcaWSgetTSADateString
{ public:
    char *data 0;
    struct soap *soap;
};
class ns1__szcaWSgetTSADateStringResponse
{ public:
    char *return_ 0;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: szcaWSgetTSADateString SOAP
//gsoap ns1 service method-style: szcaWSgetTSADateString document
//gsoap ns1 service method-encoding: szcaWSgetTSADateString literal
//gsoap ns1 service method-action: szcaWSgetTSADateString ""
int __ns1__szcaWSgetTSADateString(ns1__szcaWSgetTSADateString *ns1__szcaWSgetTSADateString_, ns1__szcaWSgetTSADateStringResponse &ns1__szcaWSgetTSADateStringResponse_);

// szcaUnEnvelopForSM2
class ns1__szcaUnEnvelopForSM2
{ public:
    char *data 0;
    struct soap *soap;
};
class ns1__szcaUnEnvelopForSM2Response
{ public:
    char *return_ 0;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: szcaUnEnvelopForSM2 SOAP
//gsoap ns1 service method-style: szcaUnEnvelopForSM2 document
//gsoap ns1 service method-encoding: szcaUnEnvelopForSM2 literal
//gsoap ns1 service method-action: szcaUnEnvelopForSM2 ""
int __ns1__szcaUnEnvelopForSM2(ns1__szcaUnEnvelopForSM2 *ns1__szcaUnEnvelopForSM2_, ns1__szcaUnEnvelopForSM2Response &ns1__szcaUnEnvelopForSM2Response_);

// szcaWSDecryptStringForSM2
class ns1__szcaWSDecryptStringForSM2
{ public:
    char *edcryptedString 0;
    struct soap *soap;
};
class ns1__szcaWSDecryptStringForSM2Response
{ public:
    char *return_ 0;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: szcaWSDecryptStringForSM2 SOAP
//gsoap ns1 service method-style: szcaWSDecryptStringForSM2 document
//gsoap ns1 service method-encoding: szcaWSDecryptStringForSM2 literal
//gsoap ns1 service method-action: szcaWSDecryptStringForSM2 ""
int __ns1__szcaWSDecryptStringForSM2(ns1__szcaWSDecryptStringForSM2 *ns1__szcaWSDecryptStringForSM2_, ns1__szcaWSDecryptStringForSM2Response &ns1__szcaWSDecryptStringForSM2Response_);

// szcaWSSignatureValidateString
class ns1__szcaWSSignatureValidateString
{ public:
    char *certBase64 0;
    char *signData 0;
    char *data 0;
    struct soap *soap;
};
class ns1__szcaWSSignatureValidateStringResponse
{ public:
    char *return_ 0;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: szcaWSSignatureValidateString SOAP
//gsoap ns1 service method-style: szcaWSSignatureValidateString document
//gsoap ns1 service method-encoding: szcaWSSignatureValidateString literal
//gsoap ns1 service method-action: szcaWSSignatureValidateString ""
int __ns1__szcaWSSignatureValidateString(ns1__szcaWSSignatureValidateString *ns1__szcaWSSignatureValidateString_, ns1__szcaWSSignatureValidateStringResponse &ns1__szcaWSSignatureValidateStringResponse_);

// rsaDeviceVerifyP7
class ns1__rsaDeviceVerifyP7
{ public:
    char *p7 0;
    char *data 0;
    struct soap *soap;
};
class ns1__rsaDeviceVerifyP7Response
{ public:
    char *return_ 0;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: rsaDeviceVerifyP7 SOAP
//gsoap ns1 service method-style: rsaDeviceVerifyP7 document
//gsoap ns1 service method-encoding: rsaDeviceVerifyP7 literal
//gsoap ns1 service method-action: rsaDeviceVerifyP7 ""
int __ns1__rsaDeviceVerifyP7(ns1__rsaDeviceVerifyP7 *ns1__rsaDeviceVerifyP7_, ns1__rsaDeviceVerifyP7Response &ns1__rsaDeviceVerifyP7Response_);

// getExtValFromP7s
class ns1__getExtValFromP7s
{ public:
    char *p7s 0;
    char *oid 0;
    struct soap *soap;
};
class ns1__getExtValFromP7sResponse
{ public:
    char *return_ 0;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: getExtValFromP7s SOAP
//gsoap ns1 service method-style: getExtValFromP7s document
//gsoap ns1 service method-encoding: getExtValFromP7s literal
//gsoap ns1 service method-action: getExtValFromP7s ""
int __ns1__getExtValFromP7s(ns1__getExtValFromP7s *ns1__getExtValFromP7s_, ns1__getExtValFromP7sResponse &ns1__getExtValFromP7sResponse_);

// szcaWSEnCryptStringForSM2
class ns1__szcaWSEnCryptStringForSM2
{ public:
    char *data 0;
    struct soap *soap;
};
class ns1__szcaWSEnCryptStringForSM2Response
{ public:
    char *return_ 0;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: szcaWSEnCryptStringForSM2 SOAP
//gsoap ns1 service method-style: szcaWSEnCryptStringForSM2 document
//gsoap ns1 service method-encoding: szcaWSEnCryptStringForSM2 literal
//gsoap ns1 service method-action: szcaWSEnCryptStringForSM2 ""
int __ns1__szcaWSEnCryptStringForSM2(ns1__szcaWSEnCryptStringForSM2 *ns1__szcaWSEnCryptStringForSM2_, ns1__szcaWSEnCryptStringForSM2Response &ns1__szcaWSEnCryptStringForSM2Response_);

// szcaWSGetPKCS7SignatureString
class ns1__szcaWSGetPKCS7SignatureString
{ public:
    char *data 0;
    struct soap *soap;
};
class ns1__szcaWSGetPKCS7SignatureStringResponse
{ public:
    char *return_ 0;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: szcaWSGetPKCS7SignatureString SOAP
//gsoap ns1 service method-style: szcaWSGetPKCS7SignatureString document
//gsoap ns1 service method-encoding: szcaWSGetPKCS7SignatureString literal
//gsoap ns1 service method-action: szcaWSGetPKCS7SignatureString ""
int __ns1__szcaWSGetPKCS7SignatureString(ns1__szcaWSGetPKCS7SignatureString *ns1__szcaWSGetPKCS7SignatureString_, ns1__szcaWSGetPKCS7SignatureStringResponse &ns1__szcaWSGetPKCS7SignatureStringResponse_);

// szcaWSGetPKCS7SignatureFileForSM2
class ns1__szcaWSGetPKCS7SignatureFileForSM2
{ public:
    char *filepath 0;
    char *outpath 0;
    struct soap *soap;
};
class ns1__szcaWSGetPKCS7SignatureFileForSM2Response
{ public:
    char *return_ 0;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: szcaWSGetPKCS7SignatureFileForSM2 SOAP
//gsoap ns1 service method-style: szcaWSGetPKCS7SignatureFileForSM2 document
//gsoap ns1 service method-encoding: szcaWSGetPKCS7SignatureFileForSM2 literal
//gsoap ns1 service method-action: szcaWSGetPKCS7SignatureFileForSM2 ""
int __ns1__szcaWSGetPKCS7SignatureFileForSM2(ns1__szcaWSGetPKCS7SignatureFileForSM2 *ns1__szcaWSGetPKCS7SignatureFileForSM2_, ns1__szcaWSGetPKCS7SignatureFileForSM2Response &ns1__szcaWSGetPKCS7SignatureFileForSM2Response_);

// certValidateFromBase64
class ns1__certValidateFromBase64
{ public:
    char *certBase64 0;
    char *info 0;
    char *signInfo 0;
    struct soap *soap;
};
class ns1__certValidateFromBase64Response
{ public:
    char *return_ 0;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: certValidateFromBase64 SOAP
//gsoap ns1 service method-style: certValidateFromBase64 document
//gsoap ns1 service method-encoding: certValidateFromBase64 literal
//gsoap ns1 service method-action: certValidateFromBase64 ""
int __ns1__certValidateFromBase64(ns1__certValidateFromBase64 *ns1__certValidateFromBase64_, ns1__certValidateFromBase64Response &ns1__certValidateFromBase64Response_);

// szcaWSSignatureValidatePkcs7StringForSM2
class ns1__szcaWSSignatureValidatePkcs7StringForSM2
{ public:
    char *signdata 0;
    char *certbase64 0;
    struct soap *soap;
};
class ns1__szcaWSSignatureValidatePkcs7StringForSM2Response
{ public:
    char *return_ 0;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: szcaWSSignatureValidatePkcs7StringForSM2 SOAP
//gsoap ns1 service method-style: szcaWSSignatureValidatePkcs7StringForSM2 document
//gsoap ns1 service method-encoding: szcaWSSignatureValidatePkcs7StringForSM2 literal
//gsoap ns1 service method-action: szcaWSSignatureValidatePkcs7StringForSM2 ""
int __ns1__szcaWSSignatureValidatePkcs7StringForSM2(ns1__szcaWSSignatureValidatePkcs7StringForSM2 *ns1__szcaWSSignatureValidatePkcs7StringForSM2_, ns1__szcaWSSignatureValidatePkcs7StringForSM2Response &ns1__szcaWSSignatureValidatePkcs7StringForSM2Response_);

// szcaWSSignatureFileForSM2
class ns1__szcaWSSignatureFileForSM2
{ public:
    char *infilepath 0;
    char *outfilepath 0;
    struct soap *soap;
};
class ns1__szcaWSSignatureFileForSM2Response
{ public:
    char *return_ 0;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: szcaWSSignatureFileForSM2 SOAP
//gsoap ns1 service method-style: szcaWSSignatureFileForSM2 document
//gsoap ns1 service method-encoding: szcaWSSignatureFileForSM2 literal
//gsoap ns1 service method-action: szcaWSSignatureFileForSM2 ""
int __ns1__szcaWSSignatureFileForSM2(ns1__szcaWSSignatureFileForSM2 *ns1__szcaWSSignatureFileForSM2_, ns1__szcaWSSignatureFileForSM2Response &ns1__szcaWSSignatureFileForSM2Response_);

// szcaWSSymCodeString
class ns1__szcaWSSymCodeString
{ public:
    char *data 0;
    struct soap *soap;
};
class ns1__szcaWSSymCodeStringResponse
{ public:
    char *return_ 0;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: szcaWSSymCodeString SOAP
//gsoap ns1 service method-style: szcaWSSymCodeString document
//gsoap ns1 service method-encoding: szcaWSSymCodeString literal
//gsoap ns1 service method-action: szcaWSSymCodeString ""
int __ns1__szcaWSSymCodeString(ns1__szcaWSSymCodeString *ns1__szcaWSSymCodeString_, ns1__szcaWSSymCodeStringResponse &ns1__szcaWSSymCodeStringResponse_);

// szcaAppLoginRequest
class ns1__szcaAppLoginRequest
{ public:
    ns1__appLoginRequest *request 0;
    struct soap *soap;
};
class ns1__szcaAppLoginRequestResponse
{ public:
    char *return_ 0;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: szcaAppLoginRequest SOAP
//gsoap ns1 service method-style: szcaAppLoginRequest document
//gsoap ns1 service method-encoding: szcaAppLoginRequest literal
//gsoap ns1 service method-action: szcaAppLoginRequest ""
int __ns1__szcaAppLoginRequest(ns1__szcaAppLoginRequest *ns1__szcaAppLoginRequest_, ns1__szcaAppLoginRequestResponse &ns1__szcaAppLoginRequestResponse_);
