// Result codes of the long-term utilities (ini access and the settings store).
// Codes are never renumbered or reused.
#pragma once

// The outcome of an ini access or a settings write, returned as int.
enum EErrorCode : int {
    ERR_SUCCESS = 0,
    ERR_INI_TYPE = 11001,       // the EIniType is none of 0 to 3
    ERR_NO_RESOURCE = 11002,    // an id given for a section or key name has no text
    ERR_VALUE_MISSING = 11003,  // the value is missing ("ERROR" text, -1 integer, no key)
    ERR_WRITE = 11004,          // the write failed, or a section did not fit the buffer
};
