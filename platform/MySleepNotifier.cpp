/*
 * Watches logind's PrepareForSleep signal on the system bus and turns it into the callback's two
 * events. Register first checks that the login1 name has an owner. It then subscribes OnSignal
 * with the notifier as its data and takes a delay inhibitor. OnPrepareForSleep runs the callback
 * before it releases the inhibitor on sleep, and runs it before taking a fresh one on wake. The
 * destructor unsubscribes before it closes the inhibitor and drops the bus reference.
 */
#include "platform/MySleepNotifier.h"

#include <gio/gio.h>
#include <gio/gunixfdlist.h>
#include <unistd.h>

namespace platform {

namespace {

// The bus name, object path and interface shared by the signal match and the Inhibit call.
constexpr const char* kService = "org.freedesktop.login1";
constexpr const char* kPath = "/org/freedesktop/login1";
constexpr const char* kManager = "org.freedesktop.login1.Manager";

void OnSignal(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
              gpointer self) {
  // g_variant_get expects exactly one boolean, so a signal whose arguments have any other shape is
  // dropped rather than read.
  if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(b)"))) {
    return;
  }
  gboolean sleeping = FALSE;
  g_variant_get(parameters, "(b)", &sleeping);
  static_cast<MySleepNotifier*>(self)->OnPrepareForSleep(sleeping != FALSE);
}

}  // namespace

struct MySleepNotifier::Impl {
  GDBusConnection* bus = nullptr;
  guint subscription = 0;
};

MySleepNotifier::MySleepNotifier(std::unique_ptr<Impl> impl, Callback callback)
    : m_impl(std::move(impl)), m_callback(std::move(callback)) {}

std::unique_ptr<MySleepNotifier> MySleepNotifier::Register(Callback callback) {
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SYSTEM, nullptr, &error);
  if (bus == nullptr) {
    g_clear_error(&error);
    return nullptr;
  }
  // logind must be there: ask for its name's owner.
  GVariant* owner = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                "org.freedesktop.DBus", "GetNameOwner", g_variant_new("(s)", kService),
                                                G_VARIANT_TYPE("(s)"), G_DBUS_CALL_FLAGS_NONE, 1000, nullptr, &error);
  if (owner == nullptr) {
    g_clear_error(&error);
    g_object_unref(bus);
    return nullptr;
  }
  g_variant_unref(owner);
  auto impl = std::make_unique<Impl>();
  impl->bus = bus;
  std::unique_ptr<MySleepNotifier> notifier(new MySleepNotifier(std::move(impl), std::move(callback)));
  // The notifier's address is the signal's user data, so the subscription must end before the
  // notifier is freed; the destructor removes it first.
  notifier->m_impl->subscription = g_dbus_connection_signal_subscribe(
      bus, kService, kManager, "PrepareForSleep", kPath, nullptr, G_DBUS_SIGNAL_FLAGS_NONE, OnSignal, notifier.get(),
      nullptr);
  // A failed take still returns the notifier: it then holds no inhibitor and HoldsInhibitor is
  // false.
  notifier->TakeInhibitor();
  return notifier;
}

MySleepNotifier::~MySleepNotifier() {
  if (m_impl->subscription != 0) {
    g_dbus_connection_signal_unsubscribe(m_impl->bus, m_impl->subscription);
  }
  ReleaseInhibitor();
  g_object_unref(m_impl->bus);
}

void MySleepNotifier::TakeInhibitor() {
  // At most one inhibitor is held: taking again while one is open does nothing.
  if (m_inhibitor >= 0) {
    return;
  }
  GError* error = nullptr;
  GUnixFDList* fds = nullptr;
  GVariant* reply = g_dbus_connection_call_with_unix_fd_list_sync(
      m_impl->bus, kService, kPath, kManager, "Inhibit",
      g_variant_new("(ssss)", "sleep", "KQ-52 Editor", "Closing the console link", "delay"), G_VARIANT_TYPE("(h)"),
      G_DBUS_CALL_FLAGS_NONE, 1000, nullptr, &fds, nullptr, &error);
  if (reply == nullptr) {
    // Without the inhibitor the notice may come late; it still comes.
    g_clear_error(&error);
    return;
  }
  gint32 index = -1;
  // The reply holds only an index into the returned descriptor list. g_unix_fd_list_get returns a
  // duplicate of that entry, so the list can be dropped and m_inhibitor is this object's own to
  // close.
  g_variant_get(reply, "(h)", &index);
  g_variant_unref(reply);
  if (fds != nullptr) {
    m_inhibitor = g_unix_fd_list_get(fds, index, nullptr);
    g_object_unref(fds);
  }
}

void MySleepNotifier::ReleaseInhibitor() {
  if (m_inhibitor >= 0) {
    close(m_inhibitor);
    m_inhibitor = -1;
  }
}

void MySleepNotifier::OnPrepareForSleep(bool sleeping) {
  if (sleeping) {
    // The callback runs while the inhibitor still delays the sleep, so its work is done before the
    // system may go.
    if (m_callback) m_callback(Event::kWillSleep);
    // Allow the power change.
    ReleaseInhibitor();
  } else {
    if (m_callback) m_callback(Event::kPoweredOn);
    // After the wake the callback comes first, then a new inhibitor is taken so the next sleep is
    // delayed again.
    TakeInhibitor();
  }
}

}  // namespace platform
