/*
 * Checks ErrorProgramReporter, which for each report creates the component registered as
 * rdnAllgError in a SiblingRegistry. It passes that component number, text, help file, help
 * context, program name, location, two extras and a switch in that order, then calls show and
 * keeps the answer for FehlerAntwort. When the component cannot be made, or a call on it throws, a
 * message box takes its place. Procedure runs steps under a location and reports what a step
 * throws, and the later steps still run.
 */
#include "common/fehler_melden.h"

#include <gtest/gtest.h>

#include <sstream>

namespace zelsap::test {
namespace {

// Records the calls the report makes on it, in their order.
class RecordingErrorProgram : public ErrorMessageProgram {
public:
    explicit RecordingErrorProgram(std::vector<std::string>& log, int failAt = -1) : log_(log), failAt_(failAt) {}
    void setErrorNo(std::int32_t n) override { note("FehlerNr=" + std::to_string(n)); }
    void setErrorText(const std::string& t) override { note("FehlerText=" + t); }
    void setHelpFile(const std::string& f) override { note("HilfeDatei=" + f); }
    void setHelpContext(const std::string& c) override { note("HilfeKontext=" + c); }
    void setProgramName(const std::string& n) override { note("ProgrammName=" + n); }
    void setErrorLocation(const std::string& o) override { note("FehlerOrt=" + o); }
    void setExtra1(const std::string& t) override { note("Zusatz1=" + t); }
    void setExtra2(const std::string& t) override { note("Zusatz2=" + t); }
    void setSwitch(bool f) override { note(std::string("Schalter=") + (f ? "True" : "False")); }
    void show() override { note("anzeigen"); }
    std::int16_t answer() const override { return 7; }

private:
    // A report makes ten calls, so the log size modulo 10 is the index of the current call within
    // it: failAt 0 fails setErrorNo, 3 fails setHelpContext and 9 fails show. The throw comes
    // before the push, so the failing call is never logged, and -1 never matches.
    void note(const std::string& call)
    {
        if (static_cast<int>(log_.size() % 10) == failAt_)
            throw RuntimeError(failNumber, "Fehler im Fehlermeldungsprogramm");
        log_.push_back(call);
    }
    std::vector<std::string>& log_;
    int failAt_;

public:
    std::int32_t failNumber = 438;
};

struct Fixture {
    std::string errorLocation;
    std::string programName = "rdnZELSAP";
    SiblingRegistry siblings;
    ScriptedMessageBox messages;
    // The reporter writes errorLocation and uses the members declared above it, which are
    // therefore built first.
    ErrorProgramReporter reporter{errorLocation, programName, siblings, messages};
    std::vector<std::string> log;
    int created = 0;

