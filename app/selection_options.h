#pragma once
// The options that choose what a run covers, spelled and explained alike
// in every command that takes them (zelsap export, zelsap check).
#include <CLI/CLI.hpp>

#include <optional>
#include <string>

namespace zelsap::app {

// The texts as given; unset when the option was not.
struct SelectionTexts {
    std::optional<std::string> objects;  // --objects VON-BIS
    std::optional<std::string> accounts;   // --accounts VON-BIS
    std::optional<std::string> month;    // --month MM.JJ
    std::optional<std::string> period; // --period MM.JJ-MM.JJ
};

// Adds --objects and --accounts, --month and --period (each pair excluding
// the other); `accountsHelp` says what an account range does in the command.
void addSelectionOptions(CLI::App& command, SelectionTexts& texts, const std::string& accountsHelp);

} // namespace zelsap::app
