/*
 * Runs a modal GTK launcher for display, resolution, aspect ratio, fullscreen and vsync, and
 * writes the choice into g_settings only when the user starts. A Dialog record holds the widgets
 * and a LauncherModel that owns the choices. The widgets are built, filled from the model and only
 * then connected, so the initial fill fires no handler. Later refills raised by the code itself
 * are held off by the filling flag. gtk_main runs until Finish calls gtk_main_quit; the window is
 * then destroyed and pending events drained.
 */
#include "System/LauncherDialog.h"

#include "System/LauncherArt.h"
#include "os/Displays.h"

#include <Vesk/Exception.h>

#include <gtk/gtk.h>

#include <string>

namespace
{

constexpr const char* kTitle = "Saltmarsh Invitation";

struct Dialog
{
    explicit Dialog(std::vector<Demo::Display> displays) : model(std::move(displays)) {}

    Demo::LauncherModel model;
    GtkWidget* window = nullptr;
    GtkWidget* displayBox = nullptr;
    GtkWidget* modeBox = nullptr;
    GtkWidget* aspectBox = nullptr;
    GtkWidget* fullscreen = nullptr;
    GtkWidget* vsync = nullptr;
    GtkWidget* descend = nullptr;
    GtkWidget* surface = nullptr;
    // Set only by Finish. RunLauncherDialog returns it.
    bool start = false;
    bool filling = false; // set while the code itself changes a box, so "changed" is not the user
};

// The caller owns the returned pixbuf and must unref it. A size of 0 returns null without touching
// GTK.
GdkPixbuf* PixbufOf(const LauncherPicture& picture)
{
    if (picture.size == 0)
        return nullptr;
    GInputStream* stream = g_memory_input_stream_new_from_data(picture.data, gssize(picture.size), nullptr);
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_stream(stream, nullptr, nullptr);
    // The pixbuf holds its decoded pixels, so the stream is no longer needed.
    g_object_unref(stream);
    return pixbuf; // null for a broken picture: the dialog then goes without it
}

// Replaces every entry, then selects the entry at index active. Each step can emit "changed",
// which is why callers raise the filling flag around it.
void Fill(GtkWidget* box, const std::vector<std::string>& texts, int active)
{
    gtk_combo_box_text_remove_all(GTK_COMBO_BOX_TEXT(box));
    for (const std::string& text : texts)
        gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(box), text.c_str());
    gtk_combo_box_set_active(GTK_COMBO_BOX(box), active);
}

// Shows the selected display's modes and moves both the mode and the aspect ratio to its defaults.
void FillModes(Dialog& dialog)
{
    // Raises the flag itself, so calling it from a handler cannot feed the transient indices of
    // the refill back into the model.
    dialog.filling = true;
    Fill(dialog.modeBox, dialog.model.ModeTexts(dialog.model.SelectedDisplay()), dialog.model.SelectedMode());
    // The aspect box keeps its entries; only its selection follows the new display.
    gtk_combo_box_set_active(GTK_COMBO_BOX(dialog.aspectBox), dialog.model.SelectedAspect());
    dialog.filling = false;
}

// Settings are written only on start, so quitting leaves g_settings exactly as it was.
// gtk_main_quit makes gtk_main in RunLauncherDialog return.
void Finish(Dialog& dialog, bool start)
{
    if (start)
        dialog.model.WriteSettings(g_settings);
    dialog.start = start;
    gtk_main_quit();
}

void OnDisplayChanged(GtkComboBox* box, Dialog* dialog)
{
    if (dialog->filling)
        return;
    // The model's display changes first, so FillModes lists that display's modes and defaults.
    dialog->model.SelectDisplay(gtk_combo_box_get_active(box));
    FillModes(*dialog);
}

void OnModeChanged(GtkComboBox* box, Dialog* dialog)
{
    if (!dialog->filling)
        dialog->model.SelectMode(gtk_combo_box_get_active(box));
}

