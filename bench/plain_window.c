/* The main window built the plain way, in C: the same 21 controls at the same places, with the
 * same fonts, colours, texts, hints and icon, put by hand into fixed containers, with nothing
 * between the program and GTK. The yardstick for what the window's start-up and idle memory
 * cost on the GTK it is built for. */

#include "mainwindow/instruction_text.h"
#include "packaging/tidyFetchDesk.xpm"

#include <gtk/gtk.h>
#include <string.h>

static const char instruction_text[] = TFD_INSTRUCTION_TEXT;

static const char welcome[] = "Programm tidyFetchDesk gestartet. Die Voreinstellungen sind "
                              "optimal! Bearbeite die Download-url.";

#if GTK_CHECK_VERSION(3, 0, 0)

/* GTK 3 styles by style sheet: the panel's font reaches its children by inheritance, and the
 * theme's minimum sizes give way to the window's 25-pixel entries and buttons. */
static const char style_sheet[] =
    "#PanelComputer { background-color: #C0DCC0; font-family: Arial; font-size: 13px; }"
    "#MemoAnleitung text { background-color: #FFFBF0; }"
    "#PanelComputer entry { min-height: 0; padding-top: 0; padding-bottom: 0; }"
    "#PanelComputer button { min-height: 0; min-width: 0; padding: 0 4px; }"
    "#PanelComputer checkbutton { min-height: 0; padding: 0; }"
    "#PanelComputer checkbutton check { margin: 0 2px 0 0; }";

static void style_window(void) {
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, style_sheet, -1, NULL);
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(),
                                              GTK_STYLE_PROVIDER(provider),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(provider);
}

static void set_panel_font(GtkWidget* widget) {
    (void)widget; /* inherited from the panel's style */
}

static void set_panel_colour(GtkWidget* panel) {
    (void)panel; /* in the style sheet */
}

static void set_memo_colour(GtkWidget* view) {
    (void)view; /* in the style sheet */
}

/* Scroll bars that stand beside the text, not over it: the text area always shows one. */
static void fit_memo(GtkWidget* scrolled) {
    gtk_scrolled_window_set_overlay_scrolling(GTK_SCROLLED_WINDOW(scrolled), FALSE);
}

/* The status bar's margins are widget properties: without these it would stand inset. */
static void fit_status_bar(GtkWidget* status_bar) {
    gtk_widget_set_margin_start(status_bar, 0);
    gtk_widget_set_margin_end(status_bar, 0);
    gtk_widget_set_margin_top(status_bar, 0);
    gtk_widget_set_margin_bottom(status_bar, 0);
    GtkWidget* text = gtk_statusbar_get_message_area(GTK_STATUSBAR(status_bar));
    gtk_widget_set_margin_top(text, 0);
    gtk_widget_set_margin_bottom(text, 0);
}

#else

static void style_window(void) {}

/* GTK 2 gives each widget its own font; a button's or check box's caption is a label inside. */
static void set_panel_font(GtkWidget* widget) {
    PangoFontDescription* font = pango_font_description_from_string("Arial");
    pango_font_description_set_absolute_size(font, 13 * PANGO_SCALE);
    gtk_widget_modify_font(widget, font);
    if (GTK_IS_BUTTON(widget)) {
        gtk_widget_modify_font(gtk_bin_get_child(GTK_BIN(widget)), font);
    }
    pango_font_description_free(font);
}

static void set_panel_colour(GtkWidget* panel) {
    const GdkColor money_green = {0, 192 * 257, 220 * 257, 192 * 257};
    gtk_widget_modify_bg(panel, GTK_STATE_NORMAL, &money_green);
}

static void set_memo_colour(GtkWidget* view) {
    const GdkColor cream = {0, 255 * 257, 251 * 257, 240 * 257};
    gtk_widget_modify_base(view, GTK_STATE_NORMAL, &cream);
}

static void fit_memo(GtkWidget* scrolled) {
    (void)scrolled;
}

static void fit_status_bar(GtkWidget* status_bar) {
    (void)status_bar;
}

#endif

static GtkWidget* panel_fixed;

static GtkWidget* put(GtkWidget* widget, int left, int top, int width, int height,
                      const char* hint) {
    gtk_widget_set_size_request(widget, width, height);
    if (hint) {
        gtk_widget_set_tooltip_text(widget, hint);
    }
    set_panel_font(widget);
    gtk_fixed_put(GTK_FIXED(panel_fixed), widget, left, top);
    return widget;
}

static GtkWidget* entry(const char* text) {
    GtkWidget* widget = gtk_entry_new();
    gtk_entry_set_text(GTK_ENTRY(widget), text);
    gtk_entry_set_width_chars(GTK_ENTRY(widget), 0); /* else GTK 3 makes it 150 px at least */
    return widget;
}

static GtkWidget* check_box(const char* caption, gboolean checked) {
    GtkWidget* widget = gtk_check_button_new_with_label(caption);
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(widget), checked);
    return widget;
}

/* The home folder followed by "Downloads/", as the window's download folder field starts. */
static gchar* default_download_folder(void) {
    const char* home = g_getenv("HOME");
    if (!home || !*home) {
        home = "/tmp/";
    }
    const size_t length = strlen(home);
    const gboolean ends = home[length - 1] == '/' || home[length - 1] == '\\';
    return g_strconcat(home, ends ? "" : "/", "Downloads/", NULL);
}

