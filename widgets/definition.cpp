#include "widgets/definition.h"

#include <algorithm>

namespace widgets {

std::vector<const ControlDefinition*> tabOrderOf(const FormDefinition& definition,
                                                 std::string_view parent) {
    std::vector<const ControlDefinition*> chain;
    for (const auto& control : definition.controls) {
        if (control.parent == parent && control.tabOrder >= 0) {
            chain.push_back(&control);
        }
    }
    std::stable_sort(chain.begin(), chain.end(),
                     [](auto* a, auto* b) { return a->tabOrder < b->tabOrder; });
    return chain;
}

} // namespace widgets
