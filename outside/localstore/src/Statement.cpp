// Prepared statements of the local case database.
#include "Statement.h"

#include <platform/Text.h>

#include <cstring>
#include <ctime>

namespace localstore {

namespace {

// Wraps one SQLite prepared statement from compiling to finalizing, and adds helpers that move
// text and bytes between columns and fixed-size fields. A constructor compiles the SQL and leaves
// stmt_ null when that fails or when more SQL follows the first statement, which the two blank
// checks detect. Bind, Step and ColumnCount test for that null. Run chains Bind and Step for SQL
// whose rows don't matter; otherwise a caller binds, steps, and reads columns while Step returns
// true.
bool OnlyBlanks(const char* tail)
{
    if (tail == nullptr)
        return true;
    for (; *tail != '\0'; ++tail) {
        if (*tail != ' ' && *tail != '\t' && *tail != '\r' && *tail != '\n' && *tail != ';')
            return false;
    }
    return true;
}

bool OnlyBlanks16(const char16_t* tail, const char16_t* end)
{
    // Semicolons count as blank, so "SELECT 1; ;" passes, but a trailing "-- x" is refused because
    // comments are not recognised.
    for (; tail != nullptr && tail < end && *tail != 0; ++tail) {
        if (*tail != u' ' && *tail != u'\t' && *tail != u'\r' && *tail != u'\n' && *tail != u';')
            return false;
    }
    return true;
}

}  // namespace

void SetError(std::u16string* error, std::string_view what, sqlite3* db)
{
    if (error == nullptr)
        return;
    std::string text(what);
    // sqlite3_errmsg describes the latest call on the connection, so this must run before any
    // other SQLite call there.
    if (db != nullptr) {
        text += ": ";
        text += sqlite3_errmsg(db);
    }
    *error = platform::Utf8ToUtf16(text);
}

void SetError(std::u16string* error, std::string_view text)
{
    if (error != nullptr)
        *error = platform::Utf8ToUtf16(text);
}

Statement::Statement(sqlite3* db, std::u16string_view sql, std::u16string* error) : db_(db)
{
    if (db == nullptr) {
        SetError(error, "no database is open");
        return;
    }
    const std::u16string text(sql);  // zero-terminated copy
    const void* tail = nullptr;
    // The length is in bytes: "SELECT 1" has 8 characters and passes 16.
    if (sqlite3_prepare16_v2(db, text.c_str(), static_cast<int>(text.size() * sizeof(char16_t)), &stmt_,
                             &tail) != SQLITE_OK) {
        SetError(error, "prepare", db);
        stmt_ = nullptr;
        return;
    }
    // SQLite reports success with a null statement for blank or comment-only SQL, so this case
    // needs its own test.
    if (stmt_ == nullptr) {
        SetError(error, "empty statement");
        return;
    }
    // The tail points into text, so the local copy must outlive this check.
    if (!OnlyBlanks16(static_cast<const char16_t*>(tail), text.c_str() + text.size())) {
        SetError(error, "only one statement may be run at a time");
        // Clearing the pointer after finalizing keeps the destructor from finalizing it again.
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
}

Statement::Statement(sqlite3* db, std::string_view sql, std::u16string* error) : db_(db)
{
    if (db == nullptr) {
        SetError(error, "no database is open");
        return;
    }
    const std::string text(sql);
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db, text.c_str(), static_cast<int>(text.size()), &stmt_, &tail) != SQLITE_OK) {
        SetError(error, "prepare", db);
        stmt_ = nullptr;
        return;
    }
    if (stmt_ == nullptr) {
        SetError(error, "empty statement");
        return;
    }
    if (!OnlyBlanks(tail)) {
        SetError(error, "only one statement may be run at a time");
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
}

Statement::~Statement()
{
    if (stmt_ != nullptr)
        sqlite3_finalize(stmt_);
}

Statement::Statement(Statement&& other) noexcept : db_(other.db_), stmt_(other.stmt_)
{
    // Leaves exactly one owner to finalize the handle.
    other.stmt_ = nullptr;
}

Statement& Statement::operator=(Statement&& other) noexcept
{
    // Without this test, self-assignment would finalize the statement and lose it.
    if (this != &other) {
        if (stmt_ != nullptr)
            sqlite3_finalize(stmt_);
        db_ = other.db_;
        stmt_ = other.stmt_;
        other.stmt_ = nullptr;
    }
    return *this;
}

// Bind values before the first Step: nothing here resets the statement, and SQLite rejects binding
// to one that is running.
bool Statement::Bind(const DbParams& params, std::u16string* error)
{
    if (stmt_ == nullptr)
        return false;
    // SQLite returns the highest parameter index, so ?1 used twice counts as one and a lone ?5 as
    // five.
    if (sqlite3_bind_parameter_count(stmt_) != static_cast<int>(params.size())) {
        SetError(error, "the number of values does not match the statement's parameters");
        return false;
    }
    for (std::size_t i = 0; i < params.size(); ++i) {
        // SQLite numbers parameters from 1, so params[0] goes to index 1.
        const int index = static_cast<int>(i) + 1;
        const DbParam& param = params[i];
        int rc = SQLITE_OK;
        if (std::holds_alternative<std::nullptr_t>(param)) {
            rc = sqlite3_bind_null(stmt_, index);
        } else if (const auto* n = std::get_if<int64_t>(&param)) {
            rc = sqlite3_bind_int64(stmt_, index, *n);
        } else if (const auto* d = std::get_if<double>(&param)) {
            rc = sqlite3_bind_double(stmt_, index, *d);
        } else if (const auto* s = std::get_if<std::u16string>(&param)) {
            // SQLITE_TRANSIENT makes SQLite copy the data, so params may be destroyed once Bind
            // returns.
            rc = sqlite3_bind_text16(stmt_, index, s->data(), static_cast<int>(s->size() * sizeof(char16_t)),
                                     SQLITE_TRANSIENT);
        } else if (const auto* b = std::get_if<std::vector<uint8_t>>(&param)) {
            // An empty vector may have a null data(), which SQLite binds as NULL rather than as an
            // empty blob.
            rc = sqlite3_bind_blob(stmt_, index, b->data(), static_cast<int>(b->size()), SQLITE_TRANSIENT);
        }
        if (rc != SQLITE_OK) {
            SetError(error, "bind", db_);
            return false;
        }
    }
    return true;
}

// True means a row is ready. False with done set means the end; false with done clear means
// failure, so callers need done to tell them apart.
bool Statement::Step(bool* done, std::u16string* error)
{
    if (done != nullptr)
        *done = false;
    if (stmt_ == nullptr)
        return false;
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE) {
        if (done != nullptr)
            *done = true;
        return false;
    }
    SetError(error, "step", db_);
    return false;
}

