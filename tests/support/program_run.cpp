/*
 * Builds shell commands around a program or pdftotext, runs them with std::system and reads back
 * what they wrote. The PDF helpers turn a protocol into squeezed lines, and objectTotals cuts one
 * section out of those.
 */
#include "support/program_run.h"

#include "support/files.h"
#include "support/shell.h"

#include <algorithm>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <sys/wait.h>
#include <utility>

namespace zelsap::test {

ProgramResult zelsap(const std::vector<std::string>& args, const std::filesystem::path& scratch,
                const std::vector<std::string>& without, const std::vector<std::string>& with)
{
    return execute(ZELSAP_BINARY, args, scratch, without, with);
}

ProgramResult execute(const std::string& program, const std::vector<std::string>& args,
                    const std::filesystem::path& scratch, const std::vector<std::string>& without,
                    const std::vector<std::string>& with)
{
    // The command reads env -u NAME… NAME=VALUE… program args…, with every piece passed through
    // shellQuoted.
    std::string command = "env";
    for (const auto& name : without)
        command += " -u " + shellQuoted(name);
    for (const auto& setting : with)
        command += " " + shellQuoted(setting);
    command += " " + shellQuoted(program);
    for (const auto& a : args)
        command += " " + shellQuoted(a);
    const auto out = scratch / "stdout.txt";
    const auto err = scratch / "stderr.txt";
    // A program that asks for input reads end of file instead of waiting. Each run overwrites the
    // output files in its scratch folder.
    command += " >" + shellQuoted(out.string()) + " 2>" + shellQuoted(err.string()) + " </dev/null";
    const int raw = std::system(command.c_str());
    ProgramResult e;
    // -1 when the shell did not end with a normal exit, as on a signal.
    e.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    e.out = fileBytes(out.string());
    e.err = fileBytes(err.string());
    return e;
}

std::string pdfText(const std::filesystem::path& pdf)
{
    // report.pdf gives report.layout.txt beside it.
    const auto txt = pdf.parent_path() / (pdf.stem().string() + ".layout.txt");
    const std::string command = "pdftotext -layout " + shellQuoted(pdf.string()) + " " + shellQuoted(txt.string());
    if (std::system(command.c_str()) != 0)
        return "<kein PDF>";
    return fileBytes(txt.string());
}

std::string squeezed(const std::string& line)
{
    std::string z;
    for (const char c : line)
        if (c != ' ' || (!z.empty() && z.back() != ' '))
            z += c;
    while (!z.empty() && z.back() == ' ')
        z.pop_back();
    return z;
}

std::vector<std::string> pdfLines(const std::filesystem::path& pdf)
{
    std::vector<std::string> lines;
    std::istringstream in(pdfText(pdf));
    for (std::string line; std::getline(in, line);) {
        if (std::string z = squeezed(line); !z.empty())
            lines.push_back(std::move(z));
    }
    return lines;
}

std::filesystem::path goldenFolder() { return std::filesystem::path(ZELSAP_SOURCE_DIR) / "tests" / "app" / "golden"; }

std::optional<std::string> goldenFile(const std::string& name) { return readFile(goldenFolder() / name); }

std::string withoutPrintDate(const std::string& text)
{
    // "Datum: 05.03.2024" becomes "Datum: TT.MM.JJJJ"; every match is replaced.
    return std::regex_replace(text, std::regex("Datum: [0-9]{2}\\.[0-9]{2}\\.[0-9]{4}"), "Datum: TT.MM.JJJJ");
}

std::vector<std::string> objectTotals(const std::vector<std::string>& lines, const std::string& ab)
{
    auto it = lines.begin();
    if (!ab.empty())
        it = std::find_if(it, lines.end(), [&](const std::string& z) { return z.find(ab) != std::string::npos; });
    it = std::find_if(it, lines.end(), [](const std::string& z) { return z.rfind("O B J E K T - S U M M E N", 0) == 0; });
    std::vector<std::string> out;
    if (it == lines.end())
        return out;
    // The heading itself is skipped. Lines are taken up to and including "Objekt gesamt:", or to
    // the end when that line never comes.
    for (++it; it != lines.end(); ++it) {
        out.push_back(*it);
        if (it->rfind("Objekt gesamt:", 0) == 0)
            break;
    }
    return out;
}

} // namespace zelsap::test
