// The main window's definition binds its events by name; the window publishes its methods under
// names. Both lists must hold the same names: a binding without a method fails only at start-up,
// and a published method that nothing binds is dead code nobody sees.

#include "mainwindow/Unit1.h"

#include <gtest/gtest.h>
#include <set>
#include <string_view>
#include <vector>

namespace windowtest {
namespace {

using Names = std::set<std::string_view>;

// Every method name the definition binds: its creation method and each event's.
Names boundNames(const widgets::FormDefinition& definition) {
    Names names;
    if (!definition.onCreate.empty()) {
        names.insert(definition.onCreate);
    }
    for (const widgets::ControlDefinition& control : definition.controls) {
        for (const widgets::EventBinding& binding : control.events) {
            names.insert(binding.method);
        }
    }
    return names;
}

struct Mismatch {
    Names onlyBound = {};     // bound by the definition, published by no method
    Names onlyPublished = {}; // published, bound by nothing
    Names publishedTwice = {};
};

Mismatch compare(const widgets::FormDefinition& definition,
                 const std::vector<std::string_view>& published) {
    const Names bound = boundNames(definition);
    Mismatch mismatch;
    Names seen;
    for (std::string_view name : published) {
        if (!seen.insert(name).second) {
            mismatch.publishedTwice.insert(name);
        }
        if (!bound.contains(name)) {
            mismatch.onlyPublished.insert(name);
        }
    }
    for (std::string_view name : bound) {
        if (!seen.contains(name)) {
            mismatch.onlyBound.insert(name);
        }
    }
    return mismatch;
}

TEST(MethodNames, MainWindowPublishesExactlyTheNamesItsDefinitionBinds) {
    const Mismatch mismatch =
        compare(formtidyFetchDeskDefinition(), TFormtidyFetchDesk::methodNames());
    EXPECT_EQ(mismatch.onlyBound, Names{});
    EXPECT_EQ(mismatch.onlyPublished, Names{});
    EXPECT_EQ(mismatch.publishedTwice, Names{});
}

// The comparison itself, on small definitions: each kind of mismatch is found.
struct CompareCase {
    const char* name;
    std::vector<std::string_view> published;
    Mismatch expected;
};

class MethodNamesCompare : public ::testing::TestWithParam<CompareCase> {};

TEST_P(MethodNamesCompare, FindsEachSide) {
    const widgets::FormDefinition definition{
        .name = "F",
        .onCreate = "Created",
        .controls = {{.kind = widgets::Kind::Button,
                      .name = "B",
                      .events = {{widgets::Event::Click, "Clicked"}}},
                     {.kind = widgets::Kind::Edit,
                      .name = "E",
                      .events = {{widgets::Event::Change, "Clicked"}}}},
    };
    const Mismatch mismatch = compare(definition, GetParam().published);
    EXPECT_EQ(mismatch.onlyBound, GetParam().expected.onlyBound);
    EXPECT_EQ(mismatch.onlyPublished, GetParam().expected.onlyPublished);
    EXPECT_EQ(mismatch.publishedTwice, GetParam().expected.publishedTwice);
}

INSTANTIATE_TEST_SUITE_P(
    , MethodNamesCompare,
    ::testing::Values(
        CompareCase{"Same", {"Clicked", "Created"}, {}},
        CompareCase{"CreationMissing", {"Clicked"}, {.onlyBound = {"Created"}}},
        CompareCase{"EventMissing", {"Created"}, {.onlyBound = {"Clicked"}}},
        CompareCase{"Unbound", {"Clicked", "Created", "Befehl"}, {.onlyPublished = {"Befehl"}}},
        CompareCase{"Misspelt",
                    {"Clicked", "Craeted"},
                    {.onlyBound = {"Created"}, .onlyPublished = {"Craeted"}}},
        CompareCase{"Twice", {"Clicked", "Created", "Clicked"}, {.publishedTwice = {"Clicked"}}}),
    [](const ::testing::TestParamInfo<CompareCase>& test) { return test.param.name; });

} // namespace
} // namespace windowtest