void OnAspectChanged(GtkComboBox* box, Dialog* dialog)
{
    if (!dialog->filling)
        dialog->model.SelectAspect(gtk_combo_box_get_active(box));
}

void OnToggled(GtkToggleButton*, Dialog* dialog)
{
    // Both check boxes share this handler, and it reads both, so either signal leaves the model
    // matching the two boxes.
    dialog->model.fullscreen = gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(dialog->fullscreen));
    dialog->model.vsync = gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(dialog->vsync));
}

void OnDescend(GtkButton*, Dialog* dialog)
{
    Finish(*dialog, true);
}

void OnSurface(GtkButton*, Dialog* dialog)
{
    Finish(*dialog, false);
}

gboolean OnDelete(GtkWidget*, GdkEvent*, Dialog* dialog)
{
    // Closing the window counts as SURFACE: the demo does not start.
    Finish(*dialog, false);
    return TRUE; // the dialog is destroyed once the main loop has returned
}

// Escape quits from anywhere; Enter starts unless a push button has the focus, which then
// takes the key itself (as Enter on SURFACE should quit).
gboolean OnKey(GtkWidget*, GdkEventKey* event, Dialog* dialog)
{
    switch (event->keyval)
    {
    case GDK_KEY_Escape:
        Finish(*dialog, false);
        return TRUE;
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_ISO_Enter:
        // A plain push button such as DESCEND or SURFACE handles Enter itself once FALSE lets the
        // key through. The check boxes are toggle buttons, so Enter on Fullscreen or Vertical Sync
        // still starts.
        if (GTK_IS_BUTTON(gtk_window_get_focus(GTK_WINDOW(dialog->window))) &&
            !GTK_IS_TOGGLE_BUTTON(gtk_window_get_focus(GTK_WINDOW(dialog->window))))
            return FALSE;
        Finish(*dialog, true);
        return TRUE;
    // Every other key goes on to the focused widget.
    default:
        return FALSE;
    }
}

GtkWidget* LeftLabel(const char* text)
{
    GtkWidget* label = gtk_label_new(text);
    gtk_widget_set_halign(label, GTK_ALIGN_START);
    return label;
}

GtkWidget* ComboBox()
{
    GtkWidget* box = gtk_combo_box_text_new();
    // A fixed width of 230 pixels with natural height keeps the three boxes aligned.
    gtk_widget_set_size_request(box, 230, -1);
    return box;
}

// Fills in the Dialog's widget pointers, which ShowModel and Connect use later, so it must run
// before them. Each box spans columns 0 to 1 with its label in column 2, and the two check boxes
// share row 3.
GtkWidget* BuildSettingsFrame(Dialog& dialog)
{
    dialog.displayBox = ComboBox();
    dialog.modeBox = ComboBox();
    dialog.aspectBox = ComboBox();
    dialog.fullscreen = gtk_check_button_new_with_label("Fullscreen");
    dialog.vsync = gtk_check_button_new_with_label("Vertical Sync");

    GtkWidget* grid = gtk_grid_new();
    gtk_grid_set_row_spacing(GTK_GRID(grid), 6);
    gtk_grid_set_column_spacing(GTK_GRID(grid), 10);
    gtk_container_set_border_width(GTK_CONTAINER(grid), 10);
    gtk_grid_attach(GTK_GRID(grid), dialog.displayBox, 0, 0, 2, 1);
    gtk_grid_attach(GTK_GRID(grid), LeftLabel("Display"), 2, 0, 1, 1);
    gtk_grid_attach(GTK_GRID(grid), dialog.modeBox, 0, 1, 2, 1);
    gtk_grid_attach(GTK_GRID(grid), LeftLabel("Resolution"), 2, 1, 1, 1);
    gtk_grid_attach(GTK_GRID(grid), dialog.aspectBox, 0, 2, 2, 1);
    gtk_grid_attach(GTK_GRID(grid), LeftLabel("Aspect Ratio"), 2, 2, 1, 1);
    gtk_grid_attach(GTK_GRID(grid), dialog.fullscreen, 0, 3, 1, 1);
    gtk_grid_attach(GTK_GRID(grid), dialog.vsync, 1, 3, 2, 1);

    GtkWidget* frame = gtk_frame_new("Demo Configuration");
    gtk_container_add(GTK_CONTAINER(frame), grid);
    gtk_widget_set_hexpand(frame, TRUE);
    return frame;
}

