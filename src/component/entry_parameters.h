#pragma once
// The call parameters an entry method reads, checked before anything of the
// component changes: a call with a missing or unusable element fails back to
// the host with a clear error and leaves the shared state as it was.
#include "values/date.h"
#include "values/variant.h"
#include "component/shared_state.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zelsap {

struct EntryParameters {
    CallParameter all;       // the host's array, padded with Empty to 101 elements
    std::string dbName;        // element 0
    std::uint8_t parameter2 = 0;
    bool hasConnectPrefix = false;
    std::string connectPrefix; // element 4, read by BeSAP_Aufruf only
    Date statusMonth;          // element 5
    Variant parameter39;
};

// Reads elements 0, 2, 5 and 39 (and 4 when withConnectPrefix). Errors:
// 9 when the array is too short or longer than 101 elements, or when
// element 0, 2 or 5 is Empty or Null; 13 when element 0 is no text or
// element 2 or 5 cannot be read as a byte or a date; 6 when element 2 lies
// outside 0..255. The text names the element.
EntryParameters readEntryParameters(const std::vector<Variant>& host, bool withConnectPrefix);

// Puts checked parameters into the shared state, as an entry call does.
void storeEntryParameters(SharedState& state, EntryParameters parameters);

// Element 41 equal to 2187 sets gOhneBeAnzahl (the export form does this
// when it loads). A numeric text counts by its value; anything that is no
// number leaves the flag off.
void setWithoutUnitCount(SharedState& state);

// gHilfeKontexte from element 60, the host's help-context table: cleared,
// then filled with the first 201 entries (missing ones stay 0). Error 13,
// with the table left cleared, when the element is no integer array; the
// form load passes that over.
void LoadHelpContexts(SharedState& state);

} // namespace zelsap
