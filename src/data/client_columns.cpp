#include "data/client_columns.h"

#include "data/jet_error.h"
#include "data/recordset.h"

#include <algorithm>
#include <strings.h>

namespace zelsap {

const std::vector<ClientTableRead>& clientColumnsRead()
{
    static const std::vector<ClientTableRead> tables = {
        {"ObjDaten",
         {"ObjNummer", "ObjTypus", "ObjAnschrift", "ObjPlz", "ObjNationalitätSymb", "ObjOrt", "ObjNutzflSchlNr",
          "ObjRdStatusDatum", "ObjGueltigBisDatum", "ObjUID", "ObjReName", "ObjReStr", "ObjRePost", "ObjReOrt",
          "ObjMonübKz"}},
        {"BestandseinheitsDaten",
         {"BeObjNr", "BeBeNr", "BeAktuellBnNr", "BeTypus", "BeArt", "BeKategorie", "BeStrasse", "BeBlock", "BeStiege",
          "BeStock", "BeTuerNr", "BePlz", "BeOrt"}},
        {"BestandnehmerDaten",
         {"BnObjNr", "BnBeNr", "BnBnNr", "BnName", "BnName2", "BnMwstProzent", "BnMwstAusweis", "BnVorschreibArtSymbol",
          "BnAuszugsDatum", "BnBefristungsDatum", "persnr", "aktpas"}},
        {"Vorschreibungen",
         {"VoPoObjNr", "VoPoBeNr", "VoPoNr", "VoPoMwstProzent", "VoPoBetrag", "VoPoAbDatum", "VoPoBisDatum"}},
        {"AllgPostenDaten", {"PoNr", "PoKurzBezeich", "PoMwstProz", "Lohncode"}},
        {"ObjEntgPoDaten",
         {"ObjPoObjNr", "ObjPoNr", "ObjPoPlazierungNr", "ObjPoSchlPos", "ObjPoAbDatum", "ObjPoBisDatum"}},
        {"ObjSchlDaten", {"ObjSchlObjNr", "ObjSchlPos", "ObjSchlSchlNr", "ObjSchlAbdatum", "ObjSchlBisdatum"}},
        {"BeSchlDaten",
         {"BeSchlObjNr", "BeSchlBeNr", "BeSchlSchlPos", "BeSchlBetrag", "BeSchlAbdatum", "BeSchlBisdatum"}},
        {"AllgSchluesselDaten", {"SchlNummer", "SchlKurzBezeich"}},
        {"Versandadressen",
         {"VersandObjNr", "VersandBeNr", "VersandBnNr", "VersandName", "VersandStrasse", "VersandTuerNr", "VersandPlz",
          "VersandOrt"}},
        {"AllgMandDaten",
         {"MandMonStatusDatum", "MandEurKurs", "MandName", "MandName2", "MandName3", "MandAnschrift", "MandNation",
          "MandPlz", "MandOrt"}},
        {"AllgEinstellungen", {"AllgEinstNr", "AllgEinstWert", "AllgEinstText"}},
        {"AllgMwstDaten",
         {"MwstValidFrom", "MwstSatz0", "MwstSatz1", "MwstSatz2", "MwstSatz3", "MwstSatz4", "MwstSatz5", "MwstSatz6"}},
        {"ObjKanzleiKontenstamm", {"KtoNr", "KtoObjNr", "KtoBeNr", "KtoBezeich"}, true},
    };
    return tables;
}

std::vector<std::string> missingClientColumns(const ColumnsOf& columnsOf, bool accounts)
{
    std::vector<std::string> gaps;
    for (const ClientTableRead& table : clientColumnsRead()) {
        if (table.accountsOnly && !accounts)
            continue;
        const std::optional<std::vector<std::string>> columns = columnsOf(table.name);
        if (!columns) {
            gaps.push_back("Tabelle " + table.name);
            continue;
        }
        for (const std::string& column : table.columns) {
            const bool found = std::any_of(columns->begin(), columns->end(), [&](const std::string& name) {
                return name.size() == column.size() && ::strncasecmp(name.c_str(), column.c_str(), name.size()) == 0;
            });
            if (!found)
                gaps.push_back("Spalte " + table.name + "." + column);
        }
    }
    return gaps;
}

std::vector<std::string> missingClientColumns(Database& db, bool accounts)
{
    return missingClientColumns(
        [&db](const std::string& table) -> std::optional<std::vector<std::string>> {
            Recordset columns;
            try {
                // The names come from the list above, never from outside.
                columns = db.openRecordset("SELECT * FROM " + table + " WHERE 1 = 0");
            } catch (const RuntimeError& error) {
                if (error.number() != jet_error::InputTableNotFound)
                    throw;
                return std::nullopt;
            }
            std::vector<std::string> names;
            for (std::int32_t i = 0; i < columns.fieldCount(); ++i)
                names.push_back(columns.fieldName(i));
            return names;
        },
        accounts);
}

bool lacksClientTables(const std::vector<std::string>& gaps)
{
    return std::any_of(gaps.begin(), gaps.end(), [](const std::string& gap) { return gap.starts_with("Tabelle "); });
}

std::string notAClientDatabaseText(const std::string& path)
{
    return "Die Datei " + path + " ist keine Mandantendatenbank, sondern die SQLite-Datenbank eines anderen "
           "Programms (ihr fehlen die Tabellen eines Mandanten); sie bleibt, wie sie ist.";
}

std::string missingClientColumnsText(const std::vector<std::string>& gaps)
{
    if (gaps.empty())
        return {};
    std::string list;
    for (const std::string& gap : gaps)
        list += (list.empty() ? "" : ", ") + gap;
    return "Der Mandantendatenbank fehlt, was der Export liest: " + list
        + ". Sie stammt wohl aus einer älteren Version; es wurde nichts geschrieben.";
}

} // namespace zelsap
