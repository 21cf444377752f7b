// The stand-in for the host's web-engine component "NRVWebKit": it takes
// the component's bundle of host services, and its class
// "WebKitConfiguration" makes configuration objects, whose views hold a
// page that lays HTML out with litehtml and paints it onto the
// component's canvas. Pages never touch the network and read only files
// inside their base folder. What tests look at is counted.
#pragma once
#include <litehtml/litehtml.h>

#include <atomic>
#include <cstdint>
#include <mutex>

#include "hostabi/host_services_bundle.h"
#include "hostabi/library_object.h"
#include "hoststub/services/stub_module_manager.h"

namespace vl::hoststub {

class StubWebEngine final : public hostabi::IWebEngineComponent {
 public:
  StubWebEngine();
  // The bundle is not released here: it belongs to the component, which
  // may be gone by then. DropHostServices gives it back while it is there.
  ~StubWebEngine() = default;
  StubWebEngine(const StubWebEngine&) = delete;
  StubWebEngine& operator=(const StubWebEngine&) = delete;

  // Slot 3: holds `bundle` (its own reference) instead of the one held.
  void SetHostServices(hostabi::IHostServicesBundle* bundle) override;
  void DropHostServices() { SetHostServices(nullptr); }
  // The bundle with one more reference for the caller; null without one.
  hostabi::IHostServicesBundle* Bundle();

  // Registers the module and the configuration class; RemoveFrom takes both away.
  void RegisterOn(StubModuleManager& manager);
  static void RemoveFrom(StubModuleManager& manager);

  const litehtml::context& Context() const { return context_; }

  // Counts: page paints (operation 5), views told to stop painting
  // (operation 6) and to drop their document (operation 7), navigations,
  // and engine objects (configurations, views, pages) alive.
  int64_t PaintCount() const { return paints_.load(); }
  int64_t StopCount() const { return stops_.load(); }
  int64_t DropCount() const { return drops_.load(); }
  int64_t NavigationCount() const { return navigations_.load(); }
  int64_t LiveObjects() const { return live_.load(); }
  void ClearCounts();

  void CountPaint() { ++paints_; }
  void CountStop() { ++stops_; }
  void CountDrop() { ++drops_; }
  void CountNavigation() { ++navigations_; }
  void ObjectMade() { ++live_; }
  void ObjectGone() { --live_; }

  void Placeholder0() override { Trap(0); }
  void Placeholder1() override { Trap(1); }
  void Placeholder2() override { Trap(2); }

 private:
  [[noreturn]] static void Trap(int slot);

  std::mutex mutex_;  // guards bundle_
  hostabi::IHostServicesBundle* bundle_ = nullptr;
  litehtml::context context_;
  std::atomic<int64_t> paints_{0};
  std::atomic<int64_t> stops_{0};
  std::atomic<int64_t> drops_{0};
  std::atomic<int64_t> navigations_{0};
  std::atomic<int64_t> live_{0};
};

}  // namespace vl::hoststub