static GtkWidget* memo(void) {
    GtkWidget* scrolled = gtk_scrolled_window_new(NULL, NULL);
    gtk_widget_set_name(scrolled, "MemoAnleitung");
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scrolled), GTK_POLICY_NEVER,
                                   GTK_POLICY_ALWAYS);
    gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scrolled), GTK_SHADOW_IN);
    fit_memo(scrolled);
    GtkWidget* view = gtk_text_view_new();
    gtk_text_view_set_editable(GTK_TEXT_VIEW(view), FALSE);
    gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(view), GTK_WRAP_WORD_CHAR);
    gtk_text_buffer_set_text(gtk_text_view_get_buffer(GTK_TEXT_VIEW(view)), instruction_text, -1);
    set_memo_colour(view);
    set_panel_font(view);
    gtk_container_add(GTK_CONTAINER(scrolled), view);
    return scrolled;
}

/* Builds the controls on the panel; gives back the start button, first in the tab order. */
static GtkWidget* build_panel(void) {
    gchar* folder = default_download_folder();
    GtkWidget* start =
        put(gtk_button_new_with_label("Start Befehl"), 104, 368, 112, 25, "Start des Downloads.");
    put(gtk_label_new("Befehl:"), 16, 328, 41, 15, NULL);
    put(entry("axel -n 7  Download-url"), 104, 328, 656, 25,
        "Befehl, der frei editiert werden kann.");
    put(gtk_label_new("Downloadpfad:"), 16, 232, 85, 15, NULL);
    put(entry(folder), 104, 232, 336, 25,
        "Eingabe des Downloadpfades.\nSicherer ist es, die Buttons zu benutzen.\n"
        "Eine ungültige Pfadangabe führt zu einem Fehler!");
    put(gtk_button_new_with_label("/home/user/Downloads/"), 104, 264, 160, 25,
        "Downloadpfad auf /home/user/Downloads/ stellen.");
    put(check_box("(Parameter -n) = Anzahl Verbindungen zum Downloadserver   ", TRUE), 16, 16, 380,
        22, "Legt die Anzahl der Verbindungen fest.");
    put(check_box("(Parameter -s) = Bandbreite des Downloads   ", FALSE), 16, 96, 289, 22,
        "Legt die Bandbreite fest.");
    put(gtk_label_new("Download-url:"), 16, 184, 78, 15, NULL);
    put(entry("Download-url"), 104, 184, 336, 25,
        "Eingabe der Download-url. Es sind mehrere url's\nmöglich, die durch ein Leerzeichen "
        "getrennt\nsein müssen.\nEine ungültige url führt zu einem Fehler im Skript!");
    put(gtk_button_new_with_label("Ende / Abbruch"), 648, 368, 112, 25,
        "Ende bzw. Abbruch des Downloads.\nNach Abbruch kann durch erneuten\n"
        "Start der Download fortgesetzt werden.");
    put(gtk_button_new_with_label("Dialog Pfadsuche"), 280, 264, 160, 25,
        "Downloadpfad mittels Dialog festlegen.");
    put(memo(), 448, 16, 312, 297, "kurze Beschreibung");
    put(gtk_label_new("Anzahl Verbindungen:"), 40, 48, 126, 15, NULL);
    put(gtk_label_new("Bandbreite:"), 40, 136, 66, 15, NULL);
    put(entry("7"), 176, 48, 32, 25,
        "Eingabe der Anzahl Verbindungen.\n1 eingeben, wenn Downloadserver keine\n"
        "Mehrfachverbindungen zulässt.\nMaximale Anzahl Verbindungen auf 13 festgelegt.");
    put(entry("5242880"), 120, 136, 72, 25, "Eingabe der Bandbreite in Bytes pro Sekunde.");
    put(gtk_label_new("Bytes / Sekunde"), 208, 136, 97, 15, NULL);
    g_free(folder);
    return start;
}

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    style_window();
    GdkPixbuf* icon = gdk_pixbuf_new_from_xpm_data(tidyFetchDesk_xpm);
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "tidyFetchDesk   (V. 2026-06-10)");
    gtk_window_set_default_size(GTK_WINDOW(window), 810, 455);
    gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
    gtk_window_set_icon(GTK_WINDOW(window), icon);
    g_object_unref(icon);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);

    GtkWidget* client = gtk_fixed_new();
    gtk_container_add(GTK_CONTAINER(window), client);
    GtkWidget* panel = gtk_event_box_new();
    gtk_widget_set_name(panel, "PanelComputer");
    gtk_widget_set_size_request(panel, 776, 416);
    set_panel_colour(panel);
    gtk_fixed_put(GTK_FIXED(client), panel, 18, 8);
    panel_fixed = gtk_fixed_new();
    gtk_container_add(GTK_CONTAINER(panel), panel_fixed);
    gtk_widget_grab_focus(build_panel());

    GtkWidget* status_bar = gtk_statusbar_new();
    gtk_widget_set_size_request(status_bar, 810, 21);
    fit_status_bar(status_bar);
    gtk_statusbar_push(GTK_STATUSBAR(status_bar), 1, welcome);
    gtk_fixed_put(GTK_FIXED(client), status_bar, 0, 434);

    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
