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
                const std::vector<std::string>& ohne, const std::vector<std::string>& mit)
{
    return execute(ZELSAP_BINARY, args, scratch, ohne, mit);
}

ProgramResult execute(const std::string& program, const std::vector<std::string>& args,
                    const std::filesystem::path& scratch, const std::vector<std::string>& ohne,
                    const std::vector<std::string>& mit)
{
    std::string befehl = "env";
    for (const auto& name : ohne)
        befehl += " -u " + shellQuoted(name);
    for (const auto& setzung : mit)
        befehl += " " + shellQuoted(setzung);
    befehl += " " + shellQuoted(program);
    for (const auto& a : args)
        befehl += " " + shellQuoted(a);
    const auto out = scratch / "stdout.txt";
    const auto err = scratch / "stderr.txt";
    befehl += " >" + shellQuoted(out.string()) + " 2>" + shellQuoted(err.string()) + " </dev/null";
    const int roh = std::system(befehl.c_str());
    ProgramResult e;
    e.status = WIFEXITED(roh) ? WEXITSTATUS(roh) : -1;
    e.out = fileBytes(out.string());
    e.err = fileBytes(err.string());
    return e;
}

std::string pdfText(const std::filesystem::path& pdf)
{
    const auto txt = pdf.parent_path() / (pdf.stem().string() + ".layout.txt");
    const std::string befehl = "pdftotext -layout " + shellQuoted(pdf.string()) + " " + shellQuoted(txt.string());
    if (std::system(befehl.c_str()) != 0)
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
    for (std::string zeile; std::getline(in, zeile);) {
        if (std::string z = squeezed(zeile); !z.empty())
            lines.push_back(std::move(z));
    }
    return lines;
}

std::filesystem::path goldenFolder() { return std::filesystem::path(ZELSAP_SOURCE_DIR) / "tests" / "app" / "golden"; }

std::optional<std::string> goldenFile(const std::string& name) { return readFile(goldenFolder() / name); }

std::string withoutPrintDate(const std::string& text)
{
    return std::regex_replace(text, std::regex("Datum: [0-9]{2}\\.[0-9]{2}\\.[0-9]{4}"), "Datum: TT.MM.JJJJ");
}

std::vector<std::string> objektSummen(const std::vector<std::string>& lines, const std::string& ab)
{
    auto it = lines.begin();
    if (!ab.empty())
        it = std::find_if(it, lines.end(), [&](const std::string& z) { return z.find(ab) != std::string::npos; });
    it = std::find_if(it, lines.end(), [](const std::string& z) { return z.rfind("O B J E K T - S U M M E N", 0) == 0; });
    std::vector<std::string> out;
    if (it == lines.end())
        return out;
    for (++it; it != lines.end(); ++it) {
        out.push_back(*it);
        if (it->rfind("Objekt gesamt:", 0) == 0)
            break;
    }
    return out;
}

} // namespace zelsap::test
