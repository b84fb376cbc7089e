#include "values/format.h"
#include "export/charge_collection.h"

namespace zelsap {

// Both statements also name the start of the object's item row joined
// (ObjPoAbDatum), so that an item the object lists twice counts once, and
// the row's unit (VoPoBeNr), by which a trial run finds the VAT corrections
// it keeps instead of writing them.

std::string PeriodeVoSelectSql(const std::string& objNrText, const std::string& beNrText, Date from, Date to)
{
    const std::string v = Format(from);
    const std::string b = Format(to);
    return std::string("SELECT ObjPoNr,ObjPoPlazierungNr,ObjPoSchlPos,")
        + "PoKurzBezeich,PoMwstProz,VoPoNr,VoPoMwstProzent,VoPoBetrag,VoPoAbdatum,VoPoBisDatum"
        + ",ObjPoAbDatum,VoPoBeNr"
        + " FROM (Vorschreibungen LEFT JOIN ObjEntgPoDaten ON"
        + " (Vorschreibungen.VoPoNr = ObjEntgPoDaten.ObjPoNr) AND (Vorschreibungen.VoPoObjNr = ObjEntgPoDaten.ObjPoObjNr))"
        + " LEFT JOIN AllgPostenDaten ON Vorschreibungen.VoPoNr = AllgPostenDaten.PoNr"
        + " WHERE VoPoObjNr = " + objNrText
        + " AND VoPoBeNr = " + beNrText
        + " AND VoPoBisDatum >= datevalue('" + v + "')"
        + " AND VoPoAbDatum <= datevalue('" + b + "')"
        + " AND ((ObjPoBisDatum >= datevalue('" + v + "')"
        + " AND ObjPoAbDatum <= datevalue('" + b + "'))"
        + " OR isnull(ObjPoAbDatum))"
        + " AND VoPoBetrag <> 0 ORDER BY ObjPoPlazierungNr, VoPoAbDatum";
}

std::string ObjPeriodeVoSelectSql(const std::string& objNrText, Date from, Date to)
{
    const std::string v = Format(from);
    const std::string b = Format(to);
    return std::string("SELECT ObjPoNr,ObjPoPlazierungNr,ObjPoSchlPos,")
        + "PoKurzBezeich,PoMwstProz,VoPoNr,VoPoMwstProzent,"
        + "VoPoBetrag, VoPoAbdatum, VoPoBisDatum "
        + ",ObjPoAbDatum,VoPoBeNr "
        + "FROM (Vorschreibungen LEFT JOIN ObjEntgPoDaten "
        + "ON Vorschreibungen.VoPoNr = ObjEntgPoDaten.ObjPoNr "
        + "AND Vorschreibungen.VoPoObjNr = ObjEntgPoDaten.ObjPoObjNr) "
        + "LEFT JOIN AllgPostenDaten ON Vorschreibungen.VoPoNr = AllgPostenDaten.PoNr "
        + "WHERE VoPoObjNr = " + objNrText
        + " AND VoPoBisDatum >= datevalue('" + v + "')"
        + " AND VoPoAbDatum <= datevalue('" + b + "')"
        + " AND ((ObjPoBisDatum >= datevalue('" + v + "')"
        + " AND ObjPoAbDatum <= datevalue('" + b + "'))"
        + " OR isnull(ObjPoAbDatum)) AND VoPoBetrag <> 0"
        + " ORDER BY ObjPoPlazierungNr, VoPoMwstProzent, VoPoAbDatum";
}

// The units of one object with their current tenant, in unit order. The
// standard run leaves out units of kind 99 and above, the month selection
// keeps them, and the period selection takes every unit of the object.
std::string unitsOfObjectSql(PeriodOption mode, const std::string& objNrText, const std::string& vonBeNr,
                             const std::string& bisBeNr, const std::string& accountUnitsCondition)
{
    std::string condition;
    switch (mode) {
    case PeriodOption::Standard:
        condition = " Bestandseinheitsdaten.BeObjNr = " + objNrText
            + " AND (Bestandseinheitsdaten.BeBeNr between " + vonBeNr + " and " + bisBeNr + ") "
            + " AND Bestandseinheitsdaten.BeArt < 99";
        break;
    case PeriodOption::MonthSelection:
        condition = " Bestandseinheitsdaten.BeObjNr = " + objNrText
            + " AND (Bestandseinheitsdaten.BeBeNr between " + vonBeNr + " and " + bisBeNr + ") ";
        break;
    case PeriodOption::PeriodRange: condition = "BeObjNr = " + objNrText; break;
    }
    condition += accountUnitsCondition;
    return std::string("SELECT ") + "ObjNummer,ObjTypus,ObjAnschrift,ObjPlz,ObjOrt,BeObjNr,BnBeNr,"
        + "BeBeNr,BeAktuellBnNr,BeTypus,BeArt,BeKategorie,BeStrasse,BeBlock,BeStiege,BeStock,"
        + "BeTuerNr,BePlz,BeOrt,BnName,BnName2,BnMwstProzent,BnMwstAusweis,BnVorschreibArtSymbol,"
        + "BnAuszugsDatum,BnBefristungsDatum" + " FROM BestandnehmerDaten " + "INNER JOIN "
        + "(ObjDaten INNER JOIN BestandseinheitsDaten " + "ON ObjDaten.ObjNummer = BestandseinheitsDaten.BeObjNr) "
        + "ON (BestandnehmerDaten.BnBnNr = BestandseinheitsDaten.BeAktuellBnNr) "
        + "AND (BestandnehmerDaten.BnBeNr = BestandseinheitsDaten.BeBeNr) "
        + "AND (BestandnehmerDaten.BnObjNr = BestandseinheitsDaten.BeObjNr) " + "WHERE " + condition
        + " ORDER BY BeBeNr";
}

} // namespace zelsap
