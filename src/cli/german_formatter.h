#pragma once
// Help texts in German, one line per option however long its names.
#include <CLI/CLI.hpp>

namespace zelsap::cli {

class GermanFormatter : public CLI::Formatter {
public:
    GermanFormatter();
    std::string make_help(const CLI::App* app, std::string name, CLI::AppFormatMode mode) const override;
    std::string make_usage(const CLI::App* app, std::string name) const override;
    std::string make_group(std::string group, bool is_positional, std::vector<const CLI::Option*> opts) const override;
    std::string make_option_name(const CLI::Option* opt, bool is_positional) const override;
    std::string make_option_opts(const CLI::Option* opt) const override;
};

} // namespace zelsap::cli
