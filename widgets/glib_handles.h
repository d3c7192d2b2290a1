#pragma once

// Owners for what GLib and GObject hand out, released with the function GLib names for each.

#include <gio/gio.h>
#include <memory>

namespace widgets {

// Frees a GLib resource with the function GLib names for it.
template <auto release> struct Releaser {
    template <class T> void operator()(T* resource) const { release(resource); }
};
using OwnedText = std::unique_ptr<gchar, Releaser<g_free>>;
using OwnedError = std::unique_ptr<GError, Releaser<g_error_free>>;
// A list whose cells are ours; what they point to is not.
using OwnedList = std::unique_ptr<GList, Releaser<g_list_free>>;
using OwnedVariant = std::unique_ptr<GVariant, Releaser<g_variant_unref>>;
using OwnedConnection = std::unique_ptr<GDBusConnection, Releaser<g_object_unref>>;
using OwnedCancellable = std::unique_ptr<GCancellable, Releaser<g_object_unref>>;
// Any GObject, or a toolkit object derived from it, held by one reference.
template <class T> using OwnedObject = std::unique_ptr<T, Releaser<g_object_unref>>;

// What a GLib callback gets as its data and frees when it comes: handed over when the call is
// made, taken back once in the callback.
template <class T> gpointer handOver(std::unique_ptr<T> data) {
    return data.release();
}
template <class T> std::unique_ptr<T> takeBack(gpointer data) {
    return std::unique_ptr<T>(static_cast<T*>(data));
}

} // namespace widgets
