// Asked of the compositor over a connection of our own, beside Qt's.
#include "WaylandOutput.h"

#include "Desktop.h"
#include "WaylandClient.h"

#include <QPoint>
#include <QScreen>
#include <QString>
#include <qpa/qplatformscreen.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>

namespace {

// Geometry, mode, scale and done are all that is read.
constexpr std::uint32_t OutputVersion = 2;

struct Output {
    wl_output* proxy = nullptr;
    QPoint position;
    QString make, model;
    QSize mode;
    std::int32_t scale = 1, transform = WL_OUTPUT_TRANSFORM_NORMAL;
};

void Geometry(void* data, wl_output* /*output*/, std::int32_t x, std::int32_t y,
              std::int32_t /*width*/, std::int32_t /*height*/, std::int32_t /*subpixel*/,
              const char* make, const char* model, std::int32_t transform) {
    auto* output = static_cast<Output*>(data);
    output->position = QPoint(x, y);
    output->make = QString::fromUtf8(make);
    output->model = QString::fromUtf8(model);
    output->transform = transform;
}

void Mode(void* data, wl_output* /*output*/, std::uint32_t flags, std::int32_t width,
          std::int32_t height, std::int32_t /*refresh*/) {
    if ((flags & WL_OUTPUT_MODE_CURRENT) != 0) {
        static_cast<Output*>(data)->mode = QSize(width, height);
    }
}

void Done(void* /*data*/, wl_output* /*output*/) {}

void Scale(void* data, wl_output* /*output*/, std::int32_t factor) {
    static_cast<Output*>(data)->scale = factor;
}

// Name and description come only from a later version than the one bound.
const wl_output_listener OutputListener{.geometry = Geometry,
                                        .mode = Mode,
                                        .done = Done,
                                        .scale = Scale,
                                        .name = nullptr,
                                        .description = nullptr};

void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
            std::uint32_t version) {
    const WaylandClient::Library& wl = *WaylandClient::Load(); // loaded before the registry
    if (std::strcmp(interface, wl.output_interface->name) == 0) {
        Output& output = static_cast<std::deque<Output>*>(data)->emplace_back();
        output.proxy = static_cast<wl_output*>(
            wl.Bind(registry, name, wl.output_interface, std::min(version, OutputVersion)));
        wl.AddListener(output.proxy, &OutputListener, &output);
    }
}

void GlobalRemove(void* /*data*/, wl_registry* /*registry*/, std::uint32_t /*name*/) {}

const wl_registry_listener RegistryListener{.global = Global, .global_remove = GlobalRemove};

} // namespace

std::optional<WaylandOutput> WaylandOutput::Of(const QScreen& screen) {
    if (Desktop::Current() != Desktop::WindowSystem::Wayland) {
        return std::nullopt;
    }
    // A connection of our own, to the compositor that Qt found as libwayland finds it: outputs
    // bound on Qt's would be named in its surfaces' enter events, and Qt 6.4 fails on those.
    const WaylandClient::Library* const library = WaylandClient::Load();
    if (library == nullptr) {
        return std::nullopt;
    }
    const WaylandClient::Library& wl = *library;
    wl_display* display = wl.display_connect(nullptr);
    if (display == nullptr) {
        return std::nullopt;
    }
    wl_registry* registry = wl.GetRegistry(display);
    std::deque<Output> outputs; // where each stays while its listener holds its address
    wl.AddListener(registry, &RegistryListener, &outputs);
    // The first round trip lists the globals and binds the outputs, the second brings their events.
    const bool told = wl.display_roundtrip(display) >= 0 && wl.display_roundtrip(display) >= 0;

    std::optional<WaylandOutput> found;
    const QPoint corner = screen.handle()->geometry().topLeft();
    for (const Output& output : outputs) {
        if (told && !found && output.position == corner && output.make == screen.manufacturer() &&
            output.model == screen.model() && output.mode.isValid() && output.scale > 0) {
            // A quarter turn either way, flipped or not: the transforms with the 90 degree bit.
            const bool turned = (output.transform & WL_OUTPUT_TRANSFORM_90) != 0;
            found = WaylandOutput{turned ? output.mode.transposed() : output.mode, output.scale};
        }
        wl.Destroy(output.proxy);
    }
    wl.Destroy(registry);
    wl.display_disconnect(display);
    return found;
}
