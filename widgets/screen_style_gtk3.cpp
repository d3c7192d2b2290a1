#include "widgets/screen_style_gtk3.h"

#include "widgets/glib_handles.h"

#include <memory>
#include <stdexcept>
#include <string>

namespace widgets::toolkit {

namespace {

constexpr const char* controlClass = "tfd-control";

// GTK 3's default theme gives entries, buttons and check boxes minimum sizes above those a
// window definition uses (25 px entries and buttons, 22 px check boxes, captions that just fit);
// without the padding and with a narrower gap beside the tick box the text still fits.
constexpr const char* fittingSizes =
    "entry.tfd-control { min-height: 0; padding-top: 0; padding-bottom: 0; }"
    "button.tfd-control { min-height: 0; min-width: 0; padding: 0 4px; }"
    "checkbutton.tfd-control { min-height: 0; padding: 0; }"
    "checkbutton.tfd-control check { margin: 0 2px 0 0; }";

// GTK's built-in Adwaita draws the tick of a ticked box from an SVG picture, and the SVG loader
// brings librsvg, libxml2 and ICU with it: some 8 MB of memory and a fifth of the start-up, for
// one 14-pixel tick. The theme carries the same tick drawn in advance as a symbolic PNG, its
// fallback where SVG cannot be read, and that one looks the same to the pixel. It is taken only
// while that theme is in use: another theme draws its ticks as it likes.
constexpr const char* adwaitaTick =
    "/org/gtk/libgtk/theme/Adwaita/assets/check-symbolic.symbolic.png";

// The theme in use, as GTK chooses it: GTK_THEME before the settings, Adwaita without either.
std::string themeName(GtkSettings* settings) {
    std::string name;
    if (const char* forced = g_getenv("GTK_THEME"); forced && *forced) {
        name = forced;
        name = name.substr(0, name.find(':')); // a variant follows the colon
    } else {
        gchar* chosen = nullptr;
        g_object_get(settings, "gtk-theme-name", &chosen, nullptr);
        const OwnedText owned{chosen};
        name = owned ? owned.get() : "";
    }
    return name.empty() ? "Adwaita" : name;
}

// GTK takes a theme from its own resources before it looks for one of that name in folders.
bool drawsAdwaitaTicks(GtkSettings* settings) {
    return themeName(settings) == "Adwaita" &&
           g_resources_get_info("/org/gtk/libgtk/theme/Adwaita/gtk.css",
                                G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr, nullptr, nullptr) &&
           g_resources_get_info(adwaitaTick, G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr, nullptr,
                                nullptr);
}

// One screen's style sheet, taken once: GTK restyles every widget of the screen when a sheet of
// the screen changes.
class ScreenStyle {
  public:
    explicit ScreenStyle(GdkScreen* screen)
        : provider_(gtk_css_provider_new()),
          settings_(GTK_SETTINGS(g_object_ref(gtk_settings_get_for_screen(screen)))) {
        load();
        gtk_style_context_add_provider_for_screen(screen, GTK_STYLE_PROVIDER(provider_.get()),
                                                  GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
        themeHandler_ = g_signal_connect_swapped(settings_.get(), "notify::gtk-theme-name",
                                                 G_CALLBACK(&ScreenStyle::themeChanged), this);
    }
    ~ScreenStyle() { g_signal_handler_disconnect(settings_.get(), themeHandler_); }
    ScreenStyle(const ScreenStyle&) = delete;
    ScreenStyle& operator=(const ScreenStyle&) = delete;

  private:
    void load() {
        std::string css = fittingSizes;
        if (drawsAdwaitaTicks(settings_.get())) {
            css += "checkbutton.tfd-control check:checked { -gtk-icon-source: "
                   "-gtk-recolor(url(\"resource://" +
                   std::string(adwaitaTick) + "\")); }";
        }
        GError* rawError = nullptr;
        if (!gtk_css_provider_load_from_data(provider_.get(), css.c_str(), -1, &rawError)) {
            const OwnedError error{rawError};
            throw std::logic_error("style sheet '" + css + "' refused: " + error->message);
        }
    }

    // The sheet was taken once with these very rules; a theme change cannot make it refused.
    static void themeChanged(ScreenStyle* self) noexcept {
        try {
            self->load();
        } catch (const std::exception& refused) {
            g_critical("%s", refused.what());
        }
    }

    OwnedObject<GtkCssProvider> provider_;
    OwnedObject<GtkSettings> settings_; // the screen's; held, as the screen's data
                                        // may go before this
    gulong themeHandler_ = 0;
};

// The screen owns its sheet: it goes when the screen goes.
ScreenStyle& screenStyleOf(GtkWidget* widget) {
    GdkScreen* screen = gtk_widget_get_screen(widget);
    constexpr const char* key = "tfd-screen-style";
    auto* style = static_cast<ScreenStyle*>(g_object_get_data(G_OBJECT(screen), key));
    if (!style) {
        auto made = std::make_unique<ScreenStyle>(screen);
        style = made.get();
        g_object_set_data_full(
            G_OBJECT(screen), key, made.release(),
            +[](gpointer data) { delete static_cast<ScreenStyle*>(data); });
    }
    return *style;
}

} // namespace

void styleAsControl(GtkWidget* widget) {
    screenStyleOf(widget);
    gtk_style_context_add_class(gtk_widget_get_style_context(widget), controlClass);
}

} // namespace widgets::toolkit