GtkWidget* BuildButtons(Dialog& dialog)
{
    dialog.descend = gtk_button_new_with_label("DESCEND");
    dialog.surface = gtk_button_new_with_label("SURFACE");
    // Lets DESCEND become the window's default button, which Build's grab_default needs.
    gtk_widget_set_can_default(dialog.descend, TRUE);
    gtk_style_context_add_class(gtk_widget_get_style_context(dialog.descend), "suggested-action");
    // DESCEND stretches over the height that SURFACE leaves in the column.
    gtk_widget_set_vexpand(dialog.descend, TRUE);
    gtk_widget_set_size_request(dialog.descend, 150, -1);

    GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 8);
    gtk_widget_set_margin_top(column, 8);
    gtk_box_pack_start(GTK_BOX(column), dialog.descend, TRUE, TRUE, 0);
    gtk_box_pack_start(GTK_BOX(column), dialog.surface, FALSE, FALSE, 0);
    return column;
}

// Tab goes down the settings, then to the buttons; without this GTK would order by position
// and visit DESCEND right after the first box beside it.
void SetTabOrder(Dialog& dialog, GtkWidget* settingsGrid, GtkWidget* row, GtkWidget* buttons,
                 GtkWidget* frame)
{
    // The focus chain call is deprecated in GTK 3, and these macros silence its warnings.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    GList* settings = nullptr;
    for (GtkWidget* w :
         {dialog.displayBox, dialog.modeBox, dialog.aspectBox, dialog.fullscreen, dialog.vsync})
        settings = g_list_append(settings, w);
    gtk_container_set_focus_chain(GTK_CONTAINER(settingsGrid), settings);
    g_list_free(settings);
    // In the outer row, focus goes to the settings frame before the button column.
    GList* rowOrder = g_list_append(g_list_append(nullptr, frame), buttons);
    gtk_container_set_focus_chain(GTK_CONTAINER(row), rowOrder);
    g_list_free(rowOrder);
    GList* buttonOrder = g_list_append(g_list_append(nullptr, dialog.descend), dialog.surface);
    gtk_container_set_focus_chain(GTK_CONTAINER(buttons), buttonOrder);
    g_list_free(buttonOrder);
    G_GNUC_END_IGNORE_DEPRECATIONS
}

void Build(Dialog& dialog)
{
    dialog.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWindow* window = GTK_WINDOW(dialog.window);
    gtk_window_set_title(window, kTitle);
    gtk_window_set_resizable(window, FALSE);
    gtk_window_set_position(window, GTK_WIN_POS_CENTER);
    // The window takes its own reference to the icon, so the local one is dropped.
    if (GdkPixbuf* icon = PixbufOf(kLauncherIcon))
    {
        gtk_window_set_icon(window, icon);
        g_object_unref(icon);
    }

    GtkWidget* page = gtk_box_new(GTK_ORIENTATION_VERTICAL, 8);
    gtk_container_set_border_width(GTK_CONTAINER(page), 10);
    if (GdkPixbuf* banner = PixbufOf(kLauncherBanner))
    {
        GtkWidget* picture = gtk_image_new_from_pixbuf(banner);
        // The image keeps its own reference to the banner, so the local one is dropped.
        g_object_unref(banner);
        gtk_box_pack_start(GTK_BOX(page), picture, FALSE, FALSE, 0);
    }
    GtkWidget* frame = BuildSettingsFrame(dialog);
    GtkWidget* buttons = BuildButtons(dialog);
    GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 10);
    gtk_box_pack_start(GTK_BOX(row), frame, TRUE, TRUE, 0);
    gtk_box_pack_start(GTK_BOX(row), buttons, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(page), row, TRUE, TRUE, 0);
    gtk_container_add(GTK_CONTAINER(dialog.window), page);
    // The settings grid is the frame's only child.
    SetTabOrder(dialog, gtk_bin_get_child(GTK_BIN(frame)), row, buttons, frame);
    // This must follow adding DESCEND to the window and marking it as able to be the default.
    gtk_widget_grab_default(dialog.descend);
}

