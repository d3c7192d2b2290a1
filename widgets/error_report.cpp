// The report of a failure that left an event handler.

#include "logic/error_texts.h"
#include "widgets/application.h"
#include "widgets/dialogs.h"

#include <cstdio>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace widgets {

namespace {

struct Failure {
    std::string kind;
    std::string message;
};

std::string demangled(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && name ? name.get() : type.name();
}

Failure describe(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return {demangled(typeid(e)), e.what()};
    } catch (...) {
        return {"unknown failure", ""};
    }
}

} // namespace

void Application::handleException(std::exception_ptr failure) noexcept {
    if (reportShowing_) {
        halt(0); // a failure while a report is shown
    }
    if (reportsOff_) {
        return;
    }
    const Failure what = describe(failure);
    if (terminated_) {
        // The window has been closed while a command kept running: nobody looks at dialogs now.
        // Through stdio, not iostreams: their start-up builds every locale facet, a cost each
        // start would pay for a text that only a failure writes.
        const std::string text = logic::errorReportConsoleText(what.kind, what.message);
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
        return;
    }
    reportShowing_ = true;
    const int result = showErrorReport(title_, logic::errorReportText(what.message));
    reportShowing_ = false;
    if (result == ResultAbort) {
        reportsOff_ = true;
        halt(0);
    }
}

} // namespace widgets
