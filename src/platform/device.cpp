/*
 * Fills a scripted device with fixed values, so that what reads them gets the same machine on each
 * run, and puts a fresh one in as the current device.
 */
#include "platform/device.h"

namespace velmora {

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

ScriptedDevice& ScriptedDevice::Use() { return thisDevice.Emplace<ScriptedDevice>(); }

}  // namespace velmora
