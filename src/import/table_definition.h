#pragma once
// What a Jet 4 or ACE table definition says of its columns beyond what
// libmdb reads: whether a column is calculated (its value then follows a
// header in the field) and, for a multi-value, attachment or
// version-history column, the number under which MSysComplexColumns names
// the hidden table that holds its values.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zelsap {

struct StoredColumn {
    int type = 0;
    int number = 0; // libmdb's col_num
    bool calculated = false;
    std::uint32_t complexId = 0; // 0: no such column
};

// `definition`: the definition's first page whole, then each further page
// of it without its 8-byte header. Only the columns whose headers lie wholly
// within the bytes.
std::vector<StoredColumn> storedColumns(const std::vector<unsigned char>& definition);

// The value of a calculated column without its header; empty when the
// stored length does not fit the field.
struct CalculatedValue {
    const unsigned char* bytes = nullptr;
    std::size_t size = 0;
    bool valid = false;
};
CalculatedValue calculatedValue(const unsigned char* field, std::size_t size);

// The file in an attachment's FileData as Access keeps it: a flag (1:
// deflated), the length of what follows once inflated, then a header of
// its own (its length first, then the file's extension) and the file.
// nullopt when the data is not of that form.
std::optional<std::vector<unsigned char>> attachmentContent(const std::vector<unsigned char>& stored);

// A calculated decimal result as text ("-12.3400"): 16 bytes, the scale in
// the third and the sign in the fourth, then a 96-bit whole number (high
// 32 bits, low 64 bits). Empty when the scale is beyond 28.
std::string calculatedDecimalText(const unsigned char* value);

} // namespace zelsap
