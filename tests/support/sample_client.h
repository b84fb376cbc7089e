#pragma once
// The one way the tests build a client database: row by row with the
// columns the export reads and plain defaults for the rest, or from a
// preset that several tests share.
#include "data/database.h"

#include <filesystem>
#include <optional>
#include <string>

namespace zelsap::test {

// The preset of one employee: object 105 lists item 3 "Hauptmiete" (wage
// code 815); in its unit the employee "Huber Anna", personnel number 4711,
// is charged 350.00 at 10 % every month of 2005.
struct Employee {
    std::string statusIso = "2005-03-31";
    int unit = 12;
    // Without the charge, for tests that charge the unit themselves.
    bool charged = true;
};

class SampleClient {
public:
    // With `areaKeys`, every object gets the usable-area key (key 1 at
    // position 1) and every unit a share of 50 in it, as the program's own
    // checks expect of a client.
    explicit SampleClient(Database& db, bool areaKeys = false) : db_(db), areaKeys_(areaKeys) {}

    void sql(const std::string& text) { db_.execute(text); }

    // The client record with its status month and Euro rate, and one VAT
    // row from 2000 (0, 10, 20, 15, 5, 7, 19).
    void client(const std::string& statusIso);
    // `monthlyRunFlag` is ObjMonübKz: 1 leaves the object out of monthly runs.
    void object(int no, const std::string& statusIso, int monthlyRunFlag = 0);
    void unit(int obj, int be, int currentTenant, int kind = 1);
    // An empty personnel number is stored as Null.
    void tenant(int obj, int be, int bn, const std::string& name, const std::string& persnr, int active = 1,
                double vatPercent = 10, int vatShown = 1);
    // An empty wage code is stored as Null.
    void item(int no, const std::string& text, double vatCode, const std::string& wageCode);
    void objectItem(int obj, int no, int placement, int keyPos = 1, const std::string& fromIso = "2000-01-01",
                    const std::string& toIso = "2099-12-31");
    void charge(int obj, int be, int no, double amount, double vatPercent, const std::string& fromIso,
                const std::string& toIso);
    // A general key, the object's key at a position and a unit's share of it.
    void key(int no, const std::string& text);
    void objectKey(int obj, int pos, int keyNo);
    void unitKey(int obj, int be, int pos, double share);
    // An account of the account master over one unit of an object, or over
    // every unit (no unit given).
    void account(int ktoNr, int obj, std::optional<int> be = std::nullopt, const std::string& name = "Konto");

    void employee(const Employee& e = {});
    // A client whose export takes a while: `objects` objects of `units`
    // employees, each charged 100.00 of item 3 "Hauptmiete" (wage code 815)
    // all 2005.
    void employees(int objects, int units);
    // The client of the query tests (status 03.2024): objects 105, 106 (left
    // out of monthly runs) and 107; units 105/1 (tenant 1, VAT 10), 105/2
    // (current tenant 2, VAT 20; former tenant 1), 105/3 (a garage, kind 99,
    // tenant VAT 0); items 1, 2, 3 listed by object 105 (item 3 only until
    // February), item 8 not listed; a second VAT row from 2016 and three
    // settings. Its rows fill every column, so they are written whole.
    void queryClient();

private:
    Database& db_;
    bool areaKeys_;
};

// A client database in a fresh folder of its own with a transfer folder,
// for runs of the zelsap program: objects and units come with the usable-
// area key. Encrypted with the component's password unless another one
// (or "") is given.
class ClientFolder : public SampleClient {
public:
    ClientFolder(const std::string& name, const std::string& statusIso,
                 const std::optional<std::string>& password = {});
    ~ClientFolder();

    // Closes the database so that the program can open it.
    void close() { database_.close(); }

    std::string dbPath() const { return (dir_ / "mandant.db").string(); }
    std::filesystem::path transfer() const { return dir_ / "transfer"; }
    // The SAP file as bytes; nullopt when there is none.
    std::optional<std::string> sapFile() const;
    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path dir_;
    Engine engine_;
    Database database_;
};

} // namespace zelsap::test