    void install(int failAt = -1, std::int32_t failNumber = 438)
    {
        // Each creation counts in created and makes a new recorder writing to the same log, so
        // several reports append one after another.
        siblings.add("rdnAllgError", [this, failAt, failNumber] {
            ++created;
            auto p = std::make_unique<RecordingErrorProgram>(log, failAt);
            p->failNumber = failNumber;
            return p;
        });
    }
};

} // namespace

TEST(FehlerMelden, HandsTheValuesToTheErrorProgramInOrder)
{
    Fixture f;
    f.install();
    // The help context 1234 arrives as text, both extras are empty and the switch is off;
    // afterwards the location is cleared and FehlerAntwort gives the recorder's 7.
    f.reporter.report("rdnZELSAP, in cmdOK_Click", RuntimeError(3024, "Datei nicht gefunden", "rdn.html", 1234));
    EXPECT_EQ(f.log, (std::vector<std::string>{"FehlerNr=3024", "FehlerText=Datei nicht gefunden", "HilfeDatei=rdn.html",
                                               "HilfeKontext=1234", "ProgrammName=rdnZELSAP",
                                               "FehlerOrt=rdnZELSAP, in cmdOK_Click", "Zusatz1=", "Zusatz2=",
                                               "Schalter=False", "anzeigen"}));
    EXPECT_EQ(f.reporter.FehlerAntwort(), 7);
    EXPECT_EQ(f.errorLocation, "");
    EXPECT_TRUE(f.messages.shown().empty());
}

TEST(FehlerMelden, TwoErrorsInARowEachGetANewObjectAndTheirOwnLocation)
{
    Fixture f;
    f.install();
    Procedure first(f.reporter, "rdnZELSAP, in ObjVerarbeitung");
    Procedure second(f.reporter, "rdnZELSAP, in BeVerarbeitung");
    bool continued = false;
    first.step([] { throw RuntimeError(13, "Typen unverträglich"); });
    second.step([] { throw std::runtime_error("kaputt"); });
    second.step([&] { continued = true; });
    EXPECT_TRUE(continued);
    EXPECT_EQ(f.created, 2);
    // Twenty entries are two full reports of ten calls, and created being 2 shows that each report
    // makes a fresh object. Entries 5 and 15 are the location calls, and entry 10 opens the second
    // report with the number given for the std::runtime_error.
    ASSERT_EQ(f.log.size(), 20u);
    EXPECT_EQ(f.log[5], "FehlerOrt=rdnZELSAP, in ObjVerarbeitung");
    EXPECT_EQ(f.log[15], "FehlerOrt=rdnZELSAP, in BeVerarbeitung");
    EXPECT_EQ(f.log[10], "FehlerNr=51");
}

TEST(FehlerMelden, FallbackMessagesWhenTheErrorProgramFails)
{
    {
        // Nothing is registered, so creation fails, the fallback message is shown and the next
        // step still runs.
        Fixture f; // not installed: cannot be created
        Procedure p(f.reporter, "rdnZELSAP, in cmdOK_Click");
        bool continued = false;
        p.step([] { throw RuntimeError(3078, "Tabelle fehlt"); });
        p.step([&] { continued = true; });
        EXPECT_TRUE(continued);
        EXPECT_EQ(f.messages.texts(), std::vector<std::string>{
                                          "das allgem. Fehlermeldungsprogramm rdnAllgError konnte nicht aufgerufen werden"});
        EXPECT_EQ(f.messages.shown()[0].buttons, MsgButtons::OK);
        EXPECT_EQ(f.messages.shown()[0].icon, MsgIcon::None);
        EXPECT_EQ(f.errorLocation, "rdnZELSAP, in cmdOK_Click") << "kept when the report fails";
    }
    {
        Fixture f;
        // failAt 9 makes show throw with number 482, and the test expects no fallback message
        // then.
        f.install(9, 482);
        f.reporter.report("rdnZELSAP, in DruckEnde", RuntimeError(482, "Druckerfehler"));
        EXPECT_TRUE(f.messages.shown().empty());
    }
    {
        Fixture f;
        // failAt 3 makes setHelpContext throw with 438, and the fallback message gives that number
        // and text.
        f.install(3, 438);
        f.reporter.report("rdnZELSAP, in DruckEnde", RuntimeError(5, "x"));
        EXPECT_EQ(f.messages.texts(),
                  std::vector<std::string>{"Problem beim Aufruf des allg. Fehlermeldungsprogrammes rdnAllgError: \n\n"
                                           "FehlerNr: 438 Fehler im Fehlermeldungsprogramm"});
    }
    {
        Fixture f; // a component of that name without the interface
        // Registered under an upper-case name and found anyway, but the object lacks
        // ErrorMessageProgram, which also leads to the fallback message.
        f.siblings.add("RDNALLGERROR", [] { return std::make_unique<SiblingComponent>(); });
        f.reporter.report("rdnZELSAP, in X", RuntimeError(5, "x"));
        ASSERT_EQ(f.messages.texts().size(), 1u);
        EXPECT_EQ(f.messages.texts()[0].rfind("Problem beim Aufruf", 0), 0u);
    }
}

TEST(FehlerMelden, BatchErrorProgramWritesTheReportToItsStream)
{
    std::ostringstream out;
    std::string errorLocation;
    const std::string programName = "rdnZELSAP";
    SiblingRegistry siblings;
    ScriptedMessageBox messages;
    registerStreamErrorMessageProgram(siblings, out);
    ErrorProgramReporter reporter(errorLocation, programName, siblings, messages);
    reporter.report("rdnZELSAP, in PeriodeVoSelect\nObjekt 00105", RuntimeError(3061, "Zu wenige Parameter", "rdn.html", 5));
    // The second line of the location is indented under the first, and the help context follows in
    // brackets; FehlerAntwort is then 1 and no message box is shown.
    EXPECT_EQ(out.str(), "Fehler 3061: Zu wenige Parameter\n"
                         "  Ort: rdnZELSAP, in PeriodeVoSelect\n       Objekt 00105\n"
                         "  Programm: rdnZELSAP\n"
                         "  Hilfe: rdn.html (Kontext 5)\n");
    EXPECT_EQ(reporter.FehlerAntwort(), 1);
    EXPECT_TRUE(messages.shown().empty());
}

TEST(SiblingRegistry, CreatesByNameWithoutRegardToCase)
{
    SiblingRegistry siblings;
    int made = 0;
    // Names match without regard to case in add, has, create and remove, and each create calls the
    // factory anew. An unknown name, or a factory returning null, throws number 429.
    siblings.add("rdnMandStamm", [&] { ++made; return std::make_unique<SiblingComponent>(); });
    EXPECT_TRUE(siblings.has("RDNMANDSTAMM"));
    EXPECT_NE(siblings.create("rdnmandstamm"), nullptr);
    EXPECT_NE(siblings.create("rdnMandStamm"), nullptr);
    EXPECT_EQ(made, 2);
    siblings.add("rdnLeer", [] { return std::unique_ptr<SiblingComponent>(); });
    for (const char* name : {"rdnPoSlStamm", "rdnLeer"}) {
        try {
            siblings.create(name);
            FAIL() << name;
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), 429);
        }
    }
    siblings.remove("RDNmandstamm");
    EXPECT_FALSE(siblings.has("rdnMandStamm"));
}

} // namespace zelsap::test
