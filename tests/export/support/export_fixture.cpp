#include "export/support/export_fixture.h"

#include "common/ansi_text.h"
#include "data/client_connection.h"
#include "data/client_schema.h"
#include "data/mwst_laden.h"
#include "support/pg_server.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>


namespace zelsap::test {
double EinfacheFlaeche::measureWidth(const FontSpec& font, const std::string& text)
{
    std::size_t zeichen = 0;
    for (const unsigned char c : text)
        if ((c & 0xC0) != 0x80)
            ++zeichen;
    return static_cast<double>(zeichen) * font.size * 0.2;
}

namespace {

// With ZELSAP_TEST_CLIENT_ON_SERVER set, every client of these tests lives
// on the tests' PostgreSQL server; without a server they are all skipped.
bool clientOnServer()
{
    const char* setting = std::getenv("ZELSAP_TEST_CLIENT_ON_SERVER");
    return setting && *setting;
}

class ServerEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (clientOnServer() && !PgServer::shared().available())
            GTEST_SKIP() << PgServer::shared().skipReason();
    }
};

[[maybe_unused]] const auto* const registered = ::testing::AddGlobalTestEnvironment(new ServerEnvironment);

} // namespace

ExportFixture::ExportFixture(const std::string& name, Date statusMonat)
{
    dir_ = std::filesystem::path(ZELSAP_TEST_TMP) / "export" / name;
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "transfer");
    std::string pfad = (dir_ / "mandant.db").string();
    if (clientOnServer()) {
        pfad = PgServer::shared().newDatabase(name);
        // The local folder of a server client (setting 350, by default the
        // working folder) stands where the client's folder would.
        std::filesystem::current_path(dir_);
    }
    db_ = createClientDatabase(engine, pfad, databasePassword());
    rows_.mandant(statusMonat.toIso());
    state.gDbName = pfad;
    state.gStatusMonat = statusMonat;
    state.gAufrufParameter[0] = pfad;
    state.gAufrufParameter[5] = statusMonat;
    state.gAufrufParameter[53] = std::int32_t{1};
    mwst = std::make_unique<MwstTabelle>(errors, messages);
    mwst->setLaden(mwstLaderFuer(engine, pfad, databasePassword()));
    messages.defaultAnswer = MsgResult::Yes;
}

ExportFixture::~ExportFixture()
{
    form_.reset();
    db_.close();
}

FrmZelsap& ExportFixture::form()
{
    if (!form_) {
        FrmZelsapUmgebung u{state, engine, *mwst, errors, messages, view, yield, abbruch, drucker, fonts, optionenDialog};
        u.form = variante;
        u.eingabeBox = &eingabe;
        u.sapSchreiber = sapSchreiber;
        u.periodenDialog = periodenDialog;
        u.siblings = &siblings;
        form_ = std::make_unique<FrmZelsap>(u);
        form_->Form_Initialize();
        form_->Form_Load();
        form_->inpVonObnr = "0";
        form_->inpBisObnr = "99999";
    }
    return *form_;
}

FrmZelsap& ExportFixture::neuesForm()
{
    form_.reset();
    return form();
}

std::string ExportFixture::sapFile() const { return fileBytes(sapPfad().string()); }

} // namespace zelsap::test
