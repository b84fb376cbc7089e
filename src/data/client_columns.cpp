#include "data/client_columns.h"

#include "data/jet_error.h"
#include "data/recordset.h"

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

std::vector<std::string> missingClientColumns(Database& db, bool accounts)
{
    std::vector<std::string> gaps;
    for (const ClientTableRead& table : clientColumnsRead()) {
        if (table.accountsOnly && !accounts)
            continue;
        Recordset columns;
        try {
            // The names come from the list above, never from outside.
            columns = db.openRecordset("SELECT * FROM " + table.name + " WHERE 1 = 0");
        } catch (const RuntimeError& error) {
            if (error.number() != jet_error::InputTableNotFound)
                throw;
            gaps.push_back("Tabelle " + table.name);
            continue;
        }
        for (const std::string& column : table.columns)
            if (!columns.hasField(column))
                gaps.push_back("Spalte " + table.name + "." + column);
    }
    return gaps;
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
