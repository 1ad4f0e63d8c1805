// Result codes of the case database operations. Codes are never renumbered or reused.
#pragma once

enum ECaseResult : int {
    CASE_OK = 0,              // done
    CASE_NO_NAME = -1,        // the case has no patient name: nothing stored
    CASE_DB_FAILED = 10003,   // a database operation failed, or there is no database object
};
