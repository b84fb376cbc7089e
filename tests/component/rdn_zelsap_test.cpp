#include "values/runtime_error.h"
#include "component/entry_parameters.h"
#include "component/rdn_zelsap.h"
#include "support/call_parameters.h"

#include <gtest/gtest.h>

namespace zelsap::test {

TEST(rdnZELSAP, EntryCallStoresTheParametersAndShowsItsFormModally)
{
    RecordingFormPort forms;
    std::string seenDbName;
    forms.whileOpen = [&](SharedState& state) { seenDbName = state.gDbName; };
    {
        rdnZELSAP component(forms);
        auto parameters = hostParameters();
        parameters[60] = Variant(std::vector<std::int16_t>{1, 2, 3});
        component.ZELSAP_Aufruf(parameters);
        const SharedState& s = component.state();
        EXPECT_EQ(seenDbName, "/daten/mandant01.db");
        EXPECT_EQ(s.gParameter2, 3);
        EXPECT_EQ(s.gStatusMonat, Date::serial(2024, 3, 1));
        EXPECT_EQ(s.gParameter39, Variant(std::int32_t{17}));
        EXPECT_EQ(s.gAufrufParameter[60], parameters[60]);
        EXPECT_EQ(s.gConnectPrefix, "");

        component.BeSAP_Aufruf(hostParameters());
        EXPECT_EQ(component.state().gConnectPrefix, "Access 2000;");
        EXPECT_TRUE(component.state().gAufrufParameter[60].isEmpty()) << "copied afresh at every call";
        component.ausblenden();
        component.einblenden();
    }
    EXPECT_EQ(forms.calls, (std::vector<std::string>{"showModal frmZELSAP", "showModal frmBeSAP", "hide frmZELSAP",
                                                      "show frmZELSAP", "unload frmZELSAP"}));
}

TEST(rdnZELSAP, EinblendenBeforeAnyCallShowsTheFormWithoutParameters)
{
    RecordingFormPort forms;
    rdnZELSAP component(forms);
    component.einblenden();
    EXPECT_EQ(forms.calls, std::vector<std::string>{"show frmZELSAP"});
    EXPECT_EQ(component.state().gDbName, "");
}

TEST(rdnZELSAP, BadParametersFailBeforeAnyFormAndKeepTheState)
{
    struct Case {
        const char* what;
        std::size_t size;       // array length given to the call
        int index = -1;         // element to replace
        Variant value;
        std::int32_t error;
    };
    const Case cases[] = {
        {"empty array", 0, -1, {}, vb_error::SubscriptOutOfRange},
        {"ends before 39", 39, -1, {}, vb_error::SubscriptOutOfRange},
        {"longer than 101", 102, -1, {}, vb_error::SubscriptOutOfRange},
        {"0 Empty", 101, 0, Variant(), vb_error::SubscriptOutOfRange},
        {"0 empty text", 101, 0, Variant(""), vb_error::SubscriptOutOfRange},
        {"0 a number", 101, 0, Variant(std::int32_t{5}), vb_error::TypeMismatch},
        {"2 Empty", 101, 2, Variant(), vb_error::SubscriptOutOfRange},
        {"2 Null", 101, 2, Variant::null(), vb_error::SubscriptOutOfRange},
        {"2 text", 101, 2, Variant("drei"), vb_error::TypeMismatch},
        {"2 too large", 101, 2, Variant(std::int32_t{256}), vb_error::Overflow},
        {"5 Empty", 101, 5, Variant(), vb_error::SubscriptOutOfRange},
        {"5 no date", 101, 5, Variant("März"), vb_error::TypeMismatch},
        {"5 array", 101, 5, Variant(std::vector<std::int16_t>{1}), vb_error::TypeMismatch},
    };
    for (const Case& c : cases) {
        RecordingFormPort forms;
        rdnZELSAP component(forms);
        component.state().gDbName = "vorher";
        auto parameters = hostParameters();
        if (c.index >= 0)
            parameters[static_cast<std::size_t>(c.index)] = c.value;
        parameters.resize(c.size);
        for (const bool besap : {false, true}) {
            try {
                besap ? component.BeSAP_Aufruf(parameters) : component.ZELSAP_Aufruf(parameters);
                ADD_FAILURE() << c.what << ": no error";
            } catch (const RuntimeError& e) {
                EXPECT_EQ(e.number(), c.error) << c.what;
                if (c.index >= 0) {
                    EXPECT_NE(e.description().find("Aufrufparameter " + std::to_string(c.index)), std::string::npos)
                        << e.description();
                }
            }
        }
        EXPECT_TRUE(forms.calls.empty()) << c.what;
        EXPECT_EQ(component.state().gDbName, "vorher") << c.what;
    }
}

TEST(rdnZELSAP, ShortArrayWithEveryReadElementIsPaddedWithEmpty)
{
    RecordingFormPort forms;
    rdnZELSAP component(forms);
    auto parameters = hostParameters();
    parameters.resize(40);
    parameters[39] = Variant();
    component.ZELSAP_Aufruf(parameters);
    EXPECT_TRUE(component.state().gAufrufParameter[100].isEmpty());
    EXPECT_EQ(forms.calls.size(), 1u);
}

TEST(rdnZELSAP, ElementFourIsReadOnlyByTheAccountNumberCall)
{
    RecordingFormPort forms;
    rdnZELSAP component(forms);
    auto parameters = hostParameters();
    parameters[4] = Variant::null();
    EXPECT_NO_THROW(component.ZELSAP_Aufruf(parameters));
    EXPECT_THROW(component.BeSAP_Aufruf(parameters), RuntimeError);
}

TEST(rdnZELSAP, SecondEntryCallWhileTheFormIsOpenIsRefused)
{
    RecordingFormPort forms;
    rdnZELSAP component(forms);
    std::int32_t inner = 0;
    bool first = true;
    forms.whileOpen = [&](SharedState&) {
        if (!first)
            return;
        first = false;
        try {
            component.BeSAP_Aufruf(hostParameters());
        } catch (const RuntimeError& e) {
            inner = e.number();
        }
    };
    component.ZELSAP_Aufruf(hostParameters());
    EXPECT_EQ(inner, 400);
    EXPECT_EQ(forms.calls, std::vector<std::string>{"showModal frmZELSAP"});
    EXPECT_NO_THROW(component.BeSAP_Aufruf(hostParameters())) << "open again after the form closed";
}

TEST(rdnZELSAP, ElementFortyOneEqualTo2187SetsWithoutUnitCount)
{
    struct Case { Variant value; bool set; };
    const Case cases[] = {
        {Variant(std::int32_t{2187}), true}, {Variant(2187.0), true}, {Variant("2187"), true},
        {Variant(Currency::fromUnits(2187)), true}, {Variant(std::int32_t{2186}), false},
        {Variant(), false}, {Variant::null(), false}, {Variant("x2187"), false}, {Variant(2187.5), false},
    };
    for (const Case& c : cases) {
        SharedState state;
        state.gOhneBeAnzahl = !c.set;
        state.gAufrufParameter[41] = c.value;
        setWithoutUnitCount(state);
        EXPECT_EQ(state.gOhneBeAnzahl, c.set) << c.value.kindName();
    }
}

TEST(rdnZELSAP, HelpContextsComeFromElementSixty)
{
    SharedState state;
    std::vector<std::int16_t> table(250, 0);
    table[30] = 4711;
    table[200] = 9;
    table[201] = 99;
    state.gAufrufParameter[60] = Variant(table);
    LoadHelpContexts(state);
    EXPECT_EQ(state.gHilfeKontexte[30], 4711);
    EXPECT_EQ(state.gHilfeKontexte[200], 9);

    state.gAufrufParameter[60] = Variant(std::vector<std::int16_t>{1, 2});
    LoadHelpContexts(state);
    EXPECT_EQ(state.gHilfeKontexte[1], 2);
    EXPECT_EQ(state.gHilfeKontexte[30], 0) << "entries beyond a short table are cleared";

    state.gAufrufParameter[60] = Variant();
    EXPECT_THROW(LoadHelpContexts(state), RuntimeError);
    EXPECT_EQ(state.gHilfeKontexte[1], 0);
}

} // namespace zelsap::test
