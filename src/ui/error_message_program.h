#pragma once
// The host's error-message program rdnAllgError: takes the values of one
// error report in a fixed order, shows them and returns when the user has
// closed the message.
#include "ui/sibling_components.h"

#include <cstdint>
#include <iosfwd>
#include <string>

namespace zelsap {

inline constexpr const char* GeneralErrorName = "rdnAllgError";

class ErrorMessageProgram : public SiblingComponent {
public:
    virtual void setErrorNo(std::int32_t number) = 0;
    virtual void setErrorText(const std::string& text) = 0;
    virtual void setHelpFile(const std::string& file) = 0;
    virtual void setHelpContext(const std::string& context) = 0;
    virtual void setProgramName(const std::string& name) = 0;
    virtual void setErrorLocation(const std::string& location) = 0;
    virtual void setExtra1(const std::string& text) = 0;
    virtual void setExtra2(const std::string& text) = 0;
    virtual void setSwitch(bool flag) = 0;
    // Shows the report; returns when the user has closed it.
    virtual void show() = 0;
    virtual std::int16_t answer() const = 0;
};

// Keeps the values of one report for a form that shows them, and answers
// 1 (OK).
class ErrorMessageValues : public ErrorMessageProgram {
public:
    void setErrorNo(std::int32_t number) override { number_ = number; }
    void setErrorText(const std::string& text) override { text_ = text; }
    void setHelpFile(const std::string& file) override { helpFile_ = file; }
    void setHelpContext(const std::string& context) override { helpContext_ = context; }
    void setProgramName(const std::string& name) override { program_ = name; }
    void setErrorLocation(const std::string& location) override { location_ = location; }
    void setExtra1(const std::string& text) override { extra1_ = text; }
    void setExtra2(const std::string& text) override { extra2_ = text; }
    void setSwitch(bool) override {}
    std::int16_t answer() const override { return 1; }

protected:
    std::int32_t number_ = 0;
    std::string text_, helpFile_, helpContext_, program_, location_, extra1_, extra2_;
};

// The batch form: writes each report as a block of lines to a stream
// (standard error in batch runs).
class StreamErrorMessageProgram : public ErrorMessageValues {
public:
    explicit StreamErrorMessageProgram(std::ostream& out) : out_(out) {}
    void show() override;

private:
    std::ostream& out_;
};

// Registers the batch form under "rdnAllgError"; the stream must outlive the registry's use.
void registerStreamErrorMessageProgram(SiblingRegistry& registry, std::ostream& out);

} // namespace zelsap
