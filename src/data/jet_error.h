#pragma once
// The error numbers of the database engine that callers test, and the one
// way errors leave the storage edge: a RuntimeError carrying the Jet number
// and a German description (with the engine's own text where it helps).
#include "values/runtime_error.h"

#include <cstdint>
#include <string>

namespace zelsap {

namespace jet_error {
inline constexpr std::int32_t PermissionDenied = 70;     // file in use (VB)
inline constexpr std::int32_t PathFileAccess = 75;       // path or file access (VB)
inline constexpr std::int32_t UpdateWithoutEdit = 3020;  // Update without Edit/AddNew
inline constexpr std::int32_t NoCurrentRecord = 3021;
inline constexpr std::int32_t DuplicateKey = 3022;
inline constexpr std::int32_t FileNotFound = 3024;
inline constexpr std::int32_t NotUpdatable = 3027;       // read-only database or query
inline constexpr std::int32_t NotAValidPassword = 3031;
inline constexpr std::int32_t PathNotFound = 3044;
inline constexpr std::int32_t FileInUse = 3045;
inline constexpr std::int32_t SqlSyntax = 3075;          // malformed SQL text
inline constexpr std::int32_t TooFewParameters = 3061;   // unknown column in a query
inline constexpr std::int32_t InputTableNotFound = 3078; // query on a missing table
inline constexpr std::int32_t TableExists = 3010;
inline constexpr std::int32_t CharactersAfterEnd = 3142; // a second statement in one text
inline constexpr std::int32_t Locked = 3218;
inline constexpr std::int32_t ItemNotFound = 3265;       // field name not in the recordset
inline constexpr std::int32_t NullNotAllowed = 3314;
inline constexpr std::int32_t ValidationRule = 3317;
inline constexpr std::int32_t UnrecognizedFormat = 3343; // file is not a database
inline constexpr std::int32_t ExclusiveInUse = 3356;
inline constexpr std::int32_t TableNotFound = 3376;      // DROP TABLE of a missing table
inline constexpr std::int32_t ObjectInvalid = 3420;      // closed database or recordset
inline constexpr std::int32_t DataTypeMismatch = 3464;
inline constexpr std::int32_t Unexpected = 3000;         // any other engine failure
inline constexpr std::int32_t DatabaseCorrupt = 3049;
inline constexpr std::int32_t CannotOpen = 3051;         // no permission, not a file
inline constexpr std::int32_t DatabaseExists = 3204;     // create over an existing file
inline constexpr std::int32_t FileExists = 58;
inline constexpr std::int32_t UnknownField = 3070;       // criteria name no field
inline constexpr std::int32_t CriteriaSyntax = 3077;     // malformed criteria text
inline constexpr std::int32_t ConnectionFailed = 3151;   // database server not reached
inline constexpr std::int32_t WriteConflict = 3197;      // the row was changed by another user
inline constexpr std::int32_t DiskFull = 61;             // no room left on the disk (VB)
inline constexpr std::int32_t DeviceIo = 57;             // the disk failed a read or write (VB)
inline constexpr std::int32_t NoPermission = 3033;       // no permission for the object
} // namespace jet_error

// The error with the number's standard German text. `subject` fills the
// name the text mentions (file, table, field); `engineText` is appended in
// parentheses when given.
RuntimeError jetError(std::int32_t number, const std::string& subject = {},
                      const std::string& engineText = {});

} // namespace zelsap
