#include "export/support/export_fixture.h"

#include "values/ansi_text.h"
#include "data/client_connection.h"
#include "data/client_schema.h"
#include "data/vat_loading.h"
#include "support/files.h"
#include "support/pg_server.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

namespace zelsap::test {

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

ExportFixture::ExportFixture(const std::string& name, Date statusMonat) : SampleClient(db_)
{
    // The same test runs once on files and once on the server, maybe at the
    // same moment: each needs a folder of its own.
    dir_ = freshFolder("export/" + name + (clientOnServer() ? ".server" : ""));
    std::filesystem::create_directories(dir_ / "transfer");
    std::string pfad = (dir_ / "mandant.db").string();
    if (clientOnServer()) {
        pfad = PgServer::shared().newDatabase(name);
        // The local folder of a server client (setting 350, by default the
        // working folder) stands where the client's folder would.
        std::filesystem::current_path(dir_);
    }
    db_ = createClientDatabase(engine, pfad, databasePassword());
    client(statusMonat.toIso());
    state.gDbName = pfad;
    state.gStatusMonat = statusMonat;
    state.gAufrufParameter[0] = pfad;
    state.gAufrufParameter[5] = statusMonat;
    state.gAufrufParameter[53] = std::int32_t{1};
    mwst = std::make_unique<MwstTabelle>(errors, messages);
    mwst->setLaden(vatLoaderFor(engine, pfad, databasePassword()));
    messages.defaultAnswer = MsgResult::Yes;
}

ExportFixture::~ExportFixture()
{
    run_.reset();
    form_.reset();
    db_.close();
}

FrmZelsap& ExportFixture::form()
{
    if (!form_) {
        form_ = std::make_unique<FrmZelsap>(ExportFormHost{
            .state = state,
            .engine = engine,
            .mwst = *mwst,
            .errors = errors,
            .messages = messages,
            .view = view,
            .yield = yield,
            .abbruchDialog = abbruch,
            .drucker = drucker,
            .fonts = fonts,
            .optionenDialog = optionenDialog,
            .periodenDialog = periodenDialog,
            .form = variant,
            .eingabeBox = &eingabe,
            .siblings = &siblings,
            .sapSchreiber = sapSchreiber,
        });
        form_->Form_Initialize();
        form_->Form_Load();
        form_->inpVonObnr = "0";
        form_->inpBisObnr = "99999";
    }
    return *form_;
}

FrmZelsap& ExportFixture::freshForm()
{
    form_.reset();
    return form();
}

ExportRun& ExportFixture::exportRun()
{
    if (!run_) {
        run_ = std::make_unique<ExportRun>(RunPorts{
            .state = state,
            .engine = engine,
            .mwst = *mwst,
            .errors = errors,
            .messages = messages,
            .yield = yield,
            .printer = drucker,
            .fonts = fonts,
            .display = display_,
            .form = variant,
            .sapWriter = sapSchreiber,
            .singleRun = true,
        });
        startOptions = run_->open();
        startOptions.fromNumber = "0";
        startOptions.toNumber = "99999";
    }
    return *run_;
}

ExportRun& ExportFixture::nextExportRun()
{
    run_.reset();
    return exportRun();
}

std::optional<std::string> ExportFixture::sapFile() const { return readFile(sapPfad().string()); }

} // namespace zelsap::test
