// Interface header of the consultation service, the input of soapcpp2.
//
// The service is document/literal: one request and one response element per operation in the
// service namespace, every child qualified. Texts are optional elements (minOccurs 0), integers and
// booleans required ones (read leniently: a missing one keeps its default). The 60 operations stand
// in the order of the service description; the SOAPAction of each is the namespace followed by the
// operation name, "DeleteCHeck" and "GetCategorys" included as the service spells them.
//
// The token header and the fault records are declared in SoapEnvelope.gsoap.h: they are shared by
// every binding of the process and live outside the bindings' C++ namespace.

//gsoap ns1 service name: EcgTeleconsultSoap
//gsoap ns1 service namespace: http://tempuri.org/
//gsoap ns1 service location: http://localhost:81/EcgTeleconsult.asmx
//gsoap ns1 schema namespace: http://tempuri.org/
//gsoap ns1 schema elementForm: qualified
//gsoap ns1 schema attributeForm: unqualified
//gsoap ns1 service style: document
//gsoap ns1 service encoding: literal

// Built-in types, as the service's schema names them.
typedef char *xsd__string;
typedef int xsd__int;
typedef bool xsd__boolean;

// Binary content: sent inline as base64 (the attachment fields stay empty).
class xsd__base64Binary
{ public:
    unsigned char *__ptr;
    int __size;
    char *id;
    char *type;
    char *options;
    struct soap *soap;
};

// A list of integers: one "ns1:int" child per item.
class ns1__ArrayOfInt
{ public:
    int __sizeint;
    int *int_ 0;
    struct soap *soap;
};

