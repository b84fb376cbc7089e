#pragma once
// Module mdlEuroAusw: the second amount beside a protocol amount around the
// change from schilling to euro. Amounts of years before 2002 are schilling
// and get their euro value; later amounts are euro and get their schilling value.
#include "values/currency.h"
#include "common/error_reporter.h"
#include "values/variant.h"
#include "ui/message_box.h"

#include <cstdint>
#include <string>

namespace zelsap {

// The two columns of the client record (AllgMandDaten) the conversion reads.
struct ClientEuroData {
    Variant MandMonStatusDatum; // the client's status month
    Variant MandEurKurs;        // schilling per euro; may be Null
};

class EuroSelection {
public:
    EuroSelection(MessageBoxPort& messages, ErrorReporter& reporter) : messages_(messages), reporter_(reporter) {}

    // Sets EuroText (empty when nothing is to be shown) and EuroBetrag or
    // AtsBetrag for `amount`. With a zero or missing rate and the switch on,
    // a message says so and the legal rate 13.7603 is used.
    void EuroAusweis(const ClientEuroData& client, Currency amount);

    bool EuroAusweisen = false; // setting 11
    std::int16_t EuroJahr = 0;  // the year that decides the direction; 0: the status month's
    std::string EuroText;
    Currency EuroBetrag;
    Currency AtsBetrag;

private:
    MessageBoxPort& messages_;
    ErrorReporter& reporter_;
};

} // namespace zelsap
