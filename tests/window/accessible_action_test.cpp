// A button's accessible action, as a screen reader performs it: the action answers at once and
// the click follows from the main loop, so that what the click starts never runs inside the
// accessibility bus's dispatch.

#include "logic/home_folder.h"
#include "window_fixture.h"

#include <atk/atk.h>
#include <functional>
#include <ostream>

namespace windowtest {
namespace {

class AccessibleActionTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // GTK 2's accessible objects come from its accessibility module, which only the
        // end-to-end suite loads; without it a button's accessible is one that does nothing.
        if (ATK_IS_NO_OP_OBJECT(gtk_widget_get_accessible(form().ButtonHomeDokumente.widget()))) {
            GTEST_SKIP() << "no accessible actions without the toolkit's accessibility module";
        }
    }
    static AtkAction* actionOf(GtkWidget* widget) {
        return ATK_ACTION(gtk_widget_get_accessible(widget));
    }
};

struct ClickCase {
    const char* name;
    std::function<widgets::Control&(TFormtidyFetchDesk&)> control;
    std::function<bool(TFormtidyFetchDesk&)> clicked; // what the click's handler changed
    const char* status;                               // the status line after it
};

void PrintTo(const ClickCase& c, std::ostream* out) {
    *out << c.name;
}

class AccessibleClickTest : public AccessibleActionTest,
                            public ::testing::WithParamInterface<ClickCase> {};

TEST_P(AccessibleClickTest, ClickFollowsFromTheMainLoopOnce) {
    const ClickCase& test = GetParam();
    form().EditDownloadpfad.setText("/elsewhere/");
    form().StatusBar.setPanelText("");
    AtkAction* action = actionOf(test.control(form()).widget());
    int clicks = 0;
    g_signal_connect_swapped(test.control(form()).widget(), "clicked",
                             G_CALLBACK(+[](int* count) { ++*count; }), &clicks);

    ASSERT_TRUE(atk_action_do_action(action, 0));
    EXPECT_EQ(clicks, 0) << "clicked inside the action";
    EXPECT_FALSE(test.clicked(form()));
    pump();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(test.clicked(form()));
    EXPECT_EQ(status(), test.status);
}

INSTANTIATE_TEST_SUITE_P(
    Controls, AccessibleClickTest,
    ::testing::Values(ClickCase{"push_button",
                                [](TFormtidyFetchDesk& form) -> widgets::Control& {
                                    return form.ButtonHomeDokumente;
                                },
                                [](TFormtidyFetchDesk& form) {
                                    return form.EditDownloadpfad.text() ==
                                           logic::defaultDownloadFolder();
                                },
                                homeFolderSet},
                      ClickCase{"check_box",
                                [](TFormtidyFetchDesk& form) -> widgets::Control& {
                                    return form.CheckBoxBandbreite;
                                },
                                [](TFormtidyFetchDesk& form) {
                                    return form.CheckBoxBandbreite.checked();
                                },
                                bandwidthChanged}),
    nameOfTableCase<ClickCase>);

TEST_F(AccessibleActionTest, ButtonThatCannotBeClickedRefusesAtOnce) {
    GtkWidget* button = form().ButtonHomeDokumente.widget();
    form().EditDownloadpfad.setText("/elsewhere/");
    AtkAction* action = actionOf(button);
    gtk_widget_set_sensitive(button, FALSE);
    EXPECT_FALSE(atk_action_do_action(action, 0));
    gtk_widget_set_sensitive(button, TRUE);
    EXPECT_FALSE(atk_action_do_action(action, atk_action_get_n_actions(action)));
    pump();
    EXPECT_EQ(form().EditDownloadpfad.text(), "/elsewhere/");
}

TEST_F(AccessibleActionTest, ButtonDestroyedBeforeItsClickIsNotClicked) {
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWidget* button = gtk_button_new_with_label("weg");
    gtk_container_add(GTK_CONTAINER(window), button);
    gtk_widget_show_all(window);
    int clicks = 0;
    g_signal_connect_swapped(button, "clicked", G_CALLBACK(+[](int* count) { ++*count; }), &clicks);
    AtkAction* action = actionOf(button);
    ASSERT_TRUE(atk_action_do_action(action, 0));
    gtk_widget_destroy(window);
    pump();
    EXPECT_EQ(clicks, 0);
}

} // namespace
} // namespace windowtest
