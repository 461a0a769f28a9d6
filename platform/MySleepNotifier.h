#pragma once

// The system's sleep and wake over logind (D-Bus, org.freedesktop.login1):
// while registered it holds a delay inhibitor, so the program hears
// "going to sleep" before the system sleeps; once told, it lets the system
// go by releasing the inhibitor, and takes a new one after the wake.

#include <functional>
#include <memory>

namespace platform {

class MySleepNotifier {
public:
  enum class Event { kWillSleep, kPoweredOn };
  using Callback = std::function<void(Event event)>;

  // Registers on the system bus; none when there is no bus or no logind.
  // The callback runs on the main loop.
  [[nodiscard]] static std::unique_ptr<MySleepNotifier> Register(Callback callback);
  ~MySleepNotifier();
  MySleepNotifier(const MySleepNotifier&) = delete;
  MySleepNotifier& operator=(const MySleepNotifier&) = delete;

  // The signal's argument: true before sleeping, false after waking.
  void OnPrepareForSleep(bool sleeping);
  [[nodiscard]] bool HoldsInhibitor() const noexcept { return m_inhibitor >= 0; }

  struct Impl;

private:
  explicit MySleepNotifier(std::unique_ptr<Impl> impl, Callback callback);
  void TakeInhibitor();
  void ReleaseInhibitor();

  std::unique_ptr<Impl> m_impl;
  Callback m_callback;
  int m_inhibitor = -1;
};

}  // namespace platform
