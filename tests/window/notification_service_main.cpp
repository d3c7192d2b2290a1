// The window tests' notification service as a program of its own, for the tests that drive the
// installed program from outside. Usage: notification_service LOG
//
// On the session bus of its environment it owns the service's name, prints "ready" and a
// newline once it does, and answers every Notify call; each call is appended to LOG as one line
// of GVariant text (a dictionary of the call's fields), flushed at once. SIGTERM ends it.

#include "notification_service.h"

#include <cstdio>
#include <fstream>
#include <glib-unix.h>
#include <iostream>
#include <signal.h>

namespace {

std::string printed(const windowtest::NotifyCall& call) {
    std::vector<const char*> actions;
    for (const std::string& action : call.actions) {
        actions.push_back(action.c_str());
    }
    GVariantDict fields;
    g_variant_dict_init(&fields, nullptr);
    g_variant_dict_insert(&fields, "id", "u", call.id);
    g_variant_dict_insert(&fields, "sender", "s", call.sender.c_str());
    g_variant_dict_insert(&fields, "application", "s", call.application.c_str());
    g_variant_dict_insert(&fields, "replaces_id", "u", call.replacesId);
    g_variant_dict_insert(&fields, "icon", "s", call.icon.c_str());
    g_variant_dict_insert(&fields, "summary", "s", call.summary.c_str());
    g_variant_dict_insert(&fields, "body", "s", call.body.c_str());
    g_variant_dict_insert_value(&fields, "actions",
                                g_variant_new_strv(actions.data(), gssize(actions.size())));
    g_variant_dict_insert(&fields, "hints", "s", call.hints.c_str());
    g_variant_dict_insert(&fields, "expire_timeout", "i", call.expireTimeout);
    const std::unique_ptr<GVariant, windowtest::Releaser<g_variant_unref>> dictionary{
        g_variant_ref_sink(g_variant_dict_end(&fields))};
    const std::unique_ptr<gchar, windowtest::Releaser<g_free>> text{
        g_variant_print(dictionary.get(), TRUE)};
    return text.get();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: notification_service LOG\n";
        return 2;
    }
    const char* address = g_getenv("DBUS_SESSION_BUS_ADDRESS");
    if (!address || !*address) {
        std::cerr << "notification_service: no session bus in DBUS_SESSION_BUS_ADDRESS\n";
        return 1;
    }
    std::ofstream log(argv[1], std::ios::app);
    if (!log) {
        std::cerr << "notification_service: cannot write " << argv[1] << '\n';
        return 1;
    }
    try {
        windowtest::NotificationService service(
            address, windowtest::NotificationService::Behaviour::Answering);
        service.onCall(
            [&log](const windowtest::NotifyCall& call) { log << printed(call) << std::endl; });
        const std::unique_ptr<GMainLoop, windowtest::Releaser<g_main_loop_unref>> loop{
            g_main_loop_new(nullptr, FALSE)};
        g_unix_signal_add(
            SIGTERM,
            [](gpointer running) {
                g_main_loop_quit(static_cast<GMainLoop*>(running));
                return gboolean{G_SOURCE_REMOVE};
            },
            loop.get());
        std::cout << "ready" << std::endl;
        g_main_loop_run(loop.get());
    } catch (const std::exception& failure) {
        std::cerr << "notification_service: " << failure.what() << '\n';
        return 1;
    }
    return 0;
}