// ValidateUser
class _ns1__ValidateUser
{ public:
    char *username 0;
    char *password 0;
    struct soap *soap;
};
class _ns1__ValidateUserResponse
{ public:
    bool ValidateUserResult 1;
    char *info 0;
    char *token 0;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: ValidateUser SOAP
//gsoap ns1 service method-style: ValidateUser document
//gsoap ns1 service method-encoding: ValidateUser literal
//gsoap ns1 service method-action: ValidateUser http://tempuri.org/ValidateUser
int __ns1__ValidateUser(_ns1__ValidateUser *ns1__ValidateUser, _ns1__ValidateUserResponse &ns1__ValidateUserResponse);

// GetConsultationHospitals
class _ns1__GetConsultationHospitals
{ public:
    int hospitalId 1;
    struct soap *soap;
};
class _ns1__GetConsultationHospitalsResponse
{ public:
    char *GetConsultationHospitalsResult 0;
    bool isAuthenticated 1;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: GetConsultationHospitals SOAP
//gsoap ns1 service method-style: GetConsultationHospitals document
//gsoap ns1 service method-encoding: GetConsultationHospitals literal
//gsoap ns1 service method-action: GetConsultationHospitals http://tempuri.org/GetConsultationHospitals
int __ns1__GetConsultationHospitals(_ns1__GetConsultationHospitals *ns1__GetConsultationHospitals, _ns1__GetConsultationHospitalsResponse &ns1__GetConsultationHospitalsResponse);

// ViewMessage
class _ns1__ViewMessage
{ public:
    int userId 1;
    ns1__ArrayOfInt *messageIds 0;
    struct soap *soap;
};
class _ns1__ViewMessageResponse
{ public:
    bool ViewMessageResult 1;
    bool isAuthenticated 1;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: ViewMessage SOAP
//gsoap ns1 service method-style: ViewMessage document
//gsoap ns1 service method-encoding: ViewMessage literal
//gsoap ns1 service method-action: ViewMessage http://tempuri.org/ViewMessage
int __ns1__ViewMessage(_ns1__ViewMessage *ns1__ViewMessage, _ns1__ViewMessageResponse &ns1__ViewMessageResponse);

// GetMessages
class _ns1__GetMessages
{ public:
    int userId 1;
    ns1__ArrayOfInt *messageTypes 0;
    int top 1;
    struct soap *soap;
};
class _ns1__GetMessagesResponse
{ public:
    char *GetMessagesResult 0;
    bool isAuthenticated 1;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: GetMessages SOAP
//gsoap ns1 service method-style: GetMessages document
//gsoap ns1 service method-encoding: GetMessages literal
//gsoap ns1 service method-action: GetMessages http://tempuri.org/GetMessages
int __ns1__GetMessages(_ns1__GetMessages *ns1__GetMessages, _ns1__GetMessagesResponse &ns1__GetMessagesResponse);

// GetDepartments
class _ns1__GetDepartments
{ public:
    int hospitalId 1;
    struct soap *soap;
};
class _ns1__GetDepartmentsResponse
{ public:
    char *GetDepartmentsResult 0;
    bool isAuthenticated 1;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: GetDepartments SOAP
//gsoap ns1 service method-style: GetDepartments document
//gsoap ns1 service method-encoding: GetDepartments literal
//gsoap ns1 service method-action: GetDepartments http://tempuri.org/GetDepartments
int __ns1__GetDepartments(_ns1__GetDepartments *ns1__GetDepartments, _ns1__GetDepartmentsResponse &ns1__GetDepartmentsResponse);

// GetDoctors
class _ns1__GetDoctors
{ public:
    int hospitalId 1;
    struct soap *soap;
};
class _ns1__GetDoctorsResponse
{ public:
    char *GetDoctorsResult 0;
    bool isAuthenticated 1;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: GetDoctors SOAP
//gsoap ns1 service method-style: GetDoctors document
//gsoap ns1 service method-encoding: GetDoctors literal
//gsoap ns1 service method-action: GetDoctors http://tempuri.org/GetDoctors
int __ns1__GetDoctors(_ns1__GetDoctors *ns1__GetDoctors, _ns1__GetDoctorsResponse &ns1__GetDoctorsResponse);

// GetAuditDoctors
class _ns1__GetAuditDoctors
{ public:
    int hospitalId 1;
    struct soap *soap;
};
class _ns1__GetAuditDoctorsResponse
{ public:
    char *GetAuditDoctorsResult 0;
    bool isAuthenticated 1;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: GetAuditDoctors SOAP
//gsoap ns1 service method-style: GetAuditDoctors document
//gsoap ns1 service method-encoding: GetAuditDoctors literal
//gsoap ns1 service method-action: GetAuditDoctors http://tempuri.org/GetAuditDoctors
int __ns1__GetAuditDoctors(_ns1__GetAuditDoctors *ns1__GetAuditDoctors, _ns1__GetAuditDoctorsResponse &ns1__GetAuditDoctorsResponse);

// GetCategorys
class _ns1__GetCategorys
{ public:
    ns1__ArrayOfInt *categoryIds 0;
    struct soap *soap;
};
class _ns1__GetCategorysResponse
{ public:
    char *GetCategorysResult 0;
    bool isAuthenticated 1;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: GetCategorys SOAP
//gsoap ns1 service method-style: GetCategorys document
//gsoap ns1 service method-encoding: GetCategorys literal
//gsoap ns1 service method-action: GetCategorys http://tempuri.org/GetCategorys
int __ns1__GetCategorys(_ns1__GetCategorys *ns1__GetCategorys, _ns1__GetCategorysResponse &ns1__GetCategorysResponse);

// GetPermissions
class _ns1__GetPermissions
{ public:
    int userId 1;
    struct soap *soap;
};
class _ns1__GetPermissionsResponse
{ public:
    char *GetPermissionsResult 0;
    bool isAuthenticated 1;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: GetPermissions SOAP
//gsoap ns1 service method-style: GetPermissions document
//gsoap ns1 service method-encoding: GetPermissions literal
//gsoap ns1 service method-action: GetPermissions http://tempuri.org/GetPermissions
int __ns1__GetPermissions(_ns1__GetPermissions *ns1__GetPermissions, _ns1__GetPermissionsResponse &ns1__GetPermissionsResponse);

// HasPermission
class _ns1__HasPermission
{ public:
    int userId 1;
    int permissionId 1;
    struct soap *soap;
};
class _ns1__HasPermissionResponse
{ public:
    bool HasPermissionResult 1;
    bool isAuthenticated 1;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: HasPermission SOAP
//gsoap ns1 service method-style: HasPermission document
//gsoap ns1 service method-encoding: HasPermission literal
//gsoap ns1 service method-action: HasPermission http://tempuri.org/HasPermission
int __ns1__HasPermission(_ns1__HasPermission *ns1__HasPermission, _ns1__HasPermissionResponse &ns1__HasPermissionResponse);

// GetSignatureFile
class _ns1__GetSignatureFile
{ public:
    char *applyId 0;
    struct soap *soap;
};
class _ns1__GetSignatureFileResponse
{ public:
    char *GetSignatureFileResult 0;
    xsd__base64Binary *fileContent 0;
    bool isAuthenticated 1;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: GetSignatureFile SOAP
//gsoap ns1 service method-style: GetSignatureFile document
//gsoap ns1 service method-encoding: GetSignatureFile literal
//gsoap ns1 service method-action: GetSignatureFile http://tempuri.org/GetSignatureFile
int __ns1__GetSignatureFile(_ns1__GetSignatureFile *ns1__GetSignatureFile, _ns1__GetSignatureFileResponse &ns1__GetSignatureFileResponse);

// GetApplication
class _ns1__GetApplication
{ public:
    char *appId 0;
    int type 1;
    struct soap *soap;
};
class _ns1__GetApplicationResponse
{ public:
    char *GetApplicationResult 0;
    bool isAuthenticated 1;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: GetApplication SOAP
//gsoap ns1 service method-style: GetApplication document
//gsoap ns1 service method-encoding: GetApplication literal
//gsoap ns1 service method-action: GetApplication http://tempuri.org/GetApplication
int __ns1__GetApplication(_ns1__GetApplication *ns1__GetApplication, _ns1__GetApplicationResponse &ns1__GetApplicationResponse);

// AddCheck
class _ns1__AddCheck
{ public:
    char *ecgCheckListJson 0;
    char *patientJson 0;
    char *deviceSetJson 0;
    int nValidItem 1;
    struct soap *soap;
};
class _ns1__AddCheckResponse
{ public:
    char *AddCheckResult 0;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: AddCheck SOAP
//gsoap ns1 service method-style: AddCheck document
//gsoap ns1 service method-encoding: AddCheck literal
//gsoap ns1 service method-action: AddCheck http://tempuri.org/AddCheck
int __ns1__AddCheck(_ns1__AddCheck *ns1__AddCheck, _ns1__AddCheckResponse &ns1__AddCheckResponse);

// AddLocalCheck
class _ns1__AddLocalCheck
{ public:
    char *ecgCheckListJson 0;
    char *patientJson 0;
    char *deviceSetJson 0;
    int nValidItem 1;
    struct soap *soap;
};
class _ns1__AddLocalCheckResponse
{ public:
    char *AddLocalCheckResult 0;
    int isExist 1;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: AddLocalCheck SOAP
//gsoap ns1 service method-style: AddLocalCheck document
//gsoap ns1 service method-encoding: AddLocalCheck literal
//gsoap ns1 service method-action: AddLocalCheck http://tempuri.org/AddLocalCheck
int __ns1__AddLocalCheck(_ns1__AddLocalCheck *ns1__AddLocalCheck, _ns1__AddLocalCheckResponse &ns1__AddLocalCheckResponse);

// ModifyCheck
class _ns1__ModifyCheck
{ public:
    char *appId 0;
    char *ecgCheckListJson 0;
    char *patientJson 0;
    char *deviceSetJson 0;
    int nValidItem 1;
    struct soap *soap;
};
class _ns1__ModifyCheckResponse
{ public:
    int ModifyCheckResult 1;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: ModifyCheck SOAP
//gsoap ns1 service method-style: ModifyCheck document
//gsoap ns1 service method-encoding: ModifyCheck literal
//gsoap ns1 service method-action: ModifyCheck http://tempuri.org/ModifyCheck
int __ns1__ModifyCheck(_ns1__ModifyCheck *ns1__ModifyCheck, _ns1__ModifyCheckResponse &ns1__ModifyCheckResponse);

// ModifyDeviceSet
class _ns1__ModifyDeviceSet
{ public:
    char *appId 0;
    char *deviceSetJson 0;
    struct soap *soap;
};
class _ns1__ModifyDeviceSetResponse
{ public:
    int ModifyDeviceSetResult 1;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: ModifyDeviceSet SOAP
//gsoap ns1 service method-style: ModifyDeviceSet document
//gsoap ns1 service method-encoding: ModifyDeviceSet literal
//gsoap ns1 service method-action: ModifyDeviceSet http://tempuri.org/ModifyDeviceSet
int __ns1__ModifyDeviceSet(_ns1__ModifyDeviceSet *ns1__ModifyDeviceSet, _ns1__ModifyDeviceSetResponse &ns1__ModifyDeviceSetResponse);

// DeleteCHeck
class _ns1__DeleteCHeck
{ public:
    char *appId 0;
    struct soap *soap;
};
class _ns1__DeleteCHeckResponse
{ public:
    int DeleteCHeckResult 1;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: DeleteCHeck SOAP
//gsoap ns1 service method-style: DeleteCHeck document
//gsoap ns1 service method-encoding: DeleteCHeck literal
//gsoap ns1 service method-action: DeleteCHeck http://tempuri.org/DeleteCHeck
int __ns1__DeleteCHeck(_ns1__DeleteCHeck *ns1__DeleteCHeck, _ns1__DeleteCHeckResponse &ns1__DeleteCHeckResponse);

// CollectComplete
class _ns1__CollectComplete
{ public:
    char *appId 0;
    char *collectDoctor 0;
    int checkItem 1;
    struct soap *soap;
};
class _ns1__CollectCompleteResponse
{ public:
    int CollectCompleteResult 1;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: CollectComplete SOAP
//gsoap ns1 service method-style: CollectComplete document
//gsoap ns1 service method-encoding: CollectComplete literal
//gsoap ns1 service method-action: CollectComplete http://tempuri.org/CollectComplete
int __ns1__CollectComplete(_ns1__CollectComplete *ns1__CollectComplete, _ns1__CollectCompleteResponse &ns1__CollectCompleteResponse);

// SaveResult
class _ns1__SaveResult
{ public:
    char *appId 0;
    int checkType 1;
    int reportDoctorId 1;
    char *ecgResultJson 0;
    struct soap *soap;
};
class _ns1__SaveResultResponse
{ public:
    int SaveResultResult 1;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: SaveResult SOAP
//gsoap ns1 service method-style: SaveResult document
//gsoap ns1 service method-encoding: SaveResult literal
//gsoap ns1 service method-action: SaveResult http://tempuri.org/SaveResult
int __ns1__SaveResult(_ns1__SaveResult *ns1__SaveResult, _ns1__SaveResultResponse &ns1__SaveResultResponse);

// GetResult
class _ns1__GetResult
{ public:
    char *appId 0;
    struct soap *soap;
};
class _ns1__GetResultResponse
{ public:
    char *GetResultResult 0;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: GetResult SOAP
//gsoap ns1 service method-style: GetResult document
//gsoap ns1 service method-encoding: GetResult literal
//gsoap ns1 service method-action: GetResult http://tempuri.org/GetResult
int __ns1__GetResult(_ns1__GetResult *ns1__GetResult, _ns1__GetResultResponse &ns1__GetResultResponse);

// UploadFile
class _ns1__UploadFile
{ public:
    char *appId 0;
    int fileType 1;
    char *originalFileName 0;
    xsd__base64Binary *fileContent 0;
    struct soap *soap;
};
class _ns1__UploadFileResponse
{ public:
    int UploadFileResult 1;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: UploadFile SOAP
//gsoap ns1 service method-style: UploadFile document
//gsoap ns1 service method-encoding: UploadFile literal
//gsoap ns1 service method-action: UploadFile http://tempuri.org/UploadFile
int __ns1__UploadFile(_ns1__UploadFile *ns1__UploadFile, _ns1__UploadFileResponse &ns1__UploadFileResponse);

// GetFileList
class _ns1__GetFileList
{ public:
    char *appId 0;
    struct soap *soap;
};
class _ns1__GetFileListResponse
{ public:
    char *GetFileListResult 0;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: GetFileList SOAP
//gsoap ns1 service method-style: GetFileList document
//gsoap ns1 service method-encoding: GetFileList literal
//gsoap ns1 service method-action: GetFileList http://tempuri.org/GetFileList
int __ns1__GetFileList(_ns1__GetFileList *ns1__GetFileList, _ns1__GetFileListResponse &ns1__GetFileListResponse);

// GetFile
class _ns1__GetFile
{ public:
    int fileId 1;
    struct soap *soap;
};
class _ns1__GetFileResponse
{ public:
    char *GetFileResult 0;
    xsd__base64Binary *fileContent 0;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: GetFile SOAP
//gsoap ns1 service method-style: GetFile document
//gsoap ns1 service method-encoding: GetFile literal
//gsoap ns1 service method-action: GetFile http://tempuri.org/GetFile
int __ns1__GetFile(_ns1__GetFile *ns1__GetFile, _ns1__GetFileResponse &ns1__GetFileResponse);

// UpdateFile
class _ns1__UpdateFile
{ public:
    char *appId 0;
    int fileType 1;
    char *fileName 0;
    xsd__base64Binary *fileNewContent 0;
    struct soap *soap;
};
class _ns1__UpdateFileResponse
{ public:
    int UpdateFileResult 1;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: UpdateFile SOAP
//gsoap ns1 service method-style: UpdateFile document
//gsoap ns1 service method-encoding: UpdateFile literal
//gsoap ns1 service method-action: UpdateFile http://tempuri.org/UpdateFile
int __ns1__UpdateFile(_ns1__UpdateFile *ns1__UpdateFile, _ns1__UpdateFileResponse &ns1__UpdateFileResponse);

// GetApplicationList
class _ns1__GetApplicationList
{ public:
    char *queryConditionJson 0;
    int nValidItem 1;
    int nQueryType 1;
    struct soap *soap;
};
class _ns1__GetApplicationListResponse
{ public:
    char *GetApplicationListResult 0;
    int total 1;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: GetApplicationList SOAP
//gsoap ns1 service method-style: GetApplicationList document
//gsoap ns1 service method-encoding: GetApplicationList literal
//gsoap ns1 service method-action: GetApplicationList http://tempuri.org/GetApplicationList
int __ns1__GetApplicationList(_ns1__GetApplicationList *ns1__GetApplicationList, _ns1__GetApplicationListResponse &ns1__GetApplicationListResponse);

// SetAppState
class _ns1__SetAppState
{ public:
    char *appId 0;
    int stateValue 1;
    struct soap *soap;
};
class _ns1__SetAppStateResponse
{ public:
    int SetAppStateResult 1;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: SetAppState SOAP
//gsoap ns1 service method-style: SetAppState document
//gsoap ns1 service method-encoding: SetAppState literal
//gsoap ns1 service method-action: SetAppState http://tempuri.org/SetAppState
int __ns1__SetAppState(_ns1__SetAppState *ns1__SetAppState, _ns1__SetAppStateResponse &ns1__SetAppStateResponse);

// SubmitPendingApplication
class _ns1__SubmitPendingApplication
{ public:
    char *appId 0;
    int docId 1;
    struct soap *soap;
};
class _ns1__SubmitPendingApplicationResponse
{ public:
    int SubmitPendingApplicationResult 1;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: SubmitPendingApplication SOAP
//gsoap ns1 service method-style: SubmitPendingApplication document
//gsoap ns1 service method-encoding: SubmitPendingApplication literal
//gsoap ns1 service method-action: SubmitPendingApplication http://tempuri.org/SubmitPendingApplication
int __ns1__SubmitPendingApplication(_ns1__SubmitPendingApplication *ns1__SubmitPendingApplication, _ns1__SubmitPendingApplicationResponse &ns1__SubmitPendingApplicationResponse);

// SaveAuditResult
class _ns1__SaveAuditResult
{ public:
    char *appId 0;
    int checkType 1;
    char *ecgResultJson 0;
    struct soap *soap;
};
class _ns1__SaveAuditResultResponse
{ public:
    int SaveAuditResultResult 1;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: SaveAuditResult SOAP
//gsoap ns1 service method-style: SaveAuditResult document
//gsoap ns1 service method-encoding: SaveAuditResult literal
//gsoap ns1 service method-action: SaveAuditResult http://tempuri.org/SaveAuditResult
int __ns1__SaveAuditResult(_ns1__SaveAuditResult *ns1__SaveAuditResult, _ns1__SaveAuditResultResponse &ns1__SaveAuditResultResponse);

// SubmitConsultationApplication
class _ns1__SubmitConsultationApplication
{ public:
    char *appId 0;
    char *consultationHospitalJson 0;
    struct soap *soap;
};
class _ns1__SubmitConsultationApplicationResponse
{ public:
    int SubmitConsultationApplicationResult 1;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: SubmitConsultationApplication SOAP
//gsoap ns1 service method-style: SubmitConsultationApplication document
//gsoap ns1 service method-encoding: SubmitConsultationApplication literal
//gsoap ns1 service method-action: SubmitConsultationApplication http://tempuri.org/SubmitConsultationApplication
int __ns1__SubmitConsultationApplication(_ns1__SubmitConsultationApplication *ns1__SubmitConsultationApplication, _ns1__SubmitConsultationApplicationResponse &ns1__SubmitConsultationApplicationResponse);

// SaveConsultationResult
class _ns1__SaveConsultationResult
{ public:
    char *appId 0;
    int checkType 1;
    char *ecgResultJson 0;
    struct soap *soap;
};
class _ns1__SaveConsultationResultResponse
{ public:
    int SaveConsultationResultResult 1;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: SaveConsultationResult SOAP
//gsoap ns1 service method-style: SaveConsultationResult document
//gsoap ns1 service method-encoding: SaveConsultationResult literal
//gsoap ns1 service method-action: SaveConsultationResult http://tempuri.org/SaveConsultationResult
int __ns1__SaveConsultationResult(_ns1__SaveConsultationResult *ns1__SaveConsultationResult, _ns1__SaveConsultationResultResponse &ns1__SaveConsultationResultResponse);

// GetStaticEcgConsultationResultList
class _ns1__GetStaticEcgConsultationResultList
{ public:
    char *appId 0;
    struct soap *soap;
};
class _ns1__GetStaticEcgConsultationResultListResponse
{ public:
    char *GetStaticEcgConsultationResultListResult 0;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: GetStaticEcgConsultationResultList SOAP
//gsoap ns1 service method-style: GetStaticEcgConsultationResultList document
//gsoap ns1 service method-encoding: GetStaticEcgConsultationResultList literal
//gsoap ns1 service method-action: GetStaticEcgConsultationResultList http://tempuri.org/GetStaticEcgConsultationResultList
int __ns1__GetStaticEcgConsultationResultList(_ns1__GetStaticEcgConsultationResultList *ns1__GetStaticEcgConsultationResultList, _ns1__GetStaticEcgConsultationResultListResponse &ns1__GetStaticEcgConsultationResultListResponse);

// GetIPPort
class _ns1__GetIPPort
{ public:
    struct soap *soap;
};
class _ns1__GetIPPortResponse
{ public:
    char *GetIPPortResult 0;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: GetIPPort SOAP
//gsoap ns1 service method-style: GetIPPort document
//gsoap ns1 service method-encoding: GetIPPort literal
//gsoap ns1 service method-action: GetIPPort http://tempuri.org/GetIPPort
int __ns1__GetIPPort(_ns1__GetIPPort *ns1__GetIPPort, _ns1__GetIPPortResponse &ns1__GetIPPortResponse);

// GetVersionNumber
class _ns1__GetVersionNumber
{ public:
    struct soap *soap;
};
class _ns1__GetVersionNumberResponse
{ public:
    char *GetVersionNumberResult 0;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: GetVersionNumber SOAP
//gsoap ns1 service method-style: GetVersionNumber document
//gsoap ns1 service method-encoding: GetVersionNumber literal
//gsoap ns1 service method-action: GetVersionNumber http://tempuri.org/GetVersionNumber
int __ns1__GetVersionNumber(_ns1__GetVersionNumber *ns1__GetVersionNumber, _ns1__GetVersionNumberResponse &ns1__GetVersionNumberResponse);

// CheckSeniorSetPassword
class _ns1__CheckSeniorSetPassword
{ public:
    int hospitalId 1;
    char *password 0;
    struct soap *soap;
};
class _ns1__CheckSeniorSetPasswordResponse
{ public:
    int CheckSeniorSetPasswordResult 1 = 1;  // absent: a refusal, never an acceptance
    struct soap *soap;
};
//gsoap ns1 service method-protocol: CheckSeniorSetPassword SOAP
//gsoap ns1 service method-style: CheckSeniorSetPassword document
//gsoap ns1 service method-encoding: CheckSeniorSetPassword literal
//gsoap ns1 service method-action: CheckSeniorSetPassword http://tempuri.org/CheckSeniorSetPassword
int __ns1__CheckSeniorSetPassword(_ns1__CheckSeniorSetPassword *ns1__CheckSeniorSetPassword, _ns1__CheckSeniorSetPasswordResponse &ns1__CheckSeniorSetPasswordResponse);

// TSAddCheck
class _ns1__TSAddCheck
{ public:
    char *ecgCheckListJson 0;
    char *patientJson 0;
    char *deviceSetJson 0;
    int nValidItem 1;
    char *hospitalName 0;
    struct soap *soap;
};
class _ns1__TSAddCheckResponse
{ public:
    char *TSAddCheckResult 0;
    int outVal 1;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: TSAddCheck SOAP
//gsoap ns1 service method-style: TSAddCheck document
//gsoap ns1 service method-encoding: TSAddCheck literal
//gsoap ns1 service method-action: TSAddCheck http://tempuri.org/TSAddCheck
int __ns1__TSAddCheck(_ns1__TSAddCheck *ns1__TSAddCheck, _ns1__TSAddCheckResponse &ns1__TSAddCheckResponse);

// TSCollectComplete
class _ns1__TSCollectComplete
{ public:
    char *appId 0;
    char *collectDoctor 0;
    int checkItem 1;
    struct soap *soap;
};
class _ns1__TSCollectCompleteResponse
{ public:
    int TSCollectCompleteResult 1;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: TSCollectComplete SOAP
//gsoap ns1 service method-style: TSCollectComplete document
//gsoap ns1 service method-encoding: TSCollectComplete literal
//gsoap ns1 service method-action: TSCollectComplete http://tempuri.org/TSCollectComplete
int __ns1__TSCollectComplete(_ns1__TSCollectComplete *ns1__TSCollectComplete, _ns1__TSCollectCompleteResponse &ns1__TSCollectCompleteResponse);

// TSUploadFile
class _ns1__TSUploadFile
{ public:
    char *appId 0;
    int fileType 1;
    char *originalFileName 0;
    xsd__base64Binary *fileContent 0;
    char *hospitalName 0;
    struct soap *soap;
};
class _ns1__TSUploadFileResponse
{ public:
    int TSUploadFileResult 1;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: TSUploadFile SOAP
//gsoap ns1 service method-style: TSUploadFile document
//gsoap ns1 service method-encoding: TSUploadFile literal
//gsoap ns1 service method-action: TSUploadFile http://tempuri.org/TSUploadFile
int __ns1__TSUploadFile(_ns1__TSUploadFile *ns1__TSUploadFile, _ns1__TSUploadFileResponse &ns1__TSUploadFileResponse);

// TSGetApplicationList
class _ns1__TSGetApplicationList
{ public:
    char *queryConditionJson 0;
    int nValidItem 1;
    int nQueryType 1;
    struct soap *soap;
};
class _ns1__TSGetApplicationListResponse
{ public:
    char *TSGetApplicationListResult 0;
    int total 1;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: TSGetApplicationList SOAP
//gsoap ns1 service method-style: TSGetApplicationList document
//gsoap ns1 service method-encoding: TSGetApplicationList literal
//gsoap ns1 service method-action: TSGetApplicationList http://tempuri.org/TSGetApplicationList
int __ns1__TSGetApplicationList(_ns1__TSGetApplicationList *ns1__TSGetApplicationList, _ns1__TSGetApplicationListResponse &ns1__TSGetApplicationListResponse);

// TSGetResult
class _ns1__TSGetResult
{ public:
    char *appId 0;
    struct soap *soap;
};
class _ns1__TSGetResultResponse
{ public:
    char *TSGetResultResult 0;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: TSGetResult SOAP
//gsoap ns1 service method-style: TSGetResult document
//gsoap ns1 service method-encoding: TSGetResult literal
//gsoap ns1 service method-action: TSGetResult http://tempuri.org/TSGetResult
int __ns1__TSGetResult(_ns1__TSGetResult *ns1__TSGetResult, _ns1__TSGetResultResponse &ns1__TSGetResultResponse);

// TSGetFileList
class _ns1__TSGetFileList
{ public:
    char *appId 0;
    struct soap *soap;
};
class _ns1__TSGetFileListResponse
{ public:
    char *TSGetFileListResult 0;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: TSGetFileList SOAP
//gsoap ns1 service method-style: TSGetFileList document
//gsoap ns1 service method-encoding: TSGetFileList literal
//gsoap ns1 service method-action: TSGetFileList http://tempuri.org/TSGetFileList
int __ns1__TSGetFileList(_ns1__TSGetFileList *ns1__TSGetFileList, _ns1__TSGetFileListResponse &ns1__TSGetFileListResponse);

// TSGetFile
class _ns1__TSGetFile
{ public:
    int fileId 1;
    struct soap *soap;
};
class _ns1__TSGetFileResponse
{ public:
    char *TSGetFileResult 0;
    xsd__base64Binary *fileContent 0;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: TSGetFile SOAP
//gsoap ns1 service method-style: TSGetFile document
//gsoap ns1 service method-encoding: TSGetFile literal
//gsoap ns1 service method-action: TSGetFile http://tempuri.org/TSGetFile
int __ns1__TSGetFile(_ns1__TSGetFile *ns1__TSGetFile, _ns1__TSGetFileResponse &ns1__TSGetFileResponse);

// GetExternalPatientInfo
class _ns1__GetExternalPatientInfo
{ public:
    char *applyId 0;
    char *type 0;
    struct soap *soap;
};
class _ns1__GetExternalPatientInfoResponse
{ public:
    char *GetExternalPatientInfoResult 0;
    bool isAuthenticated 1;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: GetExternalPatientInfo SOAP
//gsoap ns1 service method-style: GetExternalPatientInfo document
//gsoap ns1 service method-encoding: GetExternalPatientInfo literal
//gsoap ns1 service method-action: GetExternalPatientInfo http://tempuri.org/GetExternalPatientInfo
int __ns1__GetExternalPatientInfo(_ns1__GetExternalPatientInfo *ns1__GetExternalPatientInfo, _ns1__GetExternalPatientInfoResponse &ns1__GetExternalPatientInfoResponse);

// UploadPicFile
class _ns1__UploadPicFile
{ public:
    char *appId 0;
    int fileType 1;
    char *originalFileName 0;
    xsd__base64Binary *fileContent 0;
    struct soap *soap;
};
class _ns1__UploadPicFileResponse
{ public:
    int UploadPicFileResult 1;
    bool isAuthenticated 1;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: UploadPicFile SOAP
//gsoap ns1 service method-style: UploadPicFile document
//gsoap ns1 service method-encoding: UploadPicFile literal
//gsoap ns1 service method-action: UploadPicFile http://tempuri.org/UploadPicFile
int __ns1__UploadPicFile(_ns1__UploadPicFile *ns1__UploadPicFile, _ns1__UploadPicFileResponse &ns1__UploadPicFileResponse);

// UploadCustomFile
class _ns1__UploadCustomFile
{ public:
    char *appId 0;
    char *customFileExtension 0;
    char *originalFileName 0;
    xsd__base64Binary *fileContent 0;
    struct soap *soap;
};
class _ns1__UploadCustomFileResponse
{ public:
    int UploadCustomFileResult 1;
    bool isAuthenticated 1;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: UploadCustomFile SOAP
//gsoap ns1 service method-style: UploadCustomFile document
//gsoap ns1 service method-encoding: UploadCustomFile literal
//gsoap ns1 service method-action: UploadCustomFile http://tempuri.org/UploadCustomFile
int __ns1__UploadCustomFile(_ns1__UploadCustomFile *ns1__UploadCustomFile, _ns1__UploadCustomFileResponse &ns1__UploadCustomFileResponse);

// ReturnHis
class _ns1__ReturnHis
{ public:
    char *applyId 0;
    struct soap *soap;
};
class _ns1__ReturnHisResponse
{ public:
    char *ReturnHisResult 0;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: ReturnHis SOAP
//gsoap ns1 service method-style: ReturnHis document
//gsoap ns1 service method-encoding: ReturnHis literal
//gsoap ns1 service method-action: ReturnHis http://tempuri.org/ReturnHis
int __ns1__ReturnHis(_ns1__ReturnHis *ns1__ReturnHis, _ns1__ReturnHisResponse &ns1__ReturnHisResponse);

// SaveResultToHis
class _ns1__SaveResultToHis
{ public:
    char *applyId 0;
    struct soap *soap;
};
class _ns1__SaveResultToHisResponse
{ public:
    bool SaveResultToHisResult 1;
    bool isAuthenticated 1;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: SaveResultToHis SOAP
//gsoap ns1 service method-style: SaveResultToHis document
//gsoap ns1 service method-encoding: SaveResultToHis literal
//gsoap ns1 service method-action: SaveResultToHis http://tempuri.org/SaveResultToHis
int __ns1__SaveResultToHis(_ns1__SaveResultToHis *ns1__SaveResultToHis, _ns1__SaveResultToHisResponse &ns1__SaveResultToHisResponse);

// HasDeviceId
class _ns1__HasDeviceId
{ public:
    char *type 0;
    struct soap *soap;
};
class _ns1__HasDeviceIdResponse
{ public:
    bool HasDeviceIdResult 1;
    char *outType 0;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: HasDeviceId SOAP
//gsoap ns1 service method-style: HasDeviceId document
//gsoap ns1 service method-encoding: HasDeviceId literal
//gsoap ns1 service method-action: HasDeviceId http://tempuri.org/HasDeviceId
int __ns1__HasDeviceId(_ns1__HasDeviceId *ns1__HasDeviceId, _ns1__HasDeviceIdResponse &ns1__HasDeviceIdResponse);

// AddESignature
class _ns1__AddESignature
{ public:
    char *eSignatureJson 0;
    struct soap *soap;
};
class _ns1__AddESignatureResponse
{ public:
    int AddESignatureResult 1;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: AddESignature SOAP
//gsoap ns1 service method-style: AddESignature document
//gsoap ns1 service method-encoding: AddESignature literal
//gsoap ns1 service method-action: AddESignature http://tempuri.org/AddESignature
int __ns1__AddESignature(_ns1__AddESignature *ns1__AddESignature, _ns1__AddESignatureResponse &ns1__AddESignatureResponse);

// UpdateESignature
class _ns1__UpdateESignature
{ public:
    char *eSignatureJson 0;
    struct soap *soap;
};
class _ns1__UpdateESignatureResponse
{ public:
    int UpdateESignatureResult 1;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: UpdateESignature SOAP
//gsoap ns1 service method-style: UpdateESignature document
//gsoap ns1 service method-encoding: UpdateESignature literal
//gsoap ns1 service method-action: UpdateESignature http://tempuri.org/UpdateESignature
int __ns1__UpdateESignature(_ns1__UpdateESignature *ns1__UpdateESignature, _ns1__UpdateESignatureResponse &ns1__UpdateESignatureResponse);

// GetESignature
class _ns1__GetESignature
{ public:
    char *appId 0;
    struct soap *soap;
};
class _ns1__GetESignatureResponse
{ public:
    char *GetESignatureResult 0;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: GetESignature SOAP
//gsoap ns1 service method-style: GetESignature document
//gsoap ns1 service method-encoding: GetESignature literal
//gsoap ns1 service method-action: GetESignature http://tempuri.org/GetESignature
int __ns1__GetESignature(_ns1__GetESignature *ns1__GetESignature, _ns1__GetESignatureResponse &ns1__GetESignatureResponse);

// GetModifyReportPermission
class _ns1__GetModifyReportPermission
{ public:
    int currentReportDoctorId 1;
    int lastReportDoctorId 1;
    struct soap *soap;
};
class _ns1__GetModifyReportPermissionResponse
{ public:
    bool GetModifyReportPermissionResult 1;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: GetModifyReportPermission SOAP
//gsoap ns1 service method-style: GetModifyReportPermission document
//gsoap ns1 service method-encoding: GetModifyReportPermission literal
//gsoap ns1 service method-action: GetModifyReportPermission http://tempuri.org/GetModifyReportPermission
int __ns1__GetModifyReportPermission(_ns1__GetModifyReportPermission *ns1__GetModifyReportPermission, _ns1__GetModifyReportPermissionResponse &ns1__GetModifyReportPermissionResponse);

// Referral
class _ns1__Referral
{ public:
    char *appId 0;
    char *fileContent 0;
    struct soap *soap;
};
class _ns1__ReferralResponse
{ public:
    bool ReferralResult 1;
    bool isAuthenticated 1;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: Referral SOAP
//gsoap ns1 service method-style: Referral document
//gsoap ns1 service method-encoding: Referral literal
//gsoap ns1 service method-action: Referral http://tempuri.org/Referral
int __ns1__Referral(_ns1__Referral *ns1__Referral, _ns1__ReferralResponse &ns1__ReferralResponse);

// LockDiagnosis
class _ns1__LockDiagnosis
{ public:
    char *appId 0;
    int lockerId 1;
    struct soap *soap;
};
class _ns1__LockDiagnosisResponse
{ public:
    int LockDiagnosisResult 1;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: LockDiagnosis SOAP
//gsoap ns1 service method-style: LockDiagnosis document
//gsoap ns1 service method-encoding: LockDiagnosis literal
//gsoap ns1 service method-action: LockDiagnosis http://tempuri.org/LockDiagnosis
int __ns1__LockDiagnosis(_ns1__LockDiagnosis *ns1__LockDiagnosis, _ns1__LockDiagnosisResponse &ns1__LockDiagnosisResponse);

// UnlockDiagnosis
class _ns1__UnlockDiagnosis
{ public:
    char *appId 0;
    int unlockerId 1;
    struct soap *soap;
};
class _ns1__UnlockDiagnosisResponse
{ public:
    int UnlockDiagnosisResult 1;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: UnlockDiagnosis SOAP
//gsoap ns1 service method-style: UnlockDiagnosis document
//gsoap ns1 service method-encoding: UnlockDiagnosis literal
//gsoap ns1 service method-action: UnlockDiagnosis http://tempuri.org/UnlockDiagnosis
int __ns1__UnlockDiagnosis(_ns1__UnlockDiagnosis *ns1__UnlockDiagnosis, _ns1__UnlockDiagnosisResponse &ns1__UnlockDiagnosisResponse);

// GetLockState
class _ns1__GetLockState
{ public:
    char *appId 0;
    int currentUserId 1;
    struct soap *soap;
};
class _ns1__GetLockStateResponse
{ public:
    bool GetLockStateResult 1;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: GetLockState SOAP
//gsoap ns1 service method-style: GetLockState document
//gsoap ns1 service method-encoding: GetLockState literal
//gsoap ns1 service method-action: GetLockState http://tempuri.org/GetLockState
int __ns1__GetLockState(_ns1__GetLockState *ns1__GetLockState, _ns1__GetLockStateResponse &ns1__GetLockStateResponse);

// GetApplicationBPAndBGList
class _ns1__GetApplicationBPAndBGList
{ public:
    char *queryConditionJson 0;
    int nValidItem 1;
    int nQueryType 1;
    struct soap *soap;
};
class _ns1__GetApplicationBPAndBGListResponse
{ public:
    char *GetApplicationBPAndBGListResult 0;
    int total 1;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: GetApplicationBPAndBGList SOAP
//gsoap ns1 service method-style: GetApplicationBPAndBGList document
//gsoap ns1 service method-encoding: GetApplicationBPAndBGList literal
//gsoap ns1 service method-action: GetApplicationBPAndBGList http://tempuri.org/GetApplicationBPAndBGList
int __ns1__GetApplicationBPAndBGList(_ns1__GetApplicationBPAndBGList *ns1__GetApplicationBPAndBGList, _ns1__GetApplicationBPAndBGListResponse &ns1__GetApplicationBPAndBGListResponse);

// ModifyCheckBPAndBG
class _ns1__ModifyCheckBPAndBG
{ public:
    char *ecgCheckBPAndBGJson 0;
    struct soap *soap;
};
class _ns1__ModifyCheckBPAndBGResponse
{ public:
    int ModifyCheckBPAndBGResult 1;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: ModifyCheckBPAndBG SOAP
//gsoap ns1 service method-style: ModifyCheckBPAndBG document
//gsoap ns1 service method-encoding: ModifyCheckBPAndBG literal
//gsoap ns1 service method-action: ModifyCheckBPAndBG http://tempuri.org/ModifyCheckBPAndBG
int __ns1__ModifyCheckBPAndBG(_ns1__ModifyCheckBPAndBG *ns1__ModifyCheckBPAndBG, _ns1__ModifyCheckBPAndBGResponse &ns1__ModifyCheckBPAndBGResponse);

// GetAXWData
class _ns1__GetAXWData
{ public:
    char *loginId 0;
    char *password 0;
    struct soap *soap;
};
class _ns1__GetAXWDataResponse
{ public:
    int GetAXWDataResult 1;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: GetAXWData SOAP
//gsoap ns1 service method-style: GetAXWData document
//gsoap ns1 service method-encoding: GetAXWData literal
//gsoap ns1 service method-action: GetAXWData http://tempuri.org/GetAXWData
int __ns1__GetAXWData(_ns1__GetAXWData *ns1__GetAXWData, _ns1__GetAXWDataResponse &ns1__GetAXWDataResponse);

// PostAXWData
class _ns1__PostAXWData
{ public:
    char *appId 0;
    struct soap *soap;
};
class _ns1__PostAXWDataResponse
{ public:
    int PostAXWDataResult 1;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: PostAXWData SOAP
//gsoap ns1 service method-style: PostAXWData document
//gsoap ns1 service method-encoding: PostAXWData literal
//gsoap ns1 service method-action: PostAXWData http://tempuri.org/PostAXWData
int __ns1__PostAXWData(_ns1__PostAXWData *ns1__PostAXWData, _ns1__PostAXWDataResponse &ns1__PostAXWDataResponse);

// GetBPAndBGData
class _ns1__GetBPAndBGData
{ public:
    char *appId 0;
    struct soap *soap;
};
class _ns1__GetBPAndBGDataResponse
{ public:
    char *GetBPAndBGDataResult 0;
    struct soap *soap;
};
//gsoap ns1 service method-protocol: GetBPAndBGData SOAP
//gsoap ns1 service method-style: GetBPAndBGData document
//gsoap ns1 service method-encoding: GetBPAndBGData literal
//gsoap ns1 service method-action: GetBPAndBGData http://tempuri.org/GetBPAndBGData
int __ns1__GetBPAndBGData(_ns1__GetBPAndBGData *ns1__GetBPAndBGData, _ns1__GetBPAndBGDataResponse &ns1__GetBPAndBGDataResponse);
