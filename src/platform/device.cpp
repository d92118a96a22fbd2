#include "platform/device.h"

namespace velmora {
namespace {

std::shared_ptr<Device>& Installed() {
  static std::shared_ptr<Device> device = std::make_shared<ScriptedDevice>();
  return device;
}

}  // namespace

Device& Device::Current() { return *Installed(); }

void Device::Install(std::shared_ptr<Device> device) { Installed() = std::move(device); }

ScriptedDevice::ScriptedDevice()
    : info{.id = "5c41b7ed00000000000000000000d001",
           .advertisingId = "5c41b7ed-0000-4000-8000-00000000ad01",
           .model = "Scripted device",
           .name = "scripted",
           .operatingSystem = "Linux",
           .processor = "Scripted processor",
           .processorCount = 8,
           .memoryMegabytes = 8192,
           .language = "en",
           .country = "US",
           .timeZone = "UTC"} {}

ScriptedDevice& ScriptedDevice::Use() {
  auto device = std::make_shared<ScriptedDevice>();
  Install(device);
  return *device;
}

}  // namespace velmora