bool Statement::Run(const DbParams& params, std::u16string* error)
{
    if (!Bind(params, error))
        return false;
    bool done = false;
    // Rows are discarded: a SELECT with three rows takes four steps, the last setting done.
    while (Step(&done, error)) {
    }
    return done;
}

int Statement::ColumnCount() const
{
    return stmt_ != nullptr ? sqlite3_column_count(stmt_) : 0;
}

// Returns the first match, ignoring case for A to Z only, or -1 if none matches or there is no
// statement.
int Statement::ColumnIndex(std::u16string_view name) const
{
    const int count = ColumnCount();
    for (int i = 0; i < count; ++i) {
        const auto* column = static_cast<const char16_t*>(sqlite3_column_name16(stmt_, i));
        if (column == nullptr)
            continue;
        std::u16string_view columnName(column);
        if (columnName.size() != name.size())
            continue;
        bool same = true;
        for (std::size_t k = 0; k < name.size() && same; ++k) {
            char16_t a = columnName[k];
            char16_t b = name[k];
            if (a >= u'A' && a <= u'Z') a = static_cast<char16_t>(a + 32);
            if (b >= u'A' && b <= u'Z') b = static_cast<char16_t>(b + 32);
            same = a == b;
        }
        if (same)
            return i;
    }
    return -1;
}

// SQL NULL and non-numeric text both read as 0.
int64_t Statement::Int(int column) const
{
    return sqlite3_column_int64(stmt_, column);
}

std::u16string Statement::Text(int column) const
{
    // Fetch the text before its byte count, since the fetch may convert the value to UTF-16 and
    // change its length. NULL and empty text both give an empty string.
    const auto* text = static_cast<const char16_t*>(sqlite3_column_text16(stmt_, column));
    const int bytes = sqlite3_column_bytes16(stmt_, column);
    if (text == nullptr || bytes <= 0)
        return {};
    return std::u16string(text, static_cast<std::size_t>(bytes) / sizeof(char16_t));
}

// Demands an exact size match and leaves target untouched otherwise, so a record type whose size
// changes no longer loads blobs stored earlier.
bool Statement::BlobInto(int column, void* target, std::size_t size) const
{
    const void* blob = sqlite3_column_blob(stmt_, column);
    const int bytes = sqlite3_column_bytes(stmt_, column);
    if (blob == nullptr || bytes < 0 || static_cast<std::size_t>(bytes) != size)
        return false;
    std::memcpy(target, blob, size);
    return true;
}

std::vector<uint8_t> Bytes(const void* data, std::size_t size)
{
    const auto* p = static_cast<const uint8_t*>(data);
    return std::vector<uint8_t>(p, p + size);
}

std::u16string FieldText(const char16_t* field, std::size_t capacity)
{
    std::size_t n = 0;
    // Testing capacity first stops the scan at the end of a completely filled field that has no
    // terminator.
    while (n < capacity && field[n] != 0)
        ++n;
    return std::u16string(field, n);
}

void CopyToField(std::u16string_view text, char16_t* field, std::size_t capacity)
{
    // With zero capacity, capacity - 1 below would wrap to a huge value.
    if (capacity == 0)
        return;
    // Reserves one place for the terminator: 10 characters into capacity 8 copies 7 and zeroes 1,
    // while 3 characters zero the remaining 5.
    const std::size_t n = std::min(text.size(), capacity - 1);
    std::memcpy(field, text.data(), n * sizeof(char16_t));
    std::memset(field + n, 0, (capacity - n) * sizeof(char16_t));
}

// Packs local time so that later dates and times compare greater: 2024-03-05 14:07:09 gives
// 0x07E80305 in the high half and 0x000E0709 in the low half.
uint64_t PackedNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, hence the two offsets.
    const uint64_t date = (static_cast<uint64_t>(local.tm_year + 1900) << 16) |
                          (static_cast<uint64_t>(local.tm_mon + 1) << 8) | static_cast<uint64_t>(local.tm_mday);
    const uint64_t time = (static_cast<uint64_t>(local.tm_hour) << 16) | (static_cast<uint64_t>(local.tm_min) << 8) |
                          static_cast<uint64_t>(local.tm_sec);
    return (date << 32) | time;
}

}  // namespace localstore
