#include "common/format.h"
#include "export/charge_collection.h"

namespace zelsap {

// Both statements also name the start of the object's item row joined
// (ObjPoAbDatum), so that an item the object lists twice counts once, and
// the row's unit (VoPoBeNr), by which a trial run finds the VAT corrections
// it keeps instead of writing them.

std::string PeriodeVoSelectSql(const std::string& objNrText, const std::string& beNrText, Date von, Date bis)
{
    const std::string v = Format(von);
    const std::string b = Format(bis);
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

std::string ObjPeriodeVoSelectSql(const std::string& objNrText, Date von, Date bis)
{
    const std::string v = Format(von);
    const std::string b = Format(bis);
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

} // namespace zelsap
