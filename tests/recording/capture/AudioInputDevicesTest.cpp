/*
 * Checks how input devices are filtered, sorted, resolved and summarised over a fake backend, and
 * how a live store follows that backend. The first two tests call static functions directly, so
 * each expectation depends on the devices and default set up before it. The last test holds one
 * store and waits for its changed signal before reading it again, since the update arrives through
 * the event loop.
 */
#include "recording/capture/AudioInputDevices.h"
#include "FakeCaptureBackend.h"
#include "recording/capture/AudioInputStore.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

namespace mirvo {
namespace {

using Device = AudioInputDevices::Device;

TEST(AudioInputDevices, OffersMicrophonesOnlyInFileBrowserOrder)
{
    test::FakeCaptureBackend backend;
    backend.add({ "mic-10", "Mic 10", { 1 } });
    backend.add({ "speakers", "Speakers", {} });
    backend.add({ "monitor", "Monitor of Speakers", { 2 }, 48000, true });
    backend.add({ "mic-2", "Mic 2", { 2 } });
    // Has an identifier, a name and two input streams, yet the expected list omits it along with
    // the output, the monitor and the two incomplete entries.
    backend.add({ "ours", "Mirvo-Aufnahme", { 2, 2 } });
    backend.add({ "", "No Identifier", { 1 } });
    backend.add({ "unnamed", "", { 1 } });
    backend.add({ "headset-a", "Headset", { 1 } });
    backend.add({ "headset-c", "Headset", { 1 } });
    // Digits compare as numbers; devices of equal names keep the server's order.
    const std::vector<Device> expected { { "headset-a", "Headset" }, { "headset-c", "Headset" },
        { "mic-2", "Mic 2" }, { "mic-10", "Mic 10" } };
    EXPECT_EQ(AudioInputDevices::available(backend), expected);
}

TEST(AudioInputDevices, ResolvesToTheDefaultWhenTheWantedDeviceIsGone)
{
    test::FakeCaptureBackend backend;
    // The fraction is cut off in the summary, not rounded: 44100.7 is shown as 44100 Hz.
    const auto usb = backend.add({ "usb", "USB", { 2 }, 44100.7 });
    // A rate of 0 counts as unreadable, but the device can still be resolved by its identifier.
    backend.add({ "odd", "Odd", { 1 }, 0 });
    backend.setDefaultInput(usb);
    const Device usbDevice { "usb", "USB" };
    EXPECT_EQ(AudioInputDevices::resolve(backend, QStringLiteral("odd")), (Device { "odd", "Odd" }));
    EXPECT_EQ(AudioInputDevices::resolve(backend, QStringLiteral("gone")), usbDevice);
    EXPECT_EQ(AudioInputDevices::resolve(backend, QString()), usbDevice);
    EXPECT_EQ(AudioInputDevices::resolve(backend, std::nullopt), usbDevice);
    // Unlike resolve, deviceID does not fall back to the default for an unknown identifier.
    EXPECT_FALSE(AudioInputDevices::deviceID(backend, QStringLiteral("gone")));
    EXPECT_EQ(AudioInputDevices::hardwareSummary(backend, QStringLiteral("gone")),
        QStringLiteral("Hardware: 2 Kanäle, 44100 Hz"));
    EXPECT_EQ(AudioInputDevices::hardwareSummary(backend, QStringLiteral("odd")),
        QStringLiteral("Hardware: 1 Kanal, Rate nicht lesbar"));

    // With no default left, resolve yields nothing although two usable devices are still
    // connected.
    backend.setDefaultInput(std::nullopt);
    EXPECT_FALSE(AudioInputDevices::systemDefault(backend));
    EXPECT_FALSE(AudioInputDevices::resolve(backend, QStringLiteral("gone")));
    EXPECT_FALSE(AudioInputDevices::hardwareSummary(backend, std::nullopt));
}

TEST(AudioInputStore, RepublishesOnEveryChangeNotice)
{
    test::FakeCaptureBackend backend;
    const auto first = backend.add({ "a", "A", { 1 } });
    backend.setDefaultInput(first);
    AudioInputStore store(backend);
    EXPECT_EQ(store.devices().size(), 1u);
    int changes = 0;
    QObject::connect(&store, &AudioInputStore::changed, &store, [counter = &changes] { ++*counter; });

    const auto second = backend.add({ "b", "B", { 1 } });
    backend.setDefaultInput(second);
    // One signal is enough: by then the store must show both the added device and the new default.
    ASSERT_TRUE(test::waitUntil([&] { return changes == 1; }));
    EXPECT_EQ(store.devices().size(), 2u);
    EXPECT_EQ(store.systemDefault(), (Device { "b", "B" }));

    // Unplugging the default device must leave no default; the store does not promote the
    // remaining "a".
    backend.unplug(second);
    ASSERT_TRUE(test::waitUntil([&] { return changes == 2; }));
    EXPECT_EQ(store.devices().size(), 1u);
    EXPECT_FALSE(store.systemDefault());
}

} // namespace
} // namespace mirvo
