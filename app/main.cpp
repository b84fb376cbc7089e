// zelsap: runs the command named by the first argument.
#include "command.h"
#include "printable_output.h"
#include "version.h"

#include "cli/parser.h"

#include <QString>
#include <QtGlobal>

#include <iostream>

namespace {

QtMessageHandler qtsOwn = nullptr;

// Without XDG_RUNTIME_DIR (cron, root, a service) Qt takes a folder of its
// own under /tmp, made for this user alone, and says so before every
// command's output; that is no news to the clerk. Any other notice of Qt,
// such a folder owned by someone else included, still goes out.
void qtMessage(QtMsgType art, const QMessageLogContext& location, const QString& text)
{
    if (art == QtWarningMsg && text.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    if (qtsOwn)
        qtsOwn(art, location, text);
}

} // namespace

int main(int argc, char** argv)
{
    qtsOwn = qInstallMessageHandler(qtMessage);
    const zelsap::app::PrintableStandardStreams readable;
    const std::unique_ptr<zelsap::Parser> parser = zelsap::buildParser();
    if (argc < 2) {
        std::cerr << parser->program->help();
        return 2;
    }
    if (const std::optional<int> status = zelsap::cli::parse(*parser->program, argc, argv, std::cout, std::cerr))
        return *status;
    if (parser->version) {
        std::cout << zelsap::app::versionText();
        return 0;
    }
    for (const auto& [command, run] : parser->commands) {
        if (!command->parsed())
            continue;
        try {
            return run();
        } catch (const zelsap::cli::UsageError& e) {
            return zelsap::cli::wrongUsage(*command, e.what(), std::cerr);
        }
    }
    return zelsap::cli::wrongUsage(*parser->program, "Befehl fehlt", std::cerr);
}
