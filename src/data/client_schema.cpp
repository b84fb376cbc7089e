#include "data/client_schema.h"

#include "data/jet_error.h"
#include "data/transaction.h"

#include <filesystem>
#include <string>

namespace zelsap {

namespace {

// Keys are UNIQUE rather than PRIMARY KEY: a single INTEGER PRIMARY KEY
// column would take the rowid's place and number a missing key itself.

// A date column holds ISO text "YYYY-MM-DD" of a real day, or nothing (the
// round trip through julianday turns 29.02. of a common year into 01.03.).
std::string dateColumn(const std::string& name, bool notNull = false)
{
    return name + " DATE" + (notNull ? " NOT NULL" : "") + " CHECK (" + name + " IS NULL OR date(julianday(" + name +
           ")) IS " + name + ")";
}

std::string tables()
{
    return "CREATE TABLE ObjDaten (ObjNummer INTEGER NOT NULL UNIQUE, ObjTypus INTEGER, ObjAnschrift TEXT, "
           "ObjPlz TEXT, ObjNationalitätSymb TEXT, ObjOrt TEXT, ObjNutzflSchlNr INTEGER, " +
           dateColumn("ObjRdStatusDatum") + ", " + dateColumn("ObjGueltigBisDatum") +
           ", ObjUID TEXT, ObjReName TEXT, ObjReStr TEXT, ObjRePost TEXT, ObjReOrt TEXT, "
           "ObjMonübKz INTEGER NOT NULL DEFAULT 0);\n"

           "CREATE TABLE BestandseinheitsDaten (BeObjNr INTEGER NOT NULL, BeBeNr INTEGER NOT NULL, "
           "BeAktuellBnNr INTEGER, BeTypus INTEGER, BeArt INTEGER, BeKategorie TEXT, BeStrasse TEXT, BeBlock TEXT, "
           "BeStiege TEXT, BeStock TEXT, BeTuerNr TEXT, BePlz TEXT, BeOrt TEXT, PRIMARY KEY (BeObjNr, BeBeNr));\n"

           "CREATE TABLE BestandnehmerDaten (BnObjNr INTEGER NOT NULL, BnBeNr INTEGER NOT NULL, "
           "BnBnNr INTEGER NOT NULL, BnName TEXT, BnName2 TEXT, BnMwstProzent REAL, BnMwstAusweis INTEGER, "
           "BnVorschreibArtSymbol TEXT, " +
           dateColumn("BnAuszugsDatum") + ", " + dateColumn("BnBefristungsDatum") +
           ", persnr TEXT, aktpas INTEGER, PRIMARY KEY (BnObjNr, BnBeNr, BnBnNr));\n"

           "CREATE TABLE Vorschreibungen (VoPoObjNr INTEGER NOT NULL, VoPoBeNr INTEGER NOT NULL, "
           "VoPoNr INTEGER NOT NULL, VoPoMwstProzent REAL, VoPoBetrag REAL, " +
           dateColumn("VoPoAbDatum") + ", " + dateColumn("VoPoBisDatum") + ");\n"

           "CREATE TABLE AllgPostenDaten (PoNr INTEGER NOT NULL UNIQUE, "
           "PoKurzBezeich TEXT CHECK (length(PoKurzBezeich) <= 20), PoMwstProz REAL, Lohncode TEXT);\n"

           "CREATE TABLE ObjEntgPoDaten (ObjPoObjNr INTEGER NOT NULL, ObjPoNr INTEGER NOT NULL, "
           "ObjPoPlazierungNr INTEGER, ObjPoSchlPos INTEGER, " +
           dateColumn("ObjPoAbDatum") + ", " + dateColumn("ObjPoBisDatum") +
           ", PRIMARY KEY (ObjPoObjNr, ObjPoNr, ObjPoAbDatum));\n"

           "CREATE TABLE ObjSchlDaten (ObjSchlObjNr INTEGER NOT NULL, ObjSchlPos INTEGER NOT NULL, "
           "ObjSchlSchlNr INTEGER, " +
           dateColumn("ObjSchlAbdatum") + ", " + dateColumn("ObjSchlBisdatum") + ");\n"

           "CREATE TABLE BeSchlDaten (BeSchlObjNr INTEGER NOT NULL, BeSchlBeNr INTEGER NOT NULL, "
           "BeSchlSchlPos INTEGER NOT NULL, BeSchlBetrag REAL, " +
           dateColumn("BeSchlAbdatum") + ", " + dateColumn("BeSchlBisdatum") + ");\n"

           "CREATE TABLE AllgSchluesselDaten (SchlNummer INTEGER NOT NULL UNIQUE, SchlKurzBezeich TEXT);\n"

           "CREATE TABLE Versandadressen (VersandObjNr INTEGER NOT NULL, VersandBeNr INTEGER NOT NULL, "
           "VersandBnNr INTEGER NOT NULL, VersandName TEXT, VersandStrasse TEXT, VersandTuerNr TEXT, "
           "VersandPlz TEXT, VersandOrt TEXT);\n"

           "CREATE TABLE AllgMandDaten (" +
           dateColumn("MandMonStatusDatum") +
           ", MandEurKurs REAL, MandName TEXT, MandName2 TEXT, MandName3 TEXT, MandAnschrift TEXT, "
           "MandNation TEXT, MandPlz TEXT, MandOrt TEXT);\n"

           "CREATE TABLE AllgEinstellungen (AllgEinstNr INTEGER NOT NULL UNIQUE, AllgEinstWert TEXT, "
           "AllgEinstText TEXT);\n"

           "CREATE TABLE AllgMwstDaten (" +
           dateColumn("MwstValidFrom", true) +
           ", MwstSatz0 REAL, MwstSatz1 REAL, MwstSatz2 REAL, MwstSatz3 REAL, MwstSatz4 REAL, "
           "MwstSatz5 REAL, MwstSatz6 REAL);\n"

           "CREATE TABLE ObjKanzleiKontenstamm (KtoNr INTEGER NOT NULL, KtoObjNr INTEGER NOT NULL, "
           "KtoBeNr INTEGER, KtoBezeich TEXT, PRIMARY KEY (KtoNr, KtoObjNr, KtoBeNr));\n";
}

// What the export looks rows up by: the charges of a unit, the key amounts
// of an object's key position, the keys of an object, the dispatch address;
// and the one rule of the account master its key cannot hold.
const char* const Indexes[] = {
    "CREATE INDEX VorschreibungenObjBe ON Vorschreibungen (VoPoObjNr, VoPoBeNr)",
    "CREATE INDEX BeSchlDatenObjPos ON BeSchlDaten (BeSchlObjNr, BeSchlSchlPos, BeSchlBeNr)",
    "CREATE INDEX ObjSchlDatenObjPos ON ObjSchlDaten (ObjSchlObjNr, ObjSchlPos)",
    "CREATE INDEX VersandadressenBn ON Versandadressen (VersandObjNr, VersandBeNr, VersandBnNr)",
    "CREATE INDEX AllgMwstDatenAb ON AllgMwstDaten (MwstValidFrom)",
    // The key counts NULL units as distinct, so an account could name
    // "every unit of the object" twice.
    ("CREATE UNIQUE INDEX ObjKanzleiKontenstammAlleBe ON ObjKanzleiKontenstamm (KtoNr, KtoObjNr) "
     "WHERE KtoBeNr IS NULL"),
};

} // namespace

void createClientSchema(Database& db)
{
    Transaction transaction(db);
    const std::string all = tables();
    std::size_t start = 0;
    for (std::size_t end; (end = all.find(";\n", start)) != std::string::npos; start = end + 2)
        db.execute(all.substr(start, end - start));
    for (const char* index : Indexes)
        db.execute(index);
    transaction.commit();
}

Database createClientDatabase(Engine& engine, const std::string& path, const std::string& password)
{
    std::error_code ec;
    if (std::filesystem::exists(path, ec))
        throw RuntimeError(jet_error::FileExists, "Datei existiert bereits: " + path);
    Database db = engine.createDatabase(path, ";pwd=" + password);
    try {
        createClientSchema(db);
    } catch (...) {
        db.close();
        std::filesystem::remove(path, ec); // ours, and only half made
        throw;
    }
    return db;
}

} // namespace zelsap
