// The report of a failure that left an event handler.

#include "logic/error_texts.h"
#include "widgets/application.h"
#include "widgets/dialogs.h"

#include <cxxabi.h>
#include <iostream>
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
        std::cout << logic::errorReportConsoleText(what.kind, what.message) << std::flush;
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
