// One prepared SQLite statement with its bound values (RAII), and small helpers shared by the
// store's sources.
#pragma once

#include <ISqliteDb.h>

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace localstore {

class Statement {
public:
    Statement() = default;
    // Prepares exactly one statement; anything but blanks and ';' after it is refused.
    Statement(sqlite3* db, std::u16string_view sql, std::u16string* error);
    Statement(sqlite3* db, std::string_view sql, std::u16string* error);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Valid() const { return stmt_ != nullptr; }
    // Binds the values in order; their number must equal the statement's parameters.
    bool Bind(const DbParams& params, std::u16string* error);
    // One step: true when a row is ready (`done` tells a finished statement from a failure).
    bool Step(bool* done, std::u16string* error);
    // Runs a statement that returns no rows; true when it finished.
    bool Run(const DbParams& params, std::u16string* error);

    int ColumnCount() const;
    int ColumnIndex(std::u16string_view name) const;  // -1 when absent
    int64_t Int(int column) const;
    std::u16string Text(int column) const;
    // Copies a blob column into `target` when its size is exactly `size`; false otherwise.
    bool BlobInto(int column, void* target, std::size_t size) const;
    sqlite3_stmt* Handle() const { return stmt_; }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
};

// The database's last error as text, prefixed by what was being done.
void SetError(std::u16string* error, std::string_view what, sqlite3* db);
void SetError(std::u16string* error, std::string_view text);

// Bytes of a record, for binding.
std::vector<uint8_t> Bytes(const void* data, std::size_t size);
// Text of a fixed UTF-16 field (up to its terminator or its capacity).
std::u16string FieldText(const char16_t* field, std::size_t capacity);
template <std::size_t N>
std::u16string FieldText(const char16_t (&field)[N]) { return FieldText(field, N); }
// Copies text into a fixed field, cut to capacity-1 units and zero-terminated.
void CopyToField(std::u16string_view text, char16_t* field, std::size_t capacity);
template <std::size_t N>
void CopyToField(std::u16string_view text, char16_t (&field)[N]) { CopyToField(text, field, N); }

// The local date and time now, packed (date high, time of day low).
uint64_t PackedNow();

}  // namespace localstore
