#pragma once
// The platform's input box: a prompt, a title and a default answer. Cancel
// gives "", as the original's input box does.
#include <deque>
#include <string>
#include <vector>

namespace zelsap {

class InputBoxPort {
public:
    virtual ~InputBoxPort() = default;
    virtual std::string ask(const std::string& prompt, const std::string& title, const std::string& defaultAnswer) = 0;
};

// For batch runs and tests: answers from a script; with the script used up,
// the default answer (as pressing OK at once would).
class ScriptedInputBox : public InputBoxPort {
public:
    struct Asked {
        std::string prompt;
        std::string title;
        std::string defaultAnswer;
    };

    void script(std::vector<std::string> answers) { answers_.assign(answers.begin(), answers.end()); }
    std::string ask(const std::string& prompt, const std::string& title, const std::string& defaultAnswer) override
    {
        asked_.push_back({prompt, title, defaultAnswer});
        if (answers_.empty())
            return defaultAnswer;
        std::string answer = std::move(answers_.front());
        answers_.pop_front();
        return answer;
    }
    const std::vector<Asked>& asked() const { return asked_; }

private:
    std::deque<std::string> answers_;
    std::vector<Asked> asked_;
};

} // namespace zelsap
