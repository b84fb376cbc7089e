/*
 * Builds the setting for the export tests. It makes a client database in a fresh folder, or on the
 * shared PostgreSQL server when the environment asks for one, with shared state, a VAT table and
 * scripted dialogs. The form and the formless run are made on first use and share the same client,
 * ports and recorders; freshForm and nextExportRun drop the old object first. The destructor
 * releases the run and the form before closing the database.
 */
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
    // Any non-empty value selects the server; an unset or empty variable keeps the clients in
    // files.
    const char* setting = std::getenv("ZELSAP_TEST_CLIENT_ON_SERVER");
    return setting && *setting;
}

class ServerEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // As a global environment, skipping here skips every test when the server is asked for but
        // not available, giving the server's reason.
        if (clientOnServer() && !PgServer::shared().available())
            GTEST_SKIP() << PgServer::shared().skipReason();
    }
};

// The pointer exists only so the registration runs at static initialization; gtest owns the
// environment.
[[maybe_unused]] const auto* const registered = ::testing::AddGlobalTestEnvironment(new ServerEnvironment);

} // namespace

ExportFixture::ExportFixture(const std::string& name, Date statusMonth) : SampleClient(db_)
{
    // The same test runs once on files and once on the server, maybe at the
    // same moment: each needs a folder of its own.
    dir_ = freshFolder("export/" + name + (clientOnServer() ? ".server" : ""));
    // This is the folder where sapPath puts wsasap.txt.
    std::filesystem::create_directories(dir_ / "transfer");
    std::string path = (dir_ / "mandant.db").string();
    if (clientOnServer()) {
        // On the server the database is new and named after the test, and path then holds what the
        // server returns, used below as the client's database name.
        path = PgServer::shared().newDatabase(name);
        // The local folder of a server client (setting 350, by default the
        // working folder) stands where the client's folder would.
        std::filesystem::current_path(dir_);
    }
    db_ = createClientDatabase(engine, path, databasePassword());
    client(statusMonth.toIso());
    state.gDbName = path;
    state.gStatusMonat = statusMonth;
    state.gAufrufParameter[0] = path;
    state.gAufrufParameter[5] = statusMonth;
    state.gAufrufParameter[53] = std::int32_t{1};
    vat = std::make_unique<MwstTabelle>(errors, messages);
    vat->setLaden(vatLoaderFor(engine, path, databasePassword()));
    // Any question that no test has scripted is answered Yes.
    messages.defaultAnswer = MsgResult::Yes;
}

ExportFixture::~ExportFixture()
{
    // The run and the form are released before the database is closed, so neither outlives it.
    run_.reset();
    form_.reset();
    db_.close();
}

FrmZelsap& ExportFixture::form()
{
    // The form is made once and reused until freshForm. Form_Initialize and Form_Load run in the
    // window's order, then the range is set wide so tests begin with objects 0 to 99999.
    if (!form_) {
        form_ = std::make_unique<FrmZelsap>(ExportFormHost{
            .state = state,
            .engine = engine,
            .vat = *vat,
            .errors = errors,
            .messages = messages,
            .view = view,
            .yield = yield,
            .cancelDialog = cancel,
            .printer = printer,
            .fonts = fonts,
            .optionsDialog = optionsDialog,
            .periodDialog = periodDialog,
            .form = variant,
            .inputBox = &input,
            .siblings = &siblings,
            .sapWriter = sapWriter,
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
            .vat = *vat,
            .errors = errors,
            .messages = messages,
            .yield = yield,
            .printer = printer,
            .fonts = fonts,
            .display = display_,
            .form = variant,
            .sapWriter = sapWriter,
            .singleRun = true,
        });
        // open() gives the options the run would start from; the range is then set wide, and tests
        // change startOptions before calling run.
        startOptions = run_->open();
        startOptions.fromNumber = "0";
        startOptions.toNumber = "99999";
    }
    return *run_;
}

ExportRun& ExportFixture::nextExportRun()
{
    // Resetting first destroys the old run, so the new one is opened on the same client and
    // overwrites startOptions.
    run_.reset();
    return exportRun();
}

// Tests compare the result with the expected bytes, and nullopt when no file exists.
std::optional<std::string> ExportFixture::sapFile() const { return readFile(sapPath().string()); }

} // namespace zelsap::test
