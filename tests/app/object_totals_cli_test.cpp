#include "support/sap_mandant.h"

#include "data/client_connection.h"

#include <gtest/gtest.h>


namespace zelsap::test {
namespace {

TEST(ObjectTotalsCli, FollowKeyOrderWithATotalForEveryItem)
{
    const auto dir = std::filesystem::path(ZELSAP_TEST_TMP) / "app" / "summen_reihenfolge";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "transfer");
    const std::string db = (dir / "c.db").string();
    ASSERT_EQ(zelsap({"init-db", db}, dir).status, 0);
    {
        Engine engine;
        Database d = engine.openDatabase(db, false, false, ";pwd=" + databasePassword());
        for (const char* sql : {
                 "INSERT INTO AllgMwstDaten VALUES ('2000-01-01',0,10,20,15,5,7,19)",
                 "INSERT INTO AllgMandDaten (MandMonStatusDatum, MandEurKurs, MandName) VALUES ('2006-05-31',13.7603,'M')",
                 "INSERT INTO ObjDaten (ObjNummer, ObjAnschrift, ObjPlz, ObjOrt, ObjRdStatusDatum)"
                 " VALUES (1,'A 1','1010','Wien','2006-05-31')",
                 "INSERT INTO BestandseinheitsDaten (BeObjNr, BeBeNr, BeAktuellBnNr, BeArt) VALUES (1,1,1,1),(1,2,1,1)",
                 "INSERT INTO BestandnehmerDaten (BnObjNr, BnBeNr, BnBnNr, BnName, BnMwstProzent, BnMwstAusweis)"
                 " VALUES (1,1,1,'X',20,1),(1,2,1,'Y',0,1)",
                 "INSERT INTO AllgPostenDaten (PoNr, PoKurzBezeich, PoMwstProz) VALUES (1,'Miete',10),(2,'Garage',99),"
                 "(3,'Lift',0)",
                 "INSERT INTO ObjEntgPoDaten VALUES (1,1,1,0,'2000-01-01','2099-12-31')",
                 "INSERT INTO Vorschreibungen VALUES (1,1,1,10,300,'2006-01-01','2099-12-31'),"
                 "(1,2,2,0,10,'2006-01-01','2099-12-31'),(1,1,3,0,20,'2006-02-01','2099-12-31'),"
                 "(1,2,2,0,30,'2006-03-01','2099-12-31'),(1,1,2,20,50,'2006-04-01','2099-12-31')"})
            d.execute(sql);
        d.close();
    }
    const Ergebnis e = zelsap({"export", "--db", db}, dir);
    ASSERT_EQ(e.status, 0) << e.err;
    EXPECT_EQ(objektSummen(pdfZeilen(dir / "transfer" / "wsasap.pdf")),
              (std::vector<std::string>{"Miete 300,00 30,00 10 330,00",
                                        "Lift 20,00 0,00 00 20,00",
                                        "Garage 40,00 0,00 00 40,00",
                                        "Garage 50,00 10,00 20 60,00",
                                        "90,00 10,00 100,00",
                                        "Objekt gesamt: 410,00 40,00 450,00"}));
}

} // namespace
} // namespace zelsap::test
