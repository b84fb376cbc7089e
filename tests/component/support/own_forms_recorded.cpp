#include "support/own_forms_recorded.h"

#include "component/own_forms.h"

namespace zelsap {
namespace test {

std::vector<std::string>& ownFormCalls()
{
    static std::vector<std::string> calls;
    return calls;
}

} // namespace test

namespace {

class RecordedOwnForms : public RecordingFormPort {
public:
    ~RecordedOwnForms() override
    {
        auto& all = test::ownFormCalls();
        all.insert(all.end(), calls.begin(), calls.end());
    }
};

} // namespace

std::unique_ptr<FormPort> c_abi::ownFormPort() { return std::make_unique<RecordedOwnForms>(); }

} // namespace zelsap
