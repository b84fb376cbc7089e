/*
 * Writes each error report as a block of text lines and registers that writer under rdnAllgError.
 */
#include "ui/error_message_program.h"

#include <ostream>

namespace zelsap {
namespace {

// Further lines of a value line up under its first line.
std::string indented(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        out += c;
        if (c == '\n')
            out += "       ";
    }
    return out;
}

} // namespace

void StreamErrorMessageProgram::show()
{
    out_ << "Fehler " << number_ << ": " << indented(text_) << '\n';
    // Empty optional fields are left out, and the help context is printed only when a help file is
    // given.
    if (!location_.empty())
        out_ << "  Ort: " << indented(location_) << '\n';
    if (!program_.empty())
        out_ << "  Programm: " << program_ << '\n';
    if (!helpFile_.empty())
        out_ << "  Hilfe: " << helpFile_ << " (Kontext " << helpContext_ << ")\n";
    for (const std::string* extra : {&extra1_, &extra2_})
        if (!extra->empty())
            out_ << "  " << *extra << '\n';
    // Flushed so the whole report is written before show returns.
    out_.flush();
}

void registerStreamErrorMessageProgram(SiblingRegistry& registry, std::ostream& out)
{
    // The factory holds out by reference, so every program it creates writes to that one stream.
    registry.add(GeneralErrorName, [&out] { return std::make_unique<StreamErrorMessageProgram>(out); });
}

} // namespace zelsap
