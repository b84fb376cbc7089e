#pragma once
// The options that choose what a run covers, spelled and explained alike
// in every command that takes them (zelsap export, zelsap check).
#include <CLI/CLI.hpp>

#include <optional>
#include <string>

namespace zelsap::app {

// The texts as given; unset when the option was not.
struct SelectionTexts {
    std::optional<std::string> objekte;  // --objects VON-BIS
    std::optional<std::string> accounts;   // --accounts VON-BIS
    std::optional<std::string> monat;    // --month MM.JJ
    std::optional<std::string> zeitraum; // --period MM.JJ-MM.JJ
};

// Adds --objects and --accounts, --month and --period (each pair excluding
// the other); `kontenHilfe` says what an account range does in the command.
void addSelectionOptions(CLI::App& befehl, SelectionTexts& texte, const std::string& kontenHilfe);

} // namespace zelsap::app
