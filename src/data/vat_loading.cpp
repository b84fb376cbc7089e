/*
 * Reads the VAT-rate history of a client database into MwstZeile rows. The open, the query and
 * every field read are separate steps. A failing step reports its error and the load goes on.
 * LoadSteps runs each step, turns any std::exception into a RuntimeError and shows one message box
 * per error number. MwstDatenLaden keeps the rows it did read, and falls back to vatStandardLine
 * when it read none. vatLoaderFor wraps it as a loader closure for MwstTabelle.
 */
#include "data/vat_loading.h"

#include "data/jet_error.h"

#include <set>
#include <string>

namespace zelsap {

namespace {

// Loading reports each failing step in a message box and goes on; one kind
// of error is shown once, so that a missing column does not raise a box per
// row and field.
class LoadSteps {
public:
    explicit LoadSteps(MessageBoxPort& messages) : messages_(messages) {}

    // Returns true when the step finishes. A thrown RuntimeError or other std::exception is
    // reported and gives false, so callers chain steps with && to skip what depends on a failed
    // one.
    template <typename Step>
    bool operator()(Step&& step)
    {
        try {
            step();
            return true;
        } catch (const RuntimeError& error) {
            report(error);
        } catch (const std::exception& error) {
            report(asRuntimeError(error));
        }
        return false;
    }

private:
    void report(const RuntimeError& error)
    {
        // A number already in shown_ returns here, so one missing column hit for every row and
        // slot raises a single box.
        if (!shown_.insert(error.number()).second)
            return;
        if (error.number() == jet_error::ItemNotFound)
            messages_.show("Datenbank-Fehler - falsche Versionsnummer, benötigte Felder fehlen.");
        else
            messages_.show(error.description(), MsgButtons::OK, MsgIcon::Exclamation,
                           "Laufzeitfehler: " + std::to_string(error.number()));
    }

    MessageBoxPort& messages_;
    // Error numbers already shown. It lives as long as its LoadSteps, which is one MwstDatenLaden
    // call.
    std::set<std::int32_t> shown_;
};

} // namespace

std::vector<MwstZeile> MwstDatenLaden(Engine& engine, const std::string& clientDbPath,
                                      const std::string& password, MessageBoxPort& messages)
{
    LoadSteps step(messages);
    std::vector<MwstZeile> table;
    Database db;
    Recordset rs;
    // The query runs only if the open succeeded, and rows are read only if the query succeeded.
    bool read = step([&] { db = engine.openDatabase(clientDbPath, false, false, connectWithKey(password)); });
    read = read && step([&] { rs = db.openRecordset("SELECT * FROM AllgMwstDaten ORDER BY MwstValidFrom DESC"); });
    if (read && rs.recordCount() != 0) {
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            MwstZeile line;
            // Each slot is its own step: a bad rate in slot k leaves line.Satz[k] at its default,
            // and the other slots and the row are still read.
            for (std::size_t k = 0; k < VatSlotCount; ++k)
                step([&] {
                    const Variant satz = rs.field("MwstSatz" + std::to_string(k));
                    try {
                        // Rethrown with row and column text but the same error number, so the
                        // per-number deduplication in LoadSteps still applies.
                        line.Satz[k] = satz.asCurrency();
                    } catch (const RuntimeError& e) {
                        // The clerk learns which row and column to correct,
                        // not only the number of the error.
                        throw RuntimeError(e.number(),
                                           vatRateErrorText(vatRowLocation(rs.field("MwstValidFrom")), k, satz));
                    }
                });
            step([&] {
                const Variant ab = rs.field("MwstValidFrom");
                // A Null fails with InvalidUseOfNull and any other non-date with TypeMismatch. The
                // line then keeps its default MwstValidFrom.
                if (ab.kind() != Variant::Kind::Date)
                    throw RuntimeError(ab.isNull() ? vb_error::InvalidUseOfNull : vb_error::TypeMismatch,
                                       vatValidFromErrorText(ab));
                line.MwstValidFrom = ab.asDate();
            });
            // The row is kept even when some of its steps failed.
            table.push_back(line);
        }
    }
    // The empty-table message appears only when the query succeeded yet gave no rows; a failed
    // open or query was already shown by its step.
    if (read && table.empty())
        messages.show("Schwerer Fehler, Mwst-Daten leer! Bitte Datenbank Updaten!", MsgButtons::OK,
                      MsgIcon::Critical, "AllgMwstDaten leer!");
    // Empty for any reason becomes the single default row, so callers never receive an empty
    // table.
    if (table.empty())
        table.push_back(vatStandardLine());
    rs.close();
    db.close();
    return table;
}

MwstTabelle::Laden vatLoaderFor(Engine& engine, std::string clientDbPath, std::string password)
{
    // Captures engine by reference, so the Engine must outlive the returned loader; path and
    // password are moved into the closure.
    return [&engine, path = std::move(clientDbPath), pw = std::move(password)](MessageBoxPort& messages) {
        return MwstDatenLaden(engine, path, pw, messages);
    };
}

} // namespace zelsap
