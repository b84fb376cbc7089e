#include "abi/rdnzelsap_c.h"
#include "support/own_forms_recorded.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelsap::test {
namespace {

struct HostForms {
    std::vector<std::string> calls;
    int32_t answer = 0;
};

rdnzelsap_forms callbacks(HostForms& host)
{
    rdnzelsap_forms f{};
    f.user = &host;
    f.show_modal = [](void* user, int32_t form) {
        auto* h = static_cast<HostForms*>(user);
        h->calls.push_back("modal " + std::to_string(form));
        return h->answer;
    };
    f.show = [](void* user, int32_t form) { static_cast<HostForms*>(user)->calls.push_back("show " + std::to_string(form)); };
    f.unload = [](void* user, int32_t form) { static_cast<HostForms*>(user)->calls.push_back("unload " + std::to_string(form)); };
    return f;
}

rdnzelsap_value text(const char* t) { rdnzelsap_value v{}; v.kind = RDNZELSAP_STRING; v.text = t; return v; }
rdnzelsap_value integer(int32_t kind, int64_t i) { rdnzelsap_value v{}; v.kind = kind; v.integer = i; return v; }

std::vector<rdnzelsap_value> parameters()
{
    std::vector<rdnzelsap_value> p(101);
    p[0] = text("/daten/mandant01.db");
    p[2] = integer(RDNZELSAP_BYTE, 3);
    p[4] = text("Access 2000;");
    p[5] = integer(RDNZELSAP_DATE, 45352);
    return p;
}

} // namespace

TEST(CInterface, CreateCallAndRelease)
{
    HostForms host;
    const rdnzelsap_forms forms = callbacks(host);
    rdnzelsap* object = rdnzelsap_create(&forms);
    ASSERT_NE(object, nullptr);
    auto p = parameters();
    const int16_t contexts[] = {0, 5, 7};
    p[60].kind = RDNZELSAP_INTEGER_ARRAY;
    p[60].array = contexts;
    p[60].array_length = 3;
    EXPECT_EQ(rdnzelsap_zelsap_aufruf(object, p.data(), p.size()), 0);
    EXPECT_STREQ(rdnzelsap_last_error(object), "");
    EXPECT_EQ(rdnzelsap_besap_aufruf(object, p.data(), p.size()), 0);
    EXPECT_EQ(rdnzelsap_einblenden(object), 0);
    EXPECT_EQ(rdnzelsap_ausblenden(object), 0) << "a missing callback is no error";
    rdnzelsap_release(object);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"modal 0", "modal 1", "show 0", "unload 0"}));
}

TEST(CInterface, ErrorsComeBackAsNumberAndText)
{
    HostForms host;
    const rdnzelsap_forms forms = callbacks(host);
    rdnzelsap* object = rdnzelsap_create(&forms);

    auto p = parameters();
    p[5] = text("kein Datum");
    EXPECT_EQ(rdnzelsap_zelsap_aufruf(object, p.data(), p.size()), 13);
    EXPECT_NE(std::string(rdnzelsap_last_error(object)).find("Aufrufparameter 5"), std::string::npos);

    p = parameters();
    EXPECT_EQ(rdnzelsap_zelsap_aufruf(object, p.data(), 30), 9);
    p[2] = integer(RDNZELSAP_BYTE, 300);
    EXPECT_EQ(rdnzelsap_zelsap_aufruf(object, p.data(), p.size()), 13);
    p = parameters();
    p[0].text = nullptr;
    EXPECT_EQ(rdnzelsap_zelsap_aufruf(object, p.data(), p.size()), 13);
    p = parameters();
    p[17].kind = 99;
    EXPECT_EQ(rdnzelsap_zelsap_aufruf(object, p.data(), p.size()), 13);
    EXPECT_EQ(rdnzelsap_zelsap_aufruf(object, nullptr, 101), 5);
    EXPECT_TRUE(host.calls.empty());

    p = parameters();
    host.answer = 482;
    EXPECT_EQ(rdnzelsap_zelsap_aufruf(object, p.data(), p.size()), 482);
    EXPECT_NE(std::string(rdnzelsap_last_error(object)).find("frmZELSAP"), std::string::npos);
    host.answer = 0;
    EXPECT_EQ(rdnzelsap_zelsap_aufruf(object, p.data(), p.size()), 0);
    EXPECT_STREQ(rdnzelsap_last_error(object), "") << "cleared by the next call";
    rdnzelsap_release(object);

    EXPECT_EQ(rdnzelsap_einblenden(nullptr), 91);
    EXPECT_STREQ(rdnzelsap_last_error(nullptr), "");
    rdnzelsap_release(nullptr);
}

TEST(CInterface, WithoutAModalCallbackTheComponentShowsItsOwnForms)
{
    zelsap::test::ownFormCalls().clear();
    rdnzelsap* without = rdnzelsap_create(nullptr);
    HostForms host;
    rdnzelsap_forms onlyShow = callbacks(host);
    onlyShow.show_modal = nullptr;
    rdnzelsap* withoutModal = rdnzelsap_create(&onlyShow);
    const auto p = parameters();
    EXPECT_EQ(rdnzelsap_zelsap_aufruf(without, p.data(), p.size()), 0);
    EXPECT_EQ(rdnzelsap_besap_aufruf(withoutModal, p.data(), p.size()), 0);
    EXPECT_EQ(rdnzelsap_einblenden(withoutModal), 0);
    rdnzelsap_release(without);
    rdnzelsap_release(withoutModal);
    EXPECT_TRUE(host.calls.empty()) << "the host's other callbacks belong to its own forms";
    EXPECT_EQ(zelsap::test::ownFormCalls(),
              (std::vector<std::string>{"showModal frmZELSAP", "unload frmZELSAP", "showModal frmBeSAP",
                                        "show frmZELSAP", "unload frmZELSAP"}));
}

} // namespace zelsap::test