void ShowModel(Dialog& dialog)
{
    // The display and aspect lists are filled quietly. FillModes then lists the selected display's
    // modes and resets the aspect to that display's default.
    dialog.filling = true;
    Fill(dialog.displayBox, dialog.model.DisplayLabels(), dialog.model.SelectedDisplay());
    Fill(dialog.aspectBox, dialog.model.AspectTexts(), dialog.model.SelectedAspect());
    dialog.filling = false;
    FillModes(dialog);
    // These run before Connect, so the toggled handler does not fire for them.
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(dialog.fullscreen), dialog.model.fullscreen);
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(dialog.vsync), dialog.model.vsync);
}

void Connect(Dialog& dialog)
{
    g_signal_connect(dialog.displayBox, "changed", G_CALLBACK(OnDisplayChanged), &dialog);
    g_signal_connect(dialog.modeBox, "changed", G_CALLBACK(OnModeChanged), &dialog);
    g_signal_connect(dialog.aspectBox, "changed", G_CALLBACK(OnAspectChanged), &dialog);
    g_signal_connect(dialog.fullscreen, "toggled", G_CALLBACK(OnToggled), &dialog);
    g_signal_connect(dialog.vsync, "toggled", G_CALLBACK(OnToggled), &dialog);
    g_signal_connect(dialog.descend, "clicked", G_CALLBACK(OnDescend), &dialog);
    g_signal_connect(dialog.surface, "clicked", G_CALLBACK(OnSurface), &dialog);
    g_signal_connect(dialog.window, "delete-event", G_CALLBACK(OnDelete), &dialog);
    g_signal_connect(dialog.window, "key-press-event", G_CALLBACK(OnKey), &dialog);
}

} // namespace

// Converts each enumerated display and its modes, in order, into the launcher model's form. It
// returns an empty list when nothing is found.
std::vector<Demo::Display> SystemDisplays()
{
    std::vector<Demo::Display> displays;
    for (const os::Display& system : os::EnumerateDisplays())
    {
        Demo::Display display{system.deviceName, {}};
        for (const os::DisplayMode& mode : system.modes)
            display.modes.push_back({mode.width, mode.height, mode.bitsPerPixel, mode.refreshRate});
        displays.push_back(std::move(display));
    }
    return displays;
}

bool RunLauncherDialog()
{
    return RunLauncherDialog(SystemDisplays());
}

bool RunLauncherDialog(std::vector<Demo::Display> displays)
{
    // With no display to open, this throws instead of returning false, so the caller cannot
    // mistake it for the user quitting.
    if (!gtk_init_check(nullptr, nullptr))
        throw Vesk::Exception("Cannot open the launcher: no display");
    Dialog dialog(std::move(displays));
    Build(dialog);
    ShowModel(dialog);
    // Connected only after the first fill, so the model's initial choices are not read back from
    // the boxes.
    Connect(dialog);
    gtk_widget_show_all(dialog.window);
    // With a push button focused, OnKey passes Enter on and the button clicks DESCEND itself, so
    // Enter starts the demo at once.
    gtk_widget_grab_focus(dialog.descend);
    gtk_main();
    gtk_widget_destroy(dialog.window);
    // Let the window really disappear before the demo's own window opens.
    while (gtk_events_pending())
        gtk_main_iteration();
    // False after SURFACE, Escape or closing the window. ChooseSettings then returns false and
    // RunDemo exits with 0.
    return dialog.start;
}
