// One application object for the whole test program: fonts, printers and
// widgets need it. Runs offscreen (QT_QPA_PLATFORM is set by the build).
#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

namespace zelsap::test {
namespace {

class QtApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (QCoreApplication::instance() == nullptr) {
            ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
            app_ = new QApplication(argc_, argv_);
        }
    }
    void TearDown() override
    {
        delete app_;
        app_ = nullptr;
    }

private:
    int argc_ = 1;
    char name_[16] = "test_qt";
    char* argv_[2] = {name_, nullptr};
    QApplication* app_ = nullptr;
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

} // namespace
} // namespace zelsap::test
